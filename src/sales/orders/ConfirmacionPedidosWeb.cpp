/*
 * Turns the web baskets of PEDIWEB and their LPEDIWEB lines into header and line rows keyed by
 * column name, and writes those rows into the print engine's two tables. Leer reads the settings,
 * the baskets and the lines up front, then walks baskets and lines side by side in NumeroRegistro
 * order, so both statements must keep that order. The stock module supplies the customer's
 * conditions and codes, and TotalesCesta works out the amounts once a basket's lines are gathered.
 * The two column arrays govern the output: Grabar looks up the names they give, so a value stored
 * under any other name never reaches a table.
 */
#include "sales/orders/ConfirmacionPedidosWeb.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/base/SaltoLinea.h"
#include "platform/db/SqlConnection.h"
#include "sales/orders/ConfirmacionPedidos.h"
#include "sales/orders/PedidosWeb.h"
#include "stock/TablasListado.h"
#include "stock/TMDAlmacen.h"

#include <QHash>

#include <iterator>

namespace
{
// Direccion, AbreviaturaMoneda and VersionAlternativa are as long as the columns they are copied
// from, so that no value of theirs is cut or makes the run fail.
const TColumnaTablaListado kCabeceraConfirmacionWeb[] = {
    {"NumeroRegistro", "ftInteger", 0},       {"NumeroCopias", "ftSmallInt", 0},
    {"CodigoImpreso", "ftString", 20},        {"FechaPedido", "ftDateTime", 0},
    {"CodigoCliente", "ftInteger", 0},        {"Nombre", "ftString", 40},
    {"RazonSocial", "ftString", 100},         {"Direccion", "ftString", 100},
    {"CodigoPostal", "ftString", 20},         {"Poblacion", "ftString", 40},
    {"Provincia", "ftString", 40},            {"Pais", "ftString", 40},
    {"Membrete", "ftMemo", 10},               {"CIF", "ftString", 30},
    {"CodigoAgente", "ftSmallInt", 0},        {"NombreAgente", "ftString", 40},
    {"CodigoFPago", "ftSmallInt", 0},         {"DescripcionFPago", "ftString", 40},
    {"CodigoMoneda", "ftSmallInt", 0},        {"DescripcionMoneda", "ftString", 40},
    {"AbreviaturaMoneda", "ftString", 10},    {"Cambio", "ftFloat", 0},
    {"CodigoTransporte", "ftFloat", 0},       {"NombreTransporte", "ftString", 40},
    {"SuPedido", "ftString", 30},             {"TipoPortes", "ftString", 10},
    {"PesoNeto", "ftFloat", 0},               {"DtoPPago", "ftFloat", 0},
    {"ImporteDtoPPago", "ftFloat", 0},        {"RgoFinanciacion", "ftFloat", 0},
    {"ImporteRgoFinanciacion", "ftFloat", 0}, {"DtoComercial", "ftFloat", 0},
    {"ImporteDtoComercial", "ftFloat", 0},    {"DtoEspecial", "ftFloat", 0},
    {"ImporteDtoEspecial", "ftFloat", 0},     {"ImportePortes", "ftFloat", 0},
    {"Subtotal", "ftFloat", 0},               {"BaseImponible", "ftFloat", 0},
    {"Impuestos", "ftFloat", 0},              {"TotalPedido", "ftFloat", 0},
    {"Observaciones", "ftMemo", 10},          {"RealizadoPor", "ftInteger", 0},
    {"NombreRealizadoPor", "ftString", 40},   {"FechaRealizacion", "ftDateTime", 0},
    {"AprobadoPor", "ftInteger", 0},          {"NombreAprobadoPor", "ftString", 40},
    {"FechaAprobacion", "ftDateTime", 0},     {"CodigoResponsableCuenta", "ftInteger", 0},
    {"NombreResponsableCuenta", "ftString", 40}};

const TColumnaTablaListado kLineasConfirmacionWeb[] = {
    {"NumeroRegistro", "ftInteger", 0},      {"Linea", "ftSmallint", 0},
    {"LineaMemo", "ftSmallint", 0},          {"CodigoArticulo", "ftString", 30},
    {"Descripcion", "ftMemo", 10},           {"DescripcionAmpliada", "ftMemo", 10},
    {"Cantidad", "ftFloat", 0},              {"Precio", "ftFloat", 0},
    {"Dto1", "ftFloat", 0},                  {"Dto2", "ftFloat", 0},
    {"Dto3", "ftFloat", 0},                  {"Importe", "ftFloat", 0},
    {"PrecioTeorico", "ftFloat", 0},         {"Dto1Teorico", "ftFloat", 0},
    {"Dto2Teorico", "ftFloat", 0},           {"Dto3Teorico", "ftFloat", 0},
    {"ImporteTeorico", "ftFloat", 0},        {"FechaEntrega", "ftDateTime", 0},
    {"PorcentajeIVA", "ftFloat", 0},         {"PorcentajeRgo", "ftFloat", 0},
    {"LineaRegistro", "ftSmallint", 0},      {"CodigoAlternativo", "ftString", 30},
    {"CodigoAlternativo2", "ftString", 30},  {"VersionAlternativa", "ftString", 20},
    {"CodigoEnvaseInterno", "ftString", 30}};

// The basket's texts without the blanks their fixed-width columns pad them with.
QString TextoCesta(const QVariantMap& m, const char* Nombre) { return TextoFila(m, Nombre).trimmed(); }

// The ranges on W (PEDIWEB); the date range takes whole days.
QString CondicionConfirmacionCesta(const TSeleccionConfirmacionWeb& s, QVariantList& Valores)
{
    // The values follow the order of the six question marks below. The upper date is midnight of
    // the following day and is compared with a strict less-than: with HastaFecha on 31 January the
    // bound is 1 February 00:00, so a basket entered at 23:59 on the 31st is still taken.
    Valores << s.DesdeRegistro << s.HastaRegistro << s.DesdeCliente << s.HastaCliente
            << QDateTime(s.DesdeFecha, QTime(0, 0)) << QDateTime(s.HastaFecha.addDays(1), QTime(0, 0));
    // The basket statement and the line statement both use this text, so each must give PEDIWEB
    // the alias W. Sharing it keeps the two results over the same range, which the walk in Leer
    // relies on.
    return QStringLiteral("W.NumeroRegistro >= ? AND W.NumeroRegistro <= ? AND W.CodigoCliente >= ? AND "
                          "W.CodigoCliente <= ? AND W.Fecha >= ? AND W.Fecha < ?");
}

// The header's own columns copied as they are.
const char* const kEnterosCesta[] = {"CodigoCliente", "CodigoAgente", "CodigoFPago", "CodigoMoneda",
                                     "CodigoResponsableCuenta"};
// These are copied trimmed. CIF is the one that Leer may replace later, with the customer's own.
const char* const kTextosCesta[] = {"Nombre", "RazonSocial", "Direccion", "CodigoPostal", "Poblacion", "Provincia",
                                    "Pais", "CIF", "SuPedido", "TipoPortes", "Observaciones"};
// Copied only when the listing is valued. ImportePortes is the amount stored in the basket, unlike
// the other amounts of the header, which come out of the totals calculation.
const char* const kValoradosCesta[] = {"DtoPPago", "RgoFinanciacion", "DtoComercial", "DtoEspecial", "ImportePortes"};
// Each of these is read from the basket row under the same name with "X_" in front, so a name
// added here also needs its X_ alias in the basket statement.
const char* const kNombresCesta[] = {"NombreAgente", "DescripcionFPago", "DescripcionMoneda", "AbreviaturaMoneda",
                                     "NombreTransporte", "NombreResponsableCuenta", "NombreRealizadoPor",
                                     "NombreAprobadoPor"};
} // namespace

