/*
 * Exercises SQL text handling on its own and then live queries against an engine. The ADOQueryText
 * cases need no connection: they check how parameters and the target table are found in a
 * statement. The ADOQueryDb cases share the fixture's connection c and the CLIENTE rows made in
 * SetUp, and they build their datasets with Query. Tests that write go through ExecSQL or through
 * Edit, Append or Delete, and the stored row is then read back with separate SQL, so a value that
 * sits only in the dataset's buffer cannot pass for a saved one.
 */
#include "platform/db/dataset/ADOQuery.h"
#include "platform/db/DbEngineFixture.h"
#include "platform/db/SqlServerObjects.h"

#include <gtest/gtest.h>

TEST(ADOQueryText, ParametersBecomePositionalOutsideQuotedText)
{
    struct Case {
        const char* sql;
        const char* text;
        const char* names;
    };
    // A colon starts a parameter only in plain SQL text: inside quotes, double quotes, brackets or
    // comments it stays as it is, and so does the double colon of a cast. A name may begin with $,
    // # or &, but the sign alone is no name, so the final ":$" is left in the text.
    const Case cases[] = {
        {"SELECT * FROM T WHERE A = :A AND B = :Bee", "SELECT * FROM T WHERE A = ? AND B = ?",
         "A,Bee"},
        {"SELECT ':X', \"a:b\", [c:d] FROM T WHERE H = '10:30' AND K=:K",
         "SELECT ':X', \"a:b\", [c:d] FROM T WHERE H = '10:30' AND K=?", "K"},
        {"SELECT x::int FROM T -- :comentario\nWHERE a = :a /* :b */",
         "SELECT x::int FROM T -- :comentario\nWHERE a = ? /* :b */", "a"},
        {"UPDATE T SET A = :V WHERE B = :V", "UPDATE T SET A = ? WHERE B = ?", "V,V"},
        {"SELECT 'It''s :no' FROM T", "SELECT 'It''s :no' FROM T", ""},
        {"SELECT * FROM T WHERE A = :$Nombre AND B = :#Id AND C >= :&Desde AND D = :$",
         "SELECT * FROM T WHERE A = ? AND B = ? AND C >= ? AND D = :$", "$Nombre,#Id,&Desde"},
    };
    for (const Case& c : cases) {
        QStringList names;
        EXPECT_EQ(TADOQuery::ParseParameters(c.sql, &names).toStdString(), c.text);
        // There is one name for each placeholder, in order of appearance. A parameter used twice
        // is listed twice: ":V ... :V" gives two question marks and "V,V".
        EXPECT_EQ(names.join(',').toStdString(), c.names);
    }
}

TEST(ADOQueryText, TheTableOfASingleTableStatement)
{
    // The table comes back exactly as written, with its database prefix or brackets. Subqueries in
    // the select list or in WHERE do not count, nor does a FROM inside a string. A comma list, a
    // join, a union or a derived table gives an empty result, because no single table could then
    // take the writes.
    const std::pair<const char*, const char*> cases[] = {
        {"SELECT * FROM CLIENTE", "CLIENTE"},
        {"select Codigo, Nombre from dbo.CLIENTE where Codigo > 1 order by Nombre", "dbo.CLIENTE"},
        {"SELECT * FROM EMP01.dbo.CLIENTE C WITH (NOLOCK) WHERE C.Codigo = 1", "EMP01.dbo.CLIENTE"},
        {"SELECT * FROM [CLIENTE] AS C", "[CLIENTE]"},
        {"SELECT (SELECT MAX(X) FROM OTRA) AS M, A FROM CLIENTE WHERE A IN (SELECT A FROM B)",
         "CLIENTE"},
        {"SELECT * FROM CLIENTE, PEDIDO", ""},
        {"SELECT * FROM CLIENTE C JOIN PEDIDO P ON P.C = C.C", ""},
        {"SELECT * FROM CLIENTE C LEFT OUTER JOIN PEDIDO P ON P.C = C.C", ""},
        {"SELECT A FROM T1 UNION SELECT A FROM T2", ""},
        {"SELECT * FROM (SELECT * FROM CLIENTE) AS X", ""},
        {"SELECT 'FROM X, Y' AS A FROM CLIENTE", "CLIENTE"},
    };
    for (const auto& [sql, table] : cases)
        EXPECT_EQ(TADOQuery::SingleTableOf(sql).toStdString(), table) << sql;
}

