// Structure, ranges, key search, filters, posting, deletion and bookmarks of the keyed table.
#include "TXOQTableTestSupport.h"

// Gives each test a fresh table X with key Codigo, a secondary index on Nombre and Fecha, and five
// rows. Row 3, for example, is (3, 'N3', '2024-01-03', 300). Row counts and key lists in the tests
// depend on exactly these rows.
class TXOQTableTest : public TTablaPrueba
{
protected:
    void SetUp() override
    {
        TTablaPrueba::SetUp();
        // A skip in the base SetUp returns only from that function. Without this check CrearTabla
        // would go on with Database still null.
        if (IsSkipped())
            return;
        CrearTabla("X", {"Codigo int", "Nombre varchar(30)", "Fecha datetime", "Importe decimal(12,2)"},
                   {"Codigo"}, {{"Nombre", "Fecha"}});
        // The first arg fills every %1 and the second fills %2. The date literal has a fixed 0
        // before the day, so the loop must stay within one digit.
        for (int i = 1; i <= 5; ++i)
            Ejecutar(QString("INSERT INTO X (Codigo, Nombre, Fecha, Importe) VALUES (%1, 'N%1', "
                             "'2024-01-0%1', %2)")
                         .arg(i)
                         .arg(i * 100));
    }
};

// Index data is read without opening the table. The secondary index answers to both its number "2"
// and its name "X_2", "Clave1" is the primary key, and an unknown index such as "9" leaves no
// fields and counts as not unique.
TEST_P(TXOQTableTest, DiscoversIndexesOfTheCatalogue)
{
    TXOQTable* t = NuevaTabla("X");
    EXPECT_EQ(t->NombresCamposIndice, QStringList{"Codigo"});
    EXPECT_EQ(t->TiposCamposIndice, QStringList{"int"});
    EXPECT_TRUE(t->EsIndiceUnico);
    struct Caso {
        const char* indice;
        QStringList campos;
        bool unico;
    } casos[] = {{"2", {"Nombre", "Fecha"}, false},
                 {"X_2", {"Nombre", "Fecha"}, false},
                 {"Clave1", {"Codigo"}, true},
                 {"9", {}, false}};
    for (const Caso& c : casos) {
        t->SetIndexName(c.indice);
        EXPECT_EQ(t->NombresCamposIndice, c.campos) << c.indice;
        EXPECT_EQ(t->EsIndiceUnico, c.unico) << c.indice;
    }
    // No such index exists in the catalogue. The list still counts as unique, and it contains the
    // key field Codigo, which no two rows share.
    t->SetIndexFieldNames("Nombre;Codigo");
    EXPECT_TRUE(t->EsIndiceUnico);
    EXPECT_EQ(t->TiposCamposIndice, (QStringList{"varchar", "int"}));
    t->SetIndexName("");
    EXPECT_EQ(t->NombresCamposIndice, (QStringList{"Nombre", "Codigo"})) << "ad-hoc index kept";

    // The dbo prefix must not hide the table's indexes: the primary key and the secondary one are
    // both found, on either engine.
    TXOQTable* dbo = NuevaTabla("dbo.X");
    EXPECT_EQ(dbo->NombresCamposIndice, QStringList{"Codigo"});
    EXPECT_EQ(dbo->ListaCamposIndices.size(), 2);
}

TEST_P(TXOQTableTest, UnknownDatabaseNameBindsToDatabase)
{
    // A local object although it has a parent: it is destroyed when the body ends, before TearDown
    // deletes m_marco and its children.
    TXOQTable t(m_marco.get());
    t.SetDatabaseName("NOEXISTE");
    EXPECT_EQ(t.Database(), Database);
}

TEST_P(TXOQTableTest, RangeTexts)
{
    CrearTabla("RG", {"A int", "B int", "C varchar(5)"}, {"A", "B"});
    CrearTabla("LN", {"Codigo varchar(10)", "Linea int"}, {"Codigo", "Linea"});
    TXOQTable* rg = NuevaTabla("RG");
    // Bounds compare the key as a whole, not field by field. From (1,10) to (3,20), row (1,9) is
    // out, (2,99) is in because 2 lies strictly between, and (3,21) is out.
    rg->SetRange({1, 10}, {3, 20});
    EXPECT_EQ(rg->Range, "((A = '1' AND B>= '10') OR (A>'1')) AND ((A = '3' AND B<= '20') OR "
                         "(A<'3'))");
    TXOQTable* ln = NuevaTabla("LN");
    ln->SetIndexFieldNames("Codigo");
    // Equal lower and upper values collapse into one equality instead of two comparisons.
    ln->SetRange({"A"}, {"A"});
    EXPECT_EQ(ln->Range, "(Codigo = 'A')");
    ln->SetIndexFieldNames("");
    // Both bounds share 'A', which becomes an equality. Only the upper bound gives a Linea, so
    // there is no lower condition on it.
    ln->SetRange({"A"}, {"A", 5});
    EXPECT_EQ(ln->Range, "(Codigo = 'A') AND (Linea<= '5')");
    ln->Open();
    // Null bounds add no condition, so the range text ends up empty rather than comparing with
    // NULL.
    ln->SetRange({QVariant()}, {QVariant()});
    EXPECT_TRUE(ln->Range.isEmpty());
}

