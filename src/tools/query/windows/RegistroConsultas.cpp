#include "tools/query/windows/RegistroConsultas.h"

#include "core/shell/framework/RegistroClases.h"
#include "tools/query/windows/TfGENECINF.h"
#include "tools/query/windows/TfGENECSQL.h"
#include "tools/query/windows/TfGENEEXPR.h"
#include "tools/query/windows/TfGENEGRAF.h"
#include "tools/query/windows/TfGENEUINF.h"
#include "tools/query/windows/TfGENEUSQL.h"

void RegistrarConsultas()
{
    RegistrarClaseVentana<TfGENECSQL>(QStringLiteral("TfGENECSQL"));
    RegistrarClaseVentana<TfGENEUSQL>(QStringLiteral("TfGENEUSQL"));
    // The "Informes" menu's custom reports run in it.
    RegistrarClaseVentana<TfGENEUINF>(QStringLiteral("TfGENEUINF"));
    // The "Informes" menu's "Configuración de Informes Personalizados".
    RegistrarClaseVentana<TfGENECINF>(QStringLiteral("TfGENECINF"));
    // The quotes' margin window opens it by this name.
    RegistrarClaseVentana<TfGENEEXPR>(QStringLiteral("TfGENEEXPR"));
    // The data module's chart hook opens it by this name.
    RegistrarClaseVentana<TfGENEGRAF>(QStringLiteral("TfGENEGRAF"));
}
