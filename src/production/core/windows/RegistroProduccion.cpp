#include "production/core/windows/RegistroProduccion.h"

#include "core/shell/framework/RegistroClases.h"
#include "production/core/windows/TfPRODLANZ.h"
#include "production/core/windows/TfPRODORDA.h"

void RegistrarProduccion()
{
    RegistrarClaseVentana<TfPRODLANZ>(QStringLiteral("TfPRODLANZ"));
    // Not on the menu: the sales-order windows open it on an order line.
    RegistrarClaseVentana<TfPRODORDA>(QStringLiteral("TfPRODORDA"));
}
