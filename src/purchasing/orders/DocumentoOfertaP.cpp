/*
 * Reads the supplier quotes of a selection and turns them into the header and line rows that the
 * print engine takes. Leer runs one statement for the settings, one for the headers and one for
 * the lines, then gets the operations (if the layout prints control ranges) and the totals for the
 * whole selection at once. It then walks headers and lines together, both sorted by quote number,
 * with Cabecera building each header and the loop its lines. CondicionOfertas supplies the same
 * filter to headers, lines and totals, which keeps the three sets in step. Tablas describes the
 * two tables for which the rows are shaped.
 */
#include "purchasing/orders/DocumentoOfertaP.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/base/SaltoLinea.h"
#include "platform/db/SqlConnection.h"
#include "purchasing/orders/TotalesPedidoC.h"
#include "stock/TMDAlmacen.h"
#include "stock/TablasListado.h"

#include <QDateTime>

const QString TDocumentoOfertaP::kTipoDocumento = QStringLiteral("Oferta Proveedor");

namespace
{
// Direccion and AbreviaturaMoneda are as wide as the quote's and the currency's own columns.
const TColumnaTablaListado kCabeceraOfertaP[] = {
    {"NumeroOferta", "ftInteger", 0},        {"NumeroCopias", "ftSmallInt", 0},
    {"CodigoImpreso", "ftString", 20},       {"Fecha", "ftDateTime", 0},
    {"CodigoProveedor", "ftInteger", 0},     {"Nombre", "ftString", 40},
    {"RazonSocial", "ftString", 100},        {"Direccion", "ftString", 100},
    {"CodigoPostal", "ftString", 20},        {"Poblacion", "ftString", 40},
    {"Provincia", "ftString", 40},           {"Pais", "ftString", 40},
    {"Membrete", "ftMemo", 10},              {"PersonaContacto", "ftString", 40},
    {"NuestraReferencia", "ftString", 40},   {"CIF", "ftString", 30},
    {"FAX", "ftString", 30},                 {"Telefono", "ftString", 30},
    {"CodigoFPago", "ftSmallInt", 0},        {"DescripcionFPago", "ftString", 40},
    {"CodigoMoneda", "ftSmallInt", 0},       {"DescripcionMoneda", "ftString", 40},
    {"AbreviaturaMoneda", "ftString", 10},   {"Cambio", "ftFloat", 0},
    {"CodigoTransporte", "ftSmallInt", 0},   {"NombreTransporte", "ftString", 40},
    {"TipoPortes", "ftString", 10},          {"DtoPPago", "ftFloat", 0},
    {"ImporteDtoPPago", "ftFloat", 0},       {"RgoFinanciacion", "ftFloat", 0},
    {"ImporteRgoFinanciacion", "ftFloat", 0}, {"DtoComercial", "ftFloat", 0},
    {"ImporteDtoComercial", "ftFloat", 0},   {"DtoEspecial", "ftFloat", 0},
    {"ImporteDtoEspecial", "ftFloat", 0},    {"Subtotal", "ftFloat", 0},
    {"BaseImponible", "ftFloat", 0},         {"Impuestos", "ftFloat", 0},
    {"TotalOferta", "ftFloat", 0},           {"RealizadoPor", "ftInteger", 0},
    {"NombreRealizadoPor", "ftString", 40},  {"FechaRealizacion", "ftDateTime", 0},
    {"AprobadoPor", "ftInteger", 0},         {"NombreAprobadoPor", "ftString", 40},
    {"FechaAprobacion", "ftDateTime", 0},    {"EstadoGlobal", "ftString", 10},
    {"Observaciones", "ftMemo", 10},         {"CodigoDirRecepcion", "ftString", 10},
    {"Revision", "ftString", 10}};

// Version is as wide as the quote line's own.
const TColumnaTablaListado kLineasOfertaP[] = {
    {"NumeroOferta", "ftInteger", 0},       {"Linea", "ftSmallint", 0},
    {"LineaMemo", "ftSmallint", 0},         {"CodigoArticulo", "ftString", 30},
    {"Descripcion", "ftMemo", 10},          {"DescripcionAmpliada", "ftMemo", 10},
    {"Cantidad", "ftFloat", 0},             {"TextoCantidad", "ftString", 10},
    {"Precio", "ftFloat", 0},               {"Dto1", "ftFloat", 0},
    {"Dto2", "ftFloat", 0},                 {"Dto3", "ftFloat", 0},
    {"Importe", "ftFloat", 0},              {"PorcentajeIVA", "ftFloat", 0},
    {"PorcentajeRgo", "ftFloat", 0},        {"FechaEntrega", "ftDateTime", 0},
    {"Estado", "ftString", 10},             {"Version", "ftString", 20},
    {"NumeroSolicitud", "ftInteger", 0},    {"LineaSolicitud", "ftSmallint", 0},
    {"LineaRegistro", "ftSmallint", 0},     {"CodigoAlternativo", "ftString", 30},
    {"CodigoAlternativo2", "ftString", 30}, {"Cantidad2", "ftFloat", 0}};

// The quotes of the selection as bound conditions on the quote header's alias: the date range
// takes whole days.
QString CondicionOfertas(const TSeleccionOfertaP& s, QVariantList& Valores, const QString& Alias = QStringLiteral("Q"))
{
    // The values must follow the order of the question marks below. The upper date bound is the
    // start of the next day, compared with "<": for 1 to 31 March it is 1 April 00:00, so a quote
    // of 31 March at 17:45 still enters.
    Valores << s.DesdeOferta << s.HastaOferta << s.DesdeProveedor << s.HastaProveedor
            << QDateTime(s.DesdeFecha, QTime(0, 0)) << QDateTime(s.HastaFecha.addDays(1), QTime(0, 0));
    // The single arg call replaces every %1, so the alias must be that of the quote header in the
    // statement that takes this text.
    return QStringLiteral("%1.NumeroOferta >= ? AND %1.NumeroOferta <= ? AND %1.CodigoProveedor >= ? AND "
                          "%1.CodigoProveedor <= ? AND %1.Fecha >= ? AND %1.Fecha < ?")
        .arg(Alias);
}

} // namespace

