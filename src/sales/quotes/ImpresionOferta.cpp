/*
 * Turns a selection of quotes into the flat rows of a printed listing, one header row per quote
 * and a run of line rows, and stores them in two tables. Leer drives the work: it reads the
 * quotes, lets Cabecera build each header and decide whether that quote shows prices and routing
 * costs, reads the lines, has LeerRutas fetch the routings those decisions call for, and hands
 * each quote's slice of lines to Lineas. Rows are maps keyed by column name, and a value that does
 * not apply is left out of its map. The column arrays feed both the table declarations and Grabar.
 */
#include "sales/quotes/ImpresionOferta.h"

#include "core/data/routines/FechaEnLetras.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Importe.h"
#include "platform/base/Reloj.h"
#include "platform/base/SaltoLinea.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "sales/orders/ConfirmacionPedidos.h"
#include "sales/orders/ListadoPedidos.h"
#include "sales/quotes/TMDOfertas.h"
#include "stock/TMDAlmacen.h"
#include "stock/TablasListado.h"

#include <QDateTime>
#include <QSet>

namespace
{
// The header table, one row per quote. AbreviaturaMoneda is as long as the currency's own
// abbreviation, so that no currency can make the run fail.
const TColumnaTablaListado kCabeceraImpresionOferta[] = {
    {"NumeroOferta", "ftInteger", 0},           {"NumeroCopias", "ftSmallInt", 0},
    {"CodigoImpreso", "ftString", 20},          {"FechaOferta", "ftDateTime", 0},
    {"FechaSolicitud", "ftDateTime", 0},        {"FechaValidez", "ftDateTime", 0},
    {"CodigoCliente", "ftInteger", 0},          {"Nombre", "ftString", 40},
    {"RazonSocial", "ftString", 100},           {"Direccion", "ftString", 100},
    {"CodigoPostal", "ftString", 20},           {"Poblacion", "ftString", 40},
    {"Provincia", "ftString", 40},              {"Pais", "ftString", 40},
    {"Membrete", "ftMemo", 10},                 {"PersonaContacto", "ftString", 40},
    {"SuReferencia", "ftString", 40},           {"CIF", "ftString", 30},
    {"FAX", "ftString", 30},                    {"Telefono", "ftString", 30},
    {"RealizadoPor", "ftInteger", 0},           {"NombreRealizadoPor", "ftString", 40},
    {"FechaRealizacion", "ftDateTime", 0},      {"AprobadoPor", "ftInteger", 0},
    {"NombreAprobadoPor", "ftString", 40},      {"FechaAprobacion", "ftDateTime", 0},
    {"CodigoAgente", "ftSmallInt", 0},          {"NombreAgente", "ftString", 40},
    {"CodigoFPago", "ftSmallInt", 0},           {"DescripcionFPago", "ftString", 40},
    {"CodigoMoneda", "ftSmallInt", 0},          {"DescripcionMoneda", "ftString", 40},
    {"AbreviaturaMoneda", "ftString", 10},      {"Cambio", "ftFloat", 0},
    {"CodigoTransporte", "ftFloat", 0},         {"NombreTransporte", "ftString", 40},
    {"CodigoReexpedidor", "ftFloat", 0},        {"NombreReexpedidor", "ftString", 40},
    {"Reexpedidor", "ftString", 40},            {"PlazoEntrega", "ftString", 30},
    {"TipoPortes", "ftString", 10},             {"ImportePortes", "ftFloat", 0},
    {"TipoEmbalaje", "ftString", 30},           {"MarcasEmbalaje", "ftString", 20},
    {"ImporteEmbalaje", "ftFloat", 0},          {"PesoBruto", "ftFloat", 0},
    {"PesoNeto", "ftFloat", 0},                 {"Volumen", "ftFloat", 0},
    {"NumeroBultos", "ftFloat", 0},             {"EstadoGlobal", "ftString", 10},
    {"DtoPPago", "ftFloat", 0},                 {"ImporteDtoPPago", "ftFloat", 0},
    {"RgoFinanciacion", "ftFloat", 0},          {"ImporteRgoFinanciacion", "ftFloat", 0},
    {"DtoComercial", "ftFloat", 0},             {"ImporteDtoComercial", "ftFloat", 0},
    {"DtoEspecial", "ftFloat", 0},              {"ImporteDtoEspecial", "ftFloat", 0},
    {"Seguros", "ftFloat", 0},                  {"Fletes", "ftFloat", 0},
    {"Subtotal", "ftFloat", 0},                 {"BaseImponible", "ftFloat", 0},
    {"Impuestos", "ftFloat", 0},                {"ImporteBruto", "ftFloat", 0},
    {"BaseImponible1", "ftFloat", 0},           {"BaseImponible2", "ftFloat", 0},
    {"BaseImponible3", "ftFloat", 0},           {"PorcentajeIVA1", "ftFloat", 0},
    {"PorcentajeIVA2", "ftFloat", 0},           {"PorcentajeIVA3", "ftFloat", 0},
    {"ImporteIVA1", "ftFloat", 0},              {"ImporteIVA2", "ftFloat", 0},
    {"ImporteIVA3", "ftFloat", 0},              {"PorcentajeRgo1", "ftFloat", 0},
    {"PorcentajeRgo2", "ftFloat", 0},           {"PorcentajeRgo3", "ftFloat", 0},
    {"ImporteRgo1", "ftFloat", 0},              {"ImporteRgo2", "ftFloat", 0},
    {"ImporteRgo3", "ftFloat", 0},              {"TotalOferta", "ftFloat", 0},
    {"Incoterms", "ftString", 40},              {"Observaciones", "ftMemo", 10},
    {"ObservacionesOferta", "ftMemo", 10},      {"TotalPesoNeto", "ftFloat", 0},
    {"CodigoBanco", "ftSmallInt", 0},           {"CodigoResponsableCuenta", "ftInteger", 0},
    {"NombreResponsableCuenta", "ftString", 40}, {"FechaEnLetras", "ftString", 50}};

// The line table. Version is as long as the quote line's own version.
const TColumnaTablaListado kLineasImpresionOferta[] = {
    {"NumeroOferta", "ftInteger", 0},       {"Linea", "ftSmallint", 0},
    {"LineaMemo", "ftSmallint", 0},         {"CodigoArticulo", "ftString", 30},
    {"Descripcion", "ftMemo", 10},          {"DescripcionAmpliada", "ftMemo", 10},
    {"Cantidad", "ftFloat", 0},             {"Precio", "ftFloat", 0},
    {"Dto1", "ftFloat", 0},                 {"Dto2", "ftFloat", 0},
    {"Dto3", "ftFloat", 0},                 {"Importe", "ftFloat", 0},
    {"FechaEntrega", "ftDateTime", 0},      {"PorcentajeIVA", "ftFloat", 0},
    {"PorcentajeRgo", "ftFloat", 0},        {"Estado", "ftString", 10},
    {"Version", "ftString", 20},            {"LineaRegistro", "ftSmallint", 0},
    {"PrecioNeto", "ftFloat", 0},           {"CodigoMercancia", "ftString", 20},
    {"CodigoAlternativo", "ftString", 30},  {"CodigoAlternativo2", "ftString", 30},
    {"PrecioCosto", "ftFloat", 0},          {"PrecioOperaciones", "ftFloat", 0},
    {"PrecioComponentes", "ftFloat", 0},    {"LineaOferta", "ftSmallint", 0},
    {"CodigoEnvase", "ftString", 30}};

// The totals in the order TTotalesOferta keeps them.
const char* const kTotalesImpresionOferta[] = {
    "ImporteDtoComercial", "ImporteDtoEspecial", "ImporteDtoPPago", "ImporteRgoFinanciacion", "Subtotal",
    "BaseImponible",       "Impuestos",          "TotalOferta",     "BaseImponible1",         "BaseImponible2",
    "BaseImponible3",      "PorcentajeIVA1",     "PorcentajeIVA2",  "PorcentajeIVA3",         "ImporteIVA1",
    "ImporteIVA2",         "ImporteIVA3",        "PorcentajeRgo1",  "PorcentajeRgo2",         "PorcentajeRgo3",
    "ImporteRgo1",         "ImporteRgo2",        "ImporteRgo3",     "TotalPesoNeto"};

// The selection of the quotes as bound conditions on Q (OFERTA). The code ranges take the quote
// listing's rule, so a quote without agent or account manager is printed under the open ranges;
// the date range takes whole days, so that a quote of the last day with a time of day is listed.
QString CondicionImpresionOferta(const TSeleccionListadoOferta& s, QVariantList& Valores)
{
    // Conditions and bound values are built side by side: the values are appended to whatever
    // Valores already holds, in the order of the markers in the text. A caller with markers
    // earlier in its statement must therefore have added their values before the call.
    QStringList c;
    // Since C++17 the operands of << are evaluated left to right, so the four range calls append
    // their values in the same order as their conditions are joined. The date condition comes last
    // because its values are added after them.
    c << RangoEnteroListadoPedidos(QStringLiteral("Q.NumeroOferta"), s.DesdeOferta, s.HastaOferta, Valores)
      << RangoEnteroListadoPedidos(QStringLiteral("Q.CodigoCliente"), s.DesdeCliente, s.HastaCliente, Valores)
      << RangoEnteroListadoPedidos(QStringLiteral("Q.CodigoAgente"), s.DesdeAgente, s.HastaAgente, Valores)
      << RangoEnteroListadoPedidos(QStringLiteral("Q.CodigoResponsableCuenta"), s.DesdeResponsableCuenta,
                                   s.HastaResponsableCuenta, Valores)
      << QStringLiteral("Q.FechaOferta >= ? AND Q.FechaOferta < ?");
    // The upper bound is midnight of the following day and is excluded. A range from 1 March to 31
    // March asks for dates from 1 March 00:00 and before 1 April 00:00, so a quote of 31 March at
    // 17:30 is in and one of 1 April at 00:00 is out.
    Valores << QDateTime(s.DesdeFecha, QTime(0, 0)) << QDateTime(s.HastaFecha.addDays(1), QTime(0, 0));
    return c.join(QStringLiteral(" AND "));
}

template <typename F> QString DocumentoLineaOferta(const F& l)
{
    return TextoFila(l, "NumeroOferta") + QLatin1Char('/') +
           QString::number(ValorFila(l, "Linea").toInt());
}

// Rows of a table of the routings by document, in the statement's order, read in slices of
// bound lists.
bool FilasPorDocumento(TSqlConnection& Conexion, const QString& Sentencia, const QStringList& Documentos,
                       QHash<QString, QList<QVariantMap>>& Destino, QString& Error)
{
    // The %1 of the statement becomes as many markers as the slice has documents. The caller
    // passes each document once, so all the rows of a document come from a single slice and keep
    // the statement's order; a document repeated in another slice would have its rows added twice.
    for (const QVariantList& trozo : TrozosLista(Documentos)) {
        const TSqlResult r = Conexion.Execute(Sentencia.arg(MarcadoresLista(int(trozo.size()))), trozo);
        // The first failing slice ends the reading. Destino then keeps the rows of the earlier
        // slices, so it is of use only when the result is true.
        if (!r.ok) {
            Error = r.error;
            return false;
        }
        for (int i = 0; i < r.rows.size(); ++i) {
            const QVariantMap f = FilaPorNombre(r, i);
            // The list of a document is created by its first row. A document without rows has no
            // entry, and a later value() on it gives an empty list.
            Destino[TextoFila(f, "NumeroDocumento")] << f;
        }
    }
    return true;
}
} // namespace

