/*
 * Checks values stored under registry-style key paths and kept in a file. The class works through
 * static calls, so the file chosen in SetUp is shared state: each test points it at a temporary
 * folder, writes, and reads back under other spellings of the same key. Refused writes must leave
 * the stored values as they were.
 */
#include "platform/base/Registro.h"

#include "support/TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace
{

class RegistroTest : public ::testing::Test
{
protected:
    // A folder that does not exist yet: the first write creates it.
    void SetUp() override { TRegistro::EstablecerArchivo(carpeta.File("Tarvelo/registro.ini")); }
    // An empty path goes back to the default file, so later tests don't keep a path in a deleted
    // folder.
    void TearDown() override { TRegistro::EstablecerArchivo(QString()); }
    TTempFolder carpeta;
};

TEST_F(RegistroTest, DefaultFileIsInTheUserConfigurationFolder)
{
    // Undoes SetUp's choice. The test just asks for the path and writes nothing, so the user's own
    // file isn't touched.
    TRegistro::EstablecerArchivo(QString());
    EXPECT_TRUE(TRegistro::Archivo().endsWith("/Tarvelo/registro.ini"));
}

TEST_F(RegistroTest, ValuesRoundTripUnderNormalisedKeys)
{
    const QString emulacion =
        "HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\"
        "FEATURE_BROWSER_EMULATION";
    EXPECT_FALSE(TRegistro::ExisteClave(emulacion));
    EXPECT_EQ(TRegistro::LeerValor(emulacion, "tarvelo.exe", "0"), "0");

    ASSERT_TRUE(TRegistro::EscribirValor(emulacion, "tarvelo.exe", "11000"));
    ASSERT_TRUE(TRegistro::EscribirValor("HKEY_CURRENT_USER\\Software\\PDFCreator\\Program",
                                         "AutosaveDirectory", "/tmp/pdf = salida"));
    // An empty name is allowed: it stands for the key's own unnamed value.
    ASSERT_TRUE(TRegistro::EscribirValor("HKEY_CURRENT_USER\\Software\\Tarvelo", "", "raiz"));
    EXPECT_TRUE(QFile::exists(TRegistro::Archivo()));

    struct Caso {
        const char* clave;
        const char* nombre;
        const char* esperado;
    };
    // Case, a backslash at either end and forward slashes make no difference to the key, and case
    // none to the name. Absent names and keys give the default.
    const Caso casos[] = {
        {"hkey_current_user\\software\\microsoft\\internet explorer\\main\\featurecontrol\\"
         "feature_browser_emulation",
         "TARVELO.EXE", "11000"},
        {"\\HKEY_CURRENT_USER\\Software\\PDFCreator\\Program\\", "AutosaveDirectory",
         "/tmp/pdf = salida"},
        {"HKEY_CURRENT_USER/Software/PDFCreator/Program", "autosavedirectory", "/tmp/pdf = salida"},
        {"HKEY_CURRENT_USER\\Software\\Tarvelo", "", "raiz"},
        {"HKEY_CURRENT_USER\\Software\\Tarvelo", "Otro", "<def>"},
        {"HKEY_CURRENT_USER\\Control Panel\\Desktop\\WindowMetrics", "AppliedDPI", "<def>"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TRegistro::LeerValor(c.clave, c.nombre, "<def>"), QString(c.esperado))
            << c.clave << " / " << c.nombre;

    EXPECT_TRUE(TRegistro::ExisteClave(emulacion));
    EXPECT_TRUE(TRegistro::ExisteClave("HKEY_CURRENT_USER\\Software")); // has subkeys
    // Whole parts of the path are compared, so the beginning of "Software" is no key.
    EXPECT_FALSE(TRegistro::ExisteClave("HKEY_CURRENT_USER\\Soft"));
    EXPECT_FALSE(TRegistro::ExisteClave("HKEY_LOCAL_MACHINE"));
    // Nothing is left of this key once its separator is cut, so there is nowhere to write.
    EXPECT_FALSE(TRegistro::EscribirValor("\\", "x", "y"));
}

TEST_F(RegistroTest, ValuesThatWouldAddLinesAreRefused)
{
    const QString clave = "HKEY_CURRENT_USER\\Software\\Tarvelo";
    ASSERT_TRUE(TRegistro::EscribirValor(clave, "Usuario", "bob"));
    EXPECT_FALSE(TRegistro::EscribirValor(clave, "Usuario", "x\r\n[Conexion]\r\nPassword=hacked"));
    EXPECT_FALSE(TRegistro::EscribirValor(clave, "K=Z", "1"));
    // The refused writes came after "bob" and must not have replaced it.
    EXPECT_EQ(TRegistro::LeerValor(clave, "Usuario", ""), "bob");
    EXPECT_FALSE(TRegistro::ExisteClave("Conexion"));
}

TEST_F(RegistroTest, RewritingAValueKeepsTheOthers)
{
    const QString clave = "HKEY_CURRENT_USER\\Software\\PDFCreator\\Printing";
    ASSERT_TRUE(TRegistro::EscribirValor(clave, "PrinterName", "PDF"));
    ASSERT_TRUE(TRegistro::EscribirValor(clave, "Copies", "1"));
    // Another spelling of the same name replaces the value instead of adding a second one.
    ASSERT_TRUE(TRegistro::EscribirValor(clave, "printername", "Oficina"));
    EXPECT_EQ(TRegistro::LeerValor(clave, "PrinterName", ""), "Oficina");
    EXPECT_EQ(TRegistro::LeerValor(clave, "Copies", ""), "1");
}

} // namespace
