/*
 * Feeds small format texts to the format reader and checks the state it leaves: instruction lists
 * per section, system keys, line limits, label sheet counters and paper choice. Parse does the
 * work in nearly all the tests, and the public fields are read afterwards. Output flags and
 * callbacks have to be set before Parse, because it consults them while it reads the keys. The
 * collected message list is a singleton shared by the tests, so those that switch it on switch it
 * off again at the end.
 */
#include "print/FormatoImpreso.h"

#include "support/HerramientasExternas.h"

#include "platform/base/MessageSink.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace
{

// GoogleTest builds a new fixture for each test, so any value that survives from one format to the
// next does so through repeated Parse calls inside a single test.
class FormatoImpreso : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The sample formats write decimals with a comma, so the locale is fixed before anything
        // is parsed; "5,5" must read as 5.5 whatever the machine's own settings.
        FijarLocaleEspanol();
        formato.IniciarEjecucion();
    }
    TFormatoImpreso formato;
};

// Shared sample. It has a key ahead of the first section, a bracket that is not a section of its
// own ([LINEAS2]), a comment line that marks where the body starts, and the field Importe summed
// in two different footers. Several tests count its lines, so adding or removing one changes their
// expected values.
const QString kFormato = QStringLiteral("DocumentosAdjuntos=Auto\n"
                                        "[SISTEMA]\n"
                                        "Margenes=5,5;10\n"
                                        "Compresion=0,5;1\n"
                                        "AlturaLinea=5\n"
                                        "InicioLineas=100\n"
                                        "FinLineas=250\n"
                                        "Conexion=Articulo>CodigoArticulo\n"
                                        "GrupoAnalisis01=Cliente,ZONA,CodigoCliente\n"
                                        "Directiva=Imprimir TicketBAI\n"
                                        "[CABECERA]\n"
                                        "Font=Arial;10;Negro;\n"
                                        "//Formato del Cuerpo\n"
                                        "Text=10;10;0;Factura\n"
                                        "[LINEAS]\n"
                                        "Camp=10;0;30;CodigoArticulo\n"
                                        "[LINEAS2]\n"
                                        "Camp=50;0;30;Descripcion\n"
                                        "[PIESUMAYSIGUE]\n"
                                        "Suma=150;260;30;Importe;D\n"
                                        "[PIE]\n"
                                        "Suma=150;270;30;Importe;D\n"
                                        "Suma=150;275;30;Cuota;D\n"
                                        "[PIEPAGINA]\n"
                                        "Text=10;290;0;Pie");

TEST_F(FormatoImpreso, SplitsSectionsFoldsUnknownBracketsAndRegistersSums)
{
    formato.Parse(kFormato);
    EXPECT_EQ(formato.InstrucSis.first(), "[SISTEMA]");
    // The section header plus its eight keys. DocumentosAdjuntos stands before the first section
    // and is not counted.
    EXPECT_EQ(formato.InstrucSis.size(), 9);
    // [LINEAS2] opens no list: its header and its items stay in the lines list, in their original
    // order.
    EXPECT_EQ(formato.InstrucLin, (QStringList{"[LINEAS]", "Camp=10;0;30;CodigoArticulo",
                                               "[LINEAS2]", "Camp=50;0;30;Descripcion"}));
    EXPECT_EQ(formato.InstrucPiePag, (QStringList{"[PIEPAGINA]", "Text=10;290;0;Pie"}));
    // Sums are registered in reading order and duplicates are kept: Importe comes once from
    // [PIESUMAYSIGUE] and once from [PIE].
    EXPECT_EQ(formato.CamposSuma, (QStringList{"Importe", "Importe", "Cuota"}));
    EXPECT_TRUE(formato.TieneInstrucciones);
}

