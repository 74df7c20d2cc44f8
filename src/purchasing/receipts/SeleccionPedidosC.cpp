/*
 * Reads a supplier's pending order lines from the database and then works on them purely in
 * memory. LineasPendientes fills the list, each row unticked and with its whole pending quantity
 * proposed; the static methods then tick rows or spread a quantity over them, and the state
 * proposed for the order line comes from EstadoPropuesto. The object holds only the connection, so
 * ticks, quantities and states live in the caller's list and nothing here stores them.
 */
#include "purchasing/receipts/SeleccionPedidosC.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"
#include "stock/ReglasPendientes.h"

int TSeleccionPedidosC::PrimerProveedor()
{
    // MIN over an empty table still gives one row, holding null, which toInt turns into 0; a
    // failed read gives 0 as well.
    const TSqlResult r = m_conexion.Execute(QStringLiteral("SELECT MIN(Codigo) FROM PROVEEDR"));
    return r.ok && !r.rows.isEmpty() ? r.rows[0][0].toInt() : 0;
}

bool TSeleccionPedidosC::ExisteProveedor(int CodigoProveedor)
{
    const TSqlResult r =
        m_conexion.Execute(QStringLiteral("SELECT COUNT(*) FROM PROVEEDR WHERE Codigo = ?"), {CodigoProveedor});
    return r.ok && !r.rows.isEmpty() && r.rows[0][0].toInt() > 0;
}

QList<TLineaPedidoCRecepcion> TSeleccionPedidosC::LineasPendientes(int CodigoProveedor, int NumeroPedido,
                                                                  const QString& CodigoArticulo, bool* Ok)
{
    // One statement for all the supplier's lines: what each received comes summed with it, and
    // the component of an operation link joined in.
    QString condicion = QStringLiteral("P.Estado = 'Pendiente' AND P.CodigoProveedor = ? AND L.Estado = 'Pendiente'");
    QVariantList valores{CodigoProveedor};
    if (NumeroPedido != 0) {
        condicion += QStringLiteral(" AND L.NumeroPedido = ?");
        valores << NumeroPedido;
    }
    if (!CodigoArticulo.isEmpty()) {
        condicion += QStringLiteral(" AND L.CodigoArticulo = ?");
        valores << CodigoArticulo;
    }
    // The helper puts order, line, ordered and received quantity first, so the extra columns start
    // at f[4]. The replace below needs the helper's ORDER BY text letter for letter; if that text
    // changed, the rows would silently keep the delivery-date order.
    QString sql = SqlLineasCompraConRecibido(TablaSinPrefijo, condicion,
                                             QStringLiteral("L.CodigoArticulo, L.Descripcion, L.FechaEntrega, "
                                                            "L.Precio, P.Fecha"));
    // Index order of the walk: order, then line.
    sql.replace(QStringLiteral("ORDER BY L.FechaEntrega, L.NumeroPedido, L.Linea"),
                QStringLiteral("ORDER BY L.NumeroPedido, L.Linea"));
    const TSqlResult r = m_conexion.Execute(sql, valores);
    if (Ok)
        *Ok = r.ok;
    QList<TLineaPedidoCRecepcion> lineas;
    if (!r.ok)
        return lineas;
    QHash<QString, QString> componentes;
    for (const auto& f : r.rows) {
        TLineaPedidoCRecepcion l;
        l.NumeroPedido = f[0].toInt();
        l.Linea = f[1].toInt();
        const double pedida = NumeroValor(f[2]);
        l.CantidadRecibida = NumeroValor(f[3]);
        // Never negative: 10 ordered and 4 received leave 6, while 12 received leave 0, not -2.
        l.CantidadPendiente = pedida > l.CantidadRecibida ? pedida - l.CantidadRecibida : 0;
        l.Cantidad = l.CantidadPendiente;
        l.CodigoArticulo = TextoValorRecortado(f[4]);
        l.Descripcion = TextoValorRecortado(f[5]);
        l.FechaEntrega = SqlDateTimeArgument(f[6]);
        l.Precio = NumeroValor(f[7]);
        if (EsDestinoOF(l.CodigoArticulo)) {
            bool okOrden = false, okSecuencia = false;
            const int orden = DatoDestino(QStringLiteral("OF"), l.CodigoArticulo).toInt(&okOrden);
            const int secuencia = DatoDestino(QStringLiteral("SEC"), l.CodigoArticulo).toInt(&okSecuencia);
            // Both numbers must parse before the operation is looked up; otherwise, or when the
            // operation is not found, CodigoArticulo2 stays empty and the line is still listed.
            if (okOrden && okSecuencia) {
                const TSqlResult c = m_conexion.Execute(
                    QStringLiteral("SELECT CodigoComponente FROM OORDEN WHERE NumeroOrden = ? AND NumeroSecuencia = ?"),
                    {orden, secuencia});
                l.CodigoArticulo2 = c.ok && !c.rows.isEmpty() ? TextoValorRecortado(c.rows[0][0]) : QString();
            }
        }
        lineas << l;
    }
    return lineas;
}

