/*
 * Builds quality certificates and their lines from the inspection reports of the chosen documents
 * and lots. Filas reads the reports, derives article, version, lot and account from each one's
 * document, drops those of other lots and hands the rest to TCertificados. Its constructor reads
 * all related tables at once, so that Agregar then works from memory, one report at a time.
 * Agregar opens a certificate per report, or per document when grouping, in which case later
 * reports are added into the first one's row and lines. Reports and derived values travel in two
 * lists matched by position.
 */
#include "quality/ListadoCertificados.h"

#include "platform/base/SaltoLinea.h"
#include "platform/db/SqlConnection.h"
#include "quality/LecturasPorLista.h"
#include "quality/ListadoInspecciones.h"
#include "stock/TablasListado.h"

#include <QHash>
#include <QSet>

namespace
{
// What a report's document gives a certificate.
struct TDerivados {
    // These stay empty, with Cuenta at 0, when the document is neither order nor receipt or its
    // source row is not found.
    QString Articulo, Version, Lote;
    qint64 Cuenta = 0;
};

bool EsOrden(const QString& Documento) { return Documento.contains(QLatin1String("OF:")); }
// A receipt (line) link: no kind of its own.
bool EsRecepcion(const QString& Documento)
{
    // A link without a colon carries no prefix, as in "1234/2"; an empty link passes as well.
    return !Documento.contains(QLatin1Char(':'));
}

// The reports of the documents in document order, each once in a run.
QList<QVariantMap> Informes(TSqlConnection& Conexion, const TSeleccionCertificados& s)
{
    const QString base = QStringLiteral("SELECT * FROM INSPECC");
    const QString orden = QStringLiteral(" ORDER BY NumeroDocumento, NumeroInforme");
    QList<QPair<QString, QVariantList>> consultas;
    if (s.Documentos.join(QLatin1Char('\n')).contains(QLatin1String("Todos")))
        consultas << qMakePair(base + orden, QVariantList());
    else
        for (const QString& linea : s.Documentos) {
            if (linea.trimmed().isEmpty())
                continue;
            // A comma makes an inclusive range, compared as text: "OF:100,OF:200" also takes in
            // "OF:1000".
            if (linea.contains(QLatin1Char(',')))
                consultas << qMakePair(base + QStringLiteral(" WHERE NumeroDocumento >= ? AND NumeroDocumento <= ?") + orden,
                                       QVariantList{linea.section(QLatin1Char(','), 0, 0).trimmed(),
                                                    linea.section(QLatin1Char(','), 1, 1).trimmed()});
            else
                consultas << qMakePair(base + QStringLiteral(" WHERE NumeroDocumento = ?") + orden,
                                       QVariantList{linea.trimmed()});
        }
    QList<QVariantMap> informes;
    // A report may match several selection lines; it is kept where it is first met. The result
    // therefore follows the selection lines, sorted by document within each.
    QSet<qint64> vistos;
    for (const auto& [sql, valores] : consultas) {
        const TSqlResult r = Conexion.Execute(sql, valores);
        // A failed statement contributes no reports and the others still run.
        for (int i = 0; r.ok && i < r.rows.size(); ++i) {
            QVariantMap f = FilaPorNombre(r, i);
            const qint64 n = ValorFila(f, "NumeroInforme").toLongLong();
            if (!vistos.contains(n)) {
                vistos.insert(n);
                informes << f;
            }
        }
    }
    return informes;
}

// The derived values of every report: an order's first finished-piece entry, a receipt line
// and its supplier; a purchase order gives none.
QList<TDerivados> Derivados(TSqlConnection& Conexion, const QList<QVariantMap>& Informes)
{
    // The first pass only gathers order and receipt numbers, so that movements and receipts are
    // read in bulk instead of once per report.
    QList<QVariant> ordenes, recepciones;
    for (const QVariantMap& r : Informes) {
        const QString d = TextoFila(r, "NumeroDocumento");
        if (EsOrden(d))
            ordenes << ListadoInspecciones::Partes(d).Numero;
        else if (EsRecepcion(d))
            recepciones << ListadoInspecciones::Partes(d).Numero;
    }
    // The sort and PorClave together pick, for each order, the "EOF" movement with the lowest
    // document line and then the lowest number.
    const auto movimientos = LecturasPorLista::PorClave(
        LecturasPorLista::Filas(Conexion,
                                QStringLiteral("SELECT NumeroDocumento, NumeroLote, CodigoArticulo, CodigoCuenta, Version "
                                               "FROM MOVIMTO WHERE TipoMovimiento = 'EOF' AND NumeroDocumento%1 "
                                               "ORDER BY NumeroDocumento, LineaDocumento, Numero"),
                                ordenes, QStringLiteral("integer")),
        "NumeroDocumento");
    const LecturasPorLista::TRecepciones leidas = LecturasPorLista::Recepciones(Conexion, recepciones);
    const auto& lineas = leidas.Lineas;
    const auto& entradas = leidas.Entradas;
    QList<TDerivados> derivados;
    for (const QVariantMap& r : Informes) {
        const QString d = TextoFila(r, "NumeroDocumento");
        const ListadoInspecciones::TEnlace e = ListadoInspecciones::Partes(d);
        // One element is appended per report even if nothing was found, because callers pair the
        // two lists by index.
        TDerivados v;
        QVariantMap origen;
        if (EsOrden(d)) {
            origen = movimientos.value(QString::number(e.Numero));
            v.Cuenta = ValorFila(origen, "CodigoCuenta").toLongLong();
        } else if (EsRecepcion(d)) {
            const int linea = LecturasPorLista::LineaEnlace(e.Resto, 1);
            origen = lineas.value(LecturasPorLista::Clave(e.Numero, linea == 0 ? 1 : linea));
            // The supplier belongs to the receipt, not its line, so it comes from the other map
            // and is found even when the line is not.
            v.Cuenta = ValorFila(entradas.value(QString::number(e.Numero)), "CodigoProveedor").toLongLong();
        }
        v.Articulo = TextoFila(origen, "CodigoArticulo");
        v.Version = TextoFila(origen, "Version");
        v.Lote = TextoFila(origen, "NumeroLote");
        derivados << v;
    }
    return derivados;
}

// Accepts a decimal comma or point: "1,5" gives 1.5. With both, "1.234,5" turns into "1.234.5",
// which is refused.
bool Numero(QString Texto, double& Valor)
{
    bool ok = false;
    Valor = Texto.trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok;
}

// Copied from the report that opens a certificate. In a grouped one they keep that first report's
// values, except those that Sumar changes.
const char* const kDelInforme[] = {"NumeroDocumento",  "Fecha",          "NivelModificacion", "CodigoOperario",
                                   "GradoAvance",      "CodigoGama",     "PiezasContables",   "CodigoDemerito",
                                   "PuntosDemerito",   "Observaciones",  "Cantidad",          "CantidadDefectuosas",
                                   "CantidadRecuperable", "CantidadRetenida", "Importe",      "Tiempo"};
// Each of these is also in kDelInforme, so the first report's amount is already in the row when
// Sumar starts adding.
const char* const kSumados[] = {"Cantidad", "CantidadDefectuosas", "CantidadRecuperable", "CantidadRetenida",
                                "Importe",  "Tiempo"};

// What the run builds: the certificates and their lines, each found by its key.
class TCertificados
{
public:
    // Informes must hold only the reports that will be passed to Agregar, since its lists decide
    // what is read.
    TCertificados(TSqlConnection& Conexion, const TSeleccionCertificados& s, const QList<QVariantMap>& Informes)
        : m_s(s)
    {
        QList<QVariant> numeros, ordenes, gamas, albaranes;
        QStringList claves;
        for (int i = 0; i < Informes.size(); ++i) {
            numeros << ValorFila(Informes[i], "NumeroInforme");
            claves << TextoFila(Informes[i], "NumeroInforme");
            gamas << TextoFila(Informes[i], "CodigoGama");
            const QString d = TextoFila(Informes[i], "NumeroDocumento");
            if (EsOrden(d))
                ordenes << ListadoInspecciones::Partes(d).Numero;
        }
        m_responsables = LecturasPorLista::Responsabilidades(Conexion, QStringLiteral("INSPECC"), claves);
        m_respuestasLineas = LecturasPorLista::Respuestas(
            Conexion,
            QStringLiteral("SELECT NumeroInforme, Linea, LineaGamaControl, Descripcion, DescripcionAmpliada, ValorMinimo, "
                           "ValorMaximo, ValorMedio, Estado FROM LINSPECC WHERE NumeroInforme%1 "
                           "ORDER BY NumeroInforme, Linea"),
            numeros, QStringLiteral("integer"));
        // These rows point into m_respuestasLineas, so that vector must not change from here on,
        // and a copy of this object would still point into the original.
        for (const TSqlResult& r : m_respuestasLineas)
            for (int i = 0; i < r.rows.size(); ++i)
                m_lineasInforme[r.rows[i][0].toLongLong()] << TFilaRespuesta{&r, i};
        // The key joins plan and line with a control character, so that two different pairs cannot
        // run together into the same text, as "A1" with 2 and "A" with 12 would.
        for (const QVariantMap& g : LecturasPorLista::Filas(
                 Conexion,
                 QStringLiteral("SELECT Codigo, Linea, Especificacion, NCA, Frecuencia, MetodoAnalisis, Condiciones "
                                "FROM LGCNTROL WHERE Codigo%1"),
                 gamas, QStringLiteral("text")))
            m_caracteristicas.insert(TextoFila(g, "Codigo") + QLatin1Char('\x1f') + QString::number(ValorFila(g, "Linea").toInt()), g);
        // Materials are grouped by order and component and keep the order of Linea, which becomes
        // the order of the text on the certificate.
        for (const QVariantMap& m : LecturasPorLista::Filas(
                 Conexion,
                 QStringLiteral("SELECT NumeroOrden, CodigoComponente, CodigoMaterial, Descripcion FROM PARTMAT "
                                "WHERE NumeroOrden%1 ORDER BY NumeroOrden, CodigoComponente, Linea"),
                 ordenes, QStringLiteral("integer")))
            m_materiales[QString::number(ValorFila(m, "NumeroOrden").toLongLong()) + QLatin1Char('\x1f') +
                         TextoFila(m, "CodigoComponente")]
                << m;
        // The delivery-note lines named, up to the first empty element.
        for (const QString& e : s.LineasAlbaran.split(QLatin1Char(','))) {
            if (e.trimmed().isEmpty())
                break;
            m_lineasAlbaran << qMakePair(e.section(QLatin1Char('/'), 0, 0).trimmed().toLongLong(),
                                         e.section(QLatin1Char('/'), 1).trimmed().toInt());
            albaranes << m_lineasAlbaran.last().first;
        }
        m_albaranes = LecturasPorLista::PorClave(
            LecturasPorLista::Filas(Conexion,
                                    QStringLiteral("SELECT NumeroAlbaran, Linea, CodigoArticulo, NumeroLote, Cantidad "
                                                   "FROM LALBARAN WHERE NumeroAlbaran%1"),
                                    albaranes, QStringLiteral("integer")),
            "NumeroAlbaran", "Linea");
    }

