// LROE answers loaded through the bindings: root functions, records, accented descriptions,
// answers of another model, operation or version, and absent parts.

#include "LroeTestSupport.h"
#include "support/TempFolder.h"
#include "support/SchemaCheck.h"

#include "tax/lroe-records/LroeCapitulo11.h"
#include "tax/lroe-records/LroeCapitulo12.h"

#include <QFile>

#include <gtest/gtest.h>

namespace RAlta240 = LROE_PJ_240_1_1_FacturasEmitidas_ConSG_AltaRespuesta_V1_0_1;
namespace RAlta140 = LROE_PF_140_1_1_Ingresos_ConfacturaConSG_AltaRespuesta_V1_0_2;
namespace RAnula240 = LROE_PJ_240_1_1_FacturasEmitidas_ConSG_AnulacionRespuesta_V1_0_0;
namespace RAnula140 = LROE_PF_140_1_1_Ingresos_ConfacturaConSG_AnulacionRespuesta_V1_0_0;
namespace RSinSG240 = LROE_PJ_240_1_2_FacturasEmitidas_SinSG_AltaModifRespuesta_V1_0_1;
namespace RSinSG140 = LROE_PF_140_1_2_Ingresos_ConfacturaSinSG_AltaModifRespuesta_V1_0_1;

using namespace lroetest;
using Kind = xmlbind::EXMLBindingError::Kind;

