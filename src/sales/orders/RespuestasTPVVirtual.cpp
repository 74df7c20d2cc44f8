/*
 * Parses the gateway's XML answers with libxml2 and pulls out a request code, an error code or a
 * readable status text. Every public function starts from LeerRespuesta, which gives an owned
 * document or null, and null ends in false or an empty string. The helpers hand back bare node
 * pointers into that document, so the owner has to stay alive while they are in use. Nothing is
 * kept between calls, so the same text is parsed again by each function asked about it.
 */
#include "sales/orders/RespuestasTPVVirtual.h"

#include "platform/base/Importe.h"
#include "platform/base/SaltoLinea.h"

#include <QList>
#include <QtNumeric>
#include <QStringList>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>

namespace
{
// Lets unique_ptr free the whole tree with libxml2's own function; nodes are never freed one by
// one.
struct TLiberarDocRespuesta {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using TDocRespuesta = std::unique_ptr<xmlDoc, TLiberarDocRespuesta>;

const xmlChar* XRespuesta(const char* t) { return reinterpret_cast<const xmlChar*>(t); }

// Null when the text is not well-formed XML, carries a DTD or has no root element.
TDocRespuesta LeerRespuesta(const QString& Texto)
{
    // The text is encoded again as UTF-8 here, so an encoding named in the XML prolog may no
    // longer fit the bytes. That is why the parser gets "UTF-8" and is told to ignore the
    // declaration.
    const QByteArray bytes = Texto.toUtf8();
    TDocRespuesta doc(xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, "UTF-8",
                               XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_IGNORE_ENC));
    // A DOCTYPE leaves an internal subset in the tree even when it declares nothing, so this test
    // turns down the document for the mere presence of one.
    if (doc && (doc->intSubset || doc->extSubset || !xmlDocGetRootElement(doc.get())))
        doc.reset();
    return doc;
}

// Compares the local name with case, whatever the namespace; a null node or a text node is simply
// no match.
bool EsElementoRespuesta(const xmlNode* n, const char* Nombre)
{
    return n && n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, XRespuesta(Nombre)) == 0;
}

// Looks at direct children and not deeper. A null parent gives null, so calls can be nested along
// a path without testing each step.
xmlNode* HijoRespuesta(xmlNode* Padre, const char* Nombre)
{
    for (xmlNode* n = Padre ? Padre->children : nullptr; n; n = n->next)
        if (EsElementoRespuesta(n, Nombre))
            return n;
    return nullptr;
}

// Every element of that name below (and including) n, in document order.
void BuscarRespuesta(xmlNode* n, const char* Nombre, QList<xmlNode*>& Encontrados)
{
    // The loop also takes in the following siblings of n, which is what lets the recursion start
    // from a first child.
    for (; n; n = n->next) {
        if (EsElementoRespuesta(n, Nombre))
            Encontrados << n;
        BuscarRespuesta(n->children, Nombre, Encontrados);
    }
}

QString ContenidoRespuesta(xmlNode* n)
{
    if (!n)
        return {};
    // libxml2 returns a new buffer with the text of the node and its descendants, to be released
    // with xmlFree once QString has copied it.
    xmlChar* t = xmlNodeGetContent(n);
    const QString r = QString::fromUtf8(reinterpret_cast<const char*>(t)).trimmed();
    xmlFree(t);
    return r;
}

QString NombreEstadoRespuesta(const QString& Letra)
{
    static const QList<std::pair<QString, QString>> nombres = {
        {"P", "En Proceso"},         {"F", "Finalizado"},        {"T", "Sin Respuesta"},
        {"E", "Error de Formato"},   {"S", "Solicitada"},        {"I", "Incidencia Especial"},
        {"W", "Estado Temporal"}};
    for (const auto& [l, nombre] : nombres)
        if (l == Letra)
            return nombre;
    // An unknown letter gives an empty name, which TextoConsulta takes as the sign to write no
    // state line.
    return {};
}
} // namespace

bool RespuestasTPVVirtual::Legible(const QString& Texto) { return bool(LeerRespuesta(Texto)); }

