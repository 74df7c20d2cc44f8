// The work-order window and stock: the order's finished article entered into the manufacturing
// warehouse at the order's real cost, offered when the order is closed, and the view of its entries.
#include "production/workorders/windows/TfFABRORDE.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "stock/TMDAlmacen.h"

// Ties the order on screen to the stock entries of its article. The button and the offer made on
// closing an order end in the same service call, GenerarMovimientoEntradaArticulo: the button
// passes the current header, the offer the row just checked. The detail view goes through a
// TMDAlmacen opened on the window's own database.
void TfFABRORDE::CrearBotonesAlmacen()
{
    pbGenerar_MovimientoArticulo = BotonNavegador(QStringLiteral("pbGenerar_MovimientoArticulo"),
                                                  QStringLiteral("Generar Movimiento de Entrada del Artículo"));
    pbVer_DetalleMovimientosDocumento =
        BotonNavegador(QStringLiteral("pbVer_DetalleMovimientosDocumento"),
                       QStringLiteral("Ver Detalle de los Movimientos de Entrada del Documento"));
    connect(pbGenerar_MovimientoArticulo, &QPushButton::clicked, this, [this] { pbGenerar_MovimientoArticuloClick(); });
    connect(pbVer_DetalleMovimientosDocumento, &QPushButton::clicked, this,
            [this] { pbVer_DetalleMovimientosDocumentoClick(); });
}

void TfFABRORDE::OfrecerEntradaArticulo(const QVariantMap& Fila, const QString& Control)
{
    // A new order is compared with an empty map, so values kept from an earlier header never count
    // as its previous state.
    const QVariantMap anterior = Table1->State() == dsInsert ? QVariantMap() : m_anterior;
    if (m_entradaOfrecida || !TServicioOrdenesTrabajo::CierreConEntradaArticulo(Fila, anterior, Control))
        return;
    // Set before the question, so a refusal counts too and the later checks of the same edit don't
    // ask again.
    m_entradaOfrecida = true;
    if (Confirmado(QStringLiteral("¿Desea generar el movimiento de entrada del artículo en el almacén?")))
        m_servicio->GenerarMovimientoEntradaArticulo(Fila);
}

void TfFABRORDE::pbGenerar_MovimientoArticuloClick(QObject*)
{
    if (!Table1->Active() || Table1->IsEmpty())
        return;
    // A unit being typed blocks the entry just as an open header edit does, since the service is
    // given the header as it stands now.
    if (Table1->State() != dsBrowse || EditandoLinea()) {
        MensajeAviso(QStringLiteral("¡Debe finalizar la edición previamente!"));
        return;
    }
    m_servicio->GenerarMovimientoEntradaArticulo(Cabecera());
}

void TfFABRORDE::pbVer_DetalleMovimientosDocumentoClick(QObject*)
{
    if (!Table1->Active() || Table1->IsEmpty())
        return;
    TMDAlmacen almacen(nullptr, BaseDatos());
    almacen.VerDetalleMovimientosDocumento(Table1->FieldByName(QStringLiteral("NumeroOrden"))->AsString(),
                                           QStringLiteral("EOF"));
}
