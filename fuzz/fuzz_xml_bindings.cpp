// XML answers of any content through the record bindings: parsed, bound to the TicketBAI
// answer roots, and every element of the tree read through the generic accessors (text,
// integers, attributes, lists). A binding error is an answer; a crash is a finding.
#include "FuzzSupport.h"
#include "tax/ticketbai-records/KontsultaTicketBAI.h"
#include "tax/ticketbai-records/TicketBaiResponse.h"

#include <libxml/tree.h>

#include <algorithm>

namespace
{
void Recorrer(const xmlbind::DocumentPtr& doc, xmlNodePtr elemento, int profundidad)
{
    if (profundidad > 30)
        return;
    const xmlbind::TXMLNode nodo(doc, elemento);
    (void)nodo.localName();
    (void)nodo.namespaceURI();
    (void)nodo.xml();
    (void)nodo.ReadAttribute("Id");
    try {
        (void)nodo.Text();
    } catch (const xmlbind::EXMLBindingError&) {
    }
    for (xmlNodePtr hijo = elemento->children; hijo; hijo = hijo->next) {
        if (hijo->type != XML_ELEMENT_NODE)
            continue;
        const char* nombre = reinterpret_cast<const char*>(hijo->name);
        try {
            (void)nodo.Has(nombre);
            (void)nodo.ReadText(nombre);
            (void)nodo.ReadInteger(nombre, xmlbind::EmptyInteger::Fails);
        } catch (const xmlbind::EXMLBindingError&) {
        }
        const xmlbind::TXMLNodeCollection lista(doc, elemento, nombre);
        for (int i = 0; i < std::min(lista.Count(), 20); ++i)
            (void)lista.Nodes(i).ChildElementCount();
        Recorrer(doc, hijo, profundidad + 1);
    }
}

template <class F> void Intentar(F&& f)
{
    try {
        f();
    } catch (const xmlbind::EXMLBindingError&) {
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AplicacionFuzz();
    const QByteArray texto(reinterpret_cast<const char*>(data), qsizetype(size));
    Intentar([&] {
        const xmlbind::DocumentPtr doc = xmlbind::ParseXml(texto);
        if (xmlNodePtr raiz = xmlDocGetRootElement(doc->raw()))
            Recorrer(doc, raiz, 0);
        Intentar([&] {
            const auto salida = ticketBaiResponse::GetTicketBaiResponse(doc).Salida();
            (void)salida.Estado();
            (void)salida.Descripcion();
            (void)salida.CSV();
            const auto resultados = salida.ResultadosValidacion();
            for (int i = 0; i < std::min(resultados.Count(), 20); ++i)
                (void)resultados.Items(i).Codigo();
        });
        Intentar([&] {
            const auto r = kontsultaResponse::GetKontsultaTicketBAIResponse(doc);
            (void)r.Cabecera().Periodo();
            (void)r.ResultadoConsulta().ChildElementCount();
        });
    });
    return 0;
}
