/*
 * Signs XML documents with certificates made for each test and checks the results with tools
 * outside the signing code: the xmlsec1 command, xmllint with the schemas, and xmlsec's own
 * signing of the same template. The fixture supplies a temporary certificate store and a work
 * folder; a test generates a certificate there, signs by its fingerprint and reads the signed copy
 * written beside the input. Failed signings, altered content and certificate expiry are covered
 * too. TFirmaXmlsec recomputes the values of a signature, so that they can be compared text by
 * text with ours.
 */
#include "ArchivosPrueba.h"
#include "CertificadosPrueba.h"

#include "platform/helperlib/FirmaXAdES.h"
#include "platform/helperlib/TbcFacturaE.h"
#include "platform/helperlib/TbcTicketBAI.h"
#include "platform/helperlib/XmlSecEntorno.h"
#include "support/SchemaCheck.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>

#include <xmlsec/crypto.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmltree.h>

namespace
{

// This address and the hash below are passed to the signing as they are, and the tests look for
// both in the signed file.
const QString PoliticaTBAI = QStringLiteral(
    "https://www.batuz.eus/fitxategiak/batuz/ticketbai/"
    "sinadura_elektronikoaren_zehaztapenak_especificaciones_de_la_firma_electronica_v1_0.pdf");
const QString HashTBAI = QStringLiteral("Quzn98x3PMbSHwbUzaj5f5KOpiH0u8bvmwbbbNkO9Es=");

// The certificate signed itself, so it has to be named as trusted. Without a DTD, xmlsec1 does not
// know that Id on SignedProperties is an identifier, and the signature's reference to that element
// could not be resolved unless told so.
TResultadoHerramienta VerificarConXmlsec(const QString& archivo, const QString& certPem)
{
    return EjecutarHerramienta("xmlsec1",
                               {"--verify", "--trusted-pem", certPem, "--id-attr:Id",
                                "http://uri.etsi.org/01903/v1.3.2#:SignedProperties", archivo});
}

// The XAdES properties of the signed file checked against ETSI's schema, with xmllint.
QString ValidarXades(const QByteArray& firmado, const TTempFolder& carpeta)
{
    // The catalogue maps the web address of the XML signature schema to this local copy, both as a
    // system identifier and as a URI, since xmllint runs below with --nonet and may not fetch it.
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
    // 29 is the length of "</xades:QualifyingProperties>": indexOf gives where the closing tag
    // starts, and the cut must include it whole.
    QByteArray qp = firmado.mid(desde, hasta - desde + 29);
    // The ds prefix is declared outside the part cut out, so it has to be declared again here or
    // the piece would not parse with its namespaces. The closing tag begins with "</" and is not
    // touched.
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
    // The catalogue is passed through the environment of this one process, so the test program's
    // own environment stays as it was.
    env.insert("XML_CATALOG_FILES", catalogo);
    p.setProcessEnvironment(env);
    p.start("xmllint",
            {"--noout", "--nonet", "--schema", schemacheck::ReferenceDir() + "/xmldsig/XAdES.xsd",
             carpeta.File("qp.xml")});
    p.waitForFinished(60000);
    // Empty means valid; otherwise the result is xmllint's own explanation, which the failed
    // comparison then prints.
    return p.exitCode() == 0 ? QString() : QString::fromUtf8(p.readAllStandardError());
}

// xmlsec's own signing of a template, for comparison: the same key, loaded by xmlsec itself.
class TFirmaXmlsec
{
public:
    // The library must be initialised before any key is loaded. The certificate is attached to the
    // key because xmlsec takes from there what it writes into X509Certificate.
    explicit TFirmaXmlsec(const TCertificado& cert)
    {
        EXPECT_TRUE(xmlsecentorno::Inicializar());
        const QByteArray clave = cert.ClavePrivadaPEM(), certificado = cert.CertificadoPEM();
        m_clave =
            xmlSecCryptoAppKeyLoadMemory(reinterpret_cast<const xmlSecByte*>(clave.constData()),
                                         static_cast<xmlSecSize>(clave.size()),
                                         xmlSecKeyDataFormatPem, nullptr, nullptr, nullptr);
        EXPECT_TRUE(m_clave &&
                    xmlSecCryptoAppKeyCertLoadMemory(
                        m_clave, reinterpret_cast<const xmlSecByte*>(certificado.constData()),
                        static_cast<xmlSecSize>(certificado.size()), xmlSecKeyDataFormatPem) >= 0);
    }
    // The object owns this key for its whole life; signing works with copies of it.
    ~TFirmaXmlsec() { xmlSecKeyDestroy(m_clave); }

