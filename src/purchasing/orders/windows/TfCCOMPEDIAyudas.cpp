// The purchase-order window's aids around the lines: the extended description in the text
// viewer, the next line after a new one is saved, the receipts of a line, and whether the order
// has attached documents.
#include "purchasing/orders/windows/TfCCOMPEDI.h"

#include "core/data/components/TXOQTable.h"
#include "core/grid/TXOQDBGrid.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/grid/DBGrid.h"
#include "purchasing/orders/TMDCompras.h"

#include <stdexcept>

void TfCCOMPEDI::CrearAyudasLineas()
{
    ActivarDescripcionAmpliada();
    VerDetalleCantidadRecibida1 = new TMenuItem(this, QStringLiteral("Ver &Detalle de Cantidad Recibida"));
    VerDetalleCantidadRecibida1->SetName(QStringLiteral("VerDetalleCantidadRecibida1"));
    VerDetalleCantidadRecibida1->OnClick = [this](QObject* s) { VerDetalleCantidadRecibida1Click(s); };
    // On the grid's pop-up menu, next to the segregation and all-line items.
    PopupMenu1->Items()->Add(VerDetalleCantidadRecibida1);
    // "Conforme" saves first (the window's own command); a new line saved then starts the next.
    connect(pbConforme, &QPushButton::pressed, this, [this] { m_lineaNuevaGrabada = false; });
    connect(pbConforme, &QPushButton::clicked, this, [this] { SeguirConLineaNueva(); });
}

void TfCCOMPEDI::SeguirConLineaNueva()
{
    if (!m_lineaNuevaGrabada || EditandoLinea())
        return;
    m_lineaNuevaGrabada = false;
    try {
        Table2->Append();
    } catch (const std::exception&) {
        return;
    }
    DBGrid1->setFocus();
}

void TfCCOMPEDI::VerDetalleCantidadRecibida1Click(QObject*)
{
    if (!Table2->Active() || Table2->IsEmpty())
        return;
    m_compras->VerDetalleCantidadRecibida(PedidoActual(), LineaActual());
}
