// The general search statement: the example statements in our dialect and the rows they
// find on both engines, the search kinds and column filters as tables of cases, and typed
// values that can never change the statement.
#include "BusquedaTestSupport.h"

#include "core/dialogs/TfGENEBUSQ.h"

// The two columns are joined with a space and folded once, so a single bound pattern covers the
// whole row. One parameter therefore serves two columns, and the typed text appears in Parametros
// and not in the SQL.
TEST(SentenciaBusqueda, JuanOverClienteIsOneFoldedBoundPattern)
{
    TPeticionBusqueda p;
    p.NombreTabla = "PRUCLIENTE";
    p.Campos = TCampoBusqueda::DeLineas({"Codigo,ftString,10", "Nombre,ftString,60"});
    p.TodosLosCampos = {"Codigo", "Nombre"};
    p.CamposIndice = {"Codigo"};
    p.TextoABuscar = "juan";
    const TSentenciaBusqueda s = ConstruirBusquedaGeneral(p);
    EXPECT_EQ(s.Sql, "SELECT TOP 100 * FROM PRUCLIENTE WHERE ((tv_fold(ISNULL(CAST(Codigo AS "
                     "VARCHAR(MAX)), '') + ' ' + ISNULL(CAST(Nombre AS VARCHAR(MAX)), '')) LIKE "
                     ":B1 ESCAPE '\\')) ORDER BY Codigo");
    EXPECT_EQ(s.Parametros, QVariantList{"%juan%"});
    p.NumeroMaximo = "Todos";
    p.TextoABuscar = "*";
    EXPECT_EQ(ConstruirBusquedaGeneral(p).Sql, "SELECT * FROM PRUCLIENTE ORDER BY Codigo");
}

TEST(SentenciaBusqueda, PatternsKeepTypedWildcardsAsThemselves)
{
    // The pattern text is %100\%%: the typed percent is escaped, and the last one is the wildcard
    // that PatronContiene adds at both ends.
    EXPECT_EQ(PatronContiene("100%"), "%100\\%%");
    EXPECT_EQ(PatronContiene("a_b"), "%a\\_b%");
    // A doubled asterisk is the wildcard a user can type. It becomes a bare %, unlike the typed %
    // and _ above, which are escaped.
    EXPECT_EQ(PatronContiene("jo**rez"), "%jo%rez%");
    // The backslash is the escape character, so a typed one has to be doubled. An opening bracket
    // is escaped too, because SQL Server's LIKE would read [1] as a character set; the closing one
    // means nothing by itself.
    EXPECT_EQ(PatronContiene("c:\\x[1]"), "%c:\\\\x\\[1]%");
    // After the leading asterisk the values are handed out by position. "0001;A" fills Serie and
    // Numero, and Linea is left with an empty value because nothing remains for it.
    EXPECT_EQ(AsignarValoresBusquedaDirecta("*0001;A", {"Serie=", "Numero=", "Linea="}),
              QStringList({"Serie=0001", "Numero=A", "Linea="}));
    // A comma separates values just like a semicolon, so "1,5" is two values here and not a
    // decimal number.
    EXPECT_EQ(AsignarValoresBusquedaDirecta("*1,5", {"A=", "B="}), QStringList({"A=1", "B=5"}));
}

TEST(SentenciaBusqueda, CallerConditionsAndColumnsAreChecked)
{
    // The semicolon stands inside a quoted literal, so it does not end the statement. The same
    // character outside quotes is refused in the next case.
    EXPECT_TRUE(CondicionBusquedaValida("Codigo <> 'x;y' AND (Saldo > 0)"));
    EXPECT_FALSE(CondicionBusquedaValida("1=1; DROP TABLE PRUCLIENTE"));
    EXPECT_FALSE(CondicionBusquedaValida("1=1 -- resto"));
    // The parentheses must balance, since an extra closing one could end the group that the
    // builder puts around the condition.
    EXPECT_FALSE(CondicionBusquedaValida("(1=1))"));
    // Column names match regardless of case, and an empty list is accepted. An expression is
    // refused because it is not one of the known columns.
    EXPECT_TRUE(CamposVisiblesValidos("Codigo, nombre", {"Codigo", "Nombre"}));
    EXPECT_TRUE(CamposVisiblesValidos("", {"Codigo"}));
    EXPECT_FALSE(CamposVisiblesValidos("Codigo,(SELECT 1)", {"Codigo", "Nombre"}));
    TPeticionBusqueda p;
    p.NombreTabla = "PRUCLIENTE";
    p.TodosLosCampos = {"Codigo"};
    p.FiltroRestrictivo = "1=1; DELETE FROM PRUCLIENTE";
    // A refused condition marks the whole statement as not Valida, so callers must look at that
    // flag before they run Sql.
    EXPECT_FALSE(ConstruirBusquedaGeneral(p).Valida);
}

