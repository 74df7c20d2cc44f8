/*
 * Checks the font tags at the start of printed texts, the colour, style and text helpers around
 * them, and the mapping of page positions to device units. The tag functions change the font they
 * are given and return or report what they read. In the mapping, PosicionX and PosicionY add
 * margins, label and line offsets in millimetres, and ImpresoraX and ImpresoraY scale the result
 * to printer pixels. The mapping tests set the fields of one object step by step, so the order of
 * their lines matters.
 */
#include "platform/report/PdfVectorialWriter.h"
#include "print/EtiquetasFormato.h"
#include "print/MapeoDispositivo.h"

#include "support/HerramientasExternas.h"

#include "core/shell/startup/RutinasGenerales.h"

#include <QPrinter>

#include <gtest/gtest.h>

namespace
{

using namespace TFontStyle;

TEST(EtiquetasFormato, LeadingTagsChangeTheFontAndLeaveTheText)
{
    // Colours keep red in the low byte, so 0x0000FF is red and 0xFF0000 is blue. Tags are removed
    // while spaces before or between them stay, as in "<N> <12>Total", which prints " Total". An
    // unknown tag, a size of 0 or an unclosed "<N" is left as text. "</>" is removed and ends the
    // reading, so the "<N>" after it is printed. Of two colours, the last one wins.
    struct Caso {
        QString texto;
        QString impreso;
        TColor color;
        TFontStyles estilo;
        int tamano;
    } casos[] = {
        {"  <N><R>Total", "  Total", 0x0000FF, fsBold, 10},
        {"<N> <12>Total", " Total", clBlack, fsBold, 12},
        {"<X>Total", "<X>Total", clBlack, 0, 10},
        {"<0>Total", "<0>Total", clBlack, 0, 10},
        {"</><N>Total", "<N>Total", clBlack, 0, 10},
        {"<N><C><S><N>Total", "Total", clBlack, fsBold | fsItalic, 10},
        {"<V><A><S>x", "x", 0xFF0000, fsUnderline, 10},
        {"<N", "<N", clBlack, 0, 10},
    };
    for (const Caso& c : casos) {
        TFuenteActual fuente;
        EXPECT_EQ(AplicarEtiquetasFormato(c.texto, fuente), c.impreso) << c.texto.toStdString();
        EXPECT_EQ(fuente.Color, c.color) << c.texto.toStdString();
        EXPECT_EQ(fuente.Estilo, c.estilo) << c.texto.toStdString();
        EXPECT_EQ(fuente.Tamano, c.tamano) << c.texto.toStdString();
    }
}

TEST(EtiquetasFormato, TagsReachThePdfWritersFont)
{
    TPdfVectorialWriter pdf;
    pdf.BeginPage(100, 100);
    TFuenteActual fuente;
    fuente.Nombre = QStringLiteral("Courier New");
    // The tags are read while the argument is evaluated, before DrawText runs, so the writer
    // already has the new font when it draws.
    pdf.DrawText(0, 0, AplicarEtiquetasFormato(QStringLiteral("<N><R><14>Total"), fuente, &pdf));
    EXPECT_TRUE(pdf.Page(0).Lines().at(0).startsWith("BT /F6 14.000 Tf 1.000 0.000 0.000 rg"));
}

TEST(EtiquetasFormato, MemoLineTagsGiveThePrefixForTheFollowingLines)
{
    TFuenteActual fuente;
    QString prefijo;
    EXPECT_TRUE(EtiquetasLineaMemo(QStringLiteral("<N> Primera línea"), prefijo, fuente));
    EXPECT_EQ(prefijo, "<N>");
    EXPECT_EQ(fuente.Estilo, fsBold);
    // A line without tags returns false and also empties the prefix left by the line before.
    EXPECT_FALSE(EtiquetasLineaMemo(QStringLiteral("segunda"), prefijo, fuente));
    EXPECT_EQ(prefijo, "");
    TFuenteActual otra;
    // "</>" counts as a tag, so the result is true, but the "<N>" behind it no longer changes the
    // style.
    EXPECT_TRUE(EtiquetasLineaMemo(QStringLiteral("</><N>x"), prefijo, otra));
    EXPECT_EQ(otra.Estilo, 0);
}

TEST(EtiquetasFormato, ColourAndStyleWords)
{
    struct Caso {
        const char* palabra;
        TColor color;
    } casos[] = {{"Rojo", 0x0000FF},          {"clRed", 0x0000FF}, {"Azul Marino", 0x800000},
                 {"clSkyBlue", 0xF0CAA6},     {"Crema", 0xF0FBFF}, {"Gris Medio", 0xA4A0A0},
                 {"Verde Claro 2", 0xC0DCC0}, {"rojo", 0},         {"xyz", 0}};
    // Names are case-sensitive: "rojo" is unknown and gives 0, the same value as black.
    for (const Caso& c : casos)
        EXPECT_EQ(TColor(ColorDeNombre(QLatin1String(c.palabra))), c.color) << c.palabra;
    // Format colours: a word, else the platform's colour number, else black (never an error).
    const Caso textos[] = {{"255", 0x0000FF},
                           {"$000000FF", 0x0000FF},
                           {"$FF", 0x0000FF},
                           {"Rojo", 0x0000FF},
                           {"Negro", 0},
                           {"xyz", 0},
                           {"$xyz", 0},
                           {"$", 0},
                           {"", 0}};
    // Here numbers are read as well: decimal 255 and hexadecimal $FF are both 0x0000FF, red.
    for (const Caso& c : textos)
        EXPECT_EQ(TColor(ColorDeTexto(QLatin1String(c.palabra), TLecturaColor::Numero)), c.color)
            << c.palabra;
    EXPECT_EQ(EstiloPorNombre(QStringLiteral("Negrita")), fsBold);
    EXPECT_EQ(EstiloPorNombre(QStringLiteral("fsItalic")), fsItalic);
    EXPECT_EQ(EstiloPorNombre(QStringLiteral("Subrayado")), fsUnderline);
    EXPECT_EQ(EstiloPorNombre(QStringLiteral("Tachado")), fsStrikeOut);
    EXPECT_EQ(EstiloPorNombre(QStringLiteral("negrita")), 0);
}

TEST(EtiquetasFormato, DerivedTexts)
{
    // Characters are replaced one for one: "º" becomes a space, so two spaces stand before the 5.
    EXPECT_EQ(TextoSinAcentos(QStringLiteral("Pequeño año, nº 5")), "Pequeno ano, n  5");
    EXPECT_EQ(TextoSinAcentos(QStringLiteral("ÁÉÍÓÚ ü")), "AEIOU  ");
    EXPECT_EQ(NumeroGrupoAnalisis(QStringLiteral("GrupoAnalisis03")), 3);
    EXPECT_EQ(NumeroGrupoAnalisis(QStringLiteral("GrupoAnalisisXY")), 0);
    EXPECT_EQ(NumeroGrupoAnalisis(QStringLiteral("Grupo")), 0);
    EXPECT_EQ(NumeroGrupoAnalisis(QStringLiteral("GrupoAnalisis7")), 7);
    // At most two digits are read, so 123 gives 12. EsNombreGrupoAnalisis is stricter: it rejects
    // both one digit and three.
    EXPECT_EQ(NumeroGrupoAnalisis(QStringLiteral("GrupoAnalisis123")), 12);
    EXPECT_TRUE(EsNombreGrupoAnalisis(QStringLiteral("GrupoAnalisis03")));
    for (const char* nombre :
         {"GrupoAnalisis7", "GrupoAnalisis123", "GrupoAnalisisXY", "grupoAnalisis03"})
        EXPECT_FALSE(EsNombreGrupoAnalisis(QLatin1String(nombre))) << nombre;
    EXPECT_EQ(RepetirCaracter(QLatin1Char('-'), 3), "---");
    EXPECT_EQ(RepetirCaracter(QLatin1Char('-'), 0), "");
}

TEST(MapeoDispositivo, PageToPrinterAndPdfPixels)
{
    TMapeoDispositivo m;
    m.AnchuraPaginaImpresora = 4960;
    m.LongitudPaginaImpresora = 7016;
    // Half of the 210 mm page width falls on half of the 4960 pixels, 2480.
    EXPECT_EQ(m.ImpresoraX(m.PosicionX(105)), 2480);
    EXPECT_EQ(m.ImpresoraY(m.PosicionY(148.5)), 3508);
    // With 0 the resolution becomes 150: 210 / 25.4 * 150 is 1240.2 and 297 / 25.4 * 150 is
    // 1753.9, rounded to 1240 and 1754.
    m.PrepararPaginaPDF(0);
    EXPECT_EQ(m.DPI, 150);
    EXPECT_EQ(m.PantallaVisualWidth, 1240);
    EXPECT_EQ(m.PantallaVisualHeight, 1754);
    EXPECT_EQ(m.PixelesPDFX(210), 1240);
}

TEST(MapeoDispositivo, PdfRunKeepsThePreviewSizes)
{
    TMapeoDispositivo m;
    m.PantallaVisualWidth = 800;
    m.PantallaVisualHeight = 1131;
    // Preparing the PDF page overwrites the preview size, so the old one is kept in the "Ant"
    // fields until RestaurarPaginaPantalla puts it back.
    m.PrepararPaginaPDF(300);
    EXPECT_EQ(m.PantallaVisualWidth, 2480);
    EXPECT_EQ(m.PantallaVisualWidthAnt, 800);
    m.RestaurarPaginaPantalla();
    EXPECT_EQ(m.PantallaVisualWidth, 800);
    EXPECT_EQ(m.PantallaVisualHeight, 1131);
}

// Settings that give no page or no labels never crash the mapping.
TEST(MapeoDispositivo, EmptyPageAndNoLabelsStayDefined)
{
    TMapeoDispositivo m;
    m.NumColumnasX = 0;
    m.NumColumnasY = 0;
    // A second label would need the column counts to find its place; with both at 0 the position
    // stays as given.
    m.ContadorImpresosPorHoja = 2;
    EXPECT_DOUBLE_EQ(m.PosicionX(10), 10);
    EXPECT_DOUBLE_EQ(m.PosicionY(10), 10);
    m.PaginaWidth = 0;
    m.AnchuraPaginaImpresora = 4960;
    EXPECT_EQ(m.ImpresoraX(10), 0);
}

TEST(MapeoDispositivo, DeviceMetricsOfThePrinter)
{
    QPrinter impresora(QPrinter::HighResolution);
    // PDF output gives the printer object metrics without needing a real device.
    impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setResolution(600);
    impresora.setPageSize(QPageSize(QPageSize::A4));
    impresora.setPageOrientation(QPageLayout::Portrait);
    EXPECT_EQ(ResolucionImpresoraX(impresora), 600);
    EXPECT_EQ(ResolucionImpresoraY(impresora), 600);
    // 210 x 297 mm at 600 pixels per inch (the page size is kept in whole points).
    EXPECT_NEAR(AnchoFisicoImpresora(impresora), 4961, 4);
    // One point is 600 / 72 = 8.3 pixels, so rounding the page to whole points can move its size
    // by about 4 pixels.
    EXPECT_NEAR(AltoFisicoImpresora(impresora), 7016, 4);
    EXPECT_GT(ResolucionPantallaX(), 0);
    EXPECT_GT(ResolucionPantallaY(), 0);
}

// Labels are counted from 1 and fill each row before the next. Label 6 has index 5: column 5 % 3 =
// 2 gives 140 mm and row 5 / 3 = 1 gives 38 mm.
TEST(MapeoDispositivo, LabelGridPlacesEachLabel)
{
    TMapeoDispositivo m;
    m.NumColumnasX = 3;
    m.NumColumnasY = 7;
    m.MedidasX = 70;
    m.MedidasY = 38;
    struct Caso {
        int etiqueta;
        double x, y;
    } casos[] = {{1, 0, 0}, {3, 140, 0}, {6, 140, 38}, {7, 0, 76}, {21, 140, 228}};
    for (const Caso& c : casos) {
        m.ContadorImpresosPorHoja = c.etiqueta;
        EXPECT_DOUBLE_EQ(m.PosicionX(0), c.x) << c.etiqueta;
        EXPECT_DOUBLE_EQ(m.PosicionY(0), c.y) << c.etiqueta;
    }
}

TEST(MapeoDispositivo, LinesFootersAndMargins)
{
    TMapeoDispositivo m;
    m.MargenY = 10;
    m.InicioLineas = 100;
    m.AlturaLinea = 5;
    m.NumeroLinea = 3;
    m.FinLineas = 250;
    m.EstaProcesandoLineas = true;
    EXPECT_DOUBLE_EQ(m.PosicionY(1), 1 + 10 + 100 + 10);
    m.EstaProcesandoLineas = false;
    m.EstaProcesandoPie = true;
    EXPECT_DOUBLE_EQ(m.PosicionY(1), 11); // footer at a fixed place
    m.FinLineas = 9999;
    EXPECT_DOUBLE_EQ(m.PosicionY(1), 121); // floating footer follows the lines
    m.EsModoTexto = true;
    m.PosYModoTexto = 40;
    // In text mode PosYModoTexto replaces the line offset: 1 + 10 + 40.
    EXPECT_DOUBLE_EQ(m.PosicionY(1), 51);
}

TEST(MapeoDispositivo, CompressionHalvesDistancesButKeepsTheMargin)
{
    TMapeoDispositivo m;
    m.AnchuraPaginaImpresora = 2100; // 10 pixels per millimetre
    m.MargenX = 20;
    m.CompresionX = 0.5;
    EXPECT_EQ(m.ImpresoraX(m.PosicionX(0)), 200);
    // Only the distance is halved: 20 + 100 * 0.5 = 70 mm, or 700 pixels.
    EXPECT_EQ(m.ImpresoraX(m.PosicionX(100)), 700);
    EXPECT_DOUBLE_EQ(m.MilimetrosPDFX(100), 70);
}

TEST(MapeoDispositivo, TextModeUsesColumnsAndLines)
{
    TMapeoDispositivo m;
    m.EsModoTexto = true;
    m.AnchuraPaginaImpresora = 2100;
    m.PantallaVisualWidth = 210;
    m.PantallaVisualHeight = 297;
    // A column is a tenth of an inch: 10 columns are 25.4 mm, 254 pixels at 10 per millimetre.
    // Printer lines stay as line numbers.
    EXPECT_EQ(m.ImpresoraX(10), 254);
    EXPECT_EQ(m.ImpresoraY(7), 7);
    EXPECT_EQ(m.PantallaX(10), 25);
    // On screen six lines make one inch, 25.4 mm, which gives 25 at one pixel per millimetre.
    EXPECT_EQ(m.PantallaY(6), 25);
}

} // namespace
