/*
 * Turns the goods receipts of a range into header and line rows for a document, as maps keyed by
 * the column names of the two tables described here. Filas first lists the receipt numbers, then
 * reads each receipt with its joined data and hands that one row to Cabecera and to LineasEntrada.
 * Valorado decides in both whether prices and totals are filled, Copias sets the number of copies
 * and Cancelado can stop the run between receipts. HayDatos tests the same range beforehand
 * without building anything.
 */
#include "purchasing/receipts/DocumentoRecepcion.h"

#include "platform/db/SqlConnection.h"
#include "purchasing/orders/DocumentoCompra.h"
#include "purchasing/receipts/ServicioRecepciones.h"
#include "purchasing/receipts/TotalesRegEntrada.h"
#include "stock/TablasListado.h"

#include <cmath>

const QString TDocumentoRecepcion::kTipoDocumento = QStringLiteral("Registro Entrada");
const QString TDocumentoRecepcion::kPorProveedor = QStringLiteral("Por Proveedor");

namespace
{
// Columns of the header table: name, type and size. Cabecera writes its map under these names, so
// a column renamed here must be renamed in the lists below or in the code that fills it.
const TColumnaTablaListado kCabeceraDocumento[] = {
    {"NumeroRegistro", "ftInteger", 0},      {"NumeroCopias", "ftSmallInt", 0},     {"Fecha", "ftDateTime", 0},
    {"CodigoProveedor", "ftInteger", 0},     {"NombreProveedor", "ftString", 40},   {"RazonSocialProveedor", "ftString", 40},
    {"DireccionProveedor", "ftString", 100}, {"CodigoPostalProveedor", "ftString", 20},
    {"PoblacionProveedor", "ftString", 40},  {"ProvinciaProveedor", "ftString", 40}, {"PaisProveedor", "ftString", 40},
    {"CIFProveedor", "ftString", 30},        {"CodigoDireccionRecepcion", "ftString", 10},
    {"NombreRecepcion", "ftString", 40},     {"RazonSocialRecepcion", "ftString", 40},
    {"DireccionRecepcion", "ftString", 100}, {"CodigoPostalRecepcion", "ftString", 20},
    {"PoblacionRecepcion", "ftString", 40},  {"ProvinciaRecepcion", "ftString", 40}, {"PaisRecepcion", "ftString", 40},
    {"TelefonoRecepcion", "ftString", 30},   {"FaxRecepcion", "ftString", 30},
    {"PersonaContactoRecepcion", "ftString", 40}, {"NuestroPedido", "ftString", 30}, {"NumeroAlbaran", "ftString", 20},
    {"CodigoFPago", "ftSmallInt", 0},        {"DescripcionFPago", "ftString", 40},  {"CodigoMoneda", "ftSmallInt", 0},
    {"DescripcionMoneda", "ftString", 40},   {"AbreviaturaMoneda", "ftString", 5},  {"Cambio", "ftFloat", 0},
    {"CodigoTransporte", "ftFloat", 0},      {"NombreTransporte", "ftString", 40},  {"TipoPortes", "ftString", 10},
    {"TipoEmbalaje", "ftString", 30},        {"NumeroBultos", "ftFloat", 0},        {"PesoNeto", "ftFloat", 0},
    {"PesoBruto", "ftFloat", 0},             {"DtoPPago", "ftFloat", 0},            {"ImporteDtoPPago", "ftFloat", 0},
    {"RgoFinanciacion", "ftFloat", 0},       {"ImporteRgoFinanciacion", "ftFloat", 0}, {"DtoComercial", "ftFloat", 0},
    {"ImporteDtoComercial", "ftFloat", 0},   {"DtoEspecial", "ftFloat", 0},         {"ImporteDtoEspecial", "ftFloat", 0},
    {"Subtotal", "ftFloat", 0},              {"BaseImponible", "ftFloat", 0},       {"Impuestos", "ftFloat", 0},
    {"TotalRegistro", "ftFloat", 0},         {"Observaciones", "ftMemo", 10},       {"RealizadoPor", "ftSmallint", 0},
    {"FechaRealizacion", "ftDateTime", 0},   {"AprobadoPor", "ftSmallint", 0},      {"FechaAprobacion", "ftDateTime", 0},
    {"NombreRealizadoPor", "ftString", 40},  {"NombreAprobadoPor", "ftString", 40}};

// Columns of the line table, filled by LineasEntrada. Linea is the position within the document,
// while LineaRegistro keeps the line number stored in the receipt.
const TColumnaTablaListado kLineasDocumento[] = {
    {"NumeroRegistro", "ftInteger", 0},   {"Linea", "ftSmallint", 0},        {"LineaMemo", "ftSmallint", 0},
    {"CodigoAlmacenEntrada", "ftString", 8}, {"CodigoArticulo", "ftString", 30}, {"CodigoAlternativo", "ftString", 30},
    {"Descripcion", "ftMemo", 10},        {"DescripcionAmpliada", "ftMemo", 10}, {"Cantidad", "ftFloat", 0},
    {"Precio", "ftFloat", 0},             {"Dto1", "ftFloat", 0},            {"Dto2", "ftFloat", 0},
    {"Dto3", "ftFloat", 0},               {"Importe", "ftFloat", 0},         {"PrecioNeto", "ftFloat", 0},
    {"PorcentajeIVA", "ftFloat", 0},      {"PorcentajeRgo", "ftFloat", 0},   {"Destino", "ftString", 50},
    {"LineaRegistro", "ftSmallint", 0},   {"NumeroLote", "ftString", 20},    {"Version", "ftString", 20},
    {"NumeroPedido", "ftInteger", 0},     {"LineaPedido", "ftSmallint", 0},  {"CodigoProveedor", "ftInteger", 0},
    {"NumeroFactura", "ftString", 20},    {"Cantidad2", "ftFloat", 0},       {"NumeroMovimiento", "ftInteger", 0}};

// Header columns taken under their own name. The last four are not fields of the receipt but
// aliases given by kSelectEntradas to joined tables.
const char* const kCopiadasCabecera[] = {"NumeroRegistro", "Fecha", "CodigoProveedor", "CodigoDireccionRecepcion",
                                         "NuestroPedido", "NumeroAlbaran", "CodigoFPago", "CodigoMoneda", "Cambio",
                                         "CodigoTransporte", "TipoPortes", "TipoEmbalaje", "NumeroBultos", "PesoNeto",
                                         "PesoBruto", "Observaciones", "DescripcionFPago", "DescripcionMoneda",
                                         "AbreviaturaMoneda", "NombreTransporte"};
// Copied from the receipt only for a valued document.
const char* const kPorcentajesCabecera[] = {"DtoPPago", "RgoFinanciacion", "DtoComercial", "DtoEspecial"};
// Totals whose name in the totals text equals the column name. TotalRegistro is not among them
// because the text calls it TotalRegEntrada.
const char* const kTotalesCabecera[] = {"ImporteDtoPPago", "ImporteRgoFinanciacion", "ImporteDtoComercial",
                                        "ImporteDtoEspecial", "Subtotal", "BaseImponible", "Impuestos"};
// Each name serves twice: "Nombre" is read from the alias P_Nombre and written to NombreProveedor.
// A new entry needs both the alias in the SELECT and the column in the table.
const char* const kDatosProveedor[] = {"Nombre", "RazonSocial", "Direccion", "CodigoPostal", "Poblacion",
                                       "Provincia", "Pais", "CIF"};
// Same scheme for the delivery address, from D_ aliases to columns ending in Recepcion.
const char* const kDatosRecepcion[] = {"Nombre", "RazonSocial", "Direccion", "CodigoPostal", "Poblacion",
                                       "Provincia", "Pais", "Telefono", "Fax", "PersonaContacto"};
// Line columns copied unchanged. Linea, Descripcion, CodigoAlternativo and PrecioNeto are missing
// because LineasEntrada works them out.
const char* const kCopiadasLinea[] = {"NumeroRegistro", "CodigoAlmacenEntrada", "CodigoArticulo", "DescripcionAmpliada",
                                      "Cantidad", "Precio", "Dto1", "Dto2", "Dto3", "Importe", "PorcentajeIVA",
                                      "PorcentajeRgo", "Destino", "NumeroLote", "Version", "NumeroPedido",
                                      "LineaPedido", "CodigoProveedor", "NumeroFactura", "Cantidad2",
                                      "NumeroMovimiento"};
// Columns emptied when the document is not valued, the computed PrecioNeto included.
const char* const kValoresLinea[] = {"Precio", "Dto1", "Dto2", "Dto3", "Importe", "PrecioNeto", "PorcentajeIVA",
                                     "PorcentajeRgo"};

// Reads one receipt with everything its header needs. Every join is a LEFT JOIN, so a missing
// supplier, address, currency or signature leaves nulls and does not lose the receipt. The
// prefixes keep the supplier's and the address's columns apart from those of E.*, and
// ExisteProveedor is null just when no supplier was found. The first parameter is the RESPDOC key
// as text, the second the receipt number.
const QString kSelectEntradas = QStringLiteral(
    "SELECT E.*, P.Codigo AS ExisteProveedor, P.NumeroCopias AS CopiasProveedor, P.Nombre AS P_Nombre, "
    "P.RazonSocial AS P_RazonSocial, P.Direccion AS P_Direccion, P.CodigoPostal AS P_CodigoPostal, "
    "P.Poblacion AS P_Poblacion, P.Provincia AS P_Provincia, P.Pais AS P_Pais, P.CIF AS P_CIF, "
    "D.Nombre AS D_Nombre, D.RazonSocial AS D_RazonSocial, D.Direccion AS D_Direccion, "
    "D.CodigoPostal AS D_CodigoPostal, D.Poblacion AS D_Poblacion, D.Provincia AS D_Provincia, D.Pais AS D_Pais, "
    "D.Telefono AS D_Telefono, D.Fax AS D_Fax, D.PersonaContacto AS D_PersonaContacto, "
    "F.Descripcion AS DescripcionFPago, M.Descripcion AS DescripcionMoneda, M.Abreviatura AS AbreviaturaMoneda, "
    "T.Nombre AS NombreTransporte, R.RealizadoPor, R.FechaRealizacion, R.AprobadoPor, R.FechaAprobacion, "
    "O1.Nombre AS NombreRealizadoPor, O2.Nombre AS NombreAprobadoPor "
    "FROM ENTRADA E LEFT JOIN PROVEEDR P ON P.Codigo = E.CodigoProveedor "
    "LEFT JOIN DIRRECEP D ON D.Codigo = E.CodigoDireccionRecepcion LEFT JOIN FPAGO F ON F.Codigo = E.CodigoFPago "
    "LEFT JOIN MONEDA M ON M.Codigo = E.CodigoMoneda LEFT JOIN TRANSPRT T ON T.Codigo = E.CodigoTransporte "
    "LEFT JOIN RESPDOC R ON R.NombreTabla = 'ENTRADA' AND R.ClaveTabla = ? "
    "LEFT JOIN OPERARIO O1 ON O1.Codigo = R.RealizadoPor LEFT JOIN OPERARIO O2 ON O2.Codigo = R.AprobadoPor "
    "WHERE E.NumeroRegistro = ?");

// Shared by HayDatos and Filas so that both see the same receipts. The bounds are inclusive, and a
// receipt with a null supplier or date matches no range.
const QString kCondicionRango = QStringLiteral(
    "NumeroRegistro >= ? AND NumeroRegistro <= ? AND CodigoProveedor >= ? AND CodigoProveedor <= ? AND Fecha >= ? "
    "AND Fecha <= ?");

QVariantList ValoresRango(const TRangoDocumentoEntrada& r)
{
    // Same order as the six markers of kCondicionRango.
    return {r.DesdeRegistro, r.HastaRegistro, r.DesdeProveedor, r.HastaProveedor, r.DesdeFecha, r.HastaFecha};
}
} // namespace

