/*
 * Checks how table definitions are gathered from text files, merged, and handed out as scripts or
 * structures. Small files written to a temporary folder become one text through
 * GetArchivoCfgEstandar; GetScriptCfgTabla then gives a table's lines and LeerDefinicionTabla its
 * columns, indexes and statements. Most tests walk a list of cases with the exact expected result,
 * while a shared sink gathers warnings so that a test can also demand silence. The last group
 * reads the installation's own DATABASE.TXT and pins down the tables, keys and columns it must
 * hold.
 */
#include "core/shell/framework/DefinicionTablas.h"
#include "core/data/module/CreacionBaseDatos.h"
#include "platform/db/SqlCatalogue.h"

#include "platform/base/MessageSink.h"
#include "support/TempFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Writes a definition file with CR LF line ends, as the installation's files come.
void Escribir(const TTempFolder& carpeta, const QString& nombre, const QStringList& lineas)
{
    // An empty list leaves the file absent instead of empty, and the merge cases use {} to mean
    // just that.
    if (lineas.isEmpty())
        return;
    QFile archivo(carpeta.File(nombre));
    // A failed ASSERT leaves only this helper; the calling test goes on, already marked as failed.
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.write(lineas.join("\r\n").toUtf8() + "\r\n");
}

// CLIENTE has each basic kind of line: heading with title and date, columns, indexes and a
// statement. ARTICULO has only a heading and columns, so its key rests on the asterisk alone.
const QStringList kEstandar = {
    "CLIENTE/Clientes|2024-01-10",
    "CLIENTE/C/1/Codigo/ftInteger/0/*",
    "CLIENTE/C/2/Nombre/ftString/40/",
    "CLIENTE/I/1/<Primary>/Codigo",
    "CLIENTE/I/2/Clave2/Nombre",
    "CLIENTE/SQL/UPDATE CLIENTE SET Nombre = ''",
    "ARTICULO/Artículos|2024-02-20",
    "ARTICULO/C/1/Codigo/ftString/30/*",
    "ARTICULO/C/2/Descripcion/ftString/40/",
};

class DefinicionTablasTest : public ::testing::Test {
protected:
    void SetUp() override { TMensajeria::Instance().SetSink(&sink); }
    // The sink is a member of the fixture and the singleton outlives it, so the pointer must be
    // withdrawn.
    void TearDown() override { TMensajeria::Instance().SetSink(nullptr); }
    THeadlessMessageSink sink;
};

// One merge case. The standard text is the same for all of them; only the two site files vary.
struct CasoFusion {
    const char* descripcion;
    // Lines of DATABASE.ESP; with none, the file is not written.
    QStringList especial;
    // Lines of DATABASE.VRT, whose section lines decide whether a table is replaced or extended.
    QStringList complementario;
    QString tabla;
    QString scriptEsperado; // GetScriptCfgTabla with empty options, lines joined by "|"
};

// Splitting "a\r\nb\r\n" gives "a", "b" and an empty piece. That last piece proves the final line
// end and is then dropped, leaving "a|b".
QString ScriptEnUnaLinea(const QString& script)
{
    QStringList lineas = script.split("\r\n");
    EXPECT_TRUE(lineas.last().isEmpty()) << "a script ends with CR LF";
    lineas.removeLast();
    return lineas.join('|');
}

