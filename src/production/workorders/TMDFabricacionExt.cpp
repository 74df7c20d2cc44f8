/*
 * Finds the companion by name in the module registry and gives its hooks' fixed answers, which use
 * neither their arguments nor the database.
 */
#include "production/workorders/TMDFabricacionExt.h"

#include "core/data/module/RegistroModulos.h"

TMDFabricacionExt* MDFabricacionExt()
{
    return TRegistroModulos::Instance().InstanciaDe<TMDFabricacionExt>(QStringLiteral("TMDFabricacionExt"));
}

TMDFabricacionExt::TMDFabricacionExt(QObject* Owner) : QObject(Owner)
{
    setObjectName(QStringLiteral("MDFabricacionExt"));
}

QString TMDFabricacionExt::GradoAvanceUnidadCOM(int, const QString&) const
{
    return QStringLiteral("0");
}

QString TMDFabricacionExt::CrearPlantillaDesdeOT(int) const
{
    return {};
}
