/*
 * Makes the form TfGENELIMP available under its class name.
 */
#include "print/RegistroImpresion.h"

#include "core/shell/framework/RegistroClases.h"
#include "print/TfGENELIMP.h"

void RegistrarImpresion()
{
    RegistrarClaseVentana<TfGENELIMP>(QStringLiteral("TfGENELIMP"));
}
