/*
 * Registers, in one call, the server objects, the starting row for PARAALMA and two module
 * factories keyed by class name.
 */
#include "stock/RegistroAlmacen.h"

#include "core/data/module/DatosIniciales.h"
#include "core/data/module/RegistroModulos.h"
#include "stock/ParametrosAlmacen.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "stock/TMDAlmacen.h"
#include "stock/TMDAlmacenExt.h"

void RegistrarAlmacen()
{
    RegistrarObjetosServidorAlmacen();
    // A new company's stock parameters start from the row their window would create.
    RegistrarRegistroInicial(QStringLiteral("PARAALMA"), ValoresParametrosAlmacenPorDefecto);
    auto& registro = TRegistroModulos::Instance();
    // The registry receives a factory, not an instance: each call of the lambda builds a new
    // module with the Owner it is given.
    registro.RegistrarModulo(QStringLiteral("TMDAlmacen"),
                             [](QObject* Owner) { return new TMDAlmacen(Owner); });
    registro.RegistrarModulo(QStringLiteral("TMDAlmacenExt"),
                             [](QObject* Owner) { return new TMDAlmacenExt(Owner); });
}
