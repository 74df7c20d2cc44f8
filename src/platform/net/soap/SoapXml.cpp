/*
 * Builds SOAP envelopes as a libxml2 tree and reads answers back through light node handles.
 * TEscritor keeps a current element: the Abrir calls move it down, Cerrar moves it up, and text
 * and attributes land on whatever is current, so each Abrir needs its Cerrar before a sibling is
 * written. Children are appended in call order, so the header must be opened before the body.
 * Answers and XML fragments alike are parsed by LeerSeguro. TNodo only points into a tree and
 * frees nothing, so the TDocumentoXml it came from, or a copy of it, must outlive it.
 */
#include "platform/net/soap/SoapXml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

namespace soap
{
namespace
{
// Borrows the array's bytes. A temporary argument lives until the end of the whole call
// expression, which is enough because the libxml2 calls here copy their strings.
const xmlChar* X(const QByteArray& b)
{
    return reinterpret_cast<const xmlChar*>(b.constData());
}

// Copies the text and does not free it: strings that libxml2 allocates are still released by the
// caller. Null gives a null QString.
QString DeXml(const xmlChar* t)
{
    return t ? QString::fromUtf8(reinterpret_cast<const char*>(t)) : QString();
}

// A null name matches every element. Text and comment nodes never match, and the namespace is not
// compared.
bool EsElemento(xmlNodePtr n, const char* nombre)
{
    return n->type == XML_ELEMENT_NODE &&
           (!nombre || xmlStrcmp(n->name, reinterpret_cast<const xmlChar*>(nombre)) == 0);
}

// The parser's options for every text that comes from outside: no network, no DTD loaded, no
// entity substituted, and libxml2's own limits on depth and sizes kept (no XML_PARSE_HUGE).
constexpr int kOpcionesSeguras = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// Whether XML 1.0 can carry the text: no control characters but tab and line ends, no lone
// surrogates, no U+FFFE or U+FFFF. libxml2 would write them as references no parser reads.
void ComprobarTextoXml(const QString& texto)
{
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto.at(i).unicode();
        bool valido = c >= 0x20 || c == 0x09 || c == 0x0A || c == 0x0D;
        // A high surrogate consumes the unit after it, so D83D DE00 passes as one character, while
        // D83D at the end of the text or before a letter is refused. The message shows the unit in
        // hexadecimal, such as U+0001.
        if (QChar::isHighSurrogate(c))
            valido = i + 1 < texto.size() && QChar::isLowSurrogate(texto.at(++i).unicode());
        else if (QChar::isLowSurrogate(c) || c == 0xFFFE || c == 0xFFFF)
            valido = false;
        if (!valido)
            throw ESoapSerializacion(
                QStringLiteral("Un texto de la petición tiene un carácter que XML no admite (U+%1)")
                    .arg(int(c), 4, 16, QLatin1Char('0')));
    }
}

xmlDocPtr LeerSeguro(const QByteArray& xml)
{
    // xmlReadMemory takes its length as an int, so a longer text is refused before the cast.
    // Callers treat nullptr as XML that is not valid.
    if (xml.size() > INT_MAX)
        return nullptr;
    xmlDocPtr doc = xmlReadMemory(xml.constData(), int(xml.size()), nullptr, nullptr, kOpcionesSeguras);
    // A DOCTYPE leaves a subset on the document even when it is empty. Refusing it here also shuts
    // out entities declared inside the text itself.
    if (doc && (doc->intSubset || doc->extSubset)) {
        xmlFreeDoc(doc);
        return nullptr;
    }
    return doc;
}
} // namespace

TEscritor::TEscritor(std::function<QString(const QString&)> espacio, bool enmascarar)
    : m_espacio(std::move(espacio))
    , m_enmascarar(enmascarar)
{
    m_doc = xmlNewDoc(BAD_CAST "1.0");
    m_envelope = xmlNewDocNode(m_doc, nullptr, BAD_CAST "Envelope", nullptr);
    xmlDocSetRootElement(m_doc, m_envelope);
    // These three namespaces are declared up front and entered in m_prefijos, so Prefijo finds
    // them like any other. The xsd one must exist even if no element uses it, because TipoXsd
    // names its prefix inside an attribute value.
    xmlSetNs(m_envelope, xmlNewNs(m_envelope, BAD_CAST kEspacioEnvelope, BAD_CAST "SOAP-ENV"));
    m_prefijos.insert(QString::fromLatin1(kEspacioEnvelope), m_envelope->ns);
    m_prefijos.insert(QString::fromLatin1(kEspacioXsi),
                      xmlNewNs(m_envelope, BAD_CAST kEspacioXsi, BAD_CAST "xsi"));
    m_prefijos.insert(QString::fromLatin1(kEspacioXsd),
                      xmlNewNs(m_envelope, BAD_CAST kEspacioXsd, BAD_CAST "xsd"));
    m_actual = m_envelope;
}

