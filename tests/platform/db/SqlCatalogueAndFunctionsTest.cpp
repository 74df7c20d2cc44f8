/*
 * Runs the catalogue and the server functions on SQLite and PostgreSQL with the same expected
 * values, so callers see the same names, types and results on either engine. The fixture opens a
 * fresh main database as `c`, and each test builds the tables it needs there. Tests that need a
 * second session or a second database open further connections themselves. Server objects are
 * installed when a connection opens, so a new one has to be registered before the connection that
 * uses it.
 */
#include "DbEngineFixture.h"

#include "platform/db/SqlServerObjects.h"

namespace {

class SqlCatalogueTest : public TDbEngineTest {};

TEST_P(SqlCatalogueTest, IndexesInKeyOrderWithTheServersNames)
{
    CreateClientes();
    const auto indexes = c->Catalogue().Indexes("dbo.CLIENTE");
    // The primary key and the index that CreateClientes defines without a name; the catalogue
    // supplies both names.
    ASSERT_EQ(indexes.size(), 2);
    EXPECT_EQ(indexes[0].name, "CLIENTE_Clave1");
    EXPECT_TRUE(indexes[0].primary);
    EXPECT_TRUE(indexes[0].unique);
    EXPECT_EQ(indexes[0].fields, QStringList{"Codigo"});
    EXPECT_EQ(indexes[1].name, "CLIENTE_2");
    EXPECT_FALSE(indexes[1].unique);
    EXPECT_EQ(indexes[1].fields, (QStringList{"Nombre", "Codigo"}));
}

TEST_P(SqlCatalogueTest, ColumnsWithTheServersTypeNames)
{
    CreateClientes();
    QStringList described;
    for (const auto& col : c->Catalogue().Columns("CLIENTE"))
        described << col.name + ' ' + col.TypeText();
    EXPECT_EQ(described, (QStringList{"Codigo int", "Nombre varchar(30)", "Fecha datetime",
                                      "Importe decimal(12,2)", "Notas text"}));
    // An unknown table gives an empty list.
    EXPECT_TRUE(c->Catalogue().Columns("NOEXISTE").isEmpty());
}

// A composed text is cut to a text column's width (any spelling of the names); a column
// without a width, or one the table lacks, leaves it whole. The look-ups are no statements of
// the caller's.
TEST_P(SqlCatalogueTest, ComposedTextCutToTheColumnsWidth)
{
    CreateClientes();
    const QString largo = QString("x").repeated(40);
    // Taken after the table is made, so that only the look-ups below could move the count.
    const qint64 antes = c->StatementCount();
    EXPECT_EQ(c->ColumnWidth("CLIENTE", "nombre"), 30);
    EXPECT_EQ(c->CutToColumnWidth("cliente", "Nombre", largo), largo.left(30));
    EXPECT_EQ(c->CutToColumnWidth("CLIENTE", "Nombre", "corto"), "corto");
    for (const char* columna : {"Notas", "Codigo", "NoExiste"})
        EXPECT_EQ(c->CutToColumnWidth("CLIENTE", columna, largo), largo) << columna;
    EXPECT_EQ(c->CutToColumnWidth("NOEXISTE", "Nombre", largo), largo);
    EXPECT_EQ(c->StatementCount(), antes);
}

// A text column made narrower than its definition now says is widened in place: its rows and
// index stay, longer texts are taken (up to the new width only), the column reads wider, and a
// column as wide, a column without a width or a missing one is left alone.
TEST_P(SqlCatalogueTest, ATextColumnIsWidenedInPlace)
{
    CreateClientes();
    // The first text fills the 30 characters exactly; the second is two too long until the column
    // is widened to 40.
    const QString treinta = QString("a").repeated(30), treintaYDos = QString("b").repeated(32);
    Exec("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (101, ?)", {treinta});
    EXPECT_EQ(c->ColumnWidth("CLIENTE", "Nombre"), 30);
    // Execute and not Exec: Exec records a test failure when a statement is refused, and here the
    // refusal is what is expected.
    EXPECT_FALSE(c->Execute("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (102, ?)", {treintaYDos}).ok);
    QString error;
    ASSERT_TRUE(c->Catalogue().WidenTextColumn("CLIENTE", "nombre", 40, &error)) << qPrintable(error);
    EXPECT_EQ(c->ColumnWidth("CLIENTE", "Nombre"), 40);
    const TSqlResult dos = c->Execute("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (102, ?)", {treintaYDos});
    EXPECT_TRUE(dos.ok) << qPrintable(dos.error);
    // One character over the new width is still refused.
    EXPECT_FALSE(c->Execute("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (103, ?)", {QString("c").repeated(41)}).ok);
    // The rows of CreateClientes have codes 1 to 4, so this reads only 101 and 102; the refused
    // inserts left nothing behind.
    const TSqlResult filas = c->Execute("SELECT Nombre FROM CLIENTE WHERE Codigo > 100 ORDER BY Codigo");
    ASSERT_EQ(filas.rows.size(), 2);
    EXPECT_EQ(filas.rows[0][0].toString(), treinta);
    EXPECT_EQ(filas.rows[1][0].toString(), treintaYDos);
    EXPECT_EQ(c->Catalogue().Indexes("CLIENTE").size(), 2);
    // A new connection reads the wider column too.
    TSqlConnection otra;
    // A separate session, so its width cannot come from anything the first connection holds in
    // memory.
    ASSERT_TRUE(otra.Open(Params(m_main))) << qPrintable(otra.LastError());
    EXPECT_EQ(otra.ColumnWidth("CLIENTE", "Nombre"), 40);
    EXPECT_TRUE(otra.Execute("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (104, ?)", {QString("d").repeated(40)}).ok);
    // Nothing to do: as wide, no width, missing column or table.
    EXPECT_TRUE(c->Catalogue().WidenTextColumn("CLIENTE", "Nombre", 35, &error));
    // Asking for 35 succeeds but does not narrow the 40 already there.
    EXPECT_EQ(c->ColumnWidth("CLIENTE", "Nombre"), 40);
    for (const char* columna : {"Notas", "Codigo", "NoExiste"})
        EXPECT_TRUE(c->Catalogue().WidenTextColumn("CLIENTE", columna, 50, &error)) << columna;
    EXPECT_TRUE(c->Catalogue().WidenTextColumn("NOEXISTE", "Nombre", 50, &error));
}

TEST_P(SqlCatalogueTest, ObjectKinds)
{
    CreateClientes();
    Exec("CREATE VIEW vwTelvan_Prueba AS SELECT Codigo FROM CLIENTE");
    auto& cat = c->Catalogue();
    EXPECT_EQ(cat.ObjectKind("CLIENTE"), TSqlObjectKind::Table);
    EXPECT_EQ(cat.ObjectKind("dbo.cliente"), TSqlObjectKind::Table);
    EXPECT_EQ(cat.ObjectKind("vwTelvan_Prueba"), TSqlObjectKind::View);
    // The test does not create this function: it is there because opening the connection installed
    // it.
    EXPECT_EQ(cat.ObjectKind("dbo.fnTelvan_GetSerie"), TSqlObjectKind::Function);
    EXPECT_EQ(cat.ObjectKind("NOEXISTE"), TSqlObjectKind::None);
    EXPECT_TRUE(cat.TableExists("CLIENTE"));
    // A view is no table here, although it can be queried like one.
    EXPECT_FALSE(cat.TableExists("vwTelvan_Prueba"));
}

INSTANTIATE_FOR_ENGINES(SqlCatalogueTest);

class SqlServerFunctionsTest : public TDbEngineTest {
protected:
    // Each entry is "Codigo|NumeroDigitos|Funcion". The split keeps empty parts, so "45|4|" still
    // gives a third field, an empty text. A failed ASSERT ends only this helper, not the test that
    // called it.
    void CreateSeries(TSqlConnection& conn, const QVariantList& codes)
    {
        TSqlTableDefinition t;
        t.name = "SERIE";
        t.columns = {TSqlColumnInfo::FromText("Codigo", "int"),
                     TSqlColumnInfo::FromText("NumeroDigitos", "smallint"),
                     TSqlColumnInfo::FromText("Funcion", "varchar(50)")};
        t.primaryKey = {"Codigo"};
        ASSERT_TRUE(conn.Catalogue().CreateTable(t));
        for (const QVariant& row : codes) {
            const QStringList f = row.toString().split('|');
            ASSERT_TRUE(conn.Execute("INSERT INTO SERIE (Codigo, NumeroDigitos, Funcion) VALUES (?, ?, ?)",
                                     {f[0].toInt(), f[1].toInt(), f[2]})
                            .ok);
        }
    }
};

TEST_P(SqlServerFunctionsTest, GetSerieFindsTheSeriesWhoseRangeHoldsTheNumber)
{
    // The number of digits counts the series code too: "7|6" holds 700001 and 799999, but neither
    // 800000 nor the five-digit 70000, and "12|6" holds 120005.
    CreateSeries(*c, {"7|6|Facturas Normales", "12|6|Facturas Rectificativas", "3|0|Pedidos",
                      "45|4|"});
    struct {
        const char* number;
        const char* function;
        int expected;
    } cases[] = {
        {"700001", "Facturas", 7},  {"799999", "", 7},      {"800000", "", 0},
        {"120005", "facturas", 12}, {"120005", "Pedidos", 0}, {"300000001", "", 3},
        {"4512", "Facturas", 45},   {"70000", "", 0},
    };
    // The function text narrows the search without regard to case: "facturas" fits "Facturas
    // Rectificativas", while "Pedidos" turns 120005 away. An empty text on either side does not
    // restrict, as 799999 and series 45 show. An expected 0 means no series; a null result would
    // read as 0 too.
    for (const auto& k : cases) {
        const QString sql = QStringLiteral("SELECT dbo.fnTelvan_GetSerie(%1, '%2')").arg(k.number, k.function);
        EXPECT_EQ(Value(sql).toInt(), k.expected) << qPrintable(sql);
    }
}

TEST_P(SqlServerFunctionsTest, FunctionCalledInAnotherDatabaseReadsThatDatabase)
{
    CreateSeries(*c, {"7|6|Facturas"});
    // DatabaseName also notes the schema for TearDown to drop on PostgreSQL.
    const QString other = DatabaseName("XOQ2");
    TSqlConnection second;
    OpenOrCreate(second, other);
    CreateSeries(second, {"8|6|Facturas"});
    // All three calls go through `c`, whose current database is the main one. Series 8 exists only
    // in the second database, so the 8 shows that the prefix chose where SERIE is read, and the 0
    // below that an unprefixed call stays in the main one.
    EXPECT_EQ(Value("SELECT " + other + ".dbo.fnTelvan_GetSerie(800001, 'Facturas')").toInt(), 8);
    EXPECT_EQ(Value("SELECT dbo.fnTelvan_GetSerie(800001, 'Facturas')").toInt(), 0);
    EXPECT_EQ(Value("SELECT " + m_main + ".dbo.fnTelvan_GetSerie(700001, 'Facturas')").toInt(), 7);
}

TEST_P(SqlServerFunctionsTest, GetTokenAndMinDateTime)
{
    // Tokens count from 0. An index past the last gives an empty text, and an empty separator
    // stands for "|".
    EXPECT_EQ(Value("SELECT dbo.fnTelvan_GetToken(0, 'ADMIN|PC1', '|')").toString(), "ADMIN");
    EXPECT_EQ(Value("SELECT dbo.fnTelvan_GetToken(1, 'A;B;C', ';')").toString(), "B");
    EXPECT_EQ(Value("SELECT dbo.fnTelvan_GetToken(5, 'A|B', '')").toString(), "");
    EXPECT_EQ(Value("SELECT dbo.fnTelvan_GetToken(1, 'A|B', '')").toString(), "B");
    // Style 120 writes yyyy-mm-dd hh:mm:ss, which is exactly 19 characters.
    const TSqlResult r = Exec("SELECT CONVERT(VARCHAR(19), dbo.fnTelvan_MinDATETIME(), 120)");
    EXPECT_EQ(r.rows[0][0].toString(), "1899-12-30 00:00:00");
    CreateClientes();
    // The row that matches is "Delta", stored with 1899-12-30 at midnight.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM CLIENTE WHERE Fecha = dbo.fnTelvan_MinDATETIME()").toInt(), 1);
}

// A procedure defined once: C++ for SQLite, a function body for PostgreSQL.
TEST_P(SqlServerFunctionsTest, ProceduresRunThroughExec)
{
    TSqlServerFunction proc;
    proc.name = "spTelvan_PruebaDoble";
    proc.argCount = 1;
    proc.kind = TSqlServerObjectKind::Procedure;
    proc.rule = [](TSqlFunctionCall& call) {
        call.Rows("UPDATE " + call.Table("CLIENTE") + " SET Importe = Importe * 2 WHERE Codigo = ?",
                  {call.args.value(0)});
        return QVariant();
    };
    proc.pgSignature = "(p_codigo integer) RETURNS void";
    proc.pgLanguage = "sql";
    // PostgreSQL refuses an UPDATE inside a function declared STABLE or IMMUTABLE.
    proc.pgVolatility = "VOLATILE";
    // The parameter's name must differ from the column's: in an SQL function the column wins, so a
    // parameter called codigo would make the condition true for every row.
    proc.pgBody = "UPDATE cliente SET Importe = Importe * 2 WHERE Codigo = p_codigo";
    // The registry is shared by the process and nothing here removes the entry, so it stays for
    // later tests.
    TSqlServerObjects::Instance().Add(proc);
    // The fixture opened `c` before the procedure was registered, hence a second connection to the
    // same database.
    TSqlConnection fresh; // objects are installed when a connection opens
    OpenOrCreate(fresh, m_main);
    CreateClientes(&fresh);
    const TSqlResult r = fresh.Execute("EXEC dbo.spTelvan_PruebaDoble 2");
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    // Row 2 starts with 7.25, so one run gives 14.5.
    EXPECT_DOUBLE_EQ(fresh.Execute("SELECT Importe FROM CLIENTE WHERE Codigo = 2").rows[0][0].toDouble(), 14.5);
}

INSTANTIATE_FOR_ENGINES(SqlServerFunctionsTest);

} // namespace
