// Behaviour of the binding engine, shown through the TicketBAI bindings that use it.

#include "support/TempFolder.h"
#include "tax/ticketbai-records/AnulaTicketBaiV12.h"
#include "tax/ticketbai-records/KontsultaTicketBAI.h"
#include "tax/ticketbai-records/TicketBaiResponse.h"
#include "tax/ticketbai-records/TicketBaiV12.h"
#include "tax/ticketbai-records/XmlBinding.h"
#include "tax/ticketbai-records/ZuzenduAlta.h"
#include "tax/ticketbai-records/ZuzenduAnula.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <functional>

using xmlbind::EXMLBindingError;
using Kind = EXMLBindingError::Kind;

namespace
{

// Walks the direct children in document order and keeps only elements, so indentation, text and
// comments are not counted. libxml2 holds the prefix apart from the name, so the names come
// without it. A repeated element is listed as often as it occurs, which the tests on lists rely
// on.
QStringList ChildNames(const xmlbind::TXMLNode& node)
{
    QStringList names;
    for (xmlNodePtr c = node.element()->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE)
            names << QString::fromUtf8(reinterpret_cast<const char*>(c->name));
    return names;
}

// Returns the kind of the binding error that f throws, or nothing when f returns normally. Any
// other exception passes through to gtest and fails the test. The message is written only when an
// error is caught, so a string shared by several calls keeps its earlier text after a success.
template <class F> std::optional<Kind> ErrorOf(F&& f, QString* message = nullptr)
{
    try {
        f();
    } catch (const EXMLBindingError& e) {
        if (message)
            *message = e.Message();
        return e.kind();
    }
    return std::nullopt;
}

// Parsing and binding can each throw: Kind::Parse for broken text, Kind::Cast for a root with
// another name or namespace. The parsed document has no other owner here, so the returned view is
// what keeps it alive.
kontsultaResponse::TXMLKontsultaTicketBAIResponse ResponseFrom(const QByteArray& text)
{
    return kontsultaResponse::GetKontsultaTicketBAIResponse(xmlbind::ParseXml(text));
}

} // namespace

// The comparison is on whole strings, so it also fixes that xml() gives no XML declaration, no
// indentation and only one xmlns, on the root.
TEST(XmlBindingEngine, RootTextsOfNewRecordsAreExact)
{
    struct Case {
        std::function<QString()> build;
        QString expected;
    };
    const Case cases[] = {
        {[] {
             // The view r stays on the root while Cabecera() makes a second view into the same
             // document. What is set through the second one therefore shows in r.xml().
             auto r = ticketBaiV12::NewTicketBai();
             r.Cabecera().SetIDVersionTBAI("1.2");
             return r.xml();
         },
         "<TicketBai "
         "xmlns=\"urn:ticketbai:emision\"><Cabecera><IDVersionTBAI>1.2</IDVersionTBAI></Cabecera></"
         "TicketBai>"},
        {[] {
             auto r = AnulaTicketBaiV12::NewAnulaTicketBai();
             r.Cabecera().SetIDVersionTBAI("1.2");
             return r.xml();
         },
         "<AnulaTicketBai "
         "xmlns=\"urn:ticketbai:anulacion\"><Cabecera><IDVersionTBAI>1.2</IDVersionTBAI></"
         "Cabecera></AnulaTicketBai>"},
        {[] {
             auto r = zuzenduAlta::NewSubsanacionModificacionTicketBAI();
             r.Cabecera().SetIDVersion("1.0");
             return r.xml();
         },
         "<SubsanacionModificacionTicketBAI "
         "xmlns=\"urn:ticketbai:zuzendu-alta\"><Cabecera><IDVersion>1.0</IDVersion></Cabecera></"
         "SubsanacionModificacionTicketBAI>"},
        {[] {
             // The setter acts on the root itself here, so the text element lands directly under
             // it with no Cabecera between.
             auto r = zuzenduAnula::NewSubsanacionAnulacionTicketBAI();
             r.SetSignatureValueFirmaAnulacion("x");
             return r.xml();
         },
         "<SubsanacionAnulacionTicketBAI "
         "xmlns=\"urn:ticketbai:zuzendu-baja\"><SignatureValueFirmaAnulacion>x</"
         "SignatureValueFirmaAnulacion></SubsanacionAnulacionTicketBAI>"},
        {[] {
             auto r = kontsulta::NewKontsultaTicketBAI();
             r.Cabecera().SetEjercicio(2024);
             return r.xml();
         },
         "<KontsultaTicketBAI "
         "xmlns=\"urn:ticketbai:kontsulta\"><Cabecera><Ejercicio>2024</Ejercicio></Cabecera></"
         "KontsultaTicketBAI>"},
        {[] { return kontsulta::NewKontsultaTicketBAI().xml(); },
         "<KontsultaTicketBAI xmlns=\"urn:ticketbai:kontsulta\"/>"},
    };
    // The last case touches no child, so its root is written as an empty self-closed tag: making a
    // record adds nothing beneath the root.
    for (const Case& c : cases)
        EXPECT_EQ(c.build(), c.expected);
}

