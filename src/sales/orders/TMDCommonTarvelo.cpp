/*
 * Reads and moves the state of customer orders through the caller's connection, reporting failures
 * as text in MsgCallBack. ActualizarSituacionPedido ties the rest together: it takes the shipped
 * quantity from CantidadEnviadaPedido, decides the line's state, writes it and has
 * AsignaEstadoPedido bring the header into step. Since each operation empties MsgCallBack on
 * entry, a caller must read it before starting another one.
 */
#include "sales/orders/TMDCommonTarvelo.h"
#include "platform/base/SaltoLinea.h"

#include "core/data/components/TXOQDatabase.h"
#include "platform/db/SqlConnection.h"
#include "sales/orders/TMDCommonTarveloServidor.h"
#include "stock/ObjetosServidorPendientes.h"

TMDCommonTarvelo::TMDCommonTarvelo(TXOQDatabase* Database)
    : m_db(Database)
{
    // The state procedure and the shipped quantity belong to every company database the
    // module may be asked about.
    RegistrarObjetosServidorPendientes();
    RegistrarObjetosServidorPedidos();
}

void TMDCommonTarvelo::SetMsgCallBack(const QString& M)
{
    // Adding "A" and then "B" leaves "A", CR LF, "B"; the first message gets no leading break.
    if (M.isEmpty())
        MsgCallBack.clear();
    else
        MsgCallBack += (MsgCallBack.isEmpty() ? QString() : kCRLF) + M;
}

// A 0 may mean nothing shipped or a failed statement; only MsgCallBack tells them apart.
double TMDCommonTarvelo::CantidadEnviadaPedido(int NumeroRegistro, int Linea)
{
    SetMsgCallBack({});
    if (NumeroRegistro == 0)
        return 0;
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT dbo.fnTelvan_CantidadEnviadaPedido(?, ?)"), {NumeroRegistro, Linea});
    if (!r.ok) {
        SetMsgCallBack(r.error);
        return 0;
    }
    return r.rows.isEmpty() ? 0 : r.rows[0].value(0).toDouble();
}

bool TMDCommonTarvelo::AsignaEstadoPedido(int NumeroRegistro)
{
    SetMsgCallBack({});
    const TSqlResult r =
        m_db->Conexion().Execute(QStringLiteral("EXEC dbo.spTelvan_SetEstadoPedido ?"), {NumeroRegistro});
    if (!r.ok)
        SetMsgCallBack(r.error);
    return r.ok;
}

QString TMDCommonTarvelo::EstadoGlobalPedido(int NumeroRegistro, bool ServirPrevistoPorCantidad)
{
    SetMsgCallBack({});
    if (NumeroRegistro == 0)
        return {};
    TSqlConnection& c = m_db->Conexion();
    const TSqlResult cabecera =
        c.Execute(QStringLiteral("SELECT Estado FROM PEDIDO WHERE NumeroRegistro = ?"), {NumeroRegistro});
    if (!cabecera.ok) {
        SetMsgCallBack(cabecera.error);
        return {};
    }
    // For an unknown order value(0) yields an empty row and then a null value, so the state is an
    // empty string.
    QString estado = cabecera.rows.value(0).value(0).toString();
    if (!ServirPrevistoPorCantidad || estado == kEstadoPrevisto)
        return estado;
    const TSqlResult previstas = c.Execute(
        QStringLiteral("SELECT COUNT(*) FROM LPEDIDO WHERE NumeroRegistro = ? AND Estado = ?"),
        {NumeroRegistro, kEstadoPrevisto});
    if (!previstas.ok) {
        SetMsgCallBack(previstas.error);
        // The header state is already known, so it is still returned, without the suffix and with
        // the error in MsgCallBack.
        return estado;
    }
    if (previstas.rows.value(0).value(0).toInt() > 0)
        estado += QStringLiteral(" (Previsto)");
    return estado;
}

bool TMDCommonTarvelo::ActualizarSituacionPedido(int NumeroRegistro, int Linea, const QString& Accion)
{
    SetMsgCallBack({});
    if (NumeroRegistro == 0 || Linea == 0)
        return false;
    const double enviada = CantidadEnviadaPedido(NumeroRegistro, Linea);
    // Without this check the 0 of a failed read would pass for nothing shipped, and a "Terminado"
    // line could be reopened.
    if (!MsgCallBack.isEmpty())
        return false;
    TSqlConnection& c = m_db->Conexion();
    const TSqlResult linea = c.Execute(
        QStringLiteral("SELECT Cantidad, Estado FROM LPEDIDO WHERE NumeroRegistro = ? AND Linea = ?"),
        {NumeroRegistro, Linea});
    if (!linea.ok) {
        SetMsgCallBack(linea.error);
        return false;
    }
    if (linea.rows.isEmpty())
        return true;
    const double cantidad = linea.rows[0].value(0).toDouble();
    const QString estado = linea.rows[0].value(1).toString();
    QString nuevo;
    // For a quantity of 10, a "Pendiente" line with 10 shipped is closed, while a "Terminado" line
    // with 7 shipped goes to the branch below.
    if (enviada >= cantidad && estado == kEstadoPendiente) {
        nuevo = kEstadoTerminado;
    } else if (cantidad > enviada && estado == kEstadoTerminado) {
        if (Accion.isEmpty()) {
            // This false is a question, not a failure: the caller tells it by the text kReintentar
            // and may call again with kTerminadoAPendiente.
            SetMsgCallBack(kReintentar);
            return false;
        }
        if (Accion == kTerminadoAPendiente)
            nuevo = kEstadoPendiente;
    }
    if (nuevo.isEmpty())
        return true;
    const TSqlResult escrito = c.Execute(
        QStringLiteral("UPDATE LPEDIDO SET Estado = ? WHERE NumeroRegistro = ? AND Linea = ?"),
        {nuevo, NumeroRegistro, Linea});
    if (!escrito.ok) {
        SetMsgCallBack(escrito.error);
        return false;
    }
    // Runs after the line is written because the header state is computed from the stored lines.
    // If it fails, the line's new state has already been written and only the caller's rollback
    // undoes it.
    return AsignaEstadoPedido(NumeroRegistro);
}
