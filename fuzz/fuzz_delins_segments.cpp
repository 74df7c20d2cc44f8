// Received Odette DELINS and EDIFACT DELFOR files of any content read by the fixed-layout walk:
// it never fails, and every line it would store has finite quantities.
#include "FuzzSupport.h"
#include "edi/messages/LecturaMensajesEDI.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AplicacionFuzz();
    const QList<TSegmentoEDI> segmentos = SegmentosEDIFACT(TextoFuzz(data, size));
    for (const char* formato : {"DELINS", "DELFOR"})
        for (const TMensajeLeidoEDI& m : RecorrerDELINSDELFOR(segmentos, QLatin1String(formato)).Mensajes)
            for (const TAccionMensajeEDI& a : m.Acciones)
                if (!std::isfinite(a.Datos.Cantidad) || !std::isfinite(a.Datos.CantidadUltimoAlbaran))
                    std::abort();
    return 0;
}
