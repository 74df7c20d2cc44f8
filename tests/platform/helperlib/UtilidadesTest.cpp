/*
 * Tests file compression, the gateway signature, schema validation and certificate status checks,
 * mostly against independent programs: gzip, openssl and xmllint. The compression and validation
 * methods return an empty string for success and a message otherwise, while the signature method
 * returns its value or a text that opens with Error:. The certificate tests build a small
 * authority with openssl and place its certificates in the test store. Their steps depend on one
 * another: issue, install, revoke, publish the revocation, then ask.
 */
#include "ArchivosPrueba.h"
#include "CertificadosPrueba.h"

#include "platform/helperlib/TbcGZIP.h"
#include "platform/helperlib/TbcUtilidades.h"
#include "support/SchemaCheck.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>


// ---------------------------------------------------------------------------------------------
// gzip

TEST(GZIP, CompressedFilesPassTheGzipCommandAndComeBackEqual)
{
    TTempFolder t;
    // Each of the 300 KiB is filled with a value from 0 to 7, three random bits out of eight, so
    // about 112 KiB must remain after compression. The content differs on every run.
    QByteArray grande(300 * 1024, '\0');
    for (char& c : grande)
        c = char(QRandomGenerator::global()->bounded(0, 8)); // compressible but not trivial
    // Empty input must still give a valid gzip file, and the pair \xc3\xb1, one letter in UTF-8,
    // must come back as the same two bytes.
    const QByteArray contenidos[] = {QByteArray(), QByteArray("<LROE>\xc3\xb1</LROE>\n"), grande};
    for (const QByteArray& contenido : contenidos) {
        Escribir(t.File("origen.xml"), contenido);
        TbcGZIP gz;
        EXPECT_EQ(gz.ComprimirArchivo(t.File("origen.xml"), t.File("origen.xml.gz")), QString());
        // gzip -t checks the stored checksum and length, and -dc writes the content to standard
        // output. Together they judge the compressed file without help from DescomprimirArchivo,
        // so an error common to both directions cannot hide.
        EXPECT_EQ(EjecutarHerramienta("gzip", {"-t", t.File("origen.xml.gz")}).Codigo, 0);
        EXPECT_EQ(EjecutarHerramienta("gzip", {"-dc", t.File("origen.xml.gz")}).Salida, contenido);
        // From the second round on, the compressed file and vuelta.xml already exist, so both
        // methods must replace what is there.
        EXPECT_EQ(gz.DescomprimirArchivo(t.File("origen.xml.gz"), t.File("vuelta.xml")), QString());
        EXPECT_EQ(Leer(t.File("vuelta.xml")), contenido);
    }
}

TEST(GZIP, ReadsFilesOfTheGzipCommandIncludingSeveralMembers)
{
    TTempFolder t;
    Escribir(t.File("a.txt"), "primera parte\n");
    Escribir(t.File("b.txt"), "segunda parte\n");
    // Option -k keeps the originals and puts a.txt.gz and b.txt.gz beside them.
    EjecutarHerramienta("gzip", {"-k", t.File("a.txt"), t.File("b.txt")});
    // The gzip format lets members follow one another in a file, and the content is that of all of
    // them joined. A reader that stopped at the first end mark would return just the first part.
    Escribir(t.File("ab.gz"), Leer(t.File("a.txt.gz")) + Leer(t.File("b.txt.gz")));
    EXPECT_EQ(TbcGZIP().DescomprimirArchivo(t.File("ab.gz"), t.File("ab.txt")), QString());
    EXPECT_EQ(Leer(t.File("ab.txt")), "primera parte\nsegunda parte\n");
}