// The control range of a line: for an "OF:" link the one stored in the operation it names, for any
// other code the article's, passed in by the caller and returned without a query.
QString TDocumentoRecepcion::GamaControl(TSqlConnection& Empresa, const QString& CodigoArticulo,
                                         const QString& GamaArticulo)
{
    const TEnlaceRecepcion enlace = TEnlaceRecepcion::Leer(CodigoArticulo);
    if (enlace.Prefijo != QLatin1String("OF:"))
        return GamaArticulo;
    // A malformed link gets no range; the article's is not used in its place.
    if (!enlace.Valido)
        return {};
    const TSqlResult g =
        Empresa.Execute(QStringLiteral("SELECT CodigoGama FROM OORDEN WHERE NumeroOrden = ? AND NumeroSecuencia = ?"),
                        {enlace.Orden, enlace.Secuencia});
    // An operation that is not found and a failed read both give an empty text.
    return g.ok && !g.rows.isEmpty() ? g.rows[0][0].toString() : QString();
}

double TDocumentoRecepcion::PrecioNeto(double Importe, double Cantidad)
{
    // A quantity of 0 gives infinity, or NaN when the amount is 0 too, and both become 0. An
    // amount of 50 over a quantity of 4 gives 12.5.
    const double neto = Importe / Cantidad;
    return std::isfinite(neto) ? neto : 0.0;
}