    // What xmlsec writes into the signature of `firmado` once its digests, value and
    // certificates are emptied: the digests, the value and the certificates, in document order.
    QStringList Valores(const QByteArray& firmado) const
    {
        xmlDocPtr doc =
            xmlReadMemory(firmado.constData(), int(firmado.size()), nullptr, nullptr, 0);
        // The signature is searched for at any depth below the root, and an unparsed document
        // gives a null pointer, caught next.
        xmlNodePtr firma =
            doc ? xmlSecFindNode(xmlDocGetRootElement(doc), xmlSecNodeSignature, xmlSecDSigNs)
                : nullptr;
        if (!firma)
            return {"sin firma"};
        // Declares every Id attribute as an identifier, so that references such as "#..." can find
        // their element when xmlsec signs.
        static const xmlChar* ids[] = {BAD_CAST "Id", nullptr};
        xmlSecAddIDs(doc, xmlDocGetRootElement(doc), ids);
        // Only the digests inside SignedInfo are emptied. Those in the XAdES properties are part
        // of the signed content: emptying them would change what is signed, and the comparison
        // would fail.
        for (xmlNodePtr v :
             Todos(xmlSecFindChild(firma, xmlSecNodeSignedInfo, xmlSecDSigNs), "DigestValue"))
            xmlNodeSetContent(v, BAD_CAST "");
        xmlNodeSetContent(xmlSecFindChild(firma, xmlSecNodeSignatureValue, xmlSecDSigNs),
                          BAD_CAST "");
        xmlNodePtr x509 = Todos(firma, "X509Data").value(0);
        for (xmlNodePtr c : Todos(x509, "X509Certificate")) {
            xmlUnlinkNode(c);
            xmlFreeNode(c);
        }
        // Adds an empty X509Certificate element, which tells xmlsec to fill in the key's
        // certificate when it signs.
        xmlSecTmplX509DataAddCertificate(x509);
        xmlSecDSigCtxPtr ctx = xmlSecDSigCtxCreate(nullptr);
        // The context destroys its signKey along with itself, so it gets a duplicate; with m_clave
        // itself, the next call would use a freed key.
        ctx->signKey = xmlSecKeyDuplicate(m_clave);
        const bool ok = xmlSecDSigCtxSign(ctx, firma) >= 0;
        xmlSecDSigCtxDestroy(ctx);
        // The texts are read before the document is freed, because the nodes belong to it.
        const QStringList valores = ok ? ValoresDe(firma) : QStringList{"xmlsec no firma"};
        xmlFreeDoc(doc);
        return valores;
    }

    // Reads the values as they stand in a signed document, without signing anything, in the same
    // order as Valores gives them.
    static QStringList ValoresDe(const QByteArray& firmado)
    {
        xmlDocPtr doc =
            xmlReadMemory(firmado.constData(), int(firmado.size()), nullptr, nullptr, 0);
        const QStringList v =
            ValoresDe(xmlSecFindNode(xmlDocGetRootElement(doc), xmlSecNodeSignature, xmlSecDSigNs));
        xmlFreeDoc(doc);
        return v;
    }

private:
    // All descendants with that local name, whatever their namespace, in document order; the
    // starting node itself is not included. A null node gives an empty list, so callers need not
    // check what they found.
    static QList<xmlNodePtr> Todos(xmlNodePtr nodo, const QByteArray& nombre)
    {
        QList<xmlNodePtr> r;
        for (xmlNodePtr n = nodo ? nodo->children : nullptr; n; n = n->next)
            if (n->type == XML_ELEMENT_NODE) {
                if (xmlStrEqual(n->name, BAD_CAST nombre.constData()))
                    r << n;
                // Searches below matching elements too, and adding each subtree in turn keeps the
                // document order.
                r << Todos(n, nombre);
            }
        return r;
    }
    // The reference digests, the signature value and the certificates.
    static QStringList ValoresDe(xmlNodePtr firma)
    {
        QStringList r;
        xmlNodePtr signedInfo = xmlSecFindChild(firma, xmlSecNodeSignedInfo, xmlSecDSigNs);
        // The first letter picks the starting point: 'D' for DigestValue looks only in SignedInfo,
        // so the digests among the XAdES properties are not counted. The other two are sought in
        // the whole signature.
        for (const char* n : {"DigestValue", "SignatureValue", "X509Certificate"})
            for (xmlNodePtr v : Todos(n[0] == 'D' ? signedInfo : firma, n)) {
                xmlChar* t = xmlNodeGetContent(v);
                r << QString::fromUtf8(reinterpret_cast<char*>(t));
                // xmlNodeGetContent returns a new copy that the caller has to free.
                xmlFree(t);
            }
        return r;
    }
    // Holds the private key together with its certificate.
    xmlSecKeyPtr m_clave = nullptr;
};

} // namespace

