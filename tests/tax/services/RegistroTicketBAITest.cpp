// The records built from fiscal models of every shape: schema-valid once signed, the signature
// verified by xmlsec1, names read back as stored.
#include "ComprobacionExterna.h"
#include "tax/services/RegistroTicketBAI.h"
#include "tax/services/TMDTicketBAI.h"
#include "tax/ticketbai-records/XmlBinding.h"

#include <functional>

namespace
{

TSoftwareTBAI Software()
{
    TSoftwareTBAI s;
    s.Licencia = "TBAIARbjjMClHKH00849";
    s.NIFDesarrollador = "B00000034";
    s.Nombre = "Tarvelo";
    s.Version = "Tarvelo 1.0";
    return s;
}

// A complete, valid invoice from which each test derives its own shape. Names and the address
// carry ampersands, quotes and angle brackets, so every record built from it also exercises
// escaping.
TFacturaFiscal Base()
{
    TFacturaFiscal f;
    f.Emisor = {"B00000034", {}, "A & B <Servicios>", {}, {}};
    f.Destinatario.NIF = "12345678Z";
    f.Destinatario.Nombre = "Cliente \"Uno\" & Cía";
    f.Destinatario.CodPostal = "01001";
    f.Destinatario.Direccion = "Calle <Mayor> 1";
    f.Cabecera.NumSerie = "7";
    f.Cabecera.NumFactura = "12";
    f.Cabecera.FechaExpedicion = QDateTime(QDate(2024, 10, 3), QTime(0, 0));
    // The time travels in its own field on the date 30-12-1899. Only its time part reaches the
    // record, as 09:05:07; the date comes from FechaExpedicion.
    f.Cabecera.HoraExpedicion = QDateTime(QDate(1899, 12, 30), QTime(9, 5, 7));
    f.Datos.FechaOperacion = QDateTime(QDate(2024, 10, 2), QTime(0, 0));
    f.Datos.Descripcion = "Tornillos,";
    f.Datos.Detalle = {{"Tornillos", 0.125, TImporte(8), {}, TImporte::DeDouble(1.21)},
                       {"", 0, {}, {}, {}}}; // an empty line: not written
    f.Datos.ImporteTotal = TImporte::DeDouble(121);
    TNoExenta ne;
    // The order is base, rate, tax, then surcharge rate and surcharge amount, the last two absent
    // here. 100 at 21 % gives 21 and so the total of 121 set above.
    ne.Detalle = {{TImporte(100), TImporte(21), TImporte(21), {}, {}}};
    f.Datos.DesgloseFactura = TDesglose{TSujeta{std::nullopt, ne}, std::nullopt};
    return f;
}

// The text of the first element of that name, as an XML reader reads it.
QString TextoLeido(const QByteArray& xml, const char* nombre)
{
    const auto doc = xmlbind::ParseXml(xml);
    // A std::function captured by reference lets the lambda call itself. It compares the local
    // name, which libxml2 keeps apart from the prefix, and goes into the children before the next
    // sibling, so the first match in document order is returned.
    std::function<xmlNodePtr(xmlNodePtr)> buscar = [&](xmlNodePtr n) -> xmlNodePtr {
        for (; n; n = n->next) {
            if (n->type == XML_ELEMENT_NODE && xmlStrEqual(n->name, BAD_CAST nombre))
                return n;
            if (xmlNodePtr h = buscar(n->children))
                return h;
        }
        return nullptr;
    };
    xmlNodePtr n = buscar(xmlDocGetRootElement(doc->raw()));
    // A marker text, so that a missing element is not mistaken for one with empty content.
    if (!n)
        return QStringLiteral("(no está)");
    // xmlNodeGetContent returns a newly allocated string with the entities decoded, which the
    // caller must release with xmlFree.
    xmlChar* t = xmlNodeGetContent(n);
    const QString r = QString::fromUtf8(reinterpret_cast<const char*>(t));
    xmlFree(t);
    return r;
}

TDatosRegistroTBAI DatosRegistroTBAI()
{
    TDatosRegistroTBAI d;
    d.Version = "1.2";
    d.Software = Software();
    return d;
}

} // namespace

