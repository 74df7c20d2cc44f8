/*
 * Checks how tables and databases are created from textual definition lines, first as plain
 * conversions to SQL text and then on a real connection, once per engine. The fixture sends
 * messages to a headless sink, counts terminations and creates tables through one helper that
 * keeps the resulting name. Results are then read back from the engine's catalogue and rows
 * instead of from the SQL that was sent. Order matters between tables: the tests create NOMBTTEM
 * before any table declared by text, and fill CAMPOUSR before the table its rows extend.
 */
#include "core/shell/framework/CreacionBaseDatos.h"

#include "core/data/module/TablasTemporales.h"
#include "platform/base/MessageSink.h"
#include "platform/db/DbEngineFixture.h"

#include <QFile>
#include <gtest/gtest.h>

namespace
{

// The engine tests read the project's own definitions, so an edit to a table there, such as
// MONEDA, can change the columns expected below.
const QString kCarpetaDatos = QStringLiteral(TARVELO_SOURCE_DIR "/data");

// --- SQL texts of the original dialect ---------------------------------------------------------

struct CasoColumna {
    // Parts in order: table, C for a column, number, name, type, length and, for a key column, an
    // asterisk.
    const char* linea;
    // Empty when the line gives no column definition, as with ftBoolean or an index line.
    const char* definicion;
};

TEST(GetSQLColumnDefinitionTest, TiposYNombres)
{
    // The key asterisk leaves the column text unchanged. Both ftFloat and ftBCD become
    // DECIMAL(28,x), with 12 and 8 decimals, and a blob has no default and becomes VARBINARY(MAX)
    // only when its length reads "max".
    const CasoColumna casos[] = {
        {"/C/1/Codigo/ftString/10/*", "Codigo VARCHAR(10) DEFAULT ''"},
        {"T/C/2/Año/ftInteger/0/", "A_o INTEGER DEFAULT 0"},
        {"T/C/3/Cod-Art/ftSmallint/0/", "CodArt SMALLINT DEFAULT 0"},
        {"T/C/4/FactorConversion/ftFloat/0/", "FactorConversion DECIMAL(28,12) DEFAULT 0"},
        {"T/C/5/Cambio/ftFloat/0/", "Cambio DECIMAL(28,12) DEFAULT 0"},
        {"T/C/6/Importe/ftBCD/0/", "Importe DECIMAL(28,8) DEFAULT 0"},
        {"T/C/7/Fecha/ftDateTime/0/", "Fecha DATETIME DEFAULT '1899-12-30 00:00:00'"},
        {"T/C/8/Notas/ftMemo/0/", "Notas TEXT DEFAULT ''"},
        {"T/C/9/Foto/ftBlob/0/", "Foto IMAGE "},
        {"T/C/10/Firma/ftBlob/max/", "Firma VARBINARY(MAX) "},
        {"T/C/11/Activo/ftBoolean/0/", ""},
        {"T/I/1/<Primary>/Codigo", ""},
    };
    // The date passed here is what the ftDateTime case must show as its default.
    for (const CasoColumna& c : casos)
        EXPECT_EQ(GetSQLColumnDefinition(c.linea, "1899-12-30 00:00:00"), QString(c.definicion))
            << c.linea;
}

// With no starred column there is no constraint, and both columns are declared NULL.
TEST(GetScriptTablaTest, SinAsteriscoNoHayClavePrimaria)
{
    EXPECT_EQ(GetScriptTabla({"T/C/1/Codigo/ftInteger/0/", "T/C/2/Nombre/ftString/20/"}),
              "CREATE TABLE dbo.T (Codigo INTEGER DEFAULT 0 NULL, Nombre VARCHAR(20) DEFAULT '' "
              "NULL)");
}

TEST(GetScriptTablaTest, ClaveEIndices)
{
    // The starred Codigo loses its NULL and enters the constraint. The fields of the second index
    // are separated by a semicolon here and by a comma in the SQL.
    const QStringList lineas = {"T/C/1/Codigo/ftInteger/0/*", "T/C/2/Nombre/ftString/20/",
                                "T/I/1/<Primary>/Codigo", "T/I/2/2/Nombre;Codigo"};
    EXPECT_EQ(GetScriptTabla(lineas),
              "CREATE TABLE dbo.T (Codigo INTEGER DEFAULT 0, Nombre VARCHAR(20) DEFAULT '' NULL, "
              "CONSTRAINT T_Clave1 PRIMARY KEY (Codigo))CREATE INDEX T__  ON T (Nombre,Codigo) ");
    // Asking for the indexes alone leaves out the primary key, which belongs to the CREATE TABLE
    // text.
    EXPECT_EQ(GetScriptTabla(lineas, "Indices"), "CREATE INDEX T__  ON T (Nombre,Codigo) ");
    // A line with nothing before its first slash names no table, so the script is empty.
    EXPECT_EQ(GetScriptTabla({"/C/1/Codigo/ftInteger/0/*"}), "");
}

// --- Creation on both engines ------------------------------------------------------------------

class CreacionTablaTest : public TDbEngineTest
{
protected:
    void SetUp() override
    {
        // The sink and the hook go in before the base class prepares the connection, so that
        // messages raised during that step are captured too.
        TMensajeria::Instance().SetSink(&sink);
        TMensajeria::Instance().SetTerminationHook([this] { ++terminaciones; });
        TDbEngineTest::SetUp();
        opciones.CarpetaDefiniciones = kCarpetaDatos;
        // Becomes the ending of the physical name of declared tables, as in TEMP000001_fPRUEBAS.
        opciones.Propietario = "fPRUEBAS";
        opciones.Usuario = "ADMIN";
        opciones.MAC = "0A1B2C3D4E5F";
    }
    void TearDown() override
    {
        // The base class closes down while the sink is still in place. The sink and the hook are
        // then detached because the singleton outlives this fixture, and the hook holds its
        // address.
        TDbEngineTest::TearDown();
        TMensajeria::Instance().SetSink(nullptr);
        TMensajeria::Instance().SetTerminationHook({});
    }
    // An empty archivo takes the definition from the data folder; otherwise it holds the text of a
    // temporary table's declaration.
    bool Crear(const QString& tabla, const QString& archivo = {})
    {
        // CreacionTablaOK may rewrite the name it receives, so it gets a local variable, and
        // creada keeps the result even when creation fails.
        QString nombre = tabla;
        const bool ok = CreacionTablaOK(nombre, *c, archivo, -1, opciones);
        creada = nombre;
        return ok;
    }
    QStringList Textos() const
    {
        QStringList t;
        for (const auto& e : sink.Shown())
            t << e.kind + ":" + e.text;
        return t;
    }
    THeadlessMessageSink sink;
    // Stays 0 while failures are only reported and do not ask the program to end.
    int terminaciones = 0;
    TOpcionesCreacionTabla opciones;
    QString creada;
};

struct IndiceEsperado {
    QString nombre;
    QStringList campos;
};

TEST_P(CreacionTablaTest, TablaDeDatabaseTxtRespondeAlCatalogo)
{
    ASSERT_TRUE(Crear("REGACCES")) << qPrintable(Textos().join('\n'));
    EXPECT_EQ(creada, "dbo.REGACCES");
    const QVector<TSqlIndexInfo> indices = c->Catalogue().Indexes("REGACCES");
    const IndiceEsperado esperados[] = {
        {"REGACCES_Clave1", {"NombreTabla", "ClaveTabla", "Fecha", "CodigoUsuario", "Accion"}},
        {"REGACCES_Clave2", {"Fecha"}},
    };
    // The loop below indexes both lists, so a wrong count has to stop the test here.
    ASSERT_EQ(indices.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(indices[i].name, esperados[i].nombre);
        EXPECT_EQ(indices[i].fields, esperados[i].campos);
    }
    EXPECT_TRUE(indices[0].primary);

    ASSERT_TRUE(Crear("MONEDA"));
    QStringList tipos;
    for (const TSqlColumnInfo& col : c->Catalogue().Columns("MONEDA"))
        tipos << col.name + " " + col.TypeText();
    EXPECT_EQ(tipos,
              QStringList({"Codigo smallint", "Descripcion varchar(40)", "Abreviatura varchar(10)",
                           "Cambio decimal(28,12)", "Redondeo varchar(2)", "Decimales int",
                           "AbreviaturaInternacional varchar(3)"}));
    // Compares the bare types, without the lengths that TypeText adds.
    QStringList tiposRegaccess;
    for (const TSqlColumnInfo& col : c->Catalogue().Columns("REGACCES"))
        tiposRegaccess << col.type;
    EXPECT_EQ(tiposRegaccess,
              QStringList({"varchar", "varchar", "datetime", "varchar", "varchar", "text"}));
}

TEST_P(CreacionTablaTest, ColumnasConValoresVaciosYTextoSinMayusculas)
{
    ASSERT_TRUE(Crear("MONEDA"));
    // Gives only two columns, so the other values read below come from the column defaults.
    // Searching for 'EURO' must also find 'Euro', whatever the engine's usual comparison.
    Exec("INSERT INTO MONEDA (Codigo, Descripcion) VALUES (1, 'Euro')");
    const TSqlResult r = Exec("SELECT Abreviatura, Cambio, Decimales FROM MONEDA WHERE "
                              "Descripcion = 'EURO'");
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.rows[0][0].toString(), "");
    EXPECT_EQ(r.rows[0][1].toDouble(), 0.0);
    EXPECT_EQ(r.rows[0][2].toInt(), 0);

