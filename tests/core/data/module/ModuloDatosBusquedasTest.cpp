// Look-ups by key, key tests, edits and deletions by key, line counters and sums.
#include "ModuloDatosAFixture.h"

#include "core/data/components/TXOQTable.h"

namespace
{

// Exercises reading, testing, editing, deleting, numbering and summing rows that are found by a
// key written as text, its parts split by semicolons. One family of methods takes a table name and
// goes straight to the database; the other takes an open TXOQTable and may depend on or move its
// cursor. SetUp builds three small tables whose rows are chosen so that a wrong key match gives a
// visibly different answer.
class ModuloDatosBusquedas : public ModuloDatosATest
{
protected:
    void SetUp() override
    {
        ModuloDatosATest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that method, so it has to be
        // checked before the company connection is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        TSqlTableDefinition lineas;
        lineas.name = "LINEAS";
        lineas.columns = {TSqlColumnInfo::FromText("Documento", "int"),
                          TSqlColumnInfo::FromText("Linea", "int"),
                          TSqlColumnInfo::FromText("Texto", "varchar(40)"),
                          TSqlColumnInfo::FromText("Notas", "text"),
                          TSqlColumnInfo::FromText("Importe", "float")};
        lineas.primaryKey = {"Documento", "Linea"};
        TSqlTableDefinition codigos;
        codigos.name = "CODIGOS";
        codigos.columns = {TSqlColumnInfo::FromText("Codigo", "varchar(10)"),
                           TSqlColumnInfo::FromText("Sub", "varchar(10)"),
                           TSqlColumnInfo::FromText("Nombre", "varchar(40)")};
        // The second key part may be an empty string, which lets the tests tell a key given in
        // part from a key whose last part is empty.
        codigos.primaryKey = {"Codigo", "Sub"};
        codigos.indexes = {{"CODIGOS_Nombre", {"Nombre"}, false, false}};
        TSqlTableDefinition fechas;
        fechas.name = "FECHAS";
        fechas.columns = {TSqlColumnInfo::FromText("Fecha", "datetime"),
                          TSqlColumnInfo::FromText("Nombre", "varchar(40)")};
        fechas.primaryKey = {"Fecha"};
        for (const auto* t : {&lineas, &codigos, &fechas})
            ASSERT_TRUE(Empresa().Catalogue().CreateTable(*t));
        Linea(100, 1, "uno", 10);
        Linea(100, 2, "dos", 20);
        Linea(100, 10, "diez", 5.5);
        Linea(200, 3, "otro", 1);
        ASSERT_TRUE(Empresa()
                        .Execute("INSERT INTO CODIGOS (Codigo, Sub, Nombre) VALUES ('A', '', "
                                 "'vacio'), ('A', 'X', 'equis'), ('B', 'Y', 'ye')")
                        .ok);
        // The two dates mirror each other: 01/02 is 1 February read day first and 2 January read
        // month first. A swapped reading therefore finds the other row instead of none.
        ASSERT_TRUE(Empresa()
                        .Execute("INSERT INTO FECHAS (Fecha, Nombre) VALUES "
                                 "('2024-02-01 00:00:00', 'febrero'), ('2024-01-02 00:00:00', "
                                 "'enero')")
                        .ok);
    }
    // Inserts one line whose memo is the text plus a second row. The assertion ends only this
    // helper when it fails, so the calling test goes on.
    void Linea(int documento, int linea, const QString& texto, double importe)
    {
        ASSERT_TRUE(Empresa()
                        .Execute("INSERT INTO LINEAS (Documento, Linea, Texto, Notas, Importe) "
                                 "VALUES (?, ?, ?, ?, ?)",
                                 {documento, linea, texto, texto + "\r\nsegunda", importe})
                        .ok);
    }
    // Turns a list result into strings for comparison; a null result gives an empty list.
    QStringList Textos(const QVariant& v) const
    {
        QStringList r;
        for (const QVariant& e : v.toList())
            r << e.toString();
        return r;
    }
};

TEST_P(ModuloDatosBusquedas, MirarRegistroSinTabla)
{
    // A key part left out counts as empty: A finds the row with an empty Sub, while B finds
    // nothing because its only row has Sub Y. Dates are read day first with two or four year
    // digits, so 1/2/24 is febrero. The quote in O'Brien must reach the database as data.
    struct Caso {
        const char* tabla;
        const char* posicion;
        const char* campos;
        const char* esperado; // "" when no row
    } casos[] = {{"CODIGOS", "A", "Nombre", "vacio"},
                 {"CODIGOS", "A;X", "Nombre", "equis"},
                 {"CODIGOS", "B", "Nombre", ""},
                 {"CODIGOS", "O'Brien", "Nombre", ""},
                 {"FECHAS", "1/2/24", "Nombre", "febrero"},
                 {"FECHAS", "01/02/2024", "Nombre", "febrero"},
                 {"FECHAS", "2/1/24", "Nombre", "enero"},
                 {"LINEAS", "100;2", "Texto;Importe", "dos|20"}};
    for (const Caso& caso : casos) {
        const QVariant r = modulo->MirarRegistroSinTabla(caso.tabla, caso.posicion, caso.campos);
        // A missing row is a null variant and not an empty list, which is what callers have to
        // test for.
        if (QString(caso.esperado).isEmpty())
            EXPECT_TRUE(r.isNull()) << caso.posicion;
        else
            EXPECT_EQ(Textos(r).join("|"), caso.esperado) << caso.posicion;
    }
    // With no field list the whole row comes back, here the three columns of CODIGOS.
    EXPECT_EQ(Textos(modulo->MirarRegistroSinTabla("CODIGOS", "A;X")).size(), 3);
}

TEST_P(ModuloDatosBusquedas, ExisteRegistroYTabla)
{
    // ClaveParcial matches the leading key parts only, so 100; finds document 100. Without that
    // option the absent line number is part of the key and nothing matches. An empty or unknown
    // table name just answers false.
    struct Caso {
        const char* tabla;
        const char* posicion;
        const char* opciones;
        bool existe;
    } casos[] = {{"LINEAS", "100;", "ClaveParcial", true},
                 {"LINEAS", "300;", "ClaveParcial", false},
                 {"LINEAS", "100;", "", false},
                 {"LINEAS", "100;10", "", true},
                 {"", "100", "", false},
                 {"NOEXISTE", "1", "", false}};
    for (const Caso& caso : casos)
        EXPECT_EQ(modulo->ExisteRegistroSinTabla(caso.tabla, caso.posicion, caso.opciones),
                  caso.existe)
            << caso.tabla << " " << caso.posicion;
    EXPECT_TRUE(modulo->ExisteRegistroSinTablaIndiceAlt("CODIGOS", "equis", "Nombre"));
    EXPECT_FALSE(modulo->ExisteRegistroSinTablaIndiceAlt("CODIGOS", "zeta", "Nombre"));
    // The value equis does exist, so this false comes from the unknown index name.
    EXPECT_FALSE(modulo->ExisteRegistroSinTablaIndiceAlt("CODIGOS", "equis", "NoIndice"));
    EXPECT_TRUE(modulo->ExisteTabla("LINEAS"));
    // The schema prefix is accepted and does not hide the table.
    EXPECT_TRUE(modulo->ExisteTabla("dbo.LINEAS"));
    EXPECT_FALSE(modulo->ExisteTabla("NOEXISTE"));
}

TEST_P(ModuloDatosBusquedas, ConsultarRegistroGivesMemosOnOneLine)
{
    // The semicolon that ends the field list adds no third element. The line break in the memo
    // comes back as a middle dot, so dos\r\nsegunda reads dos·segunda and fits on one line.
    const QVariant r =
        modulo->ConsultarRegistroSinTabla("LINEAS", "Documento;Linea", "100;2", "Texto;Notas;");
    EXPECT_EQ(Textos(r), QStringList({"dos", "dos·segunda"}));
    EXPECT_TRUE(modulo->ConsultarRegistroSinTabla("LINEAS", "Documento", "999", "Texto").isNull());
    EXPECT_TRUE(modulo->ConsultarRegistroSinTabla("LINEAS", "Documento", "1", "NoCampo").isNull());
}

TEST_P(ModuloDatosBusquedas, EditarYEliminar)
{
    // True does not mean that a row was changed: a key that finds nothing also succeeds, and no
    // row is created for it.
    EXPECT_TRUE(modulo->EditarRegistroSinTabla("LINEAS", "100;7", "Texto", "nuevo"));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM LINEAS WHERE Texto = 'nuevo'").toInt(), 0);
    // Values are paired with the fields by position. The quote is kept, and 12,5 is stored as the
    // number 12.5.
    EXPECT_TRUE(modulo->EditarRegistroSinTabla("LINEAS", "100;2", "Texto;Importe", "O'Neil;12,5"));
    EXPECT_EQ(Value("SELECT Texto FROM LINEAS WHERE Documento = 100 AND Linea = 2").toString(),
              "O'Neil");
    EXPECT_DOUBLE_EQ(
        Value("SELECT Importe FROM LINEAS WHERE Documento = 100 AND Linea = 2").toDouble(), 12.5);
    // The row exists, so the refusal is due to the unknown field alone.
    EXPECT_FALSE(modulo->EditarRegistroSinTabla("LINEAS", "100;2", "NoCampo", "x"));
    EXPECT_TRUE(modulo->EditarRegistroSinTabla("LINEAS", "", "Texto", "x"));

    // Deleting a missing key succeeds as well, and the count staying at 4 shows that no
    // neighbouring line was taken.
    EXPECT_TRUE(modulo->EliminarRegistroSinTabla("LINEAS", "100;9"));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM LINEAS").toInt(), 4);
    EXPECT_TRUE(modulo->EliminarRegistroSinTabla("LINEAS", "100;2"));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM LINEAS").toInt(), 3);
}

TEST_P(ModuloDatosBusquedas, LineCounters)
{
    // By table name the counter works on the first key field: the highest Documento is 200, so the
    // next is 201. A table that does not exist counts from 0, and the increment 5 is the answer.
    EXPECT_EQ(modulo->ContadorLinea("LINEAS", 1), 201);
    EXPECT_EQ(modulo->ContadorLinea("CODIGOSX", 5), 5);

    TXOQTable tabla;
    tabla.SetDatabaseName("Database");
    tabla.SetTableName("LINEAS");
    tabla.Open();
    ASSERT_TRUE(tabla.Active());
    // The table form numbers lines within the document under the cursor, so the table must be
    // positioned before the counter is asked.
    ASSERT_TRUE(tabla.FindKey({100, 2}));
    struct Caso {
        int incremento, minimo, maximo, esperado;
    } casos[] = {{1, -1, -1, 11}, {1, -1, 5, 3}, {10, -1, -1, 20}, {1, 20, -1, 1}};
    for (const Caso& caso : casos)
        EXPECT_EQ(modulo->ContadorLinea(&tabla, caso.incremento, caso.minimo, caso.maximo),
                  caso.esperado)
            << caso.incremento << " " << caso.minimo << " " << caso.maximo;
    ASSERT_TRUE(tabla.FindKey({200, 3}));
    EXPECT_EQ(modulo->ContadorLinea(&tabla, 1), 4);
}

TEST_P(ModuloDatosBusquedas, Sums)
{
    EXPECT_DOUBLE_EQ(modulo->SumaColumnaTablaSinTabla("LINEAS", "Documento", "100", "Importe"),
                     35.5);
    // No key field means no restriction, so the line of document 200 adds its 1 to the 35.5. An
    // unknown column sums to 0.
    EXPECT_DOUBLE_EQ(modulo->SumaColumnaTablaSinTabla("LINEAS", "", "", "Importe"), 36.5);
    EXPECT_DOUBLE_EQ(modulo->SumaColumnaTablaSinTabla("LINEAS", "", "", "NoCampo"), 0);
}

TEST_P(ModuloDatosBusquedas, TableForms)
{
    TXOQTable tabla;
    tabla.SetDatabaseName("Database");
    tabla.SetTableName("LINEAS");
    tabla.Open();
    ASSERT_TRUE(tabla.Active());
    struct Caso {
        const char* posicion;
        const char* esperado; // "" when no row
    } casos[] = {{"100;Ant:10", "2|dos"}, {"100;Ant:2", "1|uno"}, {"100;Ant:1", ""},
                 {"200;Ant:3", ""},       {"100;10", "10|diez"},  {"100;11", ""}};
    for (const Caso& caso : casos) {
        const QVariant r = modulo->MirarRegistro(&tabla, caso.posicion, "Linea;Texto");
        if (QString(caso.esperado).isEmpty())
            EXPECT_TRUE(r.isNull()) << caso.posicion;
        else
            EXPECT_EQ(Textos(r).join("|"), caso.esperado) << caso.posicion;
    }
    // An unknown field keeps its place as an invalid value, so the results still line up with the
    // field list.
    const QVariantList r = modulo->MirarRegistro(&tabla, "100;1", "Texto;NoCampo").toList();
    ASSERT_EQ(r.size(), 2);
    EXPECT_FALSE(r[1].isValid());

    // The fields need not form the key: the second search goes by Texto. A hit moves the cursor of
    // the caller's table, which the next line reads.
    EXPECT_TRUE(modulo->LocalizarRegistro(&tabla, "100;2", "Documento;Linea"));
    EXPECT_EQ(tabla.FieldByName("Texto")->AsString(), "dos");
    EXPECT_TRUE(modulo->LocalizarRegistro(&tabla, "diez", "Texto"));
    EXPECT_FALSE(modulo->LocalizarRegistro(&tabla, "nada", "Texto"));
    EXPECT_FALSE(modulo->LocalizarRegistro(&tabla, "x", "NoCampo"));
    EXPECT_TRUE(modulo->ExisteRegistro(&tabla, "200;3"));
    EXPECT_TRUE(modulo->EditarRegistro(&tabla, "200;3", "Texto", "cambiado"));
    // Read through a separate query, so the edit must have reached the database and not just the
    // table's buffer.
    EXPECT_EQ(Value("SELECT Texto FROM LINEAS WHERE Documento = 200").toString(), "cambiado");
    // With no field named, the value 100 is matched against the start of the table's own key,
    // Documento.
    EXPECT_DOUBLE_EQ(modulo->SumaColumnaTabla(&tabla, "", "100", "Importe"), 35.5);
    EXPECT_TRUE(modulo->EliminarRegistro(&tabla, "200;3"));
    EXPECT_FALSE(modulo->ExisteRegistro(&tabla, "200;3"));
}

TEST_P(ModuloDatosBusquedas, InsertaLineaMovesTheFollowingLines)
{
    Empresa().Execute("DELETE FROM LINEAS WHERE Documento = 100 AND Linea = 10");
    Linea(100, 3, "tres", 1);
    TXOQTable tabla;
    tabla.SetDatabaseName("Database");
    tabla.SetTableName("LINEAS");
    tabla.Open();
    ASSERT_TRUE(tabla.FindKey({100, 2}));
    // The line at the bookmark and those after it move up by one. Number 2 is left free and no row
    // is added, as the three lines read back show.
    EXPECT_TRUE(modulo->InsertaLineaTablaOK(&tabla, tabla.GetBookmark()));
    const TSqlResult r =
        Exec("SELECT Linea, Texto FROM LINEAS WHERE Documento = 100 ORDER BY Linea");
    QStringList lineas;
    for (const auto& fila : r.rows)
        lineas << fila[0].toString() + "=" + fila[1].toString();
    EXPECT_EQ(lineas, QStringList({"1=uno", "3=dos", "4=tres"}));
    EXPECT_EQ(Value("SELECT Linea FROM LINEAS WHERE Documento = 200").toInt(), 3);
}

INSTANTIATE_FOR_ENGINES(ModuloDatosBusquedas);

} // namespace
