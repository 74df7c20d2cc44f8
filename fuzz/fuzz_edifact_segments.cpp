// EDIFACT interchanges of any content (UNA, release characters, line ends anywhere): the segment
// reader never fails and what it answers holds together (a tag and element lists for each).
#include "SegmentosEDIFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ComprobarSegmentosEDI(SegmentosEDIFACT(TextoEntradaEDI(data, size)));
    return 0;
}
