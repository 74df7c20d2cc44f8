/*
 * Runs two bulk changes on an order's lines, each split into a dialogue half and a writing half.
 * The Cambiar methods ask, check the answer and show warnings; they hand the value to the Asignar
 * methods, which open the transaction, run the statements and report through Error without showing
 * anything themselves. SQL failures travel as exceptions from inside the transaction body to the
 * catch of the Asignar method, where they become text again.
 */
#include "sales/orders/CambiosMasivosPedido.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "sales/orders/TMDCommonTarvelo.h"
#include "sales/orders/TMDPedidos.h"

#include <stdexcept>

namespace
{

// The entered lines a new state reaches: those not finished.
const QString kLineasNoTerminadas = QStringLiteral(
    " FROM LPEDIDO WHERE NumeroRegistro = ? AND Linea < ? AND COALESCE(Estado, '') <> ?");
// A line some delivery-note line serves.
const QString kLineaServida = QStringLiteral(
    " EXISTS (SELECT 1 FROM LALBARAN WHERE LALBARAN.NumeroRegistro = LPEDIDO.NumeroRegistro"
    " AND LALBARAN.LineaRegistro = LPEDIDO.Linea)");

// Throwing lets a failed statement leave the transaction body at once. The text goes out as UTF-8
// and comes back through fromStdString in the callers, so accented letters survive the trip.
[[noreturn]] void FalloCambioMasivo(const TSqlResult& r) { throw std::runtime_error(r.error.toStdString()); }

// Asks the confirmation (default "NO") and then the value, proposing Propuesta; the answer
// trimmed, empty when the user declined or gave none.
QString PreguntarCambioMasivo(const QString& Confirmacion, const QString& Peticion, const QString& Propuesta)
{
    QString respuesta;
    if (MensajeConfirmacion(Confirmacion, QStringLiteral("NO"), respuesta) == QLatin1String("NO"))
        return {};
    // The variable is used for both questions, so it must be set to the proposal here; otherwise
    // the second prompt would open on the answer to the confirmation.
    respuesta = Propuesta;
    MensajePeticion(Peticion, respuesta);
    return respuesta.trimmed();
}

QString ListaLineas(const QList<int>& Lineas)
{
    QStringList textos;
    for (int l : Lineas)
        textos << QString::number(l);
    return textos.join(QStringLiteral(", "));
}
} // namespace

// Neither object is owned, so both must outlive this one.
TCambiosMasivosPedido::TCambiosMasivosPedido(TXOQDatabase* Database, TMDPedidos& Pedidos)
    : m_db(Database)
    , m_pedidos(Pedidos)
{
}

bool TCambiosMasivosPedido::EsEstadoLinea(const QString& Estado)
{
    // QString equality counts case and spaces. The dialogue trims its answer beforehand, but a
    // direct call to AsignarEstadoLineas() with " Anulado" is refused.
    for (const QString& e : {kEstadoPrevisto, kEstadoPendiente, kEstadoTerminado, kEstadoAnulado})
        if (Estado == e)
            return true;
    return false;
}

bool TCambiosMasivosPedido::CambiarEstadoLineas(int NumeroRegistro, const QString& EstadoPropuesto)
{
    // Register 0 ends the action before any question is shown.
    if (NumeroRegistro == 0)
        return false;
    const QString estado = PreguntarCambioMasivo(
        QStringLiteral("¿Está seguro de querer cambiar el Estado a todas las líneas del pedido actual No Terminadas?"),
        QStringLiteral("Introduzca el Nuevo Estado: "), EstadoPropuesto);
    if (estado.isEmpty())
        return false;
    // AsignarEstadoLineas() makes the same check for callers that skip the dialogue; here it stops
    // a wrong state before a transaction is opened.
    if (!EsEstadoLinea(estado)) {
        MensajeAviso(QStringLiteral("¡ El Estado seleccionado no es Correcto !"));
        return false;
    }
    QList<int> servidas;
    QString error;
    if (!AsignarEstadoLineas(NumeroRegistro, estado, servidas, error)) {
        MensajeAviso(error);
        return false;
    }
    // Only "Anulado" can fill this list. The result is still true when lines were skipped, even if
    // every candidate line was served and none changed.
    if (!servidas.isEmpty())
        MensajeAviso(QStringLiteral("Las líneas ") + ListaLineas(servidas) +
                     QStringLiteral(" están parcial o totalmente servidas y no han sido anuladas."));
    return true;
}

