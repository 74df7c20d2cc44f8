/*
 * Ties the name TfALMAARTI to its class for creation by text.
 */
#include "stock/articulos/RegistroArticulos.h"

#include "core/shell/framework/RegistroClases.h"
#include "stock/articulos/TfALMAARTI.h"

void RegistrarArticulos()
{
    RegistrarClaseVentana<TfALMAARTI>(QStringLiteral("TfALMAARTI"));
}