class RegistroTicketBAI : public ::testing::Test
{
protected:
    // Signs, validates and verifies; the signed record.
    QByteArray Comprobar(const QByteArray& registro, const char* xsd = "ticketBaiV1-2.xsd")
    {
        // Signing comes first because the schema check is made on the signed record. The checks
        // use EXPECT, so a schema error does not keep the signature from being verified as well,
        // and the signed bytes are returned in either case.
        const QByteArray firmado = almacen.Firmar(registro);
        EXPECT_EQ(TAlmacenDemo::Validar(firmado, xsd), "") << registro.constData();
        EXPECT_EQ(almacen.Verificar(firmado), "");
        return firmado;
    }
    // GoogleTest builds a new fixture object for each test, so no test sees another's store
    // object.
    TAlmacenDemo almacen;
};

TEST_F(RegistroTicketBAI, ShapesValidateAndVerify)
{
    std::vector<std::pair<const char*, TFacturaFiscal>> casos;
    casos.emplace_back("completa", Base());
    {
        TFacturaFiscal f = Base();
        // A simplified invoice goes without a recipient, so the whole block is emptied and not
        // just its tax number.
        f.Cabecera.EsFacturaSimplificada = true;
        f.Destinatario = {};
        casos.emplace_back("simplificada", f);
    }
    {
        TFacturaFiscal f = Base();
        f.EsEmitidaPorTerceros = true;
        // Covers an absent series together with a number that has letters, a dash and a slash.
        f.Cabecera.NumSerie.clear();
        f.Cabecera.NumFactura = "T-2024/15";
        casos.emplace_back("terceros", f);
    }
    {
        TFacturaFiscal f = Base();
        // A foreign recipient is identified by country, type and number in place of the NIF. The
        // breakdown moves along with it from the invoice to the operation, which is why
        // DesgloseFactura is emptied before the deliveries part is filled.
        f.Destinatario.NIF.clear();
        f.Destinatario.IdOtro = TIdOtro{"FR", "02", "FR12345678901"};
        f.Datos.DesgloseFactura.reset();
        TDesglose d;
        d.Sujeta = TSujeta{TExenta{"E5", TImporte(100)}, std::nullopt};
        d.NoSujeta = TNoSujeta{"RL", TImporte(20)};
        f.Datos.DesgloseOperacion = TDesgloseOperacion{d, std::nullopt};
        casos.emplace_back("entrega intracomunitaria", f);
    }
    // Both kinds of corrective invoice refer to two earlier invoices, the second one without a
    // series. Only "S" also carries the base, tax and surcharge that it replaces.
    for (const char* tipo : {"S", "I"}) {
        TFacturaFiscal f = Base();
        TRectificada r;
        r.Codigo = "R1";
        r.Tipo = tipo;
        r.Detalle = {{{"7", "8", QDateTime(QDate(2024, 9, 1), QTime(0, 0)), {}, false}},
                     {{"", "712", QDateTime(QDate(2024, 9, 2), QTime(0, 0)), {}, false}}};
        if (r.Tipo == "S") {
            r.BaseRectificada = TImporte(100);
            r.CuotaRectificada = TImporte(21);
            r.RecargoRectificada = TImporte::DeDouble(5.2);
        }
        f.Rectificada = r;
        casos.emplace_back(tipo[0] == 'S' ? "rectificativa S" : "rectificativa I", f);
    }
    {
        TFacturaFiscal f = Base();
        TNoExenta ne;
        // Two rates in one breakdown: 50 at 0 %, without a surcharge, and 100 at 21 % with a
        // surcharge of 5.2 %, which is 5.20.
        ne.Detalle = {{TImporte(50), TImporte(0), TImporte(0), {}, {}},
                      {TImporte(100), TImporte(21), TImporte(21), TImporte::DeDouble(5.2),
                       TImporte::DeDouble(5.2)}};
        f.Datos.DesgloseFactura = TDesglose{TSujeta{std::nullopt, ne}, std::nullopt};
        f.Datos.BaseImponibleACoste = TImporte(200);
        f.Datos.Clave = "06";
        casos.emplace_back("dos tipos y REGE", f);
    }
    for (const auto& [nombre, f] : casos) {
        // The failures are raised inside Comprobar, where the shape is not known; the trace adds
        // its name to the message.
        SCOPED_TRACE(nombre);
        Comprobar(registrotbai::RegistroFactura(f, DatosRegistroTBAI()));
    }
}

