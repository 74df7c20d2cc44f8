#include "platform/report/EstilosImpresion.h"

namespace
{

// System colours are 0x80000000 + the index of the desktop element.
TColor ColorDelSistema(int indice)
{
    switch (indice) {
    case 5:  // window background
    case 14: // highlighted text
        return 0xFFFFFF;
    case 4:  // menu
    case 15: // button face
        return 0xF0F0F0;
    case 13: // highlight
        return 0xD77800;
    case 16: // button shadow
    case 17: // grey text
        return 0xA0A0A0;
    default: // window text, button text, captions ...
        return 0x000000;
    }
}

} // namespace

TColor ColorToRGB(TColor color)
{
    if (color < 0)
        return ColorDelSistema(color & 0xFF);
    return color & 0xFFFFFF;
}
