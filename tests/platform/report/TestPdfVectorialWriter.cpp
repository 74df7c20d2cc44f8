#include "platform/report/PaginaVectorial.h"
#include "platform/report/PdfVectorialWriter.h"
#include "platform/report/RenderizadorPagina.h"

#include "support/HerramientasExternas.h"
#include "PdfEsperados.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>

#include <gtest/gtest.h>

#include <iterator>

namespace
{

class PdfVectorialWriter : public ::testing::Test
{
protected:
    void SetUp() override { FijarLocaleEspanol(); }

    // The page's content lines as the writer keeps them.
    static QStringList Contenido(const TPdfVectorialWriter& w, int pagina = 0)
    {
        return w.Page(pagina).Lines();
    }
};

TEST_F(PdfVectorialWriter, EmptyDocumentIsByteExact)
{
    TPdfVectorialWriter w;
    EXPECT_EQ(w.SaveToBytes(), QByteArray(kPdfSinPaginas));
}

TEST_F(PdfVectorialWriter, EmptyPageIsByteExact)
{
    TPdfVectorialWriter w;
    w.BeginPage(210, 297);
    EXPECT_EQ(w.SaveToBytes(), QByteArray(kPdfPaginaVacia));
}

TEST_F(PdfVectorialWriter, NumbersUseThreeDecimalsAndPointWhateverTheLocale)
{
    EXPECT_EQ(TPdfVectorialWriter::FormatNumber(595.2755905), "595.276");
    EXPECT_EQ(TPdfVectorialWriter::FormatNumber(10), "10.000");
    EXPECT_EQ(TPdfVectorialWriter::FormatNumber(0), "0.000");
    EXPECT_EQ(TPdfVectorialWriter::FormatNumber(-2.5), "-2.500");
    EXPECT_EQ(TPdfVectorialWriter::FormatNumber(-0.0001), "0.000");
    EXPECT_EQ(TPdfVectorialWriter::FormatNumber(1234567.5), "1234567.500");
    // Exact halves go away from zero; -0 has no sign.
    EXPECT_EQ(TPdfVectorialWriter::FormatNumber(0.0625), "0.063");
    EXPECT_EQ(TPdfVectorialWriter::FormatNumber(-0.0625), "-0.063");
    EXPECT_EQ(TPdfVectorialWriter::FormatNumber(-0.0), "0.000");
    EXPECT_EQ(TPdfVectorialWriter::FormatNumber(1e20), "100000000000000000000.000");
}

TEST_F(PdfVectorialWriter, EscapesTextInWindows1252)
{
    struct Caso {
        QString texto;
        const char* esperado;
    } casos[] = {
        {QStringLiteral("a(b)\\c"), "(a\\(b\\)\\\\c)"},
        {QStringLiteral("Año"), "(A\\361o)"},
        {QStringLiteral("é\tx"), "(\\351\\011x)"},
        {QStringLiteral("10 €"), "(10 \\200)"},
        {QStringLiteral("日"), "(?)"},
        {QString::fromUcs4(U"a\U0001F600b"), "(a?b)"}, // a surrogate pair is one character
        {QString(QChar(0xD800)) + QLatin1Char('x'), "(?x)"},  // a lone surrogate too
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TPdfVectorialWriter::EscapeText(c.texto), QString::fromLatin1(c.esperado))
            << c.texto.toStdString();
}

// Texts are escaped eight characters at a time while they hold nothing to escape, a tail or a
// short text in one test as well: a character to escape is found at every place of a text of
// every length, in a group of eight or in its tail, and the edges of the characters held as
// they are (the blank and "~") stay as they are.
TEST_F(PdfVectorialWriter, EveryCharacterIsEscapedWhereverItStands)
{
    struct Caso {
        QString caracter;
        const char* escapado;
    } casos[] = {
        {QStringLiteral("("), "\\("},   {QStringLiteral(")"), "\\)"},
        {QStringLiteral("\\"), "\\\\"}, {QStringLiteral(" "), " "},
        {QStringLiteral("~"), "~"},      {QString(QChar(0x7F)), "\\177"},
        {QString(QChar(0x1F)), "\\037"}, {QStringLiteral("ñ"), "\\361"},
        {QStringLiteral("€"), "\\200"}, {QStringLiteral("日"), "?"},
    };
    const QString relleno = QStringLiteral("Importe0123456789,5ab"); // 21 characters
    // Texts of every length up to 22: shorter than a group, a group and a tail, groups.
    for (qsizetype largo = 0; largo <= relleno.size(); ++largo) {
        const QString base = relleno.left(largo);
        for (const Caso& c : casos) {
            for (qsizetype k = 0; k <= base.size(); ++k) {
                const QString texto = base.left(k) + c.caracter + base.mid(k);
                const QString esperado = QLatin1Char('(') + base.left(k) + QLatin1String(c.escapado) +
                                         base.mid(k) + QLatin1Char(')');
                EXPECT_EQ(TPdfVectorialWriter::EscapeText(texto), esperado) << largo << " " << k << " " << c.escapado;
            }
        }
        EXPECT_EQ(TPdfVectorialWriter::EscapeText(base), QLatin1Char('(') + base + QLatin1Char(')')) << largo;
    }
}

TEST_F(PdfVectorialWriter, DrawTextWritesBaselineFontAndColour)
{
    TPdfVectorialWriter w;
    w.BeginPage(210, 297);
    w.SetFont(QString(), 0, clBlack, TFontStyle::fsBold);
    w.DrawText(20, 20, QStringLiteral("Total"));
    w.DrawText(20, 20, QString());
    EXPECT_EQ(Contenido(w),
              QStringList{QStringLiteral(
                  "BT /F2 10.000 Tf 0.000 0.000 0.000 rg 56.693 776.997 Td (Total) Tj ET")});
}

// Positions written again (the texts of a row share their top, those of a column their left
// edge) and positions that take one another's place among the recent ones are the same text as
// FormatNumber writes them, mixed with long and negative ones.
TEST_F(PdfVectorialWriter, RepeatedPositionsAreWrittenAsTheFirstTime)
{
    TPdfVectorialWriter w;
    w.BeginPage(210, 297);
    w.SetFont(QString(), 0, clBlack, 0);
    const double alto = 297 * 72.0 / 25.4;
    QStringList esperado;
    for (int i = 0; i < 5000; ++i) {
        const double x = (i * 7919 % 613) * 0.37 - (i % 5 == 0 ? 120.0 : 0.0);
        const double y = (i / 11) * 0.5 + (i % 997 == 0 ? 1e12 : 0.0);
        w.DrawText(x, y, QStringLiteral("v"));
        esperado << QStringLiteral("BT /F1 10.000 Tf 0.000 0.000 0.000 rg %1 %2 Td (v) Tj ET")
                        .arg(TPdfVectorialWriter::FormatNumber(x * 72.0 / 25.4),
                             TPdfVectorialWriter::FormatNumber(alto - y * 72.0 / 25.4 - 0.82 * 10));
    }
    EXPECT_EQ(Contenido(w), esperado);
}

// A clipped text is one line: its box (the renderer's clip box of the text), the clip, then the
// text as an unclipped one writes it, cut to the characters that start inside the box.
TEST_F(PdfVectorialWriter, ClippedTextIsItsBoxThenTheText)
{
    TPdfVectorialWriter w;
    w.BeginPage(210, 297);
    w.DrawText(20, 20, QStringLiteral("Total"));
    w.DrawText(20, 20, QStringLiteral("Total"), 5);
    const QStringList lineas = Contenido(w);
    ASSERT_EQ(lineas.size(), 2) << lineas.join('|').toStdString();
    const QRectF caja = TRenderizadorPagina::CajaCorteMM(20, 20, 5, QStringLiteral("Helvetica"), 10, 0);
    const auto pt = [](double mm) { return mm * 72.0 / 25.4; };
    const QString recorte = TRenderizadorPagina::TextoVisible(QStringLiteral("Total"), 5, QStringLiteral("Helvetica"), 10, 0);
    ASSERT_FALSE(recorte.isEmpty());
    EXPECT_EQ(lineas[1], QStringLiteral("q %1 %2 %3 %4 re W n ")
                                 .arg(TPdfVectorialWriter::FormatNumber(pt(caja.left())),
                                      TPdfVectorialWriter::FormatNumber(pt(297) - pt(caja.bottom())),
                                      TPdfVectorialWriter::FormatNumber(pt(caja.width())),
                                      TPdfVectorialWriter::FormatNumber(pt(caja.height()))) +
                             QString(lineas[0]).replace(QStringLiteral("(Total)"), '(' + recorte + ')') +
                             QStringLiteral(" Q"));
}

TEST_F(PdfVectorialWriter, FontResourcesFollowNameAndStyle)
{
    struct Caso {
        QString nombre;
        TFontStyles estilo;
        const char* recurso;
    } casos[] = {
        {QStringLiteral("Courier New"), TFontStyle::fsBold, "/F6 "},
        {QStringLiteral("Arial"), TFontStyle::fsBold | TFontStyle::fsItalic, "/F4 "},
        {QStringLiteral("courier"), TFontStyle::fsItalic | TFontStyle::fsUnderline, "/F7 "},
        {QStringLiteral("Times"), TFontStyle::fsStrikeOut, "/F1 "},
        {QStringLiteral("COURIER"), TFontStyle::fsBold | TFontStyle::fsItalic, "/F8 "},
    };
    for (const Caso& c : casos) {
        TPdfVectorialWriter w;
        w.BeginPage(100, 100);
        w.SetFont(c.nombre, 12, 0x0000FF, c.estilo);
        w.DrawText(0, 0, QStringLiteral("x"));
        EXPECT_TRUE(Contenido(w).at(0).startsWith(QStringLiteral("BT ") + c.recurso +
                                                  QStringLiteral("12.000 Tf 1.000 0.000 0.000 rg")))
            << Contenido(w).at(0).toStdString();
    }
    EXPECT_EQ(TPdfVectorialWriter::BaseFontName(QStringLiteral("F8")), "Courier-BoldOblique");
}

// The writer keeps the operators of the last fonts: going back and forth between more fonts
// than it keeps, each text begins as it does in a writer that has seen no font before.
TEST_F(PdfVectorialWriter, TextsInFontsUsedBeforeBeginAsInANewWriter)
{
    struct Fuente {
        QString nombre;
        int tamano;
        TColor color;
        TFontStyles estilo;
    };
    const Fuente fuentes[] = {
        {QStringLiteral("Arial"), 8, clBlack, 0},
        {QStringLiteral("Arial"), 8, clBlack, TFontStyle::fsBold},
        {QStringLiteral("Arial"), 12, clBlack, TFontStyle::fsBold},
        {QStringLiteral("Arial"), 8, 0x800000, TFontStyle::fsBold},
        {QStringLiteral("Arial"), 8, clWhite, TFontStyle::fsBold},
        {QStringLiteral("Courier New"), 8, clBlack, 0},
        {QStringLiteral("courier"), 8, clBlack, TFontStyle::fsItalic},
        {QStringLiteral("Times"), 9, 0x0000FF, TFontStyle::fsUnderline},
        {QStringLiteral("Times"), 9, 0x0000FF, TFontStyle::fsBold | TFontStyle::fsItalic},
        {QStringLiteral("Arial"), 10, 0x00FF00, 0},
    };
    const auto texto = [](TPdfVectorialWriter& w, const Fuente& f) {
        w.SetFont(f.nombre, f.tamano, f.color, f.estilo);
        w.DrawText(10, 10, QStringLiteral("x"));
    };
    TPdfVectorialWriter w;
    w.BeginPage(100, 100);
    QStringList esperado;
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        for (const Fuente& f : fuentes) {
            texto(w, f);
            TPdfVectorialWriter nuevo;
            nuevo.BeginPage(100, 100);
            texto(nuevo, f);
            esperado << Contenido(nuevo).at(0);
        }
        // The same fonts again, in the other order.
        for (auto f = std::rbegin(fuentes); f != std::rend(fuentes); ++f) {
            texto(w, *f);
            TPdfVectorialWriter nuevo;
            nuevo.BeginPage(100, 100);
            texto(nuevo, *f);
            esperado << Contenido(nuevo).at(0);
        }
    }
    EXPECT_EQ(Contenido(w), esperado);
}