// What the routings of the lines add: their headers, operations, components and unit costs, by
// document key.
struct TImpresionOferta::TDesglose
{
    // All three are keyed by "quote/line". A document may have several routing headers, which is
    // why Cabeceras holds lists too; TieneRutaPropia decides whether one of them fits the line.
    QHash<QString, QList<QVariantMap>> Cabeceras, Operaciones, Componentes;
    // Holds only documents of quotes whose header asked for the routing costs.
    QHash<QString, TMDAlmacen::TCosteUnitario> Costes;
    // The customer's own code for an article, by customer code and article code as the quote line
    // spells it.
    QHash<QPair<int, QString>, QString> CodigosCliente;
    // Whether the selection asks for operation rows and component rows. They come from the
    // selection alone: a customer's instruction changes the routing costs of a quote, not these.
    bool Operacion = false, Componente = false;
};

TImpresionOferta::TImpresionOferta(TSqlConnection& Empresa, TMDAlmacen& Almacen)
    : m_empresa(Empresa), m_almacen(Almacen)
{
}

QString TImpresionOferta::DeclaracionCabecera()
{
    return DeclaracionTablaListado("Tabla Temporal", kCabeceraImpresionOferta, 1, "NumeroOferta");
}

// Lineas gives every row of a quote a Linea of its own and leaves LineaMemo at 0, so no two rows
// of one run share these three fields.
QString TImpresionOferta::DeclaracionLineas()
{
    return DeclaracionTablaListado("Tabla Temporal 1", kLineasImpresionOferta, 3, "NumeroOferta;Linea;LineaMemo");
}

