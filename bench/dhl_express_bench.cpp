// Cost of the DHL Express binding against bare libxml2: decoding shipment answers with three
// 200 KB label PDFs each (a bare parse plus the base64 decoding of the same label texts), and
// writing full shipment requests with customs data (the same elements written with
// xmlTextWriter). Each size is run in rounds, the two roads one after the other; it prints the
// best of each and the median of the rounds' ratios, per document at every size (flat means
// the same cost per document at 100 and at 1,000). It fails when a label's bytes, a request's
// size or its elements differ from what they should be.

#include "BenchCheck.h"
#include "platform/net/soap/SoapXml.h"
#include "webservices/soap/SerDHLExpressRateBook.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlwriter.h>

#include <cstdio>
#include <string>
#include <vector>

namespace dhl = SerDHLExpressRateBook;

namespace
{
// Prefix of the two message namespaces: Respuesta appends ShipmentMsgResponse and EscribirLibxml
// appends ShipmentMsgRequest, so the trailing slash has to stay. Forma compares namespace URIs, so
// a request prefix that differs from the binding's makes the two roads unequal in main.
const char* const kHost = "http://scxgxtt.phx-dc.dhl.com/euExpressRateBook/";
constexpr int kEtiquetas = 3;
constexpr int kBytesEtiqueta = 200 * 1024;
// The answers are built before any timing and picked with i % kAnswers, so a run of 100 documents
// uses each one 12 or 13 times.
constexpr int kAnswers = 8; // distinct answers, cycled
constexpr int kLineas = 5;  // export lines of a full request
constexpr int kBultos = 3;

// Builds a label of exactly kBytesEtiqueta bytes that depends on n, so that a label decoded into
// the wrong position fails the byte comparison.
QByteArray Etiqueta(int n)
{
    QByteArray pdf = "%PDF-1.4\n% etiqueta " + QByteArray::number(n) + "\n";
    pdf.reserve(kBytesEtiqueta);
    // One character is added per turn, so the loop stops at exactly 204,800 bytes. The values run
    // from '0' (48) to 'z' (122): for n = 1 the first is 48 + 1 = '1' and the second 48 + 8 = '8'.
    for (int i = 0; pdf.size() < kBytesEtiqueta; ++i)
        pdf += char('0' + (i * 7 + n) % 75);
    return pdf;
}

// An answer together with the bytes its labels must decode to. Pdfs is in document order, because
// both decoders compare by index.
struct TRespuesta {
    QByteArray Xml;
    std::vector<QByteArray> Pdfs;
};

// Builds the answer as plain text, with no escaping. That holds because what goes in is digits and
// base64, whose alphabet has no character that XML reserves.
TRespuesta Respuesta(int n)
{
    TRespuesta r;
    QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap:Envelope "
                   "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><res:ShipmentResponse "
                   "xmlns:res=\"" + QByteArray(kHost) + "ShipmentMsgResponse\">"
                   "<Notification code=\"0\"><Message>Success</Message></Notification><PackagesResult>";
    // Numbers the packages n * 10 + b, so answer 2 ends its tracking numbers in 21, 22 and 23.
    // They stay distinct between answers while kBultos is below 10.
    for (int b = 1; b <= kBultos; ++b)
        x += "<PackageResult number=\"" + QByteArray::number(b) + "\"><TrackingNumber>JD0146000062812" +
             QByteArray::number(n * 10 + b) + "</TrackingNumber></PackageResult>";
    x += "</PackagesResult>";
    for (int e = 0; e < kEtiquetas; ++e) {
        // Label numbers follow on from one answer to the next: answer 0 holds 0 to 2 and answer 7
        // holds 21 to 23, so no two answers share a label.
        r.Pdfs.push_back(Etiqueta(n * kEtiquetas + e));
        // Encodes the stored copy, so the expected bytes and the text in the XML come from the
        // same array. 204,800 bytes become 273,068 base64 characters per label.
        x += "<LabelImage><LabelImageFormat>PDF</LabelImageFormat><GraphicImage>" + r.Pdfs.back().toBase64() +
             "</GraphicImage></LabelImage>";
    }
    x += "<ShipmentIdentificationNumber>21960302" + QByteArray::number(n) +
         "</ShipmentIdentificationNumber></res:ShipmentResponse></soap:Body></soap:Envelope>";
    r.Xml = x;
    return r;
}

// The binding's road: the runtime's parser, the generated decoding, each label's text to bytes.
long long DecodificarBinding(const TRespuesta& r)
{
    const soap::TDocumentoXml doc = soap::TDocumentoXml::Leer(r.Xml, 32LL * 1024 * 1024);
    dhl::ShipmentResponse leido;
    // The steps down from the root name the elements without a prefix, although the answer writes
    // them as soap:Body and res:ShipmentResponse.
    LeerContenido(doc.Raiz().Hijo("Body").Hijo("ShipmentResponse"), leido);
    // Comes before the loop because the loop dereferences LabelImage and uses its indexes on
    // r.Pdfs, which holds kEtiquetas entries.
    BenchCheck(leido.LabelImage && leido.LabelImage->size() == kEtiquetas, "three label images");
    long long bytes = 0;
    for (size_t i = 0; i < leido.LabelImage->size(); ++i) {
        // Base64 is pure ASCII, so the conversion to Latin-1 loses nothing.
        const QByteArray pdf = QByteArray::fromBase64((*leido.LabelImage)[i].GraphicImage.toLatin1());
        // The comparison falls inside the timed call. DecodificarLibxml makes the same one, so its
        // cost weighs on both roads alike.
        BenchCheck(pdf == r.Pdfs[i], "the binding's label bytes");
        bytes += pdf.size();
    }
    return bytes;
}

// Collects the decoded labels depth first, which gives document order, the order of
// TRespuesta::Pdfs. Elements are matched by local name, whatever their namespace, and a
// GraphicImage is not searched any further.
void Etiquetas(xmlNodePtr n, std::vector<QByteArray>& salida)
{
    for (xmlNodePtr c = n->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE)
            continue;
        if (xmlStrEqual(c->name, BAD_CAST "GraphicImage")) {
            xmlChar* t = xmlNodeGetContent(c);
            // fromRawData wraps the libxml2 text without copying it, and fromBase64 writes its
            // result to an array of its own. So t must live until the decoding is done and can be
            // freed straight after it.
            salida.push_back(QByteArray::fromBase64(QByteArray::fromRawData(reinterpret_cast<const char*>(t),
                                                                           int(xmlStrlen(t)))));
            xmlFree(t);
        } else {
            Etiquetas(c, salida);
        }
    }
}