TEST(ADOQueryText, ParametersKeepTheirValuesAcrossTextChanges)
{
    TADOQuery q;
    q.SQL().Add("SELECT * FROM T WHERE A = :A");
    // The value is set under "a" and read below under "A", so parameter names ignore case. Adding
    // the second line changes the statement to two parameters, and the 5 already given to A must
    // survive that.
    q.Parameters().ParamByName("a").Value = 5;
    q.SQL().Add("AND B = :B");
    ASSERT_EQ(q.Parameters().Count(), 2);
    EXPECT_EQ(q.Parameters().ParamValues("A"), QVariant(5));
    EXPECT_THROW(q.Parameters().ParamByName("C"), EDatabaseError);
    EXPECT_THROW(q.Open(), EDatabaseError); // no connection
}

class ADOQueryDb : public TDbEngineTest
{
protected:
    void SetUp() override
    {
        TDbEngineTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before the tables are created on a connection that may not exist.
        if (IsSkipped() || HasFatalFailure())
            return;
        CreateClientes();
    }

    // Returns the query still closed, so that a test can set parameters, KeyFields or ReadOnly
    // before opening it.
    std::unique_ptr<TADOQuery> Query(TSqlConnection& conn, const QString& sql)
    {
        auto q = std::make_unique<TADOQuery>();
        q->SetName("Query1");
        q->SetConnection(&conn);
        q->SQL().SetText(sql);
        return q;
    }

    // Reads the stored row with its own SELECT and joins the four columns with bars, writing
    // "null" for a null column and "none" when the row does not exist. Fecha is not included, so a
    // test that changes it needs another check.
    QString Row(int codigo)
    {
        TSqlResult r =
            Exec("SELECT Codigo, Nombre, Importe, Notas FROM CLIENTE WHERE Codigo = ?", {codigo});
        if (r.rows.isEmpty())
            return "none";
        QStringList parts;
        for (const QVariant& v : r.rows[0])
            parts << (v.isNull() ? "null" : v.toString());
        return parts.join('|');
    }
};

// A procedure called as the order module calls it: EXEC with a named parameter; 0 changes nothing.
TEST_P(ADOQueryDb, ProcedureCalledWithANamedParameter)
{
    TSqlServerFunction p;
    p.name = "spTelvan_PruebaTriple";
    p.kind = TSqlServerObjectKind::Procedure;
    p.argCount = 1;
    // The procedure is given twice with the same effect: this rule does the work in C++ by running
    // an UPDATE, and pgBody below does it as a PostgreSQL function. A change to one has to be made
    // in the other.
    p.rule = [](TSqlFunctionCall& call) {
        call.Rows("UPDATE " + call.Table("CLIENTE") + " SET Importe = Importe * 3 WHERE Codigo = ?",
                  {call.args.value(0)});
        return QVariant();
    };
    p.pgSignature = "(p_numero integer) RETURNS void";
    p.pgLanguage = "sql";
    // PostgreSQL refuses an UPDATE inside a function that is not volatile.
    p.pgVolatility = "VOLATILE";
    p.pgBody = "UPDATE cliente SET Importe = Importe * 3 WHERE Codigo = p_numero";
    TSqlServerObjects::Instance().Add(p); // the open connection takes it on its next statement
    auto q = Query(*c, "EXEC dbo.spTelvan_PruebaTriple :NumeroRegistro");
    // The same query object runs twice with a new value. With 2 it triples 7.25 to 21.75; with 0
    // no row matches, and client 1 keeps its 12.5.
    for (int numero : {2, 0}) {
        q->Parameters().ParamByName("NumeroRegistro").Value = numero;
        q->ExecSQL();
    }
    EXPECT_EQ(Row(2), "2|Bravo|21.75|null");
    EXPECT_EQ(Row(1), "1|ABC|12.5|uno");
}