TEscritor::~TEscritor()
{
    // Frees the whole tree, including the nodes and namespaces handed out by the Abrir methods and
    // DeclararPrefijo.
    xmlFreeDoc(m_doc);
}

xmlNsPtr TEscritor::Prefijo(const QString& ns)
{
    // The envelope declares no default namespace, so an element written without a prefix really is
    // in no namespace.
    if (ns.isEmpty())
        return nullptr;
    if (xmlNsPtr p = m_prefijos.value(ns))
        return p;
    // The map starts with three entries, so the first new namespace gets 3 - 2 = 1, "ns1", and the
    // next "ns2". Declaring it on the envelope puts it in scope for every later element, wherever
    // it is nested.
    const QByteArray prefijo = "ns" + QByteArray::number(m_prefijos.size() - 2);
    xmlNsPtr p = xmlNewNs(m_envelope, X(ns.toUtf8()), X(prefijo));
    m_prefijos.insert(ns, p);
    return p;
}

xmlNodePtr TEscritor::AbrirCabecera()
{
    // Later calls return to the same Header, so several header records share one element.
    if (!m_cabecera)
        m_cabecera = xmlNewChild(m_envelope, m_envelope->ns, BAD_CAST "Header", nullptr);
    m_actual = m_cabecera;
    return m_cabecera;
}

xmlNodePtr TEscritor::AbrirCuerpo()
{
    // Unlike the header, the body is not remembered: each call appends another one, so call this
    // once per envelope.
    m_actual = xmlNewChild(m_envelope, m_envelope->ns, BAD_CAST "Body", nullptr);
    return m_actual;
}

xmlNodePtr TEscritor::Abrir(const QString& ns, const QString& nombre)
{
    xmlNodePtr n = xmlNewDocNode(m_doc, Prefijo(ns), X(nombre.toUtf8()), nullptr);
    xmlAddChild(m_actual, n);
    m_actual = n;
    return n;
}

void TEscritor::Cerrar()
{
    // The parent of the Envelope is the document, not an element, so closing at the top leaves the
    // envelope current.
    if (m_actual && m_actual->parent && m_actual->parent->type == XML_ELEMENT_NODE)
        m_actual = m_actual->parent;
}

void TEscritor::Texto(const QString& texto, bool secreto)
{
    // Only a writer that does not mask collects secrets; a masking one never puts the real value
    // in its tree or its list.
    if (secreto && !m_enmascarar && !texto.isEmpty())
        m_secretos << texto;
    // The real text is checked even when it will be masked, so both kinds of writer refuse the
    // same input. A masked secret is written as the placeholder even when it is empty, which hides
    // that it was empty.
    ComprobarTextoXml(texto);
    const QString t = secreto && m_enmascarar ? kSecretoOculto : texto;
    // Adds to the text already there instead of replacing it. The text goes in raw and is escaped
    // on output: "a<b" becomes "a&lt;b".
    if (!t.isEmpty())
        xmlNodeAddContent(m_actual, X(t.toUtf8()));
}

void TEscritor::Atributo(const QString& ns, const QString& nombre, const QString& valor,
                         bool secreto)
{
    if (secreto && !m_enmascarar && !valor.isEmpty())
        m_secretos << valor;
    AtributoEn(m_actual, Prefijo(ns), nombre, secreto && m_enmascarar ? kSecretoOculto : valor);
}

void TEscritor::AtributoEn(xmlNodePtr nodo, xmlNsPtr ns, const QString& nombre,
                           const QString& valor)
{
    // The value is written as given; masking and the list of secrets are handled by Atributo
    // before it calls this.
    ComprobarTextoXml(valor);
    xmlNewNsProp(nodo, ns, X(nombre.toUtf8()), X(valor.toUtf8()));
}

void TEscritor::ElementoTexto(const QString& ns, const QString& nombre, const QString& texto,
                              bool secreto)
{
    Abrir(ns, nombre);
    Texto(texto, secreto);
    Cerrar();
}

void TEscritor::AtributosCabecera(const TCabecera& cabecera)
{
    // The envelope namespace is already registered, so these come out as SOAP-ENV:mustUnderstand
    // and SOAP-ENV:actor.
    const QString env = QString::fromLatin1(kEspacioEnvelope);
    if (cabecera.MustUnderstand)
        Atributo(env, QStringLiteral("mustUnderstand"), QStringLiteral("1"));
    if (!cabecera.Actor.isEmpty())
        Atributo(env, QStringLiteral("actor"), cabecera.Actor);
}

void TEscritor::ElementoNil(const QString& ns, const QString& nombre)
{
    Abrir(ns, nombre);
    Nil();
    Cerrar();
}