// Taken from the same arrays as the declarations, so a column added to an array reaches both the
// table and the rows written to it.
QList<TColumnaLista> TImpresionOferta::ColumnasCabecera() { return ColumnasListaTabla(kCabeceraImpresionOferta); }
QList<TColumnaLista> TImpresionOferta::ColumnasLineas() { return ColumnasListaTabla(kLineasImpresionOferta); }

QString TImpresionOferta::FechaEnPalabras(const QDate& Fecha)
{
    return FechaEnLetras(Fecha);
}

// True with empty rows when nothing is selected. False has two meanings: a statement failed and
// Error holds the reason, or the caller cancelled and Error is left as it was. After a failure
// Filas may already hold headers, so the rows count only when the result is true.
bool TImpresionOferta::Leer(const TSeleccionListadoOferta& s, TFilasListadoOferta& Filas, QString& Error,
                            const std::function<bool()>& Cancelado)
{
    Filas = {};
    // Each MAX subquery gives one value even over an empty table, so the statement answers with
    // one row and an unset parameter arrives as null, which reads as empty text.
    const TSqlResult parametros = m_empresa.Execute(
        QStringLiteral("SELECT (SELECT MAX(CaracterSeparadorCRLF) FROM PARAGENE), "
                       "(SELECT MAX(CfgDescripcionOferta) FROM PARAOCLI)"));
    if (!parametros.ok) {
        Error = parametros.error;
        return false;
    }
    const QString separador = parametros.rows.value(0).value(0).toString();
    const QString cfgDescripcion = parametros.rows.value(0).value(1).toString();

    // The marker of the totals function stands in the column list, ahead of the WHERE, so its
    // value must be the first one. It is added under the same test that puts the function in the
    // statement; otherwise every later value would move by one marker.
    QVariantList valores;
    if (s.Valoradas)
        valores << QStringLiteral("");
    const QString condicion = CondicionImpresionOferta(s, valores);
    // The quote with every name it prints, its responsibility record and, valued, its totals.
    const TSqlResult ofertas = m_empresa.Execute(
        QStringLiteral("SELECT Q.*, C.Codigo AS X_Cliente, C.CIF AS X_CIF, C.FAX AS X_FAX, "
                       "C.Telefono AS X_Telefono, C.CopiasOferta AS X_Copias, C.Instrucciones AS X_Instrucciones, "
                       "C.CodigoBancoCobro AS X_Banco, AG.Nombre AS X_NombreAgente, "
                       "F.Descripcion AS X_DescripcionFPago, M.Descripcion AS X_DescripcionMoneda, "
                       "M.Abreviatura AS X_AbreviaturaMoneda, T.Nombre AS X_NombreTransporte, "
                       "R.Codigo AS X_Reexpedidor, R.Nombre AS X_NombreReexpedidor, "
                       "RC.Nombre AS X_NombreResponsableCuenta, RD.RealizadoPor AS X_RealizadoPor, "
                       "RD.FechaRealizacion AS X_FechaRealizacion, RD.AprobadoPor AS X_AprobadoPor, "
                       "RD.FechaAprobacion AS X_FechaAprobacion, OR1.Nombre AS X_NombreRealizadoPor, "
                       "OA1.Nombre AS X_NombreAprobadoPor") +
            (s.Valoradas ? QStringLiteral(", dbo.fnTelvan_CalculaTotalesOferta(Q.NumeroOferta, ?) AS X_Totales")
                         : QString()) +
            QStringLiteral(" FROM OFERTA Q LEFT JOIN CLIENTE C ON C.Codigo = Q.CodigoCliente "
                           "LEFT JOIN AGENTE AG ON AG.Codigo = Q.CodigoAgente "
                           "LEFT JOIN FPAGO F ON F.Codigo = Q.CodigoFPago "
                           "LEFT JOIN MONEDA M ON M.Codigo = Q.CodigoMoneda "
                           "LEFT JOIN TRANSPRT T ON T.Codigo = Q.CodigoTransporte "
                           "LEFT JOIN TRANSPRT R ON R.Codigo = Q.CodigoReexpedidor "
                           "LEFT JOIN RESPCTA RC ON RC.Codigo = Q.CodigoResponsableCuenta "
                           "LEFT JOIN RESPDOC RD ON RD.NombreTabla = 'OFERTA' "
                           "AND RD.ClaveTabla = CAST(Q.NumeroOferta AS VARCHAR(20)) || '|' "
                           "LEFT JOIN OPERARIO OR1 ON OR1.Codigo = RD.RealizadoPor "
                           "LEFT JOIN OPERARIO OA1 ON OA1.Codigo = RD.AprobadoPor WHERE ") +
            condicion + QStringLiteral(" ORDER BY Q.NumeroOferta"),
        valores);
    if (!ofertas.ok) {
        Error = ofertas.error;
        return false;
    }
    // No quote selected is a good result, not an error, and the line statement is not run.
    if (ofertas.rows.isEmpty())
        return true;

    // The headers first: whether each quote is valued and prints its routings' costs decides
    // what its lines need.
    QHash<qint64, QPair<bool, bool>> opciones;
    // Columns are found by name from here on. The X_ aliases keep joined columns apart from those
    // of Q.*, which has a Nombre of its own. X_Cliente and X_Reexpedidor are the joined codes
    // themselves, so null in them means that the join found no record. Each row view holds a
    // pointer to this object, which must outlive the views.
    const TColumnasRespuesta columnasOfertas(ofertas);
    for (int i = 0; i < ofertas.rows.size(); ++i) {
        // Cancelling is asked for once per quote, in this loop only; the line and routing
        // statements that follow run to their end. The headers built so far are dropped.
        if (Cancelado && Cancelado()) {
            Filas = {};
            return false;
        }
        // Both flags are results of Cabecera, which sets them from the selection and the
        // customer's instructions.
        bool valorada = false, detallar = false;
        const TFilaEnRespuesta q{&columnasOfertas, i};
        Filas.Cabeceras << Cabecera(q, separador, s, valorada, detallar);
        opciones.insert(ValorFila(q, "NumeroOferta").toLongLong(), {valorada, detallar});
    }

    // A list of its own, because this statement has no totals marker in front. The condition is
    // built again from the same selection, and OFERTA is joined as Q since the condition names
    // that alias.
    QVariantList valoresLineas;
    const TSqlResult lineas = m_empresa.Execute(
        QStringLiteral("SELECT L.*, Q.CodigoCliente AS X_Cliente, AR.Codigo AS X_Articulo, "
                       "AR.CodigoAlternativo AS X_CodigoAlternativo, AR.CodigoMercancia AS X_CodigoMercancia, "
                       "AR.CodigoEnvase AS X_CodigoEnvase "
                       "FROM LOFERTA L JOIN OFERTA Q ON Q.NumeroOferta = L.NumeroOferta "
                       "LEFT JOIN ARTICULO AR ON AR.Codigo = L.CodigoArticulo WHERE ") +
            CondicionImpresionOferta(s, valoresLineas) + QStringLiteral(" ORDER BY L.NumeroOferta, L.Linea"),
        valoresLineas);
    if (!lineas.ok) {
        Error = lineas.error;
        return false;
    }
    // The views in filasLineas point here until the last call of Lineas, so this object has to
    // stay in the scope of the whole method.
    const TColumnasRespuesta columnasLineas(lineas);
    QList<TFilaEnRespuesta> filasLineas;
    filasLineas.reserve(lineas.rows.size());
    QSet<QPair<int, QString>> vistos;
    QList<QPair<int, QString>> pares;
    for (int i = 0; i < lineas.rows.size(); ++i) {
        filasLineas << TFilaEnRespuesta{&columnasLineas, i};
        const TFilaEnRespuesta& l = filasLineas.last();
        // Each customer and article pair is asked for once, however many lines repeat it. Lines
        // whose article is not in ARTICULO are left out, as they get no alternative code.
        const auto par = qMakePair(ValorFila(l, "X_Cliente").toInt(), TextoFila(l, "CodigoArticulo"));
        if (!NuloFila(l, "X_Articulo") && !vistos.contains(par)) {
            vistos.insert(par);
            pares << par;
        }
    }

    TDesglose d;
    d.Operacion = s.DetallarOperaciones;
    d.Componente = s.DetallarComponentes;
    const QHash<QPair<int, QString>, QVariant> codigos =
        m_almacen.MirarEspecificacionesCliente(pares, QStringLiteral("CodigoAlternativo"));
    // One field was requested, so the answer for a pair is a list whose first element is the code.
    // An empty list gives an empty code, which Lineas treats as no code of the customer's.
    for (auto it = codigos.cbegin(); it != codigos.cend(); ++it)
        d.CodigosCliente.insert(it.key(), it.value().toList().value(0).toString());
    // A customer's instruction can ask for routing costs even when the selection asks for no
    // breakdown, so a single such quote is enough to have the routings read. When nobody needs
    // them, LeerRutas is skipped and the maps of d stay empty.
    bool detallarAlguna = false;
    for (const QPair<bool, bool>& o : std::as_const(opciones))
        detallarAlguna = detallarAlguna || o.second;
    if ((d.Operacion || d.Componente || detallarAlguna) && !LeerRutas(s, opciones, d, Error))
        return false;

    // Both answers come in quote number: the lines of each quote follow each other.
    int desde = 0;
    // One pass over both lists. With headers 10, 11 and 12 and lines of quotes 10, 10 and 12,
    // quote 10 takes positions 0 and 1, quote 11 takes an empty slice at 2, and quote 12 takes
    // position 2. This needs both statements to keep their ORDER BY on the quote number and every
    // line to have its header in the list.
    for (int i = 0; i < Filas.Cabeceras.size(); ++i) {
        const qint64 numero = Filas.Cabeceras[i].value(QStringLiteral("NumeroOferta")).toLongLong();
        int hasta = desde;
        while (hasta < filasLineas.size() &&
               ValorFila(filasLineas[hasta], "NumeroOferta").toLongLong() == numero)
            ++hasta;
        const QPair<bool, bool> o = opciones.value(numero);
        Lineas(filasLineas.mid(desde, hasta - desde), d, cfgDescripcion, o.first, o.second, s, Filas.Lineas);
        desde = hasta;
    }
    return true;
}

