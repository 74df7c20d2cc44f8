#include "production/core/windows/RegistroProduccion.h"

void RegistrarProduccion()
{
}