TEST_P(TXOQTableTest, RangeReadsOnlyItsRows)
{
    TXOQTable* t = NuevaTabla("X");
    t->Open();
    // Set on an open table, so the range must take effect without closing it. Both ends are
    // included: 2 and 4 are read.
    t->SetRange({2}, {4});
    QList<int> leidos;
    for (t->First(); !t->Eof(); t->Next())
        leidos << t->FieldByName("Codigo")->AsInteger();
    EXPECT_EQ(leidos, (QList<int>{2, 3, 4}));
    t->CancelRange();
    EXPECT_EQ(t->RecordCount(), 5);
}

// The table is never opened, so the conditions are only texts here: X has no Situacion column and
// "R" is no valid condition. The order checked is the range, then the WHERE filter, then the
// user's filter.
TEST_P(TXOQTableTest, FilterLayersCombine)
{
    TXOQTable* t = NuevaTabla("X");
    t->SetFiltroWHERE("Situacion='Pendiente'");
    t->SetFiltroUsuario("Importe > 0");
    EXPECT_EQ(t->CalculaRangoFiltro(), "") << "Filtered off";
    t->SetFiltered(true);
    EXPECT_EQ(t->CalculaRangoFiltro(), "(Situacion='Pendiente')AND(Importe > 0)");
    t->Range = "R";
    EXPECT_EQ(t->CalculaRangoFiltro(), "(R) AND (Situacion='Pendiente')AND(Importe > 0)");
    t->Range.clear();
    // SetFilter writes the same text that FiltroUsuario returns, so this clears the user's layer.
    t->SetFilter("");
    EXPECT_TRUE(t->FiltroUsuario().isEmpty());
}

TEST_P(TXOQTableTest, SqlFiltersApplyOnlyWhileFiltered)
{
    TXOQTable* t = NuevaTabla("X");
    t->SetFiltroWHERE("Importe >= 300");
    t->Open();
    EXPECT_EQ(t->RecordCount(), 5);
    // Switching Filtered on while open reads the rows again: 300, 400 and 500 pass, so 5 rows
    // become 3.
    t->SetFiltered(true);
    EXPECT_EQ(t->RecordCount(), 3);
    EXPECT_TRUE(t->Conexion()->LastStatement().contains("(Importe >= 300)"));
}

TEST_P(TXOQTableTest, SqlFiltersCannotEndTheStatement)
{
    TXOQTable* t = NuevaTabla("X");
    // The last text has balanced parentheses in number, but its first one closes the pair the
    // filter is wrapped in, which would let its OR escape the AND with the other conditions.
    for (const char* malo : {"1=1; DROP TABLE X", "1=1 -- x", "1=1 /* x */", "1=1) OR (1=1"})
        EXPECT_THROW(t->SetFiltroWHERE(malo), EDatabaseError) << malo;
    // Inside a quoted literal, the semicolon and the dashes are plain data and must be accepted.
    EXPECT_NO_THROW(t->SetFiltroUsuario("Nombre = 'a;b--c'"));
}

// PostgreSQL reads \' inside E'...' as an escaped quote: the condition below hid an UPDATE
// from a plain reading of its quotes. Neither the check nor the statement's translation lets it
// through, and the row keeps its value on both engines.
TEST_P(TXOQTableTest, ForeignQuotingFormsCannotHideASecondStatement)
{
    const QString oculto = "Nombre = E'\\'') ; UPDATE X SET Importe = 666; SELECT * FROM X WHERE "
                           "('a' = 'a' OR E'\\'' = ''";
    TXOQTable* t = NuevaTabla("X");
    for (const QString& malo : {oculto, QString("Nombre = U&'d\\0061t'"), QString("Nombre = $$a$$"),
                                QString("Nombre = $q$a$q$"), QString("`Nombre` = 'a'")})
        EXPECT_THROW(t->SetFiltroUsuario(malo), EDatabaseError) << qPrintable(malo);
    // Look-alikes that must pass: a name ending in E, a name ending in a dollar sign, and literals
    // whose content is E and a quote or u&. A check that searched for those characters without
    // following the quotes would refuse them.
    EXPECT_NO_THROW(t->SetFiltroUsuario("TIPE = 'E''' AND MENU$ = 'u&'"));
    // Goes straight to the connection, past the filter's check, so that the statement's
    // translation is tested on its own.
    EXPECT_FALSE(Sql().Execute("SELECT * FROM X WHERE (" + oculto + ")").ok);
    TSqlResult r = Sql().Execute("SELECT COUNT(*) FROM X WHERE Importe = 666");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.rows[0][0].toInt(), 0);
}

