#pragma once
// What the delivery-note services ask of areas that are not part of this program yet (orders,
// quality, accounting) and of the sales module's stock and freight routines. Each is a named
// hook with a default implementation (EnlacesAlbaranPorDefecto); tests script them.

#include <QString>
#include <QVariantMap>
#include <functional>

class TXOQDatabase;
class TMDFacturacion;

struct TEnlacesAlbaran
{
    // ---- Customer orders ----
    // Recomputes the state of an order line after its delivered quantity changed (a finished
    // line no longer covered goes back to pending only when the user says so).
    std::function<bool(int NumeroRegistro, int Linea)> ActualizarSituacionPedido;
    // Puts an order line back to "Pendiente" (order 0: nothing to do).
    std::function<bool(int NumeroRegistro, int Linea)> AsignaEstadoPendienteLPedido;
    // Sets an order header's state from its lines.
    std::function<bool(int NumeroRegistro)> AsignaEstadoPedido;

    // ---- Quality ----
    std::function<bool(const QString& CodigoArticulo, const QString& NumeroLote)> TieneInspeccionesPendientes;
    // The quality parameter ModoBusquedaCertificados: "Ultima Inspeccion" traces the article
    // alone, anything else the article and its lot. Unset: the article and its lot.
    std::function<QString()> ModoBusquedaCertificados;

    // ---- Accounting: the rectified invoices of a note ----
    std::function<bool(const QString& Facturas, int CodigoCliente, double Total, const QString& Origen)>
        ValidarNumeroFacturaRectificada;

    // ---- Sales module: a line's stock movements and the note's freight, weights, packages ----
    // Answer: empty, a text beginning "Error:", or, for a line without entry warehouse, the
    // number of the movement it wrote on the line (its entry movement 0), which spares reading
    // the line back.
    std::function<QString(const QString& TextoLinea)> InsertarMovimientoAlbaran;
    // Answer: empty, or the reason why nothing was reassigned (shown as a notice). Unset: the
    // note's freight, weights and packages are left as they are.
    std::function<QString(int NumeroAlbaran, const QString& Opciones)> AsignarEmbalajeYTransporte;

    // ---- Questions to the user (default answer "NO" while silent) ----
    std::function<bool(const QString& Pregunta)> Confirmar;
};

// The program's own answer to InsertarMovimientoAlbaran: the sales module's movements. The
// delivery-note service recognises it in the hook and hands it the header's and the line's
// fields as they are, which spares writing the text and reading it back, before the line is
// written: the movement numbers come back in Numeros and go into the line's own write.
struct TMovimientosAlbaranFacturacion
{
    TMDFacturacion* Facturacion = nullptr;
    QString operator()(const QString& TextoLinea) const;
    QString operator()(const QVariantMap& Cabecera, const QVariantMap& Linea, QVariantMap& Numeros) const;
};

// The quality area's answers to the delivery notes (one per process, installed by that area
// when it registers), each asked on the note's database.
struct TCalidadAlbaranes
{
    std::function<bool(TXOQDatabase* Database, const QString& CodigoArticulo, const QString& NumeroLote)>
        TieneInspeccionesPendientes;
    std::function<QString(TXOQDatabase* Database)> ModoBusquedaCertificados;
};
TCalidadAlbaranes& CalidadAlbaranes();

// The program's own answers: order states through the order module (TMDPedidos), pending
// inspections and the certificates' search mode from the quality area (while it has installed
// none, no lot has pending inspections and certificates trace the article and its lot),
// rectified invoices looked up in FACTURA, stock and freight through the sales module,
// questions through the message routines.
TEnlacesAlbaran EnlacesAlbaranPorDefecto(TXOQDatabase* Database, TMDFacturacion* Facturacion);
