/*
 * Writes the transport labels of one delivery note as rows of ODETTE, at container, package or
 * article level. Generar loads the note and its customer into members, takes the counter from
 * PARAODET inside a transaction and walks the packing rows. For rows that ask for labels it calls
 * Grupo, which has Etiqueta insert one label per copy and then stamps the number into LPACKING.
 * Etiqueta advances the counter member, so numbers run on across groups until Generar stores the
 * final value. Etiqueta and NumeroDocumento read the loaded members, so they depend on Generar
 * having filled them first.
 */
#include "sales/deliverynotes/TfFACTLETQOdette.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "sales/deliverynotes/FilasMapa.h"
#include "stock/TMDAlmacen.h"

namespace
{
// The name returned serves twice in TipoEtiqueta, as the column in the SQL text and as the key of
// the row read back, so both must be the same string. It comes from this fixed set, which is why
// it can be put into the SQL text while the note number goes as a parameter.
QString ColumnaTipo(TNivelEtiqueta n)
{
    switch (n) {
    case TNivelEtiqueta::Contenedor: return QStringLiteral("TipoEtiquetaContenedor");
    case TNivelEtiqueta::Envase: return QStringLiteral("TipoEtiquetaEnvase");
    default: return QStringLiteral("TipoEtiquetaArticulo");
    }
}

bool EnLista(const QString& v, std::initializer_list<const char*> lista)
{
    for (const char* e : lista)
        if (v == QLatin1String(e))
            return true;
    return false;
}
} // namespace

TEtiquetasOdette::TEtiquetasOdette(TXOQDatabase* Database, TMDAlmacen& Almacen) : m_db(Database), m_almacen(Almacen) {}

TSqlConnection& TEtiquetasOdette::Conexion()
{
    return m_db->Conexion();
}

// An empty map is how the callers here recognise a missing row. A value read from it is an invalid
// QVariant, which converts to an empty text or to 0.
QVariantMap TEtiquetasOdette::Fila(const QString& Sql, const QVariantList& Valores)
{
    return LeerFilaMapa(Conexion(), Sql, Valores);
}

QString TEtiquetasOdette::Codigo(int Numero)
{
    // Eight is a minimum width, filled with zeros on the left: 57 gives 00000057, while 123456789
    // keeps its nine digits.
    return QStringLiteral("%1").arg(Numero, 8, 10, QLatin1Char('0'));
}

// Narrows an option that covers two symbols to the one the article's quality carries. With the
// option "Con Simbolo VSP y AQP" and the quality "AQP", the VSP test fails on the quality and the
// AQP test returns "Con Simbolo AQP".
QString TEtiquetasOdette::OpcionLote(const QString& c, const QString& q)
{
    if (c == QLatin1String("Con Simbolos VSP y AQP") && q == QLatin1String("VSP+AQP"))
        return c;
    if (EnLista(c, {"Con Simbolo VSP", "Con Simbolo VSP y AQP"}) && EnLista(q, {"VSP", "VSP+AQP"}))
        return QStringLiteral("Con Simbolo VSP");
    if (EnLista(c, {"Con Simbolo AQP", "Con Simbolo VSP y AQP"}) && EnLista(q, {"AQP", "VSP+AQP"}))
        return QStringLiteral("Con Simbolo AQP");
    // An empty customer option comes out here still empty, and Etiqueta then leaves NumeroLote out
    // of the label.
    return c;
}

// Reaches the customer through the note with its own query instead of the members that Generar
// fills, so it can be called before any run. A missing note or customer gives an empty text.
QString TEtiquetasOdette::TipoEtiqueta(int NumeroAlbaran, TNivelEtiqueta Nivel)
{
    return Fila(QStringLiteral("SELECT C.%1 FROM ALBARAN A INNER JOIN CLIENTE C ON C.Codigo = A.CodigoCliente "
                               "WHERE A.NumeroAlbaran = ?")
                    .arg(ColumnaTipo(Nivel)),
                {NumeroAlbaran})
        .value(ColumnaTipo(Nivel))
        .toString();
}

