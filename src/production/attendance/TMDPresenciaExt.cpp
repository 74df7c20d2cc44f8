/*
 * Finds the companion in the module registry under its class name, while the object's own name
 * goes without the leading T.
 */
#include "production/attendance/TMDPresenciaExt.h"

#include "core/data/module/RegistroModulos.h"

TMDPresenciaExt* MDPresenciaExt()
{
    return TRegistroModulos::Instance().InstanciaDe<TMDPresenciaExt>(QStringLiteral("TMDPresenciaExt"));
}

TMDPresenciaExt::TMDPresenciaExt(QObject* Owner) : QObject(Owner)
{
    setObjectName(QStringLiteral("MDPresenciaExt"));
}

void TMDPresenciaExt::TraspasarMarcajeAProduccion(int, int, const QString&) {}
