#include "core/web/RegistroWeb.h"

#include "core/dialogs/NavegadorIncrustado.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/web/NavegadorWeb.h"
#include "core/web/TfGENEDASH.h"
#include "core/web/TfGENEWCRM.h"
#include "core/web/TfGENEWEBB.h"

void RegistrarWeb()
{
    RegistrarClaseVentana<TfGENEDASH>(QStringLiteral("TfGENEDASH"));
    RegistrarClaseVentana<TfGENEWEBB>(QStringLiteral("TfGENEWEBB"));
    RegistrarClaseVentana<TfGENEWCRM>(QStringLiteral("TfGENEWCRM"));
    FabricaNavegadorIncrustado() = [](QWidget* Padre) -> TNavegadorIncrustado* {
        return new TNavegadorWeb(Padre);
    };
}
