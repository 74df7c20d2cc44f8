/*
 * Gathers the data of a printed order confirmation and writes it into two listing tables, one of
 * headers and one of lines. Leer() reads the parameters, the selected orders and their lines with
 * one query each, preloads the customers' article codes, and then walks both answers together,
 * turning rows into maps keyed by column name through Cabecera() and Linea(). Grabar() then stores
 * those maps through another connection. The column arrays at the top define both tables, so the
 * names used as map keys must match them. The customer codes are kept in a cache shared by the
 * batched and the single look-up.
 */
#include "sales/orders/ConfirmacionPedidos.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/base/SaltoLinea.h"
#include "platform/db/SqlConnection.h"
#include "sales/orders/TMDPedidos.h"
#include "stock/ReglasPendientes.h"
#include "stock/TablasListado.h"
#include "stock/TMDAlmacen.h"

#include <QSet>

namespace
{
using TColumnaConfirmacion = TColumnaTablaListado;

// The header table, one row per order. AbreviaturaMoneda and VersionAlternativa are as long as
// the columns they are copied from, so that no value of theirs can make the run fail.
const TColumnaConfirmacion kCabeceraConfirmacion[] = {
    {"NumeroRegistro", "ftInteger", 0},        {"NumeroCopias", "ftSmallInt", 0},
    {"CodigoImpreso", "ftString", 20},         {"FechaPedido", "ftDateTime", 0},
    {"CodigoCliente", "ftInteger", 0},         {"Nombre", "ftString", 40},
    {"RazonSocial", "ftString", 100},          {"Direccion", "ftString", 100},
    {"CodigoPostal", "ftString", 20},          {"Poblacion", "ftString", 40},
    {"Provincia", "ftString", 40},             {"Pais", "ftString", 40},
    {"Membrete", "ftMemo", 10},                {"CIF", "ftString", 30},
    {"CodigoAgente", "ftSmallInt", 0},         {"NombreAgente", "ftString", 40},
    {"CodigoFPago", "ftSmallInt", 0},          {"DescripcionFPago", "ftString", 40},
    {"CodigoMoneda", "ftSmallInt", 0},         {"DescripcionMoneda", "ftString", 40},
    {"AbreviaturaMoneda", "ftString", 10},     {"Cambio", "ftFloat", 0},
    {"CodigoTransporte", "ftFloat", 0},        {"NombreTransporte", "ftString", 40},
    {"CodigoReexpedidor", "ftSmallInt", 0},    {"NombreReexpedidor", "ftString", 40},
    {"Reexpedidor", "ftString", 40},           {"PlazoEntrega", "ftString", 30},
    {"SuPedido", "ftString", 30},              {"TipoPortes", "ftString", 10},
    {"TipoEmbalaje", "ftString", 30},          {"MarcasEmbalaje", "ftString", 20},
    {"NumeroBultos", "ftFloat", 0},            {"PesoNeto", "ftFloat", 0},
    {"PesoBruto", "ftFloat", 0},               {"Volumen", "ftFloat", 0},
    {"EstadoGlobal", "ftString", 10},          {"DtoPPago", "ftFloat", 0},
    {"ImporteDtoPPago", "ftFloat", 0},         {"RgoFinanciacion", "ftFloat", 0},
    {"ImporteRgoFinanciacion", "ftFloat", 0},  {"DtoComercial", "ftFloat", 0},
    {"ImporteDtoComercial", "ftFloat", 0},     {"DtoEspecial", "ftFloat", 0},
    {"ImporteDtoEspecial", "ftFloat", 0},      {"ImporteEmbalaje", "ftFloat", 0},
    {"ImportePortes", "ftFloat", 0},           {"ImporteAnticipo", "ftFloat", 0},
    {"Subtotal", "ftFloat", 0},                {"BaseImponible", "ftFloat", 0},
    {"Impuestos", "ftFloat", 0},               {"TotalPedido", "ftFloat", 0},
    {"BaseImponible1", "ftFloat", 0},          {"PorcentajeIVA1", "ftFloat", 0},
    {"ImporteIVA1", "ftFloat", 0},             {"PorcentajeRgo1", "ftFloat", 0},
    {"ImporteRgo1", "ftFloat", 0},             {"BaseImponible2", "ftFloat", 0},
    {"PorcentajeIVA2", "ftFloat", 0},          {"ImporteIVA2", "ftFloat", 0},
    {"PorcentajeRgo2", "ftFloat", 0},          {"ImporteRgo2", "ftFloat", 0},
    {"BaseImponible3", "ftFloat", 0},          {"PorcentajeIVA3", "ftFloat", 0},
    {"ImporteIVA3", "ftFloat", 0},             {"PorcentajeRgo3", "ftFloat", 0},
    {"ImporteRgo3", "ftFloat", 0},             {"Observaciones", "ftMemo", 10},
    {"ObservacionesPedido", "ftMemo", 10},     {"Incoterms", "ftString", 40},
    {"Seguros", "ftFloat", 0},                 {"Fletes", "ftFloat", 0},
    {"RealizadoPor", "ftInteger", 0},          {"NombreRealizadoPor", "ftString", 40},
    {"FechaRealizacion", "ftDateTime", 0},     {"AprobadoPor", "ftInteger", 0},
    {"NombreAprobadoPor", "ftString", 40},     {"FechaAprobacion", "ftDateTime", 0},
    {"CodigoBanco", "ftSmallInt", 0},          {"CodigoResponsableCuenta", "ftInteger", 0},
    {"NombreResponsableCuenta", "ftString", 40}};

// Linea is the position on the printout and LineaRegistro the line number stored in the order.
// Descripcion holds the text composed for printing, while DescripcionAmpliada keeps the stored
// one.
const TColumnaConfirmacion kLineasConfirmacion[] = {
    {"NumeroRegistro", "ftInteger", 0},      {"Linea", "ftSmallint", 0},
    {"LineaMemo", "ftSmallint", 0},          {"CodigoArticulo", "ftString", 30},
    {"Descripcion", "ftMemo", 10},           {"DescripcionAmpliada", "ftMemo", 10},
    {"Cantidad", "ftFloat", 0},              {"Precio", "ftFloat", 0},
    {"Dto1", "ftFloat", 0},                  {"Dto2", "ftFloat", 0},
    {"Dto3", "ftFloat", 0},                  {"Importe", "ftFloat", 0},
    {"SuLineaPedido", "ftString", 20},       {"FechaEntrega", "ftDateTime", 0},
    {"PorcentajeIVA", "ftFloat", 0},         {"PorcentajeRgo", "ftFloat", 0},
    {"Estado", "ftString", 10},              {"NumeroOrden", "ftInteger", 0},
    {"Version", "ftString", 20},             {"LineaRegistro", "ftSmallint", 0},
    {"PrecioNeto", "ftFloat", 0},            {"CodigoAlternativo", "ftString", 30},
    {"CodigoAlternativo2", "ftString", 30},  {"VersionAlternativa", "ftString", 20},
    {"CodigoEnvaseInterno", "ftString", 30}, {"CantidadPendienteEnviar", "ftFloat", 0}};

// The selection of the orders as bound conditions on P (PEDIDO): the date range takes whole
// days, so that an order of the last day with a time of day is listed.
QString CondicionConfirmacion(const TSeleccionConfirmacion& s, QVariantList& Valores)
{
    // The values are appended, not assigned, so whatever the caller bound earlier stays in front.
    // Their order is that of the six placeholders below. The upper date is the start of the
    // following day with a strict comparison: up to 31 January becomes earlier than 1 February
    // 00:00, which takes in an order of 31 January at 18:30.
    Valores << s.DesdeRegistro << s.HastaRegistro << s.DesdeCliente << s.HastaCliente
            << QDateTime(s.DesdeFecha, QTime(0, 0)) << QDateTime(s.HastaFecha.addDays(1), QTime(0, 0));
    QString c = QStringLiteral("P.NumeroRegistro >= ? AND P.NumeroRegistro <= ? AND P.CodigoCliente >= ? AND "
                               "P.CodigoCliente <= ? AND P.Fecha >= ? AND P.Fecha < ?");
    // The state is a literal in the text, so this optional condition adds no placeholder and no
    // value.
    if (s.SoloPendientes)
        c += QStringLiteral(" AND P.Estado = 'Pendiente'");
    return c;
}

// Cabecera() pairs these names by position with an array of amounts. Both must keep the same order
// and length.
const char* const kTotalesConfirmacion[] = {"ImporteDtoPPago", "ImporteRgoFinanciacion", "ImporteDtoComercial",
                                            "ImporteDtoEspecial", "Subtotal", "BaseImponible", "Impuestos",
                                            "TotalPedido"};
} // namespace

