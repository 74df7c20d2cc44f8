#include "sales/invoices/RegistroFacturas.h"

#include "core/shell/framework/RegistroClases.h"
#include "sales/invoices/TfFACTAFAC.h"

// One line per window or data module of the area; the menu opens a command only once its class
// is registered here.
void RegistrarFacturas()
{
    RegistrarClaseVentana<TfFACTAFAC>(QStringLiteral("TfFACTAFAC"));
}
