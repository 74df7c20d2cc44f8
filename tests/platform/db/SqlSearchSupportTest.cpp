// What the record search needs of the layer, on both engines: one accent and case folding
// rule in C++ and in SQL, bound LIKE patterns whose wildcard characters match themselves
// when escaped, and a statement time-out that stops a long statement and says so.
#include "DbEngineFixture.h"

#include "platform/db/SqlErrors.h"
#include "platform/db/SqlTextFolding.h"

#include <QElapsedTimer>

class SqlSearchSupportTest : public TDbEngineTest
{
};

TEST_P(SqlSearchSupportTest, FoldingIsTheSameInCppAndSql)
{
    struct TCaso {
        const char* texto;
        const char* plegado;
    } casos[] = {
        {"José", "jose"},           {"JOSÉ", "jose"},         {"josé", "jose"},
        {"jose", "jose"},           {"ÁÉÍÓÚ", "aeiou"},       {"àèìòù", "aeiou"},
        {"Pingüino", "pinguino"},   {"PINGÜINO", "pinguino"}, {"Ñandú", "ñandu"},
        {"Garçon", "garçon"},       {"A1-%_[x]", "a1-%_[x]"}, {"", ""},
    };
    for (const TCaso& caso : casos) {
        const QString texto = QString::fromUtf8(caso.texto);
        EXPECT_EQ(FoldSearchText(texto), QString::fromUtf8(caso.plegado)) << caso.texto;
        EXPECT_EQ(Value("SELECT tv_fold(?)", {texto}).toString(), QString::fromUtf8(caso.plegado))
            << caso.texto;
    }
    EXPECT_TRUE(Value("SELECT tv_fold(NULL)").isNull());
}

TEST_P(SqlSearchSupportTest, EscapedPatternsMatchWildcardsAsThemselves)
{
    Exec("CREATE TABLE PALABRA (Codigo int NOT NULL PRIMARY KEY, Texto varchar(40))");
    const char* textos[] = {"100%", "1000", "a_b", "axb", "[ab]", "a", "O'Brien", "JOSÉ"};
    int codigo = 0;
    for (const char* t : textos)
        Exec("INSERT INTO PALABRA (Codigo, Texto) VALUES (?, ?)", {++codigo, QString::fromUtf8(t)});
    struct TCaso {
        const char* patron;
        QStringList encontrados;
    } casos[] = {
        {"%100\\%%", {"100%"}},
        {"%a\\_b%", {"a_b"}},
        {"%\\[ab]%", {"[ab]"}},
        {"%o'brien%", {"O'Brien"}},
        {"%jose%", {"JOSÉ"}},
    };
    for (const TCaso& caso : casos) {
        const TSqlResult r =
            Exec("SELECT Texto FROM PALABRA WHERE tv_fold(ISNULL(CAST(Texto AS VARCHAR(MAX)), '')) "
                 "LIKE ? ESCAPE '\\' ORDER BY Codigo",
                 {QString::fromUtf8(caso.patron)});
        QStringList vistos;
        for (const auto& fila : r.rows)
            vistos << fila[0].toString();
        EXPECT_EQ(vistos, caso.encontrados) << caso.patron;
    }
}

TEST_P(SqlSearchSupportTest, StatementTimeOutStopsALongStatementOnce)
{
    // A statement that would run for many minutes on both engines: stopped at the limit, it
    // fails within seconds even on a loaded machine, and the bound below lies far from both.
    const QString larga =
        Pg() ? QStringLiteral("SELECT count(*) FROM generate_series(1, 30000000000)")
             : QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                              "WHERE i < 30000000000) SELECT count(*) FROM n");
    QElapsedTimer reloj;
    reloj.start();
    {
        const TStatementTimeout limite(c.get(), 300);
        const TSqlResult r = c->ExecuteNative(larga);
        ASSERT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains("Timeout expired")) << qPrintable(r.error);
    }
    EXPECT_LT(reloj.elapsed(), 60000);
    EXPECT_EQ(c->StatementTimeout(), 0);
    // The limit held for that statement only: the next ones run as before.
    EXPECT_EQ(Value("SELECT 1 + 1").toInt(), 2);
    // Inside a transaction the expired statement leaves the transaction usable.
    ASSERT_TRUE(c->BeginTransaction());
    {
        const TStatementTimeout limite(c.get(), 300);
        EXPECT_FALSE(c->ExecuteNative(larga).ok);
    }
    EXPECT_EQ(Value("SELECT 2 + 2").toInt(), 4);
    EXPECT_TRUE(c->Commit());
}

