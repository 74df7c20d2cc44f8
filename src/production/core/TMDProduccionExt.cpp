/*
 * Hands out the companion object that the module registry keeps under its class name, and answers
 * both hooks with constants that ignore their arguments, without touching the database.
 */
#include "production/core/TMDProduccionExt.h"

#include "core/data/module/RegistroModulos.h"

TMDProduccionExt* MDProduccionExt()
{
    return TRegistroModulos::Instance().InstanciaDe<TMDProduccionExt>(QStringLiteral("TMDProduccionExt"));
}

TMDProduccionExt::TMDProduccionExt(QObject* Owner) : QObject(Owner)
{
    setObjectName(QStringLiteral("MDProduccionExt"));
}

QVariantList TMDProduccionExt::SituacionOperacionVar(int, int, const QString&, const QDateTime&) const
{
    return {QVariant()};
}

double TMDProduccionExt::TiempoMaximoOperacion(const QString&) const
{
    return 0;
}
