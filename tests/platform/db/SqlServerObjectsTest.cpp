// Each kind of server object called as the program's statements call it, on both engines: scalar
// functions per row, table-valued functions in FROM, views, procedures with and without EXEC, the
// `default` argument, calls qualified by another company's database, and the catalogue's kinds.
#include "DbEngineFixture.h"

#include "platform/db/SqlServerObjects.h"

namespace {

// Rows of CLIENTE whose amount reaches a minimum (no minimum: every row).
TSqlServerFunction FilasPrueba()
{
    TSqlServerFunction f;
    f.name = "fnTelvan_PruebaFilas";
    f.kind = TSqlServerObjectKind::TableValued;
    f.argCount = 1;
    f.columns = {TSqlColumnInfo::FromText("Codigo", "int"), TSqlColumnInfo::FromText("Nombre", "varchar(30)")};
    // The program's own form of the function, which SQLite uses; the pg fields below state the
    // same query for PostgreSQL. Change the two together, because the tests expect one answer from
    // both engines.
    f.rows = [](TSqlFunctionCall& call) {
        // The one argument is bound twice because the statement has two markers. A null minimum
        // makes the first condition true and keeps the row; with 10, a row needs an Importe of 10
        // or more, so a null Importe drops out.
        return call.Rows("SELECT Codigo, Nombre FROM " + call.Table("CLIENTE") +
                             " WHERE ? IS NULL OR Importe >= ? ORDER BY Codigo",
                         {call.args.value(0), call.args.value(0)});
    };
    // Nombre is answered as citext so that comparisons on it ignore case, as the test asking for
    // 'delta' expects; the body casts the column to match this declared type.
    f.pgSignature = "(p_minimo double precision) RETURNS TABLE (codigo integer, nombre public.citext)";
    f.pgLanguage = "sql";
    f.pgBody = "SELECT Codigo, Nombre::public.citext FROM cliente "
               "WHERE p_minimo IS NULL OR Importe >= p_minimo ORDER BY Codigo";
    return f;
}

// The customers with more than 10 of amount.
TSqlServerFunction VistaPrueba()
{
    TSqlServerFunction v;
    v.name = "vwTelvan_PruebaImportes";
    v.kind = TSqlServerObjectKind::View;
    // The catalogue test expects decimal(12,2) from this list: pgSignature says plain numeric,
    // which carries no precision.
    v.columns = {TSqlColumnInfo::FromText("Codigo", "int"), TSqlColumnInfo::FromText("Importe", "decimal(12,2)")};
    v.rows = [](TSqlFunctionCall& call) {
        return call.Rows("SELECT Codigo, Importe FROM " + call.Table("CLIENTE") + " WHERE Importe > 10");
    };
    v.pgSignature = "() RETURNS TABLE (codigo integer, importe numeric)";
    v.pgLanguage = "sql";
    v.pgBody = "SELECT Codigo, Importe FROM cliente WHERE Importe > 10";
    return v;
}

// Doubles a customer's amount; answers a text beginning "Error" for a customer that is not there.
TSqlServerFunction ProcedimientoPrueba()
{
    TSqlServerFunction p;
    p.name = "spTelvan_PruebaDoble";
    p.kind = TSqlServerObjectKind::Procedure;
    p.argCount = 1;
    p.rule = [](TSqlFunctionCall& call) {
        // Existence needs a query of its own here because the result of the UPDATE is not looked
        // at; the PostgreSQL body learns the same from FOUND, which its UPDATE sets.
        const auto n = call.Rows("SELECT COUNT(*) FROM " + call.Table("CLIENTE") + " WHERE Codigo = ?",
                                 {call.args.value(0)});
        call.Rows("UPDATE " + call.Table("CLIENTE") + " SET Importe = Importe * 2 WHERE Codigo = ?",
                  {call.args.value(0)});
        return QVariant(n[0][0].toInt() == 0 ? QStringLiteral("Error: no existe") : QStringLiteral("OK"));
    };
    p.pgSignature = "(p_codigo integer) RETURNS text";
    // PostgreSQL refuses an UPDATE inside a function declared STABLE or IMMUTABLE, so this one has
    // to say VOLATILE.
    p.pgVolatility = "VOLATILE";
    p.pgBody = "BEGIN UPDATE cliente SET Importe = Importe * 2 WHERE Codigo = p_codigo; "
               "RETURN CASE WHEN FOUND THEN 'OK' ELSE 'Error: no existe' END; END";
    return p;
}

// An edition word, or `default`.
TSqlServerFunction DefectoPrueba()
{
    TSqlServerFunction f;
    f.name = "fnTelvan_PruebaDefecto";
    f.argCount = 2;
    // A null second argument is written as 'defecto', so F1 with null gives F1/defecto. In pgBody
    // coalesce does the same.
    f.rule = [](TSqlFunctionCall& call) {
        return QVariant(call.args.value(0).toString() + '/' +
                        (call.args.value(1).isNull() ? QStringLiteral("defecto") : call.args.value(1).toString()));
    };
    f.pgSignature = "(p_texto text, p_edicion text DEFAULT NULL) RETURNS text";
    f.pgLanguage = "sql";
    f.pgVolatility = "IMMUTABLE";
    f.pgBody = "SELECT p_texto || '/' || coalesce(p_edicion, 'defecto')";
    return f;
}

// Gives the tests a connection opened with the four sample objects registered, and a second
// database for the qualified calls. The expected values rest on the rows of CreateClientes: 1 ABC,
// 2 Bravo with 7.25, 3 charlie and 4 Delta with 100.
class SqlServerObjectsTest : public TDbEngineTest {
protected:
    void SetUp() override
    {
        for (const TSqlServerFunction& f : {FilasPrueba(), VistaPrueba(), ProcedimientoPrueba(), DefectoPrueba()})
            TSqlServerObjects::Instance().Add(f);
        TDbEngineTest::SetUp(); // the connection opens with them
        // A skip or a fatal failure inside the base SetUp returns from that function alone, so it
        // has to be asked about here before the connection is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        CreateClientes();
    }

