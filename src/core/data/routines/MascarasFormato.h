#pragma once
// The pictures users write into templates to format dates, times and texts, read with the
// program's fixed Spanish convention (dd/mm/yyyy, hh:mm:ss, Spanish month and day names).
// Numbers take the display formats of FieldText::FormatFloat.

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <stdexcept>

// A picture that does not fit the value it is given; what() is the text the user is shown.
class EErrorMascara : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A date-time through a picture: yyyy, yy, mmmm, mmm, mm, m, dddd, ddd, dd, d, hh, h, nn, n,
// ss, s, zzz, z (letters in any case); m or mm right after h or hh (with only separators
// between) is the minute; am/pm and a/p give a 12-hour clock; "/" and ":" the date and time
// separators; text between quotes copied; anything else copied. An empty picture: the date,
// then the time when it is not midnight.
QString FormatearMascaraFechaHora(const QString& Mascara, const QDateTime& FechaHora);

// A printf-like pattern over one argument: "%s" takes a text, "%d" an integer, each with an
// optional "-" (left-justified), a width and a ".precision" (a text cut to it, an integer
// zero-filled to that many digits); "%%" writes "%"; other text is copied; an empty pattern
// writes nothing. A specifier that does not fit the argument, a second specifier or one of
// another kind, or a width or precision over 65535, raises EErrorMascara.
QString FormatearPatronPrintf(const QString& Patron, const QVariant& Argumento);