// The engine appends an element at its first access and knows no schema order. Code that builds a
// record must therefore touch the elements in the order the receiver expects, and moving two
// setters changes the output.
TEST(XmlBindingEngine, ChildrenAppearInOrderOfFirstAccess)
{
    struct Case {
        // Returning the base TXMLNode lets different binding classes share one table. The node is
        // still a view of the same element and keeps the document alive after the lambda's own
        // views are gone.
        std::function<xmlbind::TXMLNode()> build;
        QStringList expected;
    };
    const Case cases[] = {
        {[] {
             auto r = ticketBaiV12::NewTicketBai();
             r.Factura();
             r.Sujetos();
             r.Cabecera();
             // A second access finds the element already there: it is neither duplicated nor moved
             // to the end, so Factura stays first.
             r.Factura();
             return xmlbind::TXMLNode(r);
         },
         {"Factura", "Sujetos", "Cabecera"}},
        {[] {
             // The root view is a temporary that ends with this statement. From here on c alone
             // holds the document.
             auto c = kontsulta::NewKontsultaTicketBAI().Cabecera();
             c.SetPeriodo("1");
             c.SetIDVersion("1.0");
             return xmlbind::TXMLNode(c);
         },
         {"Periodo", "IDVersion"}},
        {[] {
             auto c = kontsulta::NewKontsultaTicketBAI().Cabecera();
             c.SetIDVersion("1.0");
             c.SetEjercicio(2024);
             c.SetPeriodo("1");
             c.SetNifEmisor("B00000000");
             return xmlbind::TXMLNode(c);
         },
         {"IDVersion", "Ejercicio", "Periodo", "NifEmisor"}},
        {[] {
             auto h = ticketBaiV12::NewTicketBai().HuellaTBAI();
             h.Software();
             h.EncadenamientoFacturaAnterior();
             return xmlbind::TXMLNode(h);
         },
         {"Software", "EncadenamientoFacturaAnterior"}},
        {[] {
             auto h = AnulaTicketBaiV12::NewAnulaTicketBai().IDFactura();
             h.Emisor();
             h.CabeceraFactura();
             h.Emisor();
             return xmlbind::TXMLNode(h);
         },
         {"Emisor", "CabeceraFactura"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChildNames(c.build()), c.expected);
}

// Getters are not passive: reading an absent element creates it. Two reads still leave one
// element, because the second finds what the first added. Code that must not alter the document
// has to ask with Has or Find.
TEST(XmlBindingEngine, AbsentTextReadsEmptyAndAddsTheElementOnce)
{
    auto cabecera = ticketBaiV12::NewTicketBai().Cabecera();
    EXPECT_EQ(cabecera.IDVersionTBAI(), "");
    EXPECT_EQ(cabecera.IDVersionTBAI(), "");
    // The open and close pair shows that the element got an empty text node. libxml2 would write
    // an element with no child at all as a self-closed tag.
    EXPECT_EQ(cabecera.xml(), "<Cabecera><IDVersionTBAI></IDVersionTBAI></Cabecera>");

    // A node read through an absent parent creates the parent, then the grandchild inside it.
    auto root = ticketBaiV12::NewTicketBai();
    EXPECT_EQ(root.HuellaTBAI().Software().Nombre(), "");
    EXPECT_EQ(root.xml(),
              "<TicketBai xmlns=\"urn:ticketbai:emision\"><HuellaTBAI><Software><Nombre></Nombre>"
              "</Software></HuellaTBAI></TicketBai>");
}

TEST(XmlBindingEngine, ReadOnlyQueriesLeaveTheDocumentAlone)
{
    auto salida =
        ticketBaiResponse::GetTicketBaiResponse(
            xmlbind::ParseXml("<T:TicketBaiResponse xmlns:T=\"urn:ticketbai:emision\"><Salida>"
                              "<Estado>00</Estado></Salida></T:TicketBaiResponse>"))
            .Salida();
    // Taken after Salida() was reached and before any query, so the comparison at the end sees
    // only what Has and Find do.
    const QString before = salida.xml();
    EXPECT_TRUE(salida.Has("Estado"));
    EXPECT_FALSE(salida.Has("CSV"));
    EXPECT_FALSE(salida.Find("CSV").has_value());
    EXPECT_EQ(salida.Find("Estado")->Text(), "00");
    EXPECT_EQ(salida.xml(), before);
}

// A second write replaces the text of the existing element. Writing an empty text after A empties
// the element but does not remove it, so a setter cannot be used to take an element out.
TEST(XmlBindingEngine, WritingTwiceKeepsOneElement)
{
    struct Case {
        QString first, second, expected;
    };
    const Case cases[] = {
        {"A", "B", "<Emisor><NIF>B</NIF></Emisor>"},
        {"A", "", "<Emisor><NIF></NIF></Emisor>"},
        {"", "1234.50", "<Emisor><NIF>1234.50</NIF></Emisor>"},
    };
    for (const Case& c : cases) {
        auto emisor = ticketBaiV12::NewTicketBai().Sujetos().Emisor();
        emisor.SetNIF(c.first);
        emisor.SetNIF(c.second);
        EXPECT_EQ(emisor.xml(), c.expected);
        EXPECT_EQ(emisor.NIF(), c.second);
    }
}

TEST(XmlBindingEngine, TextIsStoredUnchangedAndEscapedBySerializer)
{
    auto emisor = ticketBaiV12::NewTicketBai().Sujetos().Emisor();
    // Holds leading and trailing blanks, quotes, a decimal comma and non-ASCII letters. The value
    // must come back from the tree exactly as given. Only the serialised form changes, where the
    // angle brackets and the ampersand are escaped and the quotes are not.
    const QString value = QString::fromUtf8(" <Peña & \"Cía\"> 0012,50 € ");
    emisor.SetApellidosNombreRazonSocial(value);
    EXPECT_EQ(emisor.ApellidosNombreRazonSocial(), value);
    EXPECT_EQ(emisor.xml(),
              QString::fromUtf8("<Emisor><ApellidosNombreRazonSocial> &lt;Peña &amp; \"Cía\"&gt; "
                                "0012,50 € </ApellidosNombreRazonSocial></Emisor>"));
    // Parses the serialised text again to show that escaping and blanks survive the round trip.
    // The text of an inner element carries no xmlns, so Emisor is a root outside any namespace
    // here.
    auto parsed = xmlbind::GetRoot<ticketBaiV12::TXMLEmisor>(
        xmlbind::ParseXml(emisor.xml().toUtf8()), "Emisor", "");
    EXPECT_EQ(parsed.ApellidosNombreRazonSocial(), value);
}

TEST(XmlBindingEngine, TextThatXmlCannotHoldIsRefused)
{
    // A control character, half a surrogate pair, a noncharacter and a vertical tab: XML 1.0
    // allows none of them, not even as character references.
    const QString cases[] = {QString("a") + QChar(0x01) + "b", QString(QChar(0xD800)),
                             QString(QChar(0xFFFE)), QString("x") + QChar(0x0B)};
    for (const QString& value : cases) {
        auto emisor = ticketBaiV12::NewTicketBai().Sujetos().Emisor();
        // The value has to be checked before the element is created. Otherwise a refused write
        // would leave an empty NIF behind, which the next line would show.
        EXPECT_EQ(ErrorOf([&] { emisor.SetNIF(value); }), Kind::InvalidText);
        EXPECT_EQ(emisor.xml(), "<Emisor/>"); // nothing was added
    }
    auto emisor = ticketBaiV12::NewTicketBai().Sujetos().Emisor();
    // Tab, carriage return and line feed are the control characters XML 1.0 does allow, and the
    // emoji is a complete surrogate pair, so the check has to look at pairs and not at single
    // QChars. The value is read from the tree without a parse, so no line-end normalisation
    // applies.
    emisor.SetNIF(QString::fromUtf8("tab\there\r\nline 😀"));
    EXPECT_EQ(emisor.NIF(), QString::fromUtf8("tab\there\r\nline 😀"));
}

TEST(XmlBindingEngine, IntegersReadAndWrittenWithoutLocale)
{
    struct Case {
        QByteArray text;
        qint32 value;
        std::optional<Kind> error;
    };
    // Outer blanks, a plus sign, leading zeros and true or false in either case are accepted. Text
    // that is not a whole number gives Conversion, and a whole number outside 32 bits gives
    // Overflow: 2147483647 reads, 2147483648 does not. The twenty nines exceed 64 bits too and
    // must still be Overflow. The minimum is spelled as a subtraction because 2147483648 does not
    // fit an int literal.
    const Case cases[] = {
        {"", 0, {}},
        {"12", 12, {}},
        {"-7", -7, {}},
        {"+5", 5, {}},
        {"007", 7, {}},
        {" 42 ", 42, {}},
        {"2147483647", 2147483647, {}},
        {"-2147483648", -2147483647 - 1, {}},
        {"true", 1, {}},
        {"False", 0, {}},
        {"abc", 0, Kind::Conversion},
        {"1.5", 0, Kind::Conversion},
        {"1,5", 0, Kind::Conversion},
        {"1 000", 0, Kind::Conversion},
        {"-", 0, Kind::Conversion},
        {"2147483648", 0, Kind::Overflow},
        {"-2147483649", 0, Kind::Overflow},
        {"99999999999999999999", 0, Kind::Overflow},
    };
    // German groups digits with a dot and uses a comma for decimals. A conversion that went
    // through the default locale could write 1234567 as 1.234.567, and the tests below would catch
    // it.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const Case& c : cases) {
        auto paging =
            ResponseFrom("<KontsultaTicketBAIResponse xmlns=\"urn:ticketbai:contsultaRespuesta\">"
                         "<ResultadoConsulta><Paginacion><NumPaginasTotales>" +
                         c.text +
                         "</NumPaginasTotales></Paginacion></ResultadoConsulta>"
                         "</KontsultaTicketBAIResponse>")
                .ResultadoConsulta()
                .Paginacion();
        QString message;
        // No case expects -99, so a getter that returned without giving a number could not pass
        // unnoticed. When the getter throws, the assignment never happens and the value is not
        // compared.
        qint32 value = -99;
        const auto error = ErrorOf([&] { value = paging.NumPaginasTotales(); }, &message);
        EXPECT_EQ(error, c.error) << c.text.constData();
        if (!c.error) {
            EXPECT_EQ(value, c.value) << c.text.constData();
        } else if (*c.error == Kind::Conversion) {
            EXPECT_EQ(message, "Could not convert variant of type (OleStr) into type (Integer)");
        } else {
            EXPECT_EQ(message,
                      "Overflow while converting variant of type (OleStr) into type (Integer)");
        }
    }
    // A negative number, zero, a number long enough to be grouped and the lowest 32-bit value,
    // whose magnitude has no positive counterpart in the type.
    const qint32 written[] = {-5, 0, 1234567, std::numeric_limits<qint32>::min()};
    for (qint32 v : written) {
        auto filtro = kontsulta::NewKontsultaTicketBAI().FiltroConsulta();
        filtro.SetNumPaginaConsulta(v);
        EXPECT_EQ(
            filtro.xml(),
            QString("<FiltroConsulta><NumPaginaConsulta>%1</NumPaginaConsulta></FiltroConsulta>")
                .arg(QString::number(v)));
        EXPECT_EQ(filtro.NumPaginaConsulta(), v);
    }
    // The default locale belongs to the whole process, so the tests that run after this one would
    // otherwise work under German rules.
    QLocale::setDefault(QLocale::c());

    // An absent integer reads 0 and is left, empty, in the document.
    auto filtro = kontsulta::NewKontsultaTicketBAI().FiltroConsulta();
    EXPECT_EQ(filtro.NumPaginaConsulta(), 0);
    EXPECT_EQ(filtro.xml(),
              "<FiltroConsulta><NumPaginaConsulta></NumPaginaConsulta></FiltroConsulta>");
}

TEST(XmlBindingEngine, ListTypeCountAddInsertAndIndex)
{
    struct Case {
        const char* op;
        int index;
        std::optional<Kind> error;
        QStringList expected; // NIF of the items after the operation
    };
    // Insert accepts -1 and 0 up to Count, while Items and Delete accept 0 up to Count - 1. With
    // two items, index 2 is therefore good for an insert and bad for the other two. The kinds
    // differ as well: ArgumentRange for Insert, ListIndex for the rest. A refused operation leaves
    // the list at a, b.
    const Case cases[] = {
        {"insert", 0, {}, {"new", "a", "b"}},
        {"insert", 1, {}, {"a", "new", "b"}},
        {"insert", 2, {}, {"a", "b", "new"}},  // at Count: appends
        {"insert", -1, {}, {"a", "b", "new"}}, // -1: same as add
        {"add", 0, {}, {"a", "b", "new"}},
        {"insert", 3, Kind::ArgumentRange, {"a", "b"}},
        {"insert", -2, Kind::ArgumentRange, {"a", "b"}},
        {"item", 2, Kind::ListIndex, {"a", "b"}},
        {"item", -1, Kind::ListIndex, {"a", "b"}},
        {"delete", 0, {}, {"b"}},
        {"delete", 2, Kind::ListIndex, {"a", "b"}},
        {"clear", 0, {}, {}},
    };
    // Each case starts from a new record holding a and b, so no case depends on the one before it.
    // The index plays no part in add and clear.
    for (const Case& c : cases) {
        auto list = ticketBaiV12::NewTicketBai().Sujetos().Destinatarios();
        EXPECT_EQ(list.Count(), 0);
        list.Add().SetNIF("a");
        list.Add().SetNIF("b");
        const QString op = c.op;
        QString message;
        const auto error = ErrorOf(
            [&] {
                if (op == "insert")
                    list.Insert(c.index).SetNIF("new");
                else if (op == "add")
                    list.Add().SetNIF("new");
                else if (op == "item")
                    list.Items(c.index);
                else if (op == "delete")
                    list.Delete(c.index);
                else
                    list.Clear();
            },
            &message);
        EXPECT_EQ(error, c.error) << c.op << c.index;
        // Both error kinds begin their message with the same words and the index that was asked
        // for, so one check serves them.
        if (error) {
            EXPECT_TRUE(message.startsWith(QString("List index out of bounds (%1)").arg(c.index)))
                << message.toStdString();
        }
        QStringList nifs;
        for (int i = 0; i < list.Count(); ++i)
            nifs << list.Items(i).NIF();
        EXPECT_EQ(nifs, c.expected) << c.op << c.index;
    }
}

// Lists keep their items between reads: every change through any view of the list, and a
// change made to the tree with libxml2 at either end, shows in Count and Items(i) at once.
TEST(XmlBindingEngine, ItemsAfterInsertsAndDeletionsAtFrontMiddleAndEnd)
{
    // The model is a plain string list that each step changes in the same way as the XML list. A
    // step added below must update both, or every later check fails.
    auto record = ticketBaiV12::NewTicketBai();
    auto list = record.Sujetos().Destinatarios();
    QStringList model;
    for (int i = 0; i < 40; ++i) {
        list.Add().SetNIF(QString::number(i));
        model << QString::number(i);
    }
    // The fatal assertions return from this lambda only, not from the test. After a failed check
    // the remaining steps still run and report under their own names.
    auto check = [&](const char* step) {
        // A fresh view of the same list and the view held all along agree with the model.
        const auto fresh = record.Sujetos().Destinatarios();
        ASSERT_EQ(list.Count(), model.size()) << step;
        ASSERT_EQ(fresh.Count(), model.size()) << step;
        for (int i = 0; i < model.size(); ++i) {
            ASSERT_EQ(list.Items(i).NIF(), model[i]) << step << " item " << i;
            ASSERT_EQ(fresh.Items(i).NIF(), model[i]) << step << " item " << i;
        }
        // Asks for the index just past the end. A list that still remembered a deleted item would
        // return it here instead of throwing.
        EXPECT_EQ(ErrorOf([&] { list.Items(int(model.size())); }), Kind::ListIndex) << step;
    };
    check("added");
    struct Step {
        const char* name;
        std::function<void()> run;
    };
    // The steps depend on their order. The 40 items grow to 44 with the four additions, fall to 40
    // with the three deletions and the remove, and reach 41 with the libxml2 append. For the
    // deletion at the end the model holds 42 items, so it deletes index 41 before the model drops
    // its last.
    const Step steps[] = {
        {"insert front", [&] { list.Insert(0).SetNIF("f"); model.insert(0, "f"); }},
        {"insert middle", [&] { list.Insert(20).SetNIF("m"); model.insert(20, "m"); }},
        {"insert end", [&] { list.Insert(-1).SetNIF("e"); model << "e"; }},
        {"add", [&] { record.Sujetos().Destinatarios().Add().SetNIF("a"); model << "a"; }},
        {"delete front", [&] { list.Delete(0); model.removeAt(0); }},
        {"delete middle", [&] { list.Delete(17); model.removeAt(17); }},
        {"delete end", [&] { list.Delete(int(model.size()) - 1); model.removeLast(); }},
        {"remove", [&] { list.Remove(list.Items(5)); model.removeAt(5); }},
        {"libxml2 append",
         [&] {
             // Makes a deep copy of the first item inside the same document and links it as the
             // holder's last child, bypassing the list. After xmlAddChild the tree owns the copy,
             // so it must not be freed here.
             xmlNodePtr holder = list.element();
             xmlNodePtr copy = xmlDocCopyNode(list.Items(0).element(), holder->doc, 1);
             xmlAddChild(holder, copy);
             model << model.first();
         }},
        {"clear", [&] { list.Clear(); model.clear(); }},
        {"add after clear", [&] { list.Add().SetNIF("n"); model << "n"; }},
    };
    for (const Step& step : steps) {
        step.run();
        check(step.name);
    }
}

// Views of several lists of one holder, each keeping its list's index, read right whatever
// the other lists are asked and changed in between.
TEST(XmlBindingEngine, ListsOfOneHolderKeepTheirItemsApart)
{
    // The a elements are separated by b and c, so the index of an item in a list is not its
    // position among the children: item 1 of a is the third child.
    const auto doc = xmlbind::ParseXml("<r><a>1</a><b>x</b><a>2</a><c>y</c><a>3</a></r>");
    const xmlNodePtr holder = xmlDocGetRootElement(doc->raw());
    const auto texts = [](const xmlbind::TXMLNodeCollection& list) {
        QStringList t;
        for (int i = 0; i < list.Count(); ++i)
            t << list.Nodes(i).Text();
        return t;
    };
    const xmlbind::TXMLNodeCollection a(doc, holder, "a");
    EXPECT_EQ(texts(a), QStringList({"1", "2", "3"}));
    std::vector<xmlbind::TXMLNodeCollection> others;
    // Only b and c exist in the document; the tags from d to j make empty lists. Reading a again
    // after each new view shows that creating one does not disturb the index another view keeps.
    for (const char* tag : {"b", "c", "d", "e", "f", "g", "h", "i", "j"}) {
        others.emplace_back(doc, holder, tag);
        EXPECT_EQ(texts(a), QStringList({"1", "2", "3"})) << tag;
    }
    EXPECT_EQ(texts(others[0]), QStringList({"x"}));
    EXPECT_EQ(texts(others[1]), QStringList({"y"}));
    EXPECT_EQ(others[2].Count(), 0);
    // A typed list over the same holder and tag, made after the view a. What it adds must show in
    // a, which has been read many times by now.
    const xmlbind::TXMLList<xmlbind::TXMLNode> nuevos(doc, holder, "a");
    nuevos.Add().SetText("4");
    // Removes the only b, which stood between two a elements. Neither a nor c may lose or shift an
    // item.
    others[0].Delete(0);
    EXPECT_EQ(texts(a), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(others[0].Count(), 0);
    EXPECT_EQ(texts(others[1]), QStringList({"y"}));
}

TEST(XmlBindingEngine, ListOfRepeatedElementLivesAmongItsParentsChildren)
{
    // In this answer the repeated element has no wrapper: its items sit directly under Salida,
    // next to Estado and CSV. The list must count only its own items there.
    auto salida =
        ticketBaiResponse::GetTicketBaiResponse(
            xmlbind::ParseXml("<TicketBaiResponse xmlns=\"urn:ticketbai:emision\"><Salida>"
                              "<IdentificadorTBAI>id</IdentificadorTBAI><Estado>01</Estado>"
                              "<CSV>csv</CSV></Salida></TicketBaiResponse>"))
            .Salida();
    auto list = salida.ResultadosValidacion();
    EXPECT_EQ(list.Count(), 0);
    // Salida starts with three other elements. Add puts 002 after them, Insert(0) puts 001 before
    // the very first child, and Insert(-1) puts 003 at the end. That makes six children, with the
    // list reading 001, 002, 003.
    list.Add().SetCodigo("002");
    list.Insert(0).SetCodigo("001");
    list.Insert(-1).SetCodigo("003");
    EXPECT_EQ(ChildNames(salida),
              QStringList({"ResultadosValidacion", "IdentificadorTBAI", "Estado", "CSV",
                           "ResultadosValidacion", "ResultadosValidacion"}));
    EXPECT_EQ(salida.ResultadosValidacion().Count(), 3);
    EXPECT_EQ(list.Items(0).Codigo(), "001");
    EXPECT_EQ(list.Items(2).Codigo(), "003");
    // Insert counts all child nodes of the parent, items or not: 6 appends, 7 is out of range.
    EXPECT_EQ(ErrorOf([&] { list.Insert(7); }), Kind::ArgumentRange);
    list.Insert(6);
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(salida.Estado(), "01");
    // Descripcion exists both in an item and in Salida. The text written to the item must not
    // appear in Salida, because a getter looks at direct children only.
    list.Items(1).SetDescripcion("item");
    EXPECT_EQ(salida.Descripcion(), "");
}

TEST(XmlBindingEngine, TextListsOfValues)
{
    // These lists hand out the text of each item instead of a view. Two of them use the same item
    // name, CodigoError, and are told apart by the wrapper element each one lives in.
    auto validation =
        ResponseFrom(
            "<KontsultaTicketBAIResponse xmlns=\"urn:ticketbai:contsultaRespuesta\">"
            "<FacturasEmitidas><Factura><SituacionRegistro><ResultadosValidacion>"
            "<CodigosErrorTicketBAI><CodigoError>005</CodigoError><CodigoError>012"
            "</CodigoError></CodigosErrorTicketBAI></ResultadosValidacion>"
            "</SituacionRegistro></Factura></FacturasEmitidas></KontsultaTicketBAIResponse>")
            .FacturasEmitidas()
            .Items(0)
            .SituacionRegistro()
            .ResultadosValidacion();
    auto tbai = validation.CodigosErrorTicketBAI();
    ASSERT_EQ(tbai.Count(), 2);
    EXPECT_EQ(tbai.Items(0), "005");
    EXPECT_EQ(tbai.Items(1), "012");
    // The wrapper is absent from the parsed text, so the list starts empty. Asking for item 0
    // throws instead of adding one, unlike the getter of a single text element.
    auto sii = validation.CodigosErrorSII();
    EXPECT_EQ(sii.Count(), 0);
    EXPECT_EQ(ErrorOf([&] { sii.Items(0); }), Kind::ListIndex);
    sii.Add("100");
    sii.Insert(0, "200");
    EXPECT_EQ(sii.Items(0), "200");
    EXPECT_EQ(sii.Items(1), "100");
    EXPECT_EQ(sii.xml(), "<CodigosErrorSII><CodigoError>200</CodigoError><CodigoError>100</"
                         "CodigoError></CodigosErrorSII>");
    EXPECT_EQ(tbai.Count(), 2);
}

TEST(XmlBindingEngine, TextReadOnElementWithChildrenFails)
{
    // Estado contains an element, and CSV contains text, a comment and more text. Neither is a
    // single text node, and the engine refuses them instead of joining a and b or ignoring the
    // comment.
    auto doc =
        xmlbind::ParseXml("<TicketBaiResponse xmlns=\"urn:ticketbai:emision\"><Salida><Estado><X/>"
                          "</Estado><CSV>a<!--c-->b</CSV></Salida></TicketBaiResponse>");
    auto salida = ticketBaiResponse::GetTicketBaiResponse(doc).Salida();
    struct Case {
        std::function<void()> access;
        QString element;
    };
    // Writing is refused like reading, so a setter cannot silently drop child elements. The
    // message names the element whose text was asked for, which is Salida itself in the last case.
    const Case cases[] = {
        {[&] { salida.Estado(); }, "Estado"},
        {[&] { salida.SetEstado("x"); }, "Estado"},
        {[&] { salida.CSV(); }, "CSV"},
        {[&] { salida.Text(); }, "Salida"},
    };
    for (const Case& c : cases) {
        QString message;
        EXPECT_EQ(ErrorOf(c.access, &message), Kind::DocError);
        EXPECT_EQ(message,
                  QString("Element \"%1\" does not contain a single text node").arg(c.element));
    }
}

TEST(XmlBindingEngine, GetBindsOnlyTheRightRootNameAndNamespace)
{
    struct Case {
        QByteArray text;
        bool binds;
    };
    // The prefix plays no part. The namespace is compared without regard to case, as the third
    // case shows, but the root name is case-sensitive, so the all-lowercase root is refused. A
    // root with the right name and no namespace is refused too.
    const Case cases[] = {
        {"<TicketBaiResponse xmlns=\"urn:ticketbai:emision\"/>", true},
        {"<T:TicketBaiResponse xmlns:T=\"urn:ticketbai:emision\"/>", true},
        {"<TicketBaiResponse xmlns=\"URN:TicketBAI:Emision\"/>", true},
        // A cancellation's answer may come in the cancellation namespace: the same answer.
        {"<TicketBaiResponse xmlns=\"urn:ticketbai:anulacion\"/>", true},
        {"<ns2:TicketBaiResponse xmlns:ns2=\"urn:ticketbai:anulacion\"/>", true},
        {"<TicketBaiResponse xmlns=\"urn:otra\"/>", false},
        {"<AnulaTicketBai xmlns=\"urn:ticketbai:anulacion\"/>", false},
        {"<TicketBaiResponse/>", false},
        {"<TicketBai xmlns=\"urn:ticketbai:emision\"/>", false},
        {"<ticketbairesponse xmlns=\"urn:ticketbai:emision\"/>", false},
    };
    for (const Case& c : cases) {
        QString message;
        const auto error = ErrorOf(
            [&] { ticketBaiResponse::GetTicketBaiResponse(xmlbind::ParseXml(c.text)); }, &message);
        EXPECT_EQ(!error.has_value(), c.binds) << c.text.constData();
        if (error) {
            EXPECT_EQ(*error, Kind::Cast);
            EXPECT_EQ(message, "Interface not supported");
        }
    }
    // The request's namespace (with a k) is not the answer's (with a c).
    EXPECT_EQ(ErrorOf([] {
                  ResponseFrom("<KontsultaTicketBAIResponse xmlns=\"urn:ticketbai:kontsulta\"/>");
              }),
              Kind::Cast);
}

TEST(XmlBindingEngine, UnqualifiedChildrenOfPrefixedRootAreFound)
{
    // Only the root is qualified here; its children are in no namespace and are still found by
    // their plain names. The indentation between elements must not hinder the lookups, while the
    // single blank inside Descripcion is its value.
    auto response = ticketBaiResponse::GetTicketBaiResponse(
        xmlbind::ParseXml("<T:TicketBaiResponse xmlns:T=\"urn:ticketbai:emision\">\n  <Salida>\n   "
                          " <Estado>00</Estado>\n"
                          "    <Descripcion> </Descripcion>\n    "
                          "<ResultadosValidacion><Codigo>006</Codigo></ResultadosValidacion>\n"
                          "  </Salida>\n</T:TicketBaiResponse>"));
    auto salida = response.Salida();
    EXPECT_EQ(salida.Estado(), "00");
    EXPECT_EQ(salida.Descripcion(), " "); // whitespace that is a value stays
    EXPECT_EQ(salida.ResultadosValidacion().Items(0).Codigo(), "006");
    EXPECT_EQ(ChildNames(salida), QStringList({"Estado", "Descripcion", "ResultadosValidacion"}));
    // An element the answer lacks is read as empty and left behind.
    EXPECT_EQ(salida.CSV(), "");
    EXPECT_TRUE(salida.Has("CSV"));
}

TEST(XmlBindingEngine, NodeKeepsItsDocumentAlive)
{
    // A weak pointer observes the document without sharing its ownership, so it tells exactly when
    // the last view lets go.
    std::weak_ptr<xmlbind::TXMLDocument> watch;
    ticketBaiV12::TXMLIDOtro idOtro;
    {
        auto root = ticketBaiV12::NewTicketBai();
        watch = root.document();
        // After this block the root and the views in between are gone, and idOtro, four levels
        // down, is the only owner left. The write after it would touch freed memory if a view held
        // just the libxml2 node.
        idOtro = root.HuellaTBAI().Software().EntidadDesarrolladora().IDOtro();
    }
    ASSERT_FALSE(watch.expired());
    idOtro.SetCodigoPais("FR");
    EXPECT_EQ(idOtro.xml(), "<IDOtro><CodigoPais>FR</CodigoPais></IDOtro>");
    // Assigning an empty view gives up the last share, and the document must be freed at once.
    idOtro = {};
    EXPECT_TRUE(watch.expired());
}

TEST(XmlBindingEngine, ViewOfRemovedItemStaysUsable)
{
    auto list = ticketBaiV12::NewTicketBai().Factura().DatosFactura().Claves();
    auto first = list.Add();
    first.SetClaveRegimenIvaOpTrascendencia("01");
    list.Add().SetClaveRegimenIvaOpTrascendencia("02");
    // Remove returns the index the item had, or -1 when it is no longer in the list, so a second
    // call does no harm. The element is taken out of the list but not freed while a view refers to
    // it, so first can still be read.
    EXPECT_EQ(list.Remove(first), 0);
    EXPECT_EQ(list.Remove(first), -1);
    EXPECT_EQ(first.ClaveRegimenIvaOpTrascendencia(), "01");
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items(0).ClaveRegimenIvaOpTrascendencia(), "02");
}

TEST(XmlBindingEngine, ParsingRefusesUnsafeOrBrokenInput)
{
    struct Case {
        QByteArray text;
        QString expectedPart;
    };
    // A DOCTYPE is refused both when it declares entities inline and when it points to an external
    // file. For a mismatched tag the message must give the line number and the text of the source
    // line. Empty input is an error as well, not an empty document.
    const Case cases[] = {
        {"<?xml version=\"1.0\"?>\n<!DOCTYPE r [<!ENTITY a \"aaaa\"><!ENTITY b "
         "\"&a;&a;&a;&a;\">]>\n<r>&b;</r>",
         "DTD"},
        {"<!DOCTYPE r SYSTEM \"http://example.invalid/x.dtd\"><r/>", "DTD"},
        {"<r>\n<a></b>\n</r>", "Line: 2"},
        {"<r>\n<a></b>\n</r>", "<a></b>"},
        {"", ""},
    };
    for (const Case& c : cases) {
        QString message;
        // The text comes from memory; the second argument only names its source, and the message
        // ends with that name.
        EXPECT_EQ(ErrorOf([&] { xmlbind::ParseXml(c.text, "mem.xml"); }, &message), Kind::Parse)
            << c.text.constData();
        EXPECT_TRUE(message.contains(c.expectedPart)) << message.toStdString();
        EXPECT_TRUE(message.endsWith("URL:\nmem.xml")) << message.toStdString();
    }
    // Entity references are never expanded from outside text.
    QString message;
    EXPECT_EQ(ErrorOf([&] { xmlbind::ParseXml("<r>&xxe;</r>"); }, &message), Kind::Parse);

    QByteArray huge(xmlbind::MaxParseBytes + 1, ' ');
    EXPECT_EQ(ErrorOf([&] { xmlbind::ParseXml(huge); }), Kind::Parse);

    TTempFolder folder;
    // A file that cannot be found gives the same kind as malformed content, so a caller has one
    // error to handle. The file name in the message tells the cases apart.
    EXPECT_EQ(ErrorOf([&] { xmlbind::LoadXmlFile(folder.File("missing.xml")); }, &message),
              Kind::Parse);
    EXPECT_TRUE(message.contains("missing.xml"));
}

TEST(XmlBindingEngine, LoadRootReadsAFile)
{
    TTempFolder folder;
    QFile file(folder.File("answer.xml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<T:TicketBaiResponse "
               "xmlns:T=\"urn:ticketbai:emision\">"
               "<Salida><Estado>00</Estado></Salida></T:TicketBaiResponse>");
    // Closing flushes the buffered text to disk, which must happen before LoadRoot opens the file
    // by its name.
    file.close();
    // Does in one call what the other tests do in two, loading and then binding, with the same
    // demand on root name and namespace.
    auto root = xmlbind::LoadRoot<ticketBaiResponse::TXMLTicketBaiResponse>(
        file.fileName(), "TicketBaiResponse", ticketBaiResponse::Namespace);
    EXPECT_EQ(root.Salida().Estado(), "00");
}

TEST(XmlBindingEngine, SignatureAttributesIntegersAndTextLists)
{
    auto signature = ticketBaiV12::NewTicketBai().Signature();
    // Attributes follow the rule for elements: reading an absent one returns an empty text and
    // leaves the attribute, empty, in the document.
    EXPECT_EQ(signature.Id(), "");
    EXPECT_EQ(signature.xml(), "<Signature Id=\"\"/>");
    // Signature takes the namespace of the record it is created in. Its own xml() shows no xmlns
    // because the declaration is on the root.
    EXPECT_EQ(signature.namespaceURI(), "urn:ticketbai:emision");
    signature.SetId("Sig-1");
    EXPECT_EQ(signature.Id(), "Sig-1");

    auto method = signature.SignedInfo().SignatureMethod();
    // This integer differs from NumPaginaConsulta, where an absent element reads 0: here an empty
    // text is a conversion error. The element is created before the conversion fails, so it stays
    // in the document even though the read threw.
    EXPECT_EQ(ErrorOf([&] { method.HMACOutputLength(); }), Kind::Conversion);
    EXPECT_EQ(method.xml(),
              "<SignatureMethod><HMACOutputLength></HMACOutputLength></SignatureMethod>");
    method.SetHMACOutputLength(160);
    EXPECT_EQ(method.HMACOutputLength(), 160);

    auto keyInfo = signature.KeyInfo();
    // An empty KeyName can be added but not read back, whereas the empty item of a Transform below
    // reads as an empty text. The two text lists treat empty items differently.
    keyInfo.KeyName().Add("");
    EXPECT_EQ(ErrorOf([&] { keyInfo.KeyName().Items(0); }), Kind::Conversion);
    EXPECT_EQ(keyInfo.MgmtData().Count(), 0);
    // Each Add returns a view of the new item, so one chain can build a Reference and a Transform
    // within it. The Transform has an attribute and is at the same time a list of texts.
    auto transform = signature.SignedInfo().Reference().Add().Transforms().Add();
    transform.SetAlgorithm("http://www.w3.org/TR/1999/REC-xpath-19991116");
    transform.Add("");
    EXPECT_EQ(transform.Items(0), "");
    auto x509 = keyInfo.X509Data().Add();
    x509.X509Certificate().Add("MIIB+/==");
    EXPECT_EQ(x509.X509Certificate().Items(0), "MIIB+/==");
    EXPECT_EQ(x509.X509SKI().Count(), 0);
    auto retrieval = keyInfo.RetrievalMethod().Add();
    retrieval.Transforms().Add().SetAlgorithm("a");
    // Transforms() is asked for again and finds the wrapper and the item made on the line before,
    // instead of starting a new one.
    EXPECT_EQ(retrieval.Transforms().Items(0).Algorithm(), "a");
    // SignatureValue is reached as a node with its own Text and SetText, not through a text getter
    // and setter on its parent.
    signature.SignatureValue().SetText("c2ln");
    EXPECT_EQ(signature.SignatureValue().Text(), "c2ln");
}
