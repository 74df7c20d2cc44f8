/*
 * Checks, completes, numbers and stores the lines of supplier quotes kept in LOFERTAP.
 * ComprobarLinea classifies the article code and, when the line passes, has AsignaDatosLineaOferta
 * fill in what follows from the changed fields: descriptions, VAT, prices, amount and the second
 * quantity. What drives that completion is the caller's state object, whose set of changed fields
 * grows as defaults are filled in, so the order of the steps matters. Saving, deleting and
 * shifting lines each hand their steps to EscrituraCompras as one block that stops at the first
 * failure. Amounts and the checks of work-order units are borrowed from the purchase-order line
 * object held inside.
 */
#include "purchasing/orders/LineasOfertaP.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "purchasing/orders/TMDOfProveedor.h"
#include "purchasing/orders/TransaccionCompras.h"
#include "stock/TMDAlmacen.h"


namespace
{
const QString kArticuloO = QStringLiteral("CodigoArticulo");
const QString kCantidadO = QStringLiteral("Cantidad");
const QString kCantidad2O = QStringLiteral("Cantidad2");
const QString kPrecioO = QStringLiteral("Precio");
const QString kDestinoO = QStringLiteral("Destino");
const QString kNumeroO = QStringLiteral("NumeroOferta");
const QString kLineaO = QStringLiteral("Linea");
const QString kSinEstadoOferta = QStringLiteral("¡El estado global de la oferta no ha sido asignado!");

QString TextoLineaO(const QVariant& Valor)
{
    return Valor.toString().trimmed();
}

// Extended descriptions are copied only when the general parameter reads exactly "SI" once
// trimmed; without a data module the answer is no.
bool DescripcionAmpliadaCompra()
{
    return ModuloDatos &&
           ModuloDatos->ParamGeneralTexto(QStringLiteral("IncorporarDAmpliadaCompra")).trimmed() == QLatin1String("SI");
}

// The key of a line's attached documents: the quote, a vertical bar and the line.
QString ClaveDocumentosLinea(int NumeroOferta, int Linea)
{
    return QString::number(NumeroOferta) + QLatin1Char('|') + QString::number(Linea);
}
} // namespace

// Splits a routing code: "RU:A10/R1/30" gives article A10, route R1 and operation 30. The prefix
// may stand anywhere in the text, and whatever precedes it, or follows a third slash, is ignored.
// An empty route is accepted, but an empty article or an operation that is no number is not.
bool PartesOperacionRuta(const QString& Codigo, QString& Articulo, QString& Ruta, int& Operacion)
{
    const int inicio = Codigo.indexOf(QLatin1String("RU:"));
    if (inicio < 0)
        return false;
    const QStringList partes = Codigo.mid(inicio + 3).split(QLatin1Char('/'));
    if (partes.size() < 3)
        return false;
    bool ok = false;
    // The three outputs are written before the verdict, so after a false they may hold partial
    // values (the operation is then 0 if it could not be read). Use them only when the answer is
    // true.
    Operacion = partes.value(2).trimmed().toInt(&ok);
    Articulo = partes.value(0).trimmed();
    Ruta = partes.value(1).trimmed();
    return ok && !Articulo.isEmpty();
}

TLineasOfertaP::TLineasOfertaP(TXOQDatabase* Database, TMDOfProveedor& Ofertas, TMDCompras& Compras,
                               TMDAlmacen& Almacen)
    : m_db(Database)
    , m_ofertas(Ofertas)
    , m_almacen(Almacen)
    , m_pedido(std::make_unique<TLineasPedidoC>(Database, Compras, Almacen))
{
    // The default only forwards to the stock module. Being a replaceable function, it lets the
    // owner decide what happens when ComprobarArticulo meets a plain article code.
    AltaArticulo = [this](const QString& Codigo) { return m_almacen.AltaArticulo(Codigo); };
}

TLineasOfertaP::~TLineasOfertaP() = default;

TSqlConnection& TLineasOfertaP::Conexion()
{
    return m_db->Conexion();
}