long long DecodificarLibxml(const TRespuesta& r)
{
    // XML_PARSE_HUGE lifts the parser's built-in size limits, and XML_PARSE_NONET keeps it from
    // fetching anything over the network.
    xmlDocPtr doc = xmlReadMemory(r.Xml.constData(), int(r.Xml.size()), nullptr, nullptr,
                                  XML_PARSE_NONET | XML_PARSE_HUGE);
    BenchCheck(doc != nullptr, "libxml2 parses the answer");
    std::vector<QByteArray> pdfs;
    Etiquetas(xmlDocGetRootElement(doc), pdfs);
    // The tree can go before the checks because pdfs holds decoded copies and no pointers into the
    // document.
    xmlFreeDoc(doc);
    // Guards the loop below, which uses the indexes of pdfs on r.Pdfs.
    BenchCheck(pdfs.size() == kEtiquetas, "libxml2 finds three labels");
    long long bytes = 0;
    for (size_t i = 0; i < pdfs.size(); ++i) {
        BenchCheck(pdfs[i] == r.Pdfs[i], "libxml2's label bytes");
        bytes += pdfs[i].size();
    }
    return bytes;
}

// ---------------------------------------------------------------- a full shipment request

dhl::docTypeRef_ContactInfoType2 Parte(const QString& empresa)
{
    dhl::docTypeRef_ContactInfoType2 p;
    auto& c = p.Contact.emplace();
    c.PersonName = QStringLiteral("Ane Etxeberria");
    c.CompanyName = empresa;
    c.PhoneNumber = QStringLiteral("+34943000000");
    c.EmailAddress = QStringLiteral("envios@tarvelo.test");
    auto& d = p.Address.emplace();
    d.StreetLines = QStringLiteral("Poligono Ibaiondo 7");
    d.StreetLines2 = QStringLiteral("Pabellon 3");
    d.City = QStringLiteral("Azpeitia");
    d.PostalCode = QStringLiteral("20730");
    d.CountryCode = QStringLiteral("ES");
    // Creates the list with one entry and takes a reference to it. In the XML this is a
    // RegistrationNumbers element wrapping one RegistrationNumber.
    auto& n = p.RegistrationNumbers.emplace(1)[0];
    n.Number = QStringLiteral("ESB20000000");
    n.NumberTypeCode = QStringLiteral("VAT");
    n.NumberIssuerCountryCode = QStringLiteral("ES");
    return p;
}

