// Answers of ASM, LANGARRI and SENDING of any content, as the carrier module reads them. The
// first byte chooses the reader: an ASM answer document, a LANGARRI booking or label document,
// or a SENDING booking text. A read answers "Error: ..." or fills what it promises; a text that
// is no XML is refused only by an exception of the SOAP runtime. A crash (or a sanitizer report)
// is a finding.
#include "webservices/TMDServiciosWeb.h"

#include "platform/net/soap/SoapErrores.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray resto(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    try {
        switch (data[0] % 4) {
        case 0: {
            TMDServiciosWeb_RespuestaASM r;
            const QString error = TMDServiciosWeb::LeerRespuestaASM(resto, r);
            if (!error.isEmpty() && (!error.startsWith(QLatin1String("Error: ")) || !r.CodExp.isEmpty()))
                std::abort();
            break;
        }
        case 1: {
            QString albaran, barras;
            const QString error = TMDServiciosWeb::LeerAltaLANGARRI(resto, albaran, barras);
            if (error.isEmpty() == albaran.isEmpty() || (!error.isEmpty() && !error.startsWith(QLatin1String("Error: "))))
                std::abort();
            break;
        }
        case 2: {
            int anterior = -1;
            for (const auto& [k, pdf] : TMDServiciosWeb::EtiquetasLANGARRI(resto)) {
                if (k <= anterior)
                    std::abort();
                anterior = k;
            }
            break;
        }
        default: {
            const QString respuesta = QString::fromUtf8(resto);
            QString numero;
            const QString error = TMDServiciosWeb::LeerAltaSENDING(respuesta, numero);
            if (error.isEmpty() == numero.isEmpty() || (!error.isEmpty() && error != QStringLiteral("Error: ") + respuesta))
                std::abort();
            if (!numero.isEmpty() && !respuesta.toUpper().contains(QLatin1String("OK")))
                std::abort();
            break;
        }
        }
    } catch (const soap::ESoap&) {
        return 0;
    }
    return 0;
}