TEST_F(PdfVectorialWriter, SetFontWithEmptyNameAndSizeChangesOnlyColourAndStyle)
{
    TPdfVectorialWriter w;
    w.BeginPage(100, 100);
    w.SetFont(QStringLiteral("Courier"), 14, clBlack, TFontStyle::fsBold);
    w.SetFont(QString(), 0, 0xFF0000, TFontStyle::fsItalic);
    w.DrawText(0, 0, QStringLiteral("x"));
    EXPECT_TRUE(Contenido(w).at(0).startsWith("BT /F7 14.000 Tf 0.000 0.000 1.000 rg"));
}

TEST_F(PdfVectorialWriter, LinesAndTheirDashes)
{
    TPdfVectorialWriter w;
    w.DrawLine(0, 0, 10, 10, 1, 150, clBlack, TPenStyle::psSolid); // no page: nothing
    w.BeginPage(100, 100);
    w.DrawLine(10, 10, 20, 10, 0, 0, clBlack, TPenStyle::psDashDot);
    w.DrawLine(0, 0, 10, 0, 3, 300, 0x00FF00, TPenStyle::psDot);
    w.DrawLine(0, 0, 10, 0, 3, 300, 0x00FF00, TPenStyle::psClear);
    EXPECT_EQ(Contenido(w),
              (QStringList{"[] 0 d",
                           "q 0.000 0.000 0.000 RG 0.480 w 28.346 255.118 m 56.693 255.118 l S Q",
                           "[1 2] 0 d",
                           "q 0.000 1.000 0.000 RG 0.720 w 0.000 283.465 m 28.346 283.465 l S Q"}));
}

