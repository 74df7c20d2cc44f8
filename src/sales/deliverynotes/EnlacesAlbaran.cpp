#include "sales/deliverynotes/EnlacesAlbaran.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlServerObjects.h"
#include "sales/engine/TMDFacturacion.h"

namespace
{

bool EstadoPedido(TXOQDatabase* db, int NumeroRegistro)
{
    if (NumeroRegistro == 0)
        return true;
    // The procedure belongs to the order area: without it the state cannot be set, and a
    // statement that fails would spoil the caller's transaction on PostgreSQL.
    if (!TSqlServerObjects::Instance().Find(QStringLiteral("spTelvan_SetEstadoPedido")))
        return false;
    return db->Conexion()
        .Execute(QStringLiteral("EXEC dbo.spTelvan_SetEstadoPedido ?"), {NumeroRegistro})
        .ok;
}

// Every invoice of the comma list must be one of the customer's; an intra-community list may
// carry the amount after ":" or "=".
bool FacturasDelCliente(TXOQDatabase* db, const QString& Facturas, int CodigoCliente)
{
    for (QString f : Facturas.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        f = f.section(QLatin1Char(':'), 0, 0).section(QLatin1Char('='), 0, 0).trimmed();
        bool ok = false;
        const qlonglong numero = f.toLongLong(&ok);
        const TSqlResult r =
            ok ? db->Conexion().Execute(
                     QStringLiteral("SELECT COUNT(*) FROM FACTURA WHERE NumeroFactura = ? AND CodigoCliente = ?"),
                     {numero, CodigoCliente})
               : TSqlResult{};
        if (!ok || !r.ok || r.rows.isEmpty() || r.rows[0][0].toInt() == 0) {
            MensajeAviso(QStringLiteral("¡El Número de Factura Rectificada ") + f +
                         QStringLiteral(" es incorrecto!"));
            return false;
        }
    }
    return true;
}

} // namespace

TEnlacesAlbaran EnlacesAlbaranPorDefecto(TXOQDatabase* Database, TMDFacturacion* Facturacion)
{
    TEnlacesAlbaran e;
    e.AsignaEstadoPedido = [Database](int NumeroRegistro) { return EstadoPedido(Database, NumeroRegistro); };
    e.ActualizarSituacionPedido = [Database](int NumeroRegistro, int) {
        return EstadoPedido(Database, NumeroRegistro);
    };
    e.AsignaEstadoPendienteLPedido = [Database](int NumeroRegistro, int Linea) {
        if (NumeroRegistro == 0)
            return true;
        const bool ok = Database->Conexion()
                            .Execute(QStringLiteral("UPDATE LPEDIDO SET Estado = 'Pendiente' "
                                                    "WHERE NumeroRegistro = ? AND Linea = ?"),
                                     {NumeroRegistro, Linea})
                            .ok;
        if (!ok)
            MensajeAviso(QStringLiteral("¡ El estado de la linea de pedido no ha sido asignado !"));
        return ok;
    };
    e.TieneInspeccionesPendientes = [](const QString&, const QString&) { return false; };
    e.ValidarNumeroFacturaRectificada = [Database](const QString& Facturas, int CodigoCliente, double,
                                                   const QString&) {
        return FacturasDelCliente(Database, Facturas, CodigoCliente);
    };
    e.InsertarMovimientoAlbaran = [Facturacion](const QString& Texto) {
        return Facturacion->InsertarMovimientoAlbaran(Texto);
    };
    e.AsignarEmbalajeYTransporte = [Facturacion](int NumeroAlbaran, const QString& Opciones) {
        return Facturacion->AsignarEmbalajeYTransporte(NumeroAlbaran, Opciones);
    };
    e.Confirmar = [](const QString& Pregunta) {
        QString respuesta;
        return MensajeConfirmacion(Pregunta, QStringLiteral("NO"), respuesta) == QLatin1String("SI");
    };
    return e;
}
