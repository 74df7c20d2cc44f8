// Fiscal formatting, the TicketBAI identifier and QR text, the [TBAI] settings and the
// submission-state rules: values without a database.
#include "support/HerramientasExternas.h"
#include "tax/services/ConfiguracionTBAI.h"
#include "tax/services/FormatoFiscal.h"
#include "tax/services/IdentificadorTBAI.h"
#include "tax/services/SituacionTBAI.h"

#include <gtest/gtest.h>

using namespace formatofiscal;

// The locale is changed before any formatting, so a formatter that took its decimal separator or
// digit grouping from the locale would fail here.
TEST(FormatoFiscal, AmountsRatesAndTextsIgnoreTheLocale)
{
    FijarLocaleEspanol();
    // Halves round away from zero on the decimal value, not on the binary one. The double nearest
    // to 2.675 lies slightly below it, yet the expected text is "2.68", and "-2.68" for the
    // negative. A value that rounds to zero loses its sign: -0.004 gives "0.00", never "-0.00".
    // Large amounts carry no thousands separator.
    const struct {
        double valor;
        const char* importe;
    } importes[] = {{1234.5, "1234.50"}, {-0.126, "-0.13"}, {0, "0.00"},
                    {2.675, "2.68"},     {-2.675, "-2.68"}, {1234567.891, "1234567.89"},
                    {-0.004, "0.00"},    {0.005, "0.01"},   {-1e9, "-1000000000.00"}};
    for (const auto& c : importes)
        EXPECT_EQ(FormatearImporte(TImporte::DeDouble(c.valor)), QString::fromLatin1(c.importe))
            << c.valor;
    EXPECT_EQ(FormatearPorcentaje(TImporte(21)), "21.00");
    EXPECT_EQ(FormatearPorcentaje(TImporte::DeDouble(5.2)), "5.20");
    // Only the ampersand and the angle brackets are replaced; the next check shows both kinds of
    // quote left as they are. That is enough for element content, but not for an attribute value.
    EXPECT_EQ(FormatearTexto("A & B <C>"), "A &amp; B &lt;C&gt;");
    EXPECT_EQ(FormatearTexto("O'Neil \"x\""), "O'Neil \"x\"");
}