// Fills the request object and serializes it, all inside the timed call. Every value has its
// literal twin in EscribirLibxml, and the two must change together. numero shows up four times in
// the text, in the invoice number and in the three package references, so its digit count alters
// the size of the document.
QByteArray EscribirBinding(int numero)
{
    dhl::ShipmentRequest r;
    // The references taken from emplace point into r itself. Calling emplace again on the same
    // member would destroy the object that an earlier reference names.
    auto& s = r.RequestedShipment.emplace();
    auto& i = s.ShipmentInfo.emplace();
    i.DropOffType = dhl::DropOffType::REQUEST_COURIER;
    i.ServiceType = QStringLiteral("P");
    i.Account = QStringLiteral("123456789");
    i.SpecialServices.emplace(1)[0].ServiceType = QStringLiteral("WY");
    i.Currency = QStringLiteral("EUR");
    i.UnitOfMeasurement = dhl::UnitOfMeasurement::SI;
    i.LabelType = dhl::LabelType::PDF;
    i.PaperlessTradeEnabled = true;
    i.PaperlessTradeImage = QStringLiteral("JVBERi0xLjQKJcfsj6IK");
    auto& o = i.LabelOptions.emplace();
    o.RequestDHLCustomsInvoice = dhl::RequestDHLCustomsInvoice::Y;
    o.DHLCustomsInvoiceType = dhl::DHLCustomsInvoiceType::COMMERCIAL_INVOICE;
    s.ShipTimestamp = QStringLiteral("2026-12-30T10:00:00GMT+01:00");
    s.PaymentInfo = dhl::PaymentInfo::DAP;
    auto& id = s.InternationalDetail.emplace();
    auto& m = id.Commodities.emplace();
    m.Description = QStringLiteral("Piezas mecanizadas");
    // The decimal has to be written back with its trailing zero: the other road writes the literal
    // text 1250.50, and Forma compares texts, not numbers. The same goes for the 0.50 of the gross
    // weight.
    m.CustomsValue = soap::TDecimal::DeTexto(QStringLiteral("1250.50"));
    id.Content = dhl::Content::NON_DOCUMENTS;
    auto& d = id.ExportDeclaration.emplace();
    for (int l = 1; l <= kLineas; ++l) {
        // The reference is used only within its own turn, since adding the next line may move the
        // earlier ones.
        auto& x = d.ExportLineItems.emplace_back();
        x.ItemNumber = soap::TDecimal::DeNumero(qint64(l));
        x.Quantity = 10 * l;
        x.QuantityUnitOfMeasurement = dhl::QuantityUnitOfMeasurement::PCS;
        x.ItemDescription = QStringLiteral("Casquillo bronce %1").arg(l);
        x.UnitPrice = soap::TDecimal::DeTexto(QStringLiteral("12.75"));
        x.NetWeight = soap::TDecimal::DeTexto(QStringLiteral("0.45"));
        x.GrossWeight = soap::TDecimal::DeTexto(QStringLiteral("0.50"));
        x.ManufacturingCountryCode = QStringLiteral("ES");
    }
    d.InvoiceDate = soap::TFecha(QDate(2026, 12, 30));
    d.InvoiceNumber = QStringLiteral("F26-%1").arg(numero);
    auto& envio = s.Ship.emplace();
    envio.Shipper = Parte(QStringLiteral("Talleres Tarvelo SL"));
    // The buyer's data is made by Parte and then copied over, so it carries the same fields as the
    // shipper and the recipient. That is what lets ParteBase write all three parties.
    const dhl::docTypeRef_ContactInfoType2 comprador = Parte(QStringLiteral("Comprador SA"));
    auto& b = envio.Buyer.emplace();
    b.Contact.emplace().PersonName = comprador.Contact->PersonName;
    b.Contact->CompanyName = comprador.Contact->CompanyName;
    b.Contact->PhoneNumber = comprador.Contact->PhoneNumber;
    b.Contact->EmailAddress = comprador.Contact->EmailAddress;
    auto& ba = b.Address.emplace();
    ba.StreetLines = comprador.Address->StreetLines;
    ba.StreetLines2 = comprador.Address->StreetLines2;
    ba.City = comprador.Address->City;
    ba.PostalCode = comprador.Address->PostalCode;
    ba.CountryCode = comprador.Address->CountryCode;
    b.RegistrationNumbers = comprador.RegistrationNumbers;
    envio.Recipient = Parte(QStringLiteral("Destino Lda"));
    for (int k = 1; k <= kBultos; ++k) {
        auto& p = s.Packages.emplace_back();
        p.number = k;
        p.Weight = soap::TDecimal::DeTexto(QStringLiteral("12.5"));
        auto& dim = p.Dimensions.emplace();
        dim.Length = soap::TDecimal::DeTexto(QStringLiteral("40"));
        dim.Width = soap::TDecimal::DeTexto(QStringLiteral("30"));
        dim.Height = soap::TDecimal::DeTexto(QStringLiteral("20"));
        p.CustomerReferences = QStringLiteral("ALB-%1/%2").arg(numero).arg(k);
    }
    soap::TClienteSoap cliente;
    // The lambda captures cliente by reference, so cliente has to be declared before the writer
    // and outlive it.
    soap::TEscritor e([&](const QString& slot) { return cliente.Espacio(slot); }, false);
    e.AbrirCuerpo();
    e.Abrir(e.Espacio(QLatin1String(dhl::ShipmentRequest::kEspacio)), QLatin1String(dhl::ShipmentRequest::kNombreXml));
    EscribirContenido(e, r);
    // Closes the ShipmentRequest element opened above. The envelope and the body opened by
    // AbrirCuerpo get no closing call here before Documento is asked for the text.
    e.Cerrar();
    return e.Documento();
}