// These filters are evaluated on the rows read, not sent as SQL. Text comparison respects case, so
// 'ABC' gives row 7 and not row 6 ('abc'). An unquoted ABC matches nothing, and a word left over
// after a complete condition is ignored.
TEST_P(TXOQTableTest, CalculatedFilterLanguage)
{
    Ejecutar("INSERT INTO X (Codigo, Nombre, Fecha, Importe) VALUES (6, 'abc', '2024-02-01', 50)");
    Ejecutar("INSERT INTO X (Codigo, Nombre, Fecha, Importe) VALUES (7, 'ABC', '2024-02-01', 50)");
    struct Caso {
        const char* filtro;
        QList<int> codigos;
    } casos[] = {{"Nombre = 'ABC'", {7}},
                 {"Nombre = ABC", {}},
                 {"Importe >= 300 AND Importe < 500", {3, 4}},
                 {"Codigo = 1 OR Codigo = 6", {1, 6}},
                 {"Nombre = 'N1' sobra", {1}}};
    for (const Caso& c : casos) {
        TXOQTable* t = NuevaTabla("X");
        t->SetFiltered(true);
        t->SetFiltroCalculado(c.filtro);
        t->Open();
        // With a calculated filter the table asks for all rows instead of a limited block, since
        // the server cannot tell which of them will pass.
        EXPECT_EQ(t->NumRegistrosBloque, "100 PERCENT");
        QList<int> leidos;
        for (t->First(); !t->Eof(); t->Next())
            leidos << t->FieldByName("Codigo")->AsInteger();
        EXPECT_EQ(leidos, c.codigos) << c.filtro;
    }
    TXOQTable* t = NuevaTabla("X");
    // The handler rejects every row, but Filtered is off, so all 7 rows (5 from SetUp and 2 added
    // here) stay. Its presence alone still makes the table read whole.
    t->SetOnFilterRecord([](TDataSet*, bool& ok) { ok = false; });
    t->Open();
    EXPECT_EQ(t->NumRegistrosBloque, "100 PERCENT");
    EXPECT_EQ(t->RecordCount(), 7) << "Filtered off filters nothing";
}

TEST_P(TXOQTableTest, FindKeyIgnoresCaseAndLocalHitsIssueNoStatement)
{
    CrearTabla("K", {"Codigo varchar(10)", "Texto varchar(10)"}, {"Codigo"});
    Ejecutar("INSERT INTO K (Codigo, Texto) VALUES ('ABC', 'uno')");
    Ejecutar("INSERT INTO K (Codigo, Texto) VALUES ('DEF', 'dos')");
    TXOQTable* t = NuevaTabla("K");
    t->Open();
    // The statement counter is how the test tells a search in the loaded rows from a query to the
    // server.
    const qint64 antes = t->Conexion()->StatementCount();
    EXPECT_TRUE(t->FindKey({"DEF"}));
    EXPECT_EQ(t->Conexion()->StatementCount(), antes);
    t->Close();
    t->Open();
    t->Mostrar100Percent = false;
    // The search ignores case but the field keeps the stored spelling, ABC.
    EXPECT_TRUE(t->FindKey({"abc"}));
    EXPECT_EQ(t->FieldByName("Codigo")->AsString(), "ABC");
    EXPECT_FALSE(t->FindKey({"ZZZ"}));
}