TDocumentoOfertaP::TDocumentoOfertaP(TSqlConnection& Empresa, TMDAlmacen& Almacen)
    : m_empresa(Empresa), m_almacen(Almacen)
{
}

const TTablasDocumentoCompra& TDocumentoOfertaP::Tablas()
{
    // Built on the first call and kept for the rest of the program, so the reference handed out
    // stays valid. One key column makes the line table's key three columns long: NumeroOferta,
    // Linea and LineaMemo.
    static const TTablasDocumentoCompra tablas("NumeroOferta", kCabeceraOfertaP, kLineasOfertaP);
    return tablas;
}

bool TDocumentoOfertaP::HayOfertas()
{
    // A failed statement also answers false, so false does not prove that there are no quotes.
    const TSqlResult r = m_empresa.Execute(QStringLiteral("SELECT COUNT(*) FROM OFERTAP"));
    return r.ok && !r.rows.isEmpty() && r.rows[0].value(0).toLongLong() > 0;
}

bool TDocumentoOfertaP::Leer(const TSeleccionOfertaP& s, TFilasDocumentoCompra& Filas, QString& Error,
                             const std::function<bool()>& Cancelado)
{
    // Filas is emptied here and again on each exit from the loop below that returns false, so a
    // false result never carries part of a print. A selection without quotes is no failure: it
    // returns true with no rows.
    Filas = {};
    // Two subselects with MAX give one row of two values even when a settings table is empty; the
    // null then reads as empty text, and an empty layout makes DescripcionDocumentoCompra use its
    // default one.
    const TSqlResult parametros = m_empresa.Execute(QStringLiteral(
        "SELECT (SELECT MAX(CaracterSeparadorCRLF) FROM PARAGENE), (SELECT MAX(CfgDescripcionOferta) FROM PARAOPRO)"));
    if (!parametros.ok) {
        Error = parametros.error;
        return false;
    }
    const QString separador = parametros.rows.value(0).value(0).toString();
    const QString composicion = parametros.rows.value(0).value(1).toString();
    QVariantList valores;
    // The LEFT JOINs keep a quote whose supplier, currency or signatures are missing. RESPDOC is
    // keyed by text, the number followed by a bar, so quote 45 looks for "45|". The joined tables
    // are expected to match one row at most, as a second match would print the header twice. The
    // final order is what the walk below depends on.
    const TSqlResult ofertas = m_empresa.Execute(
        QStringLiteral("SELECT Q.*, PR.Codigo AS X_Proveedor, PR.CIF AS X_CIF, PR.FAX AS X_FAX, "
                       "PR.Telefono AS X_Telefono, PR.PersonaContacto AS X_PersonaContacto, "
                       "PR.Instrucciones AS X_Instrucciones, F.Descripcion AS X_DescripcionFPago, "
                       "M.Descripcion AS X_DescripcionMoneda, M.Abreviatura AS X_AbreviaturaMoneda, "
                       "T.Nombre AS X_NombreTransporte, RD.RealizadoPor AS X_RealizadoPor, "
                       "RD.FechaRealizacion AS X_FechaRealizacion, RD.AprobadoPor AS X_AprobadoPor, "
                       "RD.FechaAprobacion AS X_FechaAprobacion, O1.Nombre AS X_NombreRealizadoPor, "
                       "O2.Nombre AS X_NombreAprobadoPor FROM OFERTAP Q "
                       "LEFT JOIN PROVEEDR PR ON PR.Codigo = Q.CodigoProveedor "
                       "LEFT JOIN FPAGO F ON F.Codigo = Q.CodigoFPago LEFT JOIN MONEDA M ON M.Codigo = Q.CodigoMoneda "
                       "LEFT JOIN TRANSPRT T ON T.Codigo = Q.CodigoTransporte "
                       "LEFT JOIN RESPDOC RD ON RD.NombreTabla = 'OFERTAP' "
                       "AND RD.ClaveTabla = CAST(Q.NumeroOferta AS VARCHAR(20)) || '|' "
                       "LEFT JOIN OPERARIO O1 ON O1.Codigo = RD.RealizadoPor "
                       "LEFT JOIN OPERARIO O2 ON O2.Codigo = RD.AprobadoPor WHERE ") +
            CondicionOfertas(s, valores) + QStringLiteral(" ORDER BY Q.NumeroOferta"),
        valores);
    if (!ofertas.ok) {
        Error = ofertas.error;
        return false;
    }
    // Leaves before the lines and totals are read, as there is nothing to attach them to.
    if (ofertas.rows.isEmpty())
        return true;
    QVariantList valoresLineas;
    // The header is joined again because the filter tests its supplier and date, and because the
    // supplier's own article code depends on who was asked. Lines without an article in ARTICULO,
    // such as "OF:" ones, are kept with null article columns. Sorting by quote first must match
    // the header statement.
    const TSqlResult lineas = m_empresa.Execute(
        QStringLiteral("SELECT L.*, A.Codigo AS X_Articulo, A.CodigoGama AS X_Gama, "
                       "A.CodigoAlternativo AS X_Alternativo, A.UnidadMedida AS X_UnidadMedida, "
                       "A.UnidadAlternativaVenta AS X_UnidadVenta, A.UnidadAlternativaCompra AS X_UnidadCompra, "
                       "PA.CodigoAlternativo AS X_AlternativoProveedor FROM LOFERTAP L "
                       "JOIN OFERTAP Q ON Q.NumeroOferta = L.NumeroOferta "
                       "LEFT JOIN ARTICULO A ON A.Codigo = L.CodigoArticulo "
                       "LEFT JOIN PROVARTI PA ON PA.CodigoProveedor = Q.CodigoProveedor "
                       "AND PA.CodigoArticulo = L.CodigoArticulo WHERE ") +
            CondicionOfertas(s, valoresLineas) + QStringLiteral(" ORDER BY L.NumeroOferta, L.Linea"),
        valoresLineas);
    if (!lineas.ok) {
        Error = lineas.error;
        return false;
    }
    const QList<QVariantMap> filasLineas = FilasDocumentoCompra(lineas);
    // The control ranges of operations bought outside, only when the layout prints them.
    const bool conGama = composicion.contains(QLatin1String("GamaControl"));
    TOperacionesOF operaciones;
    if (conGama) {
        // All codes are handed over, ordinary articles too; LeerOperacionesOF passes over those
        // that are no readable "OF:" code.
        QStringList codigos;
        for (const QVariantMap& l : filasLineas)
            codigos << TextoDocumentoCompra(l, "CodigoArticulo");
        if (!LeerOperacionesOF(m_empresa, codigos, operaciones, Error))
            return false;
    }
    // Totals come for the whole selection in one call, by quote number, rather than quote by
    // quote. The filter is built anew with its own values because this calculation knows the quote
    // header as P.
    TTotalesPedidosC totales;
    QVariantList valoresTotales;
    const QString condicionTotales = CondicionOfertas(s, valoresTotales, QStringLiteral("P"));
    if (!CalcularTotalesCompra(m_empresa, condicionTotales, valoresTotales, {}, kTotalesOfertaP, totales, Error))
        return false;

    // Next line still to be placed; it only moves forward. With quotes 10, 11 and 12 and lines of
    // 10, 10 and 12, quote 10 takes positions 0 and 1, quote 11 stops at once at position 2 and
    // quote 12 takes it. A line whose quote had no header would hold the position and leave the
    // later quotes without lines, so both statements must select and sort alike.
    int desde = 0;
    for (const QVariantMap& q : FilasDocumentoCompra(ofertas)) {
        // Cancelado may be empty, and calling an empty std::function throws, hence the first test.
        // It is asked once per quote, after the statements have run. A cancelled read returns
        // false without touching Error, which is how it differs from a failure.
        if (Cancelado && Cancelado()) {
            Filas = {};
            return false;
        }
        QVariantMap c = Cabecera(q, s, separador);
        const qint64 numero = ValorDocumentoCompra(q, "NumeroOferta").toLongLong();
        // One quote whose totals could not be worked out stops the whole print: the rows already
        // built are dropped and its message is returned.
        if (totales.Errores.contains(numero)) {
            Error = totales.Errores.value(numero);
            Filas = {};
            return false;
        }
        PonerTotalesDocumentoCompra(c, totales.Totales.value(numero), "TotalOferta");
        Filas.Cabeceras << c;
        // Counts the printed lines of this quote and starts again at the next one.
        int orden = 0;
        for (; desde < filasLineas.size() &&
               ValorDocumentoCompra(filasLineas[desde], "NumeroOferta").toLongLong() == numero;
             ++desde) {
            const QVariantMap& l = filasLineas[desde];
            QVariantMap f;
            // CopiaDocumentoCompra keeps a null as null, so a missing price or date does not turn
            // into zero or empty text. DescripcionAmpliada goes as stored, whereas Descripcion is
            // composed further down.
            for (const char* col : {"NumeroOferta", "CodigoArticulo", "DescripcionAmpliada", "Cantidad", "Cantidad2",
                                    "Precio", "Dto1", "Dto2", "Dto3", "Importe", "PorcentajeIVA", "PorcentajeRgo",
                                    "FechaEntrega", "Estado", "Version", "NumeroSolicitud", "LineaSolicitud"})
                f[QLatin1String(col)] = CopiaDocumentoCompra(l, col);
            f["Linea"] = ++orden;
            f["LineaMemo"] = 0;
            f["LineaRegistro"] = CopiaDocumentoCompra(l, "Linea");
            const QString codigo = TextoDocumentoCompra(l, "CodigoArticulo");
            QString gama;
            qint64 ordenOF = 0, secuencia = 0;
            // A readable code such as "OF:120/30" takes the control range of operation (120, 30),
            // or none if that operation was not found, as value() then gives an empty map. An
            // "OF:" code with unreadable parts has none either, and other codes take that of their
            // article.
            if (conGama && !codigo.isEmpty())
                gama = LeerCodigoOF(codigo, ordenOF, secuencia)
                           ? TextoDocumentoCompra(operaciones.value({ordenOF, secuencia}), "CodigoGama")
                           : (EsDestinoOF(codigo) ? QString() : TextoDocumentoCompra(l, "X_Gama"));
            f["Descripcion"] = DescripcionDocumentoCompra(composicion, TextoDocumentoCompra(l, "Descripcion"),
                                                          TextoDocumentoCompra(l, "DescripcionAmpliada"), gama,
                                                          QStringLiteral("Documentación Aplicable: "));
            // A line without an article passes empty units, and a null quantity counts as 0.
            f["TextoCantidad"] = m_almacen.TextoCantidadUnidades(
                {TextoDocumentoCompra(l, "X_UnidadMedida"), TextoDocumentoCompra(l, "X_UnidadVenta"), TextoDocumentoCompra(l, "X_UnidadCompra")},
                ValorDocumentoCompra(l, "Cantidad").toDouble(), QStringLiteral("Compra"));
            // The supplier's own code goes before the article's general one. If both are empty,
            // article "100" leaves CodigoAlternativo empty and puts "100" in CodigoAlternativo2,
            // so the second column still has something to print. When the article does not exist,
            // neither column is set.
            if (!CopiaDocumentoCompra(l, "X_Articulo").isNull()) {
                QString alternativo = TextoDocumentoCompra(l, "X_AlternativoProveedor");
                if (alternativo.isEmpty())
                    alternativo = TextoDocumentoCompra(l, "X_Alternativo");
                f["CodigoAlternativo"] = alternativo;
                f["CodigoAlternativo2"] = alternativo.isEmpty() ? codigo : alternativo;
            }
            Filas.Lineas << f;
        }
    }
    return true;
}