// GoogleTest builds a new fixture for each test. The store's folders and password are settings of
// TAlmacenCertificados as a whole, not of an object, so two of these fixtures must not be alive at
// once in one process.
class FirmaXml : public ::testing::Test
{
protected:
    TAlmacenPrueba almacen;
    TTempFolder trabajo;
};

// Signs a sample record and checks it four ways: xmlsec1, the record's schema, the XAdES schema
// and our own verification.
TEST_F(FirmaXml, TicketBaiRecordSignedVerifiesWithXmlsecAndStaysSchemaValid)
{
    const auto g = almacen.Generar("Emisor TicketBAI", almacen.CarpetaUsuario());
    // The sample is copied because the signed file is written beside the input, under its name
    // with "_Signed" before the extension.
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
    // The serial number is checked here in its full form, plain decimal without a leading zero,
    // because ValidarXades puts 1234 in its place.
    EXPECT_TRUE(QString::fromUtf8(firmado).contains(
        QRegularExpression("<ds:X509SerialNumber>[1-9][0-9]*</ds:X509SerialNumber>")));
    EXPECT_TRUE(firmado.contains(PoliticaTBAI.toUtf8()));
    // The value that the next record chains is one line.
    const QRegularExpression valor("<ds:SignatureValue[^>]*>([^<]*)</ds:SignatureValue>");
    const auto m = valor.match(QString::fromUtf8(firmado));
    ASSERT_TRUE(m.hasMatch());
    // An RSA signature with a 2048-bit key has 256 bytes, which are 344 characters in Base64, so
    // 100 is a loose lower bound against an empty or cut value.
    EXPECT_GE(m.captured(1).size(), 100);
    EXPECT_FALSE(m.captured(1).contains('\n'));

    // Correctness, a matching certificate and trust are separate answers: the signature holds, but
    // a certificate that signed itself has nobody else vouching for it.
    const auto v = TFirmaXAdES::Verificar(firmado);
    EXPECT_TRUE(v.correcta) << v.error.toStdString();
    EXPECT_TRUE(v.certificadoCoincide);
    EXPECT_FALSE(v.certificadoDeConfianza);
    EXPECT_EQ(v.politica, PoliticaTBAI);
    EXPECT_TRUE(v.firmante.contains("CN=Emisor TicketBAI"));
}

// One digit of a signed record is changed, and both xmlsec1 and our own verification must notice.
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
    // 21 is the length of "<ImporteTotalFactura>", so this is the first character of the amount. A
    // 9 becomes 8 and anything else becomes 9, so the byte always changes while the XML stays well
    // formed: the failure can only come from the signature.
    firmado[at + 21] = firmado[at + 21] == '9' ? '8' : '9';
    Escribir(trabajo.File("alterado.xml"), firmado);
    EXPECT_NE(VerificarConXmlsec(trabajo.File("alterado.xml"), g.rutaPEM).Codigo, 0);
    const auto v = TFirmaXAdES::Verificar(firmado);
    EXPECT_FALSE(v.correcta);
    EXPECT_FALSE(v.error.isEmpty());
}

// Each case has a single thing wrong, so the message can be tied to its cause: an unknown
// fingerprint, broken XML, a missing file and a policy hash that is not one.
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
        // Only a fragment of the message is compared, so its wording around that may change.
        EXPECT_TRUE(msg.contains(c.motivo)) << msg.toStdString();
    }
}

// The caller gives no policy here, unlike for TicketBAI: FirmarFacturaE supplies its own.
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
    // The extension is replaced and the suffix is "_signed" in lower case, where TicketBAI writes
    // "_Signed".
    const QString salida = trabajo.File("Factura-25_signed.xml");
    ASSERT_TRUE(QFile::exists(salida));
    EXPECT_EQ(VerificarConXmlsec(salida, g.rutaPEM).Codigo, 0);
    const QByteArray firmado = Leer(salida);
    EXPECT_TRUE(firmado.contains("http://www.w3.org/2000/09/xmldsig#sha1"));
    EXPECT_TRUE(firmado.contains("Ohixl6upD6av8N7pEvDABhEL6hM="));
    EXPECT_EQ(ValidarXades(firmado, trabajo), QString());
}

