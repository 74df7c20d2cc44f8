// Link codes of receipt lines ("OF:55/2", "OT:7", "UC:7/3") of any content, typed or read from
// an imported file: a code read valid names its prefix and a positive order, and reads the same
// again written back; a crash is a finding.
#include "FuzzSupport.h"
#include "purchasing/receipts/EnlaceRecepcion.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const TEnlaceRecepcion e = TEnlaceRecepcion::Leer(TextoFuzz(data, size));
    if (!e.Valido)
        return 0;
    if (e.Prefijo.size() != 3 || e.Orden <= 0)
        std::abort();
    QString escrito = e.Prefijo + QString::number(e.Orden);
    if (e.ConSecuencia)
        escrito += QLatin1Char('/') + QString::number(e.Secuencia);
    const TEnlaceRecepcion otra = TEnlaceRecepcion::Leer(escrito);
    if (!otra.Valido || otra.Prefijo != e.Prefijo || otra.Orden != e.Orden ||
        otra.ConSecuencia != e.ConSecuencia || otra.Secuencia != e.Secuencia)
        std::abort();
    return 0;
}