TEST_F(DefinicionTablasTest, SpecialAndComplementaryFilesMergeByTheirRules)
{
    // A table in the special file loses all its standard lines, even indexes and statements the
    // new version does not repeat. The complementary file does the same unless the lines stand
    // under [Definiciones Complementarias], where they are added. Added lines join their own kind:
    // the column Zona comes before the standard indexes, not at the end of the script.
    const QList<CasoFusion> casos = {
        {"no site files: the standard definition", {}, {}, "CLIENTE",
         "CLIENTE/C/1/Codigo/ftInteger/0/*|CLIENTE/C/2/Nombre/ftString/40/|"
         "CLIENTE/I/1/<Primary>/Codigo|CLIENTE/I/2/Clave2/Nombre|"
         "CLIENTE/SQL/UPDATE CLIENTE SET Nombre = ''"},
        {"special file replaces columns, indexes and statements",
         {"CLIENTE/Clientes del sitio|2024-05-01", "CLIENTE/C/1/Codigo/ftString/10/*"}, {},
         "CLIENTE", "CLIENTE/C/1/Codigo/ftString/10/*"},
        {"special file leaves the other tables alone",
         {"CLIENTE/Clientes|2024-05-01", "CLIENTE/C/1/Codigo/ftString/10/*"}, {}, "ARTICULO",
         "ARTICULO/C/1/Codigo/ftString/30/*|ARTICULO/C/2/Descripcion/ftString/40/"},
        {"complementary section adds a column after the standard ones", {},
         {"[Definiciones Complementarias]", "", "CLIENTE/Añadidos|2024-06-01",
          "CLIENTE/C/3/Zona/ftString/10/"},
         "CLIENTE",
         "CLIENTE/C/1/Codigo/ftInteger/0/*|CLIENTE/C/2/Nombre/ftString/40/|"
         "CLIENTE/C/3/Zona/ftString/10/|CLIENTE/I/1/<Primary>/Codigo|CLIENTE/I/2/Clave2/Nombre|"
         "CLIENTE/SQL/UPDATE CLIENTE SET Nombre = ''"},
        {"complementary section adds an index after the standard ones", {},
         {"[Definiciones Complementarias]", "ARTICULO/Añadidos|2024-06-01",
          "ARTICULO/I/2/Clave2/Descripcion"},
         "ARTICULO",
         "ARTICULO/C/1/Codigo/ftString/30/*|ARTICULO/C/2/Descripcion/ftString/40/|"
         "ARTICULO/I/2/Clave2/Descripcion"},
        {"the same lines under the first section replace the table", {},
         {"CLIENTE/Nuevo|2024-06-01", "CLIENTE/C/3/Zona/ftString/10/"}, "CLIENTE",
         "CLIENTE/C/3/Zona/ftString/10/"},
        {"the explicit first section also replaces", {},
         {"[Definiciones Nuevas o Sustitutivas]", "CLIENTE/Nuevo|2024-06-01",
          "CLIENTE/C/3/Zona/ftString/10/"},
         "CLIENTE", "CLIENTE/C/3/Zona/ftString/10/"},
        {"a section line after the complementary one sends lines to the new definitions", {},
         {"[Definiciones Complementarias]", "CLIENTE/Añadidos|2024-06-01",
          "CLIENTE/C/3/Zona/ftString/10/", "[Definiciones Nuevas o Sustitutivas]",
          "ARTICULO/Nuevo|2024-06-01", "ARTICULO/C/1/Referencia/ftString/20/*"},
         "ARTICULO", "ARTICULO/C/1/Referencia/ftString/20/*"},
        {"complementary lines without a header line are not merged", {},
         {"[Definiciones Complementarias]", "CLIENTE/C/3/Zona/ftString/10/"}, "CLIENTE",
         "CLIENTE/C/1/Codigo/ftInteger/0/*|CLIENTE/C/2/Nombre/ftString/40/|"
         "CLIENTE/I/1/<Primary>/Codigo|CLIENTE/I/2/Clave2/Nombre|"
         "CLIENTE/SQL/UPDATE CLIENTE SET Nombre = ''"},
        {"a new table of the complementary file", {},
         {"PROVEEDR/Proveedores|2024-06-01", "PROVEEDR/C/1/Codigo/ftInteger/0/*"}, "PROVEEDR",
         "PROVEEDR/C/1/Codigo/ftInteger/0/*"},
        {"an unknown table has an empty script", {}, {}, "NOEXISTE", ""},
    };
    for (const CasoFusion& caso : casos) {
        SCOPED_TRACE(caso.descripcion);
        // A new folder for each case keeps the site files of one case out of the next.
        TTempFolder carpeta;
        Escribir(carpeta, "DATABASE.TXT", kEstandar);
        Escribir(carpeta, "DATABASE.ESP", caso.especial);
        Escribir(carpeta, "DATABASE.VRT", caso.complementario);
        const QString texto = GetArchivoCfgEstandar(carpeta.Path());
        const QString script = GetScriptCfgTabla(caso.tabla, texto);
        // An unknown table gives no lines at all, so its empty script is compared directly,
        // without the check for a final line end.
        EXPECT_EQ(script.isEmpty() ? QString() : ScriptEnUnaLinea(script), caso.scriptEsperado);
    }
    // Several cases lack one or both site files, and that absence must not warn; only the main
    // file is required.
    EXPECT_TRUE(sink.Shown().isEmpty());
}

TEST_F(DefinicionTablasTest, SecondRunOfATableIsIgnored)
{
    // The ARTICULO line cuts CLIENTE into two runs. Only the first run is its definition, so
    // Nombre and the index Clave2 are lost to it.
    const QString texto = "CLIENTE/Clientes|2024-01-10\r\n"
                          "CLIENTE/C/1/Codigo/ftInteger/0/*\r\n"
                          "ARTICULO/C/1/Codigo/ftString/30/*\r\n"
                          "CLIENTE/C/2/Nombre/ftString/40/\r\n"
                          "CLIENTE/I/2/Clave2/Nombre\r\n";
    EXPECT_EQ(GetCamposTablaFromScript("CLIENTE", GetScriptCfgTabla("CLIENTE", texto)),
              QStringList{"Codigo"});
    // The only index stands in the second run, so this part of the script is empty.
    EXPECT_EQ(GetScriptCfgTabla("CLIENTE", texto, "Indices"), QString());
    // The table name is matched without regard to case.
    EXPECT_EQ(LeerDefinicionTabla("cliente", texto).Columnas.size(), 1);
    // Reading ignores the second run silently; the checker is what reports it, once.
    EXPECT_EQ(ComprobarArchivoCfg(texto).filter("dos bloques").size(), 1);
}