// A key beyond the keys of the loaded rows is asked of the server without looking through
// them; a key among them, in the engines' order of texts, is found with no statement, also
// after the rows change here (a key edited or added beyond the first and last as read).
TEST_P(TXOQTableTest, FindKeyLooksThroughTheLoadedRowsWhereverTheKeyCanBe)
{
    CrearTabla("K", {"Codigo varchar(10)", "Texto varchar(10)"}, {"Codigo"});
    for (const char* codigo : {"agua", "Zorro", "Ñandú"})
        Ejecutar(QString("INSERT INTO K (Codigo, Texto) VALUES ('%1', 't')").arg(QString::fromUtf8(codigo)));
    TXOQTable* t = NuevaTabla("K");
    t->Open();
    ASSERT_EQ(t->RecordCount(), 3);
    const auto sentencias = [t] { return t->Conexion()->StatementCount(); };
    // Read in the order agua, Zorro, Ñandú: the text's lower-cased code points.
    for (const char* clave : {"ÑANDÚ", "AGUA", "zorro"}) {
        const qint64 antes = sentencias();
        EXPECT_TRUE(t->FindKey({QString::fromUtf8(clave)})) << clave;
        EXPECT_EQ(sentencias(), antes) << clave;
    }
    // "a" sorts before agua and "óleo" after Ñandú, while "zz" falls between Zorro and Ñandú. Even
    // for the one inside the loaded span, absence is confirmed by the server, so each costs at
    // least one statement.
    for (const char* ausente : {"zz", "óleo", "a"}) {
        const qint64 antes = sentencias();
        EXPECT_FALSE(t->FindKey({QString::fromUtf8(ausente)})) << ausente;
        EXPECT_GT(sentencias(), antes) << ausente;
    }

    ASSERT_TRUE(t->FindKey({"agua"}));
    t->Edit();
    // "0agua" sorts before the first key as read, and "ñu" below sorts after the last one. If the
    // limits of the loaded keys were not updated on Post, both searches would go to the server.
    t->FieldByName("Codigo")->SetAsString("0agua");
    t->Post();
    t->Append();
    t->FieldByName("Codigo")->SetAsString(QString::fromUtf8("ñu"));
    t->Post();
    for (const char* clave : {"0AGUA", "Ñu", "zorro"}) {
        const qint64 antes = sentencias();
        EXPECT_TRUE(t->FindKey({QString::fromUtf8(clave)})) << clave;
        EXPECT_EQ(sentencias(), antes) << clave << ": among the loaded rows";
    }
}

TEST_P(TXOQTableTest, LocateOnOtherFieldsUsesBoundValues)
{
    Ejecutar("INSERT INTO X (Codigo, Nombre, Fecha, Importe) VALUES (9, 'O''Brien', '2024-01-01', 1)");
    TXOQTable* t = NuevaTabla("X");
    t->Open();
    // O'Brien has Codigo 9, outside 1 to 3, so a Locate on a field outside the key must respect
    // the range too.
    t->SetRange({1}, {3});
    EXPECT_FALSE(t->Locate("Nombre", "O'Brien")) << "outside the range";
    t->CancelRange();
    EXPECT_TRUE(t->Locate("Nombre", "O'Brien"));
    EXPECT_EQ(t->FieldByName("Codigo")->AsInteger(), 9);
    EXPECT_TRUE(t->Locate("Codigo", 4));
    EXPECT_EQ(t->FieldByName("Nombre")->AsString(), "N4");
}

TEST_P(TXOQTableTest, PostStoresEmptyValuesInsteadOfNulls)
{
    TXOQTable* t = NuevaTabla("X");
    t->Open();
    t->Append();
    t->FieldByName("Codigo")->SetAsInteger(20);
    t->Post();
    TSqlResult r = Sql().Execute("SELECT Nombre, Fecha, Importe FROM X WHERE Codigo = 20");
    ASSERT_TRUE(r.ok);
    // Must be fatal: the checks below index rows[0].
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_FALSE(r.rows[0][0].isNull());
    EXPECT_EQ(r.rows[0][0].toString(), "");
    // A date left unset is stored as the fixed empty date, not as NULL, so code reading it back
    // has to compare with FieldText::EmptyDate().
    EXPECT_EQ(r.rows[0][1].toDateTime(), FieldText::EmptyDate());
}

TEST_P(TXOQTableTest, ConflictingEditFailsWithoutOverwriting)
{
    TXOQTable* t = NuevaTabla("X");
    t->Open();
    ASSERT_TRUE(t->FindKey({2}));
    t->Edit();
    t->FieldByName("Nombre")->SetAsString("MIO");
    // The stored name changes between Edit and Post, so the row no longer matches what the edit
    // started from. Post must throw and keep the table in dsEdit, with the stored OTRO untouched.
    Ejecutar("UPDATE X SET Nombre = 'OTRO' WHERE Codigo = 2");
    EXPECT_THROW(t->Post(), EDatabaseError);
    EXPECT_EQ(t->State(), dsEdit);
    TSqlResult r = Sql().Execute("SELECT Nombre FROM X WHERE Codigo = 2");
    EXPECT_EQ(r.rows[0][0].toString(), "OTRO");
}

