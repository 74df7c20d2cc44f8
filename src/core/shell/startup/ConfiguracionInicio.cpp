#include "core/shell/startup/ConfiguracionInicio.h"

QString TConfiguracionInicio::Valor(const QString& clave, const QString& porDefecto) const
{
    const auto it = Claves.constFind(clave.toLower());
    return it == Claves.constEnd() ? porDefecto : it.value();
}

TConfiguracionInicio& ConfiguracionInicio()
{
    static TConfiguracionInicio instancia;
    return instancia;
}