// Both objects are held by reference and must outlive this one.
TConfirmacionPedidosWeb::TConfirmacionPedidosWeb(TSqlConnection& Empresa, TMDAlmacen& Almacen)
    : m_empresa(Empresa), m_almacen(Almacen)
{
}

QString TConfirmacionPedidosWeb::DeclaracionCabecera()
{
    return DeclaracionTablaListado("Tabla Temporal 1", kCabeceraConfirmacionWeb, 1, "NumeroRegistro");
}

QString TConfirmacionPedidosWeb::DeclaracionLineas()
{
    // Leer keeps these three columns distinct within a basket, because Linea counts up with each
    // line and LineaMemo stays 0.
    return DeclaracionTablaListado("Tabla Temporal 2", kLineasConfirmacionWeb, 3, "NumeroRegistro;Linea;LineaMemo");
}

// Both lists come from the same arrays as the declarations, so the columns inserted follow the
// columns declared.
QList<TColumnaLista> TConfirmacionPedidosWeb::ColumnasCabecera() { return ColumnasListaTabla(kCabeceraConfirmacionWeb); }
QList<TColumnaLista> TConfirmacionPedidosWeb::ColumnasLineas() { return ColumnasListaTabla(kLineasConfirmacionWeb); }

// False with an empty Error means the run was cancelled. Error is not cleared on entry, so a
// caller that tells a cancel from a failure by it must pass it empty.
bool TConfirmacionPedidosWeb::Leer(const TSeleccionConfirmacionWeb& s, TFilasConfirmacionWeb& Filas, QString& Error,
                                   const std::function<bool()>& Cancelado)
{
    // Emptied before anything is read, so that a failed read or an empty selection does not leave
    // the rows of an earlier run.
    Filas = {};
    // Both settings come from subselects, so there is one row even when the tables are empty; MAX
    // then gives null, which reads below as empty text.
    const TSqlResult parametros = m_empresa.Execute(
        QStringLiteral("SELECT (SELECT MAX(CaracterSeparadorCRLF) FROM PARAGENE), "
                       "(SELECT MAX(CfgDescripcionPedido) FROM PARAPEDI)"));
    const TSqlResult general = m_empresa.Execute(TEntornoTotalesCesta::SqlGeneral());
    const TSqlResult monedas = m_empresa.Execute(QStringLiteral("SELECT Codigo, Decimales FROM MONEDA"));
    // The three results are checked together, and the first that failed gives the error text.
    for (const TSqlResult* r : {&parametros, &general, &monedas})
        if (!r->ok) {
            Error = r->error;
            return false;
        }
    // Taken untrimmed, unlike the description setting, because trimming would remove a separator
    // made of blanks or line breaks.
    const QString separador = parametros.rows.value(0).value(0).toString();
    const QString cfgDescripcion = parametros.rows.value(0).value(1).toString().trimmed();

    QVariantList valores;
    const QString condicion = CondicionConfirmacionCesta(s, valores);
    // The basket with every name it prints and its responsibility record (kept under the
    // number followed by "|", or the bare number).
    const TSqlResult cestas = m_empresa.Execute(
        QStringLiteral("SELECT W.*, C.Codigo AS X_Cliente, C.CIF AS X_CIF, C.CopiasPedido AS X_Copias, "
                       "AG.Nombre AS X_NombreAgente, F.Descripcion AS X_DescripcionFPago, "
                       "M.Descripcion AS X_DescripcionMoneda, M.Abreviatura AS X_AbreviaturaMoneda, "
                       "T.Nombre AS X_NombreTransporte, RC.Nombre AS X_NombreResponsableCuenta, "
                       "COALESCE(RB.RealizadoPor, RD.RealizadoPor) AS X_RealizadoPor, "
                       "COALESCE(RB.FechaRealizacion, RD.FechaRealizacion) AS X_FechaRealizacion, "
                       "COALESCE(RB.AprobadoPor, RD.AprobadoPor) AS X_AprobadoPor, "
                       "COALESCE(RB.FechaAprobacion, RD.FechaAprobacion) AS X_FechaAprobacion, "
                       "OR1.Nombre AS X_NombreRealizadoPor, OA1.Nombre AS X_NombreAprobadoPor "
                       "FROM PEDIWEB W LEFT JOIN CLIENTE C ON C.Codigo = W.CodigoCliente "
                       "LEFT JOIN AGENTE AG ON AG.Codigo = W.CodigoAgente "
                       "LEFT JOIN FPAGO F ON F.Codigo = W.CodigoFPago "
                       "LEFT JOIN MONEDA M ON M.Codigo = W.CodigoMoneda "
                       "LEFT JOIN TRANSPRT T ON T.Codigo = W.CodigoTransporte "
                       "LEFT JOIN RESPCTA RC ON RC.Codigo = W.CodigoResponsableCuenta "
                       "LEFT JOIN RESPDOC RB ON RB.NombreTabla = 'PEDIWEB' "
                       "AND RB.ClaveTabla = CAST(W.NumeroRegistro AS VARCHAR(20)) || '|' "
                       "LEFT JOIN RESPDOC RD ON RB.ClaveTabla IS NULL AND RD.NombreTabla = 'PEDIWEB' "
                       "AND RD.ClaveTabla = CAST(W.NumeroRegistro AS VARCHAR(20)) "
                       "LEFT JOIN OPERARIO OR1 ON OR1.Codigo = COALESCE(RB.RealizadoPor, RD.RealizadoPor) "
                       "LEFT JOIN OPERARIO OA1 ON OA1.Codigo = COALESCE(RB.AprobadoPor, RD.AprobadoPor) "
                       "WHERE ") +
            condicion + QStringLiteral(" ORDER BY W.NumeroRegistro"),
        valores);
    if (!cestas.ok) {
        Error = cestas.error;
        return false;
    }
    // No basket in the range is a success without rows, and the line statement is not run.
    if (cestas.rows.isEmpty())
        return true;
    // A list of its own is needed because the condition appends its values: reusing the first list
    // would leave twelve values for six question marks.
    QVariantList valoresLineas;
    // PEDIWEB is joined so that the basket condition can apply to lines. ARTICULO is an outer
    // join, so a line whose article does not exist still comes, with X_Articulo null. The ORDER BY
    // serves both the walk by basket and the printed numbering.
    const TSqlResult lineas = m_empresa.Execute(
        QStringLiteral("SELECT L.*, AR.Codigo AS X_Articulo, AR.CodigoAlternativo AS X_CodigoAlternativo, "
                       "AR.Version AS X_Version, AR.CodigoEnvaseInterno AS X_CodigoEnvaseInterno, "
                       "AR.MasaNeta AS X_MasaNeta "
                       "FROM LPEDIWEB L JOIN PEDIWEB W ON W.NumeroRegistro = L.NumeroRegistro "
                       "LEFT JOIN ARTICULO AR ON AR.Codigo = L.CodigoArticulo WHERE ") +
            CondicionConfirmacionCesta(s, valoresLineas) + QStringLiteral(" ORDER BY L.NumeroRegistro, L.Linea"),
        valoresLineas);
    if (!lineas.ok) {
        Error = lineas.error;
        return false;
    }

    QHash<int, int> decimales;
    for (const auto& m : monedas.rows)
        decimales.insert(m.value(0).toInt(), m.value(1).toInt());
    QHash<int, std::pair<double, double>> tasas;
    // The functions placed in entorno hold decimales and tasas by reference, so those two must
    // live as long as it does.
    TEntornoTotalesCesta entorno;
    // Without a settings row, five nulls stand in, so that every position read from it exists.
    entorno.General = general.rows.isEmpty() ? QVector<QVariant>(5) : general.rows[0];
    // A currency not found in MONEDA counts as having 0 decimals.
    entorno.Decimales = [&decimales](int moneda) { return decimales.value(moneda, 0); };
    // The freight rates are asked of the stock module on a customer's first use and kept for the
    // rest of the run, so a customer with twenty baskets costs at most one pair of calls.
    entorno.TasasPortes = [this, &tasas](int cliente) {
        if (!tasas.contains(cliente))
            tasas.insert(cliente, {m_almacen.PorcentajeIVAPortes(cliente, {}), m_almacen.PorcentajeRgoPortes(cliente, {})});
        return tasas.value(cliente);
    };

    // This position is shared by all the baskets and never goes back. With baskets 5 and 8 and
    // lines of 5, 5 and 8, the first basket takes positions 0 and 1 and stops at 2, where the
    // second one starts.
    int l = 0;
    for (int i = 0; i < cestas.rows.size(); ++i) {
        // Rows of the baskets already done are dropped too, so a cancelled run never hands over a
        // partial listing.
        if (Cancelado && Cancelado()) {
            Filas = {};
            return false;
        }
        const QVariantMap w = FilaPorNombre(cestas, i);
        const qint64 numero = ValorFila(w, "NumeroRegistro").toLongLong();
        QList<QVariantMap> suyas;
        for (; l < lineas.rows.size(); ++l) {
            const QVariantMap fila = FilaPorNombre(lineas, l);
            const qint64 suyo = ValorFila(fila, "NumeroRegistro").toLongLong();
            // The line belongs to a later basket, so the position stays on it.
            if (suyo > numero)
                break;
            // A line with a lower number has no basket in the list, for instance one saved between
            // the two statements. It is passed over so that it cannot hold up the walk.
            if (suyo == numero)
                suyas << fila;
        }

        QVariantMap c;
        c[QStringLiteral("NumeroRegistro")] = numero;
        c[QStringLiteral("FechaPedido")] = FechaFila(w, "Fecha");
        for (const char* n : kEnterosCesta)
            c[QLatin1String(n)] = EnteroFila(w, n);
        for (const char* n : kTextosCesta)
            c[QLatin1String(n)] = TextoCesta(w, n);
        // These are filled whether or not the listing is valued.
        for (const char* n : {"Cambio", "CodigoTransporte", "PesoNeto"})
            c[QLatin1String(n)] = NumeroFila(w, n);
        for (const char* n : kNombresCesta)
            c[QLatin1String(n)] = TextoCesta(w, (QByteArray("X_") + n).constData());
        // The responsibility data come from the record kept under the number followed by "|". The
        // one under the bare number is joined only when the first is missing, so having both kinds
        // does not double the basket.
        c[QStringLiteral("RealizadoPor")] = EnteroFila(w, "X_RealizadoPor");
        c[QStringLiteral("AprobadoPor")] = EnteroFila(w, "X_AprobadoPor");
        c[QStringLiteral("FechaRealizacion")] = FechaFila(w, "X_FechaRealizacion");
        c[QStringLiteral("FechaAprobacion")] = FechaFila(w, "X_FechaAprobacion");
        // Postcode and town share one line, and so do province and country: "28001" and "Madrid"
        // go in as "28001 Madrid".
        c[QStringLiteral("Membrete")] =
            MembreteLineas({TextoCesta(w, "Nombre"), TextoCesta(w, "RazonSocial"), TextoCesta(w, "Direccion"),
                            TextoCesta(w, "CodigoPostal") + QLatin1Char(' ') + TextoCesta(w, "Poblacion"),
                            TextoCesta(w, "Provincia") + QLatin1Char(' ') + TextoCesta(w, "Pais")},
                           separador);
        // One copy is printed unless the customer exists and has a number of copies set. A stored
        // 0 is a set value and is passed on as 0.
        int copias = 1;
        if (!NuloFila(w, "X_Cliente")) {
            if (!NuloFila(w, "X_Copias"))
                copias = ValorFila(w, "X_Copias").toInt();
            // The basket's own CIF wins. This must come after the copy of the texts above, which
            // would otherwise overwrite the customer's CIF with the empty one.
            if (TextoCesta(w, "CIF").isEmpty())
                c[QStringLiteral("CIF")] = TextoCesta(w, "X_CIF");
        }
        c[QStringLiteral("NumeroCopias")] = copias;

        const int cliente = ValorFila(w, "CodigoCliente").toInt();
        // The conditions are looked up for the basket's date, not for the day of printing.
        const QDateTime fecha = ValorFila(w, "Fecha").toDateTime();
        const double cambio = ValorFila(w, "Cambio").toDouble();
        const int moneda = ValorFila(w, "CodigoMoneda").toInt();
        // The customer's specifications of the basket's articles, read once for its lines.
        QStringList articulos;
        // Each article goes in once, and those that do not exist in ARTICULO are left out because
        // no condition is asked for them.
        for (const QVariantMap& fila : suyas)
            if (!NuloFila(fila, "X_Articulo") && !articulos.contains(TextoCesta(fila, "CodigoArticulo")))
                articulos << TextoCesta(fila, "CodigoArticulo");
        // Paired with OlvidarEspecificaciones after the lines. Customer and date change from
        // basket to basket, so an early exit added between the two calls must also make the second
        // one.
        if (!articulos.isEmpty())
            m_almacen.RecordarEspecificaciones(cliente, articulos, fecha);
        // The inputs of the totals, collected while the lines are walked and used after the loop.
        QVector<QVector<QVariant>> totales;
        int contador = 1;
        for (const QVariantMap& fila : suyas) {
            QVariantMap r;
            r[QStringLiteral("NumeroRegistro")] = numero;
            r[QStringLiteral("Linea")] = contador++;
            r[QStringLiteral("LineaMemo")] = 0;
            r[QStringLiteral("LineaRegistro")] = EnteroFila(fila, "Linea");
            const QString articulo = TextoCesta(fila, "CodigoArticulo");
            r[QStringLiteral("CodigoArticulo")] = articulo;
            // The descriptions are taken untrimmed, unlike the other texts of the line, so their
            // own blanks and line breaks are kept.
            r[QStringLiteral("DescripcionAmpliada")] = ValorFila(fila, "DescripcionAmpliada").toString();
            r[QStringLiteral("Descripcion")] = TConfirmacionPedidos::Descripcion(
                cfgDescripcion, ValorFila(fila, "Descripcion").toString(),
                ValorFila(fila, "DescripcionAmpliada").toString());
            r[QStringLiteral("Cantidad")] = NumeroFila(fila, "Cantidad");
            r[QStringLiteral("FechaEntrega")] = FechaFila(fila, "FechaEntrega");
            // X_Articulo is the key of the outer join, so it is null only when the article was not
            // found.
            const bool existe = !NuloFila(fila, "X_Articulo");
            // In an unvalued listing these names are simply absent from the row, and Grabar writes
            // them as nulls rather than zeros.
            if (s.Valorada) {
                for (const char* n : {"Precio", "Dto1", "Dto2", "Dto3", "Importe", "PorcentajeIVA", "PorcentajeRgo"})
                    r[QLatin1String(n)] = NumeroFila(fila, n);
                const double cantidad = ValorFila(fila, "Cantidad").toDouble();
                // Null when the article does not exist or the call gives no conditions. The
                // theoretical columns then stay empty, which tells "no conditions" from a price of
                // 0.
                const QVariant condiciones =
                    existe ? m_almacen.MirarEspecificacionRangoCliente(cliente, articulo, fecha, cantidad, cambio)
                           : QVariant();
                if (!condiciones.isNull()) {
                    const QVariantList e = condiciones.toList();
                    // The order matters: the price is at position 0 of the conditions and the
                    // three discounts at 1 to 3, the same positions used for the amount below.
                    const char* const teoricos[] = {"PrecioTeorico", "Dto1Teorico", "Dto2Teorico", "Dto3Teorico"};
                    for (int k = 0; k < 4; ++k)
                        r[QLatin1String(teoricos[k])] = e.value(k).toDouble();
                    // What the line would cost under the customer's conditions, next to Importe,
                    // which is the amount stored in the basket.
                    r[QStringLiteral("ImporteTeorico")] =
                        m_almacen
                            .CalculaImporteLinea(cantidad, e.value(0).toDouble(), e.value(1).toDouble(),
                                                 e.value(2).toDouble(), e.value(3).toDouble(), moneda)
                            .ADouble();
                }
                // The values go by position, so their order must not change. A line without a
                // known article is printed but does not enter the totals: with 100 on a known
                // article and 20 on an unknown one, the calculation receives only the 100.
                if (existe)
                    totales << QVector<QVariant>{ValorFila(fila, "Linea"), ValorFila(fila, "Importe"),
                                                 ValorFila(fila, "PorcentajeIVA"), ValorFila(fila, "PorcentajeRgo"),
                                                 ValorFila(fila, "Cantidad"), ValorFila(fila, "X_MasaNeta")};
            }
            // Outside the valued part, because the codes are printed on unvalued confirmations
            // too.
            if (existe) {
                // The two columns come back in the order asked. If the list is empty, both values
                // read as empty and the article's own data are used.
                const QVariantList e =
                    m_almacen.MirarEspecificacionCliente(cliente, articulo, QStringLiteral("CodigoAlternativo;VersionAlternativa"))
                        .toList();
                QString codigo = e.value(0).toString().trimmed(), version = e.value(1).toString().trimmed();
                // Code and version fall back separately, so a customer's code can be printed with
                // the article's version.
                if (codigo.isEmpty())
                    codigo = TextoCesta(fila, "X_CodigoAlternativo");
                if (version.isEmpty())
                    version = TextoCesta(fila, "X_Version");
                r[QStringLiteral("CodigoAlternativo")] = codigo;
                // CodigoAlternativo may stay blank, while this one falls back to the article:
                // article "A100" without any alternative code gives blank in the first and "A100"
                // here.
                r[QStringLiteral("CodigoAlternativo2")] = codigo.isEmpty() ? articulo : codigo;
                r[QStringLiteral("VersionAlternativa")] = version;
                r[QStringLiteral("CodigoEnvaseInterno")] = TextoCesta(fila, "X_CodigoEnvaseInterno");
            }
            Filas.Lineas << r;
        }
        // Under the same test as the call that loaded them, so the two stay paired.
        if (!articulos.isEmpty())
            m_almacen.OlvidarEspecificaciones();

        // This has to follow the line loop, which gathers the totals' inputs.
        if (s.Valorada) {
            for (const char* n : kValoradosCesta)
                c[QLatin1String(n)] = NumeroFila(w, n);
            // The header values are laid out in the order ColumnasTotalesCesta names them, because
            // TotalesCesta receives them without names.
            QVector<QVariant> cabecera;
            for (const QString& n : ColumnasTotalesCesta())
                cabecera << ValorFila(w, n.toLatin1().constData());
            const TTotalesVenta t = TotalesCesta(cabecera, totales, entorno, false);
            c[QStringLiteral("ImporteDtoComercial")] = t.ImporteDtoComercial.ADouble();
            c[QStringLiteral("ImporteDtoEspecial")] = t.ImporteDtoEspecial.ADouble();
            c[QStringLiteral("ImporteDtoPPago")] = t.ImporteDtoPPago.ADouble();
            c[QStringLiteral("ImporteRgoFinanciacion")] = t.ImporteRgoFinanciacion.ADouble();
            // The printed subtotal is the gross amount of the calculation.
            c[QStringLiteral("Subtotal")] = t.ImporteBruto.ADouble();
            c[QStringLiteral("BaseImponible")] = t.BaseImponible().ADouble();
            c[QStringLiteral("Impuestos")] = t.Impuestos().ADouble();
            c[QStringLiteral("TotalPedido")] = t.Total.ADouble();
        }
        // A basket without lines still gets its header row.
        Filas.Cabeceras << c;
    }
    return true;
}

// The header table goes first, and if it fails the line table is not attempted.
bool TConfirmacionPedidosWeb::Grabar(TSqlConnection& General, const QString& TablaCabecera, const QString& TablaLineas,
                                     const TFilasConfirmacionWeb& Filas, QString& Error)
{
    const auto grabar = [&](const QString& Tabla, const QList<TColumnaLista>& Columnas, const QList<QVariantMap>& Origen) {
        TFilasLista filas;
        filas.reserve(Origen.size());
        for (const QVariantMap& f : Origen) {
            QVariantList v;
            v.reserve(Columnas.size());
            // The values follow the column order, and a name missing from the row gives a null.
            for (const TColumnaLista& c : Columnas)
                v << f.value(c.Nombre);
            filas << v;
        }
        // With no rows there is nothing to insert and the answer is true. Only the part of the
        // table name after the last dot is used: "General.Tabla1" becomes "Tabla1", and a name
        // without a dot stays whole.
        return filas.isEmpty() || InsertarLista(General, Tabla.section(QLatin1Char('.'), -1), Columnas, filas, &Error);
    };
    return grabar(TablaCabecera, ColumnasCabecera(), Filas.Cabeceras) &&
           grabar(TablaLineas, ColumnasLineas(), Filas.Lineas);
}
