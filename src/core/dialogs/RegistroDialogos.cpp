#include "core/dialogs/RegistroDialogos.h"

#include "core/dialogs/TfGENECUSR.h"
#include "core/dialogs/TfGENEDIAG.h"
#include "core/dialogs/TfGENEPARA.h"
#include "core/shell/framework/RegistroClases.h"

void RegistrarDialogos()
{
    RegistrarClaseVentana<TfGENECUSR>(QStringLiteral("TfGENECUSR"));
    RegistrarClaseVentana<TfGENEPARA>(QStringLiteral("TfGENEPARA"));
    RegistrarClaseVentana<TfGENEDIAG>(QStringLiteral("TfGENEDIAG"));
    InstalarDiagnosticoInstalacion();
}