    // Runs the statement and gives its first column as texts, in row order, so that a whole answer
    // compares with one list. A null becomes the word null, which keeps it apart from an empty
    // text.
    QStringList Column(const QString& sql, const QVariantList& params = {})
    {
        QStringList out;
        for (const auto& row : Exec(sql, params).rows)
            out << (row[0].isNull() ? QStringLiteral("null") : row[0].toString());
        return out;
    }

    // A second company database with CLIENTE of its own (customer 2 with 50 of amount).
    QString OtraEmpresa()
    {
        const QString other = DatabaseName("XOQ2");
        m_other = std::make_unique<TSqlConnection>();
        OpenOrCreate(*m_other, other);
        CreateClientes(m_other.get());
        // This one difference tells the two databases apart: with 50 instead of 7.25, customer 2
        // passes the view's limit of 10 and the minimum of 40 used by the qualified calls.
        EXPECT_TRUE(m_other->Execute("UPDATE CLIENTE SET Importe = 50 WHERE Codigo = 2").ok);
        return other;
    }
    std::unique_ptr<TSqlConnection> m_other;
};

TEST_P(SqlServerObjectsTest, ScalarFunctionsPerRowInSelectAndWhere)
{
    // The first call joins each Fecha with 10:20, the second merges Fecha with its own time for
    // the comparison, and the third builds the limit 2024-01-31 23:00. Customer 4 has the date
    // 1899-12-30, which must come through like any other; customer 1 does not meet the condition.
    const TSqlResult r = Exec(
        "SELECT Codigo, dbo.fnTelvan_MergeFechaYHora(Fecha, '1899-12-30 10:20:00') AS Momento FROM CLIENTE "
        "WHERE dbo.fnTelvan_MergeFechaYHora(Fecha, Fecha) <= "
        "      dbo.fnTelvan_MergeFechaYHora('2024-01-31 00:00:00', '1899-12-30 23:00:00') "
        "ORDER BY Codigo");
    QStringList rows;
    for (const auto& row : r.rows)
        rows << row[0].toString() + ' ' + row[1].toDateTime().toString("yyyy-MM-dd hh:mm:ss");
    EXPECT_EQ(rows, (QStringList{"2 2024-01-31 10:20:00", "3 2023-12-30 10:20:00", "4 1899-12-30 10:20:00"}));
    EXPECT_EQ(Column("SELECT Codigo FROM CLIENTE WHERE dbo.fnTelvan_GetToken(0, Notas, 'n') = 'u' ORDER BY Codigo"),
              QStringList{"1"});
}

TEST_P(SqlServerObjectsTest, MergeFechaYHoraCases)
{
    // The day comes from the first argument and the time from the second: 2024-02-29 18:00 with
    // 08:00 gives 2024-02-29 08:00. A null time counts as midnight, whereas a null date makes the
    // answer null.
    const struct {
        const char* fecha;
        const char* hora;
        const char* expected;
    } cases[] = {
        {"'2024-02-29 00:00:00'", "'1899-12-30 13:45:07'", "2024-02-29 13:45:07"},
        {"'2024-02-29 18:00:00'", "'1899-12-30 08:00:00'", "2024-02-29 08:00:00"},
        {"'2024-02-29 18:00:00'", "NULL", "2024-02-29 00:00:00"},
        {"NULL", "'1899-12-30 08:00:00'", "null"},
    };
    for (const auto& k : cases) {
        // The arguments are written into the statement so that NULL arrives as the SQL word. Style
        // 120 in 19 characters is yyyy-mm-dd hh:mi:ss, one text to compare on both engines.
        const QString sql = QStringLiteral("SELECT CONVERT(VARCHAR(19), dbo.fnTelvan_MergeFechaYHora(%1, %2), 120)")
                                .arg(k.fecha, k.hora);
        EXPECT_EQ(Column(sql), QStringList{k.expected}) << qPrintable(sql);
    }
}

TEST_P(SqlServerObjectsTest, TableValuedFunctionsInFrom)
{
    const TSqlResult all = Exec("SELECT * FROM fnTelvan_PruebaFilas(10) ORDER BY Codigo");
    ASSERT_EQ(all.columns.size(), 2);
    EXPECT_EQ(all.columns[0].name, "Codigo");
    EXPECT_EQ(all.columns[1].name, "Nombre");
    EXPECT_EQ(Column("SELECT Nombre FROM dbo.fnTelvan_PruebaFilas(10) ORDER BY Codigo"),
              (QStringList{"ABC", "Delta"}));
    // The existence test the callers write, and a use inside a sub-query.
    EXPECT_EQ(Column("SELECT COUNT(*) FROM fnTelvan_PruebaFilas(0) WHERE Codigo = 3"), QStringList{"1"});
    EXPECT_EQ(Column("SELECT C.Nombre FROM CLIENTE C WHERE C.Codigo IN "
                     "(SELECT Codigo FROM fnTelvan_PruebaFilas(?)) ORDER BY C.Codigo",
                     {50}),
              QStringList{"Delta"});
    // Text columns compare as the tables' do.
    EXPECT_EQ(Column("SELECT Codigo FROM fnTelvan_PruebaFilas(0) WHERE Nombre = 'delta'"), QStringList{"4"});
}

TEST_P(SqlServerObjectsTest, DefaultArgument)
{
    EXPECT_EQ(Column("SELECT dbo.fnTelvan_PruebaDefecto('F1', default)"), QStringList{"F1/defecto"});
    EXPECT_EQ(Column("SELECT dbo.fnTelvan_PruebaDefecto('F1', 'KELDAWIN')"), QStringList{"F1/KELDAWIN"});
    EXPECT_EQ(Column("SELECT dbo.fnTelvan_PruebaDefecto(Nombre, DEFAULT) FROM CLIENTE WHERE Codigo = 2"),
              QStringList{"Bravo/defecto"});
    // This function's pgSignature has no DEFAULT clause, so the word has to reach it as a null,
    // which lifts the minimum and counts all 4 customers.
    EXPECT_EQ(Column("SELECT COUNT(*) FROM fnTelvan_PruebaFilas(default)"), QStringList{"4"});
}

TEST_P(SqlServerObjectsTest, ViewsAsTheCallersQueryThem)
{
    // The view holds customers 1 and 4. The filter must act before TOP 1, or the one row taken
    // would be customer 1 and the answer would be empty.
    const TSqlResult top = Exec("SELECT TOP 1 * FROM vwTelvan_PruebaImportes WHERE Codigo >= 2 ORDER BY Codigo");
    ASSERT_EQ(top.rows.size(), 1);
    EXPECT_EQ(top.columns[1].name, "Importe");
    EXPECT_EQ(top.rows[0][0].toInt(), 4);
    EXPECT_DOUBLE_EQ(top.rows[0][1].toDouble(), 100.0);
    EXPECT_EQ(Column("SELECT Nombre FROM CLIENTE WHERE Codigo NOT IN "
                     "(SELECT Codigo FROM dbo.vwTelvan_PruebaImportes) ORDER BY Codigo"),
              (QStringList{"Bravo", "charlie"}));
    EXPECT_EQ(Column("SELECT CAST(Codigo AS VARCHAR) + '/' + CAST(Codigo AS VARCHAR) "
                     "FROM vwTelvan_PruebaImportes ORDER BY Codigo"),
              (QStringList{"1/1", "4/4"}));
}

TEST_P(SqlServerObjectsTest, CallsQualifiedByAnotherCompanyReadThatCompanysTables)
{
    const QString other = OtraEmpresa();
    EXPECT_EQ(Column("SELECT Codigo FROM " + other + ".dbo.vwTelvan_PruebaImportes ORDER BY Codigo"),
              (QStringList{"1", "2", "4"}));
    EXPECT_EQ(Column("SELECT Codigo FROM dbo.vwTelvan_PruebaImportes ORDER BY Codigo"), (QStringList{"1", "4"}));
    EXPECT_EQ(Column("SELECT Nombre FROM " + other + ".dbo.fnTelvan_PruebaFilas(40) ORDER BY Codigo"),
              (QStringList{"Bravo", "Delta"}));
    EXPECT_EQ(Column("SELECT Codigo FROM " + m_main + ".dbo.vwTelvan_PruebaImportes V ORDER BY V.Codigo"),
              (QStringList{"1", "4"}));
    // Both in one statement: each reads its own database.
    EXPECT_EQ(Column("SELECT COUNT(*) FROM " + other + ".dbo.vwTelvan_PruebaImportes A "
                     "WHERE A.Codigo NOT IN (SELECT Codigo FROM vwTelvan_PruebaImportes)"),
              QStringList{"1"});
    // An object added after the other database was last opened reaches it all the same.
    m_other->Close();
    TSqlServerObjects::Instance().Add(SqlScalarFunction(
        "fnTelvan_PruebaSuma", 0,
        [](TSqlFunctionCall& call) { return call.Rows("SELECT SUM(Importe) FROM " + call.Table("CLIENTE"))[0][0]; },
        "() RETURNS numeric", "SELECT SUM(Importe) FROM cliente", "sql"));
    // The other database differs by customer 2 alone: 119.75 - 7.25 + 50 = 162.5.
    EXPECT_EQ(Column("SELECT " + other + ".dbo.fnTelvan_PruebaSuma()"), QStringList{"162.5"});
    EXPECT_EQ(Column("SELECT dbo.fnTelvan_PruebaSuma()"), QStringList{"119.75"});
}

// A connection's opening looks the program's functions up by name: one an older program left
// with another body is made again, and a function of the database's own is left alone.
TEST_P(SqlServerObjectsTest, OpeningMakesAgainAFunctionLeftWithAnotherBody)
{
    if (!Pg())
        GTEST_SKIP() << "SQLite runs the functions in the program";
    // The dollar quotes are PostgreSQL's own and the translator refuses them, hence ExecuteNative.
    // The program's function gets another body and another comment, while propia_de_la_base is a
    // name these tests do not register.
    for (const char* sql :
         {"CREATE OR REPLACE FUNCTION fntelvan_pruebadefecto(p_texto text, p_edicion text DEFAULT NULL) "
          "RETURNS text LANGUAGE sql AS $$SELECT 'antigua'$$",
          "COMMENT ON FUNCTION fntelvan_pruebadefecto(text, text) IS 'antigua'",
          "CREATE FUNCTION propia_de_la_base() RETURNS integer LANGUAGE sql AS 'SELECT 7'"})
        ASSERT_TRUE(c->ExecuteNative(sql).ok) << sql << " -> " << qPrintable(c->LastError());
    // The connection already open still runs the old body: the replacement took effect, and a call
    // by itself does not make the function again.
    EXPECT_EQ(Column("SELECT dbo.fnTelvan_PruebaDefecto('a', 'b')"), QStringList{"antigua"});
    TSqlConnection otra;
    ASSERT_TRUE(otra.Open(Params(m_main))) << qPrintable(otra.LastError());
    const TSqlResult actual = otra.Execute("SELECT dbo.fnTelvan_PruebaDefecto('a', 'b')");
    ASSERT_TRUE(actual.ok) << qPrintable(actual.error);
    EXPECT_EQ(actual.rows.value(0).value(0).toString(), "a/b");
    const TSqlResult propia = otra.ExecuteNative("SELECT propia_de_la_base()");
    ASSERT_TRUE(propia.ok) << qPrintable(propia.error);
    EXPECT_EQ(propia.rows.value(0).value(0).toInt(), 7);
}

TEST_P(SqlServerObjectsTest, ProceduresWithAndWithoutExec)
{
    const TSqlResult r = Exec("EXEC dbo.spTelvan_PruebaDoble 2");
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.rows[0][0].toString(), "OK");
    Exec("dbo.spTelvan_PruebaDoble 2"); // the bare batch text, without EXEC
    Exec("EXEC dbo.spTelvan_PruebaDoble ?", {2});
    // Three calls double 7.25 in turn to 14.5, 29 and 58, so the final amount shows that each form
    // ran exactly once.
    EXPECT_EQ(Column("SELECT Importe FROM CLIENTE WHERE Codigo = 2"), QStringList{"58"});
    EXPECT_TRUE(Exec("spTelvan_PruebaDoble 99").rows[0][0].toString().startsWith("Error"));
}