TEST_F(PdfVectorialWriter, RectanglesChooseTheirPaintingOperator)
{
    TPdfVectorialWriter w;
    w.BeginPage(100, 100);
    w.DrawRect(10, 10, 20, 30, 2, 2, 1, 150, clBlack, TPenStyle::psClear, clWhite,
               TBrushStyle::bsClear);
    EXPECT_TRUE(Contenido(w).isEmpty());
    w.DrawRect(10, 10, 20, 30, 0, 0, 1, 150, clBlack, TPenStyle::psClear, 0x0000FF,
               TBrushStyle::bsSolid);
    w.DrawRect(10, 10, 20, 30, 0, 0, 1, 150, clBlack, TPenStyle::psSolid, clWhite,
               TBrushStyle::bsSolid);
    w.DrawRect(10, 10, 20, 30, 0, 0, 2, 150, clBlack, TPenStyle::psDot, clWhite,
               TBrushStyle::bsCross);
    const QString caja = "0.480 w 28.346 198.425 28.346 56.693 re ";
    EXPECT_EQ(Contenido(w),
              (QStringList{"[] 0 d", "q 0.000 0.000 0.000 RG 1.000 0.000 0.000 rg " + caja + "f Q",
                           "[] 0 d", "q 0.000 0.000 0.000 RG 1.000 1.000 1.000 rg " + caja + "B Q",
                           "[1 2] 0 d",
                           "q 0.000 0.000 0.000 RG 1.000 1.000 1.000 rg 0.960 w 28.346 198.425 "
                           "28.346 56.693 re S Q"}));
}

