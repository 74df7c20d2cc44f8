/*
 * Installs the source of the web services' proxy setting and then has each SOAP binding register
 * itself. The proxy goes in as a function, not as a value, so installing it reads no
 * configuration. It belongs at start-up, before a binding is used.
 */
#include "webservices/soap/RegistroBindingsSoap.h"

#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/net/HTTPClient.h"
#include "webservices/soap/SWEBSecurity.h"
#include "webservices/soap/SerASM.h"
#include "webservices/soap/SerCAPTOR.h"
#include "webservices/soap/SerClsWSConsulta.h"
#include "webservices/soap/SerClsWSEntrada.h"
#include "webservices/soap/SerDACHSER.h"
#include "webservices/soap/SerDHLExpressRateBook.h"
#include "webservices/soap/SerLANGARRI.h"
#include "webservices/soap/SerMRW.h"
#include "webservices/soap/SerNACEX.h"
#include "webservices/soap/SerSENDING.h"
#include "webservices/soap/SerSEUR.h"
#include "webservices/soap/SerSEUR2.h"
#include "webservices/soap/SerSEURPrint.h"
#include "webservices/soap/SerTOURLINE.h"
#include "webservices/soap/SerXPO.h"

// The setting is trimmed, so one made of blanks counts as empty.
void RegistrarBindingsSoap()
{
    // Read when a client is made, after the configuration file has been read.
    InstalarFuenteProxyServiciosWeb(
        [] { return ConfiguracionInicio().Valor(QStringLiteral("ProxyServiciosWeb")).trimmed(); });
    // Each binding is registered by name, with nothing to discover them: a new one needs its
    // header above and its own call in this list.
    SWEBSecurity::RegistrarSWEBSecurity();
    SerASM::RegistrarSerASM();
    SerCAPTOR::RegistrarSerCAPTOR();
    SerClsWSConsulta::RegistrarSerClsWSConsulta();
    SerClsWSEntrada::RegistrarSerClsWSEntrada();
    SerDACHSER::RegistrarSerDACHSER();
    SerDHLExpressRateBook::RegistrarSerDHLExpressRateBook();
    SerLANGARRI::RegistrarSerLANGARRI();
    SerMRW::RegistrarSerMRW();
    SerNACEX::RegistrarSerNACEX();
    SerSENDING::RegistrarSerSENDING();
    SerSEUR::RegistrarSerSEUR();
    SerSEUR2::RegistrarSerSEUR2();
    SerSEURPrint::RegistrarSerSEURPrint();
    SerTOURLINE::RegistrarSerTOURLINE();
    SerXPO::RegistrarSerXPO();
}