TEST_F(DefinicionTablasTest, MissingMainFileWarnsAndKeepsTheSpecialFile)
{
    TTempFolder carpeta;
    // Only the special file is written, so any column found below must come from it.
    Escribir(carpeta, "DATABASE.ESP", {"CLIENTE/Clientes|2024-01-10", "CLIENTE/C/1/X/ftInteger/0/*"});
    const QString texto = GetArchivoCfgEstandar(carpeta.Path());
    // Stops the test if there is no message, since the next lines read the first one.
    ASSERT_EQ(sink.Shown().size(), 1);
    EXPECT_EQ(sink.Shown()[0].kind, "A");
    EXPECT_EQ(sink.Shown()[0].text,
              "No está disponible el archivo " + carpeta.File("DATABASE.TXT"));
    // The warning does not prevent the merge: CLIENTE is still readable from the special file.
    EXPECT_EQ(GetCamposTablaFromScript("CLIENTE", GetScriptCfgTabla("CLIENTE", texto)),
              QStringList{"X"});
}

// The text is read once while its files stay as they are; an edit the user makes between two
// creations is what the next one reads.
TEST_F(DefinicionTablasTest, EditedDefinitionFilesAreReadAnew)
{
    // Zona and Ruta have the same number of letters, so the two versions of the file have the same
    // size and a change cannot be noticed by size alone.
    const QStringList zona = {"CLIENTE/Clientes|2024-01-10", "CLIENTE/C/1/Zona/ftInteger/0/*"};
    const QStringList ruta = {"CLIENTE/Clientes|2024-01-10", "CLIENTE/C/1/Ruta/ftInteger/0/*"};
    const struct {
        const char* descripcion;
        // Edits the folder after its text has already been read twice.
        std::function<void(const TTempFolder&)> cambio;
        // First column of CLIENTE expected after the edit; it stays Codigo when the edit concerns
        // another table.
        QString campo;
    } casos[] = {
        {"the main file gains a table", [](const TTempFolder& c) {
             Escribir(c, "DATABASE.TXT", kEstandar + QStringList{"PROVEEDR/Proveedores|2024-06-01"});
         }, "Codigo"},
        {"the special file is written", [&](const TTempFolder& c) { Escribir(c, "DATABASE.ESP", zona); },
         "Zona"},
        {"the special file changes to one of the same size at another time",
         [&](const TTempFolder& c) {
             // Writes the first version and reads it, so that the text with Zona has been read
             // before the file changes to Ruta.
             Escribir(c, "DATABASE.ESP", zona);
             (void)GetArchivoCfgEstandar(c.Path());
             Escribir(c, "DATABASE.ESP", ruta);
             // Two writes in quick succession may carry the same modification time. Moving it five
             // seconds ahead makes the difference certain, and Qt needs the file open to set it.
             QFile archivo(c.File("DATABASE.ESP"));
             ASSERT_TRUE(archivo.open(QIODevice::ReadWrite));
             archivo.setFileTime(QDateTime::currentDateTime().addSecs(5),
                                 QFileDevice::FileModificationTime);
         }, "Ruta"},
        {"an area's tables file is added", [&](const TTempFolder& c) {
             // Tables of an area live in their own files under the folder areas, and adding one
             // there must also be noticed.
             ASSERT_TRUE(QDir(c.Path()).mkpath("areas"));
             Escribir(c, "areas/VENTAS.TXT", {"ZONAS/Zonas|2024-06-01", "ZONAS/C/1/Zona/ftInteger/0/*"});
         }, "Codigo"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.descripcion);
        TTempFolder carpeta;
        Escribir(carpeta, "DATABASE.TXT", kEstandar);
        const QString antes = GetArchivoCfgEstandar(carpeta.Path());
        // With no edit in between, a second read must give the same text.
        ASSERT_EQ(GetArchivoCfgEstandar(carpeta.Path()), antes);
        caso.cambio(carpeta);
        const QString despues = GetArchivoCfgEstandar(carpeta.Path());
        EXPECT_NE(despues, antes);
        // A copy of the files in a folder not read before gives the reference text: the edited
        // folder must yield exactly what a first reading would.
        TTempFolder fresca;
        for (const QString& nombre : {"DATABASE.TXT", "DATABASE.ESP", "areas/VENTAS.TXT"})
            if (QFile::exists(carpeta.File(nombre))) {
                // QFile::copy does not create folders, so the subfolder has to exist before the
                // area file is copied.
                QDir(fresca.Path()).mkpath("areas");
                QFile::copy(carpeta.File(nombre), fresca.File(nombre));
            }
        EXPECT_EQ(despues, GetArchivoCfgEstandar(fresca.Path()));
        // Confirms that the edit reached the structure, not only the text.
        EXPECT_EQ(LeerDefinicionTabla("CLIENTE", despues).Columnas.first().Nombre, caso.campo);
    }
    EXPECT_TRUE(sink.Shown().isEmpty());
}