TEST_P(SqlServerObjectsTest, CatalogueClassifiesEveryKind)
{
    const QString other = OtraEmpresa();
    auto& cat = c->Catalogue();
    EXPECT_EQ(cat.ObjectKind("dbo.fnTelvan_PruebaFilas"), TSqlObjectKind::Function);
    EXPECT_EQ(cat.ObjectKind("[dbo].[fnTelvan_MergeFechaYHora]"), TSqlObjectKind::Function);
    EXPECT_EQ(cat.ObjectKind("vwTelvan_PruebaImportes"), TSqlObjectKind::View);
    EXPECT_EQ(cat.ObjectKind(other + ".dbo.vwTelvan_PruebaImportes"), TSqlObjectKind::View);
    EXPECT_EQ(cat.ObjectKind("dbo.spTelvan_PruebaDoble"), TSqlObjectKind::Procedure);
    EXPECT_EQ(cat.ObjectKind("CLIENTE"), TSqlObjectKind::Table);
    // The general search reads the columns of a view or a table-valued function.
    QStringList columns;
    for (const auto& col : cat.Columns("dbo.vwTelvan_PruebaImportes"))
        columns << col.name + ' ' + col.TypeText();
    EXPECT_EQ(columns, (QStringList{"Codigo int", "Importe decimal(12,2)"}));
}

