// Each engine's failures reach callers with their category and the engine's own code: a caller
// recognises a duplicate key by the category, never by words in the message.
#include "DbEngineFixture.h"

#include "platform/db/SqlErrors.h"
#include "platform/db/dataset/DatabaseError.h"

namespace {

// Holds the tables whose rules the parametrised tests break: CLIENTE for a repeated key and an
// overlong text, HIJO with its parent PADRE for the unique, foreign key and NOT NULL failures.
// Those tests send failing statements through the connection and compare the category that comes
// back, in the result or from the connection itself. The plain tests below use no database: they
// hand codes and texts straight to the normaliser, or throw and look at what the catcher receives.
class SqlErrorCategoryTest : public TDbEngineTest {
protected:
    void SetUp() override
    {
        TDbEngineTest::SetUp();
        // A skip or fatal failure in the base set-up only returns from that function, so without
        // this check the table creation below would still run.
        if (IsSkipped() || HasFatalFailure())
            return;
        CreateClientes();
        TSqlTableDefinition t;
        t.name = "PADRE";
        t.columns = {TSqlColumnInfo::FromText("Codigo", "int")};
        t.primaryKey = {"Codigo"};
        ASSERT_TRUE(c->Catalogue().CreateTable(t));
        Exec("INSERT INTO PADRE (Codigo) VALUES (1)");
        if (!Pg()) {
            ASSERT_TRUE(c->ExecuteNative("PRAGMA foreign_keys = ON").ok);
        }
        Exec("CREATE TABLE HIJO (Id int NOT NULL PRIMARY KEY, Padre int REFERENCES PADRE (Codigo), "
             "Clave varchar(10) NOT NULL UNIQUE)");
        // Takes the value 'A', so a second row with a free Id breaks the UNIQUE rule and nothing
        // else.
        Exec("INSERT INTO HIJO (Id, Padre, Clave) VALUES (1, 1, 'A')");
    }
};

TEST_P(SqlErrorCategoryTest, EachFailureHasItsCategoryAndTheEnginesCode)
{
    struct Case {
        const char* what;
        QString sql;
        QVariantList values;
        TSqlErrorCategory category;
        QString sqliteCode, pgCode;
    };
    // A SQLite extended code is the base code plus 256 times a detail number: 1555 is 19 + 6 ×
    // 256. A bad statement and a missing table share SQLite's 1, so there the code alone cannot
    // separate Syntax from Other; PostgreSQL gives each its own code. The overlong text arrives as
    // a CHECK violation on both engines (275, 23514) and must still come out as Truncation.
    const Case cases[] = {
        {"primary key", "INSERT INTO CLIENTE (Codigo, Nombre) VALUES (?, ?)", {1, "otro"},
         TSqlErrorCategory::DuplicateKey, "1555", "23505"},
        {"unique index", "INSERT INTO HIJO (Id, Padre, Clave) VALUES (2, 1, 'A')", {},
         TSqlErrorCategory::DuplicateKey, "2067", "23505"},
        {"foreign key", "INSERT INTO HIJO (Id, Padre, Clave) VALUES (3, 99, 'C')", {},
         TSqlErrorCategory::ForeignKey, "787", "23503"},
        {"not null", "INSERT INTO HIJO (Id, Padre, Clave) VALUES (4, 1, NULL)", {},
         TSqlErrorCategory::NotNull, "1299", "23502"},
        {"too long", "INSERT INTO CLIENTE (Codigo, Nombre) VALUES (?, ?)", {9, QString(31, 'x')},
         TSqlErrorCategory::Truncation, "275", "23514"},
        {"syntax", "SELECT Codigo FROM CLIENTE WHERE Codigo = = 1", {},
         TSqlErrorCategory::Syntax, "1", "42601"},
        {"missing table", "SELECT Codigo FROM NOEXISTE", {}, TSqlErrorCategory::Other, "1", "42P01"},
    };
    for (const Case& k : cases) {
        const TSqlResult r = c->Execute(k.sql, k.values);
        // Stops at the first statement that succeeds, since the row it wrote could change the
        // outcome of later cases.
        ASSERT_FALSE(r.ok) << k.what;
        EXPECT_EQ(SqlErrorCategoryName(r.category), SqlErrorCategoryName(k.category)) << k.what << ": " << qPrintable(r.error);
        EXPECT_EQ(r.nativeCode, Pg() ? k.pgCode : k.sqliteCode) << k.what << ": " << qPrintable(r.error);
        EXPECT_FALSE(r.nativeText.isEmpty()) << k.what;
    }
    // The server-style texts people read are unchanged.
    EXPECT_TRUE(c->Execute(cases[0].sql, cases[0].values).error.startsWith(
        "Infracción de la restricción PRIMARY KEY"));
    // Cases are picked by position, so inserting one before "too long" would shift this index.
    // Running them again gives the same failure because a refused insert leaves no row.
    EXPECT_TRUE(c->Execute(cases[4].sql, cases[4].values).error.startsWith(
        "String or binary data would be truncated"));
}

// A message may carry the words "PRIMARY KEY" (a name, a value the engine repeats): it is not a
// duplicate key for that.
TEST_P(SqlErrorCategoryTest, TheWordsPrimaryKeyInAMessageAreNoDuplicateKey)
{
    // The brackets make the two words a table name, which the engine repeats when it cannot find
    // the table.
    const TSqlResult missing = c->Execute("SELECT * FROM [PRIMARY KEY]");
    ASSERT_FALSE(missing.ok);
    EXPECT_TRUE(missing.error.contains("PRIMARY KEY")) << qPrintable(missing.error);
    EXPECT_EQ(SqlErrorCategoryName(missing.category), "Other") << qPrintable(missing.error);

    const TSqlResult tooLong = c->Execute("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (?, ?)",
                                          {10, "PRIMARY KEY " + QString(30, 'x')});
    ASSERT_FALSE(tooLong.ok);
    EXPECT_EQ(SqlErrorCategoryName(tooLong.category), "Truncation") << qPrintable(tooLong.error);
}

// A failure inside a transaction keeps its category, and so do the connection's own failures
// reported by LastError() (the passes over many rows).
TEST_P(SqlErrorCategoryTest, CategoryInsideATransactionAndOfLastError)
{
    ASSERT_TRUE(c->BeginTransaction());
    const TSqlResult r = c->Execute("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (2, 'x')");
    EXPECT_EQ(SqlErrorCategoryName(r.category), "DuplicateKey") << qPrintable(r.error);
    // PostgreSQL refuses further statements in a transaction after an error unless it is rolled
    // back to a savepoint, so this insert passes only if the connection recovers from the failure
    // above.
    EXPECT_TRUE(Exec("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (20, 'x')").ok);
    ASSERT_TRUE(c->Commit());

    // The pass returns just a bool, so the category and code have to be read from the connection
    // afterwards.
    EXPECT_FALSE(c->ForEachRow("SELECT Codigo FROM CLIENTE WHERE", {}, [](const TSqlRow&) { return true; }));
    EXPECT_EQ(SqlErrorCategoryName(c->LastErrorCategory()), "Syntax") << qPrintable(c->LastError());
    EXPECT_FALSE(c->LastNativeCode().isEmpty());
}

TEST(SqlErrorCategory, WithoutAnExtendedCodeTheEnginesOwnOpeningWordsDecide)
{
    using N = TSqlErrorNormaliser;
    EXPECT_EQ(N::Categorise(TSqlEngine::SQLite, "19", "UNIQUE constraint failed: T.A"),
              TSqlErrorCategory::DuplicateKey);
    // Here the constraint itself is called PRIMARY KEY: the same 19 as above, but the text opens
    // with CHECK, so it must not count as a duplicate.
    EXPECT_EQ(N::Categorise(TSqlEngine::SQLite, "19", "CHECK constraint failed: PRIMARY KEY"),
              TSqlErrorCategory::Other);
    EXPECT_EQ(N::Categorise(TSqlEngine::SQLite, "5", "database is locked"), TSqlErrorCategory::Busy);
    EXPECT_EQ(N::Categorise(TSqlEngine::PostgreSQL, "40P01", "deadlock detected"), TSqlErrorCategory::Busy);
    // With "x" as the text, only the code can lead to this category.
    EXPECT_EQ(N::Categorise(TSqlEngine::PostgreSQL, "08006", "x"), TSqlErrorCategory::ConnectionLost);
    EXPECT_EQ(N::Categorise(TSqlEngine::PostgreSQL, "P0001", "PRIMARY KEY duplicada"), TSqlErrorCategory::Other);
}

// The data layer's exception is the one that crosses layers: it says where it was raised and
// keeps the category of the failure it reports.
TEST(SqlErrorCategory, TheExceptionThatCrossesLayersSaysWhereItWasRaised)
{
    try {
        throw EDatabaseError("Ya existe", TSqlErrorCategory::DuplicateKey);
    } catch (const ETarveloError& e) {
        EXPECT_EQ(e.Message(), "Ya existe");
        EXPECT_TRUE(e.Lugar().contains("SqlErrorCategoryTest.cpp:")) << qPrintable(e.Lugar());
        // Checked as a pointer first, because the reference cast on the next line would throw
        // std::bad_cast on another type.
        ASSERT_NE(dynamic_cast<const EDatabaseError*>(&e), nullptr);
        EXPECT_EQ(dynamic_cast<const EDatabaseError&>(e).Category(), TSqlErrorCategory::DuplicateKey);
    }
    try {
        DatabaseError("Sin conexión", "Tabla");
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Tabla: Sin conexión");
    }
}

} // namespace

INSTANTIATE_FOR_ENGINES(SqlErrorCategoryTest);