QImage Imagen(int ancho, int alto, QColor color)
{
    QImage imagen(ancho, alto, QImage::Format_ARGB32);
    imagen.fill(color);
    return imagen;
}

TEST_F(PdfVectorialWriter, PicturesAreNumberedPerPageAndObjectsInOrder)
{
    TPdfVectorialWriter w;
    w.BeginPage(210, 297);
    w.DrawGraphic(0, 0, 10, 10, Imagen(2, 1, Qt::red));
    w.DrawGraphic(0, 0, 10, 10, QImage()); // an empty picture is skipped
    w.DrawGraphic(10, 10, 30, 20, Imagen(1, 1, Qt::transparent));
    w.BeginPage(210, 297);
    w.DrawGraphic(0, 0, 10, 10, Imagen(1, 1, Qt::blue));
    const QByteArray pdf = w.SaveToBytes();

    EXPECT_EQ(Contenido(w, 0).at(1), "q 56.693 0 0 28.346 28.346 785.197 cm /Im2 Do Q");
    EXPECT_EQ(w.Page(0).Images.at(0)->Name, "Im1");
    EXPECT_EQ(w.Page(1).Images.at(0)->Name, "Im1");
    EXPECT_EQ(w.Page(0).Images.at(0)->Data, QByteArray("\xFF\x00\x00\xFF\x00\x00", 6));
    EXPECT_EQ(w.Page(0).Images.at(1)->Data, QByteArray("\xFF\xFF\xFF", 3)); // transparent: white
    EXPECT_TRUE(pdf.contains("11 0 obj\n<< /Type /XObject /Subtype /Image /Width 2 /Height 1 "
                             "/ColorSpace /DeviceRGB /BitsPerComponent 8 /Length 6 >>\nstream\n"));
    EXPECT_TRUE(pdf.contains("/XObject << /Im1 11 0 R /Im2 12 0 R  >> >> /Contents 13 0 R >>"));
    EXPECT_TRUE(pdf.contains("14 0 obj\n<< /Type /Page "));
    EXPECT_TRUE(pdf.contains("/XObject << /Im1 15 0 R  >> >> /Contents 16 0 R >>"));
    EXPECT_TRUE(pdf.contains("17 0 obj\n<< /Type /Page "));
    EXPECT_TRUE(pdf.contains("/Kids [14 0 R 17 0 R ] /Count 2"));
    EXPECT_TRUE(pdf.contains("xref\n0 18\n"));
}

