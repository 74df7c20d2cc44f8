#include "core/dialogs/RegistroDialogos.h"

#include "core/dialogs/TfGENEMDIA.h"
#include "core/shell/framework/RegistroClases.h"

void RegistrarDialogos()
{
    RegistrarClaseVentana<TfGENEMDIA>(QStringLiteral("TfGENEMDIA"));
}