TEST_F(DefinicionTablasTest, ScriptPartsFollowTheOptions)
{
    const QString texto = kEstandar.join("\r\n");
    // Order 1 gives this field the number 1001 in the scripts below.
    const QList<TCampoUsuario> usuario = {{"CLIENTE", 1, "Ruta", "Alfanumerico", "15"}};
    // Each option names one part and a comma joins several. Campos alone leaves the user fields
    // out, while empty options give everything in a fixed order: columns, user fields, indexes,
    // statements.
    const struct {
        QString opciones;
        QString esperado;
    } casos[] = {
        {"Indices", "CLIENTE/I/1/<Primary>/Codigo|CLIENTE/I/2/Clave2/Nombre"},
        {"SQL", "CLIENTE/SQL/UPDATE CLIENTE SET Nombre = ''"},
        {"CamposUsuario", "CLIENTE/C/1001/Ruta/ftString/15/"},
        {"Campos,Indices",
         "CLIENTE/C/1/Codigo/ftInteger/0/*|CLIENTE/C/2/Nombre/ftString/40/|"
         "CLIENTE/I/1/<Primary>/Codigo|CLIENTE/I/2/Clave2/Nombre"},
        {"", "CLIENTE/C/1/Codigo/ftInteger/0/*|CLIENTE/C/2/Nombre/ftString/40/|"
             "CLIENTE/C/1001/Ruta/ftString/15/|CLIENTE/I/1/<Primary>/Codigo|"
             "CLIENTE/I/2/Clave2/Nombre|CLIENTE/SQL/UPDATE CLIENTE SET Nombre = ''"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.opciones.toStdString());
        EXPECT_EQ(ScriptEnUnaLinea(GetScriptCfgTabla("CLIENTE", texto, caso.opciones, usuario)),
                  caso.esperado);
    }
}

TEST_F(DefinicionTablasTest, UserFieldsAreNumberedFrom1000WithTheirMappedTypes)
{
    // The number is 1000 plus the order, so 0 gives 1000 and 12 gives 1012. The length is copied
    // as it stands, even for types that do not need one. Type names must match exactly: "fecha" in
    // lower case gives no column, like the unknown "Logico".
    const struct {
        QString tipo;
        int orden;
        QString linea; // empty: the row gives no column
    } casos[] = {
        {"Fecha", 3, "CLIENTE/C/1003/Campo/ftDateTime/8/"},
        {"Alfanumerico", 1, "CLIENTE/C/1001/Campo/ftString/8/"},
        {"Numerico", 2, "CLIENTE/C/1002/Campo/ftFloat/8/"},
        {"Entero", 0, "CLIENTE/C/1000/Campo/ftInteger/8/"},
        {"Texto", 12, "CLIENTE/C/1012/Campo/ftMemo/8/"},
        {"Logico", 4, ""},
        {"fecha", 5, ""},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.tipo.toStdString());
        // The same name and length in each case, so only the order and the type change the line.
        const TCampoUsuario campo{"CLIENTE", caso.orden, "Campo", caso.tipo, "8"};
        const QString script = GetScriptCfgTabla("CLIENTE", kEstandar.join("\r\n"),
                                                 "CamposUsuario", {campo});
        // A row of unknown type leaves the whole script empty, without even a line end.
        EXPECT_EQ(script, caso.linea.isEmpty() ? QString() : caso.linea + "\r\n");
    }
}

TEST_F(DefinicionTablasTest, StructureAddsUserFieldsAfterTheColumnsButNeverToCAMPOUSR)
{
    // The standard text joined this way has no final line end, so the added lines begin with one.
    const QString texto = kEstandar.join("\r\n") +
                          "\r\nCAMPOUSR/Campos de usuario|2024-01-01"
                          "\r\nCAMPOUSR/C/1/NombreTabla/ftString/30/*\r\n";
    // One field for each of three tables: reading CLIENTE must take only its own.
    const QList<TCampoUsuario> campos = {{"CLIENTE", 3, "FechaAlta", "Fecha", "0"},
                                         {"ARTICULO", 1, "Color", "Alfanumerico", "10"},
                                         {"CAMPOUSR", 1, "Extra", "Entero", "0"}};
    const TDefinicionTabla cliente = LeerDefinicionTabla("CLIENTE", texto, campos);
    // Two columns of its own plus one user field, which the next lines read at position 2.
    ASSERT_EQ(cliente.Columnas.size(), 3);
    EXPECT_EQ(cliente.Columnas[2].Nombre, "FechaAlta");
    EXPECT_EQ(cliente.Columnas[2].Numero, "1003");
    EXPECT_EQ(cliente.Columnas[2].TipoCampo, "ftDateTime");
    // User fields never enter the key, so the primary key stays at Codigo alone.
    EXPECT_FALSE(cliente.Columnas[2].Clave);
    EXPECT_EQ(cliente.ClavePrimaria(), QStringList{"Codigo"});
    ASSERT_EQ(cliente.Indices.size(), 2);
    EXPECT_TRUE(cliente.Indices[0].EsPrimario());
    EXPECT_EQ(cliente.Indices[1].Nombre, "Clave2");
    EXPECT_EQ(cliente.Indices[1].Campos, QStringList{"Nombre"});
    EXPECT_EQ(cliente.SentenciasSQL, QStringList{"UPDATE CLIENTE SET Nombre = ''"});
    // The list does hold a row for CAMPOUSR, yet only the column from the text is returned.
    EXPECT_EQ(LeerDefinicionTabla("CAMPOUSR", texto, campos).Columnas.size(), 1);
}

