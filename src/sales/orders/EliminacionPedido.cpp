/*
 * Deletes an order in a fixed sequence: source quote lines released, order lines, associated
 * records, header. Eliminar wraps Borrar with the user's warnings and confirmation; Borrar opens
 * its own transaction, while BorrarEnCurso works inside one the caller already holds. Both end in
 * BorrarEnTransaccion, where a failed step either returns false with a reason or throws, and both
 * turn a thrown std::exception into the text in Error.
 */
#include "sales/orders/EliminacionPedido.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "sales/orders/EstadosOfertaPedido.h"

#include <stdexcept>

namespace
{
// Throwing lets a failed statement leave nested steps at once; Borrar and BorrarEnCurso catch it,
// so the steps that use it must be called from inside their try blocks.
[[noreturn]] void FalloEliminacionPedido(const QString& Texto) { throw std::runtime_error(Texto.toStdString()); }

// Only a failed statement throws; how many rows it touched is not looked at.
void SentenciaEliminacionPedido(TSqlConnection& c, const QString& Sql, const QVariantList& Valores)
{
    const TSqlResult r = c.Execute(Sql, Valores);
    if (!r.ok)
        FalloEliminacionPedido(r.error);
}
} // namespace

TEliminacionPedido::TEliminacionPedido(TXOQDatabase* Database, TEstadosOfertaPedido* Ofertas)
    : m_db(Database)
    , m_ofertas(Ofertas)
{
}

QString TEliminacionPedido::MotivoServido(int NumeroRegistro)
{
    const TSqlResult servido =
        m_db->Conexion().Execute(QStringLiteral("SELECT 1 FROM LALBARAN WHERE NumeroRegistro = ?"), {NumeroRegistro});
    // A failed query refuses too: without an answer from LALBARAN the order counts as served.
    if (!servido.ok || !servido.rows.isEmpty())
        return QStringLiteral("No es posible eliminar el pedido Nº: ") + QString::number(NumeroRegistro) +
               QStringLiteral(" por estar parcial o totalmente servido.");
    return {};
}

QString TEliminacionPedido::MotivoRechazo(int NumeroRegistro)
{
    const QString servido = MotivoServido(NumeroRegistro);
    if (!servido.isEmpty())
        return servido;
    // Only deletions that open their own transaction need this test, which is why BorrarEnCurso
    // asks MotivoServido instead: an open transaction is its precondition.
    if (m_db->InTransaction())
        return QStringLiteral("No es posible eliminar el pedido Nº: ") + QString::number(NumeroRegistro) +
               QStringLiteral(" mientras hay otra transacción en curso.");
    return {};
}

bool TEliminacionPedido::Eliminar(int NumeroRegistro)
{
    // Zero stands for no order and is refused silently, before any query or question.
    if (NumeroRegistro == 0)
        return false;
    const QString rechazo = MotivoRechazo(NumeroRegistro);
    if (!rechazo.isEmpty()) {
        MensajeAviso(rechazo);
        return false;
    }
    if (!Confirmado(QStringLiteral("¿Está seguro de querer eliminar el registro y todas sus líneas?")))
        return false;
    QString error;
    // Borrar checks the refusal reasons again, so a delivery note line entered while the question
    // was on screen still stops the deletion.
    if (Borrar(NumeroRegistro, error))
        return true;
    MensajeAviso(QStringLiteral("Se ha producido un error eliminando el registro ") + QString::number(NumeroRegistro) +
                 QStringLiteral(". Motivo: ") + error);
    MensajeAviso(kTransaccionIncompleta);
    return false;
}

bool TEliminacionPedido::Borrar(int NumeroRegistro, QString& Error)
{
    Error = MotivoRechazo(NumeroRegistro);
    if (!Error.isEmpty())
        return false;
    // The associated records' routine marks the framework's transaction failed when it fails;
    // this deletion rolls back on its own and leaves that mark as it found it.
    const bool marcaAnterior = TransaccionConError;
    // Stays false when the lambda throws, so an exception and a false answer share the ending
    // below.
    bool ok = false;
    try {
        ok = EnTransaccion(m_db, [&] { return BorrarEnTransaccion(NumeroRegistro, Error); });
    } catch (const std::exception& e) {
        Error = QString::fromStdString(e.what());
    }
    TransaccionConError = marcaAnterior;
    // A step may answer false without giving a reason; callers still get a text to show.
    if (!ok && Error.isEmpty())
        Error = kTransaccionIncompleta;
    return ok;
}