// Both references are kept for the later look-ups, so the connection and the stock module must
// outlive this object.
TConfirmacionPedidos::TConfirmacionPedidos(TSqlConnection& Empresa, TMDAlmacen& Almacen)
    : m_empresa(Empresa), m_almacen(Almacen)
{
}

// The declaration and the column list that Grabar() uses come from the same array, so a column
// added there reaches the table and its writing together. The lines table works the same way.
QString TConfirmacionPedidos::DeclaracionCabecera()
{
    return DeclaracionTablaListado("Tabla Temporal 1", kCabeceraConfirmacion, 1, "NumeroRegistro");
}

QString TConfirmacionPedidos::DeclaracionLineas()
{
    return DeclaracionTablaListado("Tabla Temporal 2", kLineasConfirmacion, 3, "NumeroRegistro;Linea;LineaMemo");
}

QList<TColumnaLista> TConfirmacionPedidos::ColumnasCabecera() { return ColumnasListaTabla(kCabeceraConfirmacion); }
QList<TColumnaLista> TConfirmacionPedidos::ColumnasLineas() { return ColumnasListaTabla(kLineasConfirmacion); }

// Joins the texts named in the configuration, in the order it names them, one per line. Names are
// compared exactly and unknown ones are passed over. With "DescripcionAmpliada+Descripcion" the
// extended text comes first.
QString TConfirmacionPedidos::Descripcion(const QString& CfgDescripcion, const QString& Descripcion,
                                          const QString& Ampliada)
{
    const QString cfg = CfgDescripcion.isEmpty() ? QStringLiteral("Descripcion+DescripcionAmpliada") : CfgDescripcion;
    const QStringList elementos = cfg.split(QLatin1Char('+'));
    const QString extendida = !Ampliada.isEmpty()                                        ? Ampliada
                              : !elementos.contains(QLatin1String("Descripcion")) ? Descripcion
                                                                                       : QString();
    QString r;
    for (const QString& e : elementos) {
        if (e == QLatin1String("Descripcion"))
            r += Descripcion + kCRLF;
        else if (e == QLatin1String("DescripcionAmpliada"))
            r += extendida + kCRLF;
    }
    // Each element added a line break, and just the last one is removed. An empty extended text at
    // the end therefore still leaves the break that followed the description.
    if (r.endsWith(kCRLF))
        r.chop(kCRLF.size());
    return r;
}