// Gives the first row of a query, or an empty list both when there is no row and when the query
// fails. Callers lean on value(n) of an empty list being a null QVariant, which reads as empty
// text or 0, so they need no size check; they cannot tell a failure from an absent row.
QVariantList TLineasOfertaP::Fila(const QString& Sql, const QVariantList& Valores)
{
    const TSqlResult r = Conexion().Execute(Sql, Valores);
    return r.ok && !r.rows.isEmpty() ? QVariantList(r.rows[0].cbegin(), r.rows[0].cend()) : QVariantList();
}

// The order counts: LineaNueva takes the first state as the default of a new line. ComprobarLinea
// compares exactly, including case, after trimming the line's value.
const QStringList& TLineasOfertaP::EstadosLinea()
{
    static const QStringList estados = {QStringLiteral("Ofertada"), QStringLiteral("Aceptada"),
                                        QStringLiteral("Denegada")};
    return estados;
}

// Reading and writing share this list, so a column added here is both loaded by LeerLinea and
// stored by EscribirLinea, and one left out is handled by neither.
const QStringList& TLineasOfertaP::ColumnasLinea()
{
    static const QStringList columnas = {
        "NumeroOferta",    "Linea",           "CodigoArticulo", "Descripcion",   "DescripcionAmpliada",
        "Cantidad",        "Cantidad2",       "Precio",         "Dto1",          "Dto2",
        "Dto3",            "Importe",         "FechaEntrega",   "PorcentajeIVA", "PorcentajeRgo",
        "Version",         "CodigoProveedor", "NumeroSolicitud", "LineaSolicitud", "Estado",
        "UnidadMedida",    "FechaOferta",     "NuestraReferencia", "Destino",    "FechaValidez"};
    return columnas;
}

// ---------------------------------------------------------------------------------------------
// Checks

TComprobacionLineaPedidoC TLineasOfertaP::ComprobarLinea(const QVariantMap& Cabecera, QVariantMap& Linea,
                                                         TEstadoLineaOfertaP& Estado)
{
    TComprobacionLineaPedidoC c;
    // An empty Campo asks for the check of the whole line; otherwise only the named field is
    // checked, though completion below runs in both cases.
    const bool todo = Estado.Campo.isEmpty();
    if (todo || Estado.Campo == kArticuloO)
        ComprobarArticulo(Cabecera, Linea, c);
    const QString estado = TextoLineaO(Linea.value(QStringLiteral("Estado")));
    // The state is looked at only while the article has raised nothing, so the user gets one
    // reason at a time.
    if (c.Valida() && (todo || Estado.Campo == QLatin1String("Estado")) && !EstadosLinea().contains(estado))
        c.Errores << QStringLiteral("¡ El valor \"") + estado + QStringLiteral("\" de la columna \"Estado\" no es correcto !");
    // Completion changes the line, so it is held back until the checks pass. ComprobarArticulo may
    // nevertheless have replaced the article code already.
    if (c.Valida())
        AsignaDatosLineaOferta(Cabecera, Linea, Estado);
    return c;
}