TEST_F(PdfVectorialWriter, CrossReferenceOffsetsArePaddedToTenDigitsAndNotCut)
{
    TPdfVectorialWriter w;
    w.BeginPage(210, 297);
    const QByteArray pdf = w.SaveToBytes();
    const int xref = pdf.indexOf("xref\n");
    const QList<QByteArray> lineas = pdf.mid(xref).split('\n');
    ASSERT_GE(lineas.size(), 15);
    for (int i = 2; i < 15; ++i)
        EXPECT_EQ(lineas[i].size(), 19) << i; // 20 bytes with the line feed
    EXPECT_TRUE(pdf.endsWith("startxref\n" + QByteArray::number(xref) + "\n%%EOF"));
}

TEST_F(PdfVectorialWriter, SavingToAnUnwritablePathRaisesTheFileError)
{
    TPdfVectorialWriter w;
    EXPECT_THROW(w.SaveToFile(QStringLiteral("/nonexistent-folder/x.pdf")), std::runtime_error);
}

// A write the device refuses raises its error, whole and streamed, and the device is not taken
// away as a half-written file would be (as root, removing /dev/full would delete the node).
TEST_F(PdfVectorialWriter, AFailedWriteToADeviceRaisesAndLeavesTheDevice)
{
    const QString lleno = QStringLiteral("/dev/full");
    if (!QFileInfo(lleno).exists())
        GTEST_SKIP() << "no /dev/full here";
    for (const bool enStreaming : {false, true}) {
        TPdfVectorialWriter w;
        const auto escribir = [&] {
            if (enStreaming)
                w.BeginFile(lleno);
            w.BeginPage(210, 297);
            w.DrawText(10, 10, QString(20000, QLatin1Char('x')));
            if (enStreaming)
                w.EndFile();
            else
                w.SaveToFile(lleno);
        };
        EXPECT_THROW(escribir(), std::runtime_error) << enStreaming;
        EXPECT_TRUE(QFileInfo(lleno).exists()) << enStreaming;
        EXPECT_FALSE(QFileInfo(lleno).isFile()) << enStreaming;
    }
}