TEST(GZIP, FailuresBeginWithErrorAndLeaveNoTarget)
{
    TTempFolder t;
    Escribir(t.File("no-gzip.gz"), "esto no es gzip");
    Escribir(t.File("a.txt"), "abc");
    EjecutarHerramienta("gzip", {"-k", t.File("a.txt")});
    // A gzip member ends in eight bytes, checksum and length. Cutting six leaves all the
    // compressed data and two bytes of that trailer, so abc could still be unpacked in full, and
    // the cut shows up only when the end is checked.
    Escribir(t.File("cortado.gz"), Leer(t.File("a.txt.gz")).chopped(6));
    TbcGZIP gz;
    EXPECT_TRUE(gz.DescomprimirArchivo(t.File("no-gzip.gz"), t.File("x")).startsWith("Error:"));
    EXPECT_TRUE(gz.DescomprimirArchivo(t.File("cortado.gz"), t.File("y")).startsWith("Error:"));
    EXPECT_TRUE(gz.ComprimirArchivo(t.File("falta.txt"), t.File("z")).startsWith("Error:"));
    // The source exists here; the missing target folder causes the failure.
    EXPECT_TRUE(
        gz.ComprimirArchivo(t.File("a.txt"), t.File("no/existe/z.gz")).startsWith("Error:"));
    // A failed call must not leave a partial file that a later step could take for a finished one.
    EXPECT_FALSE(QFile::exists(t.File("x")) || QFile::exists(t.File("y")) ||
                 QFile::exists(t.File("z")));
}

// ---------------------------------------------------------------------------------------------
// Gateway signature

TEST(Utilidades, GatewaySignatureMatchesOpensslComputation)
{
    TTempFolder t;
    const QString clave = "sq7HjrUOBfKmC576ILgskD5srU870gJ7";
    // Thirty-two base64 characters decode to 24 bytes, the key size of triple DES, and openssl's
    // -K wants them as 48 hex digits.
    const QByteArray claveHex = QByteArray::fromBase64(clave.toLatin1()).toHex();
    const struct {
        QString pedido;
        QString datos;
    } casos[] = {{"1446068581", "<DATOSENTRADA><DS_MERCHANT_AMOUNT>145</DS_MERCHANT_AMOUNT>"
                                "</DATOSENTRADA>"},
                 {"12345678", "eyJEU19NRVJDSEFOVF9BTU9VTlQiOiIxNDUifQ=="},
                 {"P\xc3\xb1", "á"}};
    for (const auto& c : casos) {
        QByteArray pedido = c.pedido.toUtf8();
        // Fills the order number with zero bytes up to a multiple of 8, the DES block size.
        // 1446068581 has 10 bytes and gets 6. 12345678 has 8 and gets none because of the outer %
        // 8, without which it would gain a whole block. The last one has 3 bytes, since its second
        // letter takes two in UTF-8, and gets 5.
        pedido.append(QByteArray((8 - pedido.size() % 8) % 8, '\0'));
        Escribir(t.File("pedido.bin"), pedido);
        Escribir(t.File("datos.txt"), c.datos.toUtf8());
        // First step: encrypting the order number under the shared key gives a separate key for
        // each order. Option -nopad stops openssl from adding padding of its own, so the length
        // must already be a multiple of 8.
        const auto clave3 = EjecutarHerramienta("openssl", {"enc", "-des-ede3-cbc", "-K", claveHex,
                                                            "-iv", "0000000000000000", "-nopad",
                                                            "-in", t.File("pedido.bin")});
        ASSERT_EQ(clave3.Codigo, 0);
        // Second step: HMAC-SHA256 over the data with the derived key, passed in hex because it is
        // raw bytes. Option -binary returns the 32 raw bytes of the digest, so the base64 below
        // encodes those and not their hex text.
        const auto mac = EjecutarHerramienta(
            "openssl", {"dgst", "-sha256", "-mac", "HMAC", "-macopt",
                        "hexkey:" + clave3.Salida.toHex(), "-binary", t.File("datos.txt")});
        EXPECT_EQ(TbcUtilidades().CalcularSHA256(c.datos, c.pedido, clave),
                  QString::fromLatin1(mac.Salida.toBase64()));
    }
    // An unusable key gives an error text in place of the signature, so callers must look for the
    // prefix before they use the value.
    EXPECT_TRUE(TbcUtilidades().CalcularSHA256("x", "1", "corta").startsWith("Error:"));
}

// ---------------------------------------------------------------------------------------------
// Schema validation

class Esquemas : public ::testing::Test
{
protected:
    // The program's own layout: every schema in one folder "XSD".
    void SetUp() override
    {
        QDir().mkpath(xsd());
        // Flattens two source folders into one. QFile::copy does not overwrite, so if a name
        // occurred in both, the file from ticketbai would stay.
        for (const char* sub : {"ticketbai", "xmldsig"})
            for (const QFileInfo& f :
                 QDir(schemacheck::ReferenceDir() + "/" + sub).entryInfoList({"*.xsd"}))
                QFile::copy(f.absoluteFilePath(), xsd() + "/" + f.fileName());
    }
    QString xsd() const { return t.File("XSD"); }
    TTempFolder t;
};

