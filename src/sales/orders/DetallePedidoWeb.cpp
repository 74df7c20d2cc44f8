/*
 * Fills a TDetallePedidoWeb for one web basket, and stops at the first of its two statements that
 * fails. Leer drives it: the header goes into Cabecera by column name, the lines into Lineas, then
 * the state and totals come from m_cestas. Condiciones runs last, because it prices the lines with
 * the customer, date, rate and currency found in Cabecera. Error and the two collaborators
 * received by reference are the only state shared between calls.
 */
#include "sales/orders/DetallePedidoWeb.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "stock/TMDAlmacen.h"

#include <QSet>

#include <iterator>

namespace
{
// The header's columns, then the names its codes refer to, each with the name it is read by.
const char* const kCamposDetalleCesta[] = {
    "W.NumeroRegistro", "W.Fecha", "W.Hora", "W.Origen", "W.SuPedido", "W.CodigoCliente", "W.CodigoAgente",
    "W.CodigoContactoAgente", "W.CodigoResponsableCuenta", "W.CodigoContactoRespCta", "W.CodigoFPago",
    "W.CodigoMoneda", "W.Cambio", "W.CodigoDireccionEnvio", "W.Nombre", "W.RazonSocial", "W.Direccion",
    "W.CodigoPostal", "W.Poblacion", "W.Provincia", "W.Pais", "W.CIF", "W.TipoPortes", "W.ImportePortes",
    "W.CodigoTransporte", "W.DtoPPago", "W.DtoComercial", "W.DtoEspecial", "W.RgoFinanciacion", "W.Observaciones",
    "W.PesoNeto", "W.ServirCompleto", "W.Estado", "W.RespuestaTPVVirtual", "W.CodigoPromocion",
    "AG.Nombre|NombreAgente", "RC.Nombre|NombreResponsableCuenta", "CA.Nombre|NombreContactoAgente",
    "CR.Nombre|NombreContactoResponsableCuenta", "M.Descripcion|DescripcionMoneda", "M.Abreviatura|AbreviaturaMoneda",
    "FP.Descripcion|DescripcionFPago", "T.Nombre|NombreTransporte"};
} // namespace

TDetallePedidosWeb::TDetallePedidosWeb(TXOQDatabase* Database, TPedidosWeb& Cestas, TMDAlmacen& Almacen)
    : m_db(Database)
    , m_cestas(Cestas)
    , m_almacen(Almacen)
{
}

// Error is cleared first, so a false result with an empty Error means a number of 0 or less, or a
// basket that does not exist. Text in Error means a statement failed.
bool TDetallePedidosWeb::Leer(int NumeroRegistro, TDetallePedidoWeb& Detalle)
{
    Error.clear();
    // Empties whatever the caller passed in: the line reader appends to Lineas, so a reused object
    // would otherwise keep the previous basket's lines.
    Detalle = {};
    if (NumeroRegistro <= 0 || !LeerCabecera(NumeroRegistro, Detalle) || !LeerLineas(NumeroRegistro, Detalle))
        return false;
    Detalle.Estado = EstadoPedidoWeb(m_cestas.EstadoGlobalPedidoWeb(NumeroRegistro), {});
    // Totals that cannot be computed do not fail the read; ConTotales is what tells the window
    // whether Totales may be shown.
    Detalle.ConTotales = m_cestas.CalculaTotalesPedidoWeb(NumeroRegistro, false, Detalle.Totales);
    Condiciones(Detalle);
    return true;
}

