// Answers of any content to the REST carriers (SEUR REST, UPS, DHL Parcel, LOGISTICA), read as
// each carrier reads them: the first byte picks the reader, the next two are the HTTP status,
// the rest the body. Every reader answers empty or an "Error: " text, never throws, and only
// an answer of the expected status with what the carrier must give is a success. A crash (or a
// sanitizer report) is a finding.
#include "webservices/TMDServiciosWeb.h"

#include <cstdlib>
#include <stdexcept>

namespace
{
void Comprobar(bool Condicion)
{
    if (!Condicion)
        std::abort();
}

bool Valido(const QString& Resultado)
{
    return Resultado.isEmpty() || Resultado.startsWith(QLatin1String("Error: "));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const int lector = data[0] % 7;
    const int estado = data[1] * 256 + data[2];
    const QByteArray cuerpo(reinterpret_cast<const char*>(data) + 3, qsizetype(size - 3));
    TMDServiciosWeb_RespuestaServicioWeb r;
    try {
        TMDServiciosWeb::LeerRespuestaREST(estado, cuerpo, r);
    } catch (const std::runtime_error&) {
        return 0; // the request makes it status -1, which every reader refuses
    }
    QString a, b;
    QByteArray etiqueta;
    std::vector<QByteArray> etiquetas;
    TMDServiciosWeb_RespuestaLOGISTICA logistica;
    QString resultado;
    switch (lector) {
    case 0:
        resultado = TMDServiciosWeb::LeerAltaSEUR_REST(r, a, b);
        Comprobar(!resultado.isEmpty() || (estado == 201 && !a.isEmpty()));
        break;
    case 1:
        resultado = TMDServiciosWeb::LeerEtiquetasSEUR_REST(r, data[0] & 8, etiquetas);
        Comprobar(!resultado.isEmpty() || estado == 200);
        break;
    case 2:
        resultado = TMDServiciosWeb::LeerAltaUPS(r, a);
        Comprobar(!resultado.isEmpty() || (estado == 200 && !a.isEmpty()));
        break;
    case 3:
        resultado = TMDServiciosWeb::LeerEtiquetaUPS(r, etiqueta);
        Comprobar(!resultado.isEmpty() || estado == 200);
        break;
    case 4:
        resultado = TMDServiciosWeb::LeerAltaDHLParcel(r, a, etiqueta);
        Comprobar(!resultado.isEmpty() || (estado == 200 && !a.isEmpty()));
        break;
    case 5:
        resultado = TMDServiciosWeb::LeerRespuestaLOGISTICA(r, logistica);
        if (resultado.isEmpty())
            for (const auto& x : logistica.Expediciones)
                Comprobar(!x.Id.isEmpty());
        break;
    default:
        resultado = r.StatusCode == 200 ? QString() : TMDServiciosWeb::ErrorUPS(r);
        Comprobar(resultado.isEmpty() || !TMDServiciosWeb::ErrorSEUR_REST(r).isEmpty());
        Comprobar(Valido(TMDServiciosWeb::ErrorDHLParcel(r)));
        break;
    }
    Comprobar(Valido(resultado));
    return 0;
}
