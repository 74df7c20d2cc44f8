/*
 * Builds the label rows of received goods from range selections. Filas restarts the row counter
 * and hands each selection to Seleccionar, which queries the receipt lines, filters them by
 * article and completes each row with its copies, codes, price and the data of Responsabilidad.
 * The counter m_orden runs on across the selections of one call, while the responsibility cache
 * lives as long as the object. Declaracion describes the table the rows go to, so the row keys
 * have to match its column names.
 */
#include "purchasing/receipts/EtiquetasRecepcion.h"

#include "platform/db/SqlConnection.h"
#include "stock/TablasListado.h"

#include <cmath>
#include <limits>

const QString TEtiquetasRecepcion::kTipoDocumento = QStringLiteral("Etiqueta Recepcion");
const QString TEtiquetasRecepcion::kPorCantidad = QStringLiteral("Por Cantidad");
const QString TEtiquetasRecepcion::kPorCantidadUnitaria = QStringLiteral("Por Cantidad Unitaria");

namespace
{
// The last key column only tells apart two requests for one line. A column copied from the
// receipt line is as wide as the line's own.
const TColumnaTablaListado kColumnasEtiqueta[] = {
    {"Prefijo", "ftString", 30},         {"NumeroRegistro", "ftInteger", 0},   {"Linea", "ftSmallint", 0},
    {"Orden", "ftInteger", 0},           {"LineaRegistro", "ftSmallint", 0},   {"NumeroCopias", "ftSmallint", 0},
    {"CodigoAlmacenEntrada", "ftString", 8}, {"CodigoArticulo", "ftString", 30}, {"Descripcion", "ftMemo", 10},
    {"DescripcionAmpliada", "ftMemo", 10}, {"CodigoEAN", "ftString", 20},    {"Cantidad", "ftFloat", 0},
    {"Precio", "ftFloat", 0},            {"Dto1", "ftFloat", 0},               {"Dto2", "ftFloat", 0},
    {"Dto3", "ftFloat", 0},              {"Importe", "ftFloat", 0},            {"PorcentajeIVA", "ftFloat", 0},
    {"PorcentajeRgo", "ftFloat", 0},     {"NumeroLote", "ftString", 20},       {"NumeroPedido", "ftInteger", 0},
    {"LineaPedido", "ftSmallint", 0},    {"CodigoProveedor", "ftInteger", 0},  {"NumeroFactura", "ftString", 60},
    {"Version", "ftString", 20},         {"Destino", "ftString", 50},          {"NumeroMovimiento", "ftInteger", 0},
    {"Cantidad2", "ftFloat", 0},         {"RealizadoPor", "ftInteger", 0},     {"NombreRealizadoPor", "ftString", 40},
    {"FechaRealizacion", "ftDateTime", 0}, {"AprobadoPor", "ftInteger", 0},    {"NombreAprobadoPor", "ftString", 40},
    {"FechaAprobacion", "ftDateTime", 0}, {"NumeroInformeInspeccion", "ftInteger", 0},
    {"CodigoAlternativo", "ftString", 30}, {"Datamatrix", "ftBlob", 0},        {"DatamatrixAlt", "ftBlob", 0},
    {"PrecioVenta", "ftFloat", 0}};
// Matches the first four columns of the table above and the four names in the key text of
// Declaracion; a change to one of the three needs the other two.
constexpr int kClavesEtiqueta = 4;

// The receipt line's own columns the label repeats.
const char* const kColumnasLineaEtiqueta[] = {"CodigoAlmacenEntrada", "Descripcion", "DescripcionAmpliada", "Cantidad", "Precio",
                                      "Dto1", "Dto2", "Dto3", "Importe", "PorcentajeIVA", "PorcentajeRgo", "NumeroLote",
                                      "NumeroPedido", "LineaPedido", "CodigoProveedor", "NumeroFactura", "Version",
                                      "Destino", "NumeroMovimiento", "Cantidad2"};

// Blank text, letters or a number too big for 64 bits give PorDefecto, so a range text that cannot
// be read never stops the query.
qint64 EnteroEtiqueta(const QString& Texto, qint64 PorDefecto)
{
    bool ok = false;
    const qint64 v = Texto.trimmed().toLongLong(&ok);
    return ok ? v : PorDefecto;
}

// An upper bound made only of "z" stands for "no bound": codes may sort after it.
bool SinTopeArticulo(const QString& Hasta)
{
    // "zzz" and "ZZ" both count as open. An empty text does not: as an upper bound it admits only
    // lines with an empty article code.
    const QString t = Hasta.trimmed();
    return !t.isEmpty() && t.count(QLatin1Char('z'), Qt::CaseInsensitive) == t.size();
}

// A repeated column name keeps its last value, which is why the joined columns of the label query
// carry aliases: L.* may bring a column of the same name.
QVariantMap FilaEtiqueta(const TSqlResult& r, int i)
{
    QVariantMap m;
    for (int c = 0; c < r.columns.size(); ++c)
        m.insert(r.columns[c].name, r.rows[i][c]);
    return m;
}

// An absent column gives an invalid QVariant, which the callers' conversions turn into an empty
// text or 0.
QVariant ValorEtiqueta(const QVariantMap& m, const char* Columna)
{
    // Engines differ in the case they return names in.
    for (auto it = m.cbegin(); it != m.cend(); ++it)
        if (it.key().compare(QLatin1String(Columna), Qt::CaseInsensitive) == 0)
            return it.value();
    return {};
}
} // namespace

