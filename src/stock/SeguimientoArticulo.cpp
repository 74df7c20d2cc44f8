/*
 * Loads one article's movements for a period into Movimientos and its closing situation into
 * Totales. Consultar reads the ledger rows with one statement, then completes each row:
 * NombreCuenta finds the customer or supplier, PrecioVenta values the sales, and TMDAlmacen gives
 * the lot's expiry where lots are kept. Each call replaces the results of the one before. The
 * TMDAlmacen is held by reference and has to outlive this object.
 */
#include "stock/SeguimientoArticulo.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "stock/ReglasTrazabilidad.h"
#include "stock/TMDAlmacen.h"
#include "stock/TiposMovimiento.h"

#include <QHash>

namespace
{
QDate DiaOVacio(const QVariant& v)
{
    const QDate d = v.toDateTime().date();
    // 30 December 1899 is day zero of the date-times that stand for "no date", so that day and
    // earlier ones are shown as empty; a null value ends the same way.
    return d > QDate(1899, 12, 30) ? d : QDate();
}
} // namespace

TSeguimientoArticulo::TSeguimientoArticulo(TMDAlmacen& Almacen) : m_almacen(Almacen) {}

bool TSeguimientoArticulo::Consultar(const QString& CodigoArticulo, const QDate& Desde, const QDate& Hasta,
                                     bool EnMonedaBase)
{
    // Cleared before the query, so that a failure leaves no rows or totals of the previous article
    // behind.
    Movimientos.clear();
    Totales = {};
    // Without warehouse control an empty literal takes the place of the name, so the result has
    // the same 24 columns either way and the positions read below stay valid. The LEFT JOIN keeps
    // movements whose warehouse has no record.
    const bool porAlmacen = m_almacen.Parametros().ControlAlmacenes == QLatin1String("SI");
    // The rows are read by position, f[0] to f[23], so a column added or moved here must be moved
    // there too. The area words are bound first because their "?" stands in the select list, ahead
    // of those of the WHERE. The totals depend on the ORDER BY.
    const TSqlResult r = m_almacen.Conexion().Execute(
        QStringLiteral("SELECT M.Numero, M.CodigoArticulo, M.Fecha, M.Hora, M.TipoMovimiento, M.CodigoCuenta,"
                       " M.CodigoAlmacen, M.Cantidad, M.Precio, M.Importe, M.NumeroDocumento, M.LineaDocumento,"
                       " M.NumeroLote, M.FechaCaducidad, M.Version, M.StockArticulo, M.StockAlmacen, M.StockLote,"
                       " M.StockVersion, M.StockUbicacion, M.PrecioMedio, M.Ubicacion,"
                       " dbo.fnTelvan_TrazabilidadMovimiento(M.Numero, ?) AS Trazabilidad, ") +
            (porAlmacen ? QStringLiteral("N.Nombre") : QStringLiteral("''")) +
            QStringLiteral(" AS NombreAlmacen FROM MOVIMTO M ") +
            (porAlmacen ? QStringLiteral("LEFT JOIN NALMACEN N ON M.CodigoAlmacen = N.Codigo ") : QString()) +
            QStringLiteral("WHERE M.CodigoArticulo = ? AND M.Fecha >= ? AND M.Fecha <= ?"
                           " ORDER BY M.Fecha, M.Hora, M.Numero"),
        {AreasTrazabilidadTodas(), CodigoArticulo, InicioDia(Desde), InicioDia(Hasta)});
    // Only a failed statement answers false; a period without movements answers true with an empty
    // list.
    if (!r.ok) {
        MensajeAviso(r.error);
        return false;
    }
    const bool lotes = m_almacen.Parametros().ControlNumeroLote == QLatin1String("SI");
    for (const QVector<QVariant>& f : r.rows) {
        TMovimientoSeguimiento m;
        m.Numero = f[0].toInt();
        m.CodigoArticulo = TextoValorRecortado(f[1]);
        m.Fecha = DiaOVacio(f[2]);
        m.Hora = f[3].toDateTime().time();
        m.TipoMovimiento = TextoValorRecortado(f[4]);
        m.CodigoCuenta = f[5].toInt();
        m.CodigoAlmacen = TextoValorRecortado(f[6]);
        m.Cantidad = f[7].toDouble();
        m.Precio = f[8].toDouble();
        m.Importe = f[9].toDouble();
        m.NumeroDocumento = f[10].toInt();
        m.LineaDocumento = f[11].toInt();
        m.NumeroLote = TextoValorRecortado(f[12]);
        m.FechaCaducidad = DiaOVacio(f[13]);
        m.Version = TextoValorRecortado(f[14]);
        m.StockArticulo = f[15].toDouble();
        m.StockAlmacen = f[16].toDouble();
        m.StockLote = f[17].toDouble();
        m.StockVersion = f[18].toDouble();
        m.StockUbicacion = f[19].toDouble();
        m.PrecioMedio = f[20].toDouble();
        m.Ubicacion = TextoValorRecortado(f[21]);
        m.Trazabilidad = TextoValorRecortado(f[22]);
        m.NombreAlmacen = TextoValorRecortado(f[23]);
        // This call and the next read the kind, account, document, line, quantity, price and
        // amount from m, so they must come after those fields are filled.
        m.NombreCuenta = NombreCuenta(m);
        PrecioVenta(m, EnMonedaBase);
        if (lotes)
            m.FechaCaducidadCalc = m_almacen.FechaCaducidadLote(m.CodigoArticulo, m.NumeroLote);
        Movimientos.append(m);
    }
    if (!Movimientos.isEmpty()) {
        // The last row in ledger order carries the article's latest balance: a stock of 12 at an
        // average price of 2.5 gives an amount of 30. Without rows the totals stay at zero with no
        // date, whatever stock the article had before the period.
        const TMovimientoSeguimiento& u = Movimientos.last();
        Totales.Fecha = u.Fecha;
        Totales.StockArticulo = u.StockArticulo;
        Totales.PrecioMedio = u.PrecioMedio;
        Totales.Importe = u.StockArticulo * u.PrecioMedio;
    }
    return true;
}

