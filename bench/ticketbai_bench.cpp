// Cost of the record bindings against bare libxml2: building and serializing 10,000 invoice
// records, and parsing and reading a multi-megabyte query answer. Prints each time and its ratio.

#include "BenchCheck.h"
#include "tax/ticketbai-records/KontsultaTicketBAI.h"
#include "tax/ticketbai-records/TicketBaiV12.h"

#include <QElapsedTimer>

#include <libxml/parser.h>
#include <libxml/xmlsave.h>

#include <cstdio>

namespace
{

constexpr int Invoices = 10000;

qsizetype BuildWithBinding(int n)
{
    auto record = ticketBaiV12::NewTicketBai();
    record.Cabecera().SetIDVersionTBAI("1.2");
    record.Sujetos().Emisor().SetNIF("79732487C");
    record.Sujetos().Emisor().SetApellidosNombreRazonSocial("EMISOR");
    auto cabecera = record.Factura().CabeceraFactura();
    cabecera.SetNumFactura(QString::number(n));
    cabecera.SetFechaExpedicionFactura("12-05-2024");
    cabecera.SetHoraExpedicionFactura("12:20:15");
    auto iva = record.Factura().TipoDesglose().DesgloseFactura().Sujeta().NoExenta().Add();
    iva.SetTipoNoExenta("S1");
    for (int i = 0; i < 3; ++i) {
        auto detalle = iva.DesgloseIVA().Add();
        detalle.SetBaseImponible("100.00");
        detalle.SetTipoImpositivo("21.00");
        detalle.SetCuotaImpuesto("21.00");
    }
    record.HuellaTBAI().Software().SetLicenciaTBAI("TBAIPRUEBA");
    return record.xml().size();
}

xmlNodePtr Add(xmlNodePtr parent, const char* tag, const char* text = nullptr)
{
    return xmlNewTextChild(parent, parent->ns, BAD_CAST tag, BAD_CAST text);
}

qsizetype BuildWithLibxml(int n)
{
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    xmlNodePtr root = xmlNewDocNode(doc, nullptr, BAD_CAST "TicketBai", nullptr);
    xmlSetNs(root, xmlNewNs(root, BAD_CAST "urn:ticketbai:emision", nullptr));
    xmlDocSetRootElement(doc, root);
    Add(Add(root, "Cabecera"), "IDVersionTBAI", "1.2");
    xmlNodePtr emisor = Add(Add(root, "Sujetos"), "Emisor");
    Add(emisor, "NIF", "79732487C");
    Add(emisor, "ApellidosNombreRazonSocial", "EMISOR");
    xmlNodePtr factura = Add(root, "Factura");
    xmlNodePtr cabecera = Add(factura, "CabeceraFactura");
    Add(cabecera, "NumFactura", QByteArray::number(n).constData());
    Add(cabecera, "FechaExpedicionFactura", "12-05-2024");
    Add(cabecera, "HoraExpedicionFactura", "12:20:15");
    xmlNodePtr noExenta =
        Add(Add(Add(Add(Add(factura, "TipoDesglose"), "DesgloseFactura"), "Sujeta"), "NoExenta"),
            "DetalleNoExenta");
    Add(noExenta, "TipoNoExenta", "S1");
    xmlNodePtr desglose = Add(noExenta, "DesgloseIVA");
    for (int i = 0; i < 3; ++i) {
        xmlNodePtr detalle = Add(desglose, "DetalleIVA");
        Add(detalle, "BaseImponible", "100.00");
        Add(detalle, "TipoImpositivo", "21.00");
        Add(detalle, "CuotaImpuesto", "21.00");
    }
    Add(Add(Add(root, "HuellaTBAI"), "Software"), "LicenciaTBAI", "TBAIPRUEBA");
    xmlBufferPtr buffer = xmlBufferCreate();
    xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_NO_DECL);
    xmlSaveTree(save, root);
    xmlSaveClose(save);
    const qsizetype size =
        QString::fromUtf8(reinterpret_cast<const char*>(xmlBufferContent(buffer))).size();
    xmlBufferFree(buffer);
    xmlFreeDoc(doc);
    return size;
}