TEST_F(RegistroTicketBAI, ElementsFollowTheModel)
{
    TFacturaFiscal f = Base();
    TDatosRegistroTBAI d = DatosRegistroTBAI();
    // The previous invoice has the series "A", which is not a number, and a signature text of 100
    // characters.
    d.Anterior = TFacturaAnterior{"A", "15", QDateTime(QDate(2024, 10, 1), QTime(0, 0)),
                                  QString(100, QLatin1Char('x'))};
    const QByteArray registro = registrotbai::RegistroFactura(f, d);
    EXPECT_TRUE(registro.startsWith("<T:TicketBai xmlns:T=\"urn:ticketbai:emision\">"));
    EXPECT_TRUE(registro.endsWith("</T:TicketBai>"));
    const QString t = QString::fromUtf8(registro);
    // The detail is 0.125 units at 8. Version 1.2 moves both by a factor of ten, to 1.25 and
    // 0.80000, and the total of 1.21 is not scaled.
    EXPECT_TRUE(t.contains("<Cantidad>1.25</Cantidad><ImporteUnitario>0.80000</ImporteUnitario>"
                           "<ImporteTotal>1.21</ImporteTotal>"));
    // Base() has two detail lines and the empty one is skipped.
    EXPECT_EQ(t.count("<IDDetalleFactura>"), 1);
    EXPECT_TRUE(t.contains("<HoraExpedicionFactura>09:05:07</HoraExpedicionFactura>"));
    // A series that is no positive integer is not quoted.
    EXPECT_TRUE(t.contains("<EncadenamientoFacturaAnterior><NumFacturaAnterior>15"));
    Comprobar(registro);
    // Names are escaped once: the record reads back to the stored names.
    EXPECT_EQ(TextoLeido(registro, "ApellidosNombreRazonSocial"), "A & B <Servicios>");
    EXPECT_EQ(TextoLeido(registro, "Direccion"), "Calle <Mayor> 1");
    EXPECT_TRUE(t.contains("<ApellidosNombreRazonSocial>A &amp; B &lt;Servicios&gt;</"));
    EXPECT_FALSE(t.contains("&amp;amp;"));

    // Another Version writes every detail number with 8 decimals.
    d.Version = "1.1";
    // The model is the same as before and only the version differs, so the quantity now stays at
    // 0.125 and even the line total gets eight decimals.
    const QString v11 = QString::fromUtf8(registrotbai::RegistroFactura(f, d));
    EXPECT_TRUE(v11.contains("<Cantidad>0.12500000</Cantidad><ImporteUnitario>8.00000000"
                             "</ImporteUnitario><ImporteTotal>1.21000000</ImporteTotal>"));
}

TEST_F(RegistroTicketBAI, ServicesFlagChoosesTheSideOfTheOperationBreakdown)
{
    TFacturaFiscal f = Base();
    f.Destinatario.NIF.clear();
    f.Destinatario.IdOtro = TIdOtro{"US", "04", "US123"};
    f.Datos.DesgloseFactura.reset();
    TNoExenta ne;
    ne.Detalle = {{TImporte(100), TImporte(21), TImporte(21), {}, {}}};
    TDesglose d{TSujeta{std::nullopt, ne}, std::nullopt};
    // The first member is the deliveries part and the second the services part. Only the second is
    // filled here, and the flag set below must agree with it.
    f.Datos.DesgloseOperacion = TDesgloseOperacion{std::nullopt, d};
    TDatosRegistroTBAI datos = DatosRegistroTBAI();
    datos.EsFacturaServicios = true;
    const QByteArray servicios = registrotbai::RegistroFactura(f, datos);
    EXPECT_TRUE(servicios.contains("<DesgloseTipoOperacion><PrestacionServicios><Sujeta>"));
    Comprobar(servicios);
}

