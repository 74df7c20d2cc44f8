// The Zove Net party register and preferences on both engines: byte-exact documents (CDATA
// split at "]]>", other values escaped), the tax-id test, the files with byte-order mark and
// CR LF that xmllint accepts, and the transfer called with its protocol.
#include "FacturacionFixture.h"

#include "support/HerramientasExternas.h"
#include "support/TempFolder.h"

#include <QFile>

// Generates the customer register and the preferences document, writes them to a temporary folder
// and compares text and file bytes exactly. Two hooks shared by the whole program stand in for the
// manifest and the transfer: the first notes protocol and path in `envios`, the second answers
// "1", so nothing leaves the machine. SetUp installs them after the base fixture is ready and
// TearDown clears them again. Each document test first checks the generated text, then sends it
// and checks the files and the recorded transfer.
class DatosZoveNetTest : public FacturacionTest
{
protected:
    void SetUp() override
    {
        FacturacionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla("PARAODET");
        // Points the program's document folder at the temporary one, which is where Archivo then
        // looks for the files.
        Ejecutar("INSERT INTO PARAODET (IdRegistro, CarpetaDocumentosZOVENET) VALUES (1, ?)", {carpeta.Path()});
        TMDFacturacion::ZoveNet().GetManifestZoveNet = [this](const QString& protocolo, const QString& archivo,
                                                              const QString&, const QString&, const QString&,
                                                              const QDateTime&, const QString&) {
            // Protocol and path are kept as one string, so a single list comparison checks the
            // number of transfers, their order and their contents.
            envios << protocolo + "|" + archivo;
            return QString("<zneManifest/>");
        };
        TMDFacturacion::ZoveNet().EnviarArchivoZoveNet = [](const QString&, const QString&, QString&) {
            return QString("1");
        };
    }
    void TearDown() override
    {
        // The manifest hook captures `this`; left installed, it would refer to a fixture that no
        // longer exists once the test ends.
        TMDFacturacion::ZoveNet() = {};
        FacturacionTest::TearDown();
    }
    QByteArray Archivo(const QString& nombre)
    {
        // Opened without text mode so that CR LF reaches the comparison unchanged. The check on
        // opening also matters when two files are compared, since two unreadable ones would both
        // give empty bytes and look equal.
        QFile f(carpeta.File(nombre));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(nombre);
        return f.readAll();
    }
    TTempFolder carpeta;
    QStringList envios;
};

TEST_P(DatosZoveNetTest, CIFValido)
{
    // The refused values with a hyphen, space, dot or slash have the same nine characters as the
    // valid first one, so it is the separator that rules them out. A country prefix is accepted.
    const struct
    {
        const char* cif;
        bool valido;
    } casos[] = {{"B12345678", true}, {"B1234-678", false}, {"B1234 678", false}, {"12345678", false},
                 {"B.2345678", false}, {"B/2345678", false}, {"ESB12345678", true}};
    for (const auto& c : casos)
        EXPECT_EQ(TMDFacturacion::EsCIFValido(c.cif), c.valido) << c.cif;
}

TEST_P(DatosZoveNetTest, RegistroDeClientesExacto)
{
    // Each customer covers one rule: 1 has an e-mail and a mailbox number, 2 has no RazonSocial
    // and falls back on Nombre, and its paper invoices keep its e-mail out, 3 has a tax id that is
    // refused, and 4 lies beyond the upper bound.
    Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, RazonSocial, CIF, Instrucciones, CadenaConexionEDI) VALUES "
             "(1, 'Uno', 'A]]>B & C', 'B12345678', ?, 'NumeroBuzonPVA=8412345678901'), "
             "(2, 'Dos', '', 'A87654321', 'TipoEmisionFactura=Papel\r\nEMailEnvioFactura=no@d.test', ''), "
             "(3, 'Tres', 'Tres SA', 'X-1', '', ''), (4, 'Cuatro', 'Cuatro SA', 'B11111111', '', '')",
             {QString("TipoEmisionFactura=E-Mail ZNE\r\nEMailEnvioFactura=f&a@uno.test")});
    // "]]>" would close a CDATA section early, so it is cut after "]]" and a new section begins
    // with ">". The & stays as it is inside CDATA but becomes &amp; in the e-mail element.
    const QString esperado = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                             "<zneBulkPartiesRegister>\r\n"
                             "  <party id=\"B12345678\">\r\n"
                             "    <name><![CDATA[A]]]]><![CDATA[>B & C]]></name>\r\n"
                             "    <emailAddress>f&amp;a@uno.test</emailAddress>\r\n"
                             "    <ean13>8412345678901</ean13>\r\n"
                             "  </party>\r\n"
                             "  <party id=\"A87654321\">\r\n"
                             "    <name><![CDATA[Dos]]></name>\r\n"
                             "  </party>\r\n"
                             "</zneBulkPartiesRegister>";
    const QString datos = facturacion->GetDatosClienteZNE("1", "3");
    EXPECT_EQ(datos, esperado);
    // Only customers without a plausible tax id, or a bound that is no number: no document.
    EXPECT_EQ(facturacion->GetDatosClienteZNE("3", "3"), "");
    EXPECT_EQ(facturacion->GetDatosClienteZNE("1 OR 1=1", "3"), "");
    // An empty answer means success. It is fatal here because the file is read next.
    ASSERT_EQ(facturacion->EnviarDatosClienteZNE(datos), "");
    const QByteArray archivo = Archivo("BulkParties.xml");
    // The byte-order mark and the final CR LF are added on writing; the generated text has
    // neither.
    EXPECT_EQ(archivo, "\xEF\xBB\xBF" + esperado.toUtf8() + "\r\n");
    EXPECT_EQ(EjecutarHerramienta("xmllint", {"--noout", carpeta.File("BulkParties.xml")}).Codigo, 0);
    EXPECT_EQ(envios, QStringList({"BULK_PARTIES|" + carpeta.File("BulkParties.xml")}));
}