// The routings of the selected lines: their headers in one statement, then the operations and
// components (when broken down) and the unit costs (of the quotes whose routings are detailed)
// of the lines that have one.
bool TImpresionOferta::LeerRutas(const TSeleccionListadoOferta& s, const QHash<qint64, QPair<bool, bool>>& Opciones,
                                 TDesglose& d, QString& Error)
{
    // The join compares the routing's document with the text "quote/line" built from each selected
    // line, so only lines that have a routing header come back.
    QVariantList valores;
    const TSqlResult cabeceras = m_empresa.Execute(
        QStringLiteral("SELECT RA.NumeroDocumento, RA.CodigoArticulo, RA.CodigoRuta FROM RUTAAUX RA "
                       "JOIN LOFERTA L ON RA.NumeroDocumento = CAST(L.NumeroOferta AS VARCHAR(20)) || '/' || "
                       "CAST(L.Linea AS VARCHAR(20)) JOIN OFERTA Q ON Q.NumeroOferta = L.NumeroOferta WHERE ") +
            CondicionImpresionOferta(s, valores),
        valores);
    if (!cabeceras.ok) {
        Error = cabeceras.error;
        return false;
    }
    for (int i = 0; i < cabeceras.rows.size(); ++i) {
        const QVariantMap f = FilaPorNombre(cabeceras, i);
        d.Cabeceras[TextoFila(f, "NumeroDocumento")] << f;
    }
    // The keys of a hash come in no fixed order, and sorting makes the statements the same from
    // run to run. The order is that of text, "10/1" before "9/1", which does no harm because
    // results are looked up by key.
    QStringList documentos = d.Cabeceras.keys(), costeados;
    documentos.sort();
    // The part before the slash is the quote number, 1250 for "1250/3". A quote without an entry
    // in Opciones reads as a pair of false values and is not costed.
    for (const QString& documento : std::as_const(documentos))
        if (Opciones.value(documento.section(QLatin1Char('/'), 0, 0).toLongLong()).second)
            costeados << documento;
    if (!costeados.isEmpty())
        d.Costes = m_almacen.PreciosCostoUnitarios(costeados);
    // A breakdown that was not asked for counts as read. Operations go first, and if they fail the
    // components are not attempted, so Error keeps the reason of the statement that failed.
    return (!d.Operacion ||
            FilasPorDocumento(m_empresa,
                              QStringLiteral("SELECT NumeroDocumento, NumeroOperacion, Descripcion, DescripcionAmpliada "
                                             "FROM OPERAUX WHERE NumeroDocumento IN (%1) "
                                             "ORDER BY NumeroDocumento, NumeroOperacion"),
                              documentos, d.Operaciones, Error)) &&
           (!d.Componente ||
            FilasPorDocumento(m_empresa,
                              QStringLiteral("SELECT CO.NumeroDocumento, CO.Descripcion, CO.Cantidad, "
                                             "AR.DescripcionAmpliada AS X_DescripcionAmpliada FROM COMPOAUX CO "
                                             "LEFT JOIN ARTICULO AR ON AR.Codigo = CO.CodigoComponente "
                                             "WHERE CO.NumeroDocumento IN (%1) ORDER BY CO.NumeroDocumento, "
                                             "CO.NumeroSecuencia"),
                              documentos, d.Componentes, Error));
}