namespace
{

// Both descriptions go into the XML unescaped, so they must stay free of "<" and "&". Their
// characters must also exist in Latin-1, because the encoding test converts a whole answer with
// toLatin1, which cannot carry anything outside that set.
const QString DescripcionES = QString::fromUtf8("El NIF del destinatario no está identificado. "
                                                "Corrija el nº de factura «A-0401»");
const QString DescripcionEU = QString::fromUtf8("Hartzailearen IFZ ez dago identifikatuta. "
                                                "Zuzendu «A-0401» fakturaren zenbakia · ñ");

// One answer of the given kind: which wrapper names the invoice inside a record.
enum class Shape { ConSG, Anulacion, RSinSG240, RSinSG140 };

// Describes one answer type: the values that Answer and Registro write into the XML, plus the
// schema to check it against. LoadAs recognises a kind by its address, not its contents, so pass
// the constants below by reference or pointer and never a copy.
struct Kind_ {
    const char* tag;
    // Namespace of the root element only; the children are written without one.
    const char* ns;
    const char* modelo;
    const char* subcapitulo;
    const char* operacion;
    Shape shape;
    // File name looked up under the "lroe" folder of the schema reference directory.
    const char* xsd;
};

// Tag and namespace come from the binding's own constants, so fixture and loader cannot drift
// apart; the schema check then compares both with the XSD.
const Kind_ Alta240Kind{RAlta240::RootTag,
                        RAlta240::Namespace,
                        "240",
                        "1.1",
                        "A00",
                        Shape::ConSG,
                        "LROE_PJ_240_1_1_FacturasEmitidas_ConSG_AltaRespuesta_V1_0_1.xsd"};
const Kind_ Alta140Kind{RAlta140::RootTag,
                        RAlta140::Namespace,
                        "140",
                        "1.1",
                        "A00",
                        Shape::ConSG,
                        "LROE_PF_140_1_1_Ingresos_ConfacturaConSG_AltaRespuesta_V1_0_2.xsd"};
const Kind_ Anula240Kind{RAnula240::RootTag,
                         RAnula240::Namespace,
                         "240",
                         "1.1",
                         "AN0",
                         Shape::Anulacion,
                         "LROE_PJ_240_1_1_FacturasEmitidas_ConSG_AnulacionRespuesta_V1_0_0.xsd"};
const Kind_ Anula140Kind{RAnula140::RootTag,
                         RAnula140::Namespace,
                         "140",
                         "1.1",
                         "AN0",
                         Shape::Anulacion,
                         "LROE_PF_140_1_1_Ingresos_ConfacturaConSG_AnulacionRespuesta_V1_0_0.xsd"};
// The two 1.2 kinds share their chapter and operation codes with each other but name the invoice
// differently inside a record, hence a shape for each.
const Kind_ SinSG240Kind{RSinSG240::RootTag,
                         RSinSG240::Namespace,
                         "240",
                         "1.2",
                         "A00",
                         Shape::RSinSG240,
                         "LROE_PJ_240_1_2_FacturasEmitidas_SinSG_AltaModifRespuesta_V1_0_1.xsd"};
const Kind_ SinSG140Kind{RSinSG140::RootTag,
                         RSinSG140::Namespace,
                         "140",
                         "1.2",
                         "A00",
                         Shape::RSinSG140,
                         "LROE_PF_140_1_2_Ingresos_ConfacturaSinSG_AltaModifRespuesta_V1_0_1.xsd"};

// Builds one Registro element. An accepted record holds only EstadoRegistro, with no code or
// description elements at all; tests rely on that to see what reading an absent element gives.
QString Registro(Shape shape, const QString& numero, bool conError)
{
    const QString id = QString("<SerieFactura>A2024</SerieFactura><NumFactura>%1</NumFactura>"
                               "<FechaExpedicionFactura>12-05-2024</FechaExpedicionFactura>")
                           .arg(numero);
    QString identificacion;
    // There is no default branch: a shape added to the enum without a case here would leave
    // identificacion empty and yield records with no invoice identification.
    switch (shape) {
    case Shape::ConSG:
    case Shape::Anulacion:
        identificacion = "<Identificador><IDFactura>" + id + "</IDFactura></Identificador>";
        break;
    case Shape::RSinSG240:
        identificacion = "<IDFactura>" + id + "</IDFactura>";
        break;
    case Shape::RSinSG140:
        identificacion = "<IDIngreso>" + id + "</IDIngreso>";
        break;
    }
    // Both descriptions are passed in a single arg call, which substitutes in one pass, so a "%"
    // sequence inside the Spanish text could not be taken for the placeholder of the Basque one.
    const QString situacion =
        conError ? QString("<EstadoRegistro>Incorrecto</EstadoRegistro><CodigoErrorRegistro>B4_"
                           "2000003</CodigoErrorRegistro><DescripcionErrorRegistroES>%1"
                           "</DescripcionErrorRegistroES><DescripcionErrorRegistroEU>%2"
                           "</DescripcionErrorRegistroEU>")
                       .arg(DescripcionES, DescripcionEU)
                 : QString("<EstadoRegistro>Correcto</EstadoRegistro>");
    return "<Registro>" + identificacion + "<SituacionRegistro>" + situacion +
           "</SituacionRegistro></Registro>";
}

// An answer as the authority sends it: prefixed root, unqualified children, laid out.
QByteArray Answer(const Kind_& kind, const QString& registros, const QString& ns = QString(),
                  const QString& tag = QString())
{
    // An empty tag or ns means "use the kind's own". An answer with no namespace therefore cannot
    // be made here, and the test that needs one writes its XML by hand.
    const QString root = tag.isEmpty() ? QString(kind.tag) : tag;
    // %1 appears in both the opening and the closing tag, so an overridden root name stays well
    // formed. The registros text is inserted as it is at %6; an empty string leaves the Registros
    // element out altogether. The final toUtf8 has to agree with the encoding declared in the
    // first line.
    return QString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<ns2:%1 xmlns:ns2=\"%2\">\n  <Cabecera><Modelo>%3</Modelo><Capitulo>1"
                   "</Capitulo><Subcapitulo>%4</Subcapitulo><Operacion>%5</Operacion><Version>1.0"
                   "</Version><Ejercicio>2024</Ejercicio><ObligadoTributario><NIF>B00000034</NIF>"
                   "<ApellidosNombreRazonSocial>Talleres Ñoño S.L.</ApellidosNombreRazonSocial>"
                   "</ObligadoTributario></Cabecera>\n  <DatosPresentacion><FechaPresentacion>"
                   "13-05-2024 10:15:00</FechaPresentacion><NIFPresentador>B00000034"
                   "</NIFPresentador></DatosPresentacion>\n%6</ns2:%1>\n")
        .arg(root, ns.isEmpty() ? QString(kind.ns) : ns, kind.modelo, kind.subcapitulo,
             kind.operacion, registros)
        .toUtf8();
}

