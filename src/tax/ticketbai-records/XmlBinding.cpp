/*
 * Wraps a libxml2 tree in typed views that read, create, change and list its elements. A document
 * comes from NewDocument or from ParseXml, which LoadXmlFile also ends in; BindRoot then checks or
 * creates its root, and TXMLNode and its collections work on from that element. Text values are
 * checked for characters XML cannot carry before the tree is changed, so a refused value leaves it
 * as it was. Lists share cached indexes held by TXMLDocument: a change to a holder's children
 * calls Touch, which makes its indexes stale, and Stamp marks one current again once it matches.
 * Problems with input are reported by throwing EXMLBindingError with a Kind.
 */
#include "tax/ticketbai-records/XmlBinding.h"

#include <QFile>
#include <QFileInfo>

#include <libxml/parser.h>
#include <libxml/xmlsave.h>

#include <cstring>
#include <vector>

namespace xmlbind
{

namespace
{

using Kind = EXMLBindingError::Kind;

// Changes the pointer type only, so the bytes must already be UTF-8, the encoding libxml2 works
// in.
const xmlChar* X(const char* text)
{
    return reinterpret_cast<const xmlChar*>(text);
}
// A null pointer gives a null QString, so callers can pass on what libxml2 returns without testing
// it.
QString Q(const xmlChar* text)
{
    return text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
}

QByteArray OwnNamespace(xmlNodePtr node)
{
    return node && node->ns && node->ns->href
               ? QByteArray(reinterpret_cast<const char*>(node->ns->href))
               : QByteArray();
}

// Letter case is ignored, as in SameHref, so a root and its children are matched under the same
// rule.
bool SameNamespace(const QByteArray& a, const QByteArray& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Gives the name as written in the document: "ds:Signature" for a node with prefix ds, plain
// "Signature" for one under a default namespace.
QByteArray QualifiedName(xmlNodePtr node)
{
    QByteArray name(reinterpret_cast<const char*>(node->name));
    if (node->ns && node->ns->prefix)
        return QByteArray(reinterpret_cast<const char*>(node->ns->prefix)) + ':' + name;
    return name;
}

// The look-ups below run for every child of every element read: they compare the tree's own
// strings in place instead of copying them.
bool NameMatches(xmlNodePtr node, const char* tag)
{
    // The local name alone is enough, whatever prefix the node has: tag "Signature" matches both
    // Signature and ds:Signature.
    if (xmlStrEqual(node->name, X(tag)))
        return true;
    if (!node->ns || !node->ns->prefix)
        return false;
    const int prefix = xmlStrlen(node->ns->prefix);
    // For tag "ds:Signature" and prefix "ds", prefix is 2, tag[2] is the colon and tag + 3 is
    // compared with the local name. The strncmp must come first: its success proves that the tag
    // has at least that many characters, so tag[prefix] is at worst the terminator.
    return std::strncmp(tag, reinterpret_cast<const char*>(node->ns->prefix), size_t(prefix)) == 0 &&
           tag[prefix] == ':' && xmlStrEqual(node->name, X(tag + prefix + 1));
}

// The node's own namespace; nullptr when it has none (or an empty one).
const xmlChar* Href(xmlNodePtr node)
{
    return node && node->ns && node->ns->href && *node->ns->href ? node->ns->href : nullptr;
}

// An element without a namespace of its own counts as being in its nearest ancestor's.
const xmlChar* EffectiveHref(xmlNodePtr node)
{
    for (xmlNodePtr p = node; p && p->type == XML_ELEMENT_NODE; p = p->parent)
        if (const xmlChar* href = Href(p))
            return href;
    return nullptr;
}

// Two missing namespaces count as equal through the pointer test; one missing and one present do
// not.
bool SameHref(const xmlChar* a, const xmlChar* b)
{
    if (a == b)
        return true;
    return a && b && xmlStrcasecmp(a, b) == 0;
}

// The child look-up rule: name (qualified or local) and, under a namespaced parent, namespace.
bool IsChild(xmlNodePtr parent, xmlNodePtr node, const char* tag)
{
    if (node->type != XML_ELEMENT_NODE || !NameMatches(node, tag))
        return false;
    // Only the parent's own namespace restricts the search. A parent without one accepts a child
    // of that name from any namespace, while a child without one inherits through EffectiveHref
    // and so matches its parent.
    const xmlChar* parentNs = Href(parent);
    return !parentNs || SameHref(EffectiveHref(node), parentNs);
}

// Returns the first match in document order. Later siblings of the same name are not reachable
// this way, but through a collection over the parent.
xmlNodePtr FindChild(xmlNodePtr parent, const char* tag)
{
    for (xmlNodePtr c = parent->children; c; c = c->next)
        if (IsChild(parent, c, tag))
            return c;
    return nullptr;
}

// Counts nodes of every type, comments and text included, because insert positions refer to all
// children and not just to elements.
int ChildNodeCount(xmlNodePtr parent)
{
    int n = 0;
    for (xmlNodePtr c = parent->children; c; c = c->next)
        ++n;
    return n;
}

// The count is the number of valid positions, so an empty list reports the range 0..-1.
QString OutOfBounds(int index, int count)
{
    return QStringLiteral("List index out of bounds (%1). Valid range is 0..%2")
        .arg(index)
        .arg(count - 1);
}

// XML 1.0 cannot carry most control characters, lone surrogates, U+FFFE and U+FFFF. The
// place is named (`where`, called) only for the message: a record writes hundreds of texts.
template <class Where> void CheckXmlText(const QString& value, const Where& where)
{
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t c = value.at(i).unicode();
        bool ok = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c < 0xD800) ||
                  (c >= 0xE000 && c <= 0xFFFD);
        // A high surrogate directly followed by a low one is a single character beyond U+FFFF, as
        // D83D DE00 is U+1F600. The extra step skips the low half, which would be refused if it
        // were examined alone.
        if (QChar::isHighSurrogate(c) && i + 1 < value.size() && value.at(i + 1).isLowSurrogate()) {
            ok = true;
            ++i;
        }
        if (!ok)
            throw EXMLBindingError(Kind::InvalidText,
                                   QStringLiteral("\"%1\" cannot hold the character U+%2 in XML")
                                       .arg(where(), QString::number(c, 16).toUpper().rightJustified(
                                                       4, QLatin1Char('0'))));
    }
}

// Gives the one text or CDATA node that holds an element's value. An empty element gets an empty
// text node first, so even a read can add a node here. Child elements, or text split by a comment
// as in "a", comment, "b", raise DocError because no single node holds the value.
xmlNodePtr SingleTextNode(xmlNodePtr element)
{
    if (!element->children)
        xmlAddChild(element, xmlNewDocText(element->doc, X("")));
    xmlNodePtr only = element->children;
    if (only->next || (only->type != XML_TEXT_NODE && only->type != XML_CDATA_SECTION_NODE))
        throw EXMLBindingError(Kind::DocError,
                               QStringLiteral("Element \"%1\" does not contain a single text node")
                                   .arg(QString::fromUtf8(QualifiedName(element))));
    return only;
}

// Text nodes take the value as it is (checked already): no entity parsing, escaping is the
// serializer's.
void SetCheckedText(xmlNodePtr element, const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    // An element still empty (every one a record writes) takes its text node with the value,
    // not an empty one whose content is then replaced.
    if (!element->children) {
        xmlAddChild(element, xmlNewDocTextLen(element->doc, X(utf8.constData()), int(utf8.size())));
        return;
    }
    // The content is set on the text node, not on the element: for an element, xmlNodeSetContent
    // would parse entity references, and a value with a bare "&" would not be stored as given.
    xmlNodeSetContent(SingleTextNode(element), X(utf8.constData()));
}

// Accepts "true" and "false" in any case as 1 and 0, or an optional sign followed by digits, with
// surrounding whitespace ignored. Anything else is a Conversion error, and a number outside 32
// bits is an Overflow error.
qint32 ParseInteger(const QString& raw)
{
    const QString text = raw.trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return 1;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return 0;
    qsizetype start =
        (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'))) ? 1 : 0;
    // A lone sign or an empty text has no characters after start and must fail here, since the
    // loop below would find nothing to object to.
    bool digits = text.size() > start;
    for (qsizetype i = start; i < text.size(); ++i)
        digits = digits && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9');
    if (!digits)
        throw EXMLBindingError(
            Kind::Conversion,
            QStringLiteral("Could not convert variant of type (OleStr) into type (Integer)"));
    // Leading zeros go before the length is judged, so "000000000000042" is 42 and not an
    // overflow. The last digit is kept, so "000" becomes "0".
    QString magnitude = text.mid(start);
    while (magnitude.size() > 1 && magnitude.startsWith(QLatin1Char('0')))
        magnitude.remove(0, 1);
    // toLongLong returns 0 when a number does not fit, which would pass as a valid value. Anything
    // longer than 11 digits is therefore replaced by 2^40, which lies outside the 32-bit range
    // with either sign and ends in the Overflow error below.
    const qint64 value = magnitude.size() > 11 ? Q_INT64_C(1) << 40 : magnitude.toLongLong();
    // The sign is applied in 64 bits, so "-2147483648" is accepted although its magnitude does not
    // fit in a qint32.
    const qint64 signedValue = text.startsWith(QLatin1Char('-')) ? -value : value;
    if (signedValue < std::numeric_limits<qint32>::min() ||
        signedValue > std::numeric_limits<qint32>::max())
        throw EXMLBindingError(
            Kind::Overflow,
            QStringLiteral(
                "Overflow while converting variant of type (OleStr) into type (Integer)"));
    return qint32(signedValue);
}

// Whitespace-only text between elements is layout, not data.
void DropLayoutWhitespace(xmlNodePtr element)
{
    // Blank text is dropped only beside a child element. In an element holding nothing but spaces,
    // they are its value and stay.
    bool hasElementChild = false;
    for (xmlNodePtr c = element->children; c; c = c->next)
        hasElementChild = hasElementChild || c->type == XML_ELEMENT_NODE;
    for (xmlNodePtr c = element->children; c;) {
        // The successor is taken first because c may be freed before the loop moves on.
        xmlNodePtr next = c->next;
        if (c->type == XML_ELEMENT_NODE)
            DropLayoutWhitespace(c);
        else if (hasElementChild && c->type == XML_TEXT_NODE && xmlIsBlankNode(c)) {
            xmlUnlinkNode(c);
            xmlFreeNode(c);
        }
        c = next;
    }
}

// Lives on ParseXml's stack and is reached through the parser context's _private pointer, so it is
// valid only while that parse runs.
struct ParseState {
    bool doctype = false;
};

// Takes the place of the parser's internalSubset handler, which is called when a DOCTYPE is met.
// The flag tells ParseXml that the stop was deliberate, so it can report this reason instead of
// the parser's own error.
void RefuseDoctype(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*)
{
    auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    static_cast<ParseState*>(ctxt->_private)->doctype = true;
    xmlStopParser(ctxt);
}

QString SourceLine(const QByteArray& text, int line)
{
    const QList<QByteArray> lines = text.split('\n');
    if (line < 1 || line > lines.size())
        return {};
    return QString::fromUtf8(lines.at(line - 1)).trimmed().left(40);
}

// Builds the message from the parts that are known: a line of 0, an empty source and an empty URL
// are each omitted.
[[noreturn]] void ThrowParseError(const QString& reason, int line, const QString& source,
                                  const QString& url)
{
    QString message = reason.trimmed();
    if (line > 0)
        message += QStringLiteral("\nLine: %1").arg(line);
    if (!source.isEmpty())
        message += QLatin1Char('\n') + source;
    if (!url.isEmpty())
        message += QStringLiteral("\nURL:\n") + url;
    throw EXMLBindingError(Kind::Parse, message);
}

} // namespace

// ---------------------------------------------------------------------------------------------

TXMLDocument::TXMLDocument(xmlDocPtr doc)
    : m_doc(doc)
{
}

TXMLDocument::~TXMLDocument()
{
    // Removed elements still use the document's dictionary: free them first.
    for (xmlNodePtr node : m_retired)
        xmlFreeNode(node);
    xmlFreeDoc(m_doc);
}

// Takes ownership of the node until the destructor. As the node is not freed before then, its
// address cannot be reused by a new element, which also keeps the pointer keys in m_holders
// unambiguous.
void TXMLDocument::Retire(xmlNodePtr node)
{
    // Must precede the unlinking, which clears node->parent.
    Touch(node->parent);
    xmlUnlinkNode(node);
    m_retired.push_back(node);
}

// Finds or creates the index for this holder and tag; a new one is unbuilt, so callers must ask
// Current before using its items. The reference and the holderVersion pointer stay valid because
// neither a rehash of the map nor growth of the list moves existing entries, and entries are not
// erased.
TXMLDocument::TListIndex& TXMLDocument::ListIndex(xmlNodePtr holder, const char* tag)
{
    THolder& h = m_holders[holder];
    for (TListIndex& index : h.lists)
        if (index.tag == tag)
            return index;
    h.lists.emplace_back();
    h.lists.back().tag = tag;
    h.lists.back().holderVersion = &h.version;
    return h.lists.back();
}

bool TXMLDocument::Current(xmlNodePtr holder, const TListIndex& index) const
{
    // The version catches changes announced through Touch. The comparison of first and last child
    // also notices nodes added or removed at either end without it, but a change in the middle
    // shows only through the version.
    return index.built && index.version == *index.holderVersion && index.first == holder->children &&
           index.last == holder->last;
}

void TXMLDocument::Stamp(xmlNodePtr holder, TListIndex& index)
{
    index.built = true;
    index.version = *index.holderVersion;
    index.first = holder->children;
    index.last = holder->last;
}

void TXMLDocument::Touch(xmlNodePtr holder)
{
    // A holder without an entry has no index that could be stale, so none is created for it.
    if (const auto it = m_holders.find(holder); it != m_holders.end())
        ++it->second.version;
}

DocumentPtr NewDocument()
{
    xmlInitParser();
    return std::make_shared<TXMLDocument>(xmlNewDoc(X("1.0")));
}

DocumentPtr ParseXml(const QByteArray& text, const QString& url)
{
    // Checked before the parser is set up; the limit also keeps the size within the int that
    // xmlCtxtReadMemory takes.
    if (text.size() > MaxParseBytes)
        ThrowParseError(
            QStringLiteral("The XML text exceeds the size limit of %1 bytes").arg(MaxParseBytes), 0,
            {}, url);
    xmlInitParser();
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt)
        throw std::bad_alloc();
    ParseState state;
    ctxt->_private = &state;
    // Set before reading starts, so a DOCTYPE is caught as soon as it is met.
    ctxt->sax->internalSubset = RefuseDoctype;
    // No entity substitution, no DTD loading, no network: outside answers stay plain data.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    const QByteArray urlUtf8 = url.toUtf8();
    xmlDocPtr doc =
        xmlCtxtReadMemory(ctxt, text.constData(), int(text.size()),
                          url.isEmpty() ? nullptr : urlUtf8.constData(), nullptr, options);
    QString reason;
    int line = 0;
    if (state.doctype) {
        reason = QStringLiteral("A document type declaration (DTD) is not allowed");
        line = xmlSAX2GetLineNumber(ctxt);
    } else if (!doc || !ctxt->wellFormed) {
        const xmlError* error = xmlCtxtGetLastError(ctxt);
        // The message is copied into a QString and the line into an int because the error belongs
        // to the context, which is freed before they are used.
        reason = error && error->message ? QString::fromUtf8(error->message)
                                         : QStringLiteral("Invalid XML");
        line = error ? error->line : 0;
    }
    xmlFreeParserCtxt(ctxt);
    if (!reason.isEmpty()) {
        if (doc)
            xmlFreeDoc(doc);
        ThrowParseError(reason, line, SourceLine(text, line), url);
    }
    // Done before the document is handed out, so no index exists yet that would need a Touch.
    // Insert positions therefore do not count the indentation between elements.
    if (xmlNodePtr root = xmlDocGetRootElement(doc))
        DropLayoutWhitespace(root);
    return std::make_shared<TXMLDocument>(doc);
}

