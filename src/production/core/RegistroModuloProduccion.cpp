#include "production/core/RegistroModuloProduccion.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/module/RegistroModulos.h"
#include "production/core/ParametrosProduccion.h"
#include "production/core/TMDProduccion.h"
#include "production/core/TMDProduccionExt.h"

void RegistrarModuloProduccion()
{
    RegistrarParametrosProduccion();
    auto& registro = TRegistroModulos::Instance();
    registro.RegistrarModulo(QStringLiteral("TMDProduccion"),
                             [](QObject* Owner) { return new TMDProduccion(SesionDatos()->Database, Owner); });
    registro.RegistrarModulo(QStringLiteral("TMDProduccionExt"),
                             [](QObject* Owner) { return new TMDProduccionExt(Owner); });
}