TEST_P(ADOQueryDb, OpensWithParametersAndTypedFields)
{
    auto q = Query(*c, "SELECT * FROM CLIENTE WHERE Codigo >= :Desde ORDER BY Codigo");
    q->Parameters().ParamByName("Desde").Value = 2;
    q->Open();
    EXPECT_EQ(q->RecordCount(), 3);
    EXPECT_EQ(q->FieldByName("codigo")->AsInteger(), 2);
    EXPECT_EQ(q->FieldByName("NOMBRE")->AsString(), "Bravo");
    EXPECT_TRUE(q->FieldByName("Fecha")->IsDateTime());
    // A date without a time is shown as day/month/year only, and the amount below uses a decimal
    // comma, whatever format the engine itself uses.
    EXPECT_EQ(q->FieldByName("Fecha")->AsString(), "31/01/2024");
    EXPECT_DOUBLE_EQ(q->FieldByName("Importe")->AsFloat(), 7.25);
    EXPECT_EQ(q->FieldByName("Importe")->AsString(), "7,25");
    EXPECT_TRUE(q->FieldByName("Notas")->IsNull());
    q->Last();
    EXPECT_EQ(q->FieldByName("Fecha")->AsDateTime(), FieldText::EmptyDate());

    auto bad = Query(*c, "SELECT * FROM NOEXISTE");
    EXPECT_THROW(bad->Open(), EDatabaseError);
    // A failed Open must not leave the dataset half open.
    EXPECT_FALSE(bad->Active());
}

TEST_P(ADOQueryDb, ExecSQLReportsRowsAffected)
{
    auto q = Query(*c, "UPDATE CLIENTE SET Notas = :N WHERE Codigo > :C");
    q->Parameters().ParamByName("N").Value = "x";
    q->Parameters().ParamByName("C").Value = 2;
    // ExecSQL returns the same count that RowsAffected keeps afterwards.
    EXPECT_EQ(q->ExecSQL(), 2);
    EXPECT_EQ(q->RowsAffected(), 2);
}

TEST_P(ADOQueryDb, PostWritesOnlyTheChangedFields)
{
    auto q = Query(*c, "SELECT * FROM CLIENTE ORDER BY Codigo");
    q->KeyFields = "Codigo";
    q->Open();
    // Another connection changes a field this edit does not touch: it is kept.
    Exec("UPDATE CLIENTE SET Notas = 'de otro' WHERE Codigo = 1");
    // The buffer was read before the other change, so it does not hold 'de otro'. If Post wrote
    // back all the columns, it would undo that change; writing Nombre alone keeps it.
    q->Edit();
    q->FieldByName("Nombre")->SetAsString("Nuevo");
    q->Post();
    EXPECT_EQ(Row(1), "1|Nuevo|12.5|de otro");
    EXPECT_EQ(q->State(), dsBrowse);

    // Insert writes the fields given; delete removes by key.
    q->Append();
    q->FieldByName("Codigo")->SetAsInteger(9);
    q->FieldByName("Nombre")->SetAsString("Nueve");
    // Text is read with a decimal comma, so "3,5" is stored as 3.5. Notas is never set and ends up
    // null.
    q->FieldByName("Importe")->SetAsString("3,5");
    q->Post();
    EXPECT_EQ(Row(9), "9|Nueve|3.5|null");
    // This has to be an ASSERT: if the row were not found, the Delete below would act on whichever
    // row is current. One row added and one removed leave the count at 4.
    ASSERT_TRUE(q->Locate("Codigo", 2));
    q->Delete();
    EXPECT_EQ(Row(2), "none");
    EXPECT_EQ(q->RecordCount(), 4);
}

TEST_P(ADOQueryDb, KeyComesFromTheCatalogueWhenNotGiven)
{
    auto q = Query(*c, "SELECT Codigo, Importe FROM CLIENTE WHERE Codigo = 3");
    q->Open();
    // KeyFields was left empty, so Post has to find out for itself that Codigo identifies the row.
    // Codigo is part of the SELECT, which gives it a value to search by.
    q->Edit();
    q->FieldByName("Importe")->SetAsFloat(8);
    q->Post();
    EXPECT_EQ(Row(3), "3|charlie|8|tres");
}