DocumentPtr LoadXmlFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        ThrowParseError(QStringLiteral("The file cannot be opened: %1").arg(file.errorString()), 0,
                        {}, fileName);
    // Tested before readAll, so an oversized file is refused without being loaded into memory.
    if (file.size() > MaxParseBytes)
        ThrowParseError(
            QStringLiteral("The file exceeds the size limit of %1 bytes").arg(MaxParseBytes), 0, {},
            fileName);
    return ParseXml(file.readAll(), QFileInfo(fileName).absoluteFilePath());
}

// Returns the root after checking it, creating it first when the document has none. A new root
// declares ns as its default namespace and then passes through the same check as a parsed one.
xmlNodePtr BindRoot(const DocumentPtr& doc, const char* tag, const char* ns)
{
    xmlDocPtr raw = doc->raw();
    xmlNodePtr root = xmlDocGetRootElement(raw);
    if (!root) {
        root = xmlNewDocNode(raw, nullptr, X(tag), nullptr);
        xmlSetNs(root, xmlNewNs(root, X(ns), nullptr));
        xmlDocSetRootElement(raw, root);
    }
    const QByteArray target(ns);
    const QByteArray rootNs = OwnNamespace(root);
    // An empty ns accepts a root from any namespace. Otherwise the root must have a namespace
    // itself, and one without is refused even if its name fits.
    const bool nsOk = target.isEmpty() || (!rootNs.isEmpty() && SameNamespace(rootNs, target));
    if (!NameMatches(root, tag) || !nsOk)
        throw EXMLBindingError(Kind::Cast, QStringLiteral("Interface not supported"));
    return root;
}