// Builds the header row of one quote and settles its two options. The loops copy fields whose name
// is the same in the quote and in the table, grouped by the kind of value, so a further field of
// that sort needs its name in the right loop and in the column array.
QVariantMap TImpresionOferta::Cabecera(const TFilaEnRespuesta& q, const QString& Separador,
                                       const TSeleccionListadoOferta& s, bool& Valorada, bool& DetallarRuta) const
{
    QVariantMap c;
    for (const char* n : {"NumeroOferta", "CodigoCliente", "CodigoAgente", "CodigoFPago", "CodigoMoneda",
                          "CodigoResponsableCuenta"})
        c[QLatin1String(n)] = EnteroFila(q, n);
    for (const char* n : {"FechaOferta", "FechaSolicitud", "FechaValidez"})
        c[QLatin1String(n)] = FechaFila(q, n);
    for (const char* n : {"Nombre", "RazonSocial", "Direccion", "CodigoPostal", "Poblacion", "Provincia", "Pais",
                          "PersonaContacto", "SuReferencia", "Reexpedidor", "PlazoEntrega", "TipoPortes",
                          "TipoEmbalaje", "MarcasEmbalaje", "EstadoGlobal", "Incoterms", "Observaciones"})
        c[QLatin1String(n)] = TextoFila(q, n);
    for (const char* n : {"Cambio", "CodigoTransporte", "CodigoReexpedidor", "PesoBruto", "PesoNeto", "Volumen",
                          "NumeroBultos"})
        c[QLatin1String(n)] = NumeroFila(q, n);
    // The prefixed name is a temporary that lives until the end of the statement, long enough for
    // the look-up; its constData() must not be kept in a variable.
    for (const char* n : {"NombreAgente", "DescripcionFPago", "DescripcionMoneda", "AbreviaturaMoneda",
                          "NombreTransporte", "NombreResponsableCuenta", "NombreRealizadoPor", "NombreAprobadoPor"})
        c[QLatin1String(n)] = ValorFila(q, (QByteArray("X_") + n).constData()).toString();
    // The forwarder's name only when that carrier exists.
    if (!NuloFila(q, "X_Reexpedidor"))
        c[QStringLiteral("NombreReexpedidor")] = TextoFila(q, "X_NombreReexpedidor");
    c[QStringLiteral("RealizadoPor")] = EnteroFila(q, "X_RealizadoPor");
    c[QStringLiteral("AprobadoPor")] = EnteroFila(q, "X_AprobadoPor");
    c[QStringLiteral("FechaRealizacion")] = FechaFila(q, "X_FechaRealizacion");
    c[QStringLiteral("FechaAprobacion")] = FechaFila(q, "X_FechaAprobacion");
    // Observaciones carries the full notes, while this column takes just the entry stored in them
    // under this key.
    c[QStringLiteral("ObservacionesOferta")] =
        ValorClave(QStringLiteral("Observaciones de Oferta"), TextoFila(q, "Observaciones"));
    // Five lines, the last two made of a pair of fields with a blank between them; when both
    // fields of a pair are empty, the line is that single blank.
    c[QStringLiteral("Membrete")] = MembreteLineas(
        {TextoFila(q, "Nombre"), TextoFila(q, "RazonSocial"), TextoFila(q, "Direccion"),
         TextoFila(q, "CodigoPostal") + QLatin1Char(' ') + TextoFila(q, "Poblacion"),
         TextoFila(q, "Provincia") + QLatin1Char(' ') + TextoFila(q, "Pais")},
        Separador);

    // The selection gives the starting value, and the customer's instruction below can change it
    // either way.
    DetallarRuta = s.DetallarOperaciones;
    // These values stand when the quote's customer has no record: one copy, bank 0 and no
    // instruction about prices.
    QString valoradaCliente;
    int copias = 1;
    int banco = 0;
    if (!NuloFila(q, "X_Cliente")) {
        for (const char* n : {"CIF", "FAX", "Telefono"})
            c[QLatin1String(n)] = ValorFila(q, (QByteArray("X_") + n).constData()).toString();
        // Only null leaves the single copy. A customer with 0 copies on record is printed with 0.
        if (!NuloFila(q, "X_Copias"))
            copias = ValorFila(q, "X_Copias").toInt();
        if (!NuloFila(q, "X_Banco"))
            banco = ValorFila(q, "X_Banco").toInt();
        const QString instrucciones = TextoFila(q, "X_Instrucciones");
        // The form code depends on the output, since a customer can have one form for PDF and
        // another for paper. Without a customer record the column is not set.
        c[QStringLiteral("CodigoImpreso")] =
            ValorClave(s.SalidaPDF ? QStringLiteral("ImpresoOfertaClienteEMail") : QStringLiteral("ImpresoOfertaCliente"),
                       instrucciones);
        // With no entry the selection's choice stays. Exactly "SI" turns the routing costs on, and
        // any other text turns them off.
        const QString detallar = ValorClave(QStringLiteral("DetallarRutaEnOferta"), instrucciones);
        if (!detallar.isEmpty())
            DetallarRuta = detallar == QLatin1String("SI");
        if (s.ValoradasSegunCliente)
            valoradaCliente = ValorClave(QStringLiteral("OfertasValoradas"), instrucciones);
    }
    c[QStringLiteral("NumeroCopias")] = copias;
    c[QStringLiteral("CodigoBanco")] = banco;
    // Without an instruction, or when the selection does not follow the customers, the selection's
    // own choice is used. An instruction other than exactly "SI" leaves the quote without prices.
    if (valoradaCliente.isEmpty())
        valoradaCliente = s.Valoradas ? QStringLiteral("SI") : QStringLiteral("NO");
    // A customer's instruction can only turn the prices off.
    Valorada = s.Valoradas && valoradaCliente == QLatin1String("SI");
    // The date in words is today's, not the quote's. The selection may fix the day; the clock is
    // asked only when it gives none.
    c[QStringLiteral("FechaEnLetras")] = FechaEnPalabras(s.Hoy.isValid() ? s.Hoy : Reloj::Hoy());
    // A quote without prices ends here, so its charges, discounts and totals are absent from the
    // row instead of being zero.
    if (!Valorada)
        return c;
    for (const char* n : {"ImportePortes", "ImporteEmbalaje", "DtoPPago", "RgoFinanciacion", "DtoComercial",
                          "DtoEspecial", "Seguros", "Fletes"})
        c[QLatin1String(n)] = NumeroFila(q, n);
    // X_Totales is in the answer only when the selection is valued, and Valorada cannot be true
    // otherwise, so the column is there whenever this line is reached.
    const TTotalesOferta t = LeerTotalesOferta(TextoFila(q, "X_Totales"));
    // Names and values are paired by position alone: t[0] goes to ImporteDtoComercial, t[4] to
    // Subtotal and t[23] to TotalPesoNeto. Moving a name in the array without its value would put
    // amounts in the wrong columns with no error.
    for (size_t i = 0; i < std::size(kTotalesImpresionOferta); ++i)
        c[QLatin1String(kTotalesImpresionOferta[i])] = t[i];
    c[QStringLiteral("ImporteBruto")] = t[kSubtotalOferta];
    return c;
}

