#pragma once

#include <QString>

// The same text, found at once when both share their characters (a value's text and the lines
// made from it, a font's name copied from element to element). Inline: a listing asks it
// several times a cell, mostly of texts shared.
Q_ALWAYS_INLINE bool MismoTexto(const QString& a, const QString& b)
{
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}
