// The series range rule: one table of cases for the C++ rule, the database functions of both
// engines (SQLite runs the C++ rule, PostgreSQL its own SQL body) and fnTelvan_GetSerie.
#include "DbEngineFixture.h"

#include "platform/db/SqlSeriesRange.h"

namespace {

// One row of the rule that turns a series code and a digit count into the numbers of that series:
// the code is filled up with zeros for the first number and with nines for the last, so 12 with 4
// digits gives 1200 to 1299. The same rows check the C++ function, then the SQL functions, then
// the lookup of a number's series. The last test adds nested series and compares the lookup and
// the merged stretches with the C++ answer number by number.
struct TRangeCase {
    qint64 code;
    int digits;
    qint64 from, to;       // the code cut to the digit count
    qint64 keptFrom, keptTo; // a longer code kept whole
};

// Both ends belong to the range. Code 12345 with 4 digits tells the two modes apart: cut, it
// becomes 1234 to 1234; kept, it stays 12345 to 12345. Code 0 counts as one digit, so with 9
// digits it leaves eight to fill: 0 to 99999999.
const TRangeCase kRangeCases[] = {
    {12, 4, 1200, 1299, 1200, 1299},
    {1, 9, 100000000, 199999999, 100000000, 199999999},
    {7, 1, 700000000, 799999999, 700000000, 799999999},   // 1 digit: numbers with 9
    {7, 0, 700000000, 799999999, 700000000, 799999999},   // no count: 9
    {99, 12, 990000000, 999999999, 990000000, 999999999}, // too many: 9
    {12345, 4, 1234, 1234, 12345, 12345},                 // longer than its count
    {1234, 4, 1234, 1234, 1234, 1234},
    {0, 9, 0, 99999999, 0, 99999999},
    {2024, 6, 202400, 202499, 202400, 202499},
};

TEST(SqlSeriesRange, CutOrKeepALongerCode)
{
    for (const TRangeCase& k : kRangeCases) {
        // Without a third argument a code longer than its count is cut; keeping it whole has to be
        // asked for.
        const TSeriesRange cut = SeriesRange(k.code, k.digits);
        EXPECT_EQ(cut.from, k.from) << k.code << "/" << k.digits;
        EXPECT_EQ(cut.to, k.to) << k.code << "/" << k.digits;
        const TSeriesRange kept = SeriesRange(k.code, k.digits, TSeriesLongCode::Keep);
        EXPECT_EQ(kept.from, k.keptFrom) << k.code << "/" << k.digits;
        EXPECT_EQ(kept.to, k.keptTo) << k.code << "/" << k.digits;
    }
    // A count of 3 is replaced by 9 while 4 stands, which is why the rows with 1 and 0 digits
    // above give nine-digit numbers.
    EXPECT_EQ(SeriesDigits(3), 9);
    EXPECT_EQ(SeriesDigits(4), 4);
    EXPECT_FALSE(ValidSeriesDigits(10));
}

class SqlSeriesRangeTest : public TDbEngineTest {};

TEST_P(SqlSeriesRangeTest, TheDatabaseAppliesTheSameRule)
{
    for (const TRangeCase& k : kRangeCases) {
        const TSqlResult r = Exec("SELECT dbo.tv_seriedesde(?, ?), dbo.tv_seriehasta(?, ?)",
                                  {k.code, k.digits, k.code, k.digits});
        // Guards the indexing below, which needs a row to read.
        ASSERT_EQ(r.rows.size(), 1);
        EXPECT_EQ(r.rows[0][0].toLongLong(), k.from) << k.code << "/" << k.digits;
        EXPECT_EQ(r.rows[0][1].toLongLong(), k.to) << k.code << "/" << k.digits;
    }
    // fnTelvan_GetSerie finds each series by that range: its first and last number belong to it,
    // the numbers on either side do not.
    TSqlTableDefinition serie;
    serie.name = "SERIE";
    serie.columns = {TSqlColumnInfo::FromText("Codigo", "int"), TSqlColumnInfo::FromText("NumeroDigitos", "int"),
                     TSqlColumnInfo::FromText("Funcion", "varchar(50)")};
    serie.primaryKey = {"Codigo"};
    ASSERT_TRUE(c->Catalogue().CreateTable(serie));
    for (const TRangeCase& k : kRangeCases) {
        // The lookup answers 0 for a number without a series, so a series coded 0 could not be
        // told from no match.
        if (k.code == 0)
            continue;
        // Leaves one series in the table at a time, so no other row can claim the numbers on
        // either side.
        Exec("DELETE FROM SERIE");
        Exec("INSERT INTO SERIE (Codigo, NumeroDigitos, Funcion) VALUES (?, ?, 'Facturas')", {k.code, k.digits});
        // For 12 with 4 digits these are 1199, 1200, 1299 and 1300, expected to give 0, 12, 12 and
        // 0.
        for (qint64 n : {k.from - 1, k.from, k.to, k.to + 1}) {
            const qint64 expected = SeriesRange(k.code, k.digits).Holds(n) ? k.code : 0;
            EXPECT_EQ(Value("SELECT dbo.fnTelvan_GetSerie(?, 'Facturas')", {n}).toLongLong(), expected)
                << k.code << "/" << k.digits << " " << n;
        }
    }
}

// Overlapping series: the longest code wins where ranges nest, the function narrows the choice.
const QList<TSeriesRow> kSeries = {
    {1, 4, "Facturas"}, {12, 4, "Facturas"}, {123, 6, "Albaranes"}, {2, 4, ""}, {25, 4, "Facturas Rectificativas"},
};

TEST_P(SqlSeriesRangeTest, AChoiceOnEachNumbersSeriesBecomesStretchesOfNumbers)
{
    TSqlTableDefinition serie;
    serie.name = "SERIE";
    serie.columns = {TSqlColumnInfo::FromText("Codigo", "int"), TSqlColumnInfo::FromText("NumeroDigitos", "int"),
                     TSqlColumnInfo::FromText("Funcion", "varchar(50)")};
    serie.primaryKey = {"Codigo"};
    ASSERT_TRUE(c->Catalogue().CreateTable(serie));
    for (const TSeriesRow& s : kSeries)
        Exec("INSERT INTO SERIE (Codigo, NumeroDigitos, Funcion) VALUES (?, ?, ?)", {s.code, s.digits, s.function});
    // Mostly the edges of the ranges and their neighbours, such as 1199, 1200, 1299 and 1300 where
    // series 12 lies inside series 1, plus numbers no series covers and a negative one.
    const QList<qint64> numeros = {0, 999, 1000, 1199, 1200, 1234, 1299, 1300, 1999, 2000, 2499, 2500, 2599, 2600,
                                   2999, 3000, 122999, 123000, 123456, 123999, 124000, -5};
    for (const QString& funcion : {QString(), QStringLiteral("Facturas"), QStringLiteral("Albaranes")}) {
        // Ties the database's answer to SeriesOfNumber first, so that the C++ function can serve
        // as the reference for the stretches below.
        for (qint64 n : numeros)
            EXPECT_EQ(Value("SELECT dbo.fnTelvan_GetSerie(?, ?)", {n, funcion}).toLongLong(),
                      SeriesOfNumber(kSeries, n, funcion))
                << n << " " << funcion.toStdString();
        // 0 asks for the numbers that belong to no series, so the gaps between ranges must come
        // back as stretches too.
        for (const qint64 buscada : {qint64(0), qint64(1), qint64(12), qint64(2), qint64(123)}) {
            const QList<TSeriesRange> tramos =
                NumbersOfSeries(kSeries, funcion, [&](qint64 Serie) { return Serie == buscada; });
            // The + 1 also rules out stretches that merely touch, which should have been joined.
            // For Facturas, series 1 is split by series 12 into 1000 to 1199 and 1300 to 1999, and
            // 1200 < 1300 holds.
            for (int i = 1; i < tramos.size(); ++i)
                EXPECT_LT(tramos[i - 1].to + 1, tramos[i].from) << "merged and in order";
            for (qint64 n : numeros) {
                const bool enTramo =
                    std::any_of(tramos.begin(), tramos.end(), [n](const TSeriesRange& t) { return t.Holds(n); });
                // Compared as equal booleans, so a number missing from the stretches fails just as
                // one wrongly included does.
                EXPECT_EQ(enTramo, SeriesOfNumber(kSeries, n, funcion) == buscada)
                    << n << " " << buscada << " " << funcion.toStdString();
            }
        }
    }
}

} // namespace

// Repeats only the TEST_P cases for the engines; the plain TEST on the C++ rule runs once, without
// a connection.
INSTANTIATE_FOR_ENGINES(SqlSeriesRangeTest);