TEST_F(Esquemas, AgreesWithXmllintOnPublishedSamples)
{
    // The first two rows pair a signed sample with its unsigned twin, and the next two try one
    // invoice under two schema versions with opposite outcomes. A validator that accepted or
    // refused everything could not satisfy the table.
    const struct {
        const char* muestra;
        const char* esquema;
        bool valido;
    } casos[] = {
        {"Example_bizkaia_TicketBAI_79732487C_A2022_0399_signed.xml", "ticketBaiV1-2.xsd", true},
        {"Example_bizkaia_TicketBAI_79732487C_A2022_0399.xml", "ticketBaiV1-2.xsd", false},
        {"TBAI_alta_faktura.xml", "ticketBaiV1-2.xsd", false},
        {"TBAI_alta_faktura.xml", "ticketBaiV1-2-1.xsd", true},
        // Imports "ticketBaiV1-2-2.xsd", published as "ticketbaiv1-2-2.xsd".
        {"ZuzenduModificar_Adibidea_Ejemplo.xml", "zuzendualta_ticketbaiv1-2-2.xsd", true},
    };
    for (const auto& c : casos) {
        const QString muestra = schemacheck::SampleFile(c.muestra);
        const QString r =
            TbcUtilidades().ValidarXMLConEsquema(muestra, xsd() + "/" + c.esquema, xsd());
        // An empty result means valid, so isEmpty is compared directly with the expected verdict.
        EXPECT_EQ(r.isEmpty(), c.valido) << c.muestra << " " << r.toStdString();
        // xmllint gives a second opinion on the ticketBai rows. The last row's schema begins with
        // zuzendualta, so it skips this block and rests on the expected value alone.
        if (QString(c.esquema).startsWith("ticketBai")) {
            EXPECT_EQ(schemacheck::ValidateWithXmllint(Leer(muestra),
                                                       schemacheck::TicketBaiXsd(c.esquema))
                          .isEmpty(),
                      c.valido)
                << c.muestra;
        }
    }
}

TEST_F(Esquemas, MessagesForBrokenFilesAndMissingSchemas)
{
    // The root element is not closed, so the text is not well-formed XML and must be refused
    // whatever the schema says.
    Escribir(t.File("roto.xml"), "<T:TicketBai xmlns:T=\"urn:ticketbai:emision\">");
    const QString roto = TbcUtilidades().ValidarXMLConEsquema(t.File("roto.xml"),
                                                              xsd() + "/ticketBaiV1-2.xsd", xsd());
    EXPECT_FALSE(roto.isEmpty());
    // The document is broken here as well, yet the message must name the absent schema.
    EXPECT_TRUE(TbcUtilidades()
                    .ValidarXMLConEsquema(t.File("roto.xml"), xsd() + "/no-existe.xsd", xsd())
                    .contains("no-existe.xsd"));
    // An element out of place is named in the message.
    Escribir(t.File("otro.xml"),
             "<T:TicketBai xmlns:T=\"urn:ticketbai:emision\"><Intruso/></T:TicketBai>");
    EXPECT_TRUE(TbcUtilidades()
                    .ValidarXMLConEsquema(t.File("otro.xml"), xsd() + "/ticketBaiV1-2.xsd", xsd())
                    .contains("Intruso"));
}

// ---------------------------------------------------------------------------------------------
// Certificate checks