// The customer's OpcNumeroDocumento picks the source of the number; an option other than the two
// tested here gives an empty text.
QString TEtiquetasOdette::NumeroDocumento(const QVariantMap& Linea)
{
    const QString opcion = TextoFila(m_cliente, "OpcNumeroDocumento");
    if (opcion == QLatin1String("Numero AVIEXP")) {
        const QString obs = Fila(QStringLiteral("SELECT Observaciones FROM LPEDIDO WHERE NumeroRegistro = ? AND Linea = ?"),
                                 {Linea.value("NumeroRegistro"), Linea.value("LineaRegistro")})
                                .value("Observaciones")
                                .toString();
        if (obs.isEmpty() || obs.count(QStringLiteral(" - ")) == 1)
            return TextoFila(Linea, "NumeroAlbaran") + QLatin1Char('/') + TextoFila(Linea, "Linea");
        return obs.left(20);
    }
    if (opcion == QLatin1String("Numero Pedido")) {
        const QVariantMap pedido =
            Fila(QStringLiteral("SELECT SuPedido FROM PEDIDO WHERE NumeroRegistro = ?"), {Linea.value("NumeroRegistro")});
        // The note's SuPedido steps in only when the order row does not exist; an order whose own
        // SuPedido is empty gives an empty number.
        return pedido.isEmpty() ? TextoFila(m_albaran, "SuPedido") : TextoFila(pedido, "SuPedido");
    }
    return {};
}

// One label row; any failure ends the run (the caller's transaction keeps nothing).
bool TEtiquetasOdette::Etiqueta(const TGrupo& g, TResultadoOdette& r)
{
    const int numero = m_contador;
    const QString codigo = Codigo(numero);
    const QVariantMap& a = g.Articulo;
    const int cliente = m_albaran.value("CodigoCliente").toInt();
    const QString articulo = TextoFila(a, "Codigo");
    const QString calidad = TextoFila(a, "CalidadConcertada");
    // The company name replaces the short name only when the latter is empty, so the first line of
    // the receiver block holds one of the two and not both.
    const QString nombre = TextoFila(m_albaran, "Nombre").isEmpty()
                               ? TextoFila(m_albaran, "RazonSocial")
                               : TextoFila(m_albaran, "Nombre");
    QVariantMap e{{"CodigoEtiqueta", codigo},
                  {"Receptor", nombre + "\r\n" + TextoFila(m_albaran, "Direccion") + "\r\n" +
                                   TextoFila(m_albaran, "CodigoPostal") + ' ' +
                                   TextoFila(m_albaran, "Poblacion") + ' ' +
                                   TextoFila(m_albaran, "Provincia") + ' ' +
                                   TextoFila(m_albaran, "Pais")},
                  {"OpcMuellePuerta", TextoFila(m_cliente, "OpcMuellePuerta")},
                  {"OpcNumeroDocumento", TextoFila(m_cliente, "OpcNumeroDocumento")},
                  {"NumeroDocumento", NumeroDocumento(g.Linea)},
                  {"DireccionProveedor", m_direccionProveedor},
                  {"PesoNeto", g.Neto},
                  {"PesoBruto", g.Bruto},
                  {"OpcPeso", TextoFila(m_cliente, "OpcPeso")},
                  {"NumeroBultos", g.Bultos},
                  {"Cantidad", g.Cantidad},
                  {"OpcCantidad", TextoFila(a, "UnidadMedida")},
                  {"OpcReferenciaProveedor", TextoFila(m_cliente, "OpcReferenciaProveedor")},
                  {"IdtReferenciaProveedor", TextoFila(m_cliente, "IdtReferenciaProveedor")},
                  {"CodigoProveedor", TextoFila(m_cliente, "CodigoProveedor")},
                  {"OpcFecha", TextoFila(m_cliente, "OpcFecha")},
                  {"OpcNumeroSerie", TextoFila(m_cliente, "OpcNumeroSerie")}};
    // A non-empty option switches its value on, here and for the supplier reference, date and
    // serial number below; with an empty option the value is left out of the row.
    if (!TextoFila(m_cliente, "OpcMuellePuerta").isEmpty())
        e["MuellePuerta"] = TextoFila(m_albaran, "CodigoDireccionEnvio");
    const QString opcRef = TextoFila(m_cliente, "OpcReferencia");
    QString referencia;
    // The VSP form needs both the customer's option and a quality that includes VSP. The same
    // option on an article of quality "AQP" falls to "Normal", and an empty option leaves the
    // reference, and the lookup below, out altogether.
    if (opcRef == QLatin1String("Con Simbolo VSP") && EnLista(calidad, {"VSP", "VSP+AQP"}))
        referencia = opcRef;
    else if (!opcRef.isEmpty())
        referencia = QStringLiteral("Normal");
    e["OpcReferencia"] = referencia;
    QString modalidad, descripcion;
    if (!referencia.isEmpty()) {
        const QVariantList esp = m_almacen
                                     .MirarEspecificacionCliente(cliente, articulo,
                                                                 QStringLiteral("CodigoAlternativo;VersionAlternativa;Descripcion"))
                                     .toList();
        // The three fields are expected back in the order they were asked for. A shorter list
        // leaves all of them unset, so Referencia stays out and version and description come from
        // the article.
        if (esp.size() >= 3) {
            e["Referencia"] = esp[0].toString();
            modalidad = esp[1].toString();
            descripcion = esp[2].toString();
        }
    }
    // Version and description fall back separately: a specification with a description but no
    // version gives that description beside the article's own version.
    e["ModalidadIngenieria"] = modalidad.isEmpty() ? TextoFila(a, "Version") : modalidad;
    e["Descripcion"] = descripcion.isEmpty() ? TextoFila(a, "Descripcion") : descripcion;
    if (!TextoFila(m_cliente, "OpcReferenciaProveedor").isEmpty())
        e["ReferenciaProveedor"] = articulo;
    if (!TextoFila(m_cliente, "OpcFecha").isEmpty())
        e["Fecha"] = m_albaran.value("Fecha");
    if (!TextoFila(m_cliente, "OpcNumeroSerie").isEmpty())
        e["NumeroSerie"] = codigo;
    // A lot setting kept for this customer and article wins over the customer's general option and
    // is used as written, without going through OpcionLote.
    const QString loteEspecificacion = ValorClave(
        QStringLiteral("NumeroLote"),
        Fila(QStringLiteral("SELECT ConfiguracionEDI FROM CLIEARTI WHERE CodigoCliente = ? AND CodigoArticulo = ?"),
             {cliente, articulo})
            .value("ConfiguracionEDI")
            .toString());
    const QString opcLote =
        loteEspecificacion.isEmpty() ? OpcionLote(TextoFila(m_cliente, "OpcNumeroLote"), calidad) : loteEspecificacion;
    e["OpcNumeroLote"] = opcLote;
    if (!opcLote.isEmpty())
        e["NumeroLote"] = TextoFila(g.Linea, "NumeroLote");
    QString error;
    if (!InsertarFilaTabla(Conexion(), QStringLiteral("ODETTE"), e, error)) {
        r.Error = QStringLiteral("¡No ha sido posible grabar la etiqueta Odette Nº ") + codigo +
                  QStringLiteral("! Revise el contador en los parametros de EDI-Odette. Motivo: ") + error;
        return false;
    }
    // Zero means that no label has been counted yet, so the first label sets Primera and later
    // ones leave it alone. Generar relies on this when it puts both bounds back to 0 before the
    // summaries.
    if (r.Primera == 0)
        r.Primera = numero;
    r.Ultima = qMax(r.Ultima, numero);
    ++r.Escritas;
    // Advanced only once the row is in. Grupo depends on this, because it reads the counter just
    // before the call to know which number the label will take.
    ++m_contador;
    return true;
}