// "UnicoSinCero" after an index's fields: unique among the rows whose fields are not 0.
TEST_F(DefinicionTablasTest, IndexUniqueAmongNonZeroValues)
{
    // Indexes 2 and 3 cover the same field and differ in the last part, so the flag can only come
    // from that word.
    const QString texto = "PEDIDO/Pedidos|2026-12-16\r\nPEDIDO/C/1/NumeroRegistro/ftInteger/0/*"
                          "\r\nPEDIDO/C/2/NumeroRegistroWeb/ftInteger/0/\r\nPEDIDO/I/1/<Primary>/NumeroRegistro"
                          "\r\nPEDIDO/I/2/Web/NumeroRegistroWeb/UnicoSinCero\r\nPEDIDO/I/3/Clave3/NumeroRegistroWeb\r\n";
    const TDefinicionTabla pedido = LeerDefinicionTabla("PEDIDO", texto, {});
    ASSERT_EQ(pedido.Indices.size(), 3);
    // The extra word must not be taken for another field of the index.
    EXPECT_EQ(pedido.Indices[1].Campos, QStringList{"NumeroRegistroWeb"});
    EXPECT_TRUE(pedido.Indices[1].UnicoSinCero);
    EXPECT_FALSE(pedido.Indices[2].UnicoSinCero);
}

