/*
 * Deletes a purchase order from the bottom up: first what its lines are linked to, then the lines,
 * then the records attached to the order, and the header last. Borrar hands the work to
 * EscrituraCompras as a lambda, and BorrarEnTransaccion carries out the steps on the database's
 * connection. The undoing of links is delegated to the lines object received by reference, which
 * must outlive this one. The first step that fails fills Error and returns false, so the later
 * steps do not run.
 */
#include "purchasing/orders/EliminacionPedidoC.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/TModuloDatos.h"
#include "platform/db/SqlConnection.h"
#include "purchasing/orders/EnlacesPedidoC.h"
#include "purchasing/orders/LineasPedidoC.h"
#include "purchasing/orders/TransaccionCompras.h"

#include <stdexcept>

TEliminacionPedidoC::TEliminacionPedidoC(TXOQDatabase* Database, TLineasPedidoC& Lineas)
    : m_db(Database)
    , m_lineas(Lineas)
{
}

bool TEliminacionPedidoC::Borrar(int NumeroPedido, QStringList& Avisos, QString& Error)
{
    // The lambda captures by reference, so NumeroPedido and Avisos are read and filled while this
    // call is still running; Fallo is what becomes the step's Error.
    return EscrituraCompras(
        m_db, [&](QString& Fallo) { return BorrarEnTransaccion(NumeroPedido, Avisos, Fallo); }, Error,
        kTransaccionIncompleta);
}

bool TEliminacionPedidoC::BorrarEnTransaccion(int NumeroPedido, QStringList& Avisos, QString& Error)
{
    TSqlConnection& c = m_db->Conexion();
    // An unset PuntoControl is skipped, because calling an empty std::function throws
    // std::bad_function_call.
    const auto paso = [this](int n) {
        if (PuntoControl)
            PuntoControl(n);
    };
    // Only the lines that hang on something undo it one by one; the others go with the order.
    const bool informes = EnlacesPedidoC()->GenerarInformesInspeccion();
    // With inspection reports on, %1 becomes 1 = 1 and every line of the order is chosen; with
    // them off it becomes 1 = 0 and the other conditions decide. The LIKE pattern survives arg(),
    // which replaces a percent sign only when a number follows it.
    const TSqlResult enlazadas = c.Execute(
        QStringLiteral("SELECT L.Linea FROM LPEDIDOC L WHERE L.NumeroPedido = ? AND (%1 OR L.CodigoArticulo LIKE "
                       "'%OF:%' OR (L.NumeroOferta <> 0 AND L.LineaOferta <> 0) OR EXISTS (SELECT 1 FROM LSOLIMAT S "
                       "WHERE S.NumeroPedido = L.NumeroPedido AND S.LineaPedido = L.Linea)) ORDER BY L.Linea")
            .arg(informes ? QStringLiteral("1 = 1") : QStringLiteral("1 = 0")),
        {NumeroPedido});
    if (!enlazadas.ok) {
        Error = enlazadas.error;
        return false;
    }
    paso(1);
    // This must run before the DELETE below, since each line is read from the database to know
    // what to undo.
    for (const auto& fila : enlazadas.rows)
        if (!m_lineas.DeshacerEnlacesLinea(m_lineas.LeerLinea(NumeroPedido, fila.value(0).toInt()), Avisos, Error))
            return false;
    paso(2);
    const TSqlResult lineas = c.Execute(QStringLiteral("DELETE FROM LPEDIDOC WHERE NumeroPedido = ?"), {NumeroPedido});
    if (!lineas.ok) {
        Error = lineas.error;
        return false;
    }
    paso(3);
    // Without a ModuloDatos this step is skipped and the header is still deleted. The order is
    // identified by its table name and its number as text.
    if (ModuloDatos && !ModuloDatos->EliminarRegistrosAsociados(QStringLiteral("PEDIDOC"), QString::number(NumeroPedido))) {
        Error = QStringLiteral("Los registros asociados al pedido no han sido eliminados.");
        return false;
    }
    const TSqlResult cabecera = c.Execute(QStringLiteral("DELETE FROM PEDIDOC WHERE NumeroPedido = ?"), {NumeroPedido});
    if (!cabecera.ok) {
        Error = cabecera.error;
        return false;
    }
    return true;
}
