/*
 * Checks the reading and rewriting of INI files through real files in a temporary folder. Most
 * tests start from the bytes of kGolden, act through TIniFile and then compare either the values
 * read back or the whole file, byte for byte, so that a write which disturbs a neighbouring line
 * fails. Others replace the file first to try other encodings, binary content or numbers. The rule
 * behind the refusals is that an entry is written only if it would read back as the same entry.
 */
#include "platform/base/IniFile.h"

#include "support/TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace
{

// A configuration file as the program's installations have it: accented section names,
// comments, blank lines, a value holding "=" and blanks around keys and values.
const char* const kGolden = "; Configuración de la estación\r\n"
                            "[Configuración]\r\n"
                            "PathBaseDatosGeneral=C:\\Telvan\\Datos\r\n"
                            "  Idioma = ESP  \r\n"
                            "Conexion=Provider=SQLOLEDB.1;Data Source=SERVIDOR\r\n"
                            "; fin\r\n"
                            "\r\n"
                            "[Microsoft SQL Server]\r\n"
                            "Servidor=SERVIDOR\\SQLEXPRESS\r\n"
                            "Vacio=\r\n"
                            "\r\n"
                            "[Configuración usuario]\r\n"
                            "Usuario=ADMIN\r\n"
                            "Comillas=\"entre comillas\"\r\n";

// A file that can't be opened gives the same empty array as an empty one; the tests compare with
// content that isn't empty, so both fail there.
QByteArray Leer(const QString& archivo)
{
    QFile f(archivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// WriteOnly empties the file first, so earlier content is replaced whole. The ASSERT leaves just
// this helper: the failure is recorded but the calling test goes on. The file is closed on return,
// before TIniFile reads it.
void Escribir(const QString& archivo, const QByteArray& bytes)
{
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override { Escribir(archivo, kGolden); }
    // Must stay declared before archivo, whose initialiser asks it for the path.
    TTempFolder carpeta;
    QString archivo = carpeta.File("XOQWIN.INI");
};

TEST_F(IniFileTest, ReadsValuesWhateverTheCaseOfSectionAndKey)
{
    struct Caso {
        const char* seccion;
        const char* clave;
        const char* esperado;
    };
    // Names match without regard to case, accented letters included (Ó finds ó), but an accent
    // counts: "Configuracion" is another section. The line splits at its first "=", so Conexion
    // keeps "Provider=SQLOLEDB.1" and the rest. Blanks around key and value are cut, quotes stay,
    // and a key with nothing after "=" gives an empty string, not the default.
    const Caso casos[] = {
        {"Configuración", "PathBaseDatosGeneral", "C:\\Telvan\\Datos"},
        {"CONFIGURACIÓN", "pathbasedatosgeneral", "C:\\Telvan\\Datos"},
        {"configuración", "IDIOMA", "ESP"},
        {"Configuración", "Conexion", "Provider=SQLOLEDB.1;Data Source=SERVIDOR"},
        {"MICROSOFT SQL SERVER", "servidor", "SERVIDOR\\SQLEXPRESS"},
        {"Microsoft SQL Server", "Vacio", ""},
        {"CONFIGURACIÓN USUARIO", "Usuario", "ADMIN"},
        {"Configuración usuario", "Comillas", "\"entre comillas\""},
        // Missing keys and sections give the default; comments are not keys.
        {"Configuración", "NoExiste", "<def>"},
        {"NoExiste", "Usuario", "<def>"},
        {"Configuración", "; fin", "<def>"},
        {"Configuracion", "Idioma", "<def>"},
    };
    const TIniFile ini(archivo);
    for (const Caso& c : casos)
        EXPECT_EQ(ini.ReadString(c.seccion, c.clave, "<def>"), QString(c.esperado))
            << c.seccion << " / " << c.clave;
    EXPECT_TRUE(ini.ValueExists("configuración usuario", "usuario"));
    EXPECT_FALSE(ini.ValueExists("Configuración", "NoExiste"));
    EXPECT_TRUE(ini.SectionExists("MICROSOFT sql server"));
    EXPECT_FALSE(ini.SectionExists("Otra"));
}

TEST_F(IniFileTest, ListsSectionsAndKeysAsWritten)
{
    const TIniFile ini(archivo);
    // Lists follow the file's order and spelling, whatever case the caller asked with; comments
    // and blank lines are left out.
    EXPECT_EQ(ini.ReadSections(),
              QStringList({"Configuración", "Microsoft SQL Server", "Configuración usuario"}));
    EXPECT_EQ(ini.ReadSection("CONFIGURACIÓN"),
              QStringList({"PathBaseDatosGeneral", "Idioma", "Conexion"}));
    EXPECT_TRUE(ini.ReadSection("Otra").isEmpty());
}

TEST_F(IniFileTest, MissingFileGivesDefaults)
{
    // The constructor accepts a path with no file behind it, and each read then falls back to the
    // default given, as an absent key would.
    const TIniFile ini(carpeta.File("NOEXISTE.INI"));
    EXPECT_EQ(ini.ReadString("Configuración", "Idioma", "ESP"), "ESP");
    EXPECT_EQ(ini.ReadInteger("Configuración", "Puerto", 1433), 1433);
    EXPECT_TRUE(ini.ReadBool("Configuración", "Activo", true));
    EXPECT_FALSE(ini.SectionExists("Configuración"));
    EXPECT_TRUE(ini.ReadSections().isEmpty());
}

// Random bytes are no INI file, behind a UTF-16 byte-order mark too (such a file was once
// rewritten as UTF-8 with its control codes, and then read as empty): nothing is read from them
// and no write touches them.
TEST_F(IniFileTest, FileThatIsNoTextIsReadAsEmptyAndNeverWritten)
{
    // 48271 leaves 143 when divided by 256, an odd number, so the bytes run through all 256
    // values, zero included, before repeating. The valid heading put at the start makes sure that
    // a readable first line doesn't make the rest pass as text.
    QByteArray bytes(2048, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 48271 + 7) % 256);
    bytes.replace(0, 15, "[Configuración]");
    // Made once, before the contents change: the same object has to notice what each later
    // Escribir puts in the file, and to accept it again once the text is back.
    TIniFile ini(archivo);
    // UTF-16: "[S]", a line end and "K=" with the control code 1 as its value.
    const QByteArray utf16("\xFF\xFE[\0S\0]\0\n\0K\0=\0\x01\0", 16);
    for (const QByteArray& contenido : {bytes, utf16}) {
        Escribir(archivo, contenido);
        EXPECT_FALSE(ini.EsTexto());
        EXPECT_EQ(ini.ReadString("Configuración", "Idioma", "ESP"), "ESP");
        // Two ways to write: into a section whose heading the first sample does hold, and into a
        // new one that would only be appended. Both must fail and leave the bytes alone.
        EXPECT_FALSE(ini.WriteString("Configuración", "Idioma", "ENG"));
        EXPECT_FALSE(ini.WriteString("Nueva", "Clave", "1"));
        EXPECT_EQ(Leer(archivo), contenido);
    }
    // An absent file counts as text; otherwise the first write could never create one, as the next
    // line does.
    EXPECT_TRUE(TIniFile(carpeta.File("NOEXISTE.INI")).EsTexto());
    EXPECT_TRUE(TIniFile(archivo + "X").WriteString("S", "K", "V"));
    Escribir(archivo, kGolden);
    EXPECT_TRUE(ini.EsTexto());
}

TEST_F(IniFileTest, WritesKeepEveryOtherLine)
{
    TIniFile ini(archivo);
    ASSERT_TRUE(ini.WriteString("CONFIGURACIÓN", "idioma", "EUS"));            // replace
    ASSERT_TRUE(ini.WriteString("Microsoft SQL Server", "Base", "TELVAN"));    // new key
    ASSERT_TRUE(ini.WriteString("Configuración usuario", "Filtro", "a=b; c")); // new key, last
    ASSERT_TRUE(ini.WriteString("Impresión", "Copias", "2"));                  // new section
    ASSERT_TRUE(ini.WriteString("Configuración", "Conexion",
                                "Provider=SQLOLEDB.1;Data Source=SERVIDOR")); // unchanged
    // A replaced line keeps its indentation, its spelling of the key and the blanks around "=",
    // but loses those after the value. A new key goes after the section's last entry and before
    // the blank line that parts it from the next: Base follows Vacio. A new section is appended
    // with a blank line before it. New lines end in CR LF like the rest.
    const QByteArray esperado = "; Configuración de la estación\r\n"
                                "[Configuración]\r\n"
                                "PathBaseDatosGeneral=C:\\Telvan\\Datos\r\n"
                                "  Idioma = EUS\r\n"
                                "Conexion=Provider=SQLOLEDB.1;Data Source=SERVIDOR\r\n"
                                "; fin\r\n"
                                "\r\n"
                                "[Microsoft SQL Server]\r\n"
                                "Servidor=SERVIDOR\\SQLEXPRESS\r\n"
                                "Vacio=\r\n"
                                "Base=TELVAN\r\n"
                                "\r\n"
                                "[Configuración usuario]\r\n"
                                "Usuario=ADMIN\r\n"
                                "Comillas=\"entre comillas\"\r\n"
                                "Filtro=a=b; c\r\n"
                                "\r\n"
                                "[Impresión]\r\n"
                                "Copias=2\r\n";
    EXPECT_EQ(Leer(archivo), esperado);
    EXPECT_EQ(ini.ReadString("configuración usuario", "FILTRO", ""), "a=b; c");
    EXPECT_EQ(ini.ReadInteger("IMPRESIÓN", "copias", 0), 2);
}

TEST_F(IniFileTest, DeletesKeysAndSections)
{
    TIniFile ini(archivo);
    ASSERT_TRUE(ini.DeleteKey("configuración", "IDIOMA"));
    ASSERT_TRUE(ini.EraseSection("MICROSOFT SQL SERVER"));
    // Deleting what isn't there succeeds, since the result asked for already holds.
    EXPECT_TRUE(ini.DeleteKey("Configuración", "NoExiste"));
    EXPECT_TRUE(ini.EraseSection("NoExiste"));
    EXPECT_FALSE(ini.ValueExists("Configuración", "Idioma"));
    EXPECT_EQ(ini.ReadSections(), QStringList({"Configuración", "Configuración usuario"}));
    EXPECT_EQ(ini.ReadString("Configuración usuario", "Usuario", ""), "ADMIN");
    // The section goes from its heading up to the next one, along with one of the two blank lines
    // around it, so a single blank line still parts the neighbours. The comment in the section
    // that lost a key stays.
    EXPECT_EQ(Leer(archivo), QByteArray("; Configuración de la estación\r\n"
                                        "[Configuración]\r\n"
                                        "PathBaseDatosGeneral=C:\\Telvan\\Datos\r\n"
                                        "Conexion=Provider=SQLOLEDB.1;Data Source=SERVIDOR\r\n"
                                        "; fin\r\n"
                                        "\r\n"
                                        "[Configuración usuario]\r\n"
                                        "Usuario=ADMIN\r\n"
                                        "Comillas=\"entre comillas\"\r\n"));
}

// F3 followed by "n" isn't valid UTF-8, so these bytes can't be taken as such, and 80 is the euro
// sign in Windows-1252 but a control code in Latin-1. The literal is cut before its "1" because a
// hex escape takes in all hex digits that follow: \xBA1 would be one character.
TEST_F(IniFileTest, Windows1252FileIsReadAndRewrittenAsUtf8)
{
    // "[Configuración]" / "Descripción=Almacén € Nº1" in the Windows ANSI code page.
    Escribir(archivo, "[Configuraci\xF3n]\r\nDescripci\xF3n=Almac\xE9n \x80 N\xBA"
                      "1\r\n");
    TIniFile ini(archivo);
    EXPECT_EQ(ini.ReadSections(), QStringList({"Configuración"}));
    EXPECT_EQ(ini.ReadString("CONFIGURACIÓN", "DESCRIPCIÓN", ""), "Almacén € Nº1");
    // Adding one key converts the whole file, so the lines not touched change their bytes too: ó
    // goes from F3 to C3 B3. A file with both encodings could not be read back.
    ASSERT_TRUE(ini.WriteString("Configuración", "Idioma", "ESP"));
    EXPECT_EQ(Leer(archivo), QByteArray("[Configuración]\r\nDescripción=Almacén € Nº1\r\n"
                                        "Idioma=ESP\r\n"));
}

// Left in place, the three mark bytes would come before "[" and the first heading would not be
// seen as one. A write drops the mark and keeps the file's plain LF line ends.
TEST_F(IniFileTest, Utf8BomIsSkipped)
{
    Escribir(archivo, "\xEF\xBB\xBF[Configuración]\nIdioma=ESP\n");
    TIniFile ini(archivo);
    EXPECT_EQ(ini.ReadSections(), QStringList({"Configuración"}));
    EXPECT_EQ(ini.ReadString("Configuración", "Idioma", ""), "ESP");
    ASSERT_TRUE(ini.WriteString("Configuración", "Idioma", "EUS"));
    EXPECT_EQ(Leer(archivo), QByteArray("[Configuración]\nIdioma=EUS\n"));
}

TEST_F(IniFileTest, NewFileIsCreatedAsUtf8)
{
    const QString nuevo = carpeta.File("NUEVO.INI");
    TIniFile ini(nuevo);
    ASSERT_TRUE(ini.WriteString("Configuración", "Ruta", "C:\\Año 2024"));
    ASSERT_TRUE(ini.WriteBool("Configuración", "Activo", true));
    // With no earlier lines to follow, a new file gets LF ends and no byte-order mark; a true
    // switch is stored as 1.
    EXPECT_EQ(Leer(nuevo), QByteArray("[Configuración]\nRuta=C:\\Año 2024\nActivo=1\n"));
    // The file is created but not its folders: a missing parent makes the write fail.
    EXPECT_FALSE(TIniFile(carpeta.File("no/existe/X.INI")).WriteString("S", "K", "V"));
    // An empty section, or a key that is empty once its blanks are cut, is refused.
    EXPECT_FALSE(ini.WriteString("", "K", "V"));
    EXPECT_FALSE(ini.WriteString("S", " ", "V"));
}

// A line break in a value once added a section of its own, and a key holding "=" was reported
// saved yet could never be read; a control code written into the file once made the whole file
// read as a binary one, every setting empty and no write possible: such entries are refused
// and the file stays as it was.
TEST_F(IniFileTest, EntriesThatWouldNotReadBackAreRefusedAndLeaveTheFileAlone)
{
    // Each would read back as something else: "K=Z" with value 1 gives the line K=Z=1, which reads
    // as key K with value "Z=1"; ";K" becomes a comment, "[K" a heading, and "A]B" closes its
    // heading early. Line breaks start new lines, and the last three hold control codes.
    struct Caso {
        const char* seccion;
        const char* clave;
        const char* valor;
    } casos[] = {{"Microsoft SQL Server", "Usuario", "bob\r\n[Conexion]\r\nPassword=hacked"},
                 {"Microsoft SQL Server", "Usuario", "bob\nPassword=hacked"},
                 {"Microsoft SQL Server", "Usuario", "bob\rx"},
                 {"Microsoft SQL Server", "K=Z", "1"},
                 {"Microsoft SQL Server", ";K", "1"},
                 {"Microsoft SQL Server", "[K", "1"},
                 {"Microsoft SQL Server", "K\nX", "1"},
                 {"A]B", "K", "1"},
                 {"A\r\n[B", "K", "1"},
                 {"A\bK=Z", "1", ""},
                 {"Microsoft SQL Server", "K\x01", "1"},
                 {"Microsoft SQL Server", "Usuario", "bob\x1b[0m"}};
    TIniFile ini(archivo);
    for (const Caso& c : casos) {
        // CanWrite needs no file, so a caller can ask beforehand; it must agree with what
        // WriteString then does.
        EXPECT_FALSE(TIniFile::CanWrite(c.seccion, c.clave, c.valor)) << c.clave << c.valor;
        EXPECT_FALSE(ini.WriteString(c.seccion, c.clave, c.valor)) << c.clave << c.valor;
        EXPECT_EQ(Leer(archivo), QByteArray(kGolden)) << c.clave << c.valor;
    }
    // Blanks around a section or key name are not written, and the name is found without them
    // (a second write once added a second section).
    ASSERT_TRUE(ini.WriteString(" Nueva ", " Clave ", "1"));
    ASSERT_TRUE(ini.WriteString(" Nueva ", " Clave ", "2"));
    EXPECT_EQ(ini.ReadString(" Nueva ", " Clave ", ""), "2");
    EXPECT_EQ(ini.ReadString("nueva", "clave", ""), "2");
    // The count compares exactly, so this also shows that the heading was written without its
    // blanks.
    EXPECT_EQ(ini.ReadSections().count("Nueva"), 1);
    // "=", ";" and "[" inside a value read back as written.
    ASSERT_TRUE(ini.WriteString("Microsoft SQL Server", "Usuario", "a=b;[c]"));
    EXPECT_EQ(ini.ReadString("Microsoft SQL Server", "Usuario", ""), "a=b;[c]");
    EXPECT_FALSE(ini.SectionExists("Conexion"));
}

TEST_F(IniFileTest, NumbersAndSwitches)
{
    Escribir(archivo, "[N]\nA=12\nB=0x1F\nC=abc\nD=0\nE=-3\nF= 7 \n");
    const TIniFile ini(archivo);
    struct Caso {
        const char* clave;
        int entero;
        bool logico;
    };
    // 0x1F is read as hexadecimal, 16 + 15 = 31, and the blanks around 7 are cut. Text that is no
    // number and a missing key both give the default, -99 here. As a switch, a number is true
    // unless it is 0, negative ones included.
    const Caso casos[] = {{"A", 12, true}, {"B", 31, true}, {"C", -99, true}, {"D", 0, false},
                          {"E", -3, true}, {"F", 7, true},  {"X", -99, true}};
    for (const Caso& c : casos) {
        EXPECT_EQ(ini.ReadInteger("n", c.clave, -99), c.entero) << c.clave;
        EXPECT_EQ(ini.ReadBool("n", c.clave, true), c.logico) << c.clave;
    }
    // C was true above just because the default was; with the other default it is false.
    EXPECT_FALSE(ini.ReadBool("n", "C", false));
}

} // namespace
