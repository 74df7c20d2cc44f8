#include "core/dialogs/RegistroDialogos.h"

#include "core/dialogs/TfGENECPRO.h"
#include "core/dialogs/TfGENEPREV.h"
#include "core/shell/framework/RegistroClases.h"

void RegistrarDialogos()
{
    RegistrarClaseVentana<TfGENEPREV>(QStringLiteral("TfGENEPREV"));
    RegistrarClaseVentana<TfGENECPRO>(QStringLiteral("TfGENECPRO"));
}
