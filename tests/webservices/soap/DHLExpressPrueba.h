/*
 * Builds, from fixed values, the three DHL requests and the matching answers that the tests
 * serialise, decode and compare. The request builders return filled records that a test may still
 * change, while the answer builders return only the XML of the body element, to be decoded
 * directly or wrapped in an envelope first. PDFs made here enter the shipment answer as base64
 * text, so a test can decode them and compare bytes. No state is kept between calls, so equal
 * arguments give equal results. Several expectations repeat these literals, so a value changed
 * here must be changed there too.
 */
#pragma once
// What the DHL Express tests share: requests filled as the carrier client fills them (the same
// values referencia_dhl.py gives python3-zeep), label PDFs, and answers written as the service
// sends them.

#include "SoapPrueba.h"
#include "webservices/soap/SerDHLExpressRateBook.h"

#include <QByteArray>
#include <QString>
#include <string>
#include <vector>

namespace dhl = SerDHLExpressRateBook;

// Ends in a slash because each use appends a message name, such as RateMsgResponse, to form that
// message's full namespace.
inline const char* const kNsDhl = "http://scxgxtt.phx-dc.dhl.com/euExpressRateBook/";

// Takes the number as text so that no binary floating-point value comes between the literal and
// the decimal: "3.25" is parsed from its digits.
inline soap::TDecimal DecimalDhl(const char* texto)
{
    return soap::TDecimal::DeTexto(QString::fromLatin1(texto));
}

inline dhl::docTypeRef_ContactType3 ContactoDhl()
{
    dhl::docTypeRef_ContactType3 c;
    c.PersonName = QStringLiteral("Ane Etxeberria");
    c.CompanyName = QStringLiteral("Talleres Tarvelo SL");
    c.PhoneNumber = QStringLiteral("+34943000000");
    c.EmailAddress = QStringLiteral("envios@tarvelo.test");
    return c;
}

// Address is optional in the record, so it has to be emplaced before its members can be filled.
// The texts are read as Latin-1, so keep them to plain ASCII: an accented letter in a UTF-8 source
// file would turn into two characters. Both parties of a shipment get the same contact and differ
// only in their address.
inline dhl::docTypeRef_ContactInfoType2 ParteDhl(const char* calle, const char* calle2, const char* ciudad,
                                                const char* postal, const char* pais)
{
    dhl::docTypeRef_ContactInfoType2 p;
    p.Contact = ContactoDhl();
    auto& d = p.Address.emplace();
    d.StreetLines = QString::fromLatin1(calle);
    d.StreetLines2 = QString::fromLatin1(calle2);
    d.City = QString::fromLatin1(ciudad);
    d.PostalCode = QString::fromLatin1(postal);
    d.CountryCode = QString::fromLatin1(pais);
    return p;
}

// The sizes come in the order length, width, height, which the parameter letters l, a, h don't
// make obvious. The number is used twice, as the package's own number and as the suffix of its
// customer reference, so package 2 gets ALB-000123/2.
inline dhl::docTypeRef_RequestedPackagesType BultoDhl(qint64 numero, const char* peso, const char* l,
                                                     const char* a, const char* h)
{
    dhl::docTypeRef_RequestedPackagesType b;
    b.number = numero;
    b.Weight = DecimalDhl(peso);
    auto& d = b.Dimensions.emplace();
    d.Length = DecimalDhl(l);
    d.Width = DecimalDhl(a);
    d.Height = DecimalDhl(h);
    b.CustomerReferences = QStringLiteral("ALB-000123/%1").arg(numero);
    return b;
}