// Tries the readings of the code in a fixed order: the supplier's own reference, a routing
// operation, a manufacturing-order operation, a work-order unit, and last a plain article. The
// first that matches decides and the rest are not tried. An empty code passes, which allows lines
// of free text.
void TLineasOfertaP::ComprobarArticulo(const QVariantMap& Cabecera, QVariantMap& Linea, TComprobacionLineaPedidoC& c)
{
    const QString codigo = TextoLineaO(Linea.value(kArticuloO));
    if (codigo.isEmpty())
        return;
    QString real;
    // A supplier reference is replaced by our own article code, so everything after this,
    // including the completion, works with the real article. The article's notice is handed back
    // as a text and does not make an error of it.
    if (m_almacen.ExisteCodigoProveedorArticulo(Cabecera.value(QStringLiteral("CodigoProveedor")).toInt(), codigo, real)) {
        Linea.insert(kArticuloO, real);
        const QString aviso = Fila(QStringLiteral("SELECT TextoAviso FROM ARTICULO WHERE Codigo = ?"), {real}).value(0).toString();
        if (!aviso.trimmed().isEmpty())
            c.TextoAviso = aviso;
        return;
    }
    if (EsDestinoRU(codigo)) {
        QString articulo, ruta;
        int operacion = 0;
        // A code that cannot be split is not queried at all; it leaves the row empty and so gets
        // the same "does not exist" answer as an operation missing from the routing.
        const QVariantList op =
            PartesOperacionRuta(codigo, articulo, ruta, operacion)
                ? Fila(QStringLiteral("SELECT TipoOperacion FROM OPERCION WHERE CodigoArticulo = ? AND CodigoRuta = ? "
                                      "AND NumeroOperacion = ?"),
                       {articulo, ruta, operacion})
                : QVariantList();
        if (op.isEmpty())
            c.Errores << QStringLiteral("¡No existe la operación exterior!");
        else if (TextoLineaO(op.value(0)) != QLatin1String("Externa"))
            c.Errores << QStringLiteral("¡La operación no es Externa!");
        return;
    }
    if (EsDestinoOF(codigo)) {
        bool ordenOk = false, secuenciaOk = false;
        const int orden = DatoDestino(QStringLiteral("OF"), codigo).trimmed().toInt(&ordenOk);
        const int secuencia = DatoDestino(QStringLiteral("SEC"), codigo).trimmed().toInt(&secuenciaOk);
        const QVariantList op =
            ordenOk && secuenciaOk
                ? Fila(QStringLiteral("SELECT TipoOperacion FROM OORDEN WHERE NumeroOrden = ? AND NumeroSecuencia = ?"),
                       {orden, secuencia})
                : QVariantList();
        // A missing operation or unreadable numbers leave an empty row, whose first value reads as
        // empty text and differs from "Externa". One message therefore covers both an absent
        // operation and an internal one.
        if (TextoLineaO(op.value(0)) != QLatin1String("Externa"))
            c.Errores << QStringLiteral("¡La operación no es Externa!");
        return;
    }
    if (EsDestinoUC(codigo) || EsDestinoUE(codigo)) {
        QString error;
        if (!m_pedido->ComprobarDestino(codigo, error))
            c.Errores << error;
        return;
    }
    // The article is read after AltaArticulo answers, not before, so that one created during the
    // call is found.
    const QVariantList articulo = AltaArticulo(codigo)
                                      ? Fila(QStringLiteral("SELECT Descripcion FROM ARTICULO WHERE Codigo = ?"), {codigo})
                                      : QVariantList();
    if (articulo.isEmpty()) {
        // Rejection is flagged without an error text, unlike the operation checks above, so a
        // caller has to look at the flag as well as at the messages.
        c.Rechazada = true;
        return;
    }
    Linea.insert(kArticuloO, codigo);
    Linea.insert(QStringLiteral("Descripcion"), articulo.value(0));
    // This rate is worked out without a series VAT mode. When the article counts as changed,
    // DefectosArticulo writes it again with the header's supplier and the series mode.
    Linea.insert(QStringLiteral("PorcentajeIVA"),
                 m_almacen.PorcentajeIVACompra(Linea.value(QStringLiteral("CodigoProveedor")).toInt(), codigo, {}));
}

// ---------------------------------------------------------------------------------------------
// Completion