// The result is read by position, so columnas and nombres must grow together: the value at index i
// is stored under nombres[i]. The joins are LEFT JOINs, so a basket whose agent, currency or
// carrier code matches nothing is still read, with those names null.
bool TDetallePedidosWeb::LeerCabecera(int NumeroRegistro, TDetallePedidoWeb& Detalle)
{
    QStringList columnas, nombres;
    for (const char* c : kCamposDetalleCesta) {
        const QString campo = QLatin1String(c);
        columnas << campo.section(QLatin1Char('|'), 0, 0);
        // An entry with a bar gives both parts, "AG.Nombre|NombreAgente" being selected as
        // AG.Nombre and stored as NombreAgente. One without a bar loses its first two characters,
        // "W.Fecha" being stored as Fecha, so a new entry needs a bar unless its table alias is a
        // single letter.
        nombres << (campo.contains(QLatin1Char('|')) ? campo.section(QLatin1Char('|'), 1) : campo.mid(2));
    }
    // A contact is keyed by its owner's table and code (as text) and its own code.
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) +
            QStringLiteral(" FROM PEDIWEB W"
                           " LEFT JOIN AGENTE AG ON AG.Codigo = W.CodigoAgente"
                           " LEFT JOIN RESPCTA RC ON RC.Codigo = W.CodigoResponsableCuenta"
                           " LEFT JOIN CONTACTO CA ON CA.NombreTabla = 'AGENTE'"
                           " AND CA.CodigoTabla = CAST(W.CodigoAgente AS VARCHAR(20))"
                           " AND CA.CodigoContacto = W.CodigoContactoAgente"
                           " LEFT JOIN CONTACTO CR ON CR.NombreTabla = 'RESPCTA'"
                           " AND CR.CodigoTabla = CAST(W.CodigoResponsableCuenta AS VARCHAR(20))"
                           " AND CR.CodigoContacto = W.CodigoContactoRespCta"
                           " LEFT JOIN MONEDA M ON M.Codigo = W.CodigoMoneda"
                           " LEFT JOIN FPAGO FP ON FP.Codigo = W.CodigoFPago"
                           " LEFT JOIN TRANSPRT T ON T.Codigo = W.CodigoTransporte"
                           " WHERE W.NumeroRegistro = ?"),
        {NumeroRegistro});
    if (!r.ok) {
        Error = r.error;
        return false;
    }
    // No row is not a database error: Error stays empty, and the caller can tell a missing basket
    // from a failed read.
    if (r.rows.isEmpty())
        return false;
    for (int i = 0; i < nombres.size(); ++i) {
        const QVariant v = r.rows[0].value(i);
        Detalle.Cabecera.insert(nombres[i], v.typeId() == QMetaType::QString ? QVariant(v.toString().trimmed()) : v);
    }
    return true;
}

// Columns are read by their position in the SELECT, so a column added in the middle shifts every
// index below. A basket without lines is a success with Lineas empty.
bool TDetallePedidosWeb::LeerLineas(int NumeroRegistro, TDetallePedidoWeb& Detalle)
{
    // The article's units come with the lines, so the quantity texts need no statement per line.
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT L.Linea, L.CodigoArticulo, L.Descripcion, L.DescripcionAmpliada, L.Cantidad, L.Cantidad2,"
                       " L.FechaEntrega, L.Precio, L.Dto1, L.Dto2, L.Dto3, L.Importe, L.CodigoPromocion, L.Observaciones,"
                       " A.UnidadMedida, A.UnidadAlternativaVenta, A.UnidadAlternativaCompra FROM LPEDIWEB L"
                       " LEFT JOIN ARTICULO A ON A.Codigo = L.CodigoArticulo"
                       " WHERE L.NumeroRegistro = ? ORDER BY L.Linea"),
        {NumeroRegistro});
    if (!r.ok) {
        Error = r.error;
        return false;
    }
    // Any value other than NO, ignoring case and outer spaces, gives the sales unit, and so does
    // having no ModuloDatos.
    const QString modo = ModuloDatos && ModuloDatos->ParamGeneralTexto(QStringLiteral("UdAltVentaEnPedido"))
                                                .trimmed()
                                                .compare(QLatin1String("NO"), Qt::CaseInsensitive) == 0
                             ? QStringLiteral("Medida")
                             : QStringLiteral("Venta");
    for (const auto& f : r.rows) {
        TLineaDetallePedidoWeb l;
        l.Linea = f.value(0).toInt();
        l.CodigoArticulo = TextoValor(f.value(1));
        l.Descripcion = f.value(2).toString();
        l.DescripcionAmpliada = f.value(3).toString();
        l.Cantidad = f.value(4).toDouble();
        l.Cantidad2 = f.value(5).toDouble();
        l.FechaEntrega = f.value(6).toDateTime();
        l.Precio = f.value(7).toDouble();
        l.Dto1 = f.value(8).toDouble();
        l.Dto2 = f.value(9).toDouble();
        l.Dto3 = f.value(10).toDouble();
        l.Importe = f.value(11).toDouble();
        l.CodigoPromocion = f.value(12).toString();
        l.Observaciones = f.value(13).toString();
        // The order is measuring, sales, purchase unit, as selected. For an article missing from
        // the master the join gives nulls, which become three empty texts.
        const QStringList unidades{f.value(14).toString(), f.value(15).toString(), f.value(16).toString()};
        l.TextoCantidad = m_almacen.TextoCantidadUnidades(unidades, l.Cantidad, modo);
        l.TextoCantidad2 = m_almacen.TextoCantidadUnidades(unidades, l.Cantidad2, modo);
        Detalle.Lineas << l;
    }
    return true;
}