// Once refused, an edit could never succeed: the row stayed as first read. Cancelling reads it
// again, so the user sees the stored values and the next edit is written.
TEST_P(TXOQTableTest, AfterAConflictCancelReadsTheRowAgainAndTheNextEditSucceeds)
{
    TXOQTable* t = NuevaTabla("X");
    t->Open();
    ASSERT_TRUE(t->FindKey({2}));
    t->Edit();
    t->FieldByName("Nombre")->SetAsString("MIO");
    // Importe changes as well, though the edit never touches it. The 7 shows that Cancel brings
    // back the whole stored row, and the final check shows that the next Post does not write the
    // old 200 over it.
    Ejecutar("UPDATE X SET Nombre = 'OTRO', Importe = 7 WHERE Codigo = 2");
    EXPECT_THROW(t->Post(), EDatabaseError);
    EXPECT_THROW(t->Post(), EDatabaseError) << "a second post still overwrites nothing";
    t->Cancel();
    ASSERT_TRUE(t->FindKey({2}));
    EXPECT_EQ(t->FieldByName("Nombre")->AsString(), "OTRO");
    EXPECT_EQ(t->FieldByName("Importe")->AsFloat(), 7);
    t->Edit();
    t->FieldByName("Nombre")->SetAsString("MIO");
    ASSERT_NO_THROW(t->Post());
    TSqlResult r = Sql().Execute("SELECT Nombre, Importe FROM X WHERE Codigo = 2");
    EXPECT_EQ(r.rows[0][0].toString(), "MIO");
    EXPECT_EQ(r.rows[0][1].toDouble(), 7);
}

// After deleting the last row the table stands on the one before it (5 to 4); elsewhere it moves
// to the one after (2 to 3). Rows 1, 3 and 4 then remain, which is why the loop runs three times.
TEST_P(TXOQTableTest, DeleteKeepsAPositionAndEmptyTableSetsBothFlags)
{
    TXOQTable* t = NuevaTabla("X");
    t->Open();
    t->Last();
    t->Delete();
    EXPECT_EQ(t->FieldByName("Codigo")->AsInteger(), 4);
    ASSERT_TRUE(t->FindKey({2}));
    t->Delete();
    EXPECT_EQ(t->FieldByName("Codigo")->AsInteger(), 3);
    for (int i = 0; i < 3; ++i) {
        t->First();
        t->Delete();
    }
    EXPECT_TRUE(t->Bof());
    EXPECT_TRUE(t->Eof());
}

TEST_P(TXOQTableTest, BookmarksAreKeyTexts)
{
    CrearTabla("BM", {"N int", "L varchar(5)", "T varchar(5)"}, {"N", "L"});
    // 120 rows do not fit in the small window read at either end, so after Last row 7 is no longer
    // loaded and the bookmark has to find it again by key.
    for (int n = 1; n <= 120; ++n)
        Ejecutar(QString("INSERT INTO BM (N, L, T) VALUES (%1, 'A', 'x')").arg(n));
    TXOQTable* t = NuevaTabla("BM");
    t->Open();
    ASSERT_TRUE(t->FindKey({7, "A"}));
    const QString marca = t->BookMark();
    // The text is the class name followed by each key value and a line break, so it identifies a
    // row by its key and not by its position.
    EXPECT_EQ(marca, "TXOQTable7\r\nA\r\n");
    t->Last();
    t->SetBookMark(marca);
    EXPECT_EQ(t->FieldByName("N")->AsInteger(), 7);
    // The byte form must lead back to the same row as the text form, again after moving away.
    const TBookmark bytes = t->GetBookmark();
    t->First();
    t->GotoBookmark(bytes);
    EXPECT_EQ(t->FieldByName("N")->AsInteger(), 7);
}

TEST_P(TXOQTableTest, FormNewRecordHandlerFailureDoesNotStopInsert)
{
    TXOQTable* t = NuevaTabla("X");
    // The handler throws on each new record. Append must absorb that and still reach dsInsert;
    // Cancel then drops the row without posting it.
    t->DataSet()->OnNewRecord = [](TDataSet*) { throw EDatabaseError("falla"); };
    t->Loaded();
    t->Open();
    EXPECT_NO_THROW(t->Append());
    EXPECT_EQ(t->State(), dsInsert);
    t->Cancel();
}

INSTANCIAR_MOTORES(TXOQTableTest);