// Covers a current certificate, an unknown fingerprint and the name "Demo", which is accepted with
// a warning.
TEST_F(FirmaXml, CertificateCheckGivesExpiryAndFlagsTheTestCertificate)
{
    const auto g = almacen.Generar("Emisor Vigente", almacen.CarpetaUsuario());
    QDateTime caducidad;
    QString msg;
    EXPECT_TRUE(TbcTicketBAI().EsCertificadoTBAIValido(g.huella, caducidad, msg));
    EXPECT_TRUE(msg.isEmpty());
    // The certificate is made for 30 days. daysTo counts changes of date and not full days, so 29
    // is accepted as well as 30.
    const qint64 dias = QDateTime::currentDateTime().daysTo(caducidad);
    EXPECT_TRUE(dias >= 29 && dias <= 30) << dias;
    EXPECT_FALSE(TbcTicketBAI().EsCertificadoTBAIValido(QString(40, '0'), caducidad, msg));
    EXPECT_FALSE(msg.isEmpty());
    // True together with a message: here the text is a notice, so callers can't take a filled
    // message as a failure.
    EXPECT_TRUE(TbcTicketBAI().EsCertificadoTBAIValido("Demo", caducidad, msg));
    EXPECT_TRUE(msg.contains("pruebas"));
}

// The signature is computed here, not by xmlsec (which canonicalises the whole record once for
// each reference and again for SignedInfo): for the same template, xmlsec's own signing must
// give the same digests, value and certificates, whatever the root carries that inclusive
// canonicalisation renders on the signed properties and SignedInfo or leaves out.
TEST_F(FirmaXml, SignatureValuesAreThoseXmlsecComputesForTheSameTemplate)
{
    const auto g = almacen.Generar("Emisor Comparado", almacen.CarpetaUsuario());
    const auto cert = TAlmacenCertificados::Buscar(g.huella);
    // Stops the test here, since the certificate is dereferenced next.
    ASSERT_TRUE(cert.has_value());
    const TFirmaXmlsec xmlsec(*cert);
    const QByteArray registro =
        Leer(schemacheck::SampleFile("Example_bizkaia_TicketBAI_79732487C_A2022_0399.xml"));
    // Each case puts something on or around the root that canonicalisation must treat exactly:
    // inherited namespaces and xml: attributes, comments and instructions, CDATA, or the
    // signature's own prefixes already bound to other namespaces.
    const struct {
        const char* caso;
        QByteArray xml;
    } casos[] = {
        {"registro TicketBAI", registro},
        {"espacio por defecto, prefijos sin usar, xml:lang y xml:space en la raíz",
         "<r xmlns=\"urn:d\" xmlns:u=\"urn:sin-usar\" xml:lang=\"eu\" xml:space=\"preserve\">"
         "<a u:b=\"1\">t &amp; &lt; \xc3\xb1</a></r>"},
        {"instrucción y comentarios fuera y dentro de la raíz, CDATA",
         "<?xml-stylesheet href=\"a.xsl\"?><!-- antes --><p:r xmlns:p=\"urn:p\"><!-- dentro -->"
         "<p:e><![CDATA[x<y]]></p:e></p:r><!-- despues -->"},
        {"xml:lang en la raíz y su propio espacio ds",
         "<r xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" xml:lang=\"es\"><e/></r>"},
        {"los prefijos ds y xades de la raíz en otros espacios",
         "<r xmlns:ds=\"urn:otro-ds\" xmlns:xades=\"urn:otro-xades\"><ds:e xades:a=\"1\"/></r>"},
    };
    TFirmaXAdES::TParametros p;
    // The time is fixed once for all cases. xmlsec starts from the finished document, so it signs
    // this same time and not a later one.
    p.momentoFirma = QDateTime::currentDateTimeUtc();
    p.urlPolitica = PoliticaTBAI;
    p.hashPolitica = HashTBAI;
    for (const auto& c : casos) {
        QString error;
        const QByteArray firmado = TFirmaXAdES::Firmar(c.xml, *cert, p, &error);
        ASSERT_FALSE(firmado.isEmpty()) << c.caso << ": " << error.toStdString();
        const QStringList nuestros = TFirmaXmlsec::ValoresDe(firmado);
        EXPECT_EQ(nuestros.size(), 4) << c.caso; // two digests, the value, one certificate
        // Comparing signatures as text needs a deterministic algorithm: the same key over the same
        // SignedInfo must give the same bytes. As SignedInfo holds the digests, a difference in
        // one of them also changes the value.
        EXPECT_EQ(nuestros, xmlsec.Valores(firmado)) << c.caso;
        const auto v = TFirmaXAdES::Verificar(firmado);
        EXPECT_TRUE(v.correcta) << c.caso << ": " << v.error.toStdString();
        // The same file is used again for each case, since Escribir replaces its contents.
        const QString archivo = trabajo.File("comparado.xml");
        Escribir(archivo, firmado);
        EXPECT_EQ(VerificarConXmlsec(archivo, g.rutaPEM).Codigo, 0) << c.caso;
    }
}
