#pragma once

#include <QtGlobal>

// Drawing vocabulary shared by the print engine, the vector page model and the PDF writer.
// Colours are the platform's 24-bit values: red in the low byte, blue in the high byte;
// values with the high bit set name system colours (window text, button face ...).
using TColor = qint32;

namespace TFontStyle
{
enum : int { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
}
using TFontStyles = int;

enum class TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum class TBrushStyle {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;

// The RGB value of a colour; system colours are resolved to the values a standard desktop shows.
TColor ColorToRGB(TColor color);
