#include "sales/quotes/RegistroOfertas.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/module/RegistroModulos.h"
#include "sales/quotes/TMDOfertas.h"

void RegistrarOfertas()
{
    TRegistroModulos::Instance().RegistrarModulo(
        QStringLiteral("TMDOfertas"), [](QObject* Owner) { return new TMDOfertas(SesionDatos()->Database, Owner); });
}