// A file written again is emptied first: whatever it held before (nothing, more, less), it ends
// as the bytes a fresh file gets, whole and streamed, with nothing of the old file's tail.
TEST_F(PdfVectorialWriter, WritingOverAFileLeavesExactlyTheNewDocument)
{
    TTempFolder carpeta;
    const auto escribir = [](TPdfVectorialWriter& w, int paginas) {
        for (int i = 0; i < paginas; ++i) {
            w.BeginPage(210, 297);
            w.DrawText(10, 10, QStringLiteral("Página %1").arg(i + 1));
        }
    };
    const auto leer = [](const QString& ruta) {
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    };
    const QString limpio = carpeta.Path() + QStringLiteral("/limpio.pdf");
    TPdfVectorialWriter flujo;
    flujo.BeginFile(limpio);
    escribir(flujo, 5);
    flujo.EndFile();
    const QByteArray enFlujo = leer(limpio);
    TPdfVectorialWriter entero;
    escribir(entero, 5);
    const QByteArray todo = entero.SaveToBytes();

    const QString ruta = carpeta.Path() + QStringLiteral("/listado.pdf");
    for (const QByteArray& antes : {QByteArray(), QByteArray(todo.size() * 3, 'x'), QByteArray("%PDF")}) {
        for (const bool enStreaming : {false, true}) {
            QFile::remove(ruta);
            if (!antes.isNull()) {
                QFile f(ruta);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(antes);
            }
            TPdfVectorialWriter w;
            if (enStreaming) {
                w.BeginFile(ruta);
                escribir(w, 5);
                w.EndFile();
            } else {
                escribir(w, 5);
                w.SaveToFile(ruta);
            }
            EXPECT_EQ(leer(ruta), enStreaming ? enFlujo : todo) << antes.size() << " " << enStreaming;
        }
    }
}

// A streamed file goes out in large writes: objects cut across them, and a page larger than one
// write, still stand where the cross-reference table says (a piece lost or written twice would
// move every object after it), up to the last byte.
TEST_F(PdfVectorialWriter, StreamedObjectsStandAtTheirOffsetsAcrossTheFilesWrites)
{
    TTempFolder carpeta;
    const QString ruta = carpeta.Path() + QStringLiteral("/grande.pdf");
    TPdfVectorialWriter w;
    w.BeginFile(ruta);
    for (const int largo : {1, 40000, 90000, 7, 300000, 120000, 230000, 3}) {
        w.BeginPage(210, 297);
        w.DrawText(10, 10, QString(largo, QLatin1Char('x')));
    }
    w.EndFile();
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    ASSERT_GT(pdf.size(), 2 * 256 * 1024);
    const qsizetype xref = pdf.lastIndexOf("\nxref\n") + 1;
    EXPECT_TRUE(pdf.endsWith("startxref\n" + QByteArray::number(xref) + "\n%%EOF"));
    const QList<QByteArray> lineas = pdf.mid(xref).split('\n');
    const int objetos = lineas.at(1).split(' ').at(1).toInt();
    ASSERT_EQ(objetos, 11 + 2 * 8);
    for (int i = 1; i < objetos; ++i) {
        const qsizetype en = lineas.at(2 + i).left(10).toLongLong();
        EXPECT_TRUE(QByteArrayView(pdf).sliced(en).startsWith(QByteArray::number(i) + " 0 obj\n")) << i;
    }
}

