#include "ArchivosPrueba.h"
#include "CertificadosPrueba.h"

#include "platform/helperlib/FirmaXAdES.h"
#include "platform/helperlib/TbcFacturaE.h"
#include "platform/helperlib/TbcTicketBAI.h"
#include "support/SchemaCheck.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>

namespace
{

const QString PoliticaTBAI = QStringLiteral(
    "https://www.batuz.eus/fitxategiak/batuz/ticketbai/"
    "sinadura_elektronikoaren_zehaztapenak_especificaciones_de_la_firma_electronica_v1_0.pdf");
const QString HashTBAI = QStringLiteral("Quzn98x3PMbSHwbUzaj5f5KOpiH0u8bvmwbbbNkO9Es=");

TResultadoHerramienta VerificarConXmlsec(const QString& archivo, const QString& certPem)
{
    return EjecutarHerramienta("xmlsec1",
                               {"--verify", "--trusted-pem", certPem, "--id-attr:Id",
                                "http://uri.etsi.org/01903/v1.3.2#:SignedProperties", archivo});
}

// The XAdES properties of the signed file checked against ETSI's schema, with xmllint.
QString ValidarXades(const QByteArray& firmado, const TTempFolder& carpeta)
{
    const QString dsig = schemacheck::ReferenceDir() + "/xmldsig/xmldsig-core-schema.xsd";
    const QString catalogo = carpeta.File("catalogo.xml");
    Escribir(catalogo, QStringLiteral(
                           "<?xml version=\"1.0\"?><catalog "
                           "xmlns=\"urn:oasis:names:tc:entity:xmlns:xml:catalog\">"
                           "<system systemId=\"http://www.w3.org/TR/2002/REC-xmldsig-core-20020212/"
                           "xmldsig-core-schema.xsd\" uri=\"%1\"/><uri name=\"http://www.w3.org/"
                           "TR/2002/REC-xmldsig-core-20020212/xmldsig-core-schema.xsd\" "
                           "uri=\"%1\"/></catalog>")
                           .arg(QUrl::fromLocalFile(dsig).toString())
                           .toUtf8());
    // Only the QualifyingProperties element, as a document of its own.
    const qsizetype desde = firmado.indexOf("<xades:QualifyingProperties");
    const qsizetype hasta = firmado.indexOf("</xades:QualifyingProperties>");
    if (desde < 0 || hasta < 0)
        return "sin QualifyingProperties";
    QByteArray qp = firmado.mid(desde, hasta - desde + 29);
    qp.replace("<xades:QualifyingProperties",
               "<xades:QualifyingProperties xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"");
    // libxml2 takes xs:integer only up to 24 digits; certificate serial numbers run to 48, so the
    // number is shortened for this check (its own shape is checked by the caller).
    qp = QString::fromUtf8(qp)
             .replace(QRegularExpression("<ds:X509SerialNumber>[0-9]+<"),
                      "<ds:X509SerialNumber>1234<")
             .toUtf8();
    Escribir(carpeta.File("qp.xml"), qp);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XML_CATALOG_FILES", catalogo);
    p.setProcessEnvironment(env);
    p.start("xmllint",
            {"--noout", "--nonet", "--schema", schemacheck::ReferenceDir() + "/xmldsig/XAdES.xsd",
             carpeta.File("qp.xml")});
    p.waitForFinished(60000);
    return p.exitCode() == 0 ? QString() : QString::fromUtf8(p.readAllStandardError());
}

} // namespace

class FirmaXml : public ::testing::Test
{
protected:
    TAlmacenPrueba almacen;
    TTempFolder trabajo;
};

TEST_F(FirmaXml, TicketBaiRecordSignedVerifiesWithXmlsecAndStaysSchemaValid)
{
    const auto g = almacen.Generar("Emisor TicketBAI", almacen.CarpetaUsuario());
    const QString entrada = trabajo.File("Factura_0399.xml");
    ASSERT_TRUE(QFile::copy(
        schemacheck::SampleFile("Example_bizkaia_TicketBAI_79732487C_A2022_0399.xml"), entrada));
    TbcTicketBAI tbai;
    QString msg = "previo";
    ASSERT_TRUE(tbai.Firmar(entrada, g.huella, "Interna", PoliticaTBAI, HashTBAI, msg))
        << msg.toStdString();
    EXPECT_TRUE(msg.isEmpty());
    const QString salida = trabajo.File("Factura_0399_Signed.xml");
    ASSERT_TRUE(QFile::exists(salida));

    const auto r = VerificarConXmlsec(salida, g.rutaPEM);
    EXPECT_EQ(r.Codigo, 0) << r.Salida.toStdString();
    const QByteArray firmado = Leer(salida);
    EXPECT_EQ(
        schemacheck::ValidateWithXmllint(firmado, schemacheck::TicketBaiXsd("ticketBaiV1-2.xsd")),
        QString());
    EXPECT_EQ(ValidarXades(firmado, trabajo), QString());
    EXPECT_TRUE(firmado.contains(HashTBAI.toUtf8()));
    EXPECT_TRUE(QString::fromUtf8(firmado).contains(
        QRegularExpression("<ds:X509SerialNumber>[1-9][0-9]*</ds:X509SerialNumber>")));
    EXPECT_TRUE(firmado.contains(PoliticaTBAI.toUtf8()));
    // The value that the next record chains is one line.
    const QRegularExpression valor("<ds:SignatureValue[^>]*>([^<]*)</ds:SignatureValue>");
    const auto m = valor.match(QString::fromUtf8(firmado));
    ASSERT_TRUE(m.hasMatch());
    EXPECT_GE(m.captured(1).size(), 100);
    EXPECT_FALSE(m.captured(1).contains('\n'));

    const auto v = TFirmaXAdES::Verificar(firmado);
    EXPECT_TRUE(v.correcta) << v.error.toStdString();
    EXPECT_TRUE(v.certificadoCoincide);
    EXPECT_FALSE(v.certificadoDeConfianza);
    EXPECT_EQ(v.politica, PoliticaTBAI);
    EXPECT_TRUE(v.firmante.contains("CN=Emisor TicketBAI"));
}

TEST_F(FirmaXml, TamperedRecordFailsBothChecks)
{
    const auto g = almacen.Generar("Emisor Alterado", almacen.CarpetaUsuario());
    const QString entrada = trabajo.File("F.xml");
    ASSERT_TRUE(QFile::copy(
        schemacheck::SampleFile("Example_bizkaia_TicketBAI_79732487C_A2022_0400.xml"), entrada));
    QString msg;
    ASSERT_TRUE(TbcTicketBAI().Firmar(entrada, g.huella, "", PoliticaTBAI, HashTBAI, msg));
    QByteArray firmado = Leer(trabajo.File("F_Signed.xml"));
    const qsizetype at = firmado.indexOf("<ImporteTotalFactura>");
    ASSERT_GT(at, 0);
    firmado[at + 21] = firmado[at + 21] == '9' ? '8' : '9';
    Escribir(trabajo.File("alterado.xml"), firmado);
    EXPECT_NE(VerificarConXmlsec(trabajo.File("alterado.xml"), g.rutaPEM).Codigo, 0);
    const auto v = TFirmaXAdES::Verificar(firmado);
    EXPECT_FALSE(v.correcta);
    EXPECT_FALSE(v.error.isEmpty());
}

TEST_F(FirmaXml, SigningFailuresReturnFalseWithReason)
{
    const auto g = almacen.Generar("Emisor Fallos", almacen.CarpetaUsuario());
    Escribir(trabajo.File("bueno.xml"), "<a>1</a>");
    Escribir(trabajo.File("malo.xml"), "<a>sin cerrar");
    struct Caso {
        const char* archivo;
        QString huella;
        QString hash;
        const char* motivo;
    } casos[] = {
        {"bueno.xml", QString(40, 'F'), HashTBAI, "No se encuentra"},
        {"malo.xml", g.huella, HashTBAI, "no es un documento XML"},
        {"no-existe.xml", g.huella, HashTBAI, "No se puede abrir"},
        {"bueno.xml", g.huella, "no-es-un-hash", "política"},
    };
    for (const auto& c : casos) {
        QString msg;
        EXPECT_FALSE(
            TbcTicketBAI().Firmar(trabajo.File(c.archivo), c.huella, "", PoliticaTBAI, c.hash, msg))
            << c.archivo;
        EXPECT_TRUE(msg.contains(c.motivo)) << msg.toStdString();
    }
}

TEST_F(FirmaXml, FacturaeSignedCopyUsesFacturaePolicyAndVerifies)
{
    const auto g = almacen.Generar("Emisor Facturae", almacen.CarpetaUsuario());
    Escribir(trabajo.File("Factura-25.xsig"),
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<fe:Facturae "
             "xmlns:fe=\"http://www.facturae.gob.es/formato/Versiones/Facturaev3_2_2.xml\">"
             "<FileHeader><SchemaVersion>3.2.2</SchemaVersion></FileHeader></fe:Facturae>");
    QString msg;
    ASSERT_TRUE(TbcFacturaE().FirmarFacturaE(trabajo.File("Factura-25.xsig"), g.huella, msg))
        << msg.toStdString();
    const QString salida = trabajo.File("Factura-25_signed.xml");
    ASSERT_TRUE(QFile::exists(salida));
    EXPECT_EQ(VerificarConXmlsec(salida, g.rutaPEM).Codigo, 0);
    const QByteArray firmado = Leer(salida);
    EXPECT_TRUE(firmado.contains("http://www.w3.org/2000/09/xmldsig#sha1"));
    EXPECT_TRUE(firmado.contains("Ohixl6upD6av8N7pEvDABhEL6hM="));
    EXPECT_EQ(ValidarXades(firmado, trabajo), QString());
}

TEST_F(FirmaXml, CertificateCheckGivesExpiryAndFlagsTheTestCertificate)
{
    const auto g = almacen.Generar("Emisor Vigente", almacen.CarpetaUsuario());
    QDateTime caducidad;
    QString msg;
    EXPECT_TRUE(TbcTicketBAI().EsCertificadoTBAIValido(g.huella, caducidad, msg));
    EXPECT_TRUE(msg.isEmpty());
    const qint64 dias = QDateTime::currentDateTime().daysTo(caducidad);
    EXPECT_TRUE(dias >= 29 && dias <= 30) << dias;
    EXPECT_FALSE(TbcTicketBAI().EsCertificadoTBAIValido(QString(40, '0'), caducidad, msg));
    EXPECT_FALSE(msg.isEmpty());
    EXPECT_TRUE(TbcTicketBAI().EsCertificadoTBAIValido("Demo", caducidad, msg));
    EXPECT_TRUE(msg.contains("pruebas"));
}
