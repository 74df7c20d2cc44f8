#include "core/shell/startup/LineaComando.h"

#include "core/shell/startup/EncriptadorXOQ.h"

namespace
{
bool TienePrefijo(const QString& argumento)
{
    return argumento.size() >= 2 && argumento.at(1) == QLatin1Char('=');
}
} // namespace

TParametrosLineaComando TParametrosLineaComando::Parsear(const QStringList& argumentos)
{
    TParametrosLineaComando p;
    bool conPrefijos = false;
    for (const QString& argumento : argumentos) {
        if (!TienePrefijo(argumento))
            continue;
        // An argument with an unknown prefix is ignored, but it still rules out the
        // positional form.
        conPrefijos = true;
        const QChar letra = argumento.at(0).toUpper();
        const QString valor = argumento.mid(2);
        if (letra == QLatin1Char('U'))
            p.CodigoUsuarioInicio = valor;
        else if (letra == QLatin1Char('P'))
            p.ClaveUsuarioInicio = TEncriptadorXOQ::Desencriptar(valor);
        else if (letra == QLatin1Char('I'))
            p.ArchivoConfiguracionParametro = valor;
        else if (letra == QLatin1Char('T'))
            p.IdiomaInicio = valor;
    }
    if (!conPrefijos) {
        p.CodigoUsuarioInicio = argumentos.value(1);
        p.ClaveUsuarioInicio = TEncriptadorXOQ::Desencriptar(argumentos.value(2));
    }
    return p;
}