// Returns true with empty Filas when no order matches. A failed query returns false with its text
// in Error; a cancelled run returns false with Filas emptied and Error untouched, so the caller
// has to tell the two apart.
bool TConfirmacionPedidos::Leer(const TSeleccionConfirmacion& s, TFilasConfirmacion& Filas, QString& Error,
                                const std::function<bool()>& Cancelado)
{
    Filas = {};
    // An aggregate without grouping gives one row even over an empty table, so both parameters
    // arrive in a single row. A NULL becomes an empty text, which Descripcion() replaces with its
    // default configuration.
    const TSqlResult parametros = m_empresa.Execute(
        QStringLiteral("SELECT (SELECT MAX(CaracterSeparadorCRLF) FROM PARAGENE), "
                       "(SELECT MAX(CfgDescripcionPedido) FROM PARAPEDI)"));
    if (!parametros.ok) {
        Error = parametros.error;
        return false;
    }
    const QString separador = parametros.rows.value(0).value(0).toString();
    const QString cfgDescripcion = parametros.rows.value(0).value(1).toString();

    QVariantList valores;
    // The placeholder of the totals function stands in the select list, ahead of those in the
    // WHERE clause, so its value must be bound first. Value and placeholder both depend on
    // Valorada; changing one without the other would shift every later value by one place.
    if (s.Valorada)
        valores << (s.ExcluirLineasAnuladas ? QStringLiteral("ExcluirAnulados") : QString());
    const QString condicion = CondicionConfirmacion(s, valores);
    // The order with every name it prints, its responsibility record (kept under the order
    // number, or the number followed by "|") and, valued, its totals.
    const TSqlResult pedidos = m_empresa.Execute(
        QStringLiteral("SELECT P.*, C.Codigo AS X_Cliente, C.CIF AS X_CIF, C.CopiasPedido AS X_Copias, "
                       "C.Instrucciones AS X_Instrucciones, C.CodigoBancoCobro AS X_Banco, "
                       "AG.Nombre AS X_NombreAgente, F.Descripcion AS X_DescripcionFPago, "
                       "M.Descripcion AS X_DescripcionMoneda, M.Abreviatura AS X_AbreviaturaMoneda, "
                       "T.Nombre AS X_NombreTransporte, R.Nombre AS X_NombreReexpedidor, "
                       "RC.Nombre AS X_NombreResponsableCuenta, "
                       "COALESCE(RD.RealizadoPor, RB.RealizadoPor) AS X_RealizadoPor, "
                       "COALESCE(RD.FechaRealizacion, RB.FechaRealizacion) AS X_FechaRealizacion, "
                       "COALESCE(RD.AprobadoPor, RB.AprobadoPor) AS X_AprobadoPor, "
                       "COALESCE(RD.FechaAprobacion, RB.FechaAprobacion) AS X_FechaAprobacion, "
                       "OR1.Nombre AS X_NombreRealizadoPor, OA1.Nombre AS X_NombreAprobadoPor") +
            (s.Valorada ? QStringLiteral(", dbo.fnTelvan_CalculaTotalesPedido(P.NumeroRegistro, ?) AS X_Totales")
                        : QString()) +
            QStringLiteral(" FROM PEDIDO P LEFT JOIN CLIENTE C ON C.Codigo = P.CodigoCliente "
                           "LEFT JOIN AGENTE AG ON AG.Codigo = P.CodigoAgente "
                           "LEFT JOIN FPAGO F ON F.Codigo = P.CodigoFPago "
                           "LEFT JOIN MONEDA M ON M.Codigo = P.CodigoMoneda "
                           "LEFT JOIN TRANSPRT T ON T.Codigo = P.CodigoTransporte "
                           "LEFT JOIN TRANSPRT R ON R.Codigo = P.CodigoReexpedidor "
                           "LEFT JOIN RESPCTA RC ON RC.Codigo = P.CodigoResponsableCuenta "
                           "LEFT JOIN RESPDOC RD ON RD.NombreTabla = 'PEDIDO' "
                           "AND RD.ClaveTabla = CAST(P.NumeroRegistro AS VARCHAR(20)) "
                           "LEFT JOIN RESPDOC RB ON RD.ClaveTabla IS NULL AND RB.NombreTabla = 'PEDIDO' "
                           "AND RB.ClaveTabla = CAST(P.NumeroRegistro AS VARCHAR(20)) || '|' "
                           "LEFT JOIN OPERARIO OR1 ON OR1.Codigo = COALESCE(RD.RealizadoPor, RB.RealizadoPor) "
                           "LEFT JOIN OPERARIO OA1 ON OA1.Codigo = COALESCE(RD.AprobadoPor, RB.AprobadoPor) "
                           "WHERE ") +
            condicion + QStringLiteral(" ORDER BY P.NumeroRegistro"),
        valores);
    if (!pedidos.ok) {
        Error = pedidos.error;
        return false;
    }
    // Without orders there can be no lines to print, so the second query and the code look-up are
    // skipped.
    if (pedidos.rows.isEmpty())
        return true;

    // The conditions are built again with a list of their own because this query has no totals
    // placeholder. Reusing the first list in a valued run would bind its extra leading value to
    // the order number.
    QVariantList valoresLineas;
    QString condicionLineas = CondicionConfirmacion(s, valoresLineas);
    // A pending order can still hold lines in other states, so the condition on the order is not
    // enough and the lines are filtered as well.
    if (s.SoloPendientes)
        condicionLineas += QStringLiteral(" AND L.Estado = 'Pendiente'");
    if (s.ExcluirLineasAnuladas)
        condicionLineas += QStringLiteral(" AND L.Estado <> 'Anulado'");
    // The join to PEDIDO lets the same conditions on P choose the lines. The article is joined
    // loosely, so a line whose code is not in ARTICULO is still listed, with X_Articulo NULL. The
    // leading sort by NumeroRegistro is required by the walk below.
    const TSqlResult lineas = m_empresa.Execute(
        QStringLiteral("SELECT L.*, P.CodigoCliente AS X_Cliente, AR.Codigo AS X_Articulo, "
                       "AR.CodigoAlternativo AS X_CodigoAlternativo, AR.Version AS X_Version, "
                       "AR.CodigoEnvaseInterno AS X_CodigoEnvaseInterno, %1 AS X_Pendiente "
                       "FROM LPEDIDO L JOIN PEDIDO P ON P.NumeroRegistro = L.NumeroRegistro "
                       "LEFT JOIN ARTICULO AR ON AR.Codigo = L.CodigoArticulo WHERE ")
                .arg(SqlColumnaPteEnviar(TablaSinPrefijo)) +
            condicionLineas + QStringLiteral(" ORDER BY L.NumeroRegistro, L.Linea"),
        valoresLineas);
    if (!lineas.ok) {
        Error = lineas.error;
        return false;
    }
    // This has to come before the loop, since Linea() looks in the cache first and would otherwise
    // ask the stock module pair by pair.
    RecordarCodigosCliente(lineas);

    // The rows are read where they stand, each column found once per answer: a copy of every
    // row into a map by name cost more than reading the answers.
    const TColumnasRespuesta columnasPedidos(pedidos), columnasLineas(lineas);
    // The position in the lines is kept outside the loop, so each line is visited only once in the
    // whole run. With orders 10 and 12 and lines of 10, 10 and 12, order 10 takes two lines and
    // stops at the third, where order 12 goes on.
    int l = 0;
    for (int i = 0; i < pedidos.rows.size(); ++i) {
        // Cancellation is asked once per order, and an unset function means the run cannot be
        // cancelled. The rows made so far are dropped so that a partial listing is not taken for a
        // whole one.
        if (Cancelado && Cancelado()) {
            Filas = {};
            return false;
        }
        const TFilaEnRespuesta p{&columnasPedidos, i};
        Filas.Cabeceras << Cabecera(p, separador, s);
        const qint64 numero = ValorFila(p, "NumeroRegistro").toLongLong();
        // Both answers come in order number: the lines of this order follow each other.
        int contador = 1;
        for (; l < lineas.rows.size(); ++l) {
            const TFilaEnRespuesta fila{&columnasLineas, l};
            const qint64 suyo = ValorFila(fila, "NumeroRegistro").toLongLong();
            // The line belongs to a later order. Leaving without advancing keeps it for that
            // order's turn.
            if (suyo > numero)
                break;
            // A line with a smaller number than the current order has no header in the first
            // answer, and it is passed over. The counter moves only for lines that are kept, so
            // the printed numbers have no gaps when cancelled lines are excluded.
            if (suyo == numero)
                Filas.Lineas << Linea(fila, contador++, cfgDescripcion, s);
        }
    }
    return true;
}