// In version 1.2 a quantity is written with two decimals. One that needs more is multiplied by a
// power of ten and its unit price divided by the same power, so that their product holds. Any
// other version tried here writes both numbers with eight decimals, unscaled.
TEST(FormatoFiscal, DetailNumbersByVersion)
{
    FijarLocaleEspanol();
    // For 0.125 units at 8 the scale is 10: the texts become 1.25 and 0.80000, and both pairs
    // multiply to 1. The scaled price of that row has five decimals, where the unscaled rows have
    // eight. 1.5 already fits two decimals and is not scaled, and a negative quantity keeps its
    // sign while the price stays positive.
    const struct {
        const char* version;
        double cantidad;
        double importe;
        const char* textoCantidad;
        const char* textoImporte;
    } casos[] = {
        {"1.2", 3, 10.5, "3.00", "10.50000000"},
        {"1.2", 0.125, 8, "1.25", "0.80000"},
        {"1.2", 1.5, 2, "1.50", "2.00000000"},
        {"1.2", 1.0000000001, 80, "1000000.00", "0.00008000"}, // ten decimals: scaled by 10^6
        {"1.2", -2, 3, "-2.00", "3.00000000"},
        {"1.2", 0, 0, "0.00", "0.00000000"},
        {"1.2", 1e6, 1, "1000000.00", "1.00000000"},
        {"1.2", -0.5, 4, "-0.50", "4.00000000"},
        {"1.1", 3, 10.5, "3.00000000", "10.50000000"},
        {"", 0.125, 8, "0.12500000", "8.00000000"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(FormatearCantidad(c.version, c.cantidad), QString::fromLatin1(c.textoCantidad))
            << c.version << " " << c.cantidad;
        // The price formatter is given the quantity too, because the scale comes from the
        // quantity's decimals. Changing the scaling in one of the two functions alone would break
        // the product.
        EXPECT_EQ(FormatearImporteUnitario(c.version, c.cantidad, c.importe),
                  QString::fromLatin1(c.textoImporte))
            << c.version << " " << c.cantidad;
    }
}

TEST(IdentificadorTBAI, CheckDigitsAgreeWithTheStandardCrc8)
{
    // 244 is 0xF4, the published check value of CRC-8 for the text "123456789". The digits are
    // written in decimal, not in hexadecimal.
    EXPECT_EQ(identificadortbai::CalcularCRC8("123456789"), "244");
    EXPECT_EQ(identificadortbai::CalcularCRC8(""), "000");
    // The same texts through an implementation nobody here wrote (python3-crcmod "crc-8").
    const QStringList textos = {"TBAI-B12345678-050324-TicketBAIDemo-",
                                "https://batuz.eus/QRTBAI/?id=x&s=5&nf=12&i=121.00",
                                QString::fromUtf8("Peña ñ €")};
    // The script computes over the UTF-8 bytes of its argument and pads to three digits. The last
    // text has characters of two and three bytes, so a checksum taken over UTF-16 units or Latin-1
    // bytes would differ from it.
    const QString programa = "import sys,crcmod.predefined as p; "
                             "print('%03d' % p.mkCrcFun('crc-8')(sys.argv[1].encode('utf-8')))";
    for (const QString& t : textos) {
        // The Debian package lives in the system's Python, which may not be first on the path.
        TResultadoHerramienta r = EjecutarHerramienta("python3", {"-c", programa, t});
        if (r.Codigo != 0)
            r = EjecutarHerramienta("/usr/bin/python3", {"-c", programa, t});
        TV_REQUIERE(r.Codigo == 0, "python3-crcmod is not installed");
        // print ends its output with a line break, which trimmed() takes off before the
        // comparison.
        EXPECT_EQ(identificadortbai::CalcularCRC8(t), QString::fromLatin1(r.Salida).trimmed())
            << qPrintable(t);
    }
}

// The body has 36 characters: "TBAI-" (5), tax number (9), dash, date as ddMMyy (6), dash, start
// of the signature (13), dash. Three check digits complete the 39.
TEST(IdentificadorTBAI, IdentifierHas39CharactersWithPaddingAndCuts)
{
    // Short fields are padded with blanks on the left and long ones are cut on the right.
    // "12345678" gets one blank to reach nine characters and "short" gets eight to reach thirteen,
    // while "ESB12345678" keeps its first nine characters.
    const struct {
        const char* nif;
        const char* firma;
        const char* cuerpo;
    } casos[] = {
        {"B12345678", "TicketBAIDemo", "TBAI-B12345678-050324-TicketBAIDemo-"},
        {"12345678", "TicketBAIDemo", "TBAI- 12345678-050324-TicketBAIDemo-"},
        {"ESB12345678", "abcdefghijklmnopq", "TBAI-ESB123456-050324-abcdefghijklm-"},
        {"B12345678", "short", "TBAI-B12345678-050324-        short-"},
    };
    for (const auto& c : casos) {
        const QString id = identificadortbai::Identificador(c.nif, QDate(2024, 3, 5), c.firma);
        EXPECT_EQ(id.size(), 39);
        EXPECT_EQ(id.left(36), QString::fromLatin1(c.cuerpo));
        // The check digits cover the whole body, including its blanks and its last dash, so
        // padding has to happen before they are computed.
        EXPECT_EQ(id.mid(36), identificadortbai::CalcularCRC8(id.left(36)));
    }
}

TEST(IdentificadorTBAI, QrTextEncodesOnlyTheIdentifier)
{
    // Reserved characters and the percent sign are encoded, while the blank and the accented
    // letter pass through unchanged.
    EXPECT_EQ(identificadortbai::CodificarURL("a+b/c=d %é!#$&'()*,:;?[]"),
              "a%2Bb%2Fc%3Dd %25é%21%23%24%26%27%28%29%2A%2C%3A%3B%3F%5B%5D");
    // The signature given has 16 characters, of which the identifier keeps 13, "AB+/=cdefghij".
    // Those include the three characters of base64 that need encoding in a URL.
    const QString id = identificadortbai::Identificador("B12345678", QDate(2024, 3, 5),
                                                        "AB+/=cdefghijXYZ");
    ASSERT_TRUE(id.contains("AB+/=cdefghij"));
    const QString qr = identificadortbai::TextoQR("https://qr.example/qr/", id, "5", "12", "121.00");
    // The address goes in as it stands and only the identifier is encoded. The expected text is
    // built by hand up to the amount because the final "cr" value is the checksum of exactly that
    // text, address and encoded identifier included.
    const QString sinCr = "https://qr.example/qr/?id=" + identificadortbai::CodificarURL(id) +
                          "&s=5&nf=12&i=121.00";
    EXPECT_TRUE(qr.contains("AB%2B%2F%3Dcdefghij"));
    EXPECT_EQ(qr, sinCr + "&cr=" + identificadortbai::CalcularCRC8(sinCr));
    // An authority outside the provinces has no address: the text begins with "?id=".
    EXPECT_TRUE(identificadortbai::TextoQR({}, id, {}, "712", {}).startsWith("?id="));
}

TEST(ConfiguracionTBAI, ModeSuffixAndSecondTestSwitch)
{
    const QString tbai = "[TBAI]\r\nModo=Pruebas\r\nURLAlta=https://prod\r\n"
                         "URLAltaPruebas=https://test\r\nVersion=1.2\r\nURLPoliticaFirma=pol\r\n"
                         "HashPoliticaFirma=h\r\n";
    const TConfiguracionTBAI pruebas(tbai, "Araba");
    // In this mode the value comes from the key with the suffix "Pruebas". The calls with true
    // return what is stored under the plain key; the memo has no "VersionPruebas".
    EXPECT_EQ(pruebas.GetParametroTBAI("URLAlta", false), "https://test");
    EXPECT_EQ(pruebas.GetParametroTBAI("Version", true), "1.2");
    EXPECT_EQ(pruebas.GetParametroTBAI("URLPoliticaFirma", true), "pol");
    EXPECT_EQ(pruebas.GetParametroTBAI("HashPoliticaFirma", true), "h");
    QString real = tbai;
    // Only the mode changes and both addresses stay in the memo, so the different answer can come
    // from nothing but the mode.
    real.replace("Modo=Pruebas", "Modo=Real");
    EXPECT_EQ(TConfiguracionTBAI(real, "Araba").GetParametroTBAI("URLAlta", false), "https://prod");
    // Without a [TBAI] section the memo is one section.
    EXPECT_EQ(TConfiguracionTBAI("URLAlta=https://x\r\n", "Araba").GetParametroTBAI("URLAlta", false),
              "https://x");
    // "Modo=Pruebas" in [SDH] switches the software block and the Araba QR address, not the
    // [TBAI] addresses.
    const QString memo = "[TBAI]\r\nURLAlta=https://prod\r\nURLQRAraba=https://a/\r\n"
                         "URLQRArabaPruebas=https://pa/\r\nLicenciaTBAI=LIC\r\n"
                         "LicenciaTBAIPruebasAraba=LICA\r\nNombreSoftware=Tarvelo\r\n"
                         "[SDH]\r\nModo=Pruebas\r\n";
    const TConfiguracionTBAI sdh(memo, "Araba");
    EXPECT_EQ(sdh.GetParametroTBAI("URLAlta", false), "https://prod");
    EXPECT_TRUE(sdh.EsModoPruebas());
    EXPECT_EQ(sdh.DireccionQR(), "https://pa/");
    // The key of the test licence ends in the name of the authority: for "Araba" the value is
    // taken from LicenciaTBAIPruebasAraba and not from LicenciaTBAI.
    EXPECT_EQ(sdh.Software().Licencia, "LICA");
    EXPECT_EQ(TConfiguracionTBAI(memo, "AEAT").Software().ConLicencia, false);
    // Removing the line leaves the [SDH] section in place but without a mode, and the address
    // falls back to the plain key.
    EXPECT_EQ(TConfiguracionTBAI(QString(memo).remove("Modo=Pruebas"), "Araba").DireccionQR(),
              "https://a/");
    EXPECT_EQ(TConfiguracionTBAI(memo, "SDH").DireccionQR(), "");
}

TEST(SituacionTBAI, AnswerRules)
{
    using namespace situaciontbai;
    EXPECT_EQ(SituacionEnvio("Enviar", "00", {}), "Enviado-Correcto");
    EXPECT_EQ(SituacionEnvio("Enviar", "00", {"010", "011"}), "Enviado-Parcial");
    // A duplicate is settled by asking the authority, never left pending to be posted again.
    EXPECT_EQ(SituacionEnvio("Enviar", "01", {"005"}), "Duplicado - pendiente de verificar");
    EXPECT_EQ(SituacionEnvio("Anular", "01", {"005"}), "Duplicado - pendiente de verificar");
    // The error code decides between two outcomes of the same rejection "01": with "001" the
    // record stays pending, with "020" it is marked as wrong.
    EXPECT_EQ(SituacionEnvio("Enviar", "01", {"001"}), "Pendiente");
    EXPECT_EQ(SituacionEnvio("Enviar", "01", {"020"}), "Enviado-Incorrecto");
    EXPECT_EQ(SituacionEnvio("Anular", "00", {}), "Anulado-Correcto");
    // Even under the answer code "00", an error "006" keeps a cancellation pending.
    EXPECT_EQ(SituacionEnvio("Anular", "00", {"006"}), "Pendiente");
    // The state before the correction matters here: the same rejection leaves a record that was
    // never accepted as it was, but turns an accepted one into "Modificado-Incorrecto".
    EXPECT_EQ(SituacionZuzendu("Enviado-Incorrecto", false, "01", {"020"}), "Enviado-Incorrecto");
    EXPECT_EQ(SituacionZuzendu("Enviado-Correcto", false, "01", {"020"}), "Modificado-Incorrecto");
    EXPECT_EQ(SituacionZuzendu("Enviado-Correcto", false, "00", {}), "Modificado-Correcto");
    // The flag chooses the family of the result: "Anulado-" when true, "Modificado-" when false.
    EXPECT_EQ(SituacionZuzendu("Enviado-Correcto", true, "00", {"010"}), "Anulado-Parcial");
    // Error "007" is the exception among these rejections: the previous state is kept, not
    // replaced by a "Modificado-" one.
    EXPECT_EQ(SituacionZuzendu("Enviado-Correcto", false, "01", {"007"}), "Enviado-Correcto");
}

// Dates and times of a record: days, months and hours of one digit padded, a short year padded
// to four, no date or no time as the record writes it.
TEST(FormatoFiscal, DatesAndTimesOfARecord)
{
    FijarLocaleEspanol();
    // 30-12-1899 is written like any other date and not taken as a missing one. Only an invalid
    // QDateTime gives an empty date, and even then its time is "00:00:00".
    const struct {
        QDateTime valor;
        const char* fecha;
        const char* hora;
    } casos[] = {
        {QDateTime(QDate(2024, 10, 3), QTime(9, 5, 7)), "03-10-2024", "09:05:07"},
        {QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)), "31-12-2024", "23:59:59"},
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), "30-12-1899", "00:00:00"},
        {QDateTime(QDate(987, 1, 2), QTime(12, 0)), "02-01-0987", "12:00:00"},
        {QDateTime(), "", "00:00:00"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(FormatearFecha(c.valor), QString::fromLatin1(c.fecha)) << c.fecha;
        EXPECT_EQ(FormatearHora(c.valor), QString::fromLatin1(c.hora)) << c.hora;
    }
}
