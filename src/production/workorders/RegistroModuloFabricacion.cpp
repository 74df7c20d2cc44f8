/*
 * Hands the shared module registry a factory for each data module rather than an object, so
 * nothing is built until the registry calls one with its Owner.
 */
#include "production/workorders/RegistroModuloFabricacion.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/module/RegistroModulos.h"
#include "production/workorders/MaterialesRecepcionOT.h"
#include "production/workorders/ParametrosFabricacion.h"
#include "production/workorders/TMDFabricacion.h"
#include "production/workorders/TMDFabricacionExt.h"

void RegistrarModuloFabricacion()
{
    RegistrarParametrosFabricacion();
    auto& registro = TRegistroModulos::Instance();
    // The session's database is read when the factory runs, not at registration.
    registro.RegistrarModulo(QStringLiteral("TMDFabricacion"),
                             [](QObject* Owner) { return new TMDFabricacion(SesionDatos()->Database, Owner); });
    registro.RegistrarModulo(QStringLiteral("TMDFabricacionExt"),
                             [](QObject* Owner) { return new TMDFabricacionExt(Owner); },
                             TMomentoModulo::TrasVentanaLanzamiento);
    InstalarMaterialesRecepcionOT();
}