// Builds one header row from the order and the joined names. The groups below follow the kind of
// value, each using the reader for its type. Discounts, charges and totals are set only in a
// valued run, so otherwise their keys are missing from the map.
QVariantMap TConfirmacionPedidos::Cabecera(const TFilaEnRespuesta& p, const QString& Separador,
                                           const TSeleccionConfirmacion& s) const
{
    QVariantMap c;
    c[QStringLiteral("NumeroRegistro")] = EnteroFila(p, "NumeroRegistro");
    c[QStringLiteral("FechaPedido")] = FechaFila(p, "Fecha");
    c[QStringLiteral("EstadoGlobal")] = TextoFila(p, "Estado");
    for (const char* n : {"CodigoCliente", "CodigoAgente", "CodigoFPago", "CodigoMoneda", "CodigoReexpedidor",
                          "CodigoResponsableCuenta"})
        c[QLatin1String(n)] = EnteroFila(p, n);
    for (const char* n : {"Nombre", "RazonSocial", "Direccion", "CodigoPostal", "Poblacion", "Provincia", "Pais",
                          "CIF", "Reexpedidor", "PlazoEntrega", "SuPedido", "TipoPortes", "TipoEmbalaje",
                          "MarcasEmbalaje", "Observaciones", "Incoterms"})
        c[QLatin1String(n)] = TextoFila(p, n);
    for (const char* n : {"Cambio", "CodigoTransporte", "NumeroBultos", "PesoNeto", "PesoBruto", "Volumen"})
        c[QLatin1String(n)] = NumeroFila(p, n);
    // These names carry the X_ prefix in the query, which keeps them apart from the order's own
    // columns brought by P.*. The temporary QByteArray lives until the end of the statement, so
    // the pointer taken from it is valid during the call.
    for (const char* n : {"NombreAgente", "DescripcionFPago", "DescripcionMoneda", "AbreviaturaMoneda",
                          "NombreTransporte", "NombreReexpedidor", "NombreResponsableCuenta",
                          "NombreRealizadoPor", "NombreAprobadoPor"})
        c[QLatin1String(n)] = ValorFila(p, (QByteArray("X_") + n).constData()).toString();
    // The four responsibility values come from a single record. The query joins the record keyed
    // with "|" only when the plain one does not exist, so an empty approval in the plain record is
    // not filled from the other.
    c[QStringLiteral("RealizadoPor")] = EnteroFila(p, "X_RealizadoPor");
    c[QStringLiteral("AprobadoPor")] = EnteroFila(p, "X_AprobadoPor");
    c[QStringLiteral("FechaRealizacion")] = FechaFila(p, "X_FechaRealizacion");
    c[QStringLiteral("FechaAprobacion")] = FechaFila(p, "X_FechaAprobacion");
    c[QStringLiteral("ObservacionesPedido")] =
        ValorClave(QStringLiteral("Observaciones de Pedido"), TextoFila(p, "Observaciones"));
    // The letterhead has five parts, and two of them join a pair of fields with a space: postal
    // code "28001" and town "Madrid" make "28001 Madrid".
    c[QStringLiteral("Membrete")] =
        MembreteLineas({TextoFila(p, "Nombre"), TextoFila(p, "RazonSocial"),
                        TextoFila(p, "Direccion"),
                        TextoFila(p, "CodigoPostal") + QLatin1Char(' ') + TextoFila(p, "Poblacion"),
                        TextoFila(p, "Provincia") + QLatin1Char(' ') + TextoFila(p, "Pais")},
                       Separador);

    // One copy is the default when the customer does not exist or has no number set. A stored 0 is
    // not NULL and is kept as 0.
    int copias = 1;
    // X_Cliente is the code from the joined customer row, so NULL means that the order's customer
    // was not found. CodigoImpreso and CodigoBanco are then left out of the map.
    if (!NuloFila(p, "X_Cliente")) {
        if (!NuloFila(p, "X_Copias"))
            copias = ValorFila(p, "X_Copias").toInt();
        const QString instrucciones = TextoFila(p, "X_Instrucciones");
        // The form code is looked up in the customer's instructions, under a different key for PDF
        // output than for paper.
        c[QStringLiteral("CodigoImpreso")] =
            ValorClave(s.SalidaPDF ? QStringLiteral("ImpresoPedidoClienteEMail") : QStringLiteral("ImpresoPedidoCliente"),
                       instrucciones);
        // The tax number written in the order wins; the customer's is taken only when the order
        // has none.
        if (TextoFila(p, "CIF").isEmpty())
            c[QStringLiteral("CIF")] = TextoFila(p, "X_CIF");
        // A customer without a collection bank prints bank 0.
        c[QStringLiteral("CodigoBanco")] = NuloFila(p, "X_Banco") ? 0 : ValorFila(p, "X_Banco").toInt();
    }
    c[QStringLiteral("NumeroCopias")] = copias;

    if (s.Valorada) {
        for (const char* n : {"DtoPPago", "RgoFinanciacion", "DtoComercial", "DtoEspecial", "ImporteEmbalaje",
                              "ImportePortes", "ImporteAnticipo", "Seguros", "Fletes"})
            c[QLatin1String(n)] = NumeroFila(p, n);
        // X_Totales is a column of the query only when it was built with Valorada, so this method
        // must receive the same selection that Leer() used for the query. The whole set of totals
        // arrives as one text and is split into t.
        TTotalesPedido t;
        LeerTotalesPedido(TextoFila(p, "X_Totales"), t);
        // These pointers follow kTotalesConfirmacion position by position, and the loop runs to
        // the length of the names. A name added there needs its amount here at the same place.
        const TImporte* importes[] = {&t.ImporteDtoPPago, &t.ImporteRgoFinanciacion, &t.ImporteDtoComercial,
                                      &t.ImporteDtoEspecial, &t.Subtotal, &t.BaseImponible, &t.Impuestos,
                                      &t.TotalPedido};
        for (size_t i = 0; i < std::size(kTotalesConfirmacion); ++i)
            c[QLatin1String(kTotalesConfirmacion[i])] = importes[i]->ADouble();
        // The three tax groups are counted from 0 in the totals and from 1 in the table: group 0
        // fills BaseImponible1, PorcentajeIVA1 and so on up to group 2 for the columns ending in
        // 3.
        for (int g = 0; g < 3; ++g) {
            const QString n = QString::number(g + 1);
            c[QStringLiteral("BaseImponible") + n] = t.BaseImponibleIVA[g].ADouble();
            c[QStringLiteral("PorcentajeIVA") + n] = t.PorcentajeIVA[g].ADouble();
            c[QStringLiteral("ImporteIVA") + n] = t.ImporteIVA[g].ADouble();
            c[QStringLiteral("PorcentajeRgo") + n] = t.PorcentajeRgo[g].ADouble();
            c[QStringLiteral("ImporteRgo") + n] = t.ImporteRgo[g].ADouble();
        }
    }
    return c;
}