const TTablasDocumentoCompra& TDocumentoRecepcion::Tablas()
{
    // Built on the first call and shared by all later ones, hence the constant reference.
    static const TTablasDocumentoCompra tablas("NumeroRegistro", kCabeceraDocumento, kLineasDocumento);
    return tablas;
}

QString TDocumentoRecepcion::Descripcion(const QString& Composicion, const QString& Descripcion,
                                         const QString& Ampliada, const QString& Gama)
{
    // Adds only the label put before the control range; the composition itself is common to the
    // purchase documents.
    return DescripcionDocumentoCompra(Composicion, Descripcion, Ampliada, Gama, QStringLiteral("Gama Control: "));
}

bool TDocumentoRecepcion::HayDatos(const TRangoDocumentoEntrada& Rango)
{
    const TSqlResult r =
        m_empresa.Execute(QStringLiteral("SELECT COUNT(*) FROM ENTRADA WHERE ") + kCondicionRango, ValoresRango(Rango));
    // A failed query counts as no data.
    return r.ok && !r.rows.isEmpty() && r.rows[0][0].toLongLong() > 0;
}

// Appends to both lists without clearing them, one header per receipt followed by its lines, in
// order of receipt number.
void TDocumentoRecepcion::Filas(const TRangoDocumentoEntrada& Rango, QList<QVariantMap>& Cabeceras,
                                QList<QVariantMap>& Lineas)
{
    const TSqlResult numeros = m_empresa.Execute(
        QStringLiteral("SELECT NumeroRegistro FROM ENTRADA WHERE ") + kCondicionRango + QStringLiteral(" ORDER BY 1"),
        ValoresRango(Rango));
    // Without the numbers both lists stay as they came.
    if (!numeros.ok)
        return;
    // Read once for the whole run, as it is the same for every receipt. If it cannot be read, the
    // descriptions are composed with an empty setting.
    const TSqlResult parametros = m_empresa.Execute(QStringLiteral("SELECT CfgDescripcionEntrada FROM PARACCOM"));
    const QString composicion =
        parametros.ok && !parametros.rows.isEmpty() ? parametros.rows[0][0].toString() : QString();
    for (const auto& n : numeros.rows) {
        // Asked before each receipt, never inside one, so the rows already added belong to
        // complete receipts; they are kept.
        if (Cancelado && Cancelado())
            return;
        const int numero = n[0].toInt();
        // For receipt 1234 the two values are the text "1234|" and the number 1234, in the order
        // of the markers in kSelectEntradas.
        const QList<QVariantMap> e =
            FilasDocumentoCompra(m_empresa.Execute(kSelectEntradas, {QString::number(numero) + QLatin1Char('|'), numero}));
        // A receipt that gives no row is left out and the run goes on.
        if (e.isEmpty())
            continue;
        Cabeceras << Cabecera(e[0]);
        LineasEntrada(e[0], composicion, Lineas);
    }
}