// ---------------------------------------------------------------------------------------------

TXMLNode::TXMLNode(DocumentPtr doc, xmlNodePtr element)
    : m_doc(std::move(doc))
    , m_element(element)
{
}

QString TXMLNode::localName() const
{
    return Q(m_element->name);
}
QString TXMLNode::qualifiedName() const
{
    return QString::fromUtf8(QualifiedName(m_element));
}
QString TXMLNode::namespaceURI() const
{
    return QString::fromUtf8(OwnNamespace(m_element));
}

QString TXMLNode::xml() const
{
    xmlBufferPtr buffer = xmlBufferCreate();
    xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_NO_DECL | XML_SAVE_AS_XML);
    xmlSaveTree(save, m_element);
    // Closing the save context flushes its output, so the buffer is complete only after this call.
    // The text is copied out before the buffer is freed.
    xmlSaveClose(save);
    QString text = QString::fromUtf8(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                                     xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    return text;
}

bool TXMLNode::Has(const char* tag) const
{
    return FindChild(m_element, tag) != nullptr;
}

std::optional<TXMLNode> TXMLNode::Find(const char* tag) const
{
    if (xmlNodePtr child = FindChild(m_element, tag))
        return TXMLNode(m_doc, child);
    return std::nullopt;
}

int TXMLNode::ChildElementCount() const
{
    return int(xmlChildElementCount(m_element));
}

