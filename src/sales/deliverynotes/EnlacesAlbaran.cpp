/*
 * Builds the set of callbacks through which delivery-note code reaches orders, invoicing, quality
 * and the user. Order and movement calls are forwarded to their modules, while rectified invoice
 * numbers are checked here with direct queries. The quality callbacks go through one process-wide
 * object, read at each call. The database and invoicing pointers are captured as they are, so both
 * objects must outlive the returned set and its copies.
 */
#include "sales/deliverynotes/EnlacesAlbaran.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/orders/TMDPedidos.h"

#include <memory>

namespace
{

// Every invoice of the comma list must be one of the customer's (any customer's for 0); an intra-community list may
// carry the amount after ":" or "=".
bool FacturasDelCliente(TXOQDatabase* db, const QString& Facturas, int CodigoCliente)
{
    for (QString f : Facturas.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // The amount is cut off before the number is read: "120:350.5,121=80" checks invoices 120
        // and 121. Empty parts are skipped, so an empty list passes, but a part holding only
        // spaces fails the conversion.
        f = f.section(QLatin1Char(':'), 0, 0).section(QLatin1Char('='), 0, 0).trimmed();
        bool ok = false;
        const qlonglong numero = f.toLongLong(&ok);
        // Customer 0: the invoice may be anyone's (the touch counter checks the number only).
        const TSqlResult r =
            !ok ? TSqlResult{}
            : CodigoCliente == 0
                ? db->Conexion().Execute(QStringLiteral("SELECT COUNT(*) FROM FACTURA WHERE NumeroFactura = ?"), {numero})
                : db->Conexion().Execute(
                      QStringLiteral("SELECT COUNT(*) FROM FACTURA WHERE NumeroFactura = ? AND CodigoCliente = ?"),
                      {numero, CodigoCliente});
        // Text that is not a number, a failed query and a zero count are all refused alike, and
        // the first refusal ends the check with a single message.
        if (!ok || !r.ok || r.rows.isEmpty() || r.rows[0][0].toInt() == 0) {
            MensajeAviso(QStringLiteral("¡El Número de Factura Rectificada ") + f +
                         QStringLiteral(" es incorrecto!"));
            return false;
        }
    }
    return true;
}

} // namespace

TCalidadAlbaranes& CalidadAlbaranes()
{
    // Returned by reference, so hooks set by one caller are seen by every later one.
    static TCalidadAlbaranes calidad;
    return calidad;
}

QString TMovimientosAlbaranFacturacion::operator()(const QString& TextoLinea) const
{
    return Facturacion->InsertarMovimientoAlbaran(TextoLinea);
}

QString TMovimientosAlbaranFacturacion::operator()(const QVariantMap& Cabecera, const QVariantMap& Linea,
                                                   QVariantMap& Numeros) const
{
    return Facturacion->InsertarMovimientoLineaAlbaran(Cabecera, Linea, {}, &Numeros);
}

TEnlacesAlbaran EnlacesAlbaranPorDefecto(TXOQDatabase* Database, TMDFacturacion* Facturacion)
{
    TEnlacesAlbaran e;
    // The order states are the order module's, on the note's connection and inside its
    // transaction: the line just posted counts as shipped.
    auto pedidos = std::make_shared<TMDPedidos>(Database, *Facturacion);
    // The three order callbacks share this one module, which lives until the last copy of them is
    // gone.
    e.AsignaEstadoPedido = [pedidos](int NumeroRegistro) { return pedidos->AsignaEstadoPedido(NumeroRegistro); };
    e.ActualizarSituacionPedido = [pedidos](int NumeroRegistro, int Linea) {
        return pedidos->ActualizarSituacionPedido(NumeroRegistro, Linea);
    };
    e.AsignaEstadoPendienteLPedido = [pedidos](int NumeroRegistro, int Linea) {
        return pedidos->AsignaEstadoPendienteLPedido(NumeroRegistro, Linea);
    };
    e.TieneInspeccionesPendientes = [Database](const QString& CodigoArticulo, const QString& NumeroLote) {
        // Looked up when called, so a hook set after this set was built still counts; with none
        // set, no inspection is reported as pending.
        const auto& calidad = CalidadAlbaranes().TieneInspeccionesPendientes;
        return calidad && calidad(Database, CodigoArticulo, NumeroLote);
    };
    e.ModoBusquedaCertificados = [Database] {
        const auto& calidad = CalidadAlbaranes().ModoBusquedaCertificados;
        return calidad ? calidad(Database) : QString();
    };
    // The third and fourth arguments do not affect the result.
    e.ValidarNumeroFacturaRectificada = [Database](const QString& Facturas, int CodigoCliente, double,
                                                   const QString&) {
        return FacturasDelCliente(Database, Facturas, CodigoCliente);
    };
    e.InsertarMovimientoAlbaran = TMovimientosAlbaranFacturacion{Facturacion};
    e.AsignarEmbalajeYTransporte = [Facturacion](int NumeroAlbaran, const QString& Opciones) {
        return Facturacion->AsignarEmbalajeYTransporte(NumeroAlbaran, Opciones);
    };
    // Only the exact answer "SI" counts as consent.
    e.Confirmar = [](const QString& Pregunta) {
        QString respuesta;
        return MensajeConfirmacion(Pregunta, QStringLiteral("NO"), respuesta) == QLatin1String("SI");
    };
    return e;
}