QVariantMap TConfirmacionPedidos::Linea(const TFilaEnRespuesta& l, int Contador, const QString& CfgDescripcion,
                                        const TSeleccionConfirmacion& s)
{
    QVariantMap r;
    r[QStringLiteral("NumeroRegistro")] = EnteroFila(l, "NumeroRegistro");
    r[QStringLiteral("Linea")] = Contador;
    r[QStringLiteral("LineaMemo")] = 0;
    r[QStringLiteral("LineaRegistro")] = EnteroFila(l, "Linea");
    r[QStringLiteral("NumeroOrden")] = EnteroFila(l, "NumeroOrden");
    for (const char* n : {"CodigoArticulo", "DescripcionAmpliada", "SuLineaPedido", "Estado", "Version"})
        r[QLatin1String(n)] = TextoFila(l, n);
    r[QStringLiteral("Descripcion")] = Descripcion(CfgDescripcion, TextoFila(l, "Descripcion"),
                                                   TextoFila(l, "DescripcionAmpliada"));
    r[QStringLiteral("Cantidad")] = NumeroFila(l, "Cantidad");
    r[QStringLiteral("FechaEntrega")] = FechaFila(l, "FechaEntrega");
    r[QStringLiteral("CantidadPendienteEnviar")] = NumeroFila(l, "X_Pendiente");
    // Prices, discounts and tax rates enter the map only in a valued run; the quantities above are
    // set in both cases.
    if (s.Valorada) {
        for (const char* n : {"Precio", "Dto1", "Dto2", "Dto3", "Importe", "PorcentajeIVA", "PorcentajeRgo"})
            r[QLatin1String(n)] = NumeroFila(l, n);
        const double cantidad = ValorFila(l, "Cantidad").toDouble();
        // The net price is the line amount spread over its quantity, so it already includes the
        // discounts: 90 for 10 units gives 9. With quantity 0 there is nothing to divide by, and
        // the key is left out.
        if (cantidad != 0)
            r[QStringLiteral("PrecioNeto")] = ValorFila(l, "Importe").toDouble() / cantidad;
    }
    // NULL means that the line's article code has no row in ARTICULO, so there are no codes to
    // look for and these four columns are not set.
    if (!NuloFila(l, "X_Articulo")) {
        const QString articulo = TextoFila(l, "CodigoArticulo");
        // The pair is a copy, so filling its gaps below does not change the cache. Code and
        // version fall back to the article's own separately: a customer code can be printed with
        // the article's version.
        auto [codigo, version] = CodigosCliente(ValorFila(l, "X_Cliente").toInt(), articulo);
        if (codigo.isEmpty())
            codigo = TextoFila(l, "X_CodigoAlternativo");
        if (version.isEmpty())
            version = TextoFila(l, "X_Version");
        r[QStringLiteral("CodigoAlternativo")] = codigo;
        // This second column falls back once more, to the article code. With no alternative code
        // for article "A100", CodigoAlternativo is empty and CodigoAlternativo2 is "A100".
        r[QStringLiteral("CodigoAlternativo2")] = codigo.isEmpty() ? articulo : codigo;
        r[QStringLiteral("VersionAlternativa")] = version;
        r[QStringLiteral("CodigoEnvaseInterno")] = TextoFila(l, "X_CodigoEnvaseInterno");
    }
    return r;
}