TEST(SentenciaBusqueda, ClassicModesPairColumnsAndValues)
{
    // In mode "A" with three values the first two columns are compared with = and the last one
    // with >=. This call passes true and gets an ORDER BY; the "K = 1" call further down passes
    // false and gets none.
    const TSentenciaClasica a =
        ConstruirBusquedaClasica("T", "*", "A;B;C", "a;b;c", "A", {}, true, "100");
    EXPECT_EQ(a.Sql, "SELECT TOP 100 * FROM T WHERE (A = :C1) AND (B = :C2) AND (C >= :C3) ORDER BY A,B,C");
    EXPECT_EQ(a.Parametros, QVariantList({"a", "b", "c"}));
    // A decimal comma splits the value in two.
    const TSentenciaClasica coma = ConstruirBusquedaClasica("T", "*", "A;B", "12,5", "A", {}, false, "Ilimitado");
    EXPECT_EQ(coma.Parametros, QVariantList({"12", "5"}));
    // Mode "P" gives a prefix pattern and mode "F" a contains pattern. Both lower the typed text,
    // and the underscore is escaped as in PatronContiene.
    EXPECT_EQ(ConstruirBusquedaClasica("T", "*", "Codigo", "A1", "P", {}, false, "10").Parametros,
              QVariantList{"a1%"});
    EXPECT_EQ(ConstruirBusquedaClasica("T", "*", "Codigo", "A_1", "F", {}, false, "10").Parametros,
              QVariantList{"%a\\_1%"});
    // One value for two columns gives a condition on A alone. The caller's condition is added in
    // its own parentheses, and a maximum of "0" ends up as TOP 1.
    EXPECT_EQ(ConstruirBusquedaClasica("T", "*", "A;B", "x", "A", "K = 1", false, "0").Sql,
              "SELECT TOP 1 * FROM T WHERE (A >= :C1) AND (K = 1)");
}

