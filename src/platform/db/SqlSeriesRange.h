#pragma once
// The one rule of a series' range of document numbers. A series code C numbers with D digits
// (D from 4 to 9; any other count numbers with 9): its numbers run from C followed by zeros to
// C followed by nines, D digits in all. A code longer than D digits is either cut to its first
// D digits (the series functions of the database and delivery notes) or kept whole as the only
// number of its range (invoices): the callers say which.
//
// The database's fnTelvan_GetSerie applies it: on SQLite through this very function, on
// PostgreSQL through tv_seriedesde/tv_seriehasta, whose bodies the tests hold against it.

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>

enum class TSeriesLongCode { Cut, Keep };

struct TSeriesRange {
    qint64 from = 0;
    qint64 to = 0;
    bool Holds(qint64 number) const { return number >= from && number <= to; }
};

// The digit count a series numbers with: `digits` when it lies from 4 to 9, else 9.
int SeriesDigits(int digits);
bool ValidSeriesDigits(int digits);

TSeriesRange SeriesRange(qint64 code, int digits, TSeriesLongCode longCode = TSeriesLongCode::Cut);

// A series as the choice of a number's series sees it.
struct TSeriesRow {
    qint64 code = 0;
    int digits = 0;
    QString function;
};

// The series of a document number (fnTelvan_GetSerie): the series whose range holds it and
// whose function begins with the asked function (an empty function, asked or stored, matches
// any); when several do, the one with the longest code, then the lowest. 0 when none does.
qint64 SeriesOfNumber(const QList<TSeriesRow>& series, qint64 number, const QString& function);

// The stretches of numbers whose series (as SeriesOfNumber chooses it, 0 for none) is one that
// `wanted` accepts, in order and merged: a condition on each row's series becomes a bound list
// of ranges, computed once instead of the function run for every row.
QList<TSeriesRange> NumbersOfSeries(const QList<TSeriesRow>& series, const QString& function,
                                    const std::function<bool(qint64 code)>& wanted);
