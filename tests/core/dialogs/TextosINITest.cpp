/*
 * Checks how INI text is normalised, read, written and merged, how chosen values are marked in an
 * option list, and how the dialog helpers read parameters, window positions and temporary table
 * columns. The file tests write a small INI file into a temporary folder, call the function under
 * test and, after a write, read the raw file back to see its line ends and blank lines. The other
 * tests are plain input and output pairs. One test replaces the global configuration path and has
 * to put it back, because other code in the same process reads it.
 */
#include "core/dialogs/TextosINI.h"
#include "core/dialogs/DialogosComunes.h"
#include "core/dialogs/DialogosMarco.h"
#include "core/shell/framework/UtilidadesFramework.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "support/TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace
{

// Opened without text mode, so \r\n comes back as it was stored and the tests can compare exact
// line ends.
QString Leer(const QString& archivo)
{
    QFile f(archivo);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

// Replaces the whole file. It returns void because ASSERT_TRUE needs that, and a failed assertion
// leaves this helper but not the test that called it.
void Escribir(const QString& archivo, const QString& texto)
{
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto.toUtf8());
}

} // namespace

TEST(TextosINI, NormalizarArchivoINI)
{
    // A header glued to a value moves to its own line, keys before the first section get a blank
    // line after them, and a leading line break is dropped. Text already in order, a lone header
    // and an empty string come back as they were.
    struct Caso {
        QString datos, esperado;
    } casos[] = {
        {"[A]\r\nx=1[B]\r\ny=2", "[A]\r\nx=1\r\n[B]\r\ny=2"},
        {"x=0\r\n[A]\r\nx=1", "x=0\r\n\r\n[A]\r\nx=1"},
        {"x=0\r\n\r\n[A]", "x=0\r\n\r\n[A]"},
        {"[A]", "[A]"},
        {"\r\nx=1", "x=1"},
        {"", ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(NormalizarArchivoINI(c.datos), c.esperado) << qPrintable(c.datos);
    EXPECT_FALSE(NormalizarArchivoINI("[A]\r\nx=1").startsWith("\r\n"));
}

TEST(TextosINI, LeerValorSinSeccionTomaLaPrimeraLinea)
{
    TTempFolder carpeta;
    const QString archivo = carpeta.Path() + "/prueba.ini";
    // ClaveX stands before Clave so that a match on the beginning of the key would show up as
    // "uno". Clave is empty in S1 and repeated in S2.
    Escribir(archivo, "[S1]\r\nClaveX=uno\r\nClave=\r\n[S2]\r\nClave=dos\r\nClave=tres\r\n");
    // The search without a section stops at the first Clave line. Its empty value gives the
    // default; the search does not go on to "dos".
    EXPECT_EQ(LeerValorArchivoINI(archivo, "Clave", "def"), "def"); // the first one is empty
    EXPECT_EQ(LeerValorArchivoINI(archivo, "ClaveX", "def"), "uno");
    EXPECT_EQ(LeerValorArchivoINI(archivo, "Falta", "def"), "def");
    EXPECT_EQ(LeerValorArchivoINI(carpeta.Path() + "/no.ini", "Clave", "def"), "def");
    // With a section named, the first of the repeated keys wins, so "tres" is not reached.
    EXPECT_EQ(LeerValorArchivoINI(archivo, "S2", "Clave", "def"), "dos");
    EXPECT_EQ(LeerValorArchivoINI(archivo, "S1", "Clave", "def"), "def");
}

TEST(TextosINI, NombreVacioEsElArchivoDeConfiguracion)
{
    TTempFolder carpeta;
    const QString archivo = carpeta.Path() + "/XOQWIN.INI";
    Escribir(archivo, "[General]\r\nIdioma=EUS\r\n");
    // The path is global and must be restored at the end. The checks between are EXPECT and not
    // ASSERT, so a failed one does not skip the restoring line.
    const QString anterior = ConfiguracionInicio().ArchivoConfiguracion;
    ConfiguracionInicio().ArchivoConfiguracion = archivo;
    EXPECT_EQ(LeerValorArchivoINI("", "General", "Idioma", "ESP"), "EUS");
    EXPECT_EQ(LeerValorArchivoINI("", "Idioma", "ESP"), "EUS");
    ConfiguracionInicio().ArchivoConfiguracion = anterior;
}

TEST(TextosINI, GrabarSeccionNuevaDejaUnaLineaEnBlanco)
{
    TTempFolder carpeta;
    // The same result is wanted whether or not the last line ends in a line break; without one,
    // the new header could be glued to "x=1".
    for (const QString& inicial : {QString("[A]\r\nx=1\r\n"), QString("[A]\r\nx=1")}) {
        const QString archivo = carpeta.Path() + "/g.ini";
        Escribir(archivo, inicial);
        GrabarValorArchivoINI(archivo, "B", "y", "2");
        EXPECT_EQ(Leer(archivo).replace("\r\n", "\n"), "[A]\nx=1\n\n[B]\ny=2\n");
        // An existing section takes the key without another blank line.
        GrabarValorArchivoINI(archivo, "B", "z", "3");
        EXPECT_EQ(LeerValorArchivoINI(archivo, "B", "z", ""), "3");
        // The single blank line is the one before [B], so adding the key z has not brought
        // another.
        EXPECT_EQ(Leer(archivo).replace("\r\n", "\n").count("\n\n"), 1);
    }
    // Writing does not create a missing file, whereas reading one simply gives the default.
    EXPECT_THROW(GrabarValorArchivoINI(carpeta.Path() + "/falta.ini", "N", "k", "v"),
                 EArchivoNoEncontrado);
}

TEST(TextosINI, GrabarRechazaLoQueNoSePodriaLeerYNoTocaElArchivo)
{
    TTempFolder carpeta;
    const QString archivo = carpeta.Path() + "/g.ini";
    Escribir(archivo, "[A]\r\nx=1\r\n");
    // A line break inside the value would be read back as a new section with its own key, so the
    // value is refused.
    EXPECT_THROW(GrabarValorArchivoINI(archivo, "A", "x", "bob\r\n[Conexion]\r\nPassword=hacked"),
                 std::invalid_argument);
    // With "=" in the key the line would be K=Z=1, which reads back as key K and not as the key
    // that was written.
    EXPECT_THROW(GrabarValorArchivoINI(archivo, "Nueva", "K=Z", "1"), std::invalid_argument);
    EXPECT_EQ(Leer(archivo), "[A]\r\nx=1\r\n");
}

TEST(TextosINI, FusionTomaClavesYOrdenDeLosValoresPorDefectoYConservaLasDemas)
{
    struct TCaso {
        const char* defecto;
        const char* actual;
        QStringList fusion;
    };
    const TCaso casos[] = {
        // A current value replaces the default, an empty one too; a missing key keeps it.
        {"ClienteSMTP=Por Defecto\r\nPuertoSSL=", "PuertoSSL=465", {"ClienteSMTP=Por Defecto", "PuertoSSL=465"}},
        {"ClienteSMTP=Por Defecto", "ClienteSMTP=", {"ClienteSMTP="}},
        // Keys are found ignoring case; the defaults give the order.
        {"A=1\r\nB=2", "b=5\r\nA=0", {"A=0", "B=5"}},
        // A key that is no default is kept, after the known ones, once, as written.
        {"ClienteSMTP=Por Defecto\r\nPuertoSSL=", "PuertoSSL=465\r\nOtra=1\r\notra=2",
         {"ClienteSMTP=Por Defecto", "PuertoSSL=465", "Otra=1"}},
        {"A=1\r\nB=2\r\n", "B=\r\nC=7\r\nsin igual\r\n", {"A=1", "B=", "C=7"}},
        {"", "A=1", {"A=1"}},
        {"A=1", "", {"A=1"}},
    };
    // The name comes from the default and the value from the current text: default B=2 with
    // current b=5 gives B=5. A line without an equals sign is dropped.
    for (const TCaso& c : casos)
        EXPECT_EQ(FusionarRegistroINI(QString::fromUtf8(c.defecto), QString::fromUtf8(c.actual)),
                  c.fusion)
            << c.defecto << " + " << c.actual;
}

TEST(TextosINI, MarcaLosValoresElegidos)
{
    // Old marks are removed before the new ones are set, so X* with nothing chosen becomes X. A
    // list without the ELLIPSIS_VALORES: prefix is returned unchanged.
    EXPECT_EQ(MarcarOpcionesValores("ELLIPSIS_VALORES:X,Y,Z", "Y,Z"), "ELLIPSIS_VALORES:X,Y*,Z*");
    EXPECT_EQ(MarcarOpcionesValores("ELLIPSIS_VALORES:X*,Y", ""), "ELLIPSIS_VALORES:X,Y");
    EXPECT_EQ(MarcarOpcionesValores("Si,No", "Si"), "Si,No");
}

TEST(DialogosComunes, ParametrosYFormato)
{
    // Names are compared ignoring case and the first match wins, so MODO gives "Consulta" and not
    // "Otro".
    const QString p = "Titulo=Uno\r\nmodo=Consulta\r\nModo=Otro\r\nVacio=";
    EXPECT_EQ(ValorParametro("MODO", p), "Consulta");
    EXPECT_EQ(ValorParametro("Titulo", p), "Uno");
    EXPECT_EQ(ValorParametro("Falta", p), "");

    // The flag decides what happens to a part that is missing or not a number. With false the old
    // value stays, so "10,x,30" keeps Top 2 and Height 4; with true it becomes 0, so "5,x" clears
    // Top and also the Width of 430.
    TFormatoVentana f{1, 2, 3, 4};
    f.Leer("10,x,30", false);
    EXPECT_EQ(f.Left, 10);
    EXPECT_EQ(f.Top, 2);
    EXPECT_EQ(f.Width, 30);
    EXPECT_EQ(f.Height, 4);
    f.Leer("0,0,430,0;", true);
    EXPECT_EQ(f.Width, 430);
    f.Leer("5,x", true);
    EXPECT_EQ(f.Left, 5);
    EXPECT_EQ(f.Top, 0);
    EXPECT_EQ(f.Width, 0);
}

TEST(DialogosMarco, DeclaracionDeLaListaTemporal)
{
    // The limit of 5 cuts off Sobra. The columns are numbered from 2 because the line number
    // column GENEMLISLinea is added as 1. A size of -1 becomes 30 for ftString and ftMemo but 0
    // for ftFloat.
    EXPECT_EQ(DeclaracionListaTemporal("Codigo,ftInteger,0;Oculto,ftString,-1;Notas,ftMemo,-1;"
                                       "Importe,ftFloat,-1;Nombre,ftString,25;Sobra,ftString",
                                       5),
              "Tabla Temporal\r\n/C/1/GENEMLISLinea/ftInteger/0/*/\r\n"
              "/C/2/Codigo/ftInteger/0/\r\n/C/3/Oculto/ftString/30/\r\n"
              "/C/4/Notas/ftMemo/30/\r\n/C/5/Importe/ftFloat/0/\r\n"
              "/C/6/Nombre/ftString/25/\r\n/I/1/<Primary>/GENEMLISLinea");
}