    // In a declaration the heading line takes the place of a table name, and each line starts with
    // a slash. The column Año is queried below as A_o.
    const QString declaracion = "Tabla Temporal 2\r\n/C/1/Codigo/ftInteger/0/*\r\n"
                                "/C/2/Fecha/ftDateTime/0/\r\n/C/3/Año/ftString/4/";
    ASSERT_TRUE(Crear("NOMBTTEM"));
    ASSERT_TRUE(Crear("T", declaracion)) << qPrintable(Textos().join('\n'));
    Exec("INSERT INTO " + creada + " (Codigo) VALUES (7)");
    EXPECT_EQ(Value("SELECT Fecha FROM " + creada).toDateTime(),
              QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    EXPECT_EQ(Value("SELECT A_o FROM " + creada).toString(), "");
}

TEST_P(CreacionTablaTest, TablaExistenteNoSeCreaDeNuevo)
{
    ASSERT_TRUE(Crear("MONEDA"));
    // An existing table and an unknown one both return false without any message, so callers
    // cannot tell them apart by the sink.
    EXPECT_FALSE(Crear("MONEDA"));
    EXPECT_FALSE(Crear("NOEXISTEENDEFINICION"));
    EXPECT_TRUE(sink.Shown().isEmpty()) << qPrintable(Textos().join('\n'));
}

TEST_P(CreacionTablaTest, DeclaracionTemporalSinAsteriscoNoTieneClave)
{
    ASSERT_TRUE(Crear("NOMBTTEM"));
    const QString declaracion = "Tabla Temporal 1\r\n/C/1/CodigoTemporal/ftInteger/0/\r\n"
                                "/C/2/Linea/ftSmallint/0/\r\n/I/2/2/Linea";
    ASSERT_TRUE(Crear("TCUALQUIERA", declaracion)) << qPrintable(Textos().join('\n'));
    // The digits follow the counter in NOMBTTEM and not the number in the heading: in a later
    // test, declaration 4 gets 000101 after a row numbered 100.
    EXPECT_EQ(creada, "dbo.TEMP000001_fPRUEBAS");
    const QVector<TSqlIndexInfo> indices = c->Catalogue().Indexes(creada);
    ASSERT_EQ(indices.size(), 1);
    // The index name begins with the physical table name.
    EXPECT_EQ(indices[0].name, "TEMP000001_fPRUEBAS_2");
    EXPECT_FALSE(indices[0].primary);
    // Every creation of a declared table starts it anew, under the same name.
    Exec("INSERT INTO " + creada + " (CodigoTemporal, Linea) VALUES (1, 1)");
    ASSERT_TRUE(Crear("TCUALQUIERA", declaracion));
    EXPECT_EQ(creada, "dbo.TEMP000001_fPRUEBAS");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM " + creada).toInt(), 0);
}

TEST_P(CreacionTablaTest, CreateFallidoNoDejaTransaccionNiTabla)
{
    ASSERT_TRUE(Crear("NOMBTTEM"));
    // A field type without SQL definition: the table cannot be created.
    EXPECT_FALSE(Crear("T", "Tabla Temporal 3\r\n/C/1/Codigo/ftInteger/0/*\r\n"
                            "/C/2/Activo/ftBoolean/0/"));
    // The failed CREATE must not leave its own transaction open.
    EXPECT_FALSE(c->InTransaction());
    ASSERT_FALSE(sink.Shown().isEmpty());
    EXPECT_TRUE(sink.Shown().back().text.startsWith("¡No es posible crear la tabla SQL (Paso 1)!"));
    // Without this, the last message could still be the one from the first failure.
    sink.Clear();
    // Two indexes of one name: the table created before the second goes as well.
    EXPECT_FALSE(Crear("T", "Tabla Temporal 4\r\n/C/1/Codigo/ftInteger/0/*\r\n"
                            "/I/2/2/Codigo\r\n/I/3/2/Codigo"));
    EXPECT_FALSE(c->InTransaction());
    // The row in NOMBTTEM outlives a failed creation, as the next test shows, so this second
    // attempt is expected under number 2.
    EXPECT_FALSE(c->Catalogue().TableExists("TEMP000002_fPRUEBAS"));
    ASSERT_FALSE(sink.Shown().isEmpty());
    EXPECT_TRUE(
        sink.Shown().back().text.startsWith("No es posible crear el índice en SQL. Mensaje: "));
    EXPECT_EQ(terminaciones, 0);
    // The connection goes on working.
    EXPECT_TRUE(Crear("MONEDA"));
}

TEST_P(CreacionTablaTest, FallidoDentroDeTransaccionAjenaLaDejaUtilizable)
{
    ASSERT_TRUE(Crear("NOMBTTEM"));
    // The caller owns this transaction. PostgreSQL refuses further statements after an error
    // unless a savepoint is rolled back, so the failed creation must undo its own work and leave
    // the caller's insert alive.
    ASSERT_TRUE(c->BeginTransaction());
    // Counter 100 makes the next declared table number 101.
    Exec("INSERT INTO NOMBTTEM VALUES (100, 'X', 'Y')");
    EXPECT_FALSE(Crear("T", "Tabla Temporal 4\r\n/C/1/Codigo/ftInteger/0/*\r\n/I/2/2/NoExiste"));
    EXPECT_TRUE(sink.Shown().back().text.startsWith("No es posible crear el índice en SQL."));
    EXPECT_TRUE(c->InTransaction());
    // This query also proves that the open transaction still accepts statements after the failure.
    const QString fisico =
        Value("SELECT NombreTablaTemporal FROM NOMBTTEM WHERE Contador = 101").toString();
    EXPECT_EQ(fisico, "TEMP000101_fPRUEBAS");
    EXPECT_FALSE(c->Catalogue().TableExists(fisico));
    ASSERT_TRUE(c->Commit());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM NOMBTTEM WHERE Contador = 100").toInt(), 1);
}

TEST_P(CreacionTablaTest, EmpresaCreaLaPrimeraEmpresaYSuBaseDeDatos)
{
    QList<int> bases;
    // Only records the company number and reports success, so no company database is made. It
    // refers to a local list and is valid only within this test.
    opciones.CrearBDEmpresa = [&](int empresa) {
        bases << empresa;
        return true;
    };
    ASSERT_TRUE(Crear("EMPRESA"));
    EXPECT_EQ(bases, QList<int>({1}));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM EMPRESA WHERE Codigo = 1").toInt(), 1);
}

TEST_P(CreacionTablaTest, CreacionBaseDatosCreaArchivoOEsquema)
{
    const QString nombre = DatabaseName("XOQ7");
    ASSERT_FALSE(c->DatabaseExists(nombre));
    EXPECT_TRUE(CreacionBaseDatosOK(nombre, *c)) << qPrintable(Textos().join('\n'));
    EXPECT_TRUE(c->DatabaseExists(nombre));
    // Off PostgreSQL a database is a .db file in the fixture's folder.
    if (!Pg()) {
        EXPECT_TRUE(QFile::exists(m_folder.File(nombre + ".db")));
    }
}

TEST_P(CreacionTablaTest, ScriptDesdeLaBaseDeDatos)
{
    ASSERT_TRUE(Crear("MONEDA"));
    // The reverse path, from catalogue to definition lines: Cambio, stored as decimal(28,12),
    // comes back as ftFloat with length 0.
    const QString script = GetScriptCfgTablaFromDB("MONEDA", *c);
    EXPECT_TRUE(script.startsWith("MONEDA/C/1/Codigo/ftSmallint/0/*\r\n"
                                  "MONEDA/C/2/Descripcion/ftString/40/\r\n"))
        << qPrintable(script);
    EXPECT_TRUE(script.contains("MONEDA/C/4/Cambio/ftFloat/0/\r\n"));
    EXPECT_TRUE(script.endsWith("MONEDA/I/1/<Primary>/Codigo\r\n"));
}

TEST_P(CreacionTablaTest, CamposDeUsuarioSeAnadenTrasLasColumnas)
{
    ASSERT_TRUE(Crear("CAMPOUSR"));
    // User fields are rows here and must exist before MONEDA is created. Its 7 own columns take
    // positions 0 to 6, so these two land at 7 and 8 by their OrdenCampo.
    Exec("INSERT INTO CAMPOUSR (NombreTabla, NombreCampo, OrdenCampo, TipoCampo, LongitudCampo) "
         "VALUES ('MONEDA', 'FechaAlta', 1, 'Fecha', 0)");
    Exec("INSERT INTO CAMPOUSR (NombreTabla, NombreCampo, OrdenCampo, TipoCampo, LongitudCampo) "
         "VALUES ('MONEDA', 'Pais', 2, 'Alfanumerico', 20)");
    ASSERT_TRUE(Crear("MONEDA"));
    const QVector<TSqlColumnInfo> columnas = c->Catalogue().Columns("MONEDA");
    ASSERT_EQ(columnas.size(), 9);
    EXPECT_EQ(columnas[7].name + " " + columnas[7].TypeText(), "FechaAlta datetime");
    EXPECT_EQ(columnas[8].name + " " + columnas[8].TypeText(), "Pais varchar(20)");
    Exec("INSERT INTO MONEDA (Codigo) VALUES (1)");
    EXPECT_EQ(Value("SELECT FechaAlta FROM MONEDA").toDateTime(),
              QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
}

TEST_P(CreacionTablaTest, TablaEnOtraBaseDeDatos)
{
    const QString otra = DatabaseName("XOQ8");
    ASSERT_TRUE(CreacionBaseDatosOK(otra, *c));
    ASSERT_TRUE(CreacionTablaSQLOk("MONEDA", otra, {}, *c, opciones))
        << qPrintable(Textos().join('\n'));
    // The table is found only under its qualified name; the connection's own database must not
    // gain a MONEDA.
    EXPECT_TRUE(c->Catalogue().TableExists(otra + ".dbo.MONEDA"));
    EXPECT_FALSE(c->Catalogue().TableExists("MONEDA"));
    EXPECT_FALSE(CreacionTablaSQLOk("MONEDA", otra, {}, *c, opciones));
}

// Runs each TEST_P of the fixture on the engines; a new one needs no registration of its own.
INSTANTIATE_FOR_ENGINES(CreacionTablaTest);

} // namespace
