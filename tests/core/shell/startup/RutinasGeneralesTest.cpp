#include "core/shell/startup/RutinasGenerales.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <stdexcept>

namespace
{

TEST(RutinasGenerales, ExtraerElementoDesdeFinal)
{
    struct Caso {
        int n;
        const char* texto;
        const char* separador;
        const char* esperado;
    };
    const Caso casos[] = {
        {0, "a|b|c", "|", "c"},    {1, "a|b|c", "|", "b"}, {2, "a|b|c", "|", "a"},
        {5, "a|b|c", "|", "a"},    {0, "a|b|", "|", ""},   {0, "abc", "|", "abc"},
        {1, "x::y::z", "::", "y"}, {0, "", "|", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ExtraerElementoDesdeFinal(c.n, c.texto, c.separador), c.esperado)
            << c.n << " " << c.texto;
}

TEST(RutinasGenerales, EliminarDuplicados)
{
    struct Caso {
        const char* texto;
        const char* esperado;
    };
    const Caso casos[] = {
        {"x,y,X,", "x,y,"}, {"x,y,X", "x,y"}, {"A,b,a,B,c", "A,b,c"},
        {"", ""},           {"uno", "uno"},   {"a,,a,", "a,,"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(EliminarDuplicados(c.texto, ","), c.esperado) << c.texto;
}

TEST(RutinasGenerales, OrdenarLineas)
{
    EXPECT_EQ(OrdenarLineas("pera\r\nManzana\r\nhigo\r\nmanzana"),
              "higo\r\nManzana\r\nmanzana\r\npera");
    EXPECT_EQ(OrdenarLineas("b\nA\n"), "A\r\nb\r\n");
    EXPECT_EQ(OrdenarLineas(""), "");
}

TEST(RutinasGenerales, ColorDeNombreYDeTexto)
{
    struct Caso {
        const char* texto;
        TColorXOQ esperado;
    };
    const Caso casos[] = {
        {"Azul", 0xFF0000},
        {"clBlue", 0xFF0000},
        {"$00FF0000", 0xFF0000},
        {"Rojo", 0x0000FF},
        {"$000000FF", 0x0000FF},
        {"Verde Claro 2", 0xC0DCC0},
        {"clMoneyGreen", 0xC0DCC0},
        {"Gris Medio", 0xA4A0A0},
        {"Azul Celeste", 0xF0CAA6},
        {"Gris Oscuro", 0x808080},
        {"Blanco", 0xFFFFFF},
        {"$00a4A0a4", 0xA4A0A4},
        {"Desconocido", 0},
        {"azul", 0},
        {"", 0},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ColorDeTexto(c.texto), c.esperado) << c.texto;
    EXPECT_EQ(ColorDeTexto("$00FF0000"), ColorDeTexto("Azul"));
    for (const char* malo : {"$00GG0000", "$00FF", "$", "$00-10000"})
        EXPECT_THROW(ColorDeTexto(malo), std::invalid_argument) << malo;
    // Read as a number, a text that is no name is the platform's colour value, never an error.
    const Caso numeros[] = {{"255", 0x0000FF},
                            {"$000000FF", 0x0000FF},
                            {"$FF", 0x0000FF},
                            {"Azul", 0xFF0000},
                            {"$00GG0000", 0},
                            {"$", 0},
                            {"Desconocido", 0},
                            {"12a", 0},
                            {"", 0}};
    for (const auto& c : numeros)
        EXPECT_EQ(ColorDeTexto(c.texto, TLecturaColor::Numero), c.esperado) << c.texto;
    EXPECT_EQ(ColorDeTexto("255"), 0u); // settings write "$" colours or names only
}

TEST(RutinasGenerales, NombreIdentificadorValido)
{
    struct Caso {
        QString nombre;
        QString limpio;
        bool valido;
    };
    const Caso casos[] = {
        {"1 venta", "__venta", false},
        {"ventas_2024", "ventas_2024", true},
        {QString(30, 'a'), QString(25, 'a'), false},
        {QString(25, 'a'), QString(25, 'a'), true},
        {"año", "a_o", false},
        {"", "", false},
        {"9", "_", false},
        {"a-b.c", "a_b_c", false},
    };
    for (const auto& c : casos) {
        QString limpio = "previo";
        EXPECT_EQ(NombreIdentificadorValido(c.nombre, limpio), c.valido) << c.nombre.toStdString();
        EXPECT_EQ(limpio, c.limpio);
    }
}

TEST(RutinasGenerales, ValorDeLista)
{
    const QString lista = "RootKey=HKEY_CURRENT_USER\r\nClave=\\Control Panel\\\r\nTipo=dword\nX=";
    EXPECT_EQ(ValorDeLista("RootKey", lista), "HKEY_CURRENT_USER");
    EXPECT_EQ(ValorDeLista("Clave", lista), "\\Control Panel\\");
    EXPECT_EQ(ValorDeLista("tipo", lista), "dword");
    EXPECT_EQ(ValorDeLista("X", lista), "");
    EXPECT_EQ(ValorDeLista("Falta", lista), "");
    EXPECT_EQ(ValorDeLista("Root", lista), ""); // a prefix of a name is not the name
}

TEST(RutinasGenerales, AsignarSeccionINI)
{
    struct Caso {
        const char* nombre;
        QString seccion;
        QString texto;
        QString contenido;
        QString esperado;
    };
    const Caso casos[] = {
        {"sustituye", "[B]", "[A]\r\na=1\r\n[B]\r\nb=1\r\n[C]\r\nc=1", "b=2",
         "[A]\r\na=1\r\n[C]\r\nc=1\r\n[B]\r\nb=2"},
        {"nueva", "B", "[A]\r\na=1\r\n", "b=2", "[A]\r\na=1\r\n\r\n[B]\r\nb=2"},
        {"sin mayusculas", "b", "[B]\r\nb=1\r\n\r\n[A]\r\na=1", "b=2", "[A]\r\na=1\r\n[b]\r\nb=2"},
        {"texto vacio", "[X]", "", "x=1", "[X]\r\nx=1"},
        {"nombre vacio normaliza", "[]", "  [A]\r\n\r\n\r\n\r\na=1\r\n", "ignorado",
         "[A]\r\n\r\na=1"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(AsignarSeccionINI(c.seccion, c.texto, c.contenido), c.esperado) << c.nombre;
}

TEST(RutinasGenerales, EsErrorTablaInexistente)
{
    struct Caso {
        const char* mensaje;
        bool esperado;
    };
    const Caso casos[] = {
        {"Table does not exist: CLIENTE", true},
        {"TABLE DOES NOT EXIST", true},
        {"El nombre de objeto 'dbo.CLIENTE' no es válido.", true},
        {"El nombre de objeto 'dbo.CLIENTE' es raro.", false},
        {"Table unknown", true},
        {"Violation of PRIMARY KEY constraint", false},
        {"", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(EsErrorTablaInexistente(QString::fromUtf8(c.mensaje)), c.esperado) << c.mensaje;
}

TEST(RutinasGenerales, RutaArchivoDATABASETXT)
{
    TConfiguracionInicio cfg;
    cfg.CarpetaPrograma = "/opt/tarvelo/bin/";
    cfg.PathBaseDatosGeneral = "/srv/def";
    EXPECT_EQ(RutaArchivoDATABASETXT(cfg), "/srv/def/DATABASE.TXT");
    cfg.PathBaseDatosGeneral = "/srv/def/";
    EXPECT_EQ(RutaArchivoDATABASETXT(cfg), "/srv/def/DATABASE.TXT");
    cfg.PathBaseDatosGeneral.clear();
    EXPECT_EQ(RutaArchivoDATABASETXT(cfg), "/opt/tarvelo/bin/data/DATABASE.TXT");
}

TEST(RutinasGenerales, RutaArchivoAyudaCopiesOnce)
{
    TTempFolder temporal;
    TConfiguracionInicio cfg;
    QDir().mkpath(temporal.File("prog"));
    QDir().mkpath(temporal.File("tmp"));
    cfg.CarpetaPrograma = temporal.File("prog") + "/";
    cfg.CarpetaTemporal = temporal.File("tmp");
    // No help file anywhere: the program folder's path.
    EXPECT_EQ(RutaArchivoAyuda(cfg), temporal.File("prog/XOQWIN.CHM"));
    QFile ayuda(temporal.File("prog/XOQWIN.CHM"));
    ASSERT_TRUE(ayuda.open(QIODevice::WriteOnly));
    ayuda.write("ayuda");
    ayuda.close();
    EXPECT_EQ(RutaArchivoAyuda(cfg), temporal.File("tmp/XOQWIN.CHM"));
    EXPECT_TRUE(QFile::exists(temporal.File("tmp/XOQWIN.CHM")));
    EXPECT_EQ(RutaArchivoAyuda(cfg), temporal.File("tmp/XOQWIN.CHM"));
}

TEST(RutinasGenerales, NombresDelSistema)
{
    EXPECT_EQ(NombreUsuarioNormalizado(""), "Unknown");
    EXPECT_EQ(NombreUsuarioNormalizado(QString(300, 'u')).size(), 254);
    EXPECT_FALSE(NombreUsuarioWindows().isEmpty());
    EXPECT_FALSE(ObtenerNombreEquipo().isEmpty());
    EXPECT_EQ(CarpetaTemporalSistema(), QDir::tempPath());
}

} // namespace