// The customer's codes of every customer and article of the lines, asked for all the pairs at
// once; a pair the batched look-up leaves out is asked alone when its line is made.
void TConfirmacionPedidos::RecordarCodigosCliente(const TSqlResult& Lineas)
{
    // Finds a column's position by name without regard to case, or -1 when the answer does not
    // have it.
    const auto columna = [&Lineas](const char* Nombre) {
        int indice = -1;
        for (int c = 0; c < Lineas.columns.size(); ++c)
            if (Lineas.columns[c].name.compare(QLatin1String(Nombre), Qt::CaseInsensitive) == 0)
                indice = c;
        return indice;
    };
    const int cliente = columna("X_Cliente"), articulo = columna("X_Articulo"), codigo = columna("CodigoArticulo");
    // Without these columns no pair can be formed. Returning is harmless to the result, because
    // CodigosCliente() asks for each missing pair itself.
    if (cliente < 0 || articulo < 0 || codigo < 0)
        return;
    QList<QPair<int, QString>> pares;
    QSet<QPair<int, QString>> vistos;
    for (const QVector<QVariant>& f : Lineas.rows) {
        // The pair is the key of the cache and must be made of the same customer and article code
        // that Linea() passes; a different key would miss the entry and cost a separate query.
        const QPair<int, QString> par(f[cliente].toInt(), f[codigo].toString());
        // Lines without a known article, pairs kept from an earlier call and repeats are left out.
        // Lines with (7, A), (7, B) and (7, A) ask for two pairs.
        if (f[articulo].isNull() || m_codigosCliente.contains(par) || vistos.contains(par))
            continue;
        vistos.insert(par);
        pares << par;
    }
    if (pares.isEmpty())
        return;
    const auto especificaciones =
        m_almacen.MirarEspecificacionesCliente(pares, QStringLiteral("CodigoAlternativo;VersionAlternativa"));
    // The values come in the order of the requested names, code first and version second. Reading
    // them with value() gives an empty text when the answer is shorter.
    for (auto it = especificaciones.constBegin(); it != especificaciones.constEnd(); ++it) {
        const QVariantList e = it.value().toList();
        m_codigosCliente.insert(it.key(), {e.value(0).toString(), e.value(1).toString()});
    }
}

