// The response report's page, read back with an HTML parser, and the pending check's query on
// both engines.
#include "TicketBAIFixture.h"
#include "tax/services/InformeRespuestaTBAI.h"

#include <libxml/HTMLparser.h>

namespace
{

// The page's visible text, and the names of its elements, as an HTML parser reads them.
struct TPagina {
    // Holds text nodes only, with entities already decoded. Escaped markup therefore shows up here
    // as readable characters, while real markup goes to the list of elements.
    QString texto;
    QStringList elementos;
};

// Walks siblings with the loop and children by recursion, so names and text are collected in
// document order. A null node ends the walk, which covers leaf nodes and a page without a root.
void Recorrer(xmlNodePtr n, TPagina& p)
{
    for (; n; n = n->next) {
        if (n->type == XML_ELEMENT_NODE)
            p.elementos << QString::fromUtf8(reinterpret_cast<const char*>(n->name));
        else if (n->type == XML_TEXT_NODE)
            p.texto += QString::fromUtf8(reinterpret_cast<const char*>(n->content));
        Recorrer(n->children, p);
    }
}

TPagina Leer(const QString& html)
{
    const QByteArray b = html.toUtf8();
    // The encoding is passed explicitly so that the accents do not depend on what the parser would
    // deduce from the page. Errors and warnings are silenced because only the resulting tree is
    // checked.
    htmlDocPtr doc = htmlReadMemory(b.constData(), int(b.size()), nullptr, "UTF-8",
                                    HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
    TPagina p;
    Recorrer(xmlDocGetRootElement(doc), p);
    // Recorrer has copied names and text into QString by now, so nothing in the result points into
    // the freed tree.
    xmlFreeDoc(doc);
    return p;
}

} // namespace

TEST(InformeRespuesta, LinesHeadingsColoursAndEscaping)
{
    using informerespuestatbai::Html;
    // The part before the bar becomes the bold heading and the rest the message. The message
    // itself holds a <b> tag, so the later count of one "b" element shows that it was escaped.
    const QString una = Html("Recibido|001: <b>uno</b> & dos, 012: tres", false);
    EXPECT_TRUE(una.contains("<b>Recibido</b><font color=\"red\">")) << qPrintable(una);
    EXPECT_FALSE(una.contains(" - </p>"));
    const TPagina p = Leer(una);
    EXPECT_TRUE(p.texto.contains("001: <b>uno</b> & dos, 012: tres")) << qPrintable(p.texto);
    EXPECT_EQ(p.elementos.count("b"), 1); // only the heading
    EXPECT_TRUE(p.texto.contains("Informe de respuesta del servicio de"));

    const QString lote = Html("7001|Rechazado\r\n7002|Aviso: revisar\r\n", false);
    EXPECT_TRUE(lote.contains("El envío de datos al servicio ha sido correcto, pero tiene los siguientes avisos:"));
    EXPECT_TRUE(lote.contains("<b>7001</b>"));
    EXPECT_FALSE(lote.endsWith("<br></p></body>"));
    // A message that starts with "Aviso" is purple here, where the message of the first page is
    // red.
    EXPECT_TRUE(lote.contains("<font color=\"purple\">Aviso: revisar</font>")) << qPrintable(lote);

    EXPECT_EQ(Html("\r\n\r\n", false), "");
    // With true, lines reading "Recibido - ALTA" are left out, and when no other line remains the
    // result is empty, not a page without content.
    EXPECT_EQ(Html("7001|Recibido - ALTA", true), "");
    EXPECT_TRUE(Html("7001|Recibido - ALTA\r\n7002|Rechazado", true).contains("7002"));
    EXPECT_FALSE(Html("7001|Recibido - ALTA\r\n7002|Rechazado", true).contains("7001"));
    EXPECT_TRUE(Html("a|b|c", false).contains(" - c"));
}

class PendientesTBAI : public TicketBAITest
{
};

TEST_P(PendientesTBAI, SignedInvoicesStillToSend)
{
    struct Caso {
        int numero;
        const char* firma;
        const char* situacion;
        const char* situacionFactura;
        const char* origen;
        bool pendiente;
    };
    // Being pending depends on several fields together. 7003 was sent correctly but is now
    // "Anulada", so its cancellation is still to be sent; 7006 has had that done. 7008 is left out
    // by its origin and 7009 for lack of a signature, although both say "Pendiente".
    const Caso casos[] = {
        {7001, "F1", "Pendiente", "", "Nacional", true},
        {7002, "F2", "Enviado-Correcto", "", "Nacional", false},
        {7003, "F3", "Enviado-Correcto", "Anulada", "Nacional", true},
        {7004, "F4", "Enviado-Incorrecto", "", "Nacional", true},
        // Registered with warnings: sent, not pending.
        {7005, "F5", "Enviado-Parcial", "", "Nacional", false},
        {7006, "F6", "Anulado-Correcto", "Anulada", "Nacional", false},
        {7007, "F7", "", "", "Nacional", true},
        {7008, "F8", "Pendiente", "", "Autofactura", false},
        {7009, "", "Pendiente", "", "Nacional", false},
        {7010, "F10", "Modificado-Correcto", "", "Nacional", false},
        // A duplicate waits for the authority's answer about it.
        {7011, "F11", "Duplicado - pendiente de verificar", "", "Nacional", true},
    };
    // Filled in table order, which is ascending by number, and compared as a list: the query must
    // return the invoices in that order.
    QList<int> esperadas;
    for (const Caso& c : casos) {
        Factura(c.numero, 0, {{"FirmaFactura", c.firma}, {"SituacionTBAI", c.situacion},
                              {"Situacion", c.situacionFactura}, {"Origen", c.origen}});
        if (c.pendiente)
            esperadas << c.numero;
    }
    EXPECT_EQ(tbai->FacturasTBAIPendientes(), esperadas);
    // The invoices are still stored, so the empty answer comes from the setting alone.
    parametros["TieneTicketBAI"] = "NO";
    EXPECT_TRUE(tbai->FacturasTBAIPendientes().isEmpty());
}

INSTANTIATE_FOR_ENGINES(PendientesTBAI);