bool TCambiosMasivosPedido::CambiarFechaEntregaLineas(int NumeroRegistro, const QDateTime& FechaPropuesta)
{
    if (NumeroRegistro == 0)
        return false;
    // An empty or invalid date proposes nothing instead of a meaningless text; 5 March 2024 is
    // proposed as "05/03/2024".
    const QString texto = PreguntarCambioMasivo(
        QStringLiteral("¿Está seguro de querer cambiar la Fecha de Entrega a todas las líneas del pedido actual?"),
        QStringLiteral("Introduzca la nueva Fecha de Entrega: "),
        EsFechaVacia(FechaPropuesta) || !FechaPropuesta.isValid() ? QString()
                                                                  : FechaPropuesta.toString(QStringLiteral("dd/MM/yyyy")));
    // The empty answer is tested first so that declining does not reach the date check, and the
    // text is converted only after passing it.
    if (texto.isEmpty() || !EsFechaValida(texto, QStringLiteral("Fecha Entrega")))
        return false;
    QString error;
    if (!AsignarFechaEntregaLineas(NumeroRegistro, TextoAFechaHora(texto), error)) {
        MensajeAviso(error);
        return false;
    }
    return true;
}

bool TCambiosMasivosPedido::AsignarEstadoLineas(int NumeroRegistro, const QString& Estado, QList<int>& LineasServidas,
                                                QString& Error)
{
    // Both outputs are reset before the first exit, so a refused state cannot leave the result of
    // an earlier call in them.
    LineasServidas.clear();
    Error.clear();
    if (!EsEstadoLinea(Estado)) {
        Error = QStringLiteral("¡ El Estado seleccionado no es Correcto !");
        return false;
    }
    const bool anular = Estado == kEstadoAnulado;
    try {
        const bool ok = EnTransaccion(m_db, [&] {
            TSqlConnection& c = m_db->Conexion();
            // These three values follow the order of the placeholders in kLineasNoTerminadas, and
            // the UPDATE reuses them after its own first value.
            const QVariantList lineas{NumeroRegistro, kPrimeraLineaGenerada, kEstadoTerminado};
            if (anular) {
                const TSqlResult servidas = c.Execute(
                    QStringLiteral("SELECT Linea") + kLineasNoTerminadas + QStringLiteral(" AND") + kLineaServida +
                        QStringLiteral(" ORDER BY Linea"),
                    lineas);
                if (!servidas.ok)
                    FalloCambioMasivo(servidas);
                for (const auto& f : servidas.rows)
                    LineasServidas << f.value(0).toInt();
            }
            if (PuntoControl)
                PuntoControl(1);
            const TSqlResult r = c.Execute(
                QStringLiteral("UPDATE LPEDIDO SET Estado = ? WHERE NumeroRegistro = ? AND Linea < ?"
                               " AND COALESCE(Estado, '') <> ?") +
                    (anular ? QStringLiteral(" AND NOT") + kLineaServida : QString()),
                QVariantList{Estado} + lineas);
            if (!r.ok)
                FalloCambioMasivo(r);
            if (PuntoControl)
                PuntoControl(2);
            // The header state is derived after the lines are written, within the same
            // transaction, so that it is worked out from their new states.
            if (!m_pedidos.AsignaEstadoPedido(NumeroRegistro)) {
                Error = m_pedidos.Comun().MsgCallBack;
                return false;
            }
            return true;
        });
        // A false result can also come without any message; the caller shows Error to the user, so
        // it must not stay empty.
        if (!ok && Error.isEmpty())
            Error = kTransaccionIncompleta;
        if (!ok)
            LineasServidas.clear();
        return ok;
    } catch (const std::exception& e) {
        // The list may have been filled before the failure, and it must not name skipped lines for
        // a change that was not made.
        LineasServidas.clear();
        Error = QString::fromStdString(e.what());
        return false;
    }
}

bool TCambiosMasivosPedido::AsignarFechaEntregaLineas(int NumeroRegistro, const QDateTime& Fecha, QString& Error)
{
    Error.clear();
    try {
        const bool ok = EnTransaccion(m_db, [&] {
            if (PuntoControl)
                PuntoControl(1);
            // There is no condition on Linea or Estado, which is what makes generated and finished
            // lines change too.
            const TSqlResult r = m_db->Conexion().Execute(
                QStringLiteral("UPDATE LPEDIDO SET FechaEntrega = ? WHERE NumeroRegistro = ?"), {Fecha, NumeroRegistro});
            if (!r.ok)
                FalloCambioMasivo(r);
            return true;
        });
        // The body returns true or throws, so a false result here comes from EnTransaccion itself.
        if (!ok && Error.isEmpty())
            Error = kTransaccionIncompleta;
        return ok;
    } catch (const std::exception& e) {
        Error = QString::fromStdString(e.what());
        return false;
    }
}
