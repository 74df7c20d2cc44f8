/*
 * Checks the routines that build and rewrite SQL text: literals, range conditions, comparisons
 * with empty text, and the reading of table names. Several of them depend on the settings object
 * that ConfiguracionInicio returns by reference, so a test sets the date format or the database
 * alias before it calls them. The expected values are complete strings, which means that spacing
 * and parentheses are part of the contract. Nothing is sent to a database.
 */
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/startup/ConfiguracionInicio.h"

#include <gtest/gtest.h>

namespace
{

// Each test starts from the program's defaults (ISO dates) and leaves them as it found them.
class RutinasSQLTest : public ::testing::Test
{
protected:
    // Copies the whole settings object, so a test may change further settings without adding its
    // own clean-up.
    void SetUp() override { guardada = ConfiguracionInicio(); }
    // GoogleTest also calls this after a failed assertion, so a failing test does not leak its
    // settings into the next one.
    void TearDown() override { ConfiguracionInicio() = guardada; }
    // Sets the two together because the empty-date literal is finished text, not built from the
    // format: changing one alone would mix two date styles in the same statement.
    static void UsarFormato(const QString& formato, const QString& vacia)
    {
        ConfiguracionInicio().FormatoFechaSQL = formato;
        ConfiguracionInicio().LiteralFechaVacia = vacia;
    }
    TConfiguracionInicio guardada;
};

TEST_F(RutinasSQLTest, ValorASQL)
{
    UsarFormato("yyyy-mm-dd", "1899-12-30 00:00:00");
    struct Caso {
        QVariant valor;
        const char* opciones;
        const char* esperado;
    };
    // Reals are written with a point and six decimals, whatever the Spanish style used on screen.
    // Desentrecomillar removes the outer quotes but still doubles the inner ones, so O'Brien stays
    // O''Brien. A plain date gains a midnight time, and a null QDateTime becomes the empty-date
    // literal, whereas a null variant becomes an empty text. The 9000000000 row needs more than 32
    // bits.
    const Caso casos[] = {
        {3.5, "", "'3.500000'"},
        {3.5, "Desentrecomillar", "3.500000"},
        {12.5, "", "'12.500000'"},
        {-0.25, "Desentrecomillar", "-0.250000"},
        {42, "", "'42'"},
        {QVariant::fromValue<short>(7), "Desentrecomillar", "7"},
        {QVariant(qint64(9000000000)), "Desentrecomillar", "9000000000"},
        {"ABC", "", "'ABC'"},
        {"O'Brien", "", "'O''Brien'"},
        {"O'Brien", "Desentrecomillar", "O''Brien"},
        {QVariant(), "", "''"},
        {QVariant(), "Desentrecomillar", ""},
        {QDateTime(QDate(2024, 3, 5), QTime(8, 9, 10)), "", "'2024-03-05 08:09:10'"},
        {QDate(2024, 3, 5), "", "'2024-03-05 00:00:00'"},
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), "", "'1899-12-30 00:00:00'"},
        {QDateTime(), "", "'1899-12-30 00:00:00'"},
        {3.5, "Silenciosa,Desentrecomillar", "3.500000"}, // options are tested by "contains"
    };
    for (const auto& c : casos)
        EXPECT_EQ(ValorASQL(c.valor, c.opciones), c.esperado) << c.esperado;
}

TEST_F(RutinasSQLTest, ValorASQLFollowsTheConfiguredDateFormat)
{
    UsarFormato("dd/mm/yyyy", "30/12/1899 00:00:00");
    EXPECT_EQ(ValorASQL(QDateTime(QDate(2024, 3, 5), QTime(8, 9, 10))), "'05/03/2024 08:09:10'");
    EXPECT_EQ(ValorASQL(QDate(1899, 12, 30)), "'30/12/1899 00:00:00'");
    // Changing the settings halfway shows that they are read at each call and not kept from the
    // first one.
    UsarFormato("mm/dd/yyyy", "12/30/1899 00:00:00");
    EXPECT_EQ(ValorASQL(QDate(2024, 3, 5)), "'03/05/2024 00:00:00'");
    EXPECT_EQ(ValorASQL(QDate(1899, 12, 30)), "'12/30/1899 00:00:00'");
}

