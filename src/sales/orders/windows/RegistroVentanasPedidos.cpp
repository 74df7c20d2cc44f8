#include "sales/orders/windows/RegistroVentanasPedidos.h"

#include "core/shell/framework/RegistroClases.h"
#include "sales/orders/windows/TfPEDICOMP.h"
#include "sales/orders/windows/TfPEDIIOFE.h"

void RegistrarVentanasPedidos()
{
    RegistrarClaseVentana<TfPEDICOMP>(QStringLiteral("TfPEDICOMP"));
    RegistrarClaseVentana<TfPEDIIOFE>(QStringLiteral("TfPEDIIOFE"));
}