TEST_F(FormatoImpreso, ReadsSystemKeysWithTheRegionalDecimalComma)
{
    // Set before Parse, which passes the table name through it. Only the part before ">" is
    // translated, so Articulo>CodigoArticulo gains the prefix on the table and keeps its field.
    formato.NombreTablaReal = [](const QString& t) { return QStringLiteral("EMP01.") + t; };
    formato.Parse(kFormato);
    EXPECT_DOUBLE_EQ(formato.MargenX, 5.5);
    EXPECT_DOUBLE_EQ(formato.MargenY, 10);
    EXPECT_DOUBLE_EQ(formato.CompresionX, 0.5);
    // (FinLineas - InicioLineas) / AlturaLinea = (250 - 100) / 5 = 30.
    EXPECT_EQ(formato.NumeroLineasMax, 30);
    // The sample has no FinLineasContinuo, and 9999 is the limit expected without it.
    EXPECT_EQ(formato.NumeroLineasMaxContinuo, 9999);
    EXPECT_EQ(formato.Conexiones, QStringList{"EMP01.Articulo>CodigoArticulo"});
    EXPECT_EQ(formato.ListaGruposAnalisis,
              QStringList{"GrupoAnalisis01;Cliente,ZONA,CodigoCliente"});
    EXPECT_EQ(formato.NumeroImpresosPorHoja, 1);
    // The counter starts one past the forms per sheet, here 1 + 1; the label sheet test sees the
    // same with 21 and 22.
    EXPECT_EQ(formato.ContadorImpresosPorHoja, 2);
}

TEST_F(FormatoImpreso, CommentsAndLinesBeforeTheFirstSectionDrawNothing)
{
    // Three lines that must have no effect: a key before any section, a commented header that
    // opens no section, and a commented key inside a real one.
    formato.Parse(QStringLiteral("Margenes=9;9\n//[CABECERA]\n[SISTEMA]\n//Margenes=3;3"));
    EXPECT_DOUBLE_EQ(formato.MargenX, 0);
    // A [SISTEMA] section alone does not count as having instructions.
    EXPECT_FALSE(formato.TieneInstrucciones);
    formato.Execute(QStringLiteral("Margenes=abc;"));
    EXPECT_DOUBLE_EQ(formato.MargenX, 0);
}

TEST_F(FormatoImpreso, WatermarkGoesBeforeTheBodyMarkWithTheHeadersFont)
{
    formato.Parse(kFormato, QStringLiteral("BORRADOR"), 210);
    // TicketBAI directive: the middle of the area above the block, 100 + (250 - 100 - 40) div 2.
    EXPECT_EQ(formato.InstrucCab,
              (QStringList{"[CABECERA]", "Font=Arial;10;Negro;", "Font=Arial;40;Plateado;Negrita",
                           "Text=0;155;210;BORRADOR;C", "Font=Arial;10;Negro;",
                           "//Formato del Cuerpo", "Text=10;10;0;Factura"}));
}

TEST_F(FormatoImpreso, WatermarkWithoutHeaderFontAddsAnEmptyLineAtTheEnd)
{
    formato.Parse(
        QStringLiteral("[SISTEMA]\nInicioLineas=50\nFinLineas=151\n[CABECERA]\nText=1;1;0;x"),
        QStringLiteral("COPIA"), 149);
    // Without the TicketBAI directive no block height is taken off: 50 + (151 - 50) div 2 = 50 +
    // 50 = 100, the odd millimetre being dropped. The third value of the Text item is the width
    // passed to Parse, 149. With no earlier Font line to restore, the closing line is empty.
    EXPECT_EQ(formato.InstrucCab,
              (QStringList{"[CABECERA]", "Text=1;1;0;x", "Font=Arial;40;Plateado;Negrita",
                           "Text=0;100;149;COPIA;C", ""}));
    // "Ninguna" means no watermark, so the header keeps just its two lines.
    formato.Parse(QStringLiteral("[CABECERA]\nText=1;1;0;x"), QStringLiteral("Ninguna"));
    EXPECT_EQ(formato.InstrucCab.size(), 2);
}

TEST_F(FormatoImpreso, LineAreaKeysCarryOverToTheNextFormatOfTheRun)
{
    formato.Parse(kFormato);
    formato.Parse(QStringLiteral("[SISTEMA]\nAlturaLinea=10\n[LINEAS]\nText=0;0;0;x"));
    EXPECT_EQ(formato.InicioLineas, 100);
    EXPECT_EQ(formato.FinLineas, 250);
    // The area 100 to 250 comes from the first format and the height of 10 from the second: 150 /
    // 10 = 15.
    EXPECT_EQ(formato.NumeroLineasMax, 15);
    EXPECT_DOUBLE_EQ(formato.MargenX, 0); // the other keys are reset
    EXPECT_TRUE(formato.Conexiones.isEmpty());
    // A line height of zero must still give defined limits rather than a division by zero: 9999
    // for the normal area and 0 for the continuous one.
    formato.Parse(
        QStringLiteral("[SISTEMA]\nFinLineas=9999\nFinLineasContinuo=200\nAlturaLinea=0"));
    EXPECT_EQ(formato.NumeroLineasMax, 9999);
    EXPECT_EQ(formato.NumeroLineasMaxContinuo, 0);
}