// The same elements with xmlTextWriter.
class TEscritorBase
{
public:
    TEscritorBase()
        : m_buffer(xmlBufferCreate())
        , m_w(xmlNewTextWriterMemory(m_buffer, 0))
    {
    }
    // Frees the buffer alone, because the writer is freed in Fin.
    ~TEscritorBase() { xmlBufferFree(m_buffer); }
    void Abrir(const char* nombre) { xmlTextWriterStartElement(m_w, BAD_CAST nombre); }
    void Cerrar() { xmlTextWriterEndElement(m_w); }
    void Texto(const char* nombre, const QByteArray& texto)
    {
        xmlTextWriterWriteElement(m_w, BAD_CAST nombre, BAD_CAST texto.constData());
    }
    // Valid only straight after Abrir, while the start tag is still open. Once a text or a child
    // element has been written, libxml2 refuses the attribute.
    void Atributo(const char* nombre, const QByteArray& valor)
    {
        xmlTextWriterWriteAttribute(m_w, BAD_CAST nombre, BAD_CAST valor.constData());
    }
    xmlTextWriterPtr W() const { return m_w; }
    // Must be the last call on the object and be made once, as it frees the writer. Ending the
    // document closes the elements still open, and both steps come before the buffer is read so
    // that everything has been flushed into it. The returned array is a copy, so it outlives the
    // buffer.
    QByteArray Fin()
    {
        xmlTextWriterEndDocument(m_w);
        xmlFreeTextWriter(m_w);
        return QByteArray(reinterpret_cast<const char*>(xmlBufferContent(m_buffer)), xmlBufferLength(m_buffer));
    }

private:
    // Declared before m_w because members are initialized in declaration order and the writer is
    // created on this buffer.
    xmlBufferPtr m_buffer;
    xmlTextWriterPtr m_w;
};

