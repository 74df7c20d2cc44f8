/*
 * Draws barcodes with TPrintBarcode and matrix symbols with SimboloQR and SimboloDataMatrix into
 * memory pictures, then checks them by decoding or by looking at pixels. Linear symbols go from
 * Dibujar to ZXing and zbar; matrix symbols go through Ampliar, which adds their margin, to ZXing
 * and then to zbar or libdmtx. A reader helper that finds nothing returns a marker text instead of
 * failing, so the comparison in the test is what reports it. The other tests check codewords,
 * check digits, zero filling, limits and inch conversions without a reader.
 */
#include "print/CodigosMatriciales.h"
#include "print/PrintBarcode.h"

#include "support/HerramientasExternas.h"
#include "support/TempFolder.h"

#include <QImage>
#include <QPainter>

// Must stand before the ZXing header, which reads it: with it Result::text() gives a UTF-8
// std::string, the form QString::fromStdString expects.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>
#include <dmtx.h>

#include <gtest/gtest.h>

namespace
{

using T = TBarCodeType;

// Draws a barcode onto a white picture with a margin around it, as the engine's bitmaps are.
QImage Dibujar(TPrintBarcode& codigo, int ppp, int ancho, int alto)
{
    QImage imagen(ancho, alto, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so this fill gives the readers their light margin and
    // the picture comparisons a fixed background.
    imagen.fill(Qt::white);
    QPainter painter(&imagen);
    codigo.DrawBarCode(painter, ppp);
    return imagen;
}

QString LeerConZXing(const QImage& imagen)
{
    // One byte per pixel is what ImageFormat::Lum means. QImage pads its rows to four bytes, so
    // the real row length goes along with the width, and the view only points into this picture,
    // which must outlive the read.
    const QImage gris = imagen.convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setTryHarder(true);
    const ZXing::Result r =
        ZXing::ReadBarcode(ZXing::ImageView(gris.constBits(), gris.width(), gris.height(),
                                            ZXing::ImageFormat::Lum, int(gris.bytesPerLine())),
                           hints);
    // The marker matches no expected text, so an unread symbol shows up as an ordinary mismatch.
    return r.isValid() ? QString::fromStdString(r.text()) : QStringLiteral("<sin lectura>");
}

QString LeerConZbar(const QImage& imagen, const QString& nombre)
{
    // zbar reads a file of this run's own (copies of the program running at once would write
    // the one beside the program between another's writing and reading); that one is for a
    // person to look at.
    TTempFolder carpeta;
    const QString ruta = carpeta.File(nombre + QStringLiteral(".png"));
    imagen.save(ruta);
    imagen.save(CarpetaResultados() + QStringLiteral("/impresion-") + nombre + QStringLiteral(".png"));
    // With --raw zbarimg prints the data without the symbology's name before it, and -q leaves out
    // its statistics.
    const TResultadoHerramienta r = EjecutarHerramienta(
        QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), ruta});
    // zbarimg ends with a nonzero code when it finds no symbol. Trimming removes the line end it
    // adds, so an expected text may hold a tab inside, as "a\tb" does, but no blanks at its ends.
    return r.Codigo == 0 ? QString::fromUtf8(r.Salida).trimmed() : QStringLiteral("<sin lectura>");
}