TEST(Utilidades, ExpiryAndRevocationFromTheStore)
{
    TAlmacenPrueba almacen;
    TTempFolder ca;
    // A small authority with openssl: a certificate it issued, then revoked in a CRL.
    const auto run = [](const QStringList& a) { return EjecutarHerramienta("openssl", a).Codigo; };
    // The authority signs its own certificate and is valid for 30 days, longer than the 10 days of
    // the one it issues. Option -nodes leaves the key without a passphrase, so the later commands
    // run without a prompt.
    ASSERT_EQ(run({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", ca.File("ca.key"),
                   "-out", ca.File("ca.pem"), "-days", "30", "-subj", "/CN=CA Pruebas"}),
              0);
    ASSERT_EQ(run({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", ca.File("u.key"), "-out",
                   ca.File("u.csr"), "-subj", "/CN=Revocado"}),
              0);
    // Serial 77 identifies the certificate in the index and in the CRL later on, and the ten days
    // of validity feed the expiry check below.
    ASSERT_EQ(
        run({"x509", "-req", "-in", ca.File("u.csr"), "-CA", ca.File("ca.pem"), "-CAkey",
             ca.File("ca.key"), "-set_serial", "77", "-days", "10", "-out", ca.File("u.pem")}),
        0);
    // Installs the certificate, its key and the authority's certificate as one bundle in the user
    // folder, under the password that the test store uses.
    ASSERT_EQ(
        run({"pkcs12", "-export", "-in", ca.File("u.pem"), "-inkey", ca.File("u.key"), "-certfile",
             ca.File("ca.pem"), "-out", almacen.CarpetaUsuario() + "/revocado.p12", "-passout",
             "pass:" + TAlmacenPrueba::Clave()}),
        0);
    // constFirst needs a list that is not empty, so the bundle has to be in the store before this
    // point.
    const QString huella = TAlmacenCertificados::Huellas().constFirst();
    TbcUtilidades u;
    QDateTime caducidad;
    EXPECT_FALSE(u.EsCertificadoExpirado(huella, caducidad));
    // daysTo counts the midnights between two times, so ten days of validity give 10, or 9 when
    // the two times are expressed in different zones and fall on shifted dates.
    const qint64 dias = QDateTime::currentDateTime().daysTo(caducidad);
    EXPECT_TRUE(dias == 9 || dias == 10) << dias;
    // A thumbprint that the store does not know counts as expired, so an absent certificate leads
    // to refusal.
    EXPECT_TRUE(u.EsCertificadoExpirado(QString(40, 'C'), caducidad));
    // Before a CRL exists the answer is no. The same object must answer yes at the end of the
    // test, so it may not hold on to this first result.
    EXPECT_FALSE(u.EsCertificadoRevocado(huella));

    // openssl ca keeps its records of issued and revoked certificates in this file and needs it to
    // exist, even with no entries. The crlnumber file below supplies the number of the next CRL in
    // the same way.
    Escribir(ca.File("index.txt"), "");
    Escribir(
        ca.File("ca.cnf"),
        QStringLiteral("[ca]\ndefault_ca=d\n[d]\ndatabase=%1\ncrlnumber=%2\ndefault_md=sha256\n"
                       "default_crl_days=5\n")
            .arg(ca.File("index.txt"), ca.File("crlnumber"))
            .toUtf8());
    Escribir(ca.File("crlnumber"), "01\n");
    // Records serial 77 as revoked in index.txt. This must come before -gencrl, which builds its
    // list from that index.
    ASSERT_EQ(run({"ca", "-config", ca.File("ca.cnf"), "-cert", ca.File("ca.pem"), "-keyfile",
                   ca.File("ca.key"), "-revoke", ca.File("u.pem")}),
              0);
    // The CRL lands in the machine folder while the certificate sits in the user folder, so the
    // revocation check must look in both.
    ASSERT_EQ(run({"ca", "-config", ca.File("ca.cnf"), "-cert", ca.File("ca.pem"), "-keyfile",
                   ca.File("ca.key"), "-gencrl", "-out", almacen.CarpetaEquipo() + "/ca.crl"}),
              0);
    EXPECT_TRUE(u.EsCertificadoRevocado(huella));
}