TSeleccionEtiquetas TSeleccionEtiquetas::DeEntrada(const QString& Entrada, const QString& CopiasVentana)
{
    QStringList f = Entrada.split(QLatin1Char('|'));
    // Pads a short entry with empty texts and drops what follows the seventh field, so the indexes
    // 0 to 6 below exist for any entry.
    f.resize(7);
    bool entero = false;
    // Only a whole number counts here: a seventh field "3" is kept, while "x", a blank or even
    // "Por Cantidad" gives way to CopiasVentana.
    f[6].trimmed().toInt(&entero);
    return {f[0], f[1], f[2], f[3], f[4], f[5], entero ? f[6].trimmed() : CopiasVentana};
}

QString TEtiquetasRecepcion::Declaracion()
{
    return DeclaracionTablaListado("Tabla Temporal", kColumnasEtiqueta, kClavesEtiqueta, "Prefijo;NumeroRegistro;Linea;Orden");
}

// With Cantidad 12 and Cantidad2 4, "Por Cantidad" gives 12 and "Por Cantidad Unitaria" 4, or 12
// again when Cantidad2 is 0. Halves round away from zero, so 2.5 gives 3. Zero and negative values
// within the range are returned as they are.
int TEtiquetasRecepcion::Copias(const QString& Ajuste, double Cantidad, double Cantidad2)
{
    double v = 0;
    if (Ajuste == kPorCantidad)
        v = Cantidad;
    else if (Ajuste == kPorCantidadUnitaria)
        v = Cantidad2 != 0 ? Cantidad2 : Cantidad;
    else
        v = double(EnteroEtiqueta(Ajuste, 1));
    const double r = std::round(v);
    // Tested while still a double, because converting an out-of-range value or NaN to int is
    // undefined. The bounds are those of the ftSmallint column NumeroCopias: 40000 gives 1.
    if (!std::isfinite(r) || r < std::numeric_limits<qint16>::min() || r > std::numeric_limits<qint16>::max())
        return 1;
    return int(r);
}

QList<QVariantMap> TEtiquetasRecepcion::Filas(const QList<TSeleccionEtiquetas>& Selecciones)
{
    QList<QVariantMap> filas;
    m_orden = 0;
    for (const TSeleccionEtiquetas& s : Selecciones) {
        // Asked here as well as per line, since a cancelled Seleccionar only ends its own walk and
        // the loop would go on to the next selection.
        if (Cancelado && Cancelado())
            break;
        Seleccionar(s, filas);
    }
    return filas;
}