void TEscritor::Nil()
{
    Atributo(QString::fromLatin1(kEspacioXsi), QStringLiteral("nil"), QStringLiteral("true"));
}

void TEscritor::TipoXsd(const QString& tipo)
{
    Atributo(QString::fromLatin1(kEspacioXsi), QStringLiteral("type"),
             QStringLiteral("xsd:") + tipo);
}

void TEscritor::Fragmento(const TFragmentoXml& fragmento)
{
    if (fragmento.EsVacio())
        return;
    // The parsed document is only a source: it is freed on return, so its root is deep-copied into
    // the envelope's document.
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(LeerSeguro(fragmento.Xml()), &xmlFreeDoc);
    if (!doc || !xmlDocGetRootElement(doc.get()))
        throw ESoapSerializacion(QStringLiteral("El fragmento XML no es un elemento válido"));
    xmlNodePtr copia = xmlDocCopyNode(xmlDocGetRootElement(doc.get()), m_doc, 1);
    xmlAddChild(m_actual, copia);
    // Done after the copy is linked, because the search for namespace declarations climbs through
    // its parents. It leaves every prefix in the copy tied to a declaration in scope. The current
    // element does not change.
    xmlReconciliateNs(m_doc, copia);
}

xmlNsPtr TEscritor::DeclararPrefijo(xmlNodePtr nodo, const QString& prefijo, const QString& uri)
{
    return xmlNewNs(nodo, X(uri.toUtf8()), X(prefijo.toUtf8()));
}

QByteArray TEscritor::Documento() const
{
    xmlChar* texto = nullptr;
    int n = 0;
    // libxml2 allocates the buffer, so the bytes are copied out and then released with xmlFree.
    xmlDocDumpMemoryEnc(m_doc, &texto, &n, "UTF-8");
    QByteArray r(reinterpret_cast<const char*>(texto), n);
    xmlFree(texto);
    return r;
}

QString TNodo::Nombre() const
{
    return m_nodo ? DeXml(m_nodo->name) : QString();
}

QString TNodo::EspacioUri() const
{
    return m_nodo && m_nodo->ns ? DeXml(m_nodo->ns->href) : QString();
}

TNodo TNodo::Hijo(const char* nombre) const
{
    // Looks at direct children only and returns the first match. An empty node answers with an
    // empty node, so calls can be chained and tested once at the end.
    if (m_nodo)
        for (xmlNodePtr h = m_nodo->children; h; h = h->next)
            if (EsElemento(h, nombre))
                return TNodo(h);
    return {};
}

std::vector<TNodo> TNodo::Hijos(const char* nombre) const
{
    std::vector<TNodo> r;
    if (m_nodo)
        for (xmlNodePtr h = m_nodo->children; h; h = h->next)
            if (EsElemento(h, nombre))
                r.emplace_back(h);
    return r;
}

std::vector<TNodo> TNodo::Elementos() const
{
    return Hijos(nullptr);
}

QString TNodo::Texto() const
{
    if (!m_nodo)
        return {};
    // Joins the text of all descendants, untrimmed: <a>x<b>y</b></a> gives "xy".
    xmlChar* t = xmlNodeGetContent(m_nodo);
    const QString r = DeXml(t);
    xmlFree(t);
    return r;
}

bool TNodo::TieneAtributo(const char* nombre) const
{
    // Tells a missing attribute from an empty one, which Atributo cannot, as both give it an empty
    // text.
    if (m_nodo)
        for (xmlAttrPtr a = m_nodo->properties; a; a = a->next)
            if (xmlStrcmp(a->name, BAD_CAST nombre) == 0)
                return true;
    return false;
}

QString TNodo::Atributo(const char* nombre) const
{
    if (m_nodo)
        for (xmlAttrPtr a = m_nodo->properties; a; a = a->next)
            if (xmlStrcmp(a->name, BAD_CAST nombre) == 0) {
                xmlChar* v = xmlNodeListGetString(m_nodo->doc, a->children, 1);
                const QString r = DeXml(v);
                xmlFree(v);
                return r;
            }
    return {};
}

bool TNodo::EsNil() const
{
    if (!m_nodo)
        return false;
    // Here the namespace does count, so a plain "nil" attribute is not taken for xsi:nil. Both
    // forms of a true xsd:boolean are accepted.
    xmlChar* v = xmlGetNsProp(m_nodo, BAD_CAST "nil", BAD_CAST kEspacioXsi);
    const QString t = DeXml(v).trimmed();
    xmlFree(v);
    return t == QLatin1String("true") || t == QLatin1String("1");
}

QString TNodo::TipoXsi() const
{
    if (!m_nodo)
        return {};
    // The name comes back as written, prefix included ("xsd:string"); the prefix is not resolved.
    xmlChar* v = xmlGetNsProp(m_nodo, BAD_CAST "type", BAD_CAST kEspacioXsi);
    const QString t = DeXml(v).trimmed();
    xmlFree(v);
    return t;
}

