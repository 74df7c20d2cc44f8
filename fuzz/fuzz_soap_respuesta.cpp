// SOAP answers of any content through the runtime's reading of an answer, as a call reads it:
// envelope and fault, the WS-Security records as the result, a Timestamp as the typed fault
// detail, and every element read as anyType and as an XML fragment. A SOAP error is an
// answer; a crash or a leak is a finding.
#include "FuzzSupport.h"
#include "webservices/soap/SWEBSecurity.h"

namespace
{
void Recorrer(const soap::TNodo& nodo, int profundidad)
{
    if (profundidad > 30)
        return;
    (void)soap::LeerVariante(nodo);
    (void)nodo.Fragmento();
    (void)nodo.EsNil();
    (void)nodo.TipoXsi();
    for (const soap::TNodo& hijo : nodo.Elementos())
        Recorrer(hijo, profundidad + 1);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AplicacionFuzz();
    const QByteArray texto(reinterpret_cast<const char*>(data), qsizetype(size));
    soap::TClienteSoap::TLlamada llamada;
    llamada.Respuesta = [](const soap::TNodo& n) {
        SWEBSecurity::Security s;
        SWEBSecurity::LeerContenido(n, s);
        SWEBSecurity::Timestamp t;
        SWEBSecurity::LeerContenido(n, t);
        if (t.Created)
            (void)t.Created->AQDateTime();
        Recorrer(n, 0);
    };
    llamada.Fallo = [](const soap::TNodo& n) -> std::any {
        SWEBSecurity::Timestamp t;
        SWEBSecurity::LeerContenido(n, t);
        return t;
    };
    for (int estado : {200, 500}) {
        try {
            soap::LeerRespuestaSoap(texto, estado, llamada, QStringLiteral("Fuzz"), 1 << 20,
                                    {QStringLiteral("secreto")});
        } catch (const soap::ESoap&) {
        }
    }
    return 0;
}