// Having a routing under the line's document is not enough: one of its headers must be for the
// line's present article and for the route of its present version. A routing of another article or
// version gives no breakdown rows.
bool TImpresionOferta::TieneRutaPropia(const TFilaEnRespuesta& l, const TDesglose& d)
{
    const QList<QVariantMap> cabeceras = d.Cabeceras.value(DocumentoLineaOferta(l));
    if (cabeceras.isEmpty())
        return false;
    // The route of the line's version is the stock module's rule; asked once per article and
    // version, and only for lines that have a routing at all.
    const QString articulo = TextoFila(l, "CodigoArticulo");
    const auto clave = qMakePair(articulo, TextoFila(l, "Version"));
    // The key uses the article as spelt, so two spellings of one article are asked about
    // separately. insert returns the new entry, and the comparison below reads the route through
    // that iterator in both cases.
    auto it = m_rutasVersion.constFind(clave);
    if (it == m_rutasVersion.constEnd())
        it = m_rutasVersion.insert(clave, m_almacen.VersionARuta(articulo, clave.second));
    // Article codes match whatever their case, while the route code must match exactly.
    for (const QVariantMap& r : cabeceras)
        if (TextoFila(r, "CodigoArticulo").compare(articulo, Qt::CaseInsensitive) == 0 &&
            TextoFila(r, "CodigoRuta") == *it)
            return true;
    return false;
}

