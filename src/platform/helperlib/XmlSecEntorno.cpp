#include "platform/helperlib/XmlSecEntorno.h"

#include <libxml/parser.h>
#include <xmlsec/base64.h>
#include <xmlsec/crypto.h>
#include <xmlsec/errors.h>
#include <xmlsec/xmlsec.h>

#include <mutex>

namespace xmlsecentorno
{

bool Inicializar(const char** error)
{
    static const char* fallo = nullptr;
    static std::once_flag una;
    std::call_once(una, [] {
        xmlInitParser();
        if (xmlSecInit() < 0) {
            fallo = "xmlsec no se puede inicializar";
            return;
        }
        if (xmlSecCheckVersion() != 1) {
            fallo = "la versión de xmlsec no es compatible";
            return;
        }
        if (xmlSecCryptoAppInit(nullptr) < 0 || xmlSecCryptoInit() < 0) {
            fallo = "el motor criptográfico de xmlsec no se puede inicializar";
            return;
        }
        // Signature values are chained by their first characters: no line breaks in Base64
        // (xmlsec needs a positive line length, so one longer than any value it writes).
        xmlSecBase64SetDefaultLineSize(1 << 24);
        // Failures come back to the callers as texts; nothing goes to the terminal.
        xmlSecErrorsDefaultCallbackEnableOutput(0);
    });
    if (error)
        *error = fallo;
    return fallo == nullptr;
}

} // namespace xmlsecentorno