// Writes one party under the given element name, with the values that Parte sets. The last three
// closing calls end RegistrationNumber, RegistrationNumbers and the party itself.
void ParteBase(TEscritorBase& w, const char* nombre, const QByteArray& empresa)
{
    w.Abrir(nombre);
    w.Abrir("Contact");
    w.Texto("PersonName", "Ane Etxeberria");
    w.Texto("CompanyName", empresa);
    w.Texto("PhoneNumber", "+34943000000");
    w.Texto("EmailAddress", "envios@tarvelo.test");
    w.Cerrar();
    w.Abrir("Address");
    w.Texto("StreetLines", "Poligono Ibaiondo 7");
    w.Texto("StreetLines2", "Pabellon 3");
    w.Texto("City", "Azpeitia");
    w.Texto("PostalCode", "20730");
    w.Texto("CountryCode", "ES");
    w.Cerrar();
    w.Abrir("RegistrationNumbers");
    w.Abrir("RegistrationNumber");
    w.Texto("Number", "ESB20000000");
    w.Texto("NumberTypeCode", "VAT");
    w.Texto("NumberIssuerCountryCode", "ES");
    w.Cerrar();
    w.Cerrar();
    w.Cerrar();
}

QByteArray EscribirLibxml(int numero)
{
    TEscritorBase w;
    xmlTextWriterStartDocument(w.W(), "1.0", "UTF-8", nullptr);
    xmlTextWriterStartElementNS(w.W(), BAD_CAST "SOAP-ENV", BAD_CAST "Envelope",
                                BAD_CAST "http://schemas.xmlsoap.org/soap/envelope/");
    // A null URI writes the prefix without declaring it again, so Body takes the namespace
    // declared on Envelope.
    xmlTextWriterStartElementNS(w.W(), BAD_CAST "SOAP-ENV", BAD_CAST "Body", nullptr);
    const QByteArray ns = QByteArray(kHost) + "ShipmentMsgRequest";
    // The namespace is bound to the prefix ns1 and not set as the default, so the elements opened
    // below without a prefix belong to no namespace.
    xmlTextWriterStartElementNS(w.W(), BAD_CAST "ns1", BAD_CAST "ShipmentRequest", BAD_CAST ns.constData());
    w.Abrir("RequestedShipment");
    w.Abrir("ShipmentInfo");
    w.Texto("DropOffType", "REQUEST_COURIER");
    w.Texto("ServiceType", "P");
    w.Texto("Account", "123456789");
    // Two levels for what the binding holds as a list: the wrapper element and one Service per
    // entry.
    w.Abrir("SpecialServices");
    w.Abrir("Service");
    w.Texto("ServiceType", "WY");
    w.Cerrar();
    w.Cerrar();
    w.Texto("Currency", "EUR");
    w.Texto("UnitOfMeasurement", "SI");
    w.Texto("LabelType", "PDF");
    w.Texto("PaperlessTradeEnabled", "true");
    w.Texto("PaperlessTradeImage", "JVBERi0xLjQKJcfsj6IK");
    w.Abrir("LabelOptions");
    w.Texto("RequestDHLCustomsInvoice", "Y");
    w.Texto("DHLCustomsInvoiceType", "COMMERCIAL_INVOICE");
    w.Cerrar();
    w.Cerrar();
    w.Texto("ShipTimestamp", "2026-12-30T10:00:00GMT+01:00");
    w.Texto("PaymentInfo", "DAP");
    w.Abrir("InternationalDetail");
    w.Abrir("Commodities");
    w.Texto("Description", "Piezas mecanizadas");
    w.Texto("CustomsValue", "1250.50");
    w.Cerrar();
    w.Texto("Content", "NON_DOCUMENTS");
    w.Abrir("ExportDeclaration");
    w.Abrir("ExportLineItems");
    for (int l = 1; l <= kLineas; ++l) {
        w.Abrir("ExportLineItem");
        w.Texto("ItemNumber", QByteArray::number(l));
        w.Texto("Quantity", QByteArray::number(10 * l));
        w.Texto("QuantityUnitOfMeasurement", "PCS");
        w.Texto("ItemDescription", "Casquillo bronce " + QByteArray::number(l));
        w.Texto("UnitPrice", "12.75");
        w.Texto("NetWeight", "0.45");
        w.Texto("GrossWeight", "0.50");
        w.Texto("ManufacturingCountryCode", "ES");
        w.Cerrar();
    }
    w.Cerrar();
    w.Texto("InvoiceDate", "2026-12-30");
    w.Texto("InvoiceNumber", "F26-" + QByteArray::number(numero));
    w.Cerrar();
    w.Cerrar();
    w.Abrir("Ship");
    ParteBase(w, "Shipper", "Talleres Tarvelo SL");
    ParteBase(w, "Buyer", "Comprador SA");
    ParteBase(w, "Recipient", "Destino Lda");
    w.Cerrar();
    w.Abrir("Packages");
    for (int k = 1; k <= kBultos; ++k) {
        w.Abrir("RequestedPackages");
        // Has to come before Weight, while the start tag of RequestedPackages is open.
        w.Atributo("number", QByteArray::number(k));
        w.Texto("Weight", "12.5");
        w.Abrir("Dimensions");
        w.Texto("Length", "40");
        w.Texto("Width", "30");
        w.Texto("Height", "20");
        w.Cerrar();
        w.Texto("CustomerReferences", "ALB-" + QByteArray::number(numero) + "/" + QByteArray::number(k));
        w.Cerrar();
    }
    // Packages, RequestedShipment, ShipmentRequest, Body and Envelope are still open at this
    // point, and Fin closes the five of them.
    return w.Fin();
}

