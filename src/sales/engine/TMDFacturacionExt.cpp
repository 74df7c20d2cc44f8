/*
 * Names the companion object and tests a routine's name, wrapped in colons so that only whole
 * names match.
 */
#include "sales/engine/TMDFacturacionExt.h"

TMDFacturacionExt::TMDFacturacionExt(QObject* Owner) : QObject(Owner)
{
    setObjectName(QStringLiteral("MDFacturacionExt"));
}

bool EsRutinaTransportistaPersonalizada(const QString& Rutina)
{
    static const QString kPersonalizadas;
    return kPersonalizadas.contains(QLatin1Char(':') + Rutina + QLatin1Char(':'));
}
