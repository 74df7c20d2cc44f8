/*
 * Reuses an existing module wherever it can, so only the last fallback allocates one.
 */
#include "stock/ModuloAlmacenVentana.h"

#include "stock/TMDAlmacen.h"

TMDAlmacen* ModuloAlmacenVentana(TMDAlmacen* Dado, QObject* Owner)
{
    if (Dado)
        return Dado;
    if (TMDAlmacen* global = MDAlmacen())
        return global;
    return new TMDAlmacen(Owner);
}