// The standard fixture: item 0 is invoice 0401, accepted, and item 1 is invoice 0402, rejected
// with code and both descriptions. Tests index the records by these positions. The line breaks and
// indentation also put whitespace text between the elements, which must not count as records.
QByteArray TwoRecords(const Kind_& kind)
{
    return Answer(kind, "  <Registros>\n    " + Registro(kind.shape, "0401", false) + "\n    " +
                            Registro(kind.shape, "0402", true) + "\n  </Registros>\n");
}

// googletest builds a new fixture object for each test, so the file counter starts again at zero
// every time.
class LroeResponses : public ::testing::Test
{
protected:
    QString Write(const QByteArray& content)
    {
        // The counter rises before use, giving answer1.xml, answer2.xml and so on, so a test that
        // loops over kinds never overwrites an earlier answer.
        const QString path = m_folder.File(QString("answer%1.xml").arg(++m_files));
        QFile file(path);
        // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot be used in a
        // function that returns the path. The QFile is destroyed on return, which closes and
        // flushes it before the caller loads the path.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }
    TTempFolder m_folder;
    int m_files = 0;
};

// What the response processing reads of a record.
struct Leido {
    QString serie, numero, estado, codigo, es, eu;
};

// Works for every binding because the identification types, IDFactura and IDIngreso alike, offer
// the same getter names. The initialisers are positional and must follow the field order of Leido;
// all fields are QString, so a swap would still compile.
template <class Id, class Situacion> Leido Read(const Id& id, const Situacion& situacion)
{
    return {id.SerieFactura(),
            id.NumFactura(),
            situacion.EstadoRegistro(),
            situacion.CodigoErrorRegistro(),
            situacion.DescripcionErrorRegistroES(),
            situacion.DescripcionErrorRegistroEU()};
}

// Loads with the binding of the kind; the records as read, in order, and the root's XML text
// taken before any read.
struct Loaded {
    QString xml;
    int ejercicio = 0;
    std::vector<Leido> registros;
};

// Copies everything a test checks into plain values, so the result does not depend on the root any
// more. The callback hides how each record type names its invoice.
template <class Root, class ReadOne> Loaded Walk(const Root& root, ReadOne readOne)
{
    Loaded loaded;
    // Must come before the getters: reading an absent element adds an empty one to the document in
    // memory, and the text would then no longer be the answer as loaded.
    loaded.xml = root.xml();
    // Throws when the year is not a number, in which case no Loaded is returned, even if the
    // records are readable.
    loaded.ejercicio = root.Cabecera().Ejercicio();
    const auto registros = root.Registros();
    for (int i = 0; i < registros.Count(); ++i)
        loaded.registros.push_back(readOne(registros.Items(i)));
    return loaded;
}

// Picks the loader by comparing addresses. The kind chooses the function only; the file may hold a
// different answer, which is how the mismatch test obtains its errors.
Loaded LoadAs(const Kind_& kind, const QString& path)
{
    // Generic because each binding has its own record type; the four 1.1 answers share the path
    // Identificador, IDFactura.
    const auto viaIdentificador = [](const auto& r) {
        return Read(r.Identificador().IDFactura(), r.SituacionRegistro());
    };
    if (&kind == &Alta240Kind)
        return Walk(RAlta240::LoadLROEPJ240FacturasEmitidasConSGAltaRespuesta(path),
                    viaIdentificador);
    if (&kind == &Alta140Kind)
        return Walk(RAlta140::LoadLROEPF140IngresosConFacturaConSGAltaRespuesta(path),
                    viaIdentificador);
    if (&kind == &Anula240Kind)
        return Walk(RAnula240::LoadLROEPJ240FacturasEmitidasConSGAnulacionRespuesta(path),
                    viaIdentificador);
    if (&kind == &Anula140Kind)
        return Walk(RAnula140::LoadLROEPF140IngresosConFacturaConSGAnulacionRespuesta(path),
                    viaIdentificador);
    if (&kind == &SinSG240Kind)
        return Walk(RSinSG240::LoadLROEPJ240FacturasEmitidasSinSGAltaModifRespuesta(path),
                    [](const auto& r) { return Read(r.IDFactura(), r.SituacionRegistro()); });
    // Reached by any kind not matched above, so a new kind needs its own branch or it would be
    // loaded silently as this one.
    return Walk(RSinSG140::LoadLROEPF140IngresosConFacturaSinSGAltaModifRespuesta(path),
                [](const auto& r) { return Read(r.IDIngreso(), r.SituacionRegistro()); });
}

// Adding a kind here also requires a branch in LoadAs and in the list insertion test, since both
// end in an unconditional last case.
const Kind_* const AllKinds[] = {&Alta240Kind,  &Alta140Kind,  &Anula240Kind,
                                 &Anula140Kind, &SinSG240Kind, &SinSG140Kind};

} // namespace