TEST_F(FormatoImpreso, PageSizesAndTheirFallbacks)
{
    // "-Apaisado" swaps width and height. Names that give no size fall back to A4, and a bare
    // "Apaisado" to A4 on its side.
    struct Caso {
        const char* formato;
        QSize pagina;
    } casos[] = {
        {"A4", {210, 297}},          {"A4-Apaisado", {297, 210}}, {"A5", {149, 210}},
        {"A5-Apaisado", {210, 149}}, {"100x150", {100, 150}},     {"100x150-Apaisado", {150, 100}},
        {"Apaisado", {297, 210}},    {"Sin Formato", {210, 297}}, {"xx", {210, 297}}};
    for (const Caso& c : casos)
        EXPECT_EQ(TFormatoImpreso::TamanoPagina(QLatin1String(c.formato)), c.pagina) << c.formato;
}

TEST_F(FormatoImpreso, PrinterPaperIsChosenBySubstring)
{
    using P = TPapelImpresora::TPapel;
    const TPapelImpresora a4 = TFormatoImpreso::PapelImpresora(QStringLiteral("A4-Apaisado"));
    EXPECT_EQ(a4.Papel, P::A4);
    EXPECT_TRUE(a4.Apaisado);
    const TPapelImpresora usuario = TFormatoImpreso::PapelImpresora(QStringLiteral("100x150"));
    EXPECT_EQ(usuario.Papel, P::Usuario);
    EXPECT_EQ(usuario.AnchoMM, 100);
    EXPECT_EQ(usuario.AltoMM, 150);
    EXPECT_FALSE(usuario.Apaisado);
    // The printer keeps its current paper for this name, although TamanoPagina lays the page out
    // as A4.
    EXPECT_EQ(TFormatoImpreso::PapelImpresora(QStringLiteral("Sin Formato")).Papel, P::Actual);
}

TEST_F(FormatoImpreso, PipeStaysInsideItsArgument)
{
    formato.Parse(QStringLiteral("[CABECERA]\nConc=1;2;3;\"a|b\"+Campo;C"));
    // The text itself contains a pipe, so another character has to separate the arguments or "a|b"
    // would be split in two.
    EXPECT_EQ(formato.DelimitadorStdAlt, QChar(255));
    const TLineaFormato l = formato.PartirLinea(formato.InstrucCab.at(1));
    EXPECT_EQ(l.Clave, "Conc");
    EXPECT_EQ(l.Argumento(3), "\"a|b\"+Campo");
    // Arguments count from zero, and asking past the last one gives an empty string.
    EXPECT_EQ(l.Argumento(7), "");
    // The search goes downwards: 255 and 254 are both present in the text, so 253 is chosen.
    EXPECT_EQ(TFormatoImpreso::DelimitadorAlternativo(QString(QChar(255)) + QChar(254)),
              QChar(253));
}

TEST_F(FormatoImpreso, LabelSheetFirstPositionOnlyOnPrinterAndWithinTheSheet)
{
    const QString etiquetas = QStringLiteral("[SISTEMA]\nFormatoEtiqueta=3;7;70;38;25");
    formato.Parse(etiquetas);
    // The format asks for position 25, but with SalidaImpresora unset the key's position is
    // ignored and no warning is needed.
    EXPECT_EQ(formato.PosicionContadorImpresosPorHoja, 1); // preview and PDF
    EXPECT_EQ(formato.NumeroImpresosPorHoja, 21);
    EXPECT_EQ(formato.ContadorImpresosPorHoja, 22);
    formato.SalidaImpresora = true;
    // Makes the position come from the key without asking the user, which lets the test run
    // unattended.
    formato.ImpresionSinDialogo = true;
    TMensajeria::Instance().InicializarListaMensajes(QStringLiteral("ON"));
    formato.Parse(etiquetas); // 25 > 21: warned and back to 1
    EXPECT_EQ(formato.PosicionContadorImpresosPorHoja, 1);
    EXPECT_TRUE(TMensajeria::Instance().ListaMensajes.contains(
        QStringLiteral("La posición no puede ser mayor que 21")));
    formato.Parse(QStringLiteral("[SISTEMA]\nFormatoEtiqueta=3;7;70;38;5"));
    EXPECT_EQ(formato.PosicionContadorImpresosPorHoja, 5);
    TMensajeria::Instance().InicializarListaMensajes(QStringLiteral("OFF"));
}