// An empty element reads as an empty string and gains an empty text node on the way; one with
// child elements throws DocError.
QString TXMLNode::Text() const
{
    return Q(SingleTextNode(m_element)->content);
}

void TXMLNode::SetText(const QString& value) const
{
    CheckXmlText(value, [this] { return qualifiedName(); });
    SetCheckedText(m_element, value);
}

// Returns the first matching child or appends a new one, so reading through ReadText or Child also
// creates what is absent. A parent without a namespace gives a child without one.
xmlNodePtr TXMLNode::ChildElement(const char* tag) const
{
    if (xmlNodePtr child = FindChild(m_element, tag))
        return child;
    // The parent's namespace object gives the new child its namespace and prefix, no declaration.
    xmlNodePtr child = xmlNewDocNode(m_element->doc, m_element->ns, X(tag), nullptr);
    m_doc->Touch(m_element);
    return xmlAddChild(m_element, child);
}

QString TXMLNode::ReadText(const char* tag) const
{
    return Q(SingleTextNode(ChildElement(tag))->content);
}

void TXMLNode::WriteText(const char* tag, const QString& value) const
{
    // Checked before ChildElement, which could otherwise leave a new empty element behind when the
    // value is refused.
    CheckXmlText(value, [tag] { return QString::fromUtf8(tag); });
    SetCheckedText(ChildElement(tag), value);
}