TEST_F(LroeResponses, EveryLoadReadsItsRecordsInDocumentOrder)
{
    for (const Kind_* kind : AllKinds) {
        SCOPED_TRACE(kind->tag);
        const QByteArray text = TwoRecords(*kind);
        // The fixture is an answer the authority's own schema accepts.
        EXPECT_EQ(schemacheck::ValidateWithLibxml(text, schemacheck::ReferenceDir() + "/lroe/" +
                                                            kind->xsd),
                  QString());
        const Loaded loaded = LoadAs(*kind, Write(text));
        EXPECT_EQ(loaded.ejercicio, 2024);
        // Guards the indexing below. ASSERT leaves the whole test, so the remaining kinds are not
        // tried after a wrong count.
        ASSERT_EQ(loaded.registros.size(), 2u);
        EXPECT_EQ(loaded.registros[0].numero, "0401");
        EXPECT_EQ(loaded.registros[0].estado, "Correcto");
        // The accepted record has no code element; the getter gives an empty string instead of
        // failing.
        EXPECT_EQ(loaded.registros[0].codigo, "");
        EXPECT_EQ(loaded.registros[1].serie, "A2024");
        EXPECT_EQ(loaded.registros[1].numero, "0402");
        EXPECT_EQ(loaded.registros[1].estado, "Incorrecto");
        EXPECT_EQ(loaded.registros[1].codigo, "B4_2000003");
        EXPECT_EQ(loaded.registros[1].es, DescripcionES);
        EXPECT_EQ(loaded.registros[1].eu, DescripcionEU);
        // The text kept for the log is the answer as received, before reads add anything.
        EXPECT_FALSE(loaded.xml.contains("<CodigoErrorRegistro/>"));
        // The XML declaration is not part of the root's text, and the ns2 prefix of the file is
        // preserved.
        EXPECT_TRUE(loaded.xml.startsWith(QString("<ns2:%1").arg(kind->tag)));
    }
}

