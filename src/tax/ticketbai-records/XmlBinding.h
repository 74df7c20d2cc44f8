#pragma once
// Data binding over libxml2: typed views over the elements of one XML document, the base of every
// tax-authority record binding (TicketBAI, Zuzendu, Kontsulta, LROE).
//
// A view holds nothing but its element and a shared reference to the document, so every read and
// write goes straight to the tree and any view keeps the whole document alive. Accessors find a
// child by tag and create it at the end when it is absent, which makes the order of first access
// the document order. Read-only queries (Has, Find) exist for callers that must not change a
// document by looking at it.

#include <QByteArray>
#include <QString>

#include <libxml/tree.h>

#include <exception>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace xmlbind
{

// Every failure of the binding; Kind tells the platform error it stands for.
class EXMLBindingError : public std::exception
{
public:
    enum class Kind {
        DocError,      // text access on an element that does not hold a single text node
        Conversion,    // integer read of a text that is no integer
        Overflow,      // integer outside 32 bits
        ListIndex,     // item index outside the list
        ArgumentRange, // insert position outside the children
        Cast,          // root element of another name or namespace
        Parse,         // text or file that is not acceptable XML
        InvalidText    // a value holding characters that XML cannot carry
    };
    EXMLBindingError(Kind kind, const QString& message)
        : m_kind(kind)
        , m_message(message)
        , m_utf8(message.toUtf8())
    {
    }
    Kind kind() const { return m_kind; }
    const QString& Message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    Kind m_kind;
    QString m_message;
    QByteArray m_utf8;
};

// Owner of one libxml2 document; freed with the last view that refers to it.
class TXMLDocument
{
public:
    explicit TXMLDocument(xmlDocPtr doc);
    ~TXMLDocument();
    TXMLDocument(const TXMLDocument&) = delete;
    TXMLDocument& operator=(const TXMLDocument&) = delete;
    xmlDocPtr raw() const { return m_doc; }
    // Takes an element out of the tree but keeps it until the document ends, so that a view
    // still held on a removed item never points at freed memory.
    void Retire(xmlNodePtr node);

    // The items of one list (the holder's children that bear the item tag), kept between
    // calls so that Count and Items(i) do not walk the children: reading a whole list is
    // linear. An index is used only while its holder has not changed since it was taken.
    // An index stays where it is for the document's life, so a list view keeps it between
    // calls instead of looking it up for every item.
    struct TListIndex {
        std::string tag;
        quint64 version = 0;
        const quint64* holderVersion = nullptr; // its holder's count of changes
        xmlNodePtr first = nullptr; // the holder's first and last child when taken
        xmlNodePtr last = nullptr;
        bool built = false;
        std::vector<xmlNodePtr> items;
    };
    TListIndex& ListIndex(xmlNodePtr holder, const char* tag);
    bool Current(xmlNodePtr holder, const TListIndex& index) const;
    // Stamps an index as matching its holder now (after it was built or kept up to date).
    void Stamp(xmlNodePtr holder, TListIndex& index);
    // The children of `holder` changed: its indexes are taken again when next used. Every
    // change the binding makes goes through here; code that changes a bound tree with libxml2
    // itself must call it too.
    void Touch(xmlNodePtr holder);

private:
    struct THolder {
        quint64 version = 1;
        std::list<TListIndex> lists; // never moved: views keep pointers to them
    };
    xmlDocPtr m_doc;
    std::vector<xmlNodePtr> m_retired;
    std::unordered_map<xmlNodePtr, THolder> m_holders;
};
using DocumentPtr = std::shared_ptr<TXMLDocument>;

// Largest text or file accepted by the parser (answers of the tax services are far smaller).
constexpr qsizetype MaxParseBytes = 64 * 1024 * 1024;

// A new document holding only the declaration of XML version 1.0.
DocumentPtr NewDocument();
// Parses outside text: no DTD, no entity expansion, no network, size-limited; whitespace-only
// text between elements is dropped. Throws Parse errors with line, source and location.
DocumentPtr ParseXml(const QByteArray& text, const QString& url = QString());
DocumentPtr LoadXmlFile(const QString& fileName);

// How an empty integer element reads: 0 for the message bindings, a conversion error for the
// signature types, which read it as a null value.
enum class EmptyInteger { Zero, Fails };

class TXMLNode
{
public:
    TXMLNode() = default;
    TXMLNode(DocumentPtr doc, xmlNodePtr element);

    bool isNull() const { return m_element == nullptr; }
    xmlNodePtr element() const { return m_element; }
    const DocumentPtr& document() const { return m_doc; }
    QString localName() const;
    QString qualifiedName() const;
    QString namespaceURI() const; // own namespace only

    // The element with its subtree, serialized without declaration and without added whitespace.
    QString xml() const;

    // Read-only queries: never add anything to the document.
    bool Has(const char* tag) const;
    std::optional<TXMLNode> Find(const char* tag) const;
    int ChildElementCount() const;

    // The element's own text, under the single-text-node rule.
    QString Text() const;
    void SetText(const QString& value) const;

    // Generic accessors behind the typed properties.
    xmlNodePtr ChildElement(const char* tag) const; // find or create at the end
    QString ReadText(const char* tag) const;
    void WriteText(const char* tag, const QString& value) const;
    qint32 ReadInteger(const char* tag, EmptyInteger empty = EmptyInteger::Zero) const;
    void WriteInteger(const char* tag, qint32 value) const;
    QString ReadAttribute(const char* name) const;
    void WriteAttribute(const char* name, const QString& value) const;
    template <class T> T Child(const char* tag) const { return T(m_doc, ChildElement(tag)); }

protected:
    DocumentPtr m_doc;
    xmlNodePtr m_element = nullptr;
};

// Items are the children of the holder element that bear the item tag. A list type's holder is
// its own element; a list of a repeated element (member list) has the parent's element as holder.
class TXMLNodeCollection : public TXMLNode
{
public:
    TXMLNodeCollection() = default;
    TXMLNodeCollection(DocumentPtr doc, xmlNodePtr holder, const char* itemTag);

    int Count() const;
    TXMLNode Nodes(int index) const;
    void Clear() const;
    void Delete(int index) const;
    int Remove(const TXMLNode& node) const; // former position, -1 when not an item

protected:
    // The list's index, taken again when the holder changed.
    TXMLDocument::TListIndex& Index() const;
    mutable TXMLDocument::TListIndex* m_index = nullptr; // found once per view
    xmlNodePtr ItemElement(int index) const;
    xmlNodePtr AddItemElement() const;
    xmlNodePtr InsertItemElement(int index) const;
    const char* m_itemTag = nullptr;
};

// Items of a typed item class.
template <class Item> class TXMLList : public TXMLNodeCollection
{
public:
    TXMLList() = default;
    TXMLList(DocumentPtr doc, xmlNodePtr holder, const char* itemTag)
        : TXMLNodeCollection(std::move(doc), holder, itemTag)
    {
    }
    Item Items(int index) const { return Item(m_doc, ItemElement(index)); }
    Item Add() const { return Item(m_doc, AddItemElement()); }
    Item Insert(int index) const { return Item(m_doc, InsertItemElement(index)); }
};

// Items that are text elements. Some schemas read an empty item as a null value that fails.
class TXMLTextList : public TXMLNodeCollection
{
public:
    TXMLTextList() = default;
    TXMLTextList(DocumentPtr doc, xmlNodePtr holder, const char* itemTag,
                 bool emptyItemFails = false)
        : TXMLNodeCollection(std::move(doc), holder, itemTag)
        , m_emptyItemFails(emptyItemFails)
    {
    }
    QString Items(int index) const;
    TXMLNode Add(const QString& value) const;
    TXMLNode Insert(int index, const QString& value) const;

private:
    bool m_emptyItemFails = false;
};

// Root functions: New creates the root element; Get binds the document element of a parsed
// document and fails with "Interface not supported" when its name or namespace differ.
xmlNodePtr BindRoot(const DocumentPtr& doc, const char* tag, const char* ns);
template <class Root> Root NewRoot(const char* tag, const char* ns)
{
    DocumentPtr doc = NewDocument();
    return Root(doc, BindRoot(doc, tag, ns));
}
template <class Root> Root GetRoot(const DocumentPtr& doc, const char* tag, const char* ns)
{
    return Root(doc, BindRoot(doc, tag, ns));
}
template <class Root> Root LoadRoot(const QString& fileName, const char* tag, const char* ns)
{
    return GetRoot<Root>(LoadXmlFile(fileName), tag, ns);
}

} // namespace xmlbind