// A shipment with two packages and the members the carrier client fills, paperless trade off.
inline dhl::ShipmentRequest EnvioDhl()
{
    dhl::ShipmentRequest r;
    // The nested records are optionals: each emplace creates one and returns a reference to fill
    // it through. Emplacing the same member again would destroy the record and leave the earlier
    // reference dangling.
    auto& s = r.RequestedShipment.emplace();
    auto& i = s.ShipmentInfo.emplace();
    i.DropOffType = dhl::DropOffType::REGULAR_PICKUP;
    i.ServiceType = QStringLiteral("U");
    i.Account = QStringLiteral("123456789");
    i.Currency = QStringLiteral("EUR");
    i.UnitOfMeasurement = dhl::UnitOfMeasurement::SI;
    i.LabelType = dhl::LabelType::PDF;
    // A fixed text, not the current time, so the serialised request is the same on every run.
    s.ShipTimestamp = QStringLiteral("2026-12-30T10:00:00GMT+01:00");
    s.PaymentInfo = dhl::PaymentInfo::DAP;
    auto& id = s.InternationalDetail.emplace();
    auto& m = id.Commodities.emplace();
    m.Description = QStringLiteral("Piezas mecanizadas");
    m.CustomsValue = DecimalDhl("1250.50");
    id.Content = dhl::Content::NON_DOCUMENTS;
    auto& envio = s.Ship.emplace();
    envio.Shipper = ParteDhl("Poligono Ibaiondo 7", "Pabellon 3", "Azpeitia", "20730", "ES");
    envio.Recipient = ParteDhl("Rua das Flores 12", "2 Esq", "Porto", "4050-262", "PT");
    // The order matters: the tests expect numbers 1, 2 and weights 12.5, 3.25 in this sequence.
    s.Packages = {BultoDhl(1, "12.5", "40", "30", "20"), BultoDhl(2, "3.25", "20", "15", "10")};
    return r;
}

// Quotes the same route, value and date as the shipment, but with one package, and through record
// types of its own (DropOffType2, Content2 and so on), so values can't simply be copied over from
// EnvioDhl.
inline dhl::RateRequest TarifaDhl()
{
    dhl::RateRequest r;
    auto& s = r.RequestedShipment.emplace();
    s.DropOffType = dhl::DropOffType2::REGULAR_PICKUP;
    auto& envio = s.Ship.emplace();
    auto& o = envio.Shipper.emplace();
    o.City = QStringLiteral("Azpeitia");
    o.PostalCode = QStringLiteral("20730");
    o.CountryCode = QStringLiteral("ES");
    auto& d = envio.Recipient.emplace();
    d.StreetLines = QStringLiteral("Rua das Flores 12");
    d.StreetLines2 = QStringLiteral("2 Esq");
    d.City = QStringLiteral("Porto");
    d.PostalCode = QStringLiteral("4050-262");
    d.CountryCode = QStringLiteral("PT");
    dhl::docTypeRef_RequestedPackagesType2 b;
    b.number = 1;
    // In the rate request the weight is a nested record with a Value, where the shipment's package
    // holds the decimal directly.
    b.Weight.emplace().Value = DecimalDhl("12.5");
    auto& dim = b.Dimensions.emplace();
    dim.Length = DecimalDhl("40");
    dim.Width = DecimalDhl("30");
    dim.Height = DecimalDhl("20");
    s.Packages = {b};
    s.ShipTimestamp = QStringLiteral("2026-12-30T10:00:00GMT+01:00");
    s.UnitOfMeasurement = dhl::UnitOfMeasurement2::SI;
    s.Content = dhl::Content2::NON_DOCUMENTS;
    s.DeclaredValue = DecimalDhl("1250.50");
    s.Account = QStringLiteral("123456789");
    return r;
}

// Fills exactly four members and leaves the optional Request unset. The deletion test counts four
// child elements, so one more member set here would break it.
inline dhl::DeleteRequest BorradoDhl()
{
    dhl::DeleteRequest r;
    r.PickupDate = soap::TFecha(QDate(2026, 12, 30));
    r.PickupCountry = QStringLiteral("ES");
    r.DispatchConfirmationNumber = QStringLiteral("CBJ201230000123");
    r.RequestorName = QStringLiteral("Almacen Tarvelo");
    return r;
}