// Header row of one receipt, from its joined row. The percentages and totals are present only when
// Valorado is set; otherwise their keys are missing from the map.
QVariantMap TDocumentoRecepcion::Cabecera(const QVariantMap& e)
{
    QVariantMap c;
    for (const char* col : kCopiadasCabecera)
        c[QLatin1String(col)] = ValorDocumentoCompra(e, col);
    for (const char* col : {"RealizadoPor", "FechaRealizacion", "AprobadoPor", "FechaAprobacion", "NombreRealizadoPor",
                            "NombreAprobadoPor"})
        c[QLatin1String(col)] = ValorDocumentoCompra(e, col);
    // The temporary QByteArray lives until the end of the full statement, so the pointer stays
    // valid during the call.
    for (const char* col : kDatosProveedor)
        c[QLatin1String(col) + QStringLiteral("Proveedor")] = ValorDocumentoCompra(e, (QByteArray("P_") + col).constData());
    for (const char* col : kDatosRecepcion)
        c[QLatin1String(col) + QStringLiteral("Recepcion")] = ValorDocumentoCompra(e, (QByteArray("D_") + col).constData());
    // Copias holds either a number or the text kPorProveedor. " 3 " gives 3, and a text that is
    // not a number gives 1.
    bool numero = false;
    const int copias = Copias.trimmed().toInt(&numero);
    // With this choice the number comes from the supplier's record, or is 1 when the receipt's
    // supplier does not exist.
    if (Copias == kPorProveedor)
        c["NumeroCopias"] = ValorDocumentoCompra(e, "ExisteProveedor").isNull() ? 1 : ValorDocumentoCompra(e, "CopiasProveedor").toInt();
    else
        c["NumeroCopias"] = numero ? copias : 1;
    if (Valorado) {
        for (const char* col : kPorcentajesCabecera)
            c[QLatin1String(col)] = ValorDocumentoCompra(e, col);
        QString totales;
        // The totals arrive as text, one "name=value" per line. If they cannot be obtained, the
        // percentages stay and the total columns are left unset.
        if (TextoTotalesRegEntrada(m_empresa, ValorDocumentoCompra(e, "NumeroRegistro").toInt(), totales)) {
            for (const QString& linea : totales.split(QLatin1Char('\n'))) {
                const QString nombre = linea.section(QLatin1Char('='), 0, 0).trimmed();
                const QString valor = linea.section(QLatin1Char('='), 1).trimmed();
                // Lines with a name outside the list are ignored, apart from the grand total
                // handled below.
                for (const char* col : kTotalesCabecera)
                    if (nombre == QLatin1String(col))
                        c[nombre] = valor.toDouble();
                if (nombre == QLatin1String("TotalRegEntrada"))
                    c["TotalRegistro"] = valor.toDouble();
            }
        }
    }
    return c;
}

