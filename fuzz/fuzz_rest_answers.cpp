// Answers of the carriers' REST services of any content, as the REST request reads them: the
// first two bytes are the HTTP status, the rest the body. The text is always kept; a JSON body
// is kept as an object or an array, never both; any other JSON value is refused with the one
// error the request turns into status -1. What is kept is sent back as a request body would be
// and reads back the same. A crash (or a sanitizer report) is a finding.
#include "webservices/TMDServiciosWeb.h"

#include <cstdlib>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int estado = data[0] * 256 + data[1];
    const QByteArray cuerpo(reinterpret_cast<const char*>(data) + 2, qsizetype(size - 2));
    TMDServiciosWeb_RespuestaServicioWeb r;
    try {
        TMDServiciosWeb::LeerRespuestaREST(estado, cuerpo, r);
    } catch (const std::runtime_error&) {
        if (r.JSONContent || r.JSONContentArray)
            std::abort();
        return 0;
    }
    if (r.StatusCode != estado || r.StringContent != QString::fromUtf8(cuerpo))
        std::abort();
    if (r.JSONContent && r.JSONContentArray)
        std::abort();
    if ((r.JSONContent && !r.JSONContent->is_object()) || (r.JSONContentArray && !r.JSONContentArray->is_array()))
        std::abort();
    const auto& json = r.JSONContent ? r.JSONContent : r.JSONContentArray;
    if (json) {
        const QByteArray enviado = TMDServiciosWeb::CuerpoREST(*json);
        for (const char c : enviado)
            if (static_cast<unsigned char>(c) > 127)
                std::abort();
        TMDServiciosWeb_RespuestaServicioWeb otra;
        TMDServiciosWeb::LeerRespuestaREST(estado, enviado, otra);
        const auto& vuelta = otra.JSONContent ? otra.JSONContent : otra.JSONContentArray;
        if (!vuelta || *vuelta != *json)
            std::abort();
    }
    return 0;
}