// Appends the rows of one quote to Destino: each line, then its breakdown when it has one. It is
// called once per quote, in the order of the headers.
void TImpresionOferta::Lineas(const QList<TFilaEnRespuesta>& Origen, const TDesglose& d, const QString& CfgDescripcion,
                              bool Valorada, bool DetallarRuta, const TSeleccionListadoOferta&,
                              QList<QVariantMap>& Destino)
{
    // Numbering restarts at 1 for each quote and counts every row, titles and blanks included. A
    // first line with two operations and one component takes rows 1 to 9: the line, a blank, a
    // title, two operations, a blank, a title, the component and a closing blank. The second line
    // is then row 10.
    int contador = 1;
    // Each call uses up a number, so it must be called once per row and in the order in which the
    // rows are added.
    const auto fila = [&](const TFilaEnRespuesta& l) {
        QVariantMap r{{QStringLiteral("NumeroOferta"), EnteroFila(l, "NumeroOferta")},
                      {QStringLiteral("Linea"), contador++},
                      {QStringLiteral("LineaMemo"), 0}};
        return r;
    };
    for (const TFilaEnRespuesta& l : Origen) {
        QVariantMap r = fila(l);
        // The quote's own line number is kept here, because Linea is the printed position and
        // drifts from it after the first breakdown.
        r[QStringLiteral("LineaOferta")] = r[QStringLiteral("LineaRegistro")] = EnteroFila(l, "Linea");
        for (const char* n : {"CodigoArticulo", "DescripcionAmpliada", "Estado", "Version"})
            r[QLatin1String(n)] = TextoFila(l, n);
        r[QStringLiteral("Descripcion")] = TConfirmacionPedidos::Descripcion(
            CfgDescripcion, TextoFila(l, "Descripcion"), TextoFila(l, "DescripcionAmpliada"));
        r[QStringLiteral("Cantidad")] = NumeroFila(l, "Cantidad");
        r[QStringLiteral("FechaEntrega")] = FechaFila(l, "FechaEntrega");
        if (Valorada) {
            for (const char* n : {"Precio", "Dto1", "Dto2", "Dto3", "Importe", "PorcentajeIVA", "PorcentajeRgo"})
                r[QLatin1String(n)] = NumeroFila(l, n);
            // The price per unit after discounts, worked back from the amount: 4 units with an
            // Importe of 90 give 22.5. With quantity 0 there is no unit price and the column stays
            // unset.
            const double cantidad = ValorFila(l, "Cantidad").toDouble();
            if (cantidad != 0)
                r[QStringLiteral("PrecioNeto")] = ValorFila(l, "Importe").toDouble() / cantidad;
        }
        // Applies to lines whose article is on record; for others the three codes below are not
        // set.
        if (!NuloFila(l, "X_Articulo")) {
            const QString articulo = TextoFila(l, "CodigoArticulo");
            const auto par = qMakePair(ValorFila(l, "X_Cliente").toInt(), articulo);
            auto it = d.CodigosCliente.constFind(par);
            // A pair the bulk look-up could not answer as spelt is looked up alone.
            QString codigo = it != d.CodigosCliente.constEnd()
                                 ? *it
                                 : m_almacen.MirarEspecificacionCliente(par.first, articulo, QStringLiteral("CodigoAlternativo"))
                                       .toList()
                                       .value(0)
                                       .toString();
            // The customer's code wins, then the article's own alternative code. CodigoAlternativo
            // may still end up empty, whereas CodigoAlternativo2 falls back to the article code,
            // so a form that uses the second one has something to print.
            if (codigo.isEmpty())
                codigo = TextoFila(l, "X_CodigoAlternativo");
            r[QStringLiteral("CodigoAlternativo")] = codigo;
            r[QStringLiteral("CodigoAlternativo2")] = codigo.isEmpty() ? articulo : codigo;
            r[QStringLiteral("CodigoMercancia")] = TextoFila(l, "X_CodigoMercancia");
        }
        r[QStringLiteral("CodigoEnvase")] = TextoFila(l, "X_CodigoEnvase");
        const QString documento = DocumentoLineaOferta(l);
        // Costs depend on the routing option alone, not on Valorada, and are set for the line even
        // if its routing later fails the test for a breakdown. A line without a routing has no
        // entry in Costes and takes a default-constructed cost.
        if (DetallarRuta) {
            const TMDAlmacen::TCosteUnitario coste = d.Costes.value(documento);
            r[QStringLiteral("PrecioCosto")] = TImporte::DeDouble(coste.Total()).ADouble();
            r[QStringLiteral("PrecioOperaciones")] = coste.OperacionesInt;
            r[QStringLiteral("PrecioComponentes")] = coste.Materiales;
        }
        Destino << r;
        // The line itself is already in Destino, so this skips just its breakdown.
        if (!(d.Operacion || d.Componente) || !TieneRutaPropia(l, d))
            continue;
        // Adds two rows, a blank one to set the block apart and then the title. It is called only
        // when the block has rows, so no title stands alone.
        const auto titulo = [&](const QString& Texto) {
            Destino << fila(l);
            QVariantMap t = fila(l);
            t[QStringLiteral("Descripcion")] = Texto;
            Destino << t;
        };
        const QList<QVariantMap> operaciones = d.Operacion ? d.Operaciones.value(documento) : QList<QVariantMap>();
        if (!operaciones.isEmpty()) {
            titulo(QStringLiteral("Desglose de Operaciones:"));
            for (const QVariantMap& o : operaciones) {
                QVariantMap f = fila(l);
                // Operations have no article, so the column shows their number instead, "Op:10"
                // for operation 10.
                f[QStringLiteral("CodigoArticulo")] =
                    QStringLiteral("Op:") + QString::number(ValorFila(o, "NumeroOperacion").toInt());
                f[QStringLiteral("Descripcion")] = TextoFila(o, "Descripcion");
                f[QStringLiteral("DescripcionAmpliada")] = TextoFila(o, "DescripcionAmpliada");
                Destino << f;
            }
        }
        const QList<QVariantMap> componentes = d.Componente ? d.Componentes.value(documento) : QList<QVariantMap>();
        if (!componentes.isEmpty()) {
            titulo(QStringLiteral("Desglose de Componentes:"));
            const double cantidad = ValorFila(l, "Cantidad").toDouble();
            for (const QVariantMap& c : componentes) {
                QVariantMap f = fila(l);
                f[QStringLiteral("Descripcion")] = TextoFila(c, "Descripcion");
                f[QStringLiteral("DescripcionAmpliada")] = TextoFila(c, "X_DescripcionAmpliada");
                // The routing's quantity is multiplied by that of the line: 2.5 of a component in
                // a line of 4 units prints 10.
                f[QStringLiteral("Cantidad")] = ValorFila(c, "Cantidad").toDouble() * cantidad;
                Destino << f;
            }
            // Only the component block ends with a blank row. After a breakdown of operations
            // alone, the next line of the quote follows directly.
            Destino << fila(l);
        }
    }
}

// Lines are written only once the headers have been, and Error gives the reason of the table that
// failed. Both tables are reached through General, not through the connection the quotes were read
// from, and their columns must be those of the two declarations above.
bool TImpresionOferta::Grabar(TSqlConnection& General, const QString& TablaCabecera, const QString& TablaLineas,
                              const TFilasListadoOferta& Filas, QString& Error)
{
    return GrabarTablaListado(General, TablaCabecera, ColumnasCabecera(), Filas.Cabeceras, Error) &&
           GrabarTablaListado(General, TablaLineas, ColumnasLineas(), Filas.Lineas, Error);
}
