/*
 * Turns a series code into its range of numbers, picks the series of a number, and inverts that
 * pick into the stretches of numbers whose series a predicate accepts. The inversion asks the same
 * chooser about sample numbers, so both directions follow one rule.
 */
#include "platform/db/SqlSeriesRange.h"

#include <QString>
#include <algorithm>
#include <limits>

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
    // Code 12 with 5 digits gives 12000 to 12999. Code 123456 with 4 digits gives 1234 to 1234
    // when cut, and 123456 to 123456 when kept.
    const qsizetype kept = longCode == TSeriesLongCode::Keep ? std::max<qsizetype>(c.size(), d) : d;
    const QString head = c.left(kept);
    const qsizetype fill = std::max<qsizetype>(0, kept - head.size());
    return {(head + QString(fill, QLatin1Char('0'))).toLongLong(),
            (head + QString(fill, QLatin1Char('9'))).toLongLong()};
}

qint64 SeriesOfNumber(const QList<TSeriesRow>& series, qint64 number, const QString& function)
{
    qint64 best = 0;
    qsizetype bestLength = -1;
    for (const TSeriesRow& s : series) {
        const bool functionOk = function.isEmpty() || s.function.isEmpty() ||
                                s.function.startsWith(function, Qt::CaseInsensitive);
        if (!functionOk || !SeriesRange(s.code, s.digits).Holds(number))
            continue;
        const qsizetype length = QString::number(s.code).size();
        // The lower code wins a tie in length, so the answer does not depend on the order of the
        // rows.
        if (length > bestLength || (length == bestLength && s.code < best)) {
            best = s.code;
            bestLength = length;
        }
    }
    return best;
}

QList<TSeriesRange> NumbersOfSeries(const QList<TSeriesRow>& series, const QString& function,
                                    const std::function<bool(qint64 code)>& wanted)
{
    // Between two consecutive ends of ranges the series holding a number do not change, and so
    // neither does the choice: one number of each stretch answers for all of it.
    constexpr qint64 kFirst = std::numeric_limits<qint64>::min();
    constexpr qint64 kLast = std::numeric_limits<qint64>::max();
    QList<qint64> starts{kFirst};
    for (const TSeriesRow& s : series) {
        const TSeriesRange r = SeriesRange(s.code, s.digits);
        starts << r.from;
        // A range that ends at the largest qint64 has no number after it, and adding 1 would
        // overflow.
        if (r.to < kLast)
            starts << r.to + 1;
    }
    std::sort(starts.begin(), starts.end());
    // A repeated start would make a stretch that ends one before it begins.
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    QList<TSeriesRange> stretches;
    for (qsizetype i = 0; i < starts.size(); ++i) {
        if (!wanted(SeriesOfNumber(series, starts[i], function)))
            continue;
        const qint64 to = i + 1 < starts.size() ? starts[i + 1] - 1 : kLast;
        // Adjacent accepted stretches become one. The addition cannot overflow, since only the
        // last stretch ends at kLast.
        if (!stretches.isEmpty() && stretches.last().to + 1 == starts[i])
            stretches.last().to = to;
        else
            stretches << TSeriesRange{starts[i], to};
    }
    return stretches;
}