// An absent element is created by ReadText and then treated as empty: 0 or a Conversion error, as
// the caller chose. Text made up of whitespace is not empty, so it goes to ParseInteger and fails
// there in both modes.
qint32 TXMLNode::ReadInteger(const char* tag, EmptyInteger empty) const
{
    const QString text = ReadText(tag);
    if (!text.isEmpty())
        return ParseInteger(text);
    if (empty == EmptyInteger::Zero)
        return 0;
    throw EXMLBindingError(
        Kind::Conversion,
        QStringLiteral("Could not convert variant of type (Null) into type (Integer)"));
}

void TXMLNode::WriteInteger(const char* tag, qint32 value) const
{
    WriteText(tag, QString::number(value));
}

// An absent attribute is added with an empty value, so reading it changes the document just as
// reading an absent element does. Only attributes without a namespace are looked at.
QString TXMLNode::ReadAttribute(const char* name) const
{
    if (!xmlHasNsProp(m_element, X(name), nullptr))
        xmlSetProp(m_element, X(name), X(""));
    xmlChar* value = xmlGetNoNsProp(m_element, X(name));
    const QString text = Q(value);
    // xmlGetNoNsProp returns an allocated copy that the caller must free.
    xmlFree(value);
    return text;
}

void TXMLNode::WriteAttribute(const char* name, const QString& value) const
{
    CheckXmlText(value, [name] { return QString::fromUtf8(name); });
    xmlSetProp(m_element, X(name), X(value.toUtf8().constData()));
}

