/*
 * Picks the orders of a selection whose customers take them through the ticked channels, then
 * hands them one by one to a sender the caller supplies. PedidosAEnviar filters twice: the ranges
 * in SQL, then each customer's issue kind in code through EmisionDocumentoTomada. The list it
 * fills is what EnviarPedidos expects; that one runs no query itself and condenses the run into a
 * count and a list of failures.
 */
#include "sales/orders/EnvioPedidosEMail.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"

bool EmisionDocumentoTomada(const QString& TipoEmision, bool Normal, bool EMail)
{
    const QString v = TipoEmision.trimmed();
    const auto es = [&v](const char* t) { return v == QLatin1String(t); };
    // An empty kind counts as paper, so it passes with Normal and not with EMail alone.
    // "Papel+E-Mail" passes with either box; with both boxes unticked nothing passes.
    return (Normal && (v.isEmpty() || es("Normal") || es("Ambas") || v.contains(QLatin1String("Papel")))) ||
           (EMail && (es("E-Mail") || es("Ambas") || es("Papel+E-Mail")));
}

bool PedidosAEnviar(TSqlConnection& Conexion, const TSeleccionEnvioPedidos& s, QList<qint64>& Pedidos, QString& Error)
{
    // Cleared before the query, so a failure leaves no orders of an earlier call. The last day
    // counts whole: HastaFecha 31 March becomes "before 1 April 00:00", which keeps an order
    // entered at 17:30.
    Pedidos.clear();
    // A lower bound of 0 also takes the orders without agent or account manager.
    const TSqlResult r = Conexion.Execute(
        QStringLiteral("SELECT P.NumeroRegistro, C.Instrucciones FROM PEDIDO P"
                       " LEFT JOIN CLIENTE C ON C.Codigo = P.CodigoCliente"
                       " WHERE P.NumeroRegistro >= ? AND P.NumeroRegistro <= ?"
                       " AND P.CodigoCliente >= ? AND P.CodigoCliente <= ?"
                       " AND ((P.CodigoAgente >= ? AND P.CodigoAgente <= ?) OR (? = 0 AND P.CodigoAgente IS NULL))"
                       " AND ((P.CodigoResponsableCuenta >= ? AND P.CodigoResponsableCuenta <= ?)"
                       " OR (? = 0 AND P.CodigoResponsableCuenta IS NULL))"
                       " AND P.Fecha >= ? AND P.Fecha < ? ORDER BY P.NumeroRegistro"),
        {s.DesdePedido, s.HastaPedido, s.DesdeCliente, s.HastaCliente, s.DesdeAgente, s.HastaAgente, s.DesdeAgente,
         s.DesdeResponsable, s.HastaResponsable, s.DesdeResponsable, QDateTime(s.DesdeFecha, QTime(0, 0)),
         QDateTime(s.HastaFecha.addDays(1), QTime(0, 0))});
    if (!r.ok) {
        Error = r.error;
        return false;
    }
    for (const auto& f : r.rows)
        if (EmisionDocumentoTomada(ValorClave(QStringLiteral("TipoEmisionPedido"), ValorATexto(f.value(1))), s.Normal,
                                   s.EMail))
            Pedidos << f.value(0).toLongLong();
    return true;
}

TResultadoEnvioPedidos EnviarPedidos(const QList<qint64>& Pedidos,
                                     const std::function<TMDFacturacion::TResultadoEMail(qint64 Pedido)>& Enviar,
                                     const std::function<void(qint64 Pedido)>& Progreso)
{
    TResultadoEnvioPedidos r;
    for (qint64 p : Pedidos) {
        if (Progreso)
            Progreso(p);
        TMDFacturacion::TResultadoEMail e;
        // An exception from the sender becomes that order's reason and the loop goes on. Progreso
        // runs outside this try, so what it throws ends the batch.
        try {
            e = Enviar(p);
        } catch (const std::exception& x) {
            e.Motivo = QString::fromUtf8(x.what());
        }
        if (e.Enviado)
            ++r.Enviados;
        else
            r.Fallidos << qMakePair(p, e.Motivo);
    }
    return r;
}