TEST_P(DatosZoveNetTest, PreferenciasConYSinIdiomas)
{
    // French has a subject and a body but no sender, and that is enough to leave the language out.
    // The empty last two arguments likewise produce no variable.
    const QString sinIdiomas = TMDFacturacion::GetDatosConfiguracionZNE(
        "de@e.test", "Factura", "Adjunto\r\nla factura", "", "", "", "", "", "", "", "Facture", "Ci-joint", "CLAVE",
        "", "");
    EXPECT_EQ(sinIdiomas, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                          "<znePreferences>\r\n"
                          "  <variable key=\"pdf_mail.from\"><![CDATA[de@e.test]]></variable>\r\n"
                          "  <variable key=\"pdf_mail.subject\"><![CDATA[Factura]]></variable>\r\n"
                          "  <variable key=\"pdf_mail.body\"><![CDATA[Adjunto\r\nla factura]]></variable>\r\n"
                          "  <variable key=\"certificate.public_key\"><![CDATA[CLAVE]]></variable>\r\n"
                          "</znePreferences>");
    const QString conIdiomas = TMDFacturacion::GetDatosConfiguracionZNE(
        "de@e.test", "F", "C", "es@e.test", "Factura", "Cuerpo", "en@e.test", "Invoice", "Body ]]> & <x>", "", "", "",
        "CLAVE", "8412345678901", "Info");
    // A language's variables take its code as a suffix to the key, as in pdf_mail.from@ES.
    EXPECT_TRUE(conIdiomas.contains("  <variable key=\"pdf_mail.from@ES\"><![CDATA[es@e.test]]></variable>\r\n"));
    EXPECT_TRUE(conIdiomas.contains(
        "  <variable key=\"pdf_mail.body@EN\"><![CDATA[Body ]]]]><![CDATA[> & <x>]]></variable>\r\n"));
    EXPECT_FALSE(conIdiomas.contains("@FR"));
    // The information text comes before the ean13 in the document, the reverse of the argument
    // order.
    EXPECT_TRUE(conIdiomas.endsWith("  <variable key=\"trafficlight.body\"><![CDATA[Info]]></variable>\r\n"
                                    "  <variable key=\"ean13\"><![CDATA[8412345678901]]></variable>\r\n"
                                    "</znePreferences>"));
    // The time is passed in, not read from the clock, so the name of the copy can be predicted:
    // 9:30:15 becomes 093015, with its leading zero.
    const QDateTime ahora(QDate(2026, 3, 5), QTime(9, 30, 15));
    EXPECT_EQ(TMDFacturacion::NombreCopiaPreferencias(ahora), "Preferences-2026-03-05-093015.xml");
    ASSERT_EQ(facturacion->EnviarDatosConfiguracionZNE(conIdiomas, ahora), "");
    EXPECT_EQ(Archivo("Preferences.xml"), "\xEF\xBB\xBF" + conIdiomas.toUtf8() + "\r\n");
    // The dated copy must match the current file byte for byte.
    EXPECT_EQ(Archivo("Preferences-2026-03-05-093015.xml"), Archivo("Preferences.xml"));
    EXPECT_EQ(EjecutarHerramienta("xmllint", {"--noout", carpeta.File("Preferences.xml")}).Codigo, 0);
    // Just the undated file is transferred; the copy stays in the folder.
    EXPECT_EQ(envios, QStringList({"PREFERENCES|" + carpeta.File("Preferences.xml")}));
}

INSTANTIATE_FOR_ENGINES(DatosZoveNetTest);