// Numbers inside text answers: one form on both engines, the C++ rules' form.
TEST_P(SqlServerObjectsTest, NumbersInTextAnswersHaveOneForm)
{
    // The engine works out expression and C++ works out value, and both must give the same text.
    // In these cases ten decimals are kept and trailing zeros cut: 1.0 / 3 gives 0.3333333333 and
    // 0.1 + 0.2 gives 0.3, while -1e-11 rounds to 0 without its minus sign.
    const struct {
        const char* expression;
        double value;
        const char* expected;
    } cases[] = {
        {"1234.5", 1234.5, "1234.5"}, {"-0.25", -0.25, "-0.25"},   {"7", 7, "7"},
        {"1.0 / 3", 1.0 / 3, "0.3333333333"}, {"0.1 + 0.2", 0.1 + 0.2, "0.3"}, {"1234567.125", 1234567.125, "1234567.125"},
        {"-0.00000000001", -1e-11, "0"},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(Column(QStringLiteral("SELECT tv_numerotexto(%1)").arg(k.expression)), QStringList{k.expected})
            << k.expression;
        EXPECT_EQ(SqlNumberText(k.value), k.expected) << k.expression;
    }
}

INSTANTIATE_FOR_ENGINES(SqlServerObjectsTest);

} // namespace