TEST_F(RegistroTicketBAI, CancellationRecordValidatesAndVerifies)
{
    TDatosAnulacionTBAI d;
    d.NIF = "B00000034";
    d.RazonSocial = "A & B";
    d.Serie = "5";
    d.Numero = "12";
    d.Fecha = QDateTime(QDate(2024, 3, 5), QTime(0, 0));
    d.Software = Software();
    const QByteArray r = registrotbai::RegistroAnulacion(d);
    // A cancellation has its own root element and namespace, so it is validated below against its
    // own schema and not the default one of Comprobar.
    EXPECT_TRUE(r.startsWith("<T:AnulaTicketBai xmlns:T=\"urn:ticketbai:anulacion\">"));
    EXPECT_TRUE(r.contains("<SerieFactura>5</SerieFactura><NumFactura>12</NumFactura>"
                           "<FechaExpedicionFactura>05-03-2024</FechaExpedicionFactura>"));
    Comprobar(r, "Anula_ticketBaiV1-2.xsd");
}

TEST_F(RegistroTicketBAI, ChainValueIsReadFromTheSignatureElement)
{
    const QByteArray firmado = almacen.Firmar(registrotbai::RegistroFactura(Base(), DatosRegistroTBAI()));
    const QString firma = TMDTicketBAI::FirmaEncadenamiento(firmado);
    // The chain value is the first 100 characters of the signature. The next check makes sure that
    // they are its beginning, directly after the opening tag.
    ASSERT_EQ(firma.size(), 100);
    EXPECT_TRUE(firmado.contains(("<ds:SignatureValue>" + firma).toUtf8()));
    // A record signed elsewhere: another prefix and an Id on the element.
    QByteArray otro = firmado;
    // The first replacement changes the prefix on elements and the second its declaration, which
    // has no colon after "ds" and is missed by the first. Without both the XML would use an
    // undeclared prefix. The edited copy serves only to be read, since its signature no longer
    // matches the content.
    otro.replace("ds:", "dsig:").replace("xmlns:ds=", "xmlns:dsig=");
    otro.replace("<dsig:SignatureValue>", "<dsig:SignatureValue Id=\"v1\">");
    // The same value is expected, so the element has to be found by namespace and local name,
    // whatever its prefix or attributes.
    EXPECT_EQ(TMDTicketBAI::FirmaEncadenamiento(otro), firma);
    // A SignatureValue in another namespace is not the signature.
    EXPECT_EQ(TMDTicketBAI::FirmaEncadenamiento("<a><SignatureValue>x</SignatureValue></a>"), "");
}

TEST_F(RegistroTicketBAI, SignerRefusesDocumentTypeDeclarationsAndSaysWhatFailed)
{
    const auto cert = TAlmacenCertificados::CertificadoPruebas();
    ASSERT_TRUE(cert.has_value());
    TFirmaXAdES::TParametros p;
    p.urlPolitica = kPoliticaTBAI;
    p.hashPolitica = kHashPoliticaTBAI;
    QString error;
    // A refusal shows in two ways: the returned bytes are empty and the reason is left in the
    // error text. The three refusals below share the parameters and that variable.
    EXPECT_TRUE(TFirmaXAdES::Firmar("<!DOCTYPE a [<!ENTITY x 'y'>]><a>&x;</a>", *cert, p, &error)
                    .isEmpty());
    EXPECT_TRUE(error.contains("DTD")) << qPrintable(error);
    EXPECT_TRUE(TFirmaXAdES::Firmar("<a>", *cert, p, &error).isEmpty());
    EXPECT_TRUE(error.contains("XML")) << qPrintable(error);
    // From here on the parameters are unusable, so this case stays last. The document is now well
    // formed, which leaves the policy hash as the only thing to refuse.
    p.hashPolitica = "no";
    EXPECT_TRUE(TFirmaXAdES::Firmar("<a/>", *cert, p, &error).isEmpty());
    EXPECT_TRUE(error.contains("política")) << qPrintable(error);
}
