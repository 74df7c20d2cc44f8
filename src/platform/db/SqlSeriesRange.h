#pragma once
// The one rule of a series' range of document numbers. A series code C numbers with D digits
// (D from 4 to 9; any other count numbers with 9): its numbers run from C followed by zeros to
// C followed by nines, D digits in all. A code longer than D digits is either cut to its first
// D digits (the series functions of the database and delivery notes) or kept whole as the only
// number of its range (invoices): the callers say which.
//
// The database's fnTelvan_GetSerie applies it: on SQLite through this very function, on
// PostgreSQL through tv_seriedesde/tv_seriehasta, whose bodies the tests hold against it.

#include <QtGlobal>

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