TEST_F(RutinasSQLTest, CondicionRangoSQL)
{
    UsarFormato("yyyy-mm-dd", "1899-12-30 00:00:00");
    struct Caso {
        const char* campo;
        const char* desde;
        const char* hasta;
        // CAST_AS_INTEGER stands in the place of a field type and asks for the column to be cast,
        // with the bounds written without quotes.
        const char* tipo;
        const char* esperado;
    };
    // A lower bound that is empty, zero or unreadable adds OR IS NULL, because a comparison with
    // NULL is not true in SQL and rows without a value would drop out. Equal bounds collapse into
    // one equality. Numeric bounds that do not parse become zero instead of being copied: "1 OR
    // 1=1" and "x" both turn into 0, so the result is Numero = 0 plus the null part. Zero as the
    // upper bound adds nothing.
    const Caso casos[] = {
        {"Codigo", "", "ZZZ", "ftString",
         "((Codigo >= '' AND Codigo <= 'ZZZ') OR (Codigo IS NULL))"},
        {"Codigo", "A", "B", "ftString", "(Codigo >= 'A' AND Codigo <= 'B')"},
        {"Codigo", "A", "A", "ftString", "(Codigo = 'A')"},
        {"Codigo", "O'B", "Z", "ftString", "(Codigo >= 'O''B' AND Codigo <= 'Z')"},
        {"Num", "5", "5", "CAST_AS_INTEGER", "(CAST(Num AS INTEGER) = 5)"},
        {"Num", "5", "9", "CAST_AS_INTEGER",
         "(CAST(Num AS INTEGER) >= 5 AND  CAST(Num AS INTEGER) <= 9)"},
        {"Num", "0", "9", "CAST_AS_INTEGER",
         "((CAST(Num AS INTEGER) >= 0 AND  CAST(Num AS INTEGER) <= 9) OR (Num IS NULL))"},
        {"Numero", "10", "20", "ftInteger", "(Numero >= 10 AND Numero <= 20)"},
        {"Numero", "abc", "20", "ftInteger",
         "((Numero >= 0 AND Numero <= 20) OR (Numero IS NULL))"},
        {"Numero", "1 OR 1=1", "x", "ftSmallint", "((Numero = 0) OR (Numero IS NULL))"},
        {"Precio", "1.5", "9.75", "ftFloat", "(Precio >= 1.5 AND Precio <= 9.75)"},
        {"Precio", "1,5", "9,75", "ftBCD", "(Precio >= 1.500000 AND Precio <= 9.750000)"},
        {"Precio", "0", "100", "ftFloat", "((Precio >= 0 AND Precio <= 100) OR (Precio IS NULL))"},
        {"Precio", "1", "1; DROP TABLE X", "ftFloat", "(Precio >= 1 AND Precio <= 0.000000)"},
        {"Fecha", "01/02/2024", "29/02/2024", "ftDate",
         "(Fecha >= '2024-02-01' AND Fecha <= '2024-02-29')"},
        {"Fecha", "", "29/02/2024", "ftDateTime",
         "((Fecha >= '1899-12-30' AND Fecha <= '2024-02-29') OR (Fecha IS NULL))"},
        {"Fecha", "01/02/2024", "01/02/2024", "ftDate", "(Fecha = '2024-02-01')"},
        {"Fecha", "no es fecha", "01/02/2024", "ftDate",
         "((Fecha >= '1899-12-30' AND Fecha <= '2024-02-01') OR (Fecha IS NULL))"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CondicionRangoSQL(c.campo, c.desde, c.hasta, c.tipo), c.esperado)
            << c.campo << " " << c.desde << " " << c.tipo;
}

TEST_F(RutinasSQLTest, CompletarNulosSQL)
{
    struct Caso {
        const char* sentencia;
        const char* esperado;
    };
    // In SQL a NULL equals nothing, not even an empty text, so B = '' gains OR B IS NULL and B <>
    // '' gains AND B IS NOT NULL. The added parentheses keep the new OR from mixing with a
    // neighbouring AND. Empty double quotes are rewritten as single ones on the way.
    const Caso casos[] = {
        {"SELECT * FROM A WHERE B = ''", "SELECT * FROM A WHERE (B = '' OR B IS NULL)"},
        {"SELECT * FROM A WHERE B <> '' AND (C = '')",
         "SELECT * FROM A WHERE (B <> '' AND B IS NOT NULL) AND ((C = '' OR C IS NULL))"},
        {"SELECT * FROM A WHERE B = \"\"", "SELECT * FROM A WHERE (B = '' OR B IS NULL)"},
        {"SELECT * FROM A WHERE\r\nT.B = ''", "SELECT * FROM A WHERE\r\n(T.B = '' OR T.B IS NULL)"},
        {"SELECT X = '' FROM A WHERE B = ''",
         "SELECT X = '' FROM A WHERE (B = '' OR B IS NULL)"}, // only after the WHERE
        {"SELECT * FROM A", "SELECT * FROM A"},
        {"SELECT * FROM A WHERE B = 1", "SELECT * FROM A WHERE B = 1"},
        {"SELECT * FROM A WHERE ( = '')", "SELECT * FROM A WHERE ( = '')"}, // no column: as is
    };
    for (const auto& c : casos)
        EXPECT_EQ(CompletarNulosSQL(c.sentencia), c.esperado) << c.sentencia;
}

TEST_F(RutinasSQLTest, TablaSentenciaSQL)
{
    struct Caso {
        const char* sentencia;
        const char* tabla;
    };
    // The name comes back in capitals with its schema, and without surrounding parentheses; a line
    // break before FROM counts as a blank. Three blanks after FROM shrink to two in the single
    // pass, which leaves a blank where the name should begin and gives an empty answer.
    const Caso casos[] = {
        {"SELECT * FROM albaran WHERE x = 1", "ALBARAN"},
        {"SELECT COUNT(*) FROM dbo.Cliente", "DBO.CLIENTE"},
        {"SELECT *\r\nFROM (Articulo)", "ARTICULO"},
        {"SELECT * FROM   Articulo", ""}, // the table must follow one blank after one pass
        {"select * from albaran", ""},    // a lower-case from is not found
        {"DELETE FROM Pedido", "PEDIDO"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TablaSentenciaSQL(c.sentencia), c.tabla) << c.sentencia;
}

TEST_F(RutinasSQLTest, GeneralAndTemporaryTables)
{
    // With no general database configured, tables are taken as general whatever their name.
    ConfiguracionInicio().AliasBaseDatosGeneral = "";
    EXPECT_TRUE(EsTablaBaseDatosGeneral("dbo.ALBARAN"));
    EXPECT_TRUE(EsTablaBaseDatosGeneral("CUALQUIERA"));

    // Once an alias is set, a table must be known as general or be qualified with that alias.
    ConfiguracionInicio().AliasBaseDatosGeneral = "XOQGENERAL";
    EXPECT_TRUE(EsTablaBaseDatosGeneral("dbo.USUARIO"));
    EXPECT_TRUE(EsTablaBaseDatosGeneral("USUARIO"));
    EXPECT_TRUE(EsTablaBaseDatosGeneral("dbo.MSESSION"));
    EXPECT_TRUE(EsTablaBaseDatosGeneral("XOQGENERAL.dbo.ALGO"));
    EXPECT_FALSE(EsTablaBaseDatosGeneral("dbo.ALBARAN"));
    // Table names are compared with case here, unlike in the temporary-table check below, which
    // accepts temp_albaran.
    EXPECT_FALSE(EsTablaBaseDatosGeneral("dbo.usuario"));

    EXPECT_TRUE(EsTablaTemporal("dbo.TEMP_ALBARAN"));
    EXPECT_TRUE(EsTablaTemporal("temp_albaran"));
    // TEMPORAL begins with the same four letters but lacks the underscore. The prefix alone is not
    // enough either, as dbo.TEMP_X on the next line shows.
    EXPECT_FALSE(EsTablaTemporal("TEMPORAL"));
    EXPECT_FALSE(EsTablaTemporal("dbo.TEMP_X"));
    EXPECT_FALSE(EsTablaTemporal("dbo.ALBARANES"));
}

TEST_F(RutinasSQLTest, DescripcionRangos)
{
    // Each item is field, lower bound and upper bound, parted by bars. Cliente has neither bound
    // and is skipped, while FechaAlbaran has one and prints both halves, the lower one blank.
    // Field names are split into words, and the final comma and blank stay in the result.
    EXPECT_EQ(DescripcionRangos({"NumeroAlbaran|1|99", "Cliente||", "FechaAlbaran||31/12/2024"}),
              "Desde Numero Albaran: 1, Hasta Numero Albaran: 99, "
              "Desde Fecha Albaran: , Hasta Fecha Albaran: 31/12/2024, ");
    EXPECT_EQ(DescripcionRangos({}), "");
}

} // namespace
