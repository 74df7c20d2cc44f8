#include "platform/db/SqlSeriesRange.h"

#include <QString>
#include <algorithm>

bool ValidSeriesDigits(int digits)
{
    return digits >= 4 && digits <= 9;
}

int SeriesDigits(int digits)
{
    return ValidSeriesDigits(digits) ? digits : 9;
}

TSeriesRange SeriesRange(qint64 code, int digits, TSeriesLongCode longCode)
{
    const int d = SeriesDigits(digits);
    const QString c = QString::number(code);
    const qsizetype kept = longCode == TSeriesLongCode::Keep ? std::max<qsizetype>(c.size(), d) : d;
    const QString head = c.left(kept);
    const qsizetype fill = std::max<qsizetype>(0, kept - head.size());
    return {(head + QString(fill, QLatin1Char('0'))).toLongLong(),
            (head + QString(fill, QLatin1Char('9'))).toLongLong()};
}