// A read run again with its values stops at the time-out too, and runs on afterwards, alone and
// inside a transaction.
TEST_P(SqlSearchSupportTest, StatementTimeOutStopsAReadRunAgainWithItsValues)
{
    const QString cuenta =
        Pg() ? QStringLiteral("SELECT count(*) FROM generate_series(1, CAST(? AS bigint))")
             : QStringLiteral("SELECT count(*) FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                              "FROM n WHERE i < ?) SELECT i FROM n)");
    const auto contar = [&](qlonglong hasta) { return c->ExecuteNative(cuenta, {hasta}); };
    for (const bool transaccion : {false, true}) {
        SCOPED_TRACE(transaccion ? "in a transaction" : "alone");
        if (transaccion)
            ASSERT_TRUE(c->BeginTransaction());
        for (int i = 0; i < 2; ++i) {
            const TSqlResult r = contar(10);
            ASSERT_TRUE(r.ok) << qPrintable(r.error);
            EXPECT_EQ(r.rows.value(0).value(0).toInt(), 10);
        }
        QElapsedTimer reloj;
        reloj.start();
        {
            const TStatementTimeout limite(c.get(), 300);
            const TSqlResult r = contar(30000000000LL);
            ASSERT_FALSE(r.ok);
            EXPECT_TRUE(r.error.contains("Timeout expired")) << qPrintable(r.error);
            EXPECT_EQ(r.category, TSqlErrorCategory::Busy);
        }
        EXPECT_LT(reloj.elapsed(), 60000);
        const TSqlResult despues = contar(12);
        ASSERT_TRUE(despues.ok) << qPrintable(despues.error);
        EXPECT_EQ(despues.rows.value(0).value(0).toInt(), 12);
        if (transaccion)
            EXPECT_TRUE(c->Commit());
    }
}

// A read the time-out stops once some of its rows came has failed: none of its rows are handed
// back (a listing cut short is not shown as the whole), and the next read runs. SQLite steps to
// each row: its read is stopped after the first; PostgreSQL's answer comes whole or not at all.
TEST_P(SqlSearchSupportTest, ReadStoppedByTheTimeOutAfterItsFirstRowsHandsBackNone)
{
    // The first number at once, then one in a million.
    const QString serie =
        Pg() ? QStringLiteral("SELECT i FROM generate_series(1, CAST(%1 AS bigint)) AS g(i) "
                              "WHERE i = 1 OR i % 1000000 = 0")
             : QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                              "SELECT i FROM n WHERE i = 1 OR i % 1000000 = 0");
    const struct TCaso {
        const char* nombre;
        bool conValores; // kept, its value bound; or a text of its own run plain
    } casos[] = {{"kept", true}, {"plain", false}};
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const auto leer = [&](qlonglong hasta) {
            return caso.conValores ? c->ExecuteNative(serie.arg(QLatin1Char('?')), {hasta})
                                   : c->ExecuteNative(serie.arg(hasta));
        };
        {
            const TStatementTimeout limite(c.get(), 300);
            const TSqlResult r = leer(30000000000LL);
            ASSERT_FALSE(r.ok);
            EXPECT_TRUE(r.rows.isEmpty()) << r.rows.size();
            EXPECT_TRUE(r.error.contains("Timeout expired")) << qPrintable(r.error);
            EXPECT_EQ(r.category, TSqlErrorCategory::Busy);
        }
        const TSqlResult despues = leer(2000000);
        ASSERT_TRUE(despues.ok) << qPrintable(despues.error);
        ASSERT_EQ(despues.rows.size(), 3);
        EXPECT_EQ(despues.rows[2].value(0).toLongLong(), 2000000);
    }
}

INSTANTIATE_FOR_ENGINES(SqlSearchSupportTest);
