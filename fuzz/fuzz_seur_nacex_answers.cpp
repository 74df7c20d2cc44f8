// Answers of SEUR and NACEX of any content, as the carrier module reads them. The first byte
// chooses the reader: a SEUR pick-up answer (an XML text), a SEUR catalogue answer (the "out"
// element of infoServicio), or a NACEX booking array (texts separated by line feeds). A read
// answers "Error: ..." or fills what it promises; a text that is no XML is refused only by an
// exception of the SOAP runtime. A crash (or a sanitizer report) is a finding.
#include "webservices/TMDServiciosWeb.h"

#include "platform/net/soap/SoapTipos.h"
#include "platform/net/soap/SoapXml.h"

#include <cstdlib>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray resto(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    switch (data[0] % 3) {
    case 0: {
        QString numero, lineas;
        QString error;
        try {
            error = TMDServiciosWeb::LeerRecogidaSEUR(QString::fromUtf8(resto), numero, lineas);
        } catch (const soap::ESoap&) {
            return 0;
        }
        if (!error.isEmpty() && (!error.startsWith(QLatin1String("Error: ")) || !numero.isEmpty() || !lineas.isEmpty()))
            std::abort();
        if (!lineas.isEmpty() && !lineas.endsWith(QLatin1String("\r\n")))
            std::abort();
        break;
    }
    case 1: {
        soap::TVariante filas;
        try {
            filas = soap::LeerVariante(soap::TDocumentoXml::Leer(resto, 1 << 20).Raiz());
        } catch (const soap::ESoap&) {
            return 0;
        }
        const QString r = TMDServiciosWeb::LineasServiciosSEUR(filas);
        if (filas.Lista.empty() != r.isEmpty())
            std::abort();
        break;
    }
    default: {
        std::vector<QString> alta;
        if (!resto.isEmpty())
            for (const QByteArray& t : resto.split('\n'))
                alta.push_back(QString::fromUtf8(t));
        QString codigo, expedicion, id;
        const QString error = TMDServiciosWeb::LeerAltaNACEX(alta, codigo, expedicion, id);
        if (error.isEmpty() != (!alta.empty() && alta[0] != QLatin1String("ERROR")))
            std::abort();
        if (error.isEmpty() && (codigo != alta[0] || !id.endsWith(QStringLiteral("NumeroExpedicion=") + expedicion)))
            std::abort();
        break;
    }
    }
    return 0;
}