// zbar reads no DataMatrix: libdmtx's own reader is the second opinion for those symbols.
QString LeerConDmtx(const QImage& imagen)
{
    QImage rgb = imagen.convertToFormat(QImage::Format_RGB888);
    // The rows are copied one after another without QImage's padding, since libdmtx is told only
    // width and height: at 101 pixels a row uses 303 bytes but takes 304 in the picture.
    QByteArray pixeles;
    for (int y = 0; y < rgb.height(); ++y)
        pixeles.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * 3);
    // libdmtx keeps the pointer and copies nothing, so the byte array has to live until the image
    // is destroyed.
    DmtxImage* img = dmtxImageCreate(reinterpret_cast<unsigned char*>(pixeles.data()), rgb.width(),
                                     rgb.height(), DmtxPack24bppRGB);
    DmtxDecode* dec = dmtxDecodeCreate(img, 1);
    QString texto = QStringLiteral("<sin lectura>");
    // The null time limit lets the search run over the whole picture. Only the first region found
    // is decoded.
    if (DmtxRegion* reg = dmtxRegionFindNext(dec, nullptr)) {
        if (DmtxMessage* msg = dmtxDecodeMatrixRegion(dec, reg, DmtxUndefined)) {
            // The length comes from outputIdx, not from a closing zero, and the text is copied
            // before the message is freed.
            texto = QString::fromLatin1(reinterpret_cast<const char*>(msg->output),
                                        int(msg->outputIdx));
            dmtxMessageDestroy(&msg);
        }
        dmtxRegionDestroy(&reg);
    }
    // The decoder refers to the image, so it goes first.
    dmtxDecodeDestroy(&dec);
    dmtxImageDestroy(&img);
    return texto;
}

// Gives the first column of row y darker than middle grey, or -1 when the row has none.
int PrimeraBarra(const QImage& imagen, int y)
{
    for (int x = 0; x < imagen.width(); ++x) {
        if (qGray(imagen.pixel(x, y)) < 128)
            return x;
    }
    return -1;
}

struct CasoLectura {
    // Also becomes the name of the test and of the saved picture, so it must be unique and hold
    // only letters, digits and underscores.
    const char* nombre;
    T tipo;
    QString texto;
    QString zxing; // what each reader must give back
    QString zbar;
    double aumento = 1.0;
};

class LecturaIndependiente : public ::testing::TestWithParam<CasoLectura>
{
};

TEST_P(LecturaIndependiente, BothReadersDecodeTheDrawnSymbol)
{
    const CasoLectura& c = GetParam();
    TPrintBarcode codigo;
    codigo.SetBarCodeType(c.tipo);
    codigo.SetText(c.texto);
    codigo.SetMagnification(c.aumento);
    // Code 39 and Interleaved 2 of 5 take the control's size in device pixels here.
    codigo.AutoSizing = c.tipo != T::Code39 && c.tipo != T::Interleaved2Of5;
    // The control spans columns 30 to 930 of 1000 and rows 30 to 180 of 400, which leaves white on
    // every side.
    codigo.Left = 30;
    codigo.Top = 30;
    codigo.Width = 900;
    codigo.Height = 150;
    const QImage imagen = Dibujar(codigo, 300, 1000, 400);
    // Both checks are EXPECT, so a symbol that one reader rejects is still tried with the other.
    EXPECT_EQ(LeerConZXing(imagen), c.zxing) << c.nombre;
    EXPECT_EQ(LeerConZbar(imagen, QString::fromLatin1(c.nombre)), c.zbar) << c.nombre;
}

const QString kGs1 = QStringLiteral("0112345678901231");