// A group of labels of one packing row, each stamped back into the packing list.
bool TEtiquetasOdette::Grupo(const TGrupo& g, int Copias, const QString& Estampa, const QVariantList& Clave,
                             TResultadoOdette& r)
{
    // Copies have numbers of their own, and each stamp overwrites the one before: three copies
    // starting at 57 write labels 57, 58 and 59 and leave 59 in the packing list.
    for (int i = 0; i < Copias; ++i) {
        // Must be read before Etiqueta moves the counter on. The stamp is the plain number, 57,
        // whereas the label row carries the padded 00000057.
        const QString codigo = QString::number(m_contador);
        if (!Etiqueta(g, r))
            return false;
        // The label number comes first because it fills the SET marker of Estampa; the key values
        // follow in the order of its WHERE clause.
        QVariantList valores{codigo};
        valores << Clave;
        const TSqlResult u = Conexion().Execute(Estampa, valores);
        if (!u.ok) {
            r.Error = QStringLiteral("No se ha podido anotar la etiqueta en la lista de empaque: ") + u.error;
            return false;
        }
    }
    return true;
}

bool TEtiquetasOdette::Generar(int NumeroAlbaran, TNivelEtiqueta Nivel, const QString& Desde, const QString& Hasta,
                               TResultadoOdette& r)
{
    r = {};
    bool okDesde = false, okHasta = false;
    // The whole text has to be an integer: " 3 " passes after trimming, while "3,5" and an empty
    // bound fail and stop the run before anything is read.
    const int desde = Desde.trimmed().toInt(&okDesde);
    const int hasta = Hasta.trimmed().toInt(&okHasta);
    if (!okDesde || !okHasta) {
        r.Error = QStringLiteral("¡Las líneas de albarán deben ser números enteros!");
        return false;
    }
    // These members feed Etiqueta and NumeroDocumento, so they are loaded before any label is
    // built. The check comes ahead of the transaction, so a missing note or customer never locks
    // the counter row.
    m_albaran = Fila(QStringLiteral("SELECT * FROM ALBARAN WHERE NumeroAlbaran = ?"), {NumeroAlbaran});
    m_cliente = Fila(QStringLiteral("SELECT * FROM CLIENTE WHERE Codigo = ?"), {m_albaran.value("CodigoCliente")});
    if (m_albaran.isEmpty() || m_cliente.isEmpty())
        return false;

    return EnTransaccion(m_db, [&] {
        // The counter row is locked first (an update takes the row on both engines), so that a
        // second workstation waits here and then reads the counter this run leaves.
        const TSqlResult bloqueo = Conexion().Execute(
            QStringLiteral("UPDATE PARAODET SET ContadorEtiquetas = ContadorEtiquetas WHERE IdRegistro = 1"));
        const QVariantMap para =
            Fila(QStringLiteral("SELECT ContadorEtiquetas, DireccionProveedor FROM PARAODET WHERE IdRegistro = 1"), {});
        // An UPDATE that matches no row can still succeed, so a missing parameter row is
        // recognised by the empty read that follows it.
        if (!bloqueo.ok || para.isEmpty()) {
            r.Error = QStringLiteral("¡No ha sido actualizado el contador de etiquetas!. Motivo: ") +
                      (bloqueo.ok ? QStringLiteral("no existen los parámetros de EDI-Odette") : bloqueo.error);
            return false;
        }
        // The stored counter is the next number to hand out. Reading it again here replaces
        // whatever an earlier run left in the member.
        m_contador = para.value("ContadorEtiquetas").toInt();
        m_direccionProveedor = TextoFila(para, "DireccionProveedor");

        // The code below reads these columns by position, so their order must not change: 0 note,
        // 1 packing line, 2 note line, 3 container, 4 package, 5 net, 6 gross with package, 7
        // gross with container, 8 quantity, then the copies per package (9), container (10) and
        // article (11).
        const TSqlResult filas = Conexion().Execute(
            QStringLiteral("SELECT NumeroAlbaran, Linea, LineaAlbaran, NumeroEnvaseContenedor, NumeroEnvase, PesoNeto, "
                           "PesoBrutoConEnvase, PesoBrutoConContenedor, Cantidad, CantidadEtiqEnvase, "
                           "CantidadEtiqContenedor, CantidadEtiqArticulo FROM LPACKING WHERE NumeroAlbaran = ? "
                           "AND LineaAlbaran >= ? AND LineaAlbaran <= ? ORDER BY Linea"),
            {NumeroAlbaran, desde, hasta});
        if (!filas.ok) {
            r.Error = filas.error;
            return false;
        }
        const auto& f = filas.rows;
        // The container and package numbers of the last row read serve as the totals behind the
        // slash, as in "2/5".
        const int totalContenedores = f.isEmpty() ? 0 : f.last()[3].toInt();
        const int totalEnvases = f.isEmpty() ? 0 : f.last()[4].toInt();
        struct TResumen { double Neto = 0, Cantidad = 0, Bruto = 0; int Bultos = 0; QVariantMap Linea, Articulo; };
        // Keyed by article and container number, so an article packed in two containers gets two
        // summaries, and the map hands them out sorted by article and then container.
        QMap<QPair<QString, int>, TResumen> resumen;

        for (int i = 0; i < f.size(); ++i) {
            const auto& p = f[i];
            const QVariantMap linea = Fila(QStringLiteral("SELECT * FROM LALBARAN WHERE NumeroAlbaran = ? AND Linea = ?"),
                                           {p[0], p[2]});
            if (linea.isEmpty())
                continue;
            const QVariantMap articulo =
                Fila(QStringLiteral("SELECT * FROM ARTICULO WHERE Codigo = ?"), {linea.value("CodigoArticulo")});
            if (articulo.isEmpty())
                continue;
            const bool ultimo = i + 1 == f.size();
            TGrupo g{linea, articulo, 0, 0, 0, {}};
            if (Nivel == TNivelEtiqueta::Contenedor) {
                TResumen& s = resumen[{TextoFila(articulo, "Codigo"), p[3].toInt()}];
                // Net weight and quantity add up and the rows are counted, but the gross weight is
                // that of the latest row. Rows of 10 and 12 net give 22 net and 2 packages.
                s.Neto += p[5].toDouble();
                s.Cantidad += p[8].toDouble();
                s.Bultos += 1;
                s.Bruto = p[7].toDouble();
                s.Linea = linea;
                s.Articulo = articulo;
                // A container ends where the next row has another container number. Testing for
                // the last row first keeps the look-ahead inside the list.
                const bool finContenedor = ultimo || f[i + 1][3].toInt() != p[3].toInt();
                if (finContenedor && p[10].toInt() > 0) {
                    // A container label gets only its gross weight and its position; net weight
                    // and quantity stay 0 here and appear in the summaries.
                    g.Bruto = p[7].toDouble();
                    g.Bultos = p[3].toString() + QLatin1Char('/') + QString::number(totalContenedores);
                    if (!Grupo(g, p[10].toInt(),
                               QStringLiteral("UPDATE LPACKING SET NumeroEtiquetaContenedor = ? WHERE NumeroAlbaran = ? "
                                              "AND LineaAlbaran = ? AND NumeroEnvaseContenedor = ?"),
                               {p[0], p[2], p[3]}, r))
                        return false;
                }
            } else if (Nivel == TNivelEtiqueta::Envase) {
                // The container number is compared too, so package 1 of container 2 is told apart
                // from a package 1 that closes container 1.
                const bool finEnvase =
                    ultimo || f[i + 1][4].toInt() != p[4].toInt() || f[i + 1][3].toInt() != p[3].toInt();
                if (finEnvase && p[9].toInt() > 0) {
                    g.Neto = p[5].toDouble();
                    g.Bruto = p[6].toDouble();
                    g.Bultos = p[4].toString() + QLatin1Char('/') + QString::number(totalEnvases);
                    g.Cantidad = p[8].toDouble();
                    if (!Grupo(g, p[9].toInt(),
                               QStringLiteral("UPDATE LPACKING SET NumeroEtiquetaEnvase = ? WHERE NumeroAlbaran = ? "
                                              "AND Linea = ?"),
                               {p[0], p[1]}, r))
                        return false;
                }
            } else if (p[11].toInt() > 0) {
                // An article label describes a single piece, hence the article's unit mass for
                // both weights and a quantity of 1.
                g.Neto = g.Bruto = articulo.value("MasaNeta").toDouble();
                g.Bultos = QStringLiteral("1");
                g.Cantidad = 1;
                if (!Grupo(g, p[11].toInt(),
                           QStringLiteral("UPDATE LPACKING SET NumeroEtiquetaArticulo = ? WHERE NumeroAlbaran = ? "
                                          "AND Linea = ?"),
                           {p[0], p[1]}, r))
                    return false;
            }
        }
        if (Nivel == TNivelEtiqueta::Contenedor) {
            // The listing shows the per-article summaries; the container labels stay written.
            r.Primera = r.Ultima = 0;
            // With the counter at 100, two containers of two copies take 100 to 103 and two
            // summaries take 104 and 105. Primera and Ultima end as 104 and 105, while Escritas
            // counts all 6. Summaries go straight to Etiqueta, so they leave no stamp in the
            // packing list.
            for (const TResumen& s : resumen) {
                TGrupo g{s.Linea, s.Articulo, s.Neto, s.Bruto, s.Cantidad, QString::number(s.Bultos)};
                if (!Etiqueta(g, r))
                    return false;
            }
        }
        // The member already points past the last label, 106 after label 105, so the next run
        // starts there. Storing it in the same transaction keeps the counter and the labels in
        // step.
        const TSqlResult c = Conexion().Execute(
            QStringLiteral("UPDATE PARAODET SET ContadorEtiquetas = ? WHERE IdRegistro = 1"), {m_contador});
        if (!c.ok) {
            r.Error = QStringLiteral("¡No ha sido actualizado el contador de etiquetas!. Motivo: ") + c.error;
            return false;
        }
        return true;
    });
}
