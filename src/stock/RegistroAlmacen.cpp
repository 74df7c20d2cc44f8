#include "stock/RegistroAlmacen.h"

#include "core/data/module/RegistroModulos.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "stock/TMDAlmacen.h"
#include "stock/TMDAlmacenExt.h"

void RegistrarAlmacen()
{
    RegistrarObjetosServidorAlmacen();
    auto& registro = TRegistroModulos::Instance();
    registro.RegistrarModulo(QStringLiteral("TMDAlmacen"),
                             [](QObject* Owner) { return new TMDAlmacen(Owner); });
    registro.RegistrarModulo(QStringLiteral("TMDAlmacenExt"),
                             [](QObject* Owner) { return new TMDAlmacenExt(Owner); });
}