    void Agregar(const QVariantMap& r, const TDerivados& v)
    {
        const QString documento = TextoFila(r, "NumeroDocumento");
        const QString numero = TextoFila(r, "NumeroInforme");
        // An empty key, not a missing one: the key columns take no NULL.
        const QString campo = m_s.AgruparPorDocumento ? QStringLiteral("") : numero;
        // When grouping, all reports of a document share this key; otherwise the report number
        // makes it unique.
        const QString clave = documento + QLatin1Char('\x1f') + campo;
        auto it = m_posicion.constFind(clave);
        if (m_s.AgruparPorDocumento && it != m_posicion.constEnd()) {
            Sumar(*it, r);
        } else {
            // The size before the append is the index the new row will have, so the position has
            // to be noted first.
            m_posicion.insert(clave, int(m_filas.Cabeceras.size()));
            m_filas.Cabeceras << Nueva(r, v, campo);
        }
        // Runs for both cases: a report merged into an existing certificate still brings its own
        // lines.
        Lineas(r, documento, campo, clave);
    }
    TFilasCertificados Filas() const { return m_filas; }

private:
    void Sumar(int Posicion, const QVariantMap& r)
    {
        QVariantMap& h = m_filas.Cabeceras[Posicion];
        // The full list of numbers is kept apart because the row holds a shortened one: adding to
        // "125,126..." would lose what had been cut.
        m_numeros[Posicion] << TextoFila(r, "NumeroInforme");
        h["NumeroInforme"] = ListadoCertificados::ListaRecortada(m_numeros[Posicion].join(QLatin1Char(',')));
        // Missing amounts count as 0.
        for (const char* c : kSumados)
            h[QString::fromLatin1(c)] = h.value(QString::fromLatin1(c)).toDouble() + ValorFila(r, c).toDouble();
        // The degree is compared as text, and the highest in text order stays.
        if (h.value("GradoAvance").toString() < TextoFila(r, "GradoAvance"))
            h["GradoAvance"] = TextoFila(r, "GradoAvance");
        h["PuntosDemerito"] = h.value("PuntosDemerito").toInt() + ValorFila(r, "PuntosDemerito").toInt();
    }

