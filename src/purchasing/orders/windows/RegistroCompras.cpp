#include "purchasing/orders/windows/RegistroCompras.h"

#include "core/shell/framework/RegistroClases.h"

void RegistrarCompras()
{
    // Each purchasing window enters here with RegistrarClaseVentana<T>(...) as it is built.
}