// Property declarations of the typed views; the names are the schemas' tags.
#define TV_XML_NODE_VIEW(Cls)                                                                      \
    class Cls : public ::xmlbind::TXMLNode                                                         \
    {                                                                                              \
    public:                                                                                        \
        using TXMLNode::TXMLNode;
#define TV_XML_LIST_VIEW(Cls, Item, ItemTag)                                                       \
    class Cls : public ::xmlbind::TXMLList<Item>                                                   \
    {                                                                                              \
    public:                                                                                        \
        Cls() = default;                                                                           \
        Cls(::xmlbind::DocumentPtr doc, xmlNodePtr element)                                        \
            : ::xmlbind::TXMLList<Item>(std::move(doc), element, ItemTag)                          \
        {                                                                                          \
        }
#define TV_XML_TEXT_LIST_VIEW(Cls, ItemTag, EmptyFails)                                            \
    class Cls : public ::xmlbind::TXMLTextList                                                     \
    {                                                                                              \
    public:                                                                                        \
        Cls() = default;                                                                           \
        Cls(::xmlbind::DocumentPtr doc, xmlNodePtr element)                                        \
            : ::xmlbind::TXMLTextList(std::move(doc), element, ItemTag, EmptyFails)                \
        {                                                                                          \
        }
#define TV_XML_END                                                                                 \
    }                                                                                              \
    ;

#define TV_XML_TEXT(Name)                                                                          \
    QString Name() const                                                                           \
    {                                                                                              \
        return ReadText(#Name);                                                                    \
    }                                                                                              \
    void Set##Name(const QString& value) const                                                     \
    {                                                                                              \
        WriteText(#Name, value);                                                                   \
    }
#define TV_XML_INTEGER(Name)                                                                       \
    qint32 Name() const                                                                            \
    {                                                                                              \
        return ReadInteger(#Name);                                                                 \
    }                                                                                              \
    void Set##Name(qint32 value) const                                                             \
    {                                                                                              \
        WriteInteger(#Name, value);                                                                \
    }
#define TV_XML_NULLABLE_INTEGER(Name)                                                              \
    qint32 Name() const                                                                            \
    {                                                                                              \
        return ReadInteger(#Name, ::xmlbind::EmptyInteger::Fails);                                 \
    }                                                                                              \
    void Set##Name(qint32 value) const                                                             \
    {                                                                                              \
        WriteInteger(#Name, value);                                                                \
    }
#define TV_XML_CHILD(Name, Type)                                                                   \
    Type Name() const                                                                              \
    {                                                                                              \
        return Child<Type>(#Name);                                                                 \
    }
#define TV_XML_ATTRIBUTE(Name)                                                                     \
    QString Name() const                                                                           \
    {                                                                                              \
        return ReadAttribute(#Name);                                                               \
    }                                                                                              \
    void Set##Name(const QString& value) const                                                     \
    {                                                                                              \
        WriteAttribute(#Name, value);                                                              \
    }
// A repeated element among other children, served by a list over this node's own element.
#define TV_XML_MEMBER_LIST(Name, ListType)                                                         \
    ListType Name() const                                                                          \
    {                                                                                              \
        return ListType(m_doc, m_element, #Name);                                                  \
    }