void TLineasOfertaP::AsignaDatosLineaOferta(const QVariantMap& Cabecera, QVariantMap& Linea, TEstadoLineaOfertaP& Estado)
{
    // Lines imported from requests keep the values they arrive with; nothing is defaulted or
    // recalculated over them.
    if (Estado.EsImportacionSolicitudes)
        return;
    // Picks the field whose consequences are to be worked out. An import of operations behaves as
    // if the article had just been typed; a whole-line check falls back on the grid's current
    // column.
    const QString campo = Estado.EsImportacionOperaciones ? kArticuloO
                          : Estado.Campo.isEmpty()        ? Estado.CampoRejilla
                                                          : Estado.Campo;
    // Reads the changed fields through the state each time it is called, so it also sees the names
    // that DefectosArticulo and DefectosCantidad add further down.
    const auto modificado = [&](const QString& c) {
        return Estado.ForzadoRecalculo || Estado.CamposModificados.contains(c) ||
               (Estado.EsImportacionOperaciones && c == kArticuloO);
    };
    // Defaults follow only from a field that is both current and changed, unless a recalculation
    // is forced. With Cantidad and Precio changed and Precio current, the quantity defaults do not
    // run, so the typed price is kept, while the amount is still recalculated.
    const auto sigue = [&](const QString& c) { return (Estado.ForzadoRecalculo || campo == c) && modificado(c); };
    const QString destino = TextoLineaO(Linea.value(kDestinoO));
    if (modificado(kDestinoO) && EsDestinoRU(destino))
        DatosOperacionRuta(destino, Linea);
    // The article goes before the quantity. It may turn a unit code into its real article and set
    // that unit's quantity, both of which the quantity step reads, and in a forced recalculation
    // the price by quantity range then replaces the general one.
    if (sigue(kArticuloO))
        DefectosArticulo(Cabecera, Linea, Estado);
    if (sigue(kCantidadO))
        DefectosCantidad(Cabecera, Linea, Estado);
    // One changed field is enough, since ImporteLinea is given the whole line; the loop stops
    // there. It has to come after the defaults, which may have set the price and discounts and
    // marked them as changed.
    for (const char* c : {"Cantidad", "Precio", "Dto1", "Dto2", "Dto3"})
        if (modificado(QLatin1String(c))) {
            Linea.insert(QStringLiteral("Importe"),
                         m_pedido->ImporteLinea(Linea, Cabecera.value(QStringLiteral("CodigoMoneda")).toInt()));
            break;
        }
    // Read only now because a "UC:" code may have been replaced by the unit's article in the steps
    // above.
    const QString articulo = TextoLineaO(Linea.value(kArticuloO));
    const bool alternativa = sigue(kCantidadO) || sigue(kCantidad2O) || sigue(kArticuloO);
    if (alternativa && !articulo.isEmpty() && m_almacen.TieneUnidadAlternativa(articulo, QStringLiteral("Compra"))) {
        // The second quantity leads only when it is the field being edited. In the other cases, a
        // forced recalculation included, Cantidad leads and Cantidad2 is derived from it, so the
        // two never overwrite each other in one pass.
        if (campo == kCantidad2O && !Estado.ForzadoRecalculo)
            Linea.insert(kCantidadO, m_almacen.ConvertirCantidad(Linea.value(kCantidad2O).toDouble(), articulo,
                                                                QStringLiteral("MedidaACompra")));
        else
            Linea.insert(kCantidad2O, m_almacen.ConvertirCantidad(Linea.value(kCantidadO).toDouble(), articulo,
                                                                 QStringLiteral("CompraAMedida")));
    }
}

// The description of a routing operation bought outside; false when the routing lacks it.
bool TLineasOfertaP::DatosOperacionRuta(const QString& Codigo, QVariantMap& Linea)
{
    QString articulo, ruta;
    int operacion = 0;
    if (!PartesOperacionRuta(Codigo, articulo, ruta, operacion))
        return false;
    const QVariantList op = Fila(QStringLiteral("SELECT Descripcion, DescripcionAmpliada FROM OPERCION WHERE "
                                                "CodigoArticulo = ? AND CodigoRuta = ? AND NumeroOperacion = ?"),
                                 {articulo, ruta, operacion});
    // On false the line has not been touched. DefectosArticulo relies on the answer to set Destino
    // only for an operation that was found.
    if (op.isEmpty())
        return false;
    Linea.insert(QStringLiteral("Descripcion"), op.value(0).toString());
    if (DescripcionAmpliadaCompra())
        Linea.insert(QStringLiteral("DescripcionAmpliada"), op.value(1).toString());
    return true;
}