// The readers' expected texts differ from the input where the symbol does: asterisks around a Code
// 39 text are not data, an odd Interleaved 2 of 5 text gains a zero, and short EAN texts gain
// their check digit (841234567890 sums to 105, so 5 is added). A 13-digit EAN starting with 0 is
// the same symbol as UPC-A: ZXing reports 12 digits, zbar 13.
INSTANTIATE_TEST_SUITE_P(
    Simbologias, LecturaIndependiente,
    ::testing::Values(
        CasoLectura{"code39", T::Code39, "CODE-39 $1", "CODE-39 $1", "CODE-39 $1"},
        CasoLectura{"code39_enmarcado", T::Code39, "*123/10*", "123/10", "123/10"},
        CasoLectura{"code128_c", T::Code128, "123456", "123456", "123456", 0.25},
        CasoLectura{"code128_b", T::Code128, "AB12", "AB12", "AB12", 0.25},
        CasoLectura{"code128_minusculas", T::Code128, "ab", "ab", "ab", 0.25},
        CasoLectura{"code128_shift", T::Code128, "a\tb", "a\tb", "a\tb", 0.25},
        CasoLectura{"code128_mixto", T::Code128, "Ref.0012345-x", "Ref.0012345-x", "Ref.0012345-x",
                    0.25},
        CasoLectura{"gs1_128", T::EAN128, kGs1, kGs1, kGs1, 0.25},
        CasoLectura{"ean13_12", T::EAN13, "841234567890", "8412345678905", "8412345678905"},
        CasoLectura{"ean13_13", T::EAN13, "4006381333931", "4006381333931", "4006381333931"},
        CasoLectura{"ean8", T::EAN8, "9638507", "96385074", "96385074"},
        CasoLectura{"upca", T::EAN13, "0036000291452", "036000291452", "0036000291452"},
        CasoLectura{"itf_5", T::Interleaved2Of5, "12345", "012345", "012345"},
        CasoLectura{"itf_7", T::Interleaved2Of5, "1234567", "01234567", "01234567"},
        CasoLectura{"itf_13", T::Interleaved2Of5, "1234567890123", "01234567890123",
                    "01234567890123"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Codewords 103, 104 and 105 start sets A, B and C. Set C packs digit pairs, but the two digits of
// "AB12" stay in B, where switching would save nothing. The tab in "a\tb" costs one shift (98),
// the odd last digit of "12345" a change to B (100), and EAN128 puts 102 after the start.
TEST(PrintBarcode, Code128CodewordsFollowTheCodeSetRules)
{
    struct Caso {
        QString texto;
        bool ean128;
        std::vector<int> datos; // without the check codeword
    } casos[] = {
        {"123456", false, {105, 12, 34, 56}},
        {"AB12", false, {104, 33, 34, 17, 18}},
        {"ab", false, {104, 65, 66}},
        {QStringLiteral("a\tb"), false, {104, 65, 98, 73, 66}},
        {"0112345678901231", true, {105, 102, 1, 12, 34, 56, 78, 90, 12, 31}},
        {"12345", false, {105, 12, 34, 100, 21}},
        {QStringLiteral("\tA"), false, {103, 73, 33}},
    };
    for (const Caso& c : casos) {
        std::vector<int> esperado = c.datos;
        // The start codeword counts once and each later one by its position. For "AB12": 104 + 33
        // + 2*34 + 3*17 + 4*18 = 328, and 328 % 103 = 19.
        int suma = esperado[0];
        for (size_t i = 1; i < esperado.size(); ++i)
            suma += int(i) * esperado[i];
        esperado.push_back(suma % 103);
        EXPECT_EQ(TPrintBarcode::CodewordsCode128(c.texto, c.ean128), esperado)
            << c.texto.toStdString();
    }
}

TEST(PrintBarcode, Code39ChoosesItsWidthsFromTheAvailableSpace)
{
    struct Caso {
        int ancho;
        int inicio; // Q narrow spaces before the first bar
    } casos[] = {{600, 5 * 6}, {2000, 288 * 3}};
    // No text is set, so a new control's own text is drawn. The first bar must be at 30 in the
    // 600-pixel control and at 864 in the 2000-pixel one.
    for (const Caso& c : casos) {
        TPrintBarcode codigo;
        codigo.SetBarCodeType(T::Code39);
        codigo.ClearZone = false;
        codigo.Width = c.ancho;
        codigo.Height = 40;
        const QImage imagen = Dibujar(codigo, 96, c.ancho, 40);
        EXPECT_EQ(PrimeraBarra(imagen, 20), c.inicio) << c.ancho;
    }
}

TEST(PrintBarcode, InterleavedOddTextGetsALeadingZero)
{
    TPrintBarcode a, b;
    for (TPrintBarcode* codigo : {&a, &b}) {
        codigo->SetBarCodeType(T::Interleaved2Of5);
        codigo->Width = 400;
        codigo->Height = 80;
    }
    a.SetText("123");
    b.SetText("0123");
    // Whole pictures are compared, so anything drawn besides the bars has to match too.
    EXPECT_EQ(Dibujar(a, 96, 400, 80), Dibujar(b, 96, 400, 80));
}

TEST(PrintBarcode, EanCheckDigitIsAppendedOnlyToShortTexts)
{
    EXPECT_EQ(TPrintBarcode::TextoEANConControl("400638133393"), "4006381333931");
    // A text of full length comes back as it is, even though its last digit should be 1 by the
    // sum: the given digit is not checked here.
    EXPECT_EQ(TPrintBarcode::TextoEANConControl("4006381333930"), "4006381333930");
    EXPECT_EQ(TPrintBarcode::TextoEANConControl("9638507"), "96385074");
}

TEST(PrintBarcode, TextsThatDoNotFitDrawOnlyTheMarkOnTheirOwnCanvas)
{
    TPrintBarcode codigo;
    codigo.SetBarCodeType(T::EAN13);
    codigo.SetText("1234567890"); // ten characters: no EAN length
    codigo.Width = 200;
    codigo.Height = 100;
    // Without the third argument nothing at all may be drawn for a text that fits no EAN length.
    QImage otro = Dibujar(codigo, 300, 200, 100);
    QImage blanco(200, 100, QImage::Format_RGB32);
    blanco.fill(Qt::white);
    EXPECT_EQ(otro, blanco);
    QImage propio = blanco;
    {
        // The block ends the painter before the pixels are read. The mark must reach the left edge
        // and leave the centre white.
        QPainter painter(&propio);
        codigo.DrawBarCode(painter, 0, true);
    }
    EXPECT_EQ(qGray(propio.pixel(0, 50)), 0);
    EXPECT_EQ(qGray(propio.pixel(100, 50)), 255);
}

TEST(PrintBarcode, MagnificationIsClampedPerSymbology)
{
    struct Caso {
        T tipo;
        double esperado;
    } casos[] = {{T::EAN13, 2.0}, {T::Code128, 1.25}, {T::EAN128, 1.25}, {T::Code39, 1.0}};
    for (const Caso& c : casos) {
        TPrintBarcode codigo;
        codigo.SetBarCodeType(c.tipo);
        // 5 is above each limit in the table, so the value read back is the limit of that
        // symbology.
        codigo.SetMagnification(5);
        EXPECT_DOUBLE_EQ(codigo.Magnification(), c.esperado);
    }
    TPrintBarcode codigo;
    codigo.SetText(QString(300, 'A'));
    EXPECT_EQ(codigo.Text().size(), 280);
}

TEST(PrintBarcode, FieldTextsAreFilledWithZerosForEanAndItf)
{
    // Filling stops one digit short of the full EAN, leaving room for the check digit: 12 for
    // EAN13 and 7 for EAN8. ITF14 is filled to 12 as well, while the plain EAN type and Code 128
    // keep their text.
    struct Caso {
        T tipo;
        const char* texto;
        const char* esperado;
    } casos[] = {{T::EAN13, "12345", "000000012345"},
                 {T::ITF14, "1", "000000000001"},
                 {T::EAN8, "123", "0000123"},
                 {T::EAN13, "4006381333931", "4006381333931"},
                 {T::Code128, "12", "12"},
                 {T::EAN, "12", "12"}};
    for (const Caso& c : casos) {
        TPrintBarcode codigo;
        codigo.SetBarCodeType(c.tipo);
        codigo.SetTextFromField(c.texto);
        EXPECT_EQ(codigo.Text(), c.esperado) << c.texto;
    }
}

TEST(PrintBarcode, BoundsInInchesOfItsOwnCanvas)
{
    TPrintBarcode codigo;
    // Fixed so that the expected pixels do not depend on the screen: 1.5 * 96 = 144 and 0.25 * 96
    // = 24.
    codigo.ResolucionPantalla = 96;
    codigo.SetWidthInInches(1.5);
    codigo.SetHeightInInches(0.51);
    codigo.SetLeftInInches(0.25);
    codigo.SetTopInInches(0);
    EXPECT_EQ(codigo.Width, 144);
    EXPECT_EQ(codigo.Height, 49); // 48.96 pixels
    EXPECT_EQ(codigo.Left, 24);
    EXPECT_DOUBLE_EQ(codigo.WidthInInches(), 1.5);
    EXPECT_DOUBLE_EQ(codigo.HeightInInches(), 0.51); // 49 / 96 = 0.5104...
    EXPECT_DOUBLE_EQ(codigo.LeftInInches(), 0.25);
    EXPECT_DOUBLE_EQ(codigo.TopInInches(), 0);
}

// In the UPC-A layout the first digit stays beside the start guard while the others move.
TEST(PrintBarcode, UpcaFirstDigitKeepsItsPlace)
{
    // The first dark column left of x = 15 (the second digit moves at most to x = 15 here).
    auto primeraColumnaOscura = [](const QImage& imagen) {
        // Columns are the outer loop, so the result is the leftmost dark one. Bars start at 22, so
        // only digits can darken these columns.
        for (int x = 0; x < 15; ++x)
            for (int y = 120; y < imagen.height(); ++y)
                if (qGray(imagen.pixel(x, y)) < 128)
                    return x;
        return -1;
    };
    TPrintBarcode codigo;
    codigo.SetBarCodeType(T::EAN13);
    codigo.AutoSizing = false;
    codigo.Width = 226; // m = 2: bars start at 22, the first digit at 10
    codigo.Height = 150;
    codigo.DensidadY = 10;
    codigo.SetText("0036000291452");
    codigo.DensidadX = 0; // no digit moves sideways
    const int quieto = primeraColumnaOscura(Dibujar(codigo, 300, 260, 200));
    codigo.DensidadX = 2; // the other digits move by 7 (second) and 2 pixels
    const int movido = primeraColumnaOscura(Dibujar(codigo, 300, 260, 200));
    // Also rules out -1: without it, two drawings lacking the digit would compare equal and pass.
    EXPECT_GE(quieto, 10);
    EXPECT_EQ(movido, quieto);
}

// QR and DataMatrix symbols with a quiet zone of four modules, scaled up as a printer would.
QImage Ampliar(const QImage& simbolo, int escala)
{
    // Four modules on each side make the 8: a symbol 21 modules wide becomes (21 + 8) * 6 = 174
    // pixels at scale 6.
    QImage imagen((simbolo.width() + 8) * escala, (simbolo.height() + 8) * escala,
                  QImage::Format_RGB32);
    imagen.fill(Qt::white);
    QPainter painter(&imagen);
    painter.drawImage(
        QRect(4 * escala, 4 * escala, simbolo.width() * escala, simbolo.height() * escala),
        simbolo);
    return imagen;
}

TEST(CodigosMatriciales, QrAndDataMatrixAreReadBackByBothReaders)
{
    const QString url = QStringLiteral(
        "https://batuz.eus/QRTBAI/?id=TBAI-B12345678-141226-abc&s=FA&nf=2026/000123&i=121.00");
    struct Caso {
        const char* nombre;
        QImage simbolo;
        QString texto;
        bool esDataMatrix;
    } casos[] = {{"qr", SimboloQR(url), url, false},
                 {"datamatrix", SimboloDataMatrix(QStringLiteral("ALB/2026/0042|L1")),
                  QStringLiteral("ALB/2026/0042|L1"), true}};
    for (const Caso& c : casos) {
        // Fatal, because the next line reads a pixel, which a null picture does not have.
        ASSERT_FALSE(c.simbolo.isNull()) << c.nombre;
        EXPECT_EQ(qGray(c.simbolo.pixel(0, 0)), 0) << "quiet zone 0: the corner is a module";
        const QImage imagen = Ampliar(c.simbolo, 6);
        EXPECT_EQ(LeerConZXing(imagen), c.texto) << c.nombre;
        const QString segunda = c.esDataMatrix ? LeerConDmtx(imagen)
                                               : LeerConZbar(imagen, QString::fromLatin1(c.nombre));
        EXPECT_EQ(segunda, c.texto) << c.nombre;
    }
    // An empty text gives a null picture, which callers have to check before drawing.
    EXPECT_TRUE(SimboloQR(QString()).isNull());
}

} // namespace