// Element names, attributes and texts of a document, in order, namespaces by URI.
void Forma(xmlNodePtr n, QByteArray& salida)
{
    for (; n; n = n->next) {
        if (n->type == XML_TEXT_NODE) {
            // Trimming drops indentation between elements, so layout does not count as a
            // difference. It also hides blanks at the ends of a real text.
            salida += QByteArray(reinterpret_cast<const char*>(n->content)).trimmed();
            continue;
        }
        // Other nodes, such as comments and CDATA sections, add nothing to the text.
        if (n->type != XML_ELEMENT_NODE)
            continue;
        salida += "<" + QByteArray(n->ns ? reinterpret_cast<const char*>(n->ns->href) : "") + "|" +
                  reinterpret_cast<const char*>(n->name);
        for (xmlAttrPtr a = n->properties; a; a = a->next) {
            // Returns a newly allocated string, which has to be released with xmlFree once it has
            // been appended.
            xmlChar* v = xmlNodeListGetString(n->doc, a->children, 1);
            salida += " " + QByteArray(reinterpret_cast<const char*>(a->name)) + "=" + reinterpret_cast<const char*>(v);
            xmlFree(v);
        }
        salida += ">";
        Forma(n->children, salida);
        salida += "</>";
    }
}

QByteArray FormaDe(const QByteArray& xml)
{
    xmlDocPtr doc = xmlReadMemory(xml.constData(), int(xml.size()), nullptr, nullptr, XML_PARSE_NONET);
    BenchCheck(doc != nullptr, "a request parses");
    QByteArray forma;
    Forma(xmlDocGetRootElement(doc), forma);
    xmlFreeDoc(doc);
    return forma;
}

struct TMedida {
    TRondas Camino, Base;
};

