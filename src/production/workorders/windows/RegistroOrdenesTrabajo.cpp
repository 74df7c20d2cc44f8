/*
 * Associates seven window classes with their names in the window registry, all in one call.
 */
#include "production/workorders/windows/RegistroOrdenesTrabajo.h"

#include "core/shell/framework/RegistroClases.h"
#include "production/workorders/windows/TfFABRDMAT.h"
#include "production/workorders/windows/TfFABRLORD.h"
#include "production/workorders/windows/TfFABRORDE.h"
#include "production/workorders/windows/TfFABRORDP.h"
#include "production/workorders/windows/TfFABRPART.h"
#include "production/workorders/windows/TfFABRPMAT.h"
#include "production/workorders/windows/TfFABRVORD.h"

// Name and template argument are written separately and the compiler does not check that they
// agree, so renaming a class means changing both. A new window needs its include above and its own
// entry here.
void RegistrarOrdenesTrabajo()
{
    RegistrarClaseVentana<TfFABRORDE>(QStringLiteral("TfFABRORDE"));
    RegistrarClaseVentana<TfFABRORDP>(QStringLiteral("TfFABRORDP"));
    RegistrarClaseVentana<TfFABRPART>(QStringLiteral("TfFABRPART"));
    RegistrarClaseVentana<TfFABRPMAT>(QStringLiteral("TfFABRPMAT"));
    RegistrarClaseVentana<TfFABRDMAT>(QStringLiteral("TfFABRDMAT"));
    RegistrarClaseVentana<TfFABRVORD>(QStringLiteral("TfFABRVORD"));
    RegistrarClaseVentana<TfFABRLORD>(QStringLiteral("TfFABRLORD"));
}
