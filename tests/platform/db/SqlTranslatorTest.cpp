/*
 * Checks how T-SQL text becomes SQLite and PostgreSQL statements, without opening a database. A
 * translator is built for one engine, told its database, session id, server objects or column
 * types where a test needs them, and given a statement; the answer holds the new text or an error,
 * plus notes such as the databases to attach, the date columns or a procedure's arguments. A table
 * covers ordinary constructs, and separate tests cover typing, refusals, nesting, markers and
 * caching. Translate hands back a reference to a result its translator keeps, so the translator
 * must outlive it.
 */
#include "platform/db/SqlTranslator.h"

#include <gtest/gtest.h>

namespace {

// One statement and the exact text expected from each engine. An empty sqlite text, as for EXEC,
// means there is no SQL to run there: the procedure's name and arguments come back apart from it.
struct TCase {
    const char* in;
    const char* sqlite; // nullptr: same as PostgreSQL's... no: every case states both
    const char* postgres;
};

// Statement in, statement out, per engine. The connection's own database is XOQ1.
const TCase kCases[] = {
    {"SELECT TOP 5 Codigo FROM dbo.CLIENTE WITH (NOLOCK) WHERE Nombre LIKE 'A%' ORDER BY Codigo",
     "SELECT Codigo FROM CLIENTE  WHERE Nombre LIKE 'A%' ORDER BY Codigo LIMIT 5",
     "SELECT Codigo FROM CLIENTE  WHERE Nombre LIKE 'A%' ORDER BY Codigo LIMIT 5"},
    {"SELECT DISTINCT TOP (2) Nombre FROM CLIENTE", "SELECT DISTINCT Nombre FROM CLIENTE LIMIT 2",
     "SELECT DISTINCT Nombre FROM CLIENTE LIMIT 2"},
    {"SELECT TOP 100 PERCENT * FROM [CLIENTE] ORDER BY [Nombre]",
     "SELECT * FROM CLIENTE ORDER BY Nombre", "SELECT * FROM CLIENTE ORDER BY Nombre"},
    {"SELECT TOP 10 PERCENT Codigo FROM CLIENTE ORDER BY Codigo DESC",
     "SELECT Codigo FROM CLIENTE ORDER BY Codigo DESC LIMIT (SELECT (COUNT(*) * 10 + 99) / 100 "
     "FROM (SELECT Codigo FROM CLIENTE) AS tv_top)",
     "SELECT Codigo FROM CLIENTE ORDER BY Codigo DESC LIMIT (SELECT (COUNT(*) * 10 + 99) / 100 "
     "FROM (SELECT Codigo FROM CLIENTE) AS tv_top)"},
    {"SELECT F FROM (SELECT TOP 3 Codigo AS F FROM CLIENTE ORDER BY Codigo DESC) AS C ORDER BY F",
     "SELECT F FROM (SELECT Codigo AS F FROM CLIENTE ORDER BY Codigo DESC LIMIT 3) AS C ORDER BY F",
     "SELECT F FROM (SELECT Codigo AS F FROM CLIENTE ORDER BY Codigo DESC LIMIT 3) AS C ORDER BY F"},
    {"SELECT ISNULL(Nombre, '') + ' - ' + CAST(Codigo AS VARCHAR) FROM XOQGENERAL.dbo.USUARIO",
     "SELECT COALESCE(Nombre, '') || ' - ' || substr(CAST(Codigo AS TEXT), 1, 30) FROM XOQGENERAL.USUARIO",
     "SELECT COALESCE(Nombre, '') || ' - ' || CAST(Codigo AS VARCHAR(30)) FROM xoqgeneral.USUARIO"},
    {"SELECT A + B, A + 1 FROM T", "SELECT A + B, A + 1 FROM T", "SELECT A + B, A + 1 FROM T"},
    {"SELECT LEN(Nombre), SUBSTRING(Nombre, 2, 3) FROM XOQ1..CLIENTE",
     "SELECT length(rtrim(Nombre)), substr(Nombre, 2, 3) FROM main.CLIENTE",
     "SELECT length(rtrim(CAST(Nombre AS TEXT))), substr(CAST(Nombre AS TEXT), 2, 3) FROM xoq1.CLIENTE"},
    {"SELECT CHARINDEX('a', Nombre) FROM T", "SELECT instr(lower(Nombre), lower('a')) FROM T",
     "SELECT strpos(lower(CAST(Nombre AS TEXT)), lower(CAST('a' AS TEXT))) FROM T"},
    {"SELECT GETDATE()", "SELECT (datetime('now', 'localtime') COLLATE TV_DATETIME)", "SELECT LOCALTIMESTAMP(0)"},
    {"SELECT CONVERT(VARCHAR(8), F, 112), CONVERT(VARCHAR(8), F, 14) FROM T",
     "SELECT strftime('%Y%m%d', tv_date(F)), substr(strftime('%H:%M:%S', tv_date(F)) || ':000', 1, 8) FROM T",
     "SELECT to_char(CAST(F AS TIMESTAMP(0)), 'YYYYMMDD'), "
     "substr(to_char(CAST(F AS TIMESTAMP(0)), 'HH24:MI:SS:MS'), 1, 8) FROM T"},
    {"SELECT DATEADD(month, -1, F) FROM T", "SELECT (datetime(tv_date(F), (-1) || ' months') COLLATE TV_DATETIME) FROM T",
     "SELECT (CAST(F AS TIMESTAMP(0)) + (-1) * INTERVAL '1 month') FROM T"},
    {"SELECT DATEPART(yyyy, F) FROM T", "SELECT CAST(strftime('%Y', tv_date(F)) AS INTEGER) FROM T",
     "SELECT CAST(EXTRACT(YEAR FROM CAST(F AS TIMESTAMP(0))) AS INTEGER) FROM T"},
    {"SELECT 1 FROM T WHERE N = 'It''s + [x] GETDATE() dbo.T'",
     "SELECT 1 FROM T WHERE N = 'It''s + [x] GETDATE() dbo.T'",
     "SELECT 1 FROM T WHERE N = 'It''s + [x] GETDATE() dbo.T'"},
    {"SELECT @@spid", "SELECT 4201", "SELECT pg_backend_pid()"},
    {"DELETE CLIENTE WHERE Codigo = ?", "DELETE FROM CLIENTE WHERE Codigo = ?",
     "DELETE FROM CLIENTE WHERE Codigo = ?"},
    {"UPDATE A SET A.Estado = 'X' FROM ALBARAN A INNER JOIN LALBARAN L ON L.N = A.N WHERE A.F > 1",
     "UPDATE ALBARAN AS A SET Estado = 'X' FROM LALBARAN L WHERE (L.N = A.N) AND (A.F > 1)",
     "UPDATE ALBARAN AS A SET Estado = 'X' FROM LALBARAN L WHERE (L.N = A.N) AND (A.F > 1)"},
    {"UPDATE dbo.CLIENTE SET CLIENTE.Nombre = 'a' WHERE Codigo = 1",
     "UPDATE CLIENTE SET Nombre = 'a' WHERE Codigo = 1",
     "UPDATE CLIENTE SET Nombre = 'a' WHERE Codigo = 1"},
    {"SELECT D.dbo.fnTelvan_GetSerie(N, 'Facturas'), dbo.fnTelvan_GetSerie(1, '') FROM F",
     "SELECT fnTelvan_GetSerie(N, 'Facturas', 'D'), fnTelvan_GetSerie(1, '') FROM F",
     "SELECT d.fnTelvan_GetSerie(N, 'Facturas'), fnTelvan_GetSerie(1, '') FROM F"},
    {"EXEC dbo.spTelvan_Prueba 12", "", "SELECT spTelvan_Prueba(12)"},
    {"INSERT INTO XOQGENERAL.dbo.USUARIO (Codigo, Nombre) VALUES (1, 'a')",
     "INSERT INTO XOQGENERAL.USUARIO (Codigo, Nombre) VALUES (1, 'a')",
     "INSERT INTO xoqgeneral.USUARIO (Codigo, Nombre) VALUES (1, 'a')"},
    {"SELECT REPLICATE('0', 3) + 'x', NEWID()", "SELECT replace(hex(zeroblob(3)), '00', '0') || 'x', tv_newid()",
     "SELECT repeat(CAST('0' AS TEXT), CAST(3 AS INTEGER)) || 'x', upper(CAST(gen_random_uuid() AS TEXT))"},
    {"SELECT * FROM T WHERE F >= GETDATE() - 1",
     "SELECT * FROM T WHERE F >= (datetime(tv_date((datetime('now', 'localtime') COLLATE TV_DATETIME)), -(1) || ' days') "
     "COLLATE TV_DATETIME)",
     "SELECT * FROM T WHERE F >= (CAST(LOCALTIMESTAMP(0) AS TIMESTAMP(0)) + -(1) * INTERVAL '1 day')"},
    {"SELECT N FROM T WHERE N NOT LIKE '[Ña]%' AND N LIKE 'b%'",
     "SELECT N FROM T WHERE N NOT LIKE '[Ña]%' AND N LIKE 'b%'",
     "SELECT N FROM T WHERE N NOT SIMILAR TO '[ñÑaA]%' AND N LIKE 'b%'"},
    {"SELECT N FROM T WHERE N LIKE '(1|2)[^x]_'", "SELECT N FROM T WHERE N LIKE '(1|2)[^x]_'",
     "SELECT N FROM T WHERE N SIMILAR TO '\\(1\\|2\\)[^xX]_'"},
    {"SELECT RTRIM(MONTH(F)) FROM T", "SELECT RTRIM(CAST(strftime('%m', tv_date(F)) AS INTEGER)) FROM T",
     "SELECT rtrim(CAST(CAST(EXTRACT(MONTH FROM CAST(F AS TIMESTAMP(0))) AS INTEGER) AS TEXT)) FROM T"},
    // Column titles written as literals become names, and so does an ORDER BY key repeating one;
    // a literal that is no title stays one.
    {"SELECT A.x AS 'Cliente', (A.y * 2) AS 'O''Brien \"y\"' FROM A ORDER BY 'O''Brien \"y\"' DESC, A.x, 'Cliente'",
     "SELECT A.x AS \"Cliente\", (A.y * 2) AS \"O'Brien \"\"y\"\"\" FROM A ORDER BY \"O'Brien \"\"y\"\"\" DESC, A.x, \"Cliente\"",
     "SELECT A.x AS \"Cliente\", (A.y * 2) AS \"O'Brien \"\"y\"\"\" FROM A ORDER BY \"O'Brien \"\"y\"\"\" DESC, A.x, \"Cliente\""},
    {"SELECT A.x AS 'T' FROM A WHERE A.y = 'T' ORDER BY 'Otro'",
     "SELECT A.x AS \"T\" FROM A WHERE A.y = 'T' ORDER BY 'Otro'",
     "SELECT A.x AS \"T\" FROM A WHERE A.y = 'T' ORDER BY 'Otro'"},
    {"SELECT (SELECT TOP 1 G.D FROM G WHERE G.K = A.k + '|' + A.j) AS 'Zona' FROM A",
     "SELECT (SELECT G.D FROM G WHERE G.K = A.k || '|' || A.j LIMIT 1) AS \"Zona\" FROM A",
     "SELECT (SELECT G.D FROM G WHERE G.K = A.k || '|' || A.j LIMIT 1) AS \"Zona\" FROM A"},
    {"SELECT STR(A, 5, 1) FROM T", "SELECT tv_str(A, 5, 1) FROM T",
     "SELECT (SELECT CASE WHEN length(s) > l THEN repeat('*', l) ELSE lpad(s, l) END FROM (SELECT "
     "CAST(round(CAST(A AS NUMERIC), CAST(1 AS INTEGER)) AS TEXT) AS s, CAST(5 AS INTEGER) AS l) AS tv_str) FROM T"},
};

class SqlTranslatorCases : public ::testing::TestWithParam<TCase> {};

TEST_P(SqlTranslatorCases, TranslatesToEachEngine)
{
    const TCase& c = GetParam();
    for (TSqlEngine engine : {TSqlEngine::SQLite, TSqlEngine::PostgreSQL}) {
        // A new translator for each engine and case, so that no cached text or setting carries
        // over.
        TSqlTranslator tr(engine);
        tr.SetDatabase("XOQ1");
        // On SQLite @@spid is replaced by this number, while PostgreSQL gets a call to
        // pg_backend_pid() and the number does not appear.
        tr.SetSessionId(4201);
        // Functions come first and procedures second, in upper case although the statements write
        // them in mixed case. For the listed function, the qualifier of D.dbo.fnTelvan_GetSerie(N,
        // 'Facturas') becomes an extra last argument 'D' on SQLite and the schema d on PostgreSQL.
        tr.SetServerObjects({"FNTELVAN_GETSERIE"}, {"SPTELVAN_PRUEBA"});
        // The LIKE case holds an Ñ, two bytes in UTF-8, which read as Latin-1 would become two
        // characters.
        const TSqlTranslation& out = tr.Translate(QString::fromUtf8(c.in));
        ASSERT_TRUE(out.ok) << qPrintable(out.error);
        const char* expected = engine == TSqlEngine::SQLite ? c.sqlite : c.postgres;
        // Only spaces at the ends are forgiven. Those inside count: removing WITH (NOLOCK) leaves
        // two before WHERE.
        EXPECT_EQ(out.sql.trimmed().toStdString(), expected)
            << (engine == TSqlEngine::SQLite ? "SQLite" : "PostgreSQL");
    }
}

// Makes one test of each table entry. Some expected texts carry arithmetic worth knowing before
// editing them: TOP 10 PERCENT becomes (COUNT(*) * 10 + 99) / 100, an integer division that rounds
// up, so 11 rows give 209 / 100 = 2 and not 1.
INSTANTIATE_TEST_SUITE_P(Table, SqlTranslatorCases, ::testing::ValuesIn(kCases));

// With the catalogue's column types: "+" between text columns joins them, a date column plus
// a number adds days (and the result column is known to hold dates), numbers still add.
TEST(SqlTranslator, ColumnTypesDecideWhatPlusMeans)
{
    TSqlTranslator tr(TSqlEngine::SQLite);
    QStringList asked;
    // Returning false says the table is not known, and the translation is then marked provisional.
    // Returning true with an empty type says the table is known but the column is not. The table's
    // name arrives with its schema, as the statement writes it, also for columns qualified by the
    // alias C.
    tr.SetColumnTypes([&](const QString& table, const QString& column, QString& type) {
        asked << table;
        static const QHash<QString, QString> cliente = {{"NOMBRE", "varchar"}, {"FECHA", "datetime"}, {"IMPORTE", "decimal"}};
        if (table.compare("dbo.CLIENTE", Qt::CaseInsensitive) != 0)
            return false;
        type = cliente.value(column.toUpper());
        return true;
    });
    const TSqlTranslation& out =
        tr.Translate("SELECT Nombre + C.Nombre, C.Fecha + 1 AS F, Importe + 1 FROM dbo.CLIENTE C WHERE Fecha - 2 > ?");
    ASSERT_TRUE(out.ok) << qPrintable(out.error);
    // Nombre is varchar, so its + becomes ||. Fecha is datetime, so + 1 and - 2 become shifts by
    // days. Importe is decimal, so its + stays as written.
    EXPECT_EQ(out.sql.toStdString(),
              "SELECT Nombre || C.Nombre, (datetime(tv_date(C.Fecha), (1) || ' days') COLLATE TV_DATETIME) AS F, Importe + 1 "
              "FROM CLIENTE C WHERE (datetime(tv_date(Fecha), -(2) || ' days') COLLATE TV_DATETIME) > ?");
    // Positions count from 0, so F, the second column, is 1. The date worked out in WHERE is no
    // result column and is not listed.
    EXPECT_EQ(out.dateColumns, QList<int>{1});
    EXPECT_FALSE(out.provisional);
    EXPECT_TRUE(asked.contains("dbo.CLIENTE"));
    // The callback answers false for NOEXISTE, so nothing tells whether A + B adds numbers or
    // joins texts.
    EXPECT_TRUE(tr.Translate("SELECT A + B FROM NOEXISTE").provisional);
}

TEST(SqlTranslator, ReportsAnotherDatabaseToAttachOnSqliteOnly)
{
    TSqlTranslator tr(TSqlEngine::SQLite);
    tr.SetDatabase("XOQ1");
    // XOQ1 is the connection's own database and needs no attaching; XOQ2 and xoq2 differ in case
    // alone and are listed once.
    EXPECT_EQ(tr.Translate("SELECT * FROM XOQ2.dbo.T, XOQ1.dbo.U, xoq2..V").databases,
              QStringList{"XOQ2"});
}

TEST(SqlTranslator, ProcedureOnSqliteGoesToItsHandler)
{
    TSqlTranslator tr(TSqlEngine::SQLite);
    tr.SetServerObjects({}, {"SPTELVAN_PRUEBA"});
    const auto& out = tr.Translate("dbo.spTelvan_Prueba 7, 'a'");
    ASSERT_TRUE(out.ok) << qPrintable(out.error);
    // The schema is dropped and the statement's own spelling kept, although the name was
    // registered in upper case.
    EXPECT_EQ(out.procedure, "spTelvan_Prueba");
    // Arguments stay as SQL source, quotes included: 'a' is still a literal to be read, not its
    // value.
    EXPECT_EQ(out.procedureArgs, (QStringList{"7", "'a'"}));
}

TEST(SqlTranslator, UntranslatableConstructsAreReadableErrorsNamingTheStatement)
{
    // No server objects are set in this test, so spOtro is a procedure the translator does not
    // know. Others are refused for style 999, the date part fortnight, TOP beside a UNION, an
    // unclosed text or bracket, a variable, or one date subtracted from another.
    const char* cases[] = {"SELECT CONVERT(VARCHAR(10), F, 999) FROM T",
                           "SELECT TOP 2 * FROM A UNION SELECT * FROM B",
                           "SELECT 'sin cerrar", "SELECT (1", "EXEC spOtro 1",
                           "SELECT DATEADD(fortnight, 1, F) FROM T", "SELECT @x",
                           "DELETE A FROM T A JOIN U ON U.K = A.K", "SELECT GETDATE() - GETDATE()",
                           // Names ending in an empty part once read outside the tokens.
                           "UPDATE T SET a..", "UPDATE T SET X = 1 FROM A..",
                           "UPDATE A.. SET X = 1 FROM B", "UPDATE T SET a.. = 1",
                           // Quoting forms that end elsewhere than this reading would say,
                           // which could hide a second statement from it.
                           "SELECT * FROM C WHERE N = E'\\'') ; UPDATE C SET N = 1; SELECT (''",
                           "SELECT * FROM C WHERE N = e'x'", "SELECT U&'d\\0061t'",
                           "SELECT u&\"x\" FROM T", "SELECT $$a$$", "SELECT $q$ ' $q$",
                           "SELECT `x` FROM T"};
    for (const char* sql : cases) {
        for (TSqlEngine engine : {TSqlEngine::SQLite, TSqlEngine::PostgreSQL}) {
            TSqlTranslator tr(engine);
            const auto& out = tr.Translate(sql);
            EXPECT_FALSE(out.ok) << sql;
            EXPECT_TRUE(out.error.startsWith("No es posible traducir la sentencia SQL: no se admite"))
                << qPrintable(out.error);
            // The error quotes the statement with runs of white space folded into one space, hence
            // simplified() on the expected side.
            EXPECT_TRUE(out.error.contains(QString(sql).simplified())) << qPrintable(out.error);
        }
    }
}

// Nesting is walked by recursion: a statement nested past the limit is an error naming the
// limit, never a crash, however deep; one within it still translates.
TEST(SqlTranslator, DeepNestingIsRefusedAndNormalNestingTranslates)
{
    // Puts n copies of open and close around inner: brackets around A with n = 2 give SELECT ((A))
    // FROM T.
    const auto nested = [](const QString& open, const QString& inner, const QString& close, int n) {
        return QStringLiteral("SELECT ") + open.repeated(n) + inner + close.repeated(n) +
               QStringLiteral(" FROM T");
    };
    struct Case {
        QString sql;
        bool ok;
    };
    // Brackets 200 deep pass and 201 deep do not, which fixes the limit from both sides. The 10000
    // cases need the refusal to come before recursion exhausts the stack, and the 150 ones show
    // that calls, sums and repeated SELECT TOP 1 fit within the limit.
    const Case cases[] = {
        {nested("(", "A", ")", 10000), false},
        {nested("ISNULL(", "A", ", 0)", 10000), false},
        {nested("(A + ", "1", ")", 10000), false},
        {QStringLiteral("SELECT TOP 1 ").repeated(10000) + "A FROM T", false},
        {nested("(", "A", ")", 201), false},
        {nested("(", "A", ")", 200), true},
        {nested("ISNULL(", "A", ", 0)", 150), true},
        {nested("(A + ", "1", ")", 150), true},
        {QStringLiteral("SELECT TOP 1 ").repeated(150) + "A FROM T", true},
    };
    for (const Case& c : cases) {
        for (TSqlEngine engine : {TSqlEngine::SQLite, TSqlEngine::PostgreSQL}) {
            // The longest statement has over 100000 characters, so a failure shows the first 40
            // and the size, which tells the cases apart.
            SCOPED_TRACE(c.sql.left(40).toStdString() + " x" + std::to_string(c.sql.size()));
            // Held by value, since the translator is a temporary that ends with this statement.
            const TSqlTranslation out = TSqlTranslator(engine).TranslateUncached(c.sql);
            EXPECT_EQ(out.ok, c.ok) << qPrintable(out.error.left(300));
            if (c.ok)
                continue;
            // Tells a refusal for depth from one for some other reason, such as an unclosed
            // bracket.
            EXPECT_TRUE(out.error.contains("niveles")) << qPrintable(out.error.left(300));
            // The shortest of the 10000-deep statements has 20015 characters, so an error quoting
            // it whole would fail here.
            EXPECT_LT(out.error.size(), 1200); // the statement named by its beginning
        }
    }
}

TEST(SqlTranslator, WordsEndingInTheLettersOfForeignQuotingKeepTheirMeaning)
{
    // A name or a word that merely ends in E, U or $ keeps its meaning.
    TSqlTranslator tr(TSqlEngine::PostgreSQL);
    // The E of TYPE is followed by a space, and the E inside the literal comes just before its
    // closing quote. Neither may be taken for the start of an E'...' text, which the translator
    // refuses.
    EXPECT_EQ(tr.Translate("SELECT TYPE FROM T WHERE NOMBRE = 'E'").sql,
              "SELECT TYPE FROM T WHERE NOMBRE = 'E'");
    // In the same way A$ is a name and not the start of a dollar quote, and u& is the content of
    // an ordinary text.
    EXPECT_EQ(tr.Translate("SELECT A$ FROM T WHERE E = 'u&'").sql, "SELECT A$ FROM T WHERE E = 'u&'");
}

// Bound lists of any length come out marker for marker, with the '?' inside texts and comments
// left as text and the comments made spaces, the same on both engines.
TEST(SqlTranslator, BoundListsOfAnyLengthKeepEveryMarker)
{
    const auto markers = [](int n, const char* separator) {
        return QStringList(n, QStringLiteral("?")).join(QLatin1String(separator));
    };
    for (int n : {1, 2, 200, 1000}) {
        const QString in = "SELECT TOP 10 Codigo, ISNULL(Nombre, '?') FROM dbo.CLIENTE WITH (NOLOCK) "
                           "WHERE Nombre <> 'x?y''?' /* (?, ?) */ AND Importe >= ? AND Codigo IN (" +
                           markers(n, ", ") + ") -- ?, ?)\nAND Agente NOT IN (" + markers(n, ",") +
                           ") ORDER BY Codigo";
        // The table hint goes but the spaces around it stay. Each comment becomes one space, which
        // with its neighbours makes three before AND, and the line break after the -- comment is
        // kept. TOP 10 moves to the end as LIMIT 10.
        const QString expected = "SELECT Codigo, COALESCE(Nombre, '?') FROM CLIENTE  "
                                 "WHERE Nombre <> 'x?y''?'   AND Importe >= ? AND Codigo IN (" +
                                 markers(n, ", ") + ")  \nAND Agente NOT IN (" + markers(n, ",") +
                                 ") ORDER BY Codigo LIMIT 10";
        for (TSqlEngine engine : {TSqlEngine::SQLite, TSqlEngine::PostgreSQL}) {
            SCOPED_TRACE(std::to_string(n) + (engine == TSqlEngine::SQLite ? " SQLite" : " PostgreSQL"));
            const TSqlTranslation out = TSqlTranslator(engine).TranslateUncached(in);
            ASSERT_TRUE(out.ok) << qPrintable(out.error.left(300));
            EXPECT_EQ(out.sql.toStdString(), expected.toStdString());
            // Two lists of n, one marker after Importe >=, and three question marks inside texts;
            // the four in comments are gone. For n = 200 that makes 404.
            EXPECT_EQ(out.sql.count(QLatin1Char('?')), 2 * n + 1 + 3);
        }
    }
}

// A list of markers comes out as written whatever its spacing, and markers that are not the
// whole of an IN's parentheses (a call's arguments, a list with other values, an expression)
// keep their meaning, the same on both engines.
TEST(SqlTranslator, MarkerListsOfEveryShape)
{
    // The first three hold whole marker lists, whose line break, tab and spaces must come out
    // untouched. In the next two a text or a sum shares the list, and in the last two markers also
    // stand in ISNULL, which becomes COALESCE, and in TOP (?), whose marker moves to the end with
    // LIMIT.
    const std::pair<const char*, const char*> casos[] = {
        {"SELECT A FROM T WHERE A IN (?,\n\t?) AND B = ?", "SELECT A FROM T WHERE A IN (?,\n\t?) AND B = ?"},
        {"SELECT A FROM T WHERE A in( ? , ? ) OR A NOT IN (?,?)", "SELECT A FROM T WHERE A in( ? , ? ) OR A NOT IN (?,?)"},
        {"SELECT A FROM T WHERE A IN (?)", "SELECT A FROM T WHERE A IN (?)"},
        {"SELECT A FROM T WHERE A IN (?, ?, 'x?')", "SELECT A FROM T WHERE A IN (?, ?, 'x?')"},
        {"SELECT A FROM T WHERE A IN (?, ? + 1)", "SELECT A FROM T WHERE A IN (?, ? + 1)"},
        {"SELECT ISNULL(?, ?) FROM T WHERE A IN (?, ?)", "SELECT COALESCE(?, ?) FROM T WHERE A IN (?, ?)"},
        {"SELECT TOP (?) A FROM T WHERE A IN (?, ?) ORDER BY A", "SELECT A FROM T WHERE A IN (?, ?) ORDER BY A LIMIT ?"},
    };
    for (const auto& [in, out] : casos) {
        for (TSqlEngine engine : {TSqlEngine::SQLite, TSqlEngine::PostgreSQL}) {
            SCOPED_TRACE(std::string(in) + (engine == TSqlEngine::SQLite ? " SQLite" : " PostgreSQL"));
            const TSqlTranslation t = TSqlTranslator(engine).TranslateUncached(QString::fromUtf8(in));
            ASSERT_TRUE(t.ok) << qPrintable(t.error);
            EXPECT_EQ(t.sql.toStdString(), out);
        }
    }
    // An unclosed list is refused as before.
    EXPECT_FALSE(TSqlTranslator(TSqlEngine::SQLite).TranslateUncached("SELECT A FROM T WHERE A IN (?, ?").ok);
}

TEST(SqlTranslator, CachesEachDistinctText)
{
    TSqlTranslator tr(TSqlEngine::PostgreSQL);
    // The addresses are compared, not the texts: the same address means that the second call found
    // the kept result and did not build another.
    const TSqlTranslation* first = &tr.Translate("SELECT ISNULL(A, 0) FROM T");
    EXPECT_EQ(first, &tr.Translate("SELECT ISNULL(A, 0) FROM T"));
}

} // namespace