// Customers for the sales and manufacturing kinds, suppliers for purchases and outside work.
QString TSeguimientoArticulo::NombreCuenta(const TMovimientoSeguimiento& m)
{
    // The account number does not say which table it belongs to; the movement's kind decides. A
    // kind in neither list gets no name and costs no query.
    static const QStringList clientes{"SV", "EDV", "EOF", "EDF", "SOF"};
    static const QStringList proveedores{"EC", "SDC", "EEX", "SEX"};
    QString tabla;
    if (clientes.contains(m.TipoMovimiento))
        tabla = QStringLiteral("CLIENTE");
    else if (proveedores.contains(m.TipoMovimiento))
        tabla = QStringLiteral("PROVEEDR");
    else
        return {};
    const TSqlResult r = m_almacen.Conexion().Execute(
        QStringLiteral("SELECT Nombre FROM %1 WHERE Codigo = ?").arg(tabla), {m.CodigoCuenta});
    // An account that is missing, or a failed query, leaves the name empty and the listing goes
    // on.
    return r.ok && !r.rows.isEmpty() ? TextoValorRecortado(r.rows[0][0]) : QString();
}

// A sale is valued by its delivery-note line; without the line, by the movement itself.
void TSeguimientoArticulo::PrecioVenta(TMovimientoSeguimiento& m, bool EnMonedaBase)
{
    // Other kinds keep a sale price and amount of 0.
    if (m.TipoMovimiento != QLatin1String("SV") && m.TipoMovimiento != QLatin1String("EDV"))
        return;
    const TSqlResult r = m_almacen.Conexion().Execute(
        QStringLiteral("SELECT LA.Importe, A.Cambio FROM LALBARAN LA JOIN ALBARAN A ON LA.NumeroAlbaran = A.NumeroAlbaran"
                       " WHERE LA.NumeroAlbaran = ? AND LA.Linea = ?"),
        {m.NumeroDocumento, m.LineaDocumento});
    if (!r.ok || r.rows.isEmpty()) {
        m.PrecioVenta = m.Precio;
        m.ImporteVenta = m.Importe;
        return;
    }
    const double importe = r.rows[0][0].toDouble();
    // The line's amount is multiplied by the note's Cambio, or by 1 for the base currency. An
    // amount of 200 for 4 units at 1.1 gives 220 in all and 55 a unit; in base currency, 200 and
    // 50.
    const double cambio = EnMonedaBase ? 1.0 : r.rows[0][1].toDouble();
    m.ImporteVenta = importe * cambio;
    // A movement of zero quantity has no unit price: the division is skipped and PrecioVenta stays
    // 0, though ImporteVenta is already set.
    if (m.Cantidad != 0)
        m.PrecioVenta = cambio * (importe / m.Cantidad);
}
