/*
 * Registers the purchasing server objects, the initial parameter rows and, each under its class
 * name, the factories that create the three data modules.
 */
#include "purchasing/orders/RegistroModuloCompras.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/module/RegistroModulos.h"
#include "purchasing/orders/ParametrosCompras.h"
#include "purchasing/orders/TMDCompras.h"
#include "purchasing/orders/TMDComprasExt.h"
#include "purchasing/orders/TMDOfProveedor.h"
#include "purchasing/orders/TotalesPedidoC.h"

void RegistrarModuloCompras()
{
    RegistrarObjetosServidorCompras();
    RegistrarParametrosCompras();
    auto& registro = TRegistroModulos::Instance();
    // The session is read inside the lambda, so the module gets the database the session holds
    // when the factory runs, not the one it held at registration.
    registro.RegistrarModulo(QStringLiteral("TMDCompras"),
                             [](QObject* Owner) { return new TMDCompras(SesionDatos()->Database, Owner); });
    registro.RegistrarModulo(QStringLiteral("TMDComprasExt"),
                             [](QObject* Owner) { return new TMDComprasExt(Owner); });
    registro.RegistrarModulo(QStringLiteral("TMDOfProveedor"),
                             [](QObject* Owner) { return new TMDOfProveedor(SesionDatos()->Database, Owner); });
}