// The customer-article specification is the stock module's rule (the article, the groups' and
// the customer's own rows laid over each other); it is asked once per customer and article.
QPair<QString, QString> TConfirmacionPedidos::CodigosCliente(int Cliente, const QString& Articulo)
{
    // A pair that has no specification is stored too, as two empty texts, so it is not asked again
    // for the next line. Leer() does not clear the cache, so its entries also serve later runs of
    // the same object.
    const auto clave = qMakePair(Cliente, Articulo);
    const auto it = m_codigosCliente.constFind(clave);
    if (it != m_codigosCliente.constEnd())
        return *it;
    const QVariantList e =
        m_almacen.MirarEspecificacionCliente(Cliente, Articulo, QStringLiteral("CodigoAlternativo;VersionAlternativa"))
            .toList();
    const QPair<QString, QString> r{e.value(0).toString(), e.value(1).toString()};
    m_codigosCliente.insert(clave, r);
    return r;
}

// Headers are written first, and the lines are attempted only if that succeeded, so Error belongs
// to the table that failed. The connection is a parameter because the listing tables are reached
// through a different one from the orders.
bool TConfirmacionPedidos::Grabar(TSqlConnection& General, const QString& TablaCabecera, const QString& TablaLineas,
                                  const TFilasConfirmacion& Filas, QString& Error)
{
    return GrabarTablaListado(General, TablaCabecera, ColumnasCabecera(), Filas.Cabeceras, Error) &&
           GrabarTablaListado(General, TablaLineas, ColumnasLineas(), Filas.Lineas, Error);
}