// Fills a line from its article code. Operation and unit codes take their data from the routing or
// the work order and return early; the other codes get version, VAT and the supplier's
// description, price and unit.
void TLineasOfertaP::DefectosArticulo(const QVariantMap& Cabecera, QVariantMap& Linea, TEstadoLineaOfertaP& Estado)
{
    const QString codigo = TextoLineaO(Linea.value(kArticuloO));
    if (EsDestinoRU(codigo)) {
        if (DatosOperacionRuta(codigo, Linea))
            Linea.insert(kDestinoO, codigo);
        return;
    }
    if (EsDestinoUC(codigo) || EsDestinoUE(codigo)) {
        DefectosUnidad(Linea);
        return;
    }
    const int proveedor = Cabecera.value(QStringLiteral("CodigoProveedor")).toInt();
    // The parameters are reloaded first, so a change in version control applies to the next line
    // without a restart.
    m_almacen.RefrescarParametros();
    if (m_almacen.Parametros().ControlVersion == QLatin1String("SI")) {
        const QVariantList version = Fila(QStringLiteral("SELECT Version FROM ARTICULO WHERE Codigo = ?"), {codigo});
        if (!version.isEmpty())
            Linea.insert(QStringLiteral("Version"), TextoLineaO(version.value(0)));
    }
    Linea.insert(QStringLiteral("PorcentajeIVA"), m_almacen.PorcentajeIVACompra(proveedor, codigo, Estado.ModalidadIVASerie));
    Linea.insert(QStringLiteral("PorcentajeRgo"), m_almacen.PorcentajeRgoCompra(proveedor, codigo, Estado.ModalidadIVASerie));
    // The answer is read by position, in the order of the names requested: 0 description, 1
    // extended description, 2 price, 3 purchase unit. Changing the list of names means changing
    // the indexes below.
    const QVariantList e =
        m_almacen
            .MirarEspecificacionProveedor(proveedor, codigo,
                                          QStringLiteral("Descripcion;DescripcionAmpliada;PrecioCompra;UnidadAlternativaCompra"),
                                          Cabecera.value(QStringLiteral("Cambio")).toDouble())
            .toList();
    // A null means the source has nothing to say, so what the line already holds stays; an empty
    // text or a zero is written.
    const auto poner = [&](const QString& Campo, const QVariant& Valor) {
        if (!Valor.isNull())
            Linea.insert(Campo, Valor);
    };
    poner(QStringLiteral("Descripcion"), e.value(0));
    if (DescripcionAmpliadaCompra())
        poner(QStringLiteral("DescripcionAmpliada"), e.value(1));
    poner(kPrecioO, e.value(2));
    poner(QStringLiteral("UnidadMedida"), e.value(3));
    // The article's own unit is a fallback, used only when the line still has no unit after the
    // supplier's data.
    if (TextoLineaO(Linea.value(QStringLiteral("UnidadMedida"))).isEmpty())
        poner(QStringLiteral("UnidadMedida"),
              Fila(QStringLiteral("SELECT UnidadMedida FROM ARTICULO WHERE Codigo = ?"), {codigo}).value(0));
    // Marks the price as changed so that AsignaDatosLineaOferta recalculates the amount, even
    // though the user edited the article and not the price.
    Estado.CamposModificados << kPrecioO;
}

// A work-order unit bought outside: its article, quantity and end date, each on its own.
void TLineasOfertaP::DefectosUnidad(QVariantMap& Linea)
{
    const QString codigo = TextoLineaO(Linea.value(kArticuloO));
    const bool uc = EsDestinoUC(codigo);
    // The code is kept in Destino before the article column may be overwritten, since the line
    // would otherwise lose its link to the unit. It is set even when the order number is
    // unreadable or the unit is not found.
    Linea.insert(kDestinoO, codigo);
    bool ok = false;
    const int orden = DatoDestino(QStringLiteral("OT"), codigo).trimmed().toInt(&ok);
    const QString unidad = DatoDestino(uc ? QStringLiteral("UC") : QStringLiteral("UE"), codigo).trimmed();
    if (!ok)
        return;
    const QVariantList u =
        Fila(uc ? QStringLiteral("SELECT Cantidad, FechaFinal, CodigoArticulo FROM UDADCOM WHERE NumeroOrden = ? AND Unidad = ?")
                : QStringLiteral("SELECT Cantidad, FechaFinal FROM UDADEXT WHERE NumeroOrden = ? AND Unidad = ?"),
             {orden, unidad});
    if (u.isEmpty())
        return;
    // Only commercial units bring an article; the external query has two columns and no third
    // value to read. A blank article leaves the "UC:" code in place.
    if (uc && !TextoLineaO(u.value(2)).isEmpty())
        Linea.insert(kArticuloO, TextoLineaO(u.value(2)));
    if (!u.value(0).isNull())
        Linea.insert(kCantidadO, u.value(0).toDouble());
    if (!u.value(1).isNull())
        Linea.insert(QStringLiteral("FechaEntrega"), u.value(1));
}

