#include "sales/invoices/RegistroFacturas.h"

#include "core/shell/framework/RegistroClases.h"
#include "sales/invoices/TfFACTHFAC.h"
#include "sales/invoices/TfFACTBIRR.h"
#include "sales/invoices/TfFACTCALB.h"
#include "sales/invoices/TfFACTCDCA.h"
#include "sales/invoices/TfFACTCFAC.h"
#include "sales/invoices/TfFACTLFAC.h"

// One line per window or data module of the area; the menu opens a command only once its class
// is registered here.
void RegistrarFacturas()
{
    RegistrarClaseVentana<TfFACTHFAC>(QStringLiteral("TfFACTHFAC"));
    RegistrarClaseVentana<TfFACTCFAC>(QStringLiteral("TfFACTCFAC"));
    RegistrarClaseVentana<TfFACTCALB>(QStringLiteral("TfFACTCALB"));
    RegistrarClaseVentana<TfFACTCDCA>(QStringLiteral("TfFACTCDCA"));
    RegistrarClaseVentana<TfFACTBIRR>(QStringLiteral("TfFACTBIRR"));
    RegistrarClaseVentana<TfFACTLFAC>(QStringLiteral("TfFACTLFAC"));
}
