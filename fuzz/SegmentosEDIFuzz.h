#pragma once
// What both EDI segment fuzzers check of a reader's answer: every element has its components,
// its first component is what Valor answers, and no element is found past the last.
#include "FuzzSupport.h"
#include "edi/messages/SegmentosEDI.h"

#include <cstdlib>

inline void ComprobarSegmentosEDI(const QList<TSegmentoEDI>& Segmentos)
{
    for (const TSegmentoEDI& s : Segmentos) {
        for (int e = 1; e <= s.Elementos.size(); ++e)
            if (s.Elementos[e - 1].isEmpty() || s.Valor(e, 0) != s.Elementos[e - 1].first())
                std::abort();
        if (!s.Valor(int(s.Elementos.size()) + 1).isEmpty())
            std::abort();
    }
}

inline QString TextoEntradaEDI(const uint8_t* data, size_t size)
{
    AplicacionFuzz();
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}
