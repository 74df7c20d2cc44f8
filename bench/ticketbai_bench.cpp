// Cost of the record bindings against bare libxml2: building and serializing 10,000 invoice
// records, and parsing and reading a multi-megabyte query answer. Prints each time and its ratio
// (best of three runs), and fails when a side did not process what it should have. Argument: the
// invoices of the query answer (20,000 by default; the parser takes answers up to 64 MB, about
// 175,000 invoices). No database: no statements.

#include "tax/ticketbai-records/KontsultaTicketBAI.h"
#include "tax/ticketbai-records/TicketBaiV12.h"

#include <QElapsedTimer>

#include <libxml/parser.h>
#include <libxml/xmlsave.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <vector>

namespace
{

// The first Report label in main spells out "10,000" as text, so a change here needs the same
// change there.
constexpr int Invoices = 10000;

// Builds one invoice through the record classes and returns the length of its serialized text. It
// must carry the same elements and values as BuildWithLibxml, otherwise the ratio compares unequal
// work; n is just the invoice number, which keeps the records from being identical.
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
    // Add() appends one detail to the list and the handle it returns is filled afterwards; the
    // loop below appends three tax lines under that same detail.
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

// Creates a child in the parent's namespace and returns it, which lets calls nest: the inner call
// makes the parent of the outer one. A null text gives an element without content. xmlNewTextChild
// escapes characters such as & in the text, which xmlNewChild would leave to its caller.
xmlNodePtr Add(xmlNodePtr parent, const char* tag, const char* text = nullptr)
{
    return xmlNewTextChild(parent, parent->ns, BAD_CAST tag, BAD_CAST text);
}

qsizetype BuildWithLibxml(int n)
{
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    xmlNodePtr root = xmlNewDocNode(doc, nullptr, BAD_CAST "TicketBai", nullptr);
    // xmlNewNs declares the namespace on a node, so the root has to exist first. The null prefix
    // makes it the default namespace. This must come before the first Add, because Add copies
    // parent->ns to each child.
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
    // Read from the inside out: TipoDesglose, DesgloseFactura, Sujeta, NoExenta, DetalleNoExenta.
    // The variable therefore holds the innermost DetalleNoExenta, the counterpart of the handle
    // the binding gets from Add().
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
    // Closing flushes the pending output into the buffer, so the content can be read only after
    // this call.
    xmlSaveClose(save);
    // The UTF-8 bytes are decoded into a QString so that the size counts UTF-16 units and the
    // conversion is part of the timed work.
    const qsizetype size =
        QString::fromUtf8(reinterpret_cast<const char*>(xmlBufferContent(buffer))).size();
    xmlBufferFree(buffer);
    xmlFreeDoc(doc);
    return size;
}

// Composes the answer without any white space between elements. The bare reading loop in main
// depends on that: it reaches Estado by position, and an indented answer would put text nodes in
// its way. Each invoice is Registrado, so the expected number of matches equals facturas.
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

int Answers = 20000; // invoices of the query answer, or the first argument
constexpr int Runs = 3;

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "ticketbai_bench: %s\n", what);
    std::exit(1);
}

// Returns the shortest of Runs executions in nanoseconds. The callable runs several times, so any
// total it accumulates has to be reset at its start, as the lambdas in main do.
qint64 Best(const std::function<void()>& run)
{
    qint64 best = std::numeric_limits<qint64>::max();
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        best = std::min(best, timer.nsecsElapsed());
    }
    return best;
}

// Takes nanoseconds and prints milliseconds: 30,000,000 against 20,000,000 shows 30.0 ms, 20.0 ms
// and ratio 1.50. Above 1 the binding is the slower side.
void Report(const char* what, qint64 bindingNs, qint64 bareNs)
{
    std::printf("%-40s binding %8.1f ms   libxml2 %8.1f ms   ratio %.2f\n", what, bindingNs / 1e6,
                bareNs / 1e6, double(bindingNs) / double(bareNs));
}

} // namespace

int main(int argc, char** argv)
{
    // atoi gives 0 for text that is not a number, and max raises that, like a negative value, to
    // one invoice.
    if (argc > 1)
        Answers = std::max(1, std::atoi(argv[1]));
    // Initializes libxml2 before the first clock starts, so its setup is not charged to either
    // side.
    xmlInitParser();
    qsizetype built = 0, builtBare = 0;
    const qint64 binding = Best([&] {
        built = 0;
        for (int i = 0; i < Invoices; ++i)
            built += BuildWithBinding(i);
    });
    const qint64 bare = Best([&] {
        builtBare = 0;
        for (int i = 0; i < Invoices; ++i)
            builtBare += BuildWithLibxml(i);
    });
    // The two texts need not have equal length, but a binding total under half the bare one means
    // missing content: with 8,000,000 bare characters, anything below 4,000,000 fails.
    if (built <= 0 || builtBare <= 0 || built < builtBare / 2)
        Fail("the invoices were not built");
    Report("build + serialize 10,000 invoices", binding, bare);

    const QByteArray answer = QueryAnswer(Answers);
    std::printf("query answer: %.1f MB, %d invoices\n", answer.size() / 1048576.0, Answers);
    // Only the parse is timed: the document of the run before is freed outside the clock.
    xmlbind::DocumentPtr parsed, previous;
    const qint64 parseBinding = Best([&] {
        previous = std::move(parsed);
        parsed = xmlbind::ParseXml(answer);
    });
    previous.reset();
    xmlDocPtr bareDoc = nullptr;
    // Keeps the document of each bare run so that freeing them stays out of the measured time.
    std::vector<xmlDocPtr> bareDocs;
    const qint64 parseBare = Best([&] {
        bareDoc = xmlReadMemory(answer.constData(), int(answer.size()), nullptr, nullptr,
                                XML_PARSE_NONET);
        bareDocs.push_back(bareDoc);
    });
    // The last document is spared because the reading loop below still walks it.
    for (xmlDocPtr d : bareDocs)
        if (d != bareDoc)
            xmlFreeDoc(d);
    // Has to precede the reading, which dereferences the bare document's root without a check.
    if (!parsed || !bareDoc)
        Fail("the answer was not parsed");
    Report("parse multi-megabyte answer", parseBinding, parseBare);

    // Reading every invoice by index, as the callers do.
    auto root = kontsultaResponse::GetKontsultaTicketBAIResponse(parsed);
    int read = 0, readBare = 0;
    const qint64 readBinding = Best([&] {
        read = 0;
        auto facturas = root.FacturasEmitidas();
        for (int i = 0, n = facturas.Count(); i < n; ++i)
            read += facturas.Items(i).SituacionRegistro().Estado() == QLatin1String("Registrado");
    });
    // The root's first child is the invoice list. In each Factura the first child is DatosFactura,
    // its next sibling SituacionRegistro, and that one's first child Estado. xmlNodeGetContent
    // returns an allocated copy, hence the xmlFree in each turn.
    const qint64 readLibxml = Best([&] {
        readBare = 0;
        xmlNodePtr list = xmlDocGetRootElement(bareDoc)->children;
        for (xmlNodePtr f = list->children; f; f = f->next) {
            xmlChar* estado = xmlNodeGetContent(f->children->next->children);
            readBare += xmlStrEqual(estado, BAD_CAST "Registrado");
            xmlFree(estado);
        }
    });
    // Both counters restart in each run, so they hold the matches of the last run and must equal
    // the number of invoices generated.
    if (read != Answers || readBare != Answers)
        Fail("not every invoice was read");
    Report("read Estado of every invoice", readBinding, readLibxml);
    xmlFreeDoc(bareDoc);
    return 0;
}