TEST_F(LroeResponses, TheAuthoritysPublishedSampleAnswersLoad)
{
    const auto correcta = RAlta240::LoadLROEPJ240FacturasEmitidasConSGAltaRespuesta(
        schemacheck::SampleFile("LROE_240_FacturasEmitidasConSG_Correcta.xml"));
    ASSERT_EQ(correcta.Registros().Count(), 2);
    EXPECT_EQ(correcta.Registros().Items(1).Identificador().IDFactura().NumFactura(), "0101");
    EXPECT_EQ(correcta.Registros().Items(1).SituacionRegistro().EstadoRegistro(), "Correcto");
    EXPECT_EQ(correcta.Cabecera().ObligadoTributario().NIF(), "B00000034");
    const auto incorrecta = RAlta240::LoadLROEPJ240FacturasEmitidasConSGAltaRespuesta(
        schemacheck::SampleFile("LROE_240_FacturasEmitidasConSG_Incorrecta.xml"));
    ASSERT_GE(incorrecta.Registros().Count(), 1);
    // One record with an error code is enough, as a rejected answer may also list records without
    // one.
    bool sawError = false;
    for (int i = 0; i < incorrecta.Registros().Count(); ++i)
        sawError =
            sawError ||
            !incorrecta.Registros().Items(i).SituacionRegistro().CodigoErrorRegistro().isEmpty();
    EXPECT_TRUE(sawError);
}