// The receipt's lines in order, numbered from 1; an "OF:" line takes the control range of its
// operation, any other its article's.
void TDocumentoRecepcion::LineasEntrada(const QVariantMap& Entrada, const QString& Composicion,
                                        QList<QVariantMap>& Lineas)
{
    // The supplier of the header, not that of the line, selects the alternative code. It is bound
    // first because its marker stands in the join, before the WHERE. Lines whose article is
    // unknown, such as "OF:" links, survive through the outer joins.
    const QList<QVariantMap> filas = FilasDocumentoCompra(m_empresa.Execute(
        QStringLiteral("SELECT L.*, PA.CodigoAlternativo AS AlternativoProveedor, A.CodigoGama AS GamaArticulo "
                       "FROM LENTRADA L LEFT JOIN PROVARTI PA ON PA.CodigoProveedor = ? AND PA.CodigoArticulo = "
                       "L.CodigoArticulo LEFT JOIN ARTICULO A ON A.Codigo = L.CodigoArticulo "
                       "WHERE L.NumeroRegistro = ? ORDER BY L.Linea"),
        {ValorDocumentoCompra(Entrada, "CodigoProveedor"), ValorDocumentoCompra(Entrada, "NumeroRegistro")}));
    int orden = 0;
    for (const QVariantMap& l : filas) {
        QVariantMap f;
        for (const char* col : kCopiadasLinea)
            f[QLatin1String(col)] = ValorDocumentoCompra(l, col);
        f["Linea"] = ++orden;
        f["LineaMemo"] = 0;
        f["LineaRegistro"] = ValorDocumentoCompra(l, "Linea");
        f["CodigoAlternativo"] = ValorDocumentoCompra(l, "AlternativoProveedor").toString();
        // Costs one more query for each valid "OF:" line and none for the others.
        const QString gama = GamaControl(m_empresa, ValorDocumentoCompra(l, "CodigoArticulo").toString(),
                                         ValorDocumentoCompra(l, "GamaArticulo").toString());
        f["Descripcion"] = Descripcion(Composicion, ValorDocumentoCompra(l, "Descripcion").toString(),
                                       ValorDocumentoCompra(l, "DescripcionAmpliada").toString(), gama);
        f["PrecioNeto"] = PrecioNeto(ValorDocumentoCompra(l, "Importe").toDouble(), ValorDocumentoCompra(l, "Cantidad").toDouble());
        // Must follow the PrecioNeto assignment, or the net price would show in a document without
        // prices. The columns stay in the row as nulls, so they do not read as zero.
        if (!Valorado)
            for (const char* col : kValoresLinea)
                f[QLatin1String(col)] = QVariant();
        Lineas << f;
    }
}