QByteArray TNodo::Xml() const
{
    if (!m_nodo)
        return {};
    // A copy in a document of its own carries the namespace declarations it inherits.
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(xmlNewDoc(BAD_CAST "1.0"), &xmlFreeDoc);
    xmlNodePtr copia = xmlDocCopyNode(m_nodo, doc.get(), 1);
    xmlDocSetRootElement(doc.get(), copia);
    xmlReconciliateNs(doc.get(), copia);
    xmlBufferPtr buffer = xmlBufferCreate();
    // Level 0 and format 0 add no indentation, so whitespace in the content stays as it was.
    xmlNodeDump(buffer, doc.get(), copia, 0, 0);
    QByteArray r(reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    return r;
}

TFragmentoXml TNodo::Fragmento() const
{
    TFragmentoXml f;
    const std::vector<TNodo> elementos = Elementos();
    // This node is the wrapper and its single child element is the fragment. With no child, or
    // with two or more, the result is empty.
    if (elementos.size() == 1)
        f.m_xml = elementos.front().Xml();
    return f;
}

TDocumentoXml TDocumentoXml::Leer(const QByteArray& xml, qint64 limite)
{
    // A limit of 0 or less means no limit. With 1000, an answer of 1000 bytes passes and one of
    // 1001 is refused before any parsing.
    if (limite > 0 && xml.size() > limite)
        throw ESoapRespuesta(QStringLiteral("La respuesta supera el tamaño máximo de %1 bytes").arg(limite));
    xmlDocPtr doc = LeerSeguro(xml);
    if (!doc || !xmlDocGetRootElement(doc)) {
        xmlFreeDoc(doc);
        throw ESoapRespuesta(QStringLiteral("La respuesta no es un documento XML válido"));
    }
    TDocumentoXml d;
    // Copies of the TDocumentoXml share the tree, and the last one frees it with xmlFreeDoc.
    d.m_doc.reset(doc, &xmlFreeDoc);
    return d;
}

TNodo TDocumentoXml::Raiz() const
{
    return TNodo(xmlDocGetRootElement(m_doc.get()));
}

TVariante LeerVariante(const TNodo& nodo)
{
    TVariante v;
    v.Nombre = nodo.Nombre();
    if (nodo.EsNil())
        return v;
    const std::vector<TNodo> elementos = nodo.Elementos();
    const QString tipo = nodo.TipoXsi();
    // An element without children is a text unless its type marks a list: <item/> reads as the
    // text "", but with xsi:type="xsd:anyType" it reads as a list of no items. Only the end of the
    // type is compared, since the prefix varies. An empty list from EscribirVariante therefore
    // reads back as a list.
    if (elementos.empty() && !tipo.endsWith(QLatin1String("anyType")) && !tipo.endsWith(QLatin1String("Array"))) {
        v.Tipo = TVariante::TTipo::Texto;
        v.Texto = nodo.Texto();
        return v;
    }
    v.Tipo = TVariante::TTipo::Lista;
    for (const TNodo& e : elementos)
        v.Lista.push_back(LeerVariante(e));
    return v;
}

void EscribirVariante(TEscritor& e, const QString& ns, const QString& nombre, const TVariante& v)
{
    e.Abrir(ns, nombre);
    switch (v.Tipo) {
    case TVariante::TTipo::Nulo:
        e.Nil();
        break;
    case TVariante::TTipo::Texto:
        e.TipoXsd(QStringLiteral("string"));
        e.Texto(v.Texto);
        break;
    case TVariante::TTipo::Lista:
        e.TipoXsd(QStringLiteral("anyType"));
        // Each recursive call closes the item it opened, so the list's element is current again
        // before the next item.
        for (const TVariante& item : v.Lista)
            EscribirVariante(e, QString(), QStringLiteral("item"), item);
        break;
    }
    e.Cerrar();
}

void EscribirFragmento(TEscritor& e, const QString& ns, const QString& nombre,
                       const TFragmentoXml& f)
{
    e.Abrir(ns, nombre);
    // An empty fragment still leaves the wrapping element, without content. TNodo::Fragmento on
    // that wrapper reads it back as empty.
    e.Fragmento(f);
    e.Cerrar();
}

TFragmentoXml TFragmentoXml::DeTexto(const QByteArray& xml)
{
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(LeerSeguro(xml), &xmlFreeDoc);
    if (!doc || !xmlDocGetRootElement(doc.get()))
        throw std::invalid_argument("El texto no es un elemento XML válido");
    TFragmentoXml f;
    // Stores the root serialized anew, not the input bytes: an XML declaration or comments outside
    // the root are dropped.
    f.m_xml = TNodo(xmlDocGetRootElement(doc.get())).Xml();
    return f;
}
} // namespace soap