QVariantMap TDocumentoOfertaP::Cabecera(const QVariantMap& q, const TSeleccionOfertaP& s,
                                        const QString& Separador) const
{
    // Starts from the quote's own columns, so the name and address printed are those stored in the
    // quote and not the supplier's present ones. The amounts and the total are missing here; Leer
    // adds them afterwards.
    QVariantMap c;
    for (const char* col : {"NumeroOferta", "Fecha", "CodigoProveedor", "Nombre", "RazonSocial", "Direccion",
                            "CodigoPostal", "Poblacion", "Provincia", "Pais", "NuestraReferencia", "CodigoFPago",
                            "CodigoMoneda", "Cambio", "CodigoTransporte", "TipoPortes", "DtoPPago",
                            "RgoFinanciacion", "DtoComercial", "DtoEspecial", "EstadoGlobal", "Observaciones",
                            "Revision"})
        c[QLatin1String(col)] = CopiaDocumentoCompra(q, col);
    c["NumeroCopias"] = 1;
    // Set apart from the list above because the quote's column has a longer name than the printed
    // one.
    c["CodigoDirRecepcion"] = CopiaDocumentoCompra(q, "CodigoDireccionRecepcion");
    // The joining blank is added even when the parts around it are empty, so postcode with town
    // and province with country reach MembreteLineas as " " at the least, never as empty text.
    c["Membrete"] = MembreteLineas({TextoDocumentoCompra(q, "Nombre"), TextoDocumentoCompra(q, "RazonSocial"), TextoDocumentoCompra(q, "Direccion"),
                                    TextoDocumentoCompra(q, "CodigoPostal") + QLatin1Char(' ') + TextoDocumentoCompra(q, "Poblacion"),
                                    TextoDocumentoCompra(q, "Provincia") + QLatin1Char(' ') + TextoDocumentoCompra(q, "Pais")},
                                   Separador);
    // Read as text, so a code without its row in the joined table gives an empty description
    // instead of a null.
    c["DescripcionFPago"] = TextoDocumentoCompra(q, "X_DescripcionFPago");
    c["DescripcionMoneda"] = TextoDocumentoCompra(q, "X_DescripcionMoneda");
    c["AbreviaturaMoneda"] = TextoDocumentoCompra(q, "X_AbreviaturaMoneda");
    c["NombreTransporte"] = TextoDocumentoCompra(q, "X_NombreTransporte");
    // The composed name is a temporary that lasts until the end of the statement, long enough for
    // the lookup. The next turn may reuse its address, a case NombreMayusculas checks for.
    for (const char* col : {"RealizadoPor", "FechaRealizacion", "AprobadoPor", "FechaAprobacion",
                            "NombreRealizadoPor", "NombreAprobadoPor"})
        c[QLatin1String(col)] = CopiaDocumentoCompra(q, (QByteArray("X_") + col).constData());
    // The joined supplier code is null when the supplier no longer matches any row; the contact
    // data and CodigoImpreso then stay out of the header altogether. With a supplier, the print
    // format comes from its instructions and may still be empty.
    if (!CopiaDocumentoCompra(q, "X_Proveedor").isNull()) {
        c["Telefono"] = TextoDocumentoCompra(q, "X_Telefono");
        c["FAX"] = TextoDocumentoCompra(q, "X_FAX");
        c["CIF"] = TextoDocumentoCompra(q, "X_CIF");
        c["PersonaContacto"] = TextoDocumentoCompra(q, "X_PersonaContacto");
        c["CodigoImpreso"] = ImpresoProveedorDocumento(TextoDocumentoCompra(q, "X_Instrucciones"),
                                                       QStringLiteral("ImpresoOfertaProveedor"), s.SufijoImpreso,
                                                       s.SalidaPDF);
    }
    return c;
}