// A document built through the shared page model, checked by outside tools.
TEST_F(PdfVectorialWriter, PageModelDocumentPassesQpdfPdftotextAndPdftoppm)
{
    TTempFolder carpeta;
    TDocumentoVectorial documento;
    TPaginaVectorial& p1 = documento.NuevaPagina(210, 297);
    p1.CambiarFuente(QStringLiteral("Arial"), 14, clBlack, TFontStyle::fsBold);
    p1.Texto(20, 20, QStringLiteral("Factura Año 2026 (copia)"));
    p1.CambiarFuente(QStringLiteral("Courier New"), 10, 0x0000FF, 0);
    p1.Texto(20, 40, QStringLiteral("Importe: 1.234,56 €"));
    p1.Linea(20, 50, 190, 50, 2, clBlack, TPenStyle::psSolid);
    p1.Rectangulo(20, 60, 100, 80, 1, clBlack, TPenStyle::psDot, 0xC0C0C0, TBrushStyle::bsSolid);
    p1.Imagen(120, 60, 160, 80, Imagen(40, 20, Qt::darkGreen));
    TPaginaVectorial& p2 = documento.NuevaPagina(149, 210);
    p2.Texto(10, 10, QStringLiteral("Segunda página"));
    TPdfVectorialWriter w;
    documento.EscribirEnPdf(w);
    const QString ruta = carpeta.Path() + QStringLiteral("/documento.pdf");
    w.SaveToFile(ruta);

    const TResultadoHerramienta check =
        EjecutarHerramienta(QStringLiteral("qpdf"), {QStringLiteral("--check"), ruta});
    EXPECT_EQ(check.Codigo, 0) << check.Salida.toStdString();

    const TResultadoHerramienta texto = EjecutarHerramienta(
        QStringLiteral("pdftotext"),
        {QStringLiteral("-enc"), QStringLiteral("UTF-8"), ruta, QStringLiteral("-")});
    ASSERT_EQ(texto.Codigo, 0);
    const QString leido = QString::fromUtf8(texto.Salida);
    EXPECT_TRUE(leido.contains(QStringLiteral("Factura Año 2026 (copia)"))) << texto.Salida.data();
    EXPECT_TRUE(leido.contains(QStringLiteral("Importe: 1.234,56 €")));
    EXPECT_TRUE(leido.contains(QStringLiteral("Segunda página")));

    // Read from the test's own folder (copies of the program may run at once); a copy stays
    // beside the program for a person to look at.
    const QString png = carpeta.Path() + QStringLiteral("/impresion-pagina1");
    const TResultadoHerramienta raster =
        EjecutarHerramienta(QStringLiteral("pdftoppm"),
                            {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"),
                             QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                             QStringLiteral("1"), QStringLiteral("-singlefile"), ruta, png});
    ASSERT_EQ(raster.Codigo, 0) << raster.Salida.toStdString();
    const QImage pagina(png + QStringLiteral(".png"));
    ASSERT_FALSE(pagina.isNull());
    QFile::remove(CarpetaResultados() + QStringLiteral("/impresion-pagina1.png"));
    QFile::copy(png + QStringLiteral(".png"), CarpetaResultados() + QStringLiteral("/impresion-pagina1.png"));
    EXPECT_NEAR(pagina.width(), 210 / 25.4 * 50, 1.0);
    // The picture's green lands where the page model put it.
    const QColor verde = pagina.pixelColor(qRound(140 / 25.4 * 50), qRound(70 / 25.4 * 50));
    EXPECT_LT(verde.red(), 30);
    EXPECT_GT(verde.green(), 90);
}

TEST_F(PdfVectorialWriter, ClearStartsANewDocument)
{
    TPdfVectorialWriter w;
    w.BeginPage(210, 297);
    w.Clear();
    w.DrawText(0, 0, QStringLiteral("x"));
    EXPECT_EQ(w.SaveToBytes(), QByteArray(kPdfSinPaginas));
}

} // namespace