    // Called before the row is appended, so the size of Cabeceras is again the index of the new
    // certificate; m_numeros relies on that.
    QVariantMap Nueva(const QVariantMap& r, const TDerivados& v, const QString& Campo)
    {
        QVariantMap h;
        for (const char* c : kDelInforme)
            h[QString::fromLatin1(c)] = ValorFila(r, c);
        h["CampoClasificacion"] = Campo;
        h["NumeroInforme"] = TextoFila(r, "NumeroInforme");
        m_numeros[int(m_filas.Cabeceras.size())] = QStringList{TextoFila(r, "NumeroInforme")};
        // A report without a responsibility row gets codes 0 and empty texts. When grouping, the
        // first report's names and dates stand for the whole certificate.
        LecturasPorLista::Responsabilidad(m_responsables.value(TextoFila(r, "NumeroInforme")), h);
        const QString documento = TextoFila(r, "NumeroDocumento");
        if (EsOrden(documento)) {
            // Codes and descriptions grow in the same pass, each ended by a line break, so the nth
            // line of one text belongs to the nth of the other. Only orders get these two fields.
            QString codigos, descripciones;
            for (const QVariantMap& m :
                 m_materiales.value(QString::number(ListadoInspecciones::Partes(documento).Numero) + QLatin1Char('\x1f') +
                                    v.Articulo)) {
                codigos += TextoFila(m, "CodigoMaterial") + kCRLF;
                descripciones += TextoFila(m, "Descripcion") + kCRLF;
            }
            h["CodigoMaterial"] = codigos;
            h["DescripcionMaterial"] = descripciones;
        }
        h["CodigoCuenta"] = v.Cuenta;
        h["CodigoArticulo"] = v.Articulo;
        h["NumeroLote"] = v.Lote;
        h["Version"] = v.Version;
        h["NumerosDocumentoOrigen"] = ListadoCertificados::ListaRecortada(m_s.LineasAlbaran);
        double entregado = 0;
        bool primera = true;
        for (const auto& [albaran, linea] : m_lineasAlbaran) {
            const QVariantMap l = m_albaranes.value(LecturasPorLista::Clave(albaran, linea));
            if (l.isEmpty() || TextoFila(l, "CodigoArticulo") != v.Articulo || TextoFila(l, "NumeroLote") != v.Lote)
                continue;
            if (primera) {
                h["NumeroAlbaran"] = albaran;
                h["LineaAlbaran"] = linea;
                primera = false;
            }
            entregado += ValorFila(l, "Cantidad").toDouble();
        }
        h["CantidadAlbaran"] = entregado;
        return h;
    }