TEST_F(DefinicionTablasTest, FieldNamesAreCleanedForTheDatabase)
{
    // An ñ becomes an underscore, and otherwise hyphens are removed. The two do not combine:
    // Año-Mes keeps its hyphen once its ñ has been replaced.
    const struct {
        QString nombre;
        QString limpio;
    } casos[] = {
        {"Año", "A_o"},           {"Cod-Art", "CodArt"},   {"Año-Mes", "A_o-Mes"},
        {"Cod-Art-Alt", "CodArtAlt"}, {"Codigo", "Codigo"}, {"Niño", "Ni_o"},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(NormalizarNombreCampoSQL(caso.nombre), caso.limpio) << caso.nombre.toStdString();

    const TDefinicionTabla t = LeerDefinicionTabla(
        "T", "T/T|2024-01-01\r\nT/C/1/Año/ftSmallint/0/*\r\nT/C/2/Cod-Art/ftString/30/*\r\n");
    // The key gives cleaned names while the column keeps the name written in the file. Code that
    // compares the two has to pass the column name through NormalizarNombreCampoSQL first.
    EXPECT_EQ(t.ClavePrimaria(), (QStringList{"A_o", "CodArt"}));
    EXPECT_EQ(t.Columnas[0].Nombre, "Año");
}

TEST_F(DefinicionTablasTest, DeclarationsGiveInstanceAndKeyOnlyFromStarredColumns)
{
    // The number after the heading is the instance; a missing or non-numeric one gives 0. A
    // trailing space, a lone LF or a stray CR does not disturb it. The case with instance 3 has a
    // <Primary> line but no asterisk, and therefore no key.
    const struct {
        QString texto;
        int instancia;
        QStringList clave;
    } casos[] = {
        {"Tabla Temporal 1\r\n/C/1/CodigoTemporal/ftInteger/0/*\r\n/C/2/Linea/ftSmallint/0/*"
         "\r\n/C/3/LineaMemo/ftSmallint/0/*\r\n/I/1/<Primary>/CodigoTemporal;Linea;LineaMemo",
         1, {"CodigoTemporal", "Linea", "LineaMemo"}},
        {"Tabla Temporal\r\n/C/1/Numero/ftInteger/0/\r\n/C/2/Texto/ftMemo/0", 0, {}},
        {"Tabla Temporal 3\r\n/C/1/Numero/ftInteger/0\r\n/I/1/<Primary>/Numero", 3, {}},
        {"Tabla Temporal X\r\n/C/1/Numero/ftInteger/0/*/", 0, {"Numero"}},
        {"Tabla Temporal 12 \n/C/1/Numero/ftInteger/0/*/", 12, {"Numero"}},
        {"Tabla Temporal 7", 7, {}},
        {"Tabla Temporal 2\r", 2, {}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto.toStdString());
        // Reading only makes sense for a text recognised as a declaration, so the case stops here
        // otherwise.
        ASSERT_TRUE(EsDeclaracionTablaTemporal(caso.texto));
        const TDeclaracionTablaTemporal d = LeerDeclaracionTablaTemporal(caso.texto);
        EXPECT_EQ(d.Instancia, caso.instancia);
        // A session's table is found by its instance alone, read without the other lines.
        EXPECT_EQ(InstanciaDeclaracionTablaTemporal(caso.texto), caso.instancia);
        // A declaration carries no table name; the physical one is given at creation.
        EXPECT_TRUE(d.Definicion.Nombre.isEmpty());
        EXPECT_EQ(d.Definicion.ClavePrimaria(), caso.clave);
    }
    // An ordinary definition text must not be mistaken for a declaration.
    EXPECT_FALSE(EsDeclaracionTablaTemporal(kEstandar.join("\r\n")));
}

TEST_F(DefinicionTablasTest, TableListIsSortedOnceWithFirstDates)
{
    // Adds a second heading for the same table, in lower case and with a later date. CLIENTE must
    // still appear once, in capitals, with its first date of 2024-01-10.
    const QString texto = kEstandar.join("\r\n") + "\r\ncliente/Otra vez|2030-01-01\r\n";
    EXPECT_EQ(GetTablasArchivoCfg(texto), (QStringList{"ARTICULO", "CLIENTE"}));
    EXPECT_EQ(GetTablasArchivoCfg(texto, "IncluirFecha"),
              (QStringList{"ARTICULO|2024-02-20", "CLIENTE|2024-01-10"}));
}

TEST_F(DefinicionTablasTest, FieldQuestionsOnTheStandardText)
{
    TTempFolder carpeta;
    // USUARIO is added because the filters at the end need one table of the general database.
    Escribir(carpeta, "DATABASE.TXT",
             kEstandar + QStringList{"USUARIO/Usuarios|2024-01-01",
                                     "USUARIO/C/1/Codigo/ftString/50/*"});
    // The option appends the type to each name after a slash.
    EXPECT_EQ(GetCamposTablaFromArchivoCfg(carpeta.Path(), "CLIENTE", "IncluirTipo"),
              (QStringList{"Codigo/ftInteger", "Nombre/ftString"}));
    // Without an option the answer is the whole definition line; with TipoCampo it is only the
    // type.
    EXPECT_EQ(GetScriptCampo(carpeta.Path(), "CLIENTE", "Nombre"),
              "CLIENTE/C/2/Nombre/ftString/40/");
    EXPECT_EQ(GetScriptCampo(carpeta.Path(), "CLIENTE", "Nombre", "TipoCampo"), "ftString");
    const QList<TCampoUsuario> usuario = {{"CLIENTE", 2, "Ruta", "Numerico", "0"}};
    // Ruta is not in the file: it is found through the user fields passed in, with Numerico mapped
    // to ftFloat.
    EXPECT_EQ(GetScriptCampo(carpeta.Path(), "CLIENTE", "Ruta", "TipoCampo", usuario), "ftFloat");
    // An unknown field gives an empty text and, as no test line expects otherwise, no error value.
    EXPECT_EQ(GetScriptCampo(carpeta.Path(), "CLIENTE", "Nada"), QString());
    // The two filters split the list between them: USUARIO falls on one side and the other two
    // tables on the other. Without a filter all three come back.
    EXPECT_EQ(GetTablasFromArchivoCfg(carpeta.Path(), "ExcluirTablasBDGeneral"),
              (QStringList{"ARTICULO", "CLIENTE"}));
    EXPECT_EQ(GetTablasFromArchivoCfg(carpeta.Path(), "IncluirSoloTablasBDGeneral"),
              QStringList{"USUARIO"});
    EXPECT_EQ(GetTablasFromArchivoCfg(carpeta.Path()).size(), 3);
}

TEST_F(DefinicionTablasTest, CheckFindsFaultsThatWouldStopACreation)
{
    // Each text is built around one fault and paired with a fragment of the message it must raise.
    // The texts use a plain LF, which the reader accepts as well as CR LF.
    const struct {
        QString lineas;
        QString fallo;
    } casos[] = {
        {"T/T|1\nT/C/1/A/ftBoolean/0/", "sin definición"},
        {"T/T|1\nT/C/1/A/ftString//", "no numérico"},
        {"T/T|1\nT/C/1/A/ftString/10/x", "Marca de clave"},
        {"T/T|1\nT/C/1/A/ftString/10/\nT/I/2/Clave2/B", "inexistente"},
        {"T/C/1/A/ftString/10/", "cabecera"},
        {"T/T|1\nT/C/1/A", "incompleta"},
        {"T/T|1\nT/X/1/A", "sin tipo"},
        {"T/T|1\nT/C/1/A/ftString/10/\nT/OPC/fillfactor/5", "fuera de rango"},
        {"T/T|1\nT/C/1/A/ftString/10/\nT/OPC/fillfactor/x", "fuera de rango"},
        {"T/T|1\nT/C/1/A/ftString/10/\nT/OPC/compresion/50", "desconocida"},
    };
    for (const auto& caso : casos) {
        const QStringList errores = ComprobarArchivoCfg(caso.lineas);
        // Counts only the messages with the fragment, so exactly one must name this fault,
        // whatever else the checker says about the text.
        EXPECT_EQ(errores.filter(caso.fallo).size(), 1)
            << caso.lineas.toStdString() << " -> " << errores.join(" / ").toStdString();
    }
    // Blank lines at the end are not faults.
    EXPECT_EQ(ComprobarArchivoCfg(kEstandar.join("\r\n") + "\r\n\r\n"), QStringList());
}

// A table's storage option reaches its structure and the engine-neutral description; an
// option the creation does not know, or a value out of range, gives none.
// A table is read from the text it is asked from, however many texts were read before it and
// whatever the case of its name in the text: the first run of lines is its definition.
TEST_F(DefinicionTablasTest, EachTextGivesItsOwnFirstRunOfTheTable)
{
    // Three pieces to combine: one column of CLIENTE, the same followed directly by a second
    // column under the name "Cliente", and an unrelated table.
    const QString uno = "CLIENTE/C/1/Codigo/ftInteger/0/*\r\n";
    const QString dos = uno + "Cliente/C/2/Nombre/ftString/40/\r\n";
    const QString otra = "ARTICULO/C/1/Codigo/ftString/30/*\r\n";
    // Consecutive lines that differ only in the case of the name form one run, so dos has two
    // columns. In dos + otra + uno the later run adds nothing. The last two cases return to
    // earlier texts, so an answer left over from the text read just before would show up.
    const struct {
        QString texto;
        const char* tabla;
        QStringList columnas;
    } casos[] = {
        {uno, "CLIENTE", {"Codigo"}},
        {dos, "cliente", {"Codigo", "Nombre"}},
        {otra + dos, "CLIENTE", {"Codigo", "Nombre"}},
        {dos + otra + uno, "CLIENTE", {"Codigo", "Nombre"}},
        {otra + uno, "CLIENTE", {"Codigo"}},
        {otra, "CLIENTE", {}},
        {uno, "CLIENTE", {"Codigo"}},
        {dos, "CLIENTE", {"Codigo", "Nombre"}},
    };
    for (const auto& caso : casos) {
        // Collected by name, so an absent table compares as an empty list.
        QStringList columnas;
        for (const TColumnaDefinicion& c : LeerDefinicionTabla(caso.tabla, caso.texto).Columnas)
            columnas << c.Nombre;
        EXPECT_EQ(columnas, caso.columnas) << qPrintable(caso.texto);
    }
}

TEST_F(DefinicionTablasTest, StorageOptionReachesTheTableDescription)
{
    // Ends with a line end so that the option can be appended as a line of its own.
    const QString base = "T/T|1\nT/C/1/A/ftInteger/0/*\nT/I/1/<Primary>/A\n";
    // A factor of 0 means that none is set. The option name is matched in any case, 100 is still
    // accepted, and 9 falls below the range and is dropped, not rounded up.
    const struct {
        const char* opcion;
        int factor;
    } casos[] = {{"T/OPC/fillfactor/50", 50}, {"T/OPC/FILLFACTOR/100", 100},
                 {"T/OPC/fillfactor/9", 0},   {"T/OPC/otra/50", 0},
                 {"", 0}};
    for (const auto& caso : casos) {
        const TDefinicionTabla d = LeerDefinicionTabla("T", base + caso.opcion);
        EXPECT_EQ(d.FactorRelleno, caso.factor) << caso.opcion;
        // The value must survive the step from the parsed structure to the engine-neutral
        // description.
        EXPECT_EQ(DefinicionSQLDeTabla(d, "T").fillFactor, caso.factor) << caso.opcion;
    }
    // Options are a script part of their own, requested by name like the columns or the indexes.
    EXPECT_TRUE(GetScriptCfgTabla("T", base + "T/OPC/fillfactor/50", "Opciones")
                    .contains("T/OPC/fillfactor/50"));
}

// The installation's own definition file.
class ArchivoDatabaseTxtTest : public DefinicionTablasTest {
protected:
    QString Texto() const
    {
        QFile archivo(QStringLiteral(TARVELO_SOURCE_DIR "/data/DATABASE.TXT"));
        // ASSERT cannot be used in a function that returns a value. If the file does not open, the
        // test is marked as failed and goes on with an empty text.
        EXPECT_TRUE(archivo.open(QIODevice::ReadOnly));
        return QString::fromUtf8(archivo.readAll());
    }
};

TEST_F(ArchivoDatabaseTxtTest, ParsesWithoutFaults)
{
    // Comparing the joined messages with an empty text makes a failure print all the faults at
    // once.
    EXPECT_EQ(ComprobarArchivoCfg(Texto()).join("\n"), QString());
}

TEST_F(ArchivoDatabaseTxtTest, HoldsTheTablesOfTheFrameworkWithTheirKeys)
{
    const QString texto = Texto();
    // Other tables may exist in the file; the list below is only the minimum that must be there.
    const QStringList tablas = GetTablasArchivoCfg(texto);
    // Table, primary key in key order.
    const QList<QPair<QString, QStringList>> esperadas = {
        {"EMPRESA", {"Codigo"}},
        {"USUARIO", {"Codigo"}},
        {"CAMPOUSR", {"NombreTabla", "NombreCampo"}},
        {"INCAPLIC", {"NumeroIncidencia"}},
        {"NOMBTTEM", {"Contador"}},
        {"TXIDIOMA", {"Idioma", "ClaveTexto"}},
        {"IDIOMA", {"Codigo"}},
        {"CONFAPLI", {"Clave"}},
        {"MENSAJE", {"Codigo"}},
        {"PARAGENE", {"IdRegistro"}},
        {"RESPDOC", {"NombreTabla", "ClaveTabla"}},
        {"DOCUTRON", {"NombreTabla", "ClaveTabla", "Nombre"}},
        {"BLOBTAB", {"NombreTabla", "ClaveTabla", "IdObjeto"}},
        {"GRANTAB", {"NombreTabla", "ClaveTabla", "GrupoAnalisis"}},
        {"GRANALIS", {"Codigo"}},
        {"CONTACTO", {"NombreTabla", "CodigoTabla", "CodigoContacto"}},
        {"RELACION", {"NombreTablaA", "ClaveTablaA", "NombreTablaB", "ClaveTablaB"}},
        {"EXTRADATA", {"FKeyNombreTabla", "FKeyClaveRegistro"}},
        {"REGACCES", {"NombreTabla", "ClaveTabla", "Fecha", "CodigoUsuario", "Accion"}},
        {"MONEDA", {"Codigo"}},
        {"LOCKTAB", {"IdRegistro"}},
        {"QMANAGER", {"Id"}},
        {"FILTRO", {"NombreTabla", "Descripcion"}},
        {"SERIE", {"Codigo"}},
        {"TEXTO", {"Codigo"}},
        {"EMAILFMT", {"Codigo"}},
        {"IMPRESO", {"Codigo"}},
        {"CTRLIMPR", {"Id"}},
        {"QMIMPRES", {"CodigoImpreso", "IdFromDevice"}},
        {"CONFRESP", {"NombreTabla"}},
    };
    // Keys are compared as lists, so the same fields in another order also fail.
    for (const auto& [tabla, clave] : esperadas) {
        SCOPED_TRACE(tabla.toStdString());
        EXPECT_TRUE(tablas.contains(tabla));
        const TDefinicionTabla definicion = LeerDefinicionTabla(tabla, texto);
        // The returned name must match the capitals used in the list.
        EXPECT_EQ(definicion.Nombre, tabla);
        EXPECT_EQ(definicion.ClavePrimaria(), clave);
    }
}

TEST_F(ArchivoDatabaseTxtTest, GeneralParametersHoldEveryStoredColumn)
{
    const TDefinicionTabla paragene = LeerDefinicionTabla("PARAGENE", Texto());
    // The stored columns of the general parameters, the five numbered groups written out.
    const QStringList columnas = {
        "IdRegistro", "RazonSocial", "Direccion", "CodigoPostal", "Poblacion", "Provincia",
        "CodigoProvincia", "CodigoPlaza", "CIF", "Telefono", "FAX", "PersonaContacto",
        "DatosRegistroMercantil", "DirecCorreoElectronico", "NombreRepresentante",
        "CIFRepresentante", "TituloRepresentante", "CodigoEpigrafe", "Iva1", "Iva2", "Iva3",
        "Iva4", "Iva5", "Recargo1", "Recargo2", "Recargo3", "Recargo4", "Recargo5",
        "CaracterSeparadorASCII", "CaracterSeparadorCRLF", "SolicitarCamposUsuario",
        "PlantillaNumericaStd", "ListarRestricciones", "ValidarEntidadSucursal",
        "CalendarioDiasFestivos", "MargenIzquierdoImpresora", "TipoCombinacionTramas",
        "SolicitarDialogoImpresora", "FmtVisualizacionPrevia", "PrevisualizacionSinRegla",
        "ControlImpresionGeneral", "TipoLetraListados", "FCompresionListados",
        "FCompresionTLetraListados", "ResolucionImpresosPDF", "DtosCascadaVenta",
        "TipoIVAPortesVenta", "NumeroDtosLineaVenta", "PrioridadDtosLineaVenta",
        "IVARgoFinanciacionVenta", "IncorporarDAmpliadaVenta", "TipoPortesVenta",
        "PortesPagadosDesdeVenta", "IncluirPortesEnDtosVenta", "TarifaEnMonedaOriginal",
        "TipoComision", "CantidadUdAltVenta", "UdAltVentaEnPedido", "DtosCascadaCompra",
        "TipoIVAPortesCompra", "NumeroDtosLineaCompra", "PrioridadDtosLineaCompra",
        "IVARgoFinanciacionCompra", "IncorporarDAmpliadaCompra", "CantidadUdAltCompra",
        "CodigoMonedaBase", "CodigoMonedaEuro", "CodigoMonedaNacional", "TipoCambioInvertido",
        "Idiomas", "IntrastatActivado", "NombreTercero", "DireccionTercero",
        "CodigoPostalTercero", "PoblacionTercero", "ProvinciaTercero", "CIFTercero",
        "NombreOfIntrastat", "DireccionOfIntrastat", "CodigoPostalOfIntrastat",
        "PoblacionOfIntrastat", "ProvinciaOfIntrastat", "CodigoOfIntrastat",
        "PerfilesCategoriasGA", "PlantillaNumericaExt", "CfgCorreoElectronico",
        "TextoEMailEnvioDocs", "HuellaDigitalCertificado", "TipoUbicacionCertificado",
        "PosicionCertificadoFirma", "ModoAplicHuellaDigital", "HuellaDigitalCertifSII",
        "HuellaDigitalCertifTrans", "RangoOfertasWebDesde", "RangoOfertasWebHasta",
        "RangoClientesWebDesde", "RangoClientesWebHasta", "RangoClientesPWebDesde",
        "RangoClientesPWebHasta", "ModoMargenBeneficio", "MargenBeneficioManoObra",
        "MargenBeneficioMaterial", "MargenBeneficioExternos", "CfgIAG"};
    // Columna gives null for an unknown name, so each missing column is reported by its own name.
    for (const QString& columna : columnas)
        EXPECT_NE(paragene.Columna(columna), nullptr) << columna.toStdString();
    // Together with the loop, this count catches a column added to the file but not to the list
    // above.
    EXPECT_EQ(paragene.Columnas.size(), columnas.size());
    // Calculated fields are not stored.
    EXPECT_EQ(paragene.Columna("OrganismoTributario"), nullptr);
}

} // namespace
