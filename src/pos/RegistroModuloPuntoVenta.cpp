/*
 * Registers a maker: SesionDatos()->Database is read when the registry calls it, and
 * ModuloDatosCreate runs before the module is handed over.
 */
#include "pos/RegistroModuloPuntoVenta.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/module/RegistroModulos.h"
#include "pos/TMDPuntoVenta.h"

void RegistrarModuloPuntoVenta()
{
    TRegistroModulos::Instance().RegistrarModulo(QStringLiteral("TMDPuntoVenta"), [](QObject* Owner) {
        auto* modulo = new TMDPuntoVenta(SesionDatos()->Database, Owner);
        modulo->ModuloDatosCreate();
        return modulo;
    });
}