// A one-page PDF of about `bytes` bytes (the padding is a comment in its content stream) that
// qpdf --check accepts; `n` makes each one different.
inline QByteArray PdfDhl(int bytes, int n)
{
    QByteArray contenido = "0 0 m 200 " + QByteArray::number(100 + n) + " l S\n";
    while (contenido.size() < bytes)
        contenido += "% etiqueta " + QByteArray::number(n) + " " + QByteArray(60, 'x') + "\n";
    // Position in the list fixes the object number: the entry at index 0 becomes object 1.
    // References such as "2 0 R" rely on this, so reordering or inserting entries means
    // renumbering them. Length counts the content up to its last newline, just before endstream.
    const QList<QByteArray> objetos = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 288 432] /Contents 4 0 R /Resources << >> >>",
        "<< /Length " + QByteArray::number(contenido.size()) + " >>\nstream\n" + contenido + "endstream"};
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> posiciones;
    for (int i = 0; i < objetos.size(); ++i) {
        // The offset is taken before the object is appended, so it points at the object's own "1 0
        // obj" line. The first one is 9, the length of the header line.
        posiciones << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objetos[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // The table has one entry more than there are objects, because entry 0 is the head of the free
    // list. Each entry must be exactly 20 bytes, which is why offsets are padded to ten digits and
    // a space stands before each newline.
    pdf += "xref\n0 " + QByteArray::number(objetos.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype p : posiciones)
        pdf += QByteArray::number(p).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objetos.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// The body of a shipment answer: notifications (code, message), two package results and one
// label image per PDF.
inline std::string RespuestaEnvioDhl(const std::vector<std::pair<std::string, std::string>>& avisos,
                                     const std::vector<QByteArray>& etiquetas)
{
    // Only the root element carries the prefix. Its children stay without a namespace, as the
    // binding expects of them.
    std::string r = std::string("<res:ShipmentResponse xmlns:res=\"") + kNsDhl + "ShipmentMsgResponse\">";
    // Codes and messages are inserted without escaping, so callers must pass text that is already
    // valid inside XML, with no bare & or <.
    for (const auto& [codigo, mensaje] : avisos)
        r += "<Notification code=\"" + codigo + "\"><Message>" + mensaje + "</Message></Notification>";
    // Both package results are written whatever the other arguments are, so the number of labels
    // needn't match the number of packages.
    r += "<PackagesResult><PackageResult number=\"1\"><TrackingNumber>JD014600006281230701</TrackingNumber>"
         "</PackageResult><PackageResult number=\"2\"><TrackingNumber>JD014600006281230702</TrackingNumber>"
         "</PackageResult></PackagesResult>";
    // With an empty list no LabelImage element appears at all, and the decoded member stays unset
    // instead of being an empty list.
    for (const QByteArray& pdf : etiquetas)
        r += "<LabelImage><LabelImageFormat>PDF</LabelImageFormat><GraphicImage>" + pdf.toBase64().toStdString() +
             "</GraphicImage></LabelImage>";
    r += "<ShipmentIdentificationNumber>2196030280</ShipmentIdentificationNumber>"
         "<DispatchConfirmationNumber>CBJ201230000123</DispatchConfirmationNumber></res:ShipmentResponse>";
    return r;
}

// A rate answer: three services, each with a total and `grupos` charges groups of two charges
// (and, when asked, the unit of measurement "SU").
inline std::string RespuestaTarifaDhl(int grupos, bool conUnidad = false)
{
    std::string r = std::string("<rr:RateResponse xmlns:rr=\"") + kNsDhl + "RateMsgResponse\"><Provider code=\"DHL\">"
                    "<Notification code=\"0\"><Message></Message></Notification>";
    const char* const tipos[] = {"P", "U", "K"};
    for (const char* tipo : tipos) {
        r += std::string("<Service type=\"") + tipo + "\" account=\"RATED_ACCOUNT\">"
             "<TotalNet><Currency>EUR</Currency><Amount>84.20</Amount></TotalNet>";
        // Groups are named after their service and position, so P with two groups gives P-G1 and
        // P-G2 and a test can see both order and nesting. Each group's 70.00 + 14.20 adds up to
        // the 84.20 total, which stays the same however many groups are asked for.
        for (int g = 1; g <= grupos; ++g)
            r += "<Charges><Currency>EUR</Currency><Charge><ChargeType>" + std::string(tipo) + "-G" +
                 std::to_string(g) + "</ChargeType><ChargeAmount>70.00</ChargeAmount></Charge>"
                 "<Charge><ChargeType>FUEL SURCHARGE</ChargeType><ChargeAmount>14.20</ChargeAmount></Charge></Charges>";
        r += "<DeliveryTime>2027-01-02T12:00:00</DeliveryTime>";
        // Both branches close the Service element; only the first adds the unit before doing so.
        r += conUnidad ? "<UnitOfMeasurement>SU</UnitOfMeasurement></Service>" : "</Service>";
    }
    return r + "</Provider></rr:RateResponse>";
}

// The argument is pasted straight after the tag name, so it must bring its own leading space, as
// in ' code="0"'. An empty string gives a notification without the attribute.
inline std::string RespuestaBorradoDhl(const std::string& atributoCodigo)
{
    return std::string("<dr:DeleteResponse xmlns:dr=\"") + kNsDhl + "DeleteShipmentResponse\"><Notification" +
           atributoCodigo + "><Message>Pickup cancelled</Message></Notification></dr:DeleteResponse>";
}