QString RespuestasTPVVirtual::CodigoSolicitud(const QString& Texto)
{
    const TDocRespuesta doc = LeerRespuesta(Texto);
    QList<xmlNode*> retornos;
    if (doc)
        BuscarRespuesta(xmlDocGetRootElement(doc.get()), "RETORNOXML", retornos);
    return retornos.isEmpty() ? QString() : ContenidoRespuesta(HijoRespuesta(retornos.first(), "CODIGO"));
}

QString RespuestasTPVVirtual::CodigoErrorConsulta(const QString& Texto)
{
    const TDocRespuesta doc = LeerRespuesta(Texto);
    xmlNode* raiz = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!EsElementoRespuesta(raiz, "Messages"))
        return {};
    // The path is followed child by child from the root, so an ErrorMsg elsewhere in the answer is
    // not picked up.
    xmlNode* error = HijoRespuesta(HijoRespuesta(HijoRespuesta(raiz, "Version"), "Message"), "ErrorMsg");
    return ContenidoRespuesta(HijoRespuesta(error, "Ds_ErrorCode"));
}

QString RespuestasTPVVirtual::TextoConsulta(const QString& Texto,
                                            const std::function<QString(const QString& Codigo)>& TextoCodigo)
{
    const TDocRespuesta doc = LeerRespuesta(Texto);
    if (!doc)
        return {};
    QList<xmlNode*> respuestas;
    BuscarRespuesta(xmlDocGetRootElement(doc.get()), "Response", respuestas);
    QString salida;
    for (xmlNode* r : respuestas) {
        for (xmlNode* n = r->children; n; n = n->next) {
            if (n->type != XML_ELEMENT_NODE)
                continue;
            const QString nombre = QString::fromUtf8(reinterpret_cast<const char*>(n->name));
            const QString valor = ContenidoRespuesta(n);
            // Stays empty for an element not handled below, which then adds nothing to the text. A
            // date such as 2024-03-15 becomes 15/03/2024, and a secure payment value that is not a
            // number counts as 0 and gives NO.
            QStringList lineas;
            if (nombre == QLatin1String("Ds_Order"))
                lineas << QStringLiteral("Numero Pedido=") + valor;
            else if (nombre == QLatin1String("Ds_Date"))
                lineas << QStringLiteral("Fecha=") + valor.section('-', 2, 2) + '/' + valor.section('-', 1, 1) + '/' +
                              valor.section('-', 0, 0);
            else if (nombre == QLatin1String("Ds_Hour"))
                lineas << QStringLiteral("Hora=") + valor;
            else if (nombre == QLatin1String("Ds_Amount")) {
                // Whole cents; a number past what an amount holds is shown as it came.
                bool ok = false;
                const qint64 centimos = valor.toLongLong(&ok);
                qint64 millonesimas = 0;
                // kEscala / 100 is the number of amount units in one cent. An empty or non-numeric
                // value has already cleared ok, and an overflowing product clears it here.
                ok = ok && !qMulOverflow(centimos, qint64(TImporte::kEscala / 100), &millonesimas);
                lineas << QStringLiteral("Importe=") + (ok ? TImporte::DeMillonesimas(millonesimas).Texto() : valor);
            } else if (nombre == QLatin1String("Ds_Response"))
                lineas << QStringLiteral("Código Respuesta=") + valor
                       << QStringLiteral("Texto Respuesta=") + TextoCodigo(valor);
            else if (nombre == QLatin1String("Ds_SecurePayment"))
                lineas << QStringLiteral("Pago Seguro=") + (valor.toInt() != 0 ? QStringLiteral("SI") : QStringLiteral("NO"));
            else if (nombre == QLatin1String("Ds_TransactionType"))
                lineas << QStringLiteral("Tipo Operación=") + valor;
            else if (nombre == QLatin1String("Ds_State") && !NombreEstadoRespuesta(valor).isEmpty())
                lineas << QStringLiteral("Estado=") + NombreEstadoRespuesta(valor);
            for (const QString& l : lineas)
                salida += l + kCRLF;
        }
        // Closes the block even when the Response had no known child.
        salida += QStringLiteral("--------") + kCRLF;
    }
    return salida;
}