    void Lineas(const QVariantMap& r, const QString& Documento, const QString& Campo, const QString& Clave)
    {
        // Used only without grouping, where each certificate numbers its lines from 1, whatever
        // numbers the report has.
        int contador = 1;
        const QString gama = TextoFila(r, "CodigoGama");
        for (const TFilaRespuesta& l : m_lineasInforme.value(ValorFila(r, "NumeroInforme").toLongLong())) {
            const int lineaGama = ValorFila(l, "LineaGamaControl").toInt();
            const QString deLinea = Clave + QLatin1Char('\x1f') + QString::number(lineaGama);
            // A plan line already on the grouped certificate gets no second row: only its extremes
            // are widened, and its texts, mean value and state remain those of the first report.
            if (m_s.AgruparPorDocumento) {
                const auto it = m_lineaPorGama.constFind(deLinea);
                if (it != m_lineaPorGama.constEnd()) {
                    Extremos(m_filas.Lineas[*it], l);
                    continue;
                }
            }
            // A characteristic new to a grouped certificate follows its highest line.
            const int numero = m_s.AgruparPorDocumento ? m_ultimaLinea.value(Clave) + 1 : contador++;
            m_ultimaLinea[Clave] = numero;
            QVariantMap f;
            f["NumeroDocumento"] = Documento;
            f["CampoClasificacion"] = Campo;
            f["Linea"] = numero;
            f["LineaMemo"] = 0;
            f["LineaInforme"] = ValorFila(l, "Linea");
            f["CodigoGama"] = gama;
            f["LineaGamaControl"] = lineaGama;
            f["Descripcion"] = TextoFila(l, "Descripcion") + kCRLF + TextoFila(l, "DescripcionAmpliada");
            for (const char* c : {"ValorMinimo", "ValorMaximo", "ValorMedio", "Estado"})
                f[QString::fromLatin1(c)] = TextoFila(l, c);
            // The plan is that of the report being added. A line without a matching characteristic
            // reads from an empty map, so it is listed all the same.
            const QVariantMap g = m_caracteristicas.value(gama + QLatin1Char('\x1f') + QString::number(lineaGama));
            for (const char* c : {"Especificacion", "NCA", "Frecuencia", "MetodoAnalisis", "Condiciones"})
                f[QString::fromLatin1(c)] = TextoFila(g, c);
            // Indexes the row about to be appended, so it must stay ahead of the append.
            m_lineaPorGama.insert(deLinea, int(m_filas.Lineas.size()));
            m_filas.Lineas << f;
        }
    }

