#include "production/workorders/windows/RegistroOrdenesTrabajo.h"

#include "core/shell/framework/RegistroClases.h"
#include "production/workorders/windows/TfFABRORDE.h"
#include "production/workorders/windows/TfFABRORDP.h"

void RegistrarOrdenesTrabajo()
{
    RegistrarClaseVentana<TfFABRORDE>(QStringLiteral("TfFABRORDE"));
    RegistrarClaseVentana<TfFABRORDP>(QStringLiteral("TfFABRORDP"));
}