// Sets VAT and the price and discounts that the supplier gives for this quantity on the quote's
// date.
void TLineasOfertaP::DefectosCantidad(const QVariantMap& Cabecera, QVariantMap& Linea, TEstadoLineaOfertaP& Estado)
{
    const int proveedor = Cabecera.value(QStringLiteral("CodigoProveedor")).toInt();
    const QString codigo = TextoLineaO(Linea.value(kArticuloO));
    Linea.insert(QStringLiteral("PorcentajeIVA"), m_almacen.PorcentajeIVACompra(proveedor, codigo, Estado.ModalidadIVASerie));
    Linea.insert(QStringLiteral("PorcentajeRgo"), m_almacen.PorcentajeRgoCompra(proveedor, codigo, Estado.ModalidadIVASerie));
    const QVariantList rango = m_almacen
                                   .MirarEspecificacionRangoProveedor(proveedor, codigo,
                                                                      Cabecera.value(QStringLiteral("Fecha")).toDateTime(),
                                                                      Linea.value(kCantidadO).toDouble(),
                                                                      Cabecera.value(QStringLiteral("Cambio")).toDouble())
                                   .toList();
    // Matches the positions of the answer: 0 price, 1 to 3 discounts. A short answer or a null
    // leaves the corresponding field alone, while a 0 is written and clears an earlier discount.
    // Each field written is marked as changed so that the amount follows.
    const char* campos[] = {"Precio", "Dto1", "Dto2", "Dto3"};
    for (int i = 0; i < 4 && i < rango.size(); ++i)
        if (!rango.value(i).isNull()) {
            Linea.insert(QLatin1String(campos[i]), rango.value(i).toDouble());
            Estado.CamposModificados << QLatin1String(campos[i]);
        }
}

// ---------------------------------------------------------------------------------------------
// Writes

QVariantMap TLineasOfertaP::LineaNueva(const QVariantMap& Cabecera)
{
    const int oferta = Cabecera.value(kNumeroO).toInt();
    const int ultima =
        Fila(QStringLiteral("SELECT COALESCE(MAX(Linea), 0) FROM LOFERTAP WHERE NumeroOferta = ?"), {oferta}).value(0).toInt();
    // Only builds the map and writes nothing. The two zeros for the request mean that the line
    // comes from none, which DevolverSolicitud tests for.
    return {{kNumeroO, oferta},
            {kLineaO, ultima + 1},
            {QStringLiteral("CodigoProveedor"), Cabecera.value(QStringLiteral("CodigoProveedor"))},
            {QStringLiteral("FechaOferta"), Cabecera.value(QStringLiteral("Fecha"))},
            {QStringLiteral("FechaValidez"), Cabecera.value(QStringLiteral("FechaValidez"))},
            {QStringLiteral("NuestraReferencia"), ReferenciaLineas(Cabecera.value(QStringLiteral("NuestraReferencia")))},
            {QStringLiteral("Estado"), EstadosLinea().first()},
            {QStringLiteral("NumeroSolicitud"), 0},
            {QStringLiteral("LineaSolicitud"), 0}};
}

// Blanks are trimmed before the cut, so leading ones do not use up the width.
QString ReferenciaLineas(const QVariant& Referencia)
{
    // The lines' column holds 20 characters of the header's 40.
    return Referencia.toString().trimmed().left(20);
}

// EliminarLinea takes an empty map to mean that the line does not exist.
QVariantMap TLineasOfertaP::LeerLinea(int NumeroOferta, int Linea)
{
    return LeerLineaCompra(Conexion(), QStringLiteral("LOFERTAP"), kNumeroO, ColumnasLinea(), NumeroOferta, Linea);
}

// Error is set only on failure and is not cleared on success, so pass it in empty. Without it, a
// failed query looks like a quote that has no lines.
QList<int> TLineasOfertaP::NumerosLineas(int NumeroOferta, QString* Error)
{
    QList<int> lineas;
    const TSqlResult r =
        Conexion().Execute(QStringLiteral("SELECT Linea FROM LOFERTAP WHERE NumeroOferta = ? ORDER BY Linea"), {NumeroOferta});
    if (!r.ok && Error)
        *Error = r.error;
    for (const auto& f : r.rows)
        lineas << f.value(0).toInt();
    return lineas;
}