// The customer's conditions on the basket's date, for each line's quantity at the basket's rate:
// the specifications of all the lines' articles are read once, then each line is answered
// from them.
void TDetallePedidosWeb::Condiciones(TDetallePedidoWeb& Detalle)
{
    const int cliente = Detalle.Valor(QStringLiteral("CodigoCliente")).toInt();
    const QDateTime fecha = Detalle.Valor(QStringLiteral("Fecha")).toDateTime();
    const double cambio = Detalle.Valor(QStringLiteral("Cambio")).toDouble();
    const int moneda = Detalle.Valor(QStringLiteral("CodigoMoneda")).toInt();
    // Each article is listed once, however many lines repeat it, which keeps the single read below
    // as small as possible.
    QStringList articulos;
    for (const TLineaDetallePedidoWeb& l : Detalle.Lineas)
        if (!articulos.contains(l.CodigoArticulo))
            articulos << l.CodigoArticulo;
    // Must come before the loop, with the same customer and date that the loop asks for, so that
    // the lines are answered from what was read here.
    m_almacen.RecordarEspecificaciones(cliente, articulos, fecha);
    for (TLineaDetallePedidoWeb& l : Detalle.Lineas) {
        const QVariant condiciones =
            m_almacen.MirarEspecificacionRangoCliente(cliente, l.CodigoArticulo, fecha, l.Cantidad, cambio);
        // Stays 0 without conditions, while ImporteTeorico stays null, so the window can tell "no
        // conditions" from a theoretical amount of 0.
        double teorico = 0;
        if (!condiciones.isNull()) {
            const QVariantList c = condiciones.toList();
            // The answer is a list in fixed order: price, then the three discounts. The same four
            // values, with the line's quantity and the basket's currency, give the theoretical
            // amount.
            l.PrecioTeorico = c.value(0);
            l.Dto1Teorico = c.value(1);
            l.Dto2Teorico = c.value(2);
            l.Dto3Teorico = c.value(3);
            teorico = m_almacen
                          .CalculaImporteLinea(l.Cantidad, c.value(0).toDouble(), c.value(1).toDouble(),
                                               c.value(2).toDouble(), c.value(3).toDouble(), moneda)
                          .ADouble();
            l.ImporteTeorico = teorico;
        }
        // Positive when the web charged more than the conditions give: 95 against 100 leaves -5,
        // and 95 without conditions leaves the full 95.
        l.DiferenciaImportes = l.Importe - teorico;
    }
    // m_almacen belongs to the caller and outlives this call, so the remembered specifications are
    // dropped once the last line is answered.
    m_almacen.OlvidarEspecificaciones();
}

// A failed statement or an empty table counts as no, and Error is left untouched.
bool TDetallePedidosWeb::ConCantidadAlternativa()
{
    const TSqlResult r = m_db->Conexion().Execute(QStringLiteral("SELECT CantidadUdAltVenta FROM PARABOFF LIMIT 1"));
    return r.ok && TextoValor(r.rows.value(0).value(0)).compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
}