QString TSeleccionPedidosC::EstadoPropuesto(double Pendiente, double Cantidad)
{
    // The margin absorbs rounding in sums of doubles: 5 pending against 4.999995 is Terminado,
    // against 4.9 it is Pendiente.
    return Pendiente <= Cantidad + 0.00001 ? QStringLiteral("Terminado") : QStringLiteral("Pendiente");
}

void TSeleccionPedidosC::Marcar(TLineaPedidoCRecepcion& Linea, bool Seleccionada)
{
    Linea.Seleccionada = Seleccionada;
    // Worked out from Cantidad as it is now, so a quantity changed later needs another call.
    // Unticking resets the state but keeps Cantidad.
    Linea.Estado = Seleccionada ? EstadoPropuesto(Linea.CantidadPendiente, Linea.Cantidad)
                                : QStringLiteral("Pendiente");
}

void TSeleccionPedidosC::MarcarPedido(QList<TLineaPedidoCRecepcion>& Lineas, int NumeroPedido, bool Seleccionadas)
{
    for (TLineaPedidoCRecepcion& l : Lineas)
        if (l.NumeroPedido == NumeroPedido && l.Seleccionada != Seleccionadas)
            Marcar(l, Seleccionadas);
}

QList<TLineaPedidoCRecepcion> TSeleccionPedidosC::Distribuir(const QList<TLineaPedidoCRecepcion>& Pendientes,
                                                            double Cantidad, double Exceso)
{
    QList<TLineaPedidoCRecepcion> tomadas;
    double resto = Cantidad;
    for (const TLineaPedidoCRecepcion& p : Pendientes) {
        if (resto <= 0)
            break;
        if (p.CantidadPendiente <= 0)
            continue;
        // With 5, 0 and 8 pending and 9 to spread, the first line takes 5, the second is skipped
        // and the third takes 4, staying Pendiente because 8 is more than 4. Cantidad has to be
        // set before Marcar, which compares it.
        const double t = p.CantidadPendiente >= resto ? resto : p.CantidadPendiente;
        resto -= t;
        TLineaPedidoCRecepcion l = p;
        l.Cantidad = t;
        Marcar(l, true);
        tomadas << l;
    }
    // Added after the state was proposed: when everything pending was spread, the last line taken
    // is Terminado already.
    if (Exceso != 0 && !tomadas.isEmpty())
        tomadas.last().Cantidad += Exceso;
    return tomadas;
}

double TSeleccionPedidosC::TotalPendiente(const QList<TLineaPedidoCRecepcion>& Lineas)
{
    double total = 0;
    for (const TLineaPedidoCRecepcion& l : Lineas)
        total += l.CantidadPendiente > 0 ? l.CantidadPendiente : 0;
    return total;
}
