// Plain text of rich-text documents.
#include "platform/office/LectorRTF.h"
#include "platform/office/AyudanteDocumentos.h"
#include "support/HerramientasExternas.h"
#include "support/TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace
{

TEST(LectorRTF, TextOfTheCases)
{
    struct TCaso {
        const char* rtf;
        const char* texto;
    } casos[] = {
        {R"({\rtf1\ansi Hola mundo\par})", "Hola mundo\r\n"},
        {R"({\rtf1\ansi Uno\par Dos\par})", "Uno\r\nDos\r\n"},
        {R"({\rtf1\ansi Sin marca final})", "Sin marca final\r\n"},
        {R"({\rtf1\ansi Uno\par\par})", "Uno\r\n\r\n"},
        {R"({\rtf1\ansi a\line b\tab c\par})", "a\r\nb\tc\r\n"},
        {R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fswiss Arial;}}{\colortbl;\red255\green0\blue0;})"
         R"(\f0\fs20 Pe\'f1a \'80 \b negrita\b0\par})",
         "Peña € negrita\r\n"},
        {R"({\rtf1\ansi\uc1 Se\u241?or \u8364?\par})", "Señor €\r\n"},
        {R"({\rtf1\ansi\uc2 x\u945\'3f\'3fy\par})", "xαy\r\n"},
        {R"({\rtf1\ansi llaves \{ \} y barra \\\par})", "llaves { } y barra \\\r\n"},
        {R"({\rtf1\ansi{\*\generator Riched20;}{\info{\title T}}visible\par})", "visible\r\n"},
        {R"({\rtf1\ansi{\header cabecera}cuerpo\par})", "cuerpo\r\n"},
        {R"({\rtf1\ansi{\field{\*\fldinst HYPERLINK "x"}{\fldrslt enlace}}\par})", "enlace\r\n"},
        {R"({\rtf1\ansi\trowd\cellx1000\cellx2000 A\cell B\cell\row C\par})", "A\tB\r\nC\r\n"},
        {R"({\rtf1\ansi{\pict\pngblip 89504e47}tras la imagen\par})", "tras la imagen\r\n"},
        {R"({\rtf1\ansi no\~separable\par})", "no\u00A0separable\r\n"},
        {"{\\rtf1\\ansi partida\r\nen dos\\par}", "partidaen dos\r\n"},
        {"", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(office::TextoRTF(c.rtf), QString::fromUtf8(c.texto)) << c.rtf;
}

TEST(LectorRTF, ReadsAFile)
{
    TTempFolder carpeta;
    const QString path = carpeta.File("carta.rtf");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({\rtf1\ansi\deff0 Estimado cliente:\par Adjuntamos la factura.\par})");
    // Closed first so that the text is on disk when the reader opens the file by its path.
    f.close();
    EXPECT_EQ(office::GetTextFromRTFDocument(path),
              "Estimado cliente:\r\nAdjuntamos la factura.\r\n");
}

TEST(PaginaRichEdit, RectangleFromMargins)
{
    const office::TDatosImpresora impresora{600, 300, 50, 25, 4800, 3300};
    QRect rect;
    // The margins come in the order left, right, top, bottom. Across, 1 inch at 600 dots less the
    // 50 offset gives 550; down, 1 inch at 300 dots less 25 gives 275.
    ASSERT_TRUE(office::SetRichEditPageRect(rect, impresora, "Inches", 1, 0.5, 1, 1));
    EXPECT_EQ(rect.left(), 600 - 50);
    EXPECT_EQ(rect.top(), 300 - 25);
    // QRect's right() is the last column inside the rectangle, so one is added to get the edge:
    // 4800 less half an inch (300) less 50 is 4450.
    EXPECT_EQ(rect.right() + 1, 4800 - 300 - 50);
    EXPECT_EQ(rect.bottom() + 1, 3300 - 300 - 25);
    // 2.54 cm is one inch.
    QRect cm;
    office::SetRichEditPageRect(cm, impresora, "Centimeters", 2.54, 1.27, 2.54, 2.54);
    EXPECT_EQ(cm, rect);
    // Half a pixel rounds to the even neighbour.
    QRect par;
    // At one dot an inch and no offset the margins are the pixels themselves: 2.5 goes down to 2
    // and 3.5 up to 4.
    office::SetRichEditPageRect(par, {1, 1, 0, 0, 100, 100}, "Inches", 2.5, 0, 3.5, 0);
    EXPECT_EQ(par.left(), 2);
    EXPECT_EQ(par.top(), 4);
    // Without a measurement the rectangle is left alone.
    QRect fijo(1, 2, 3, 4);
    EXPECT_TRUE(office::SetRichEditPageRect(fijo, impresora, "", 1, 1, 1, 1));
    EXPECT_EQ(fijo, QRect(1, 2, 3, 4));
}

} // namespace
