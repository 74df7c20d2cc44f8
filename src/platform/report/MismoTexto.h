#pragma once

#include <QString>

// The same text, found at once when both share their characters (a value's text and the lines
// made from it, a font's name copied from element to element). Inline: a listing asks it
// several times a cell, mostly of texts shared. Two texts of one length told apart by their
// last character go without the call that compares them whole: a column's values often differ
// only at their end (a name or a reference and its number).
Q_ALWAYS_INLINE bool MismoTexto(const QString& a, const QString& b)
{
    const qsizetype n = a.size();
    if (n != b.size())
        return false;
    if (a.constData() == b.constData())
        return true;
    return (n == 0 || a.constData()[n - 1] == b.constData()[n - 1]) && a == b;
}