bool TLineasOfertaP::EscribirLinea(const QVariantMap& Linea, const QVariantMap& Anterior, QString& Error)
{
    return EscribirLineaCompra(Conexion(), QStringLiteral("LOFERTAP"), kNumeroO, ColumnasLinea(), Linea, Anterior, Error);
}

// Stores the line and reassigns the quote's global state in one block, the state last so that it
// is worked out with the line already written. If either fails, the answer is false with the
// reason in Resultado, which is emptied on entry.
bool TLineasOfertaP::GrabarLinea(const QVariantMap& Linea, const QVariantMap& Anterior, TResultadoLineaPedidoC& Resultado)
{
    Resultado = {};
    const int oferta = Linea.value(kNumeroO).toInt();
    const auto pasos = [&](QString& Error) {
        if (!EscribirLinea(Linea, Anterior, Error))
            return false;
        if (!m_ofertas.AsignaEstadoOferta(oferta)) {
            Error = kSinEstadoOferta;
            return false;
        }
        return true;
    };
    if (!EscrituraCompras(m_db, pasos, Resultado.Error, QStringLiteral("¡ El registro no ha sido grabado !")))
        return false;
    // Reached only once the line is stored. The automatic tariff recalculation stays outside the
    // block and its outcome does not alter the answer.
    m_almacen.RefrescarParametros();
    const QString articulo = TextoLineaO(Linea.value(kArticuloO));
    if (m_almacen.Parametros().RecalculoTarifaAuto == QLatin1String("SI") && !articulo.isEmpty())
        m_almacen.RecalculaTarifaAuto(articulo);
    return true;
}

// Puts the request line behind a quote line back to pending and then reassigns the request's
// global state. It opens no block of its own; EliminarLinea calls it within its steps.
bool TLineasOfertaP::DevolverSolicitud(const QVariantMap& Linea, QStringList& Avisos, QString& Error)
{
    const int solicitud = Linea.value(QStringLiteral("NumeroSolicitud")).toInt();
    const int lineaSolicitud = Linea.value(QStringLiteral("LineaSolicitud")).toInt();
    // Both numbers are needed to identify a request line, so a 0 in either means there is nothing
    // to give back, and that counts as success.
    if (solicitud == 0 || lineaSolicitud == 0)
        return true;
    const QString oferta = Linea.value(kNumeroO).toString();
    if (!m_ofertas.AsignaEstadoPendienteLSolicitud(solicitud, lineaSolicitud)) {
        Error = QStringLiteral("¡El estado de la linea de la solicitud asociada a la oferta: ") + oferta + QLatin1Char('/') +
                Linea.value(kLineaO).toString() + QStringLiteral(" no ha sido actualizado a pendiente!");
        return false;
    }
    const TSqlResult existe =
        Conexion().Execute(QStringLiteral("SELECT 1 FROM SOLICTD WHERE NumeroSolicitud = ?"), {solicitud});
    // Separates a request that is gone, where the query worked and found no row, from a query that
    // failed. The first only adds a notice; the second falls through to the error below.
    const bool hay = existe.ok && !existe.rows.isEmpty();
    if (existe.ok && !hay) {
        // A request deleted since keeps nothing to recompute; the quote line still goes.
        Avisos << QStringLiteral("¡El estado global de la solicitud asociada a la oferta: ") + oferta +
                      QStringLiteral(" no ha sido asignado!");
        return true;
    }
    // Here a missing row can only mean that the existence query failed, and the state is then not
    // attempted.
    if (!hay || !m_ofertas.AsignaEstadoSolicitud(solicitud)) {
        Error = QStringLiteral("¡El estado global de la solicitud asociada a la oferta: ") + oferta +
                QStringLiteral(" no ha sido asignado!");
        return false;
    }
    return true;
}

