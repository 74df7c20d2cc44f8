// Answers of the bank's virtual point of sale of any content, as the payment requests read
// them: the request's answer code, the refused status query's error code and the status text.
// A crash (or a sanitizer report) is a finding.
#include "FuzzSupport.h"
#include "sales/orders/RespuestasTPVVirtual.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString texto = TextoFuzz(data, size);
    const bool legible = RespuestasTPVVirtual::Legible(texto);
    const QString codigo = RespuestasTPVVirtual::CodigoSolicitud(texto);
    const QString error = RespuestasTPVVirtual::CodigoErrorConsulta(texto);
    const QString estado =
        RespuestasTPVVirtual::TextoConsulta(texto, [](const QString& c) { return QStringLiteral("texto ") + c; });
    // What is not legible gives nothing at all.
    if (!legible && (!codigo.isEmpty() || !error.isEmpty() || !estado.isEmpty()))
        std::abort();
    return 0;
}
