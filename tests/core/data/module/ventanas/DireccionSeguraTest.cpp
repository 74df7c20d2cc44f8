// Stored e-mail and web addresses open only as mail or web pages.
#include "core/data/module/ModuloDatosFixture.h"

namespace
{

// Checks which stored addresses may be opened, in two stages. DireccionSegura turns text into a
// complete URL, or an empty one when it refuses, and is tried on a table without a module.
// AbrirPaginaWeb and AbrirCorreoElectronico are then called on the fixture's module, with its
// AbrirDireccion hook replaced by a recorder, to see what gets through and what the user is told.
TEST(DireccionSegura, OnlyMailAndWebPagesOpen)
{
    struct {
        const char* texto;
        bool correo;
        const char* url; // "" when refused
    } casos[] = {
        {"ventas@example.com", true, "mailto:ventas@example.com"},
        {"mailto:ventas@example.com", true, "mailto:ventas@example.com"},
        {"/etc/passwd", true, ""},
        {"file:///etc/passwd", true, ""},
        {"sin-arroba", true, ""},
        {"https://www.example.com/a?b=1", false, "https://www.example.com/a?b=1"},
        {"http://example.com", false, "http://example.com"},
        {"www.example.com/ruta", false, "http://www.example.com/ruta"},
        {"file:///etc/passwd", false, ""},
        {"javascript:alert(1)", false, ""},
        {"/etc/passwd", false, ""},
        {"./programa.sh", false, ""},
        {"~/programa", false, ""},
        {"C:\\Windows\\system32\\calc.exe", false, ""},
        {"calc.exe", false, "http://calc.exe"}, // a host name as far as any text can tell
        {"smb://servidor/recurso", false, ""},
        {"http://", false, ""},
        {"", false, ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TModuloDatos::DireccionSegura(QString::fromUtf8(c.texto), c.correo).toString(),
                  QString::fromUtf8(c.url))
            << c.texto;
}

class AbrirDirecciones : public ModuloDatosTest
{
};

TEST_P(AbrirDirecciones, RefusedAddressWarnsAndOpensNothing)
{
    QStringList abiertas;
    // The hook keeps a reference to the local list, so it must not be called after this test ends.
    modulo->AbrirDireccion = [&abiertas](const QString& d) {
        abiertas << d;
        return true;
    };
    EXPECT_FALSE(modulo->AbrirPaginaWeb("file:///etc/passwd"));
    EXPECT_FALSE(modulo->AbrirCorreoElectronico("javascript:alert(1)"));
    EXPECT_TRUE(abiertas.isEmpty());
    // One warning for each refused call. This is an ASSERT because the next line indexes the list.
    ASSERT_EQ(sink.Shown().size(), 2);
    EXPECT_EQ(sink.Shown()[0].text, "¡ La dirección \"file:///etc/passwd\" no se puede abrir !");
    EXPECT_TRUE(modulo->AbrirPaginaWeb("www.example.com"));
    EXPECT_TRUE(modulo->AbrirCorreoElectronico("ventas@example.com"));
    // The hook receives the completed URLs, not the text passed in.
    EXPECT_EQ(abiertas, QStringList({"http://www.example.com", "mailto:ventas@example.com"}));
}

INSTANTIATE_FOR_ENGINES(AbrirDirecciones);

} // namespace