// The lines of the receipts in range, walked in key order; the line and article bounds are
// compared here, the article ordinally as texts.
void TEtiquetasRecepcion::Seleccionar(const TSeleccionEtiquetas& s, QList<QVariantMap>& Filas)
{
    const bool tarifa = !NumeroTarifa.trimmed().isEmpty();
    // The left joins keep a line whose article, supplier code or tariff price is not found. The
    // values bind in the order of the question marks, the tariff first because its join precedes
    // the WHERE. Unreadable line bounds fall back to 0 and 9999, but both receipt bounds to 0, so
    // a blank upper receipt does not open the range.
    const TSqlResult r = m_empresa.Execute(
        QStringLiteral("SELECT L.*, A.CodigoEAN AS EanArticulo, A.CodigoAlternativo AS AlternativoArticulo, "
                       "P.CodigoAlternativo AS AlternativoProveedor, T.Precio AS PrecioTarifa FROM LENTRADA L "
                       "LEFT JOIN ARTICULO A ON A.Codigo = L.CodigoArticulo "
                       "LEFT JOIN PROVARTI P ON P.CodigoProveedor = L.CodigoProveedor AND P.CodigoArticulo = "
                       "L.CodigoArticulo "
                       "LEFT JOIN TARIFA T ON T.CodigoArticulo = L.CodigoArticulo AND T.NumeroTarifa = ? "
                       "WHERE L.NumeroRegistro >= ? AND L.NumeroRegistro <= ? AND L.Linea >= ? AND L.Linea <= ? "
                       "ORDER BY L.NumeroRegistro, L.Linea"),
        {tarifa ? QVariant(EnteroEtiqueta(NumeroTarifa, 0)) : QVariant(0), EnteroEtiqueta(s.DesdeRegistro, 0),
         EnteroEtiqueta(s.HastaRegistro, 0), EnteroEtiqueta(s.DesdeLinea, 0), EnteroEtiqueta(s.HastaLinea, 9999)});
    // A failed query adds no rows, and Filas still goes on to the next selection.
    if (!r.ok)
        return;
    const bool abierto = SinTopeArticulo(s.HastaArticulo);
    for (int i = 0; i < r.rows.size(); ++i) {
        if (Cancelado && Cancelado())
            return;
        const QVariantMap l = FilaEtiqueta(r, i);
        const QString articulo = ValorEtiqueta(l, "CodigoArticulo").toString();
        // The comparison goes by character codes, not by numeric value: from "A1" to "A9" also
        // takes "A10", and lower case sorts after upper case.
        if (QString::compare(articulo, s.DesdeArticulo) < 0 || (!abierto && QString::compare(articulo, s.HastaArticulo) > 0))
            continue;
        const int registro = ValorEtiqueta(l, "NumeroRegistro").toInt();
        QVariantMap e;
        const QString prefijo = ClasificadoPorArticulo ? articulo : QStringLiteral("Prefijo");
        // When rows are classified by article, a line without a code gets a single space, so the
        // first key column is not left empty.
        e["Prefijo"] = prefijo.isEmpty() ? QStringLiteral(" ") : prefijo;
        e["NumeroRegistro"] = registro;
        e["Linea"] = ValorEtiqueta(l, "Linea");
        e["Orden"] = ++m_orden;
        e["CodigoArticulo"] = articulo;
        e["CodigoEAN"] = ValorEtiqueta(l, "EanArticulo");
        for (const char* c : kColumnasLineaEtiqueta)
            e[QLatin1String(c)] = ValorEtiqueta(l, c);
        e["LineaRegistro"] = ValorEtiqueta(l, "Linea");
        e["NumeroCopias"] =
            Copias(s.Copias, ValorEtiqueta(l, "Cantidad").toDouble(), ValorEtiqueta(l, "Cantidad2").toDouble());
        // A receipt with no responsibility record gives an empty map, and its rows then lack these
        // columns altogether.
        const QVariantMap resp = Responsabilidad(registro);
        for (auto it = resp.cbegin(); it != resp.cend(); ++it)
            e[it.key()] = it.value();
        // The supplier's own code comes first; the article's is used when that one is empty, which
        // includes a supplier with no PROVARTI row for the article.
        QString alternativo = ValorEtiqueta(l, "AlternativoProveedor").toString();
        if (alternativo.isEmpty())
            alternativo = ValorEtiqueta(l, "AlternativoArticulo").toString();
        e["CodigoAlternativo"] = alternativo;
        // A line with no price in the tariff gives 0, the same as when no tariff was asked for.
        e["PrecioVenta"] = tarifa ? ValorEtiqueta(l, "PrecioTarifa").toDouble() : 0.0;
        Filas << e;
    }
}

// The document responsibility of a receipt, read once per receipt.
QVariantMap TEtiquetasRecepcion::Responsabilidad(int Registro)
{
    // Filas does not clear this cache, so a second call on the same object reuses what the first
    // one read. Empty results are kept too.
    const auto it = m_responsabilidad.constFind(Registro);
    if (it != m_responsabilidad.cend())
        return *it;
    // ClaveTabla holds the receipt number followed by a bar, so receipt 55 is looked up as "55|".
    const TSqlResult r = m_empresa.Execute(
        QStringLiteral("SELECT R.RealizadoPor, O1.Nombre AS NombreRealizadoPor, R.FechaRealizacion, R.AprobadoPor, "
                       "O2.Nombre AS NombreAprobadoPor, R.FechaAprobacion FROM RESPDOC R "
                       "LEFT JOIN OPERARIO O1 ON O1.Codigo = R.RealizadoPor "
                       "LEFT JOIN OPERARIO O2 ON O2.Codigo = R.AprobadoPor "
                       "WHERE R.NombreTabla = 'ENTRADA' AND R.ClaveTabla = ?"),
        {QString::number(Registro) + QLatin1Char('|')});
    QVariantMap m;
    if (r.ok && !r.rows.isEmpty()) {
        const QVariantMap f = FilaEtiqueta(r, 0);
        for (const char* c : {"RealizadoPor", "NombreRealizadoPor", "FechaRealizacion", "AprobadoPor",
                              "NombreAprobadoPor", "FechaAprobacion"})
            m[QLatin1String(c)] = ValorEtiqueta(f, c);
    }
    m_responsabilidad.insert(Registro, m);
    return m;
}