TEST_F(LroeResponses, AnswersOfAnotherModelOperationOrVersionAreNotSupported)
{
    QString v101 = QString(RAlta240::Namespace);
    // One pairing: the answer of kind file is written, with optional overrides, and read with the
    // loader of kind function.
    struct Case {
        const char* what;
        const Kind_* file;
        const Kind_* function;
        // Empty keeps the namespace of the file's kind; the same holds for tag.
        QString ns;
        QString tag;
        bool binds;
    };
    // The upper-case row binds, so namespaces are compared without regard to letter case, while
    // one changed version digit, V1_0_2 to V1_0_1, is refused. Other rows swap model or operation,
    // or keep the namespace and change only the root name.
    const Case cases[] = {
        {"the right answer", &Alta140Kind, &Alta140Kind, {}, {}, true},
        {"namespace in other letter case",
         &Anula140Kind,
         &Anula140Kind,
         QString(RAnula140::Namespace).toUpper(),
         {},
         true},
        {"240 answer to the 140 function", &Alta240Kind, &Alta140Kind, {}, {}, false},
        {"140 answer to the 240 function", &Alta140Kind, &Alta240Kind, {}, {}, false},
        {"240 chapter 1.2 answer to the 140 one", &SinSG240Kind, &SinSG140Kind, {}, {}, false},
        {"registration answer to the 240 cancellation", &Alta240Kind, &Anula240Kind, {}, {}, false},
        {"registration answer to the 140 cancellation", &Alta140Kind, &Anula140Kind, {}, {}, false},
        {"cancellation answer to the registration", &Anula240Kind, &Alta240Kind, {}, {}, false},
        {"140 answer of version 1.0.1",
         &Alta140Kind,
         &Alta140Kind,
         QString(RAlta140::Namespace).replace("V1_0_2", "V1_0_1"),
         {},
         false},
        {"240 answer of version 1.0.2",
         &Alta240Kind,
         &Alta240Kind,
         v101.replace("V1_0_1", "V1_0_2"),
         {},
         false},
        {"the request's root",
         &SinSG140Kind,
         &SinSG140Kind,
         {},
         "LROEPF140IngresosConFacturaSinSGAltaModifPeticion",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written outside the lambda so that only loading can produce the error. Registros is
        // empty because binding is decided by the root, not by the records.
        const QString path = Write(Answer(*c.file, "<Registros/>", c.ns, c.tag));
        QString message;
        const auto error = ErrorOf([&] { LoadAs(*c.function, path); }, &message);
        // ErrorOf returns an empty optional when nothing was thrown, so a value means the load was
        // refused.
        EXPECT_EQ(!error.has_value(), c.binds);
        if (error) {
            EXPECT_EQ(*error, Kind::Cast);
            EXPECT_EQ(message, "Interface not supported");
        }
    }
    // A root in no namespace is not the answer either.
    const QString bare = Write(QByteArray("<") + RSinSG240::RootTag + "/>");
    EXPECT_EQ(ErrorOf([&] { LoadAs(SinSG240Kind, bare); }), Kind::Cast);
}

TEST_F(LroeResponses, AbsentOrEmptyRegistrosGiveNoRecordsAndMissingPartsReadEmpty)
{
    for (const Kind_* kind : AllKinds) {
        SCOPED_TRACE(kind->tag);
        EXPECT_TRUE(LoadAs(*kind, Write(Answer(*kind, ""))).registros.empty());
        EXPECT_TRUE(LoadAs(*kind, Write(Answer(*kind, "<Registros/>"))).registros.empty());
        const Loaded bare =
            LoadAs(*kind, Write(Answer(*kind, "<Registros><Registro/></Registros>")));
        ASSERT_EQ(bare.registros.size(), 1u);
        // The record is an empty element, so this read passes through absent Identificador and
        // IDFactura levels and still ends in an empty string.
        EXPECT_EQ(bare.registros[0].numero, "");
        EXPECT_EQ(bare.registros[0].estado, "");
        EXPECT_EQ(bare.registros[0].eu, "");
    }
    // Reads of absent elements leave them, empty, at the end of their parent in memory only.
    const QByteArray text = TwoRecords(Alta240Kind);
    const QString path = Write(text);
    auto root = RAlta240::LoadLROEPJ240FacturasEmitidasConSGAltaRespuesta(path);
    auto situacion = root.Registros().Items(0).SituacionRegistro();
    EXPECT_EQ(situacion.CodigoErrorRegistro(), "");
    // Only the code was read, so only that element appears, after EstadoRegistro; the two
    // descriptions, never asked for, are still absent.
    EXPECT_EQ(situacion.xml(), "<SituacionRegistro><EstadoRegistro>Correcto</EstadoRegistro>"
                               "<CodigoErrorRegistro></CodigoErrorRegistro></SituacionRegistro>");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compares the file byte for byte: the element added by the read never reached the disk.
    EXPECT_EQ(file.readAll(), text);
}

// An empty or absent year reads as 0, while text that is not a number is an error. Each replace
// must match exactly what Answer writes, or the year would stay 2024.
TEST_F(LroeResponses, EjercicioOfAnAnswerFollowsTheIntegerRule)
{
    const QByteArray text = TwoRecords(SinSG140Kind);
    QByteArray empty = text;
    empty.replace("<Ejercicio>2024</Ejercicio>", "<Ejercicio/>");
    EXPECT_EQ(LoadAs(SinSG140Kind, Write(empty)).ejercicio, 0);
    QByteArray absent = text;
    absent.replace("<Ejercicio>2024</Ejercicio>", "");
    EXPECT_EQ(LoadAs(SinSG140Kind, Write(absent)).ejercicio, 0);
    QByteArray wrong = text;
    // The third text has the letter O in place of the first zero, so it looks like a year but does
    // not convert.
    wrong.replace("<Ejercicio>2024</Ejercicio>", "<Ejercicio>2O24</Ejercicio>");
    const QString path = Write(wrong);
    EXPECT_EQ(ErrorOf([&] { LoadAs(SinSG140Kind, path); }), Kind::Conversion);
}

// Starts from answers without a Registros element. Each binding has its own list type, so the
// loaders are called directly here; LoadAs returns copied values and no list.
TEST_F(LroeResponses, EveryRegistrosListInsertsAtZeroFirst)
{
    for (const Kind_* kind : AllKinds) {
        const QString path = Write(Answer(*kind, ""));
        if (kind == &Alta240Kind)
            ExpectListInsertsFirst(
                RAlta240::LoadLROEPJ240FacturasEmitidasConSGAltaRespuesta(path).Registros(),
                "Registro");
        else if (kind == &Alta140Kind)
            ExpectListInsertsFirst(
                RAlta140::LoadLROEPF140IngresosConFacturaConSGAltaRespuesta(path).Registros(),
                "Registro");
        else if (kind == &Anula240Kind)
            ExpectListInsertsFirst(
                RAnula240::LoadLROEPJ240FacturasEmitidasConSGAnulacionRespuesta(path).Registros(),
                "Registro");
        else if (kind == &Anula140Kind)
            ExpectListInsertsFirst(
                RAnula140::LoadLROEPF140IngresosConFacturaConSGAnulacionRespuesta(path).Registros(),
                "Registro");
        else if (kind == &SinSG240Kind)
            ExpectListInsertsFirst(
                RSinSG240::LoadLROEPJ240FacturasEmitidasSinSGAltaModifRespuesta(path).Registros(),
                "Registro");
        else
            ExpectListInsertsFirst(
                RSinSG140::LoadLROEPF140IngresosConFacturaSinSGAltaModifRespuesta(path).Registros(),
                "Registro");
    }
}

TEST_F(LroeResponses, TheDocumentsOwnEncodingDecidesTheDecoding)
{
    QByteArray text = TwoRecords(Anula240Kind);
    text.replace("encoding=\"UTF-8\"", "encoding=\"ISO-8859-15\"");
    // Turns each accented character into one byte: "ñ" goes from C3 B1 to F1. Read as UTF-8 these
    // bytes would be invalid, so the expected texts only come out if the declared encoding is
    // honoured.
    const QByteArray latin = QString::fromUtf8(text).toLatin1();
    // Proves that the conversion changed the bytes; with a purely ASCII fixture the test would
    // show nothing.
    ASSERT_NE(latin, text);
    // "«", "»", "·", "ñ" and "á" exist in ISO-8859-15 at the same places as in Latin-1.
    const Loaded loaded = LoadAs(Anula240Kind, Write(latin));
    ASSERT_EQ(loaded.registros.size(), 2u);
    EXPECT_EQ(loaded.registros[1].es, DescripcionES);
    EXPECT_EQ(loaded.registros[1].eu, DescripcionEU);
}

TEST_F(LroeResponses, MissingOrMalformedFilesFailToParse)
{
    const QString missing = m_folder.File("nada.xml");
    EXPECT_EQ(ErrorOf([&] { LoadAs(Alta140Kind, missing); }), Kind::Parse);
    // The cut at 300 bytes falls long before the closing root tag, so the XML is not well formed.
    // Both cases report Parse, unlike a well-formed answer of the wrong type, which reports Cast.
    const QString broken = Write(TwoRecords(Alta140Kind).left(300));
    EXPECT_EQ(ErrorOf([&] { LoadAs(Alta140Kind, broken); }), Kind::Parse);
}

TEST_F(LroeResponses, RecordsOutlastTheRootView)
{
    const QString path = Write(TwoRecords(SinSG240Kind));
    // Declared outside the block so that it outlives the root and the temporary list and record it
    // was reached through; the view alone has to keep the document alive.
    RSinSG240::TXMLSituacionRegistroType_tiposcomplejos situacion;
    {
        auto root = RSinSG240::LoadLROEPJ240FacturasEmitidasSinSGAltaModifRespuesta(path);
        // Item 1 is the rejected record, the one that has a description to read afterwards.
        situacion = root.Registros().Items(1).SituacionRegistro();
    }
    EXPECT_EQ(situacion.DescripcionErrorRegistroEU(), DescripcionEU);
}

TEST_F(LroeResponses, DefaultNamespaceAnswersLoadAndOnlyRegistroElementsAreItems)
{
    QByteArray text = TwoRecords(Alta140Kind);
    // Strips the prefix from both root tags. The declaration "xmlns:ns2=" has no colon after ns2,
    // so it survives this step and becomes the default namespace in the next. The children then
    // inherit that namespace, and the binding must still find them.
    text.replace("ns2:", "");
    text.replace("xmlns:ns2=", "xmlns=");
    // The foreign element goes before the first record, where counting it would give three items
    // and shift 0401 to index 1.
    text.replace("<Registros>", "<Registros><Aviso>fuera de lista</Aviso>");
    const Loaded loaded = LoadAs(Alta140Kind, Write(text));
    ASSERT_EQ(loaded.registros.size(), 2u);
    EXPECT_EQ(loaded.registros[0].numero, "0401");
    EXPECT_EQ(loaded.registros[1].eu, DescripcionEU);
}