TEST_P(ADOQueryDb, SameFieldChangedByAnotherConnectionFailsTheSecondPost)
{
    TSqlConnection other;
    OpenOrCreate(other, m_main);
    auto mine = Query(*c, "SELECT * FROM CLIENTE WHERE Codigo = 1");
    auto theirs = Query(other, "SELECT * FROM CLIENTE WHERE Codigo = 1");
    mine->KeyFields = theirs->KeyFields = "Codigo";
    // Both queries must be open before either one writes, so that both hold the same original
    // Nombre. Opened later, mine would already read "Suyo" and there would be no conflict.
    mine->Open();
    theirs->Open();

    theirs->Edit();
    theirs->FieldByName("Nombre")->SetAsString("Suyo");
    theirs->Post();

    mine->Edit();
    mine->FieldByName("Nombre")->SetAsString("Mio");
    try {
        // Mine still remembers the Nombre it read, while the table now holds "Suyo", so the post
        // must raise and write nothing.
        mine->Post();
        FAIL() << "the post overwrote another user's change";
    } catch (const ERegistroModificado& e) {
        EXPECT_EQ(e.Message(), "No se puede grabar el registro: otro usuario ha modificado el "
                               "campo Nombre de la tabla CLIENTE desde que se leyó. Vuelva a "
                               "leer el registro y repita el cambio.");
    }
    // After the refusal the dataset stays in edit with the typed value, so the user loses nothing
    // and can choose to cancel. The table keeps the change of the first to post.
    EXPECT_EQ(mine->State(), dsEdit);
    EXPECT_EQ(mine->FieldByName("Nombre")->AsString(), "Mio");
    EXPECT_EQ(Row(1), "1|Suyo|12.5|uno");
    mine->Cancel();

    // A row deleted meanwhile is named as such.
    mine->Edit();
    // Nobody else touched Notas, so only the missing row can make this post fail.
    mine->FieldByName("Notas")->SetAsString("tarde");
    Exec("DELETE FROM CLIENTE WHERE Codigo = 1");
    try {
        mine->Post();
        FAIL();
    } catch (const ERegistroModificado& e) {
        EXPECT_TRUE(e.Message().contains("otro usuario lo ha eliminado"))
            << qPrintable(e.Message());
    }
}

TEST_P(ADOQueryDb, DifferentFieldsChangedByTwoConnectionsBothSucceed)
{
    TSqlConnection other;
    OpenOrCreate(other, m_main);
    auto mine = Query(*c, "SELECT * FROM CLIENTE WHERE Codigo = 3");
    auto theirs = Query(other, "SELECT * FROM CLIENTE WHERE Codigo = 3");
    mine->KeyFields = theirs->KeyFields = "Codigo";
    mine->Open();
    theirs->Open();
    theirs->Edit();
    theirs->FieldByName("Importe")->SetAsFloat(55.5);
    theirs->Post();
    mine->Edit();
    mine->FieldByName("Notas")->SetAsString("mia");
    // Text dates are read day first: this is 1 February, as the query below confirms. That query
    // is needed because Row leaves Fecha out.
    mine->FieldByName("Fecha")->SetAsString("01/02/2024 08:00:00");
    mine->Post();
    EXPECT_EQ(Row(3), "3|charlie|55.5|mia");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM CLIENTE WHERE Fecha = ?",
                    {QDateTime(QDate(2024, 2, 1), QTime(8, 0))})
                  .toInt(),
              1);
}

TEST_P(ADOQueryDb, EditsNeedOneTableAndAReadOnlyQueryRefusesThem)
{
    Exec("CREATE TABLE PEDIDO (Numero int, Cliente int)");
    auto joined = Query(*c, "SELECT C.Codigo, C.Nombre FROM CLIENTE C, PEDIDO P");
    // Without an order row the join would return nothing, and there would be no client to edit.
    Exec("INSERT INTO PEDIDO (Numero, Cliente) VALUES (1, 1)");
    joined->Open();
    joined->Edit();
    joined->FieldByName("Nombre")->SetAsString("x");
    // Edit is accepted on a join; the refusal comes at Post, when no single table can be taken
    // from the text.
    EXPECT_THROW(joined->Post(), EDatabaseError);
    joined->Cancel();
    // Naming the table and its key is enough to make the same open join writable, without opening
    // it again.
    joined->TableName = "CLIENTE";
    joined->KeyFields = "Codigo";
    joined->Edit();
    joined->FieldByName("Nombre")->SetAsString("Por tabla");
    joined->Post();
    // The join has no ORDER BY, so the code of the edited client is taken from the dataset and not
    // assumed.
    EXPECT_EQ(Value("SELECT Nombre FROM CLIENTE WHERE Codigo = ?",
                    {joined->FieldByName("Codigo")->AsInteger()})
                  .toString(),
              "Por tabla");

    auto ro = Query(*c, "SELECT * FROM CLIENTE");
    ro->SetReadOnly(true);
    ro->Open();
    // A read-only query refuses earlier than the join above: at Edit, not at Post.
    EXPECT_THROW(ro->Edit(), EDatabaseError);
}

// TEST_P bodies run only through an instantiation, so the ADOQueryDb tests depend on this line.
INSTANTIATE_FOR_ENGINES(ADOQueryDb);