QByteArray QueryAnswer(int facturas)
{
    QByteArray text =
        "<KontsultaTicketBAIResponse xmlns=\"urn:ticketbai:contsultaRespuesta\"><FacturasEmitidas>";
    for (int i = 0; i < facturas; ++i)
        text +=
            "<Factura><DatosFactura><CabeceraFactura><SerieFactura>A</SerieFactura><NumFactura>" +
            QByteArray::number(i) +
            "</NumFactura></CabeceraFactura><ImporteTotalFactura>121.00</ImporteTotalFactura>"
            "</DatosFactura><SituacionRegistro><Estado>Registrado</Estado><ResultadosValidacion>"
            "<CodigosErrorTicketBAI><CodigoError>006</CodigoError></CodigosErrorTicketBAI>"
            "</ResultadosValidacion></SituacionRegistro></Factura>";
    return text + "</FacturasEmitidas></KontsultaTicketBAIResponse>";
}

void Report(const char* what, qint64 bindingNs, qint64 bareNs)
{
    std::printf("%-40s binding %8.1f ms   libxml2 %8.1f ms   ratio %.2f\n", what, bindingNs / 1e6,
                bareNs / 1e6, double(bindingNs) / double(bareNs));
}

} // namespace

int main()
{
    xmlInitParser();
    // Both builders write the same record: the comparison is of the same work.
    BenchCheckCount(BuildWithBinding(7), BuildWithLibxml(7), "characters of one record, binding against libxml2");
    QElapsedTimer timer;
    qsizetype bindingChars = 0, bareChars = 0;
    timer.start();
    for (int i = 0; i < Invoices; ++i)
        bindingChars += BuildWithBinding(i);
    const qint64 binding = timer.nsecsElapsed();
    timer.restart();
    for (int i = 0; i < Invoices; ++i)
        bareChars += BuildWithLibxml(i);
    Report("build + serialize 10,000 invoices", binding, timer.nsecsElapsed());
    BenchCheckCount(bindingChars, bareChars, "characters of all records, binding against libxml2");
    BenchCheck(bindingChars > Invoices * 500LL, "records of the expected size");

    constexpr int Answers = 20000;
    const QByteArray answer = QueryAnswer(Answers);
    std::printf("query answer: %.1f MB\n", answer.size() / 1048576.0);
    timer.restart();
    auto root = kontsultaResponse::GetKontsultaTicketBAIResponse(xmlbind::ParseXml(answer));
    const qint64 parseBinding = timer.nsecsElapsed();
    timer.restart();
    xmlDocPtr bare =
        xmlReadMemory(answer.constData(), int(answer.size()), nullptr, nullptr, XML_PARSE_NONET);
    Report("parse multi-megabyte answer", parseBinding, timer.nsecsElapsed());
    BenchCheck(bare != nullptr, "libxml2 parsed the answer");

    // Reading every invoice by index, as the callers do (each index walks the items again).
    qsizetype bindingRead = 0, bareRead = 0;
    int bindingItems = 0, bareItems = 0;
    timer.restart();
    auto facturas = root.FacturasEmitidas();
    for (int i = 0, n = facturas.Count(); i < n; ++i, ++bindingItems)
        bindingRead += facturas.Items(i).SituacionRegistro().Estado().size();
    const qint64 readBinding = timer.nsecsElapsed();
    timer.restart();
    xmlNodePtr list = xmlDocGetRootElement(bare)->children;
    for (xmlNodePtr f = list->children; f; f = f->next, ++bareItems) {
        xmlChar* estado = xmlNodeGetContent(f->children->next->children);
        bareRead += xmlStrlen(estado);
        xmlFree(estado);
    }
    Report("read Estado of every invoice", readBinding, timer.nsecsElapsed());
    xmlFreeDoc(bare);
    BenchCheckCount(bindingItems, Answers, "invoices read through the binding");
    BenchCheckCount(bareItems, Answers, "invoices read through libxml2");
    BenchCheckCount(bindingRead, Answers * qsizetype(sizeof("Registrado") - 1), "Estado text read through the binding");
    BenchCheckCount(bareRead, bindingRead, "Estado text read through libxml2");
    return 0;
}
