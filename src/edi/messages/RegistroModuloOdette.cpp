/*
 * Registers a factory for "TMDOdette" that takes the session's database when it runs and calls
 * ModuloDatosCreate before returning the module.
 */
#include "edi/messages/RegistroModuloOdette.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/module/RegistroModulos.h"
#include "edi/messages/TMDOdette.h"

void RegistrarModuloOdette()
{
    TRegistroModulos::Instance().RegistrarModulo(QStringLiteral("TMDOdette"), [](QObject* Owner) {
        auto* modulo = new TMDOdette(SesionDatos()->Database, Owner);
        modulo->ModuloDatosCreate();
        return modulo;
    });
}