// ---------------------------------------------------------------------------------------------

TXMLNodeCollection::TXMLNodeCollection(DocumentPtr doc, xmlNodePtr holder, const char* itemTag)
    : TXMLNode(std::move(doc), holder)
    , m_itemTag(itemTag)
{
}

namespace
{

// Membership: an unprefixed element by its name; a prefixed one by local name and namespace.
bool IsItem(xmlNodePtr holder, xmlNodePtr node, const char* tag)
{
    if (node->type != XML_ELEMENT_NODE)
        return false;
    if (!node->ns || !node->ns->prefix)
        return xmlStrEqual(node->name, X(tag));
    return xmlStrEqual(node->name, X(tag)) && SameHref(Href(node), Href(holder));
}

} // namespace

// Returns an index that matches the holder now, walking the children again only when it is stale.
// The pointer kept in m_index stays valid because the view shares ownership of the document that
// holds the index.
TXMLDocument::TListIndex& TXMLNodeCollection::Index() const
{
    if (!m_index)
        m_index = &m_doc->ListIndex(m_element, m_itemTag);
    TXMLDocument::TListIndex& index = *m_index;
    if (!m_doc->Current(m_element, index)) {
        index.items.clear();
        for (xmlNodePtr c = m_element->children; c; c = c->next)
            if (IsItem(m_element, c, m_itemTag))
                index.items.push_back(c);
        m_doc->Stamp(m_element, index);
    }
    return index;
}

int TXMLNodeCollection::Count() const
{
    return int(Index().items.size());
}

// Any position outside 0..Count()-1 throws ListIndex, negative ones included. The other item
// operations rely on this check.
xmlNodePtr TXMLNodeCollection::ItemElement(int index) const
{
    const std::vector<xmlNodePtr>& items = Index().items;
    if (index < 0 || index >= int(items.size()))
        throw EXMLBindingError(Kind::ListIndex, OutOfBounds(index, int(items.size())));
    return items[size_t(index)];
}

TXMLNode TXMLNodeCollection::Nodes(int index) const
{
    return TXMLNode(m_doc, ItemElement(index));
}

namespace
{

// A new item in the holder's namespace, under the prefix (or default) already declared for it.
xmlNodePtr NewItem(xmlNodePtr holder, const char* tag)
{
    // Only the holder's own namespace counts. If it has none the item gets none, even when an
    // ancestor is in one.
    const QByteArray itemNs = OwnNamespace(holder);
    if (itemNs.isEmpty())
        return xmlNewDocNode(holder->doc, nullptr, X(tag), nullptr);
    xmlNsPtr declared = xmlSearchNsByHref(holder->doc, holder, X(itemNs.constData()));
    if (declared)
        return xmlNewDocNode(holder->doc, declared, X(tag), nullptr);
    // Reached when no declaration for the namespace is in scope at the holder; the item then
    // declares it itself as its default.
    xmlNodePtr item = xmlNewDocNode(holder->doc, nullptr, X(tag), nullptr);
    xmlSetNs(item, xmlNewNs(item, X(itemNs.constData()), nullptr));
    return item;
}

} // namespace