bool TLineasOfertaP::EliminarLinea(int NumeroOferta, int Linea, TResultadoLineaPedidoC& Resultado)
{
    Resultado = {};
    // Read before anything is deleted, because the steps need the request numbers that the row
    // holds.
    const QVariantMap linea = LeerLinea(NumeroOferta, Linea);
    if (linea.isEmpty()) {
        Resultado.Error = QStringLiteral("¡No existe la línea!");
        return false;
    }
    const auto pasos = [&](QString& Error) {
        if (!DevolverSolicitud(linea, Resultado.Avisos, Error))
            return false;
        // The documents are tied to the line by a text key and are removed along with it;
        // otherwise a later line given the same number would take them over. Without a data module
        // this step is skipped.
        if (ModuloDatos &&
            !ModuloDatos->EliminarRegistrosAsociados(QStringLiteral("LOFERTAP"), ClaveDocumentosLinea(NumeroOferta, Linea))) {
            Error = QStringLiteral("Los registros asociados a la línea no han sido eliminados.");
            return false;
        }
        const TSqlResult r = Conexion().Execute(QStringLiteral("DELETE FROM LOFERTAP WHERE NumeroOferta = ? AND Linea = ?"),
                                                {NumeroOferta, Linea});
        if (!r.ok) {
            Error = r.error;
            return false;
        }
        // Comes after the delete so that the quote's state no longer counts the removed line.
        if (!m_ofertas.AsignaEstadoOferta(NumeroOferta)) {
            Error = kSinEstadoOferta;
            return false;
        }
        return true;
    };
    return EscrituraCompras(m_db, pasos, Resultado.Error, QStringLiteral("¡No ha sido posible eliminar la línea!"));
}

bool TLineasOfertaP::InsertarEnPosicion(int NumeroOferta, int Linea, QString& Error)
{
    Error.clear();
    // Purchase-order lines refer to quote lines by number, so renumbering would leave them
    // pointing at another line. Only references at or after the position block the insertion;
    // those to earlier lines do not, as their numbers stay.
    const TSqlResult pedidas = Conexion().Execute(
        QStringLiteral("SELECT NumeroPedido FROM LPEDIDOC WHERE NumeroOferta = ? AND LineaOferta >= ?"), {NumeroOferta, Linea});
    if (!pedidas.ok) {
        Error = pedidas.error;
        return false;
    }
    if (!pedidas.rows.isEmpty()) {
        Error = QStringLiteral("¡No es posible la inserción en la posición actual porque hay líneas de oferta asignadas a pedidos!");
        return false;
    }
    const auto pasos = [&](QString& Fallo) {
        // Keeps the database's message in Fallo and returns whether the statement worked, so the
        // chained calls below stop at the first failure with its reason.
        const auto ejecutar = [&](const QString& Sql, const QVariantList& Valores) {
            const TSqlResult r = Conexion().Execute(Sql, Valores);
            if (!r.ok)
                Fallo = r.error;
            return r.ok;
        };
        const TSqlResult filas = Conexion().Execute(
            QStringLiteral("SELECT Linea FROM LOFERTAP WHERE NumeroOferta = ? AND Linea >= ? ORDER BY Linea DESC"),
            {NumeroOferta, Linea});
        if (!filas.ok) {
            Fallo = filas.error;
            return false;
        }
        // Highest first, so that no two lines ever share a number; each line's documents follow
        // it to its new number.
        for (const auto& f : filas.rows) {
            const int actual = f.value(0).toInt();
            const QString antes = ClaveDocumentosLinea(NumeroOferta, actual);
            const QString despues = ClaveDocumentosLinea(NumeroOferta, actual + 1);
            // The descending order protects the documents as well. If "12|3" became "12|4" first,
            // the next move from "12|4" to "12|5" would carry off the documents of both lines.
            if (!ejecutar(QStringLiteral("UPDATE LOFERTAP SET Linea = ? WHERE NumeroOferta = ? AND Linea = ?"),
                          {actual + 1, NumeroOferta, actual}) ||
                !ejecutar(QStringLiteral("UPDATE BLOBTAB SET ClaveTabla = ? WHERE NombreTabla = 'LOFERTAP' AND ClaveTabla = ?"),
                          {despues, antes}) ||
                !ejecutar(QStringLiteral("UPDATE DOCUTRON SET ClaveTabla = ? WHERE NombreTabla = 'LOFERTAP' AND ClaveTabla = ?"),
                          {despues, antes}))
                return false;
        }
        return true;
    };
    return EscrituraCompras(m_db, pasos, Error, kTransaccionIncompleta);
}