// A sheet of no labels would leave the first-position question without an acceptable answer.
TEST_F(FormatoImpreso, LabelSheetOfNoLabelsCountsAsOne)
{
    formato.SalidaImpresora = true;
    formato.ImpresionSinDialogo = true;
    // A column or row count below one, or left blank, is taken as one. For example -2;3 gives 1 x
    // 3 = 3 labels, so position 2 is still valid.
    struct Caso {
        const char* linea;
        int columnas, filas;
    } casos[] = {{"FormatoEtiqueta=0;0;70;38;1", 1, 1},
                 {"FormatoEtiqueta=-2;3;70;38;2", 1, 3},
                 {"FormatoEtiqueta=;;70;38;1", 1, 1}};
    for (const Caso& c : casos) {
        formato.Parse(QStringLiteral("[SISTEMA]\n") + QLatin1String(c.linea));
        EXPECT_EQ(formato.NumColumnasX, c.columnas) << c.linea;
        EXPECT_EQ(formato.NumColumnasY, c.filas) << c.linea;
        EXPECT_EQ(formato.NumeroImpresosPorHoja, c.columnas * c.filas) << c.linea;
    }
}

TEST_F(FormatoImpreso, KeysReadByNameFromTheWholeText)
{
    // Assigned directly, without Parse: ValorClave searches the raw text, so it finds keys before
    // the first section as well as after the last. With a repeated key the first one wins.
    formato.Instrucciones = kFormato + QStringLiteral("\nDocumentoModelo=plantilla.docx\n"
                                                      "DocumentoModelo=otra.docx");
    EXPECT_EQ(formato.ValorClave(QStringLiteral("DocumentosAdjuntos")), "Auto");
    EXPECT_EQ(formato.ValorClave(QStringLiteral("DocumentoModelo")), "plantilla.docx");
    // A key must match by its whole name; the existing DocumentosAdjuntos does not answer for a
    // longer name that ends with it.
    EXPECT_EQ(formato.ValorClave(QStringLiteral("ConexionDocumentosAdjuntos")), "");
}

TEST_F(FormatoImpreso, AlternativeDriverIsCopiedOrWarned)
{
    TTempFolder carpeta;
    formato.CarpetaDriversOrigen = carpeta.File(QStringLiteral("programa"));
    // This folder is not created here, so the copy below also depends on Parse creating it.
    formato.CarpetaDriversDestino = carpeta.File(QStringLiteral("datos"));
    ASSERT_TRUE(QDir().mkpath(formato.CarpetaDriversOrigen));
    QFile origen(formato.CarpetaDriversOrigen + QStringLiteral("/driver.src"));
    ASSERT_TRUE(origen.open(QIODevice::WriteOnly));
    origen.write("driver");
    origen.close();
    const QString destino = formato.CarpetaDriversDestino + QStringLiteral("/driver.dst");
    formato.Parse(QStringLiteral("[SISTEMA]\nDriverAlternativo=driver.src>driver.dst"));
    EXPECT_TRUE(QFile::exists(destino));
    TMensajeria::Instance().InicializarListaMensajes(QStringLiteral("ON"));
    formato.Parse(QStringLiteral("[SISTEMA]\nDriverAlternativo=noexiste>driver.dst"));
    EXPECT_TRUE(TMensajeria::Instance().ListaMensajes.contains(
        QStringLiteral("¡Imposible copiar el Driver Alternativo!")));
    EXPECT_TRUE(QFile::exists(destino)); // a failed copy keeps the installed driver
    // Paths from a user-editable format are refused, whatever they point at.
    const QString fuera = carpeta.File(QStringLiteral("fuera.dst"));
    for (const QString& linea : {QStringLiteral("DriverAlternativo=") + origen.fileName() + QStringLiteral(">x"),
                                 QStringLiteral("DriverAlternativo=driver.src>") + fuera,
                                 QStringLiteral("DriverAlternativo=..>x")}) {
        // Emptied for each case, so that a warning left by the previous one cannot satisfy the
        // check.
        TMensajeria::Instance().ListaMensajes.clear();
        formato.Parse(QStringLiteral("[SISTEMA]\n") + linea);
        EXPECT_TRUE(TMensajeria::Instance().ListaMensajes.contains(QStringLiteral("Driver Alternativo debe")))
            << qPrintable(linea);
    }
    EXPECT_FALSE(QFile::exists(fuera));
    TMensajeria::Instance().InicializarListaMensajes(QStringLiteral("OFF"));
}

} // namespace