xmlNodePtr TXMLNodeCollection::AddItemElement() const
{
    TXMLDocument::TListIndex& index = m_doc->ListIndex(m_element, m_itemTag);
    // Must be read before Touch, which makes every index of this holder stale. If the index was
    // already stale or unbuilt, appending to it would give an incomplete list, so it is left for
    // Index to rebuild.
    const bool current = m_doc->Current(m_element, index);
    m_doc->Touch(m_element);
    xmlNodePtr item = xmlAddChild(m_element, NewItem(m_element, m_itemTag));
    if (current) { // an item at the end keeps the index good
        index.items.push_back(item);
        m_doc->Stamp(m_element, index);
    }
    return item;
}

// The position counts all child nodes of the holder, not its items. With 3 children, 0 to 2 insert
// before that child, 3 and -1 append, and 4 throws ArgumentRange with the range 0..3.
xmlNodePtr TXMLNodeCollection::InsertItemElement(int index) const
{
    const int children = ChildNodeCount(m_element);
    if (index == -1 || index == children)
        return AddItemElement();
    if (index < -1 || index > children)
        throw EXMLBindingError(Kind::ArgumentRange, OutOfBounds(index, children + 1));
    xmlNodePtr before = m_element->children;
    for (int i = 0; i < index; ++i)
        before = before->next;
    // The new item's place among the items is not known here, so the index is left stale and
    // rebuilt on next use.
    m_doc->Touch(m_element);
    return xmlAddPrevSibling(before, NewItem(m_element, m_itemTag));
}

void TXMLNodeCollection::Clear() const
{
    // Going from the last item to the first keeps the remaining positions valid and lets each
    // erase work at the end of the vector. Children that are not items stay in the holder.
    for (int i = Count() - 1; i >= 0; --i)
        Delete(i);
}

void TXMLNodeCollection::Delete(int index) const
{
    TXMLDocument::TListIndex& items = Index();
    // ItemElement throws on a bad position before anything changes. Retire makes the index stale,
    // so it is stamped again once the entry has been erased and it matches the children.
    m_doc->Retire(ItemElement(index));
    items.items.erase(items.items.begin() + index);
    m_doc->Stamp(m_element, items);
}

int TXMLNodeCollection::Remove(const TXMLNode& node) const
{
    const std::vector<xmlNodePtr>& items = Index().items;
    for (size_t n = 0; n < items.size(); ++n) {
        // Compares element pointers, not content: an equal-looking element elsewhere is not
        // removed, and a null node gives -1.
        if (items[n] == node.element()) {
            // Delete alters the vector being walked, so the loop must end here.
            Delete(int(n));
            return int(n);
        }
    }
    return -1;
}

// An item without text gives an empty string, or a Conversion error when the list was built with
// emptyItemFails.
QString TXMLTextList::Items(int index) const
{
    const QString text = TXMLNode(m_doc, ItemElement(index)).Text();
    if (text.isEmpty() && m_emptyItemFails)
        throw EXMLBindingError(
            Kind::Conversion,
            QStringLiteral("Could not convert variant of type (Null) into type (OleStr)"));
    return text;
}

TXMLNode TXMLTextList::Add(const QString& value) const
{
    // SetText checks the value too, but only after the item is in the tree; checking first keeps a
    // refused value from leaving an empty item.
    CheckXmlText(value, [this] { return QString::fromUtf8(m_itemTag); });
    TXMLNode item(m_doc, AddItemElement());
    item.SetText(value);
    return item;
}

TXMLNode TXMLTextList::Insert(int index, const QString& value) const
{
    CheckXmlText(value, [this] { return QString::fromUtf8(m_itemTag); });
    TXMLNode item(m_doc, InsertItemElement(index));
    item.SetText(value);
    return item;
}

} // namespace xmlbind