TEST(Utilidades, RevocationAnsweredByTheOcspResponderOfTheCertificate)
{
    TAlmacenPrueba almacen;
    TTempFolder ca;
    // Listening without naming a port lets the system choose one. The socket is closed again so
    // that the responder can bind the same number, which must be known this early because it is
    // written into the certificates.
    QTcpServer libre; // a free loopback port for the responder
    ASSERT_TRUE(libre.listen(QHostAddress::LocalHost));
    const quint16 puerto = libre.serverPort();
    libre.close();
    const auto run = [](const QStringList& a) { return EjecutarHerramienta("openssl", a).Codigo; };
    ASSERT_EQ(run({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", ca.File("ca.key"),
                   "-out", ca.File("ca.pem"), "-days", "30", "-subj", "/CN=CA OCSP"}),
              0);
    // Puts the responder's address into each certificate as its authority information access
    // entry, from which the check learns where to ask.
    Escribir(
        ca.File("ext.cnf"),
        QStringLiteral("authorityInfoAccess=OCSP;URI:http://127.0.0.1:%1\n").arg(puerto).toUtf8());
    QStringList huellas;
    // The order of the names fixes the indexes used later: huellas[0] is the revoked certificate
    // and huellas[1] the one in force.
    for (const QString nombre : {"revocado", "vigente"}) {
        ASSERT_EQ(run({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", ca.File(nombre + ".key"),
                       "-out", ca.File(nombre + ".csr"), "-subj", "/CN=" + nombre}),
                  0);
        // The serials must differ, 90 for vigente and 91 for revocado, because the responder looks
        // certificates up by serial number.
        ASSERT_EQ(
            run({"x509", "-req", "-in", ca.File(nombre + ".csr"), "-CA", ca.File("ca.pem"),
                 "-CAkey", ca.File("ca.key"), "-set_serial", nombre == "vigente" ? "90" : "91",
                 "-days", "10", "-extfile", ca.File("ext.cnf"), "-out", ca.File(nombre + ".pem")}),
            0);
        ASSERT_EQ(run({"pkcs12", "-export", "-in", ca.File(nombre + ".pem"), "-inkey",
                       ca.File(nombre + ".key"), "-certfile", ca.File("ca.pem"), "-out",
                       almacen.CarpetaUsuario() + "/" + nombre + ".p12", "-passout",
                       "pass:" + TAlmacenPrueba::Clave()}),
                  0);
        // openssl prints a label, an equals sign and the digits in pairs; section('=', 1) keeps
        // what follows the sign. The colons between the pairs remain, so the store must accept a
        // thumbprint written that way.
        const auto r = EjecutarHerramienta("openssl", {"x509", "-in", ca.File(nombre + ".pem"),
                                                       "-noout", "-fingerprint", "-sha1"});
        huellas << QString::fromLatin1(r.Salida).trimmed().section('=', 1);
    }
    Escribir(ca.File("index.txt"), "");
    Escribir(ca.File("ca.cnf"),
             QStringLiteral("[ca]\ndefault_ca=d\n[d]\ndatabase=%1\ndefault_md=sha256\n")
                 .arg(ca.File("index.txt"))
                 .toUtf8());
    // This adds serial 91 to the index as revoked. openssl x509 writes nothing there when it
    // issues, so the responder has no entry for serial 90 and answers that its status is unknown,
    // which must not be read as revoked.
    ASSERT_EQ(run({"ca", "-config", ca.File("ca.cnf"), "-cert", ca.File("ca.pem"), "-keyfile",
                   ca.File("ca.key"), "-revoke", ca.File("revocado.pem")}),
              0);
    QProcess respondedor;
    // readAll below reads standard output; merging the channels catches the ready line whichever
    // stream openssl writes it to.
    respondedor.setProcessChannelMode(QProcess::MergedChannels);
    respondedor.start("openssl", {"ocsp", "-index", ca.File("index.txt"), "-port",
                                  QString::number(puerto), "-rsigner", ca.File("ca.pem"), "-rkey",
                                  ca.File("ca.key"), "-CA", ca.File("ca.pem"), "-timeout", "2"});
    ASSERT_TRUE(respondedor.waitForStarted());
    // Until it listens (its first output line; a loaded machine may take seconds to start it);
    // a trial connection would hold the responder.
    const QDeadlineTimer plazo(60000);
    // The 100 ms wait paces the loop, and the deadline of 60 s ends it if the line does not
    // appear.
    while (!respondedor.readAll().contains("ACCEPT") && !plazo.hasExpired())
        respondedor.waitForReadyRead(100);
    TbcUtilidades u;
    EXPECT_TRUE(u.EsCertificadoRevocado(huellas[0]));
    EXPECT_FALSE(u.EsCertificadoRevocado(huellas[1]));
    // Waiting for the process to end makes sure that the port is closed before the last question,
    // which must then go unanswered.
    respondedor.kill();
    respondedor.waitForFinished();
    // Without a responder nothing can be proved.
    EXPECT_FALSE(u.EsCertificadoRevocado(huellas[0]));
}
