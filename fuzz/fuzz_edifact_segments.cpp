// EDIFACT interchanges of any content (UNA, release characters, line ends anywhere): the segment
// reader never fails and what it answers holds together (a tag and element lists for each).
#include "FuzzSupport.h"
#include "edi/messages/SegmentosEDI.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AplicacionFuzz();
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const TSegmentoEDI& s : SegmentosEDIFACT(texto)) {
        for (int e = 1; e <= s.Elementos.size(); ++e)
            if (s.Elementos[e - 1].isEmpty() || s.Valor(e, 0) != s.Elementos[e - 1].first())
                std::abort();
        if (!s.Valor(s.Elementos.size() + 1).isEmpty())
            std::abort();
    }
    return 0;
}