bool TEliminacionPedido::BorrarEnCurso(int NumeroRegistro, QString& Error)
{
    if (!m_db->InTransaction()) {
        Error = QStringLiteral("No es posible eliminar el pedido Nº: ") + QString::number(NumeroRegistro) +
                QStringLiteral(" sin una transacción en curso.");
        return false;
    }
    // Checked before the first write: a served order is refused here without marking the caller's
    // transaction failed, so the caller may carry on with it.
    Error = MotivoServido(NumeroRegistro);
    if (!Error.isEmpty())
        return false;
    bool ok = false;
    try {
        ok = BorrarEnTransaccion(NumeroRegistro, Error);
    } catch (const std::exception& e) {
        Error = QString::fromStdString(e.what());
    }
    if (!ok) {
        // Some steps may stand already: the caller's transaction may only roll back now.
        m_db->MarcarTransaccionFallida();
        if (Error.isEmpty())
            Error = kTransaccionIncompleta;
    }
    return ok;
}

bool TEliminacionPedido::BorrarEnTransaccion(int NumeroRegistro, QString& Error)
{
    TSqlConnection& c = m_db->Conexion();
    // Must come first: the links to the quotes are read from the LPEDIDO rows that the next
    // statement deletes.
    if (!DevolverOfertas(NumeroRegistro, Error))
        return false;
    // The hook is tested before each call because calling an empty std::function throws. Steps 1
    // and 2 are announced in DevolverOfertas, so an order without quote links, or a program
    // without the quotes module, starts at 3.
    if (PuntoControl)
        PuntoControl(3);
    SentenciaEliminacionPedido(c, QStringLiteral("DELETE FROM LPEDIDO WHERE NumeroRegistro = ?"), {NumeroRegistro});
    if (PuntoControl)
        PuntoControl(4);
    // Without a data module this step is skipped and the deletion goes on to the header.
    if (ModuloDatos && !ModuloDatos->EliminarRegistrosAsociados(QStringLiteral("PEDIDO"), QString::number(NumeroRegistro))) {
        Error = QStringLiteral("Los registros asociados al pedido no han sido eliminados.");
        return false;
    }
    if (PuntoControl)
        PuntoControl(5);
    SentenciaEliminacionPedido(c, QStringLiteral("DELETE FROM PEDIDO WHERE NumeroRegistro = ?"), {NumeroRegistro});
    return true;
}

// The quote lines the order's lines came from go back to "Ofertada", then their quotes' state
// follows, each set in one call.
bool TEliminacionPedido::DevolverOfertas(int NumeroRegistro, QString& Error)
{
    if (!m_ofertas)
        return true;
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT DISTINCT NumeroOferta, LineaOferta FROM LPEDIDO WHERE NumeroRegistro = ?"
                       " AND NumeroOferta <> 0 ORDER BY NumeroOferta, LineaOferta"),
        {NumeroRegistro});
    if (!r.ok)
        FalloEliminacionPedido(r.error);
    if (r.rows.isEmpty())
        return true;
    QList<QPair<int, int>> lineas;
    QList<int> ofertas;
    for (const auto& f : r.rows) {
        lineas << qMakePair(f.value(0).toInt(), f.value(1).toInt());
        // Each quote is listed once however many of its lines are released: the pairs above leave
        // 12 and 15.
        if (!ofertas.contains(f.value(0).toInt()))
            ofertas << f.value(0).toInt();
    }
    if (PuntoControl)
        PuntoControl(1);
    if (!m_ofertas->AsignaEstadoOfertadaLineas(lineas)) {
        Error = QStringLiteral("El estado de las líneas de las ofertas asociadas al pedido no ha sido actualizado a ofertada.");
        return false;
    }
    if (PuntoControl)
        PuntoControl(2);
    if (!m_ofertas->AsignaEstadoOfertas(ofertas)) {
        Error = QStringLiteral("El estado global de las ofertas asociadas al pedido no ha sido asignado.");
        return false;
    }
    return true;
}
