#include "core/shell/startup/EncriptadorXOQ.h"
#include "platform/base/MessageSink.h"

#include <gtest/gtest.h>

namespace
{

class EncriptadorXOQTest : public ::testing::Test
{
protected:
    void SetUp() override { TMensajeria::Instance().SetSink(&sink); }
    void TearDown() override { TMensajeria::Instance().SetSink(nullptr); }
    THeadlessMessageSink sink;
};

TEST_F(EncriptadorXOQTest, DecimalFormRoundTripsEveryLatin1Text)
{
    const QString textos[] = {QString(),
                              "a",
                              "Pw1",
                              "contraseña ÁÉÍÓÚ ü ÿ",
                              "123456789012345",
                              QString(QChar(0x01)) + QChar(0xFF) + "=;|\"'"};
    for (const QString& texto : textos) {
        QString encriptado;
        ASSERT_TRUE(EncriptarTextoXOQ(texto, {}, encriptado)) << texto.toStdString();
        EXPECT_EQ(encriptado.size(), texto.size() * 3);
        for (const QChar c : encriptado)
            EXPECT_TRUE(c.isDigit());
        QString claro;
        DesencriptarTextoXOQ(encriptado, claro);
        EXPECT_EQ(claro, texto);
    }
    EXPECT_TRUE(sink.Shown().isEmpty());
}

TEST_F(EncriptadorXOQTest, FirstCharacterPairsWithSecondKeyCharacter)
{
    // Written by the same key in other programs: it must stay stable.
    QString encriptado;
    ASSERT_TRUE(EncriptarTextoXOQ("Pw1", {}, encriptado));
    EXPECT_EQ(encriptado, "038064018");
    QString hex;
    ASSERT_TRUE(EncriptarTextoXOQ("Pw1", "HEX", hex));
    EXPECT_EQ(hex, "264012");
    // The key repeats every six characters.
    QString siete;
    ASSERT_TRUE(EncriptarTextoXOQ("PPPPPPP", {}, siete));
    EXPECT_EQ(siete.mid(0, 3), siete.mid(18, 3));
    EXPECT_NE(siete.mid(0, 3), siete.mid(3, 3));
}

TEST_F(EncriptadorXOQTest, TextOutsideLatin1IsRefusedWithAMessage)
{
    QString encriptado = "previo";
    EXPECT_FALSE(EncriptarTextoXOQ("clave€", {}, encriptado));
    EXPECT_TRUE(encriptado.isEmpty());
    ASSERT_EQ(sink.Shown().size(), 1);
    EXPECT_EQ(sink.Shown()[0].kind, "A");
    EXPECT_TRUE(sink.Shown()[0].text.contains("contraseña"));
    EXPECT_FALSE(sink.Shown()[0].text.contains("clave€")); // the secret is never shown

    sink.Clear();
    EXPECT_FALSE(EncriptarTextoXOQ("Ш", "Silenciosa", encriptado));
    EXPECT_TRUE(sink.Shown().isEmpty());
    EXPECT_FALSE(TEncriptadorXOQ::EsEncriptable("日本"));
    EXPECT_TRUE(TEncriptadorXOQ::EsEncriptable("ñ"));
}

TEST_F(EncriptadorXOQTest, HexadecimalFormHasNoLimit)
{
    QString hex;
    ASSERT_TRUE(EncriptarTextoXOQ("€", "HEX", hex));
    EXPECT_EQ(hex, QString::number(0x20AC ^ 'v', 16).toUpper());
}

TEST_F(EncriptadorXOQTest, MalformedScrambledTexts)
{
    struct Caso {
        QString entrada;
        QString esperado;
    };
    const Caso casos[] = {
        {"", ""},
        {"0", ""},
        {"03", ""},
        {"03806401", "Pw"},           // leftover characters are ignored
        {"abc", QString(QChar('v'))}, // not a number: 0, gives the key character
        {"038abc018", QString("P") + QChar('7') + QChar('1')},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(TEncriptadorXOQ::Desencriptar(caso.entrada), caso.esperado)
            << caso.entrada.toStdString();
}

} // namespace