TEST_P(BusquedaTest, SearchKindsFindTheSameRowsOnBothEngines)
{
    // Keys are compared as an ordered list. A comma means either word, a leading & asks for all of
    // them and ¬ excludes one: "lopez,perez" finds C001 and C002, while "&garcia,¬lopez" drops
    // C001 and leaves C003. "Buscar en Nombre>> c00" finds nothing because the search is limited
    // to Nombre, although the keys themselves contain c00.
    const struct {
        const char* texto;
        QStringList claves;
    } casos[] = {
        {"juan", {"C001", "C006"}},
        {"jose", {"C002", "C003"}},
        {"José", {"C002", "C003"}},
        {"JOSÉ", {"C002", "C003"}},
        {"josé", {"C002", "C003"}},
        {"&lopez,garcia", {"C001"}},
        {"lopez,perez", {"C001", "C002"}},
        {"&garcia,¬lopez", {"C003"}},
        {"jo**rez", {"C002"}},
        {"100%", {"C004"}},
        {"a_b", {"C005"}},
        {"o'brien", {"C005"}},
        {"x'); DROP TABLE PRUCLIENTE; --", {}},
        {"*C002", {"C002"}},
        {"*", {"C001", "C002", "C003", "C004", "C005", "C006", "C007", "C008"}},
        {"Buscar en Nombre>> garcia", {"C001", "C003"}},
        {"Buscar en Nombre>> c00", {}},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(Buscar(QString::fromUtf8(caso.texto)), caso.claves) << caso.texto;
    // One of the texts above spells out a DROP TABLE. The table must still exist, which shows that
    // the text travelled as a value.
    EXPECT_TRUE(Empresa().Catalogue().TableExists("PRUCLIENTE"));
}

TEST_P(BusquedaTest, ColumnFiltersAsATableOfCases)
{
    // The typed dates stay day first whatever the configured SQL format is: 25/12/2025 has to find
    // C001 in both passes.
    for (const char* formato : {"dd/mm/yyyy", "mm/dd/yyyy"}) {
        ConfiguracionInicio().FormatoFechaSQL = QString::fromLatin1(formato);
        // The text before the equals sign names the column and the rest is the condition. Numbers
        // take a decimal comma or point, and ".." gives a range: 10..13 finds C001 and C002 but
        // not C003, although C003 is above 12.
        const struct {
            const char* filtro;
            QStringList claves;
        } casos[] = {
            {"Saldo=>12", {"C002", "C003"}},
            {"Saldo=<10,5", {"C001", "C004", "C005", "C006", "C007", "C008"}},
            {"Saldo=10..13", {"C001", "C002"}},
            {"Saldo=12.5", {"C002"}},
            {"Nombre=jo**", {"C002", "C003"}},
            {"Nombre=¬Juan López García", {"C002", "C003", "C004", "C005", "C006", "C007", "C008"}},
            {"Nombre=¬>x", {"C001", "C002", "C003", "C004", "C005", "C006", "C007", "C008"}},
            {"FechaAlta=25/12/2025", {"C001"}},
            {"FechaAlta=>01/05/2024", {"C001", "C003"}},
            {"Nombre=x' OR '1'='1", {}},
            {"Nombre=a_b O'Brien", {"C005"}},
        };
        for (const auto& caso : casos)
            EXPECT_EQ(Buscar(QString(), {QString::fromUtf8(caso.filtro)}), caso.claves)
                << caso.filtro << " " << formato;
    }
    // Patterns only on text columns; dates and numbers must be what they claim.
    const struct {
        // The message names the column as words, so FechaAlta is shown as "Fecha Alta". 31/02/2025
        // has the right shape but is no calendar day, so it is refused like a wildcard in a date.
        const char* filtro;
        const char* mensaje;
    } refusados[] = {
        {"Saldo=1**", "¡El valor de Saldo es incorrecto! Repita por favor."},
        {"FechaAlta=**", "¡La fecha de Fecha Alta es incorrecta! Repita por favor."},
        {"FechaAlta=31/02/2025", "¡La fecha de Fecha Alta es incorrecta! Repita por favor."},
        {"Saldo=doce", "¡El valor de Saldo es incorrecto! Repita por favor."},
    };
    for (const auto& caso : refusados) {
        TPeticionBusqueda p = Peticion();
        p.FiltroCampos = {QString::fromUtf8(caso.filtro)};
        const TSentenciaBusqueda s = ConstruirBusquedaGeneral(p);
        EXPECT_FALSE(s.Valida) << caso.filtro;
        EXPECT_EQ(s.Mensajes.value(0), QString::fromUtf8(caso.mensaje)) << caso.filtro;
    }
}

TEST_P(BusquedaTest, DirectSearchOverSerieAndNumero)
{
    Crear("DOCUMENTO", {"Serie varchar(4)", "Numero varchar(10)", "Texto varchar(20)"},
          {"Serie", "Numero"});
    // Serie 0001 and Numero A each occur twice, so a search that ignored either half of the key
    // would find two rows.
    for (const auto& [serie, numero] : {std::pair{"0001", "A"}, std::pair{"0001", "B"}, std::pair{"0002", "A"}})
        Sql("INSERT INTO DOCUMENTO (Serie, Numero, Texto) VALUES (?, ?, 'x')", {serie, numero});
    TPeticionBusqueda p = Peticion("DOCUMENTO");
    p.TextoABuscar = "*0001;A";
    const TSentenciaBusqueda s = ConstruirBusquedaGeneral(p);
    // Each key column gets a lower and an upper bound, so each value is bound twice: B1 and B2 are
    // 0001, B3 and B4 are A.
    EXPECT_EQ(s.Sql, "SELECT TOP 100 * FROM DOCUMENTO WHERE ((Serie >= :B1) AND (Serie <= :B2) "
                     "AND (Numero >= :B3) AND (Numero <= :B4)) ORDER BY Serie,Numero");
    EXPECT_EQ(Filas(s), QStringList{"0001"});
    // The key 0001 is shared by two rows, so it cannot tell which one was found. The statement is
    // run again to look at Numero.
    const TSqlResult r = Sql(TADOQuery::ParseParameters(s.Sql, nullptr), s.Parametros);
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.rows[0][1].toString(), "A");
}

INSTANTIATE_FOR_ENGINES(BusquedaTest);