// Takes both measurements within the same round, so that a slow spell of the machine tends to hit
// both and the ratio of the round stays meaningful. Each callable receives the number of documents
// and must process them all.
template <class F, class G> TMedida Medir(int documentos, int rondas, F camino, G base)
{
    TMedida m;
    for (int r = 0; r < rondas; ++r) {
        m.Camino.Anotar(Milisegundos([&] { camino(documentos); }));
        m.Base.Anotar(Milisegundos([&] { base(documentos); }));
    }
    return m;
}

void Imprimir(const char* que, int documentos, const TMedida& m)
{
    // Times of 50 ms and 40 ms print x1.25, so a figure above 1 means the binding is slower. The
    // first ratio divides the best times, which may come from different rounds, and the median can
    // therefore differ from it.
    std::printf("%-32s %6d docs: binding %9.1f ms  libxml2 %9.1f ms  x%.2f (median x%.2f)  per doc %.3f / %.3f ms\n",
                que, documentos, m.Camino.Mejor(), m.Base.Mejor(), m.Camino.Mejor() / m.Base.Mejor(),
                MedianaProporcion(m.Camino, m.Base), m.Camino.Mejor() / documentos, m.Base.Mejor() / documentos);
    std::fflush(stdout);
}
} // namespace

int main()
{
    dhl::RegistrarSerDHLExpressRateBook();

    std::vector<TRespuesta> respuestas;
    for (int n = 0; n < kAnswers; ++n)
        respuestas.push_back(Respuesta(n));
    // 3 x 204,800 = 614,400 bytes per document, so a run of 1,000 must add up to 614,400,000.
    const long long bytesDoc = 1LL * kEtiquetas * kBytesEtiqueta;
    for (int documentos : {100, 1000}) {
        const TMedida m = Medir(
            documentos, 3,
            [&](int n) {
                long long bytes = 0;
                for (int i = 0; i < n; ++i)
                    bytes += DecodificarBinding(respuestas[i % kAnswers]);
                BenchCheckCount(bytes, bytesDoc * n, "label bytes decoded by the binding");
            },
            [&](int n) {
                long long bytes = 0;
                for (int i = 0; i < n; ++i)
                    bytes += DecodificarLibxml(respuestas[i % kAnswers]);
                BenchCheckCount(bytes, bytesDoc * n, "label bytes decoded by libxml2");
            });
        Imprimir("decode answers, 3 x 200 KB labels", documentos, m);
    }

    // Both roads write the same document: same elements, attributes and texts in the same order.
    BenchCheck(FormaDe(EscribirBinding(7)) == FormaDe(EscribirLibxml(7)), "both roads write the same request");
    // The two documents match in content but may differ in bytes, for example in their prefixes,
    // so each road is held to a size of its own. The sample number has four digits, like those of
    // the timed runs.
    const qsizetype tamanoBinding = EscribirBinding(1000).size();
    const qsizetype tamanoLibxml = EscribirLibxml(1000).size();
    std::printf("request of 1000: %lld bytes (binding), %lld bytes (xmlTextWriter)\n", (long long)tamanoBinding,
                (long long)tamanoLibxml);
    for (int documentos : {100, 1000, 10000}) {
        const TMedida m = Medir(
            documentos, 3,
            [&](int n) {
                long long bytes = 0;
                // 1000 + i % 9000 stays between 1000 and 9999, so every request has the same
                // length and the total must be the sample size times n. A fifth digit would add
                // four bytes per request. In the run of 10,000 the numbers start again at 1000
                // after 9,000 documents.
                for (int i = 0; i < n; ++i)
                    bytes += EscribirBinding(1000 + i % 9000).size();
                BenchCheckCount(bytes, 1LL * tamanoBinding * n, "bytes of the binding's requests");
            },
            [&](int n) {
                long long bytes = 0;
                for (int i = 0; i < n; ++i)
                    bytes += EscribirLibxml(1000 + i % 9000).size();
                BenchCheckCount(bytes, 1LL * tamanoLibxml * n, "bytes of xmlTextWriter's requests");
            });
        Imprimir("write full shipment requests", documentos, m);
    }
    return 0;
}