    // The lowest minimum and the highest maximum; a value that is no number changes nothing.
    static void Extremos(QVariantMap& f, const TFilaRespuesta& l)
    {
        // Both sides must be numbers for a change, so a stored text such as "OK" is never
        // replaced. The value is kept as written: a stored minimum of "1,5" against "1,2" becomes
        // "1,2".
        double guardado = 0, nuevo = 0;
        if (Numero(f.value("ValorMinimo").toString(), guardado) && Numero(TextoFila(l, "ValorMinimo"), nuevo) &&
            !(guardado < nuevo))
            f["ValorMinimo"] = TextoFila(l, "ValorMinimo");
        if (Numero(f.value("ValorMaximo").toString(), guardado) && Numero(TextoFila(l, "ValorMaximo"), nuevo) &&
            !(guardado > nuevo))
            f["ValorMaximo"] = TextoFila(l, "ValorMaximo");
    }

    // Held by reference: the selection must live as long as this object.
    const TSeleccionCertificados& m_s;
    TFilasCertificados m_filas;
    // The first two hold indexes into Cabeceras and Lineas, which stay valid because rows are only
    // appended; the third holds the last line number given in each certificate.
    QHash<QString, int> m_posicion, m_lineaPorGama, m_ultimaLinea;
    QHash<int, QStringList> m_numeros;
    QHash<QString, QVariantMap> m_responsables, m_caracteristicas, m_albaranes;
    // Owns the answers that m_lineasInforme points into.
    std::vector<TSqlResult> m_respuestasLineas;
    QHash<qint64, QList<TFilaRespuesta>> m_lineasInforme;
    QHash<QString, QList<QVariantMap>> m_materiales;
    QList<QPair<qint64, int>> m_lineasAlbaran;
};
} // namespace

namespace ListadoCertificados
{
// Cuts between elements where it can: "125,126,127,128" with Tope 12 leaves room for 9 characters
// before the mark, finds the comma at index 7 and gives "125,126...". Without a comma in reach the
// text is cut at that room. Tope must be at least the three characters of the mark.
QString ListaRecortada(const QString& Lista, int Tope)
{
    if (Lista.size() <= Tope)
        return Lista;
    const QString fin = QStringLiteral("...");
    // The comma after the last element that fits with the mark.
    const int coma = int(Lista.lastIndexOf(QLatin1Char(','), Tope - fin.size()));
    return Lista.left(coma < 0 ? Tope - fin.size() : coma) + fin;
}

TFilasCertificados Filas(TSqlConnection& Conexion, const TSeleccionCertificados& s, const std::function<bool()>& Seguir)
{
    const QList<QVariantMap> informes = Informes(Conexion, s);
    const QList<TDerivados> derivados = Derivados(Conexion, informes);
    const bool todosLotes = s.Lotes.join(QLatin1Char('\n')).contains(QLatin1String("Todos"));
    QList<QVariantMap> aceptados;
    QList<TDerivados> suyos;
    // Filtering comes before TCertificados is built, so that lines and materials are read only for
    // accepted reports. Both lists grow together to keep their positions matched.
    for (int i = 0; i < informes.size(); ++i)
        if (todosLotes || s.Lotes.contains(derivados[i].Lote)) {
            aceptados << informes[i];
            suyos << derivados[i];
        }
    TCertificados certificados(Conexion, s, aceptados);
    for (int i = 0; i < aceptados.size(); ++i) {
        // Asked before each report when it is set; a no ends the loop, and the certificates built
        // so far are still returned.
        if (Seguir && !Seguir())
            break;
        certificados.Agregar(aceptados[i], suyos[i]);
    }
    return certificados.Filas();
}
} // namespace ListadoCertificados