// A stored date text reads the same however often it is read, and beyond the texts kept.
TEST(SqlDateTimeArgument, StoredTextsReadAlikeEveryTime)
{
    // Outer spaces, a T before the time, milliseconds and missing seconds are accepted, and a date
    // alone means midnight. Day-first text and empty text give a null QDateTime.
    const struct {
        const char* text;
        QDateTime expected;
    } cases[] = {{"2026-03-20", QDateTime(QDate(2026, 3, 20), QTime(0, 0))},
                 {" 2026-03-20 10:11:12 ", QDateTime(QDate(2026, 3, 20), QTime(10, 11, 12))},
                 {"2026-03-20T10:11:12", QDateTime(QDate(2026, 3, 20), QTime(10, 11, 12))},
                 {"2026-03-20 10:11:12.345", QDateTime(QDate(2026, 3, 20), QTime(10, 11, 12, 345))},
                 {"2026-03-20 10:11", QDateTime(QDate(2026, 3, 20), QTime(10, 11))},
                 {"20/03/2026", QDateTime()},
                 {"", QDateTime()}};
    // The second round asks for texts already read, so a kept answer meets the same expectation as
    // a fresh one.
    for (int vuelta = 0; vuelta < 2; ++vuelta)
        for (const auto& c : cases)
            EXPECT_EQ(SqlDateTimeArgument(QString::fromLatin1(c.text)), c.expected) << c.text << " " << vuelta;
    const QDate dia(2000, 1, 1);
    // These are 5000 different days, 2000-01-01 to 2013-09-08. The text read after the loop is not
    // among them, so it is asked for again after many others have passed through.
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(SqlDateTimeArgument(dia.addDays(i).toString(Qt::ISODate)), dia.addDays(i).startOfDay()) << i;
    EXPECT_EQ(SqlDateTimeArgument(QStringLiteral("2026-03-20")), QDateTime(QDate(2026, 3, 20), QTime(0, 0)));
}
