#include "sales/invoices/RegistroFacturas.h"

#include "core/shell/framework/RegistroClases.h"
#include "sales/invoices/TfFACTAFAC.h"
#include "sales/invoices/TfFACTFAC1.h"
#include "sales/invoices/TfFACTFAC2.h"

// One line per window or data module of the area; the menu opens a command only once its class
// is registered here.
void RegistrarFacturas()
{
    RegistrarClaseVentana<TfFACTAFAC>(QStringLiteral("TfFACTAFAC"));
    RegistrarClaseVentana<TfFACTFAC1>(QStringLiteral("TfFACTFAC1"));
    RegistrarClaseVentana<TfFACTFAC2>(QStringLiteral("TfFACTFAC2"));
}
