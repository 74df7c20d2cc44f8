#include "webservices/soap/RegistroBindingsSoap.h"

#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/net/HTTPClient.h"
#include "webservices/soap/SWEBSecurity.h"

void RegistrarBindingsSoap()
{
    // Read when a client is made, after the configuration file has been read.
    InstalarFuenteProxyServiciosWeb(
        [] { return ConfiguracionInicio().Valor(QStringLiteral("ProxyServiciosWeb")).trimmed(); });
    SWEBSecurity::RegistrarSWEBSecurity();
}
