// X12 interchanges of any content (ISA of any width, any separators and terminator): the segment
// reader never fails and what it answers holds together (a tag and element lists for each).
#include "SegmentosEDIFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ComprobarSegmentosEDI(SegmentosX12(TextoEntradaEDI(data, size)));
    return 0;
}
