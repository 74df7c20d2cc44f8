// SEUR's three bindings (pickups, label printing, catalogue): their registration and addresses,
// the in0... parameters, the records of the printing answers (barcode arrays, single strings in
// the order records, "out" in the model namespace), the untyped catalogue values and the secrets
// hidden in the hooks.
#include "CadaOperacionPrueba.h"
#include "SoapPrueba.h"
#include "webservices/soap/SerSEUR.h"
#include "webservices/soap/SerSEUR2.h"
#include "webservices/soap/SerSEURPrint.h"

#include <gtest/gtest.h>

namespace
{
// The tests' values of the namespaces the carrier gives.
const char* const kNsRecogida = "http://recogida.seur.prueba.test";
// Used for the elements inside the printing records, such as ECB and mensaje, while the operations
// and their in0... parameters use kNsImpresion.
const char* const kNsModelo = "http://modelo.seur.prueba.test";
// Namespace of the catalogue's operations, of their parameters and of the item elements in the
// answers.
const char* const kNsCatalogo = "http://catalogo.prueba.test";
// Not a free choice like the others: it must equal the value the printing binding already has,
// which the registration test compares with this constant.
const char* const kNsImpresion = "http://localhost:7026/ImprimirECBWebService";

// Fills the slots of all three bindings at once, so any test can ask for whichever binding it
// needs. The slot "SerSEURPrint.impresion" is left out because it has a value without being set.
std::shared_ptr<soap::TClienteSoap> ClienteSeur(const TServidorSoap& servidor)
{
    return ClienteFalso(servidor, {{"SerSEUR.recogida", kNsRecogida},
                                   {"SerSEURPrint.modelo", kNsModelo},
                                   {"SerSEUR2.catalogo", kNsCatalogo}});
}

// Wraps `out` in the operation's response element, for instance ns1:crearRecogidaResponse. `out`
// is XML pasted in unescaped: it may use the ns1 prefix, which is declared on the wrapper, but has
// to declare any other prefix itself and escape markup meant as text.
std::string RespuestaSeur(const char* ns, const std::string& operacion, const std::string& out)
{
    return SobreRespuesta("<ns1:" + operacion + "Response xmlns:ns1=\"" + ns + "\">" + out + "</ns1:" +
                          operacion + "Response>");
}

// The children of the body's element: their local names and namespaces, in order.
QStringList HijosSeur(const TServidorSoap& servidor)
{
    // Works on the last request the server received, so it has to be called before another
    // operation is sent.
    const QByteArray c = QByteArray::fromStdString(servidor.Ultima().Cuerpo);
    QStringList r;
    // The path steps through the body's element without naming it, which lets the same helper
    // serve any operation.
    const int n = Cuenta(c, "/env:Envelope/env:Body/*/*").toInt();
    for (int i = 1; i <= n; ++i) {
        // XPath positions start at 1, hence the loop from 1 to n.
        const std::string x = "/env:Envelope/env:Body/*/*[" + std::to_string(i) + "]";
        r << XPath(c, ("local-name(" + x + ")").c_str()).value(0) + QLatin1Char('@') +
                 XPath(c, ("namespace-uri(" + x + ")").c_str()).value(0);
    }
    return r;
}

// Registers before each lookup, so a test does not depend on another one having run first. Several
// lookups in one test repeat the registration, which therefore has to tolerate being called again.
const soap::TInterfazSoap& InterfazSeur(const char* nombre)
{
    RegistrarBindingsSoap();
    return soap::TRegistroSoap::Instancia().Interfaz(QLatin1String(nombre));
}
} // namespace

// Goes from the registry to the client: first the entries of the three interfaces, then the
// namespace slots, then the addresses. Nothing is sent, so no server is created.
TEST(SEUR, RegistroEspaciosYDirecciones)
{
    // An empty encoding in a row means that the interface registers none; this is the case of the
    // printing service, while the other two state UTF-8.
    const struct {
        const char* interfaz;
        int operaciones;
        const char* codificacion;
    } casos[] = {
        {"SerSEUR.WSCrearRecogidaPortType", 3, "UTF-8"},
        {"SerSEURPrint.ImprimirECBWebServicePortType", 17, ""},
        {"SerSEUR2.WSServiciosWebPublicosPortType", 29, "UTF-8"},
    };
    // All rows run through the same checks, so the messages carry the interface name to tell which
    // one failed.
    for (const auto& c : casos) {
        const soap::TInterfazSoap& i = InterfazSeur(c.interfaz);
        EXPECT_EQ(i.Operaciones.size(), c.operaciones) << c.interfaz;
        EXPECT_EQ(i.Codificacion, QLatin1String(c.codificacion)) << c.interfaz;
        // Actions are asked for by the operation's position, from 0. An empty one goes out as a
        // SOAPAction header holding just a pair of quotes, as the pickup test checks.
        for (int n = 0; n < c.operaciones; ++n)
            EXPECT_EQ(i.Accion(n), QString()) << c.interfaz << n;
        // None of the three interfaces registers SOAP headers.
        EXPECT_TRUE(i.Cabeceras.isEmpty());
    }
    // Position 15, counted from 0, is the sixteenth of the 17 operations; the table of the
    // printing test has it at the same place.
    EXPECT_EQ(InterfazSeur("SerSEURPrint.ImprimirECBWebServicePortType").Operaciones.value(15),
              QStringLiteral("impresionIntegracionConECBWS"));
    // Position 26 is the twenty-seventh of the 29 operations, again the same place as in the
    // catalogue test's table.
    EXPECT_EQ(InterfazSeur("SerSEUR2.WSServiciosWebPublicosPortType").Operaciones.value(26),
              QStringLiteral("infoServicio"));

    // Only the printing namespace has a value of its own; the carrier gives the others.
    auto cliente = std::make_shared<soap::TClienteSoap>();
    // This is a bare client and not one from ClienteSeur, which would have filled the slots and
    // hidden which of them have a value of their own.
    EXPECT_EQ(cliente->Espacio(QStringLiteral("SerSEURPrint.impresion")), QLatin1String(kNsImpresion));
    for (const char* slot : {"SerSEUR.recogida", "SerSEURPrint.modelo", "SerSEUR2.catalogo"})
        EXPECT_THROW(cliente->Espacio(QLatin1String(slot)), soap::ESoapSerializacion) << slot;

    // No host of our own: the paths go on the client's host.
    SerSEUR::GetWSCrearRecogidaPortType(false, QString(), cliente);
    // Without a host the URL stays empty, not reduced to the path alone.
    EXPECT_TRUE(cliente->URL.isEmpty());
    // The host has to be set before the next Get call, which is the one that joins it to the path.
    cliente->HostPorDefecto = QStringLiteral("https://seur.prueba.test");
    SerSEUR::GetWSCrearRecogidaPortType(false, QString(), cliente);
    EXPECT_EQ(cliente->URL, QStringLiteral("https://seur.prueba.test/webseur/services/WSCrearRecogida"));
    // The three bindings share one client here and each Get call replaces its URL, so every
    // address is checked before the following binding is asked for.
    SerSEURPrint::GetImprimirECBWebServicePortType(false, QString(), cliente);
    EXPECT_EQ(cliente->URL, QStringLiteral("https://seur.prueba.test/CIT-war/services/ImprimirECBWebService"));
    EXPECT_EQ(cliente->Servicio, QStringLiteral("ImprimirECBWebService"));
    SerSEUR2::GetWSServiciosWebPublicosPortType(false, QString(), cliente);
    EXPECT_EQ(cliente->URL, QStringLiteral("https://seur.prueba.test/WSEcatalogoPublicos/servlet/XFireServlet/"
                                           "WSServiciosWebPublicos"));
}

// Besides the results, this test compares two copies of a request: the one given to the hook,
// where the secrets are masked, and the one that reaches the server, where they must be intact.
TEST(SEUR, RecogidaYAnulacionConLaClaveOculta)
{
    TServidorSoap servidor;
    auto cliente = ClienteSeur(servidor);
    QByteArray visto;
    cliente->AlEnviar = [&](const QByteArray& s) { visto = s; };
    auto ifc = SerSEUR::GetWSCrearRecogidaPortType(false, servidor.Url(), cliente);
    // The document travels as escaped text inside "out". Reading removes one level of escaping, so
    // &lt;RECOGIDA&gt; comes back as <RECOGIDA>, a plain string and not parsed elements.
    servidor.Respuesta = RespuestaSeur(kNsRecogida, "crearRecogida",
                                   "<ns1:out>&lt;RECOGIDA&gt;&lt;NUM_RECOGIDA&gt;77&lt;/NUM_RECOGIDA&gt;&lt;/RECOGIDA&gt;</ns1:out>");
    EXPECT_EQ(ifc.crearRecogida(QStringLiteral("<RECOGIDA/>")),
              QStringLiteral("<RECOGIDA><NUM_RECOGIDA>77</NUM_RECOGIDA></RECOGIDA>"));
    // Comparing the whole list also proves that a single parameter was sent, and that it is
    // qualified with the service's namespace.
    EXPECT_EQ(HijosSeur(servidor), QStringList{QStringLiteral("in0@") + QLatin1String(kNsRecogida)});
    // The header is present with an empty quoted value, two quote characters, which is not the
    // same as leaving it out.
    EXPECT_EQ(servidor.Ultima().Cabecera("SOAPAction"), "\"\"");

    // The accented letter makes the comparison below also check that the reply is decoded properly
    // into Unicode.
    servidor.Respuesta = RespuestaSeur(kNsRecogida, "anularRecogida", "<ns1:out>Recogida anulada con éxito</ns1:out>");
    // The same word is passed as the last two arguments, so a single search can tell whether
    // either of them shows.
    EXPECT_EQ(ifc.anularRecogida(QString(), QStringLiteral("77"), QStringLiteral("AccesoSeur"), QStringLiteral("AccesoSeur")),
              QStringLiteral("Recogida anulada con éxito"));
    // Four arguments give four elements although the first is a null QString: an empty argument
    // keeps its place, and the numbering in0 to in3 does not shift.
    EXPECT_EQ(HijosSeur(servidor).size(), 4);
    // Both elements are still there and only their text is replaced, each with eight asterisks.
    EXPECT_EQ(XPath(visto, "//*[local-name()='in2' or local-name()='in3']"),
              (QStringList{QStringLiteral("********"), QStringLiteral("********")}));
    // The masking must touch the hook's copy alone. The second check guards the other side: if the
    // request itself were masked, the carrier would receive asterisks as credentials.
    EXPECT_FALSE(visto.contains("AccesoSeur"));
    EXPECT_TRUE(QByteArray::fromStdString(servidor.Ultima().Cuerpo).contains("AccesoSeur"));

    // A nil answer reads as an empty text.
    servidor.Respuesta = RespuestaSeur(kNsRecogida, "crearRecogidaInternacional",
                                   "<ns1:out xsi:nil=\"true\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"/>");
    // In Qt a null QString compares equal to an empty one, so this accepts either form.
    EXPECT_EQ(ifc.crearRecogidaInternacional(QStringLiteral("x")), QString());
}

// Three replies of growing depth: a flat record, the same kind of record with a PDF and some
// fields missing, and an order record with nested lists. The hook's copy of the first two requests
// is also checked for the password.
TEST(SEUR, LasIntegracionesLeenCodigosMensajeTrazaYPdf)
{
    TServidorSoap servidor;
    auto cliente = ClienteSeur(servidor);
    QByteArray visto;
    cliente->AlEnviar = [&](const QByteArray& s) { visto = s; };
    auto ifc = SerSEURPrint::GetImprimirECBWebServicePortType(false, servidor.Url(), cliente);
    // An attribute with its leading space, made to be pasted right after an element's name; the
    // elements inside then share the m prefix.
    const std::string m = std::string(" xmlns:m=\"") + kNsModelo + "\"";
    // "out" of a record answer comes in the model namespace.
    servidor.Respuesta = RespuestaSeur(kNsImpresion, "impresionIntegracionConECBWS",
                                   "<m:out" + m + "><m:ECB><m:string>E1</m:string><m:string>E2</m:string></m:ECB>"
                                   "<m:mensaje>OK</m:mensaje><m:refExped><m:string>R1</m:string></m:refExped>"
                                   "<m:traza>^XA^FO^XZ</m:traza></m:out>");
    // The eleven arguments go out as in0 to in10: the password is the second, so in1, and the two
    // integers are in8 and in9.
    const auto r = ifc.impresionIntegracionConECBWS(QStringLiteral("u"), QStringLiteral("Cl4veSeur"), QStringLiteral("T"),
                                                    QStringLiteral("ZEBRA"), QStringLiteral("2C"), QStringLiteral("<ENVIO/>"),
                                                    QStringLiteral("aa.xml"), QStringLiteral("B12345678"), 4321, -1,
                                                    QStringLiteral("INV"));
    // The repeated "string" elements become the list in document order. Where a field is optional,
    // comparing it with a value is false when it is empty, so a missing element shows as a failed
    // check and not as an exception.
    EXPECT_EQ(r.ECB, (std::vector<QString>{QStringLiteral("E1"), QStringLiteral("E2")}));
    EXPECT_EQ(r.mensaje, QStringLiteral("OK"));
    EXPECT_EQ(r.refExped, std::vector<QString>{QStringLiteral("R1")});
    EXPECT_EQ(r.traza, QStringLiteral("^XA^FO^XZ"));
    const QStringList hijos = HijosSeur(servidor);
    // Stops the test if the count is wrong, because the loop below indexes the list up to 10.
    ASSERT_EQ(hijos.size(), 11);
    // The parameters are in the printing namespace even though the record in the answer is in the
    // model one.
    for (int n = 0; n < 11; ++n)
        EXPECT_EQ(hijos[n], QStringLiteral("in%1@").arg(n) + QLatin1String(kNsImpresion));
    const QByteArray cuerpo = QByteArray::fromStdString(servidor.Ultima().Cuerpo);
    // Integers are written as plain decimal text, and the negative one keeps its sign.
    EXPECT_EQ(XPath(cuerpo, "//*[local-name()='in8']"), QStringList{QStringLiteral("4321")});
    EXPECT_EQ(XPath(cuerpo, "//*[local-name()='in9']"), QStringList{QStringLiteral("-1")});
    EXPECT_EQ(XPath(visto, "//*[local-name()='in1']"), QStringList{QStringLiteral("********")});

    servidor.Respuesta = RespuestaSeur(kNsImpresion, "impresionIntegracionPDFConECBWS",
                                   "<m:out" + m + "><m:ECB><m:string>E9</m:string></m:ECB><m:PDF>JVBERi0=</m:PDF>"
                                   "<m:mensaje>Error de datos</m:mensaje></m:out>");
    // This operation takes eight arguments instead of eleven, but the password is again the
    // second.
    const auto p = ifc.impresionIntegracionPDFConECBWS(QStringLiteral("u"), QStringLiteral("Cl4veSeur"), QStringLiteral("<ENVIO/>"),
                                                       QStringLiteral("aa.xml"), QStringLiteral("B1"), 1, -1, QStringLiteral("INV"));
    EXPECT_EQ(p.ECB, std::vector<QString>{QStringLiteral("E9")});
    // The field holds the element's text just as it came; it is not decoded into bytes.
    EXPECT_EQ(p.PDF, QStringLiteral("JVBERi0="));
    EXPECT_EQ(p.mensaje, QStringLiteral("Error de datos"));
    // The reply has no refExped element, which reads as no value at all and so can be told from an
    // empty list.
    EXPECT_FALSE(p.refExped.has_value());
    EXPECT_EQ(XPath(visto, "//*[local-name()='in1']"), QStringList{QStringLiteral("********")});
    EXPECT_FALSE(visto.contains("Cl4veSeur"));

    // The order records hold single strings.
    servidor.Respuesta = RespuestaSeur(kNsImpresion, "impresionIntegracionOrderPDFConECBWS",
                                   "<m:out" + m + "><m:envioList><m:EnvioImprOrderPDFConECBWS><m:bultoList>"
                                   "<m:BultoImprOrderPDFConECBWS><m:ECB>B1</m:ECB><m:PDF>P1</m:PDF></m:BultoImprOrderPDFConECBWS>"
                                   "<m:BultoImprOrderPDFConECBWS><m:ECB>B2</m:ECB></m:BultoImprOrderPDFConECBWS>"
                                   "</m:bultoList><m:refExped>REF</m:refExped></m:EnvioImprOrderPDFConECBWS></m:envioList>"
                                   "</m:out>");
    // The arguments are left empty because only the reading of the reply matters in this part.
    const auto o = ifc.impresionIntegracionOrderPDFConECBWS({}, {}, {}, {}, {}, 0, 0, {});
    // Both assertions protect the lines below: reading through an empty optional, or taking the
    // front of an empty list, is undefined behaviour.
    ASSERT_TRUE(o.envioList.has_value());
    ASSERT_EQ(o.envioList->size(), 1u);
    // The reply nests two lists: envioList holds one shipment, whose bultoList holds two parcels
    // with their own code and PDF.
    const auto& envio = o.envioList->front();
    EXPECT_EQ(envio.refExped, QStringLiteral("REF"));
    ASSERT_EQ(envio.bultoList->size(), 2u);
    EXPECT_EQ((*envio.bultoList)[0].ECB, QStringLiteral("B1"));
    EXPECT_EQ((*envio.bultoList)[0].PDF, QStringLiteral("P1"));
    EXPECT_EQ((*envio.bultoList)[1].ECB, QStringLiteral("B2"));
    // The second parcel came without a PDF and must read as having none, not take P1 from the
    // parcel before it.
    EXPECT_FALSE((*envio.bultoList)[1].PDF.has_value());
    // A field missing at the top level of the record reads as no value in the same way.
    EXPECT_FALSE(o.mensaje.has_value());
}

// Covers the three forms a catalogue answer takes here: rows of values, a single untyped text, and
// a plain string.
TEST(SEUR, ElCatalogoDevuelveValoresSinTipo)
{
    TServidorSoap servidor;
    auto cliente = ClienteSeur(servidor);
    QByteArray visto;
    cliente->AlEnviar = [&](const QByteArray& s) { visto = s; };
    auto ifc = SerSEUR2::GetWSServiciosWebPublicosPortType(false, servidor.Url(), cliente);
    // Rows of at least two values: the service code and its description.
    servidor.Respuesta = RespuestaSeur(kNsCatalogo, "infoServicio",
                                   "<ns1:out><ns1:item><ns1:item>1</ns1:item><ns1:item>SEUR 24</ns1:item></ns1:item>"
                                   "<ns1:item><ns1:item>3</ns1:item><ns1:item>SEUR 10</ns1:item><ns1:item>x</ns1:item>"
                                   "</ns1:item></ns1:out>");
    // An element with item children becomes a list and one with only text becomes a text, level by
    // level. Here "out" is a list of two rows, and each row is itself a list of texts.
    const soap::TVariante v = ifc.infoServicio(QString(), QString(), QStringLiteral("u"), QStringLiteral("Cl4veCat"));
    ASSERT_EQ(v.Tipo, soap::TVariante::TTipo::Lista);
    ASSERT_EQ(v.Lista.size(), 2u);
    // The first row is ("1", "SEUR 24"), so Lista[0].Lista[1] is the description.
    EXPECT_EQ(v.Lista[0].Lista.size(), 2u);
    EXPECT_EQ(v.Lista[0].Lista[1].Texto, QStringLiteral("SEUR 24"));
    // Rows need not have the same length: this one has a third value, and code and description
    // keep their places at 0 and 1.
    EXPECT_EQ(v.Lista[1].Lista.size(), 3u);
    EXPECT_EQ(v.Lista[1].Lista[0].Texto, QStringLiteral("3"));
    // The password is the fourth argument, hence in3.
    EXPECT_EQ(XPath(visto, "//*[local-name()='in3']"), QStringList{QStringLiteral("********")});
    EXPECT_FALSE(visto.contains("Cl4veCat"));
    EXPECT_EQ(HijosSeur(servidor).value(0), QStringLiteral("in0@") + QLatin1String(kNsCatalogo));

    // An untyped parameter travels as its text.
    servidor.Respuesta = RespuestaSeur(kNsCatalogo, "puntosDeVenta", "<ns1:out>28001</ns1:out>");
    // The answer has no item children, so the variant carries it in Texto. The request is then
    // checked for the bare text "28" in in0.
    EXPECT_EQ(ifc.puntosDeVenta(soap::TVariante::DeTexto(QStringLiteral("28"))).Texto, QStringLiteral("28001"));
    EXPECT_EQ(XPath(QByteArray::fromStdString(servidor.Ultima().Cuerpo), "//*[local-name()='in0']"),
              QStringList{QStringLiteral("28")});
    // An operation that returns a QString hands back the XML as text, with one level of escaping
    // removed.
    servidor.Respuesta = RespuestaSeur(kNsCatalogo, "urgenciaStr", "<ns1:out>&lt;x/&gt;</ns1:out>");
    EXPECT_EQ(ifc.urgenciaStr(QStringLiteral("a")), QStringLiteral("<x/>"));
}

namespace
{
// "in0=a in1=b ...": SEUR's parameters are named by their place.
QString Ins(const char* textos)
{
    // Turns "v0 v1 2" into "in0=v0 in1=v1 in2=2", the same form that SENDING's table writes out by
    // hand.
    QStringList r;
    // Dropping the empty parts keeps the numbering right if two spaces stand together, since the
    // index counts only real values.
    const QStringList t = QString::fromLatin1(textos).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int i = 0; i < t.size(); ++i)
        r << QStringLiteral("in%1=").arg(i) + t[i];
    return r.join(QLatin1Char(' '));
}

// `secreto` says which fields the hook `visto` must hide.
cada_operacion::TInterfazPrueba InterfazCadaSeur(const char* interfaz, const char* ns, const QByteArray& visto,
                                                 std::function<bool(const std::string&, const QString&)> secreto)
{
    // The namespace is given twice, for the operation and for its parameters, as both are
    // qualified in these services. The result keeps the address of `visto` and the reply builder
    // keeps the pointer `ns`, so both must outlive it; the callers pass a local of the test and a
    // constant.
    return {interfaz, QLatin1String(ns), QLatin1String(ns), cada_operacion::SinAccion(),
            [ns](const std::string& op, const std::string& r) { return RespuestaSeur(ns, op, "<ns1:out>" + r + "</ns1:out>"); },
            &visto, std::move(secreto)};
}
} // namespace

// Runs the 17 printing operations through the shared helper. Results that are records are first
// reduced to a text by the small functions below, so that every row can be compared in the same
// way.
TEST(SEUR, CadaOperacionDeImpresionSeLlama)
{
    using P = SerSEURPrint::ImprimirECBWebServicePortType;
    using cada_operacion::Llamada;
    TServidorSoap servidor;
    auto cliente = ClienteSeur(servidor);
    QByteArray visto;
    // Each send replaces the previous copy, so the buffer belongs to the latest operation only.
    cliente->AlEnviar = [&](const QByteArray& s) { visto = s; };
    P ifc = SerSEURPrint::GetImprimirECBWebServicePortType(false, servidor.Url(), cliente);
    const std::string m = std::string(" xmlns:m=\"") + kNsModelo + "\"";
    // Generic because several record types have this field. The fixed text marks a missing
    // element, which an empty result would not tell from an empty message.
    const auto mensaje = [](const auto& r) { return r.mensaje.value_or(QStringLiteral("(sin mensaje)")); };
    // A missing list counts as an empty one; two codes are shown joined, as "E1|E2".
    const auto ecb = [](const auto& r) { return cada_operacion::Texto(r.ECB.value_or(std::vector<QString>{})); };
    // Gives the number of shipments, or "-" when the list itself is missing.
    const auto bultos = [](const SerSEURPrint::ResponseImprOrderPDFConECBWS& r) {
        return r.envioList ? QString::number(r.envioList->size()) : QStringLiteral("-");
    };
    // A bare number in Ins stands for an integer argument, and equals its position: "v0 v1 2 3 v4"
    // expects in2=2 and in3=3. The replies go inside an ns1:out in the printing namespace, so
    // record fields declare the model namespace themselves. In the order row the second shipment
    // is an empty element and still counts, hence "2".
    const std::vector<cada_operacion::TCaso<P>> casos = {
        {"configImpr", Llamada(&P::configImpr), Ins("v0 v1 v2 v3 4 5 v6"), "c1", QStringLiteral("c1")},
        {"serviciosComplementariosWS", Llamada(&P::serviciosComplementariosWS), Ins("v0 v1 2 3 v4"), "c2", QStringLiteral("c2")},
        {"serviciosProductosCI", Llamada(&P::serviciosProductosCI), Ins("v0 v1 v2"), "c3", QStringLiteral("c3")},
        {"tramaImpr", Llamada(&P::tramaImpr), Ins("v0 v1 v2 v3 v4 5 6 v7"), "^XA^XZ", QStringLiteral("^XA^XZ")},
        {"impresionWS", Llamada(&P::impresionWS), Ins("v0 v1 v2 v3 v4 v5 v6"), "c5", QStringLiteral("c5")},
        {"getLogoImpr", Llamada(&P::getLogoImpr), Ins("v0 1 2 v3"), "&lt;logo/&gt;", QStringLiteral("<logo/>")},
        {"impresionIntegracionOrderPDFConECBWS", Llamada(&P::impresionIntegracionOrderPDFConECBWS, bultos),
         Ins("v0 v1 v2 v3 v4 5 6 v7"),
         "<m:envioList" + m + "><m:EnvioImprOrderPDFConECBWS><m:refExped>R</m:refExped></m:EnvioImprOrderPDFConECBWS>"
         "<m:EnvioImprOrderPDFConECBWS/></m:envioList>",
         QStringLiteral("2")},
        {"configuracionImpresoraWS", Llamada(&P::configuracionImpresoraWS), Ins("v0 v1 v2 v3 v4 v5"), "c8", QStringLiteral("c8")},
        {"impresionCodeBarWS", Llamada(&P::impresionCodeBarWS), Ins("v0 v1 2 v3 4 5 v6"), "c9", QStringLiteral("c9")},
        {"impresionConECBWS", Llamada(&P::impresionConECBWS, ecb), Ins("v0 v1 v2 v3 v4 v5 v6"),
         "<m:ECB" + m + "><m:string>E1</m:string><m:string>E2</m:string></m:ECB>", QStringLiteral("E1|E2")},
        {"impresionPDFConECBWS", Llamada(&P::impresionPDFConECBWS, mensaje), Ins("v0 v1 v2 v3"),
         "<m:mensaje" + m + ">OK</m:mensaje>", QStringLiteral("OK")},
        {"impresionPDFWS", Llamada(&P::impresionPDFWS), Ins("v0 v1 v2 v3"), "JVBERi0=", QStringLiteral("JVBERi0=")},
        {"tramaImprCodBulto", Llamada(&P::tramaImprCodBulto), Ins("v0 v1 v2 v3 v4 5 6 v7"), "c13", QStringLiteral("c13")},
        {"tramasImprEnvio", Llamada(&P::tramasImprEnvio), Ins("v0 v1 v2 v3 v4 5 6 v7"), "c14", QStringLiteral("c14")},
        {"marcasModelosImpresorasWS", Llamada(&P::marcasModelosImpresorasWS), Ins("v0 v1 v2 v3"), "", QString()},
        {"impresionIntegracionConECBWS", Llamada(&P::impresionIntegracionConECBWS, mensaje),
         Ins("v0 v1 v2 v3 v4 v5 v6 v7 8 9 v10"), "<m:mensaje" + m + ">Hecho</m:mensaje>", QStringLiteral("Hecho")},
        {"impresionIntegracionPDFConECBWS", Llamada(&P::impresionIntegracionPDFConECBWS, mensaje),
         Ins("v0 v1 v2 v3 v4 5 6 v7"), "", QStringLiteral("(sin mensaje)")},
    };
    // The password of the two integration calls.
    const auto secreto = [](const std::string& op, const QString& campo) {
        // rfind with position 0 tests for a prefix. Three operations in the table begin this way
        // and the order one is excluded, so the rule holds for in1 of impresionIntegracionConECBWS
        // and impresionIntegracionPDFConECBWS.
        return op.rfind("impresionIntegracion", 0) == 0 && op != "impresionIntegracionOrderPDFConECBWS" &&
               campo == QLatin1String("in1");
    };
    // The name given here must be the one in the registry, and the namespace the one the printing
    // binding uses by itself.
    cada_operacion::LlamarCadaOperacion(
        servidor, ifc, InterfazCadaSeur("SerSEURPrint.ImprimirECBWebServicePortType", kNsImpresion, visto, secreto), casos);
}

// Runs the 29 catalogue operations. Those ending in "Str" return a string that is compared
// directly; the untyped ones go through `filas` first.
TEST(SEUR, CadaOperacionDelCatalogoSeLlama)
{
    using C = SerSEUR2::WSServiciosWebPublicosPortType;
    using cada_operacion::Llamada;
    TServidorSoap servidor;
    auto cliente = ClienteSeur(servidor);
    QByteArray visto;
    cliente->AlEnviar = [&](const QByteArray& s) { visto = s; };
    C ifc = SerSEUR2::GetWSServiciosWebPublicosPortType(false, servidor.Url(), cliente);
    // An untyped answer: a text, or rows (their count shown).
    const auto filas = [](const soap::TVariante& v) {
        // A list becomes its row count, so two rows read "2 filas"; anything else gives its text.
        // The empty reply of infoProvincias therefore ends as an empty string.
        return v.Tipo == soap::TVariante::TTipo::Lista ? QStringLiteral("%1 filas").arg(v.Lista.size()) : v.Texto;
    };
    // Two rows of two values each. The ns1 prefix is not declared here: it comes from the wrapper
    // that RespuestaSeur puts around the text.
    const std::string dosFilas = "<ns1:item><ns1:item>1</ns1:item><ns1:item>a</ns1:item></ns1:item>"
                                 "<ns1:item><ns1:item>2</ns1:item><ns1:item>b</ns1:item></ns1:item>";
    // Values such as "02/03/2026" and "12,5" are expected back letter for letter, which shows that
    // dates and decimal commas are not interpreted on the way.
    const std::vector<cada_operacion::TCaso<C>> casos = {
        {"complementariosStr", Llamada(&C::complementariosStr), Ins("v0"), "k1", QStringLiteral("k1")},
        {"infoParesPermitidosStr", Llamada(&C::infoParesPermitidosStr), Ins("v0 v1 v2 v3 v4 v5 v6 v7 v8"), "k2", QStringLiteral("k2")},
        {"zonasUrgenciaStr", Llamada(&C::zonasUrgenciaStr), Ins("v0"), "k3", QStringLiteral("k3")},
        {"infoParesStr", Llamada(&C::infoParesStr), Ins("v0 v1 v2 v3 v4 v5 v6 v7"), "k4", QStringLiteral("k4")},
        {"calcProxDiaLaboralStr", Llamada(&C::calcProxDiaLaboralStr), Ins("v0 v1 v2 v3"), "02/03/2026", QStringLiteral("02/03/2026")},
        {"infoPoblacionesCortoPaisStr", Llamada(&C::infoPoblacionesCortoPaisStr), Ins("v0 v1 v2 v3 v4 v5 v6 v7"), "k6",
         QStringLiteral("k6")},
        {"puntosDeVenta", Llamada(&C::puntosDeVenta, filas), Ins("v0"), "28001", QStringLiteral("28001")},
        {"infoPoblacionesCorto", Llamada(&C::infoPoblacionesCorto, filas), Ins("v0 v1 v2 v3 v4 v5 v6"), dosFilas,
         QStringLiteral("2 filas")},
        {"infoServicioStr", Llamada(&C::infoServicioStr), Ins("v0 v1 v2 v3"), "k9", QStringLiteral("k9")},
        {"calcProxDiaLaboral", Llamada(&C::calcProxDiaLaboral, filas), Ins("v0 v1 v2 v3"), "k10", QStringLiteral("k10")},
        {"infoPares", Llamada(&C::infoPares, filas), Ins("v0 v1 v2 v3 v4 v5 v6 v7"), dosFilas, QStringLiteral("2 filas")},
        {"infoDatosConexionOfficeStr", Llamada(&C::infoDatosConexionOfficeStr), Ins("v0 v1"), "k12", QStringLiteral("k12")},
        {"urgenciaStr", Llamada(&C::urgenciaStr), Ins("v0"), "k13", QStringLiteral("k13")},
        {"infoServiciosComplementariosStr", Llamada(&C::infoServiciosComplementariosStr), Ins("v0 v1 v2 v3 v4 v5"), "k14",
         QStringLiteral("k14")},
        {"zonasGeograficasStr", Llamada(&C::zonasGeograficasStr), Ins("v0"), "k15", QStringLiteral("k15")},
        {"cajasStr", Llamada(&C::cajasStr), Ins("v0"), "k16", QStringLiteral("k16")},
        {"infoTipoEnvioAduaneroStr", Llamada(&C::infoTipoEnvioAduaneroStr), Ins("v0"), "k17", QStringLiteral("k17")},
        {"validaUsuarioStr", Llamada(&C::validaUsuarioStr), Ins("v0 v1"), "k18", QStringLiteral("k18")},
        {"infoProvinciasStr", Llamada(&C::infoProvinciasStr), Ins("v0 v1 v2 v3 v4"), "k19", QStringLiteral("k19")},
        {"puntosDeVentaStr", Llamada(&C::puntosDeVentaStr), Ins("v0"), "k20", QStringLiteral("k20")},
        {"infoProvincias", Llamada(&C::infoProvincias, filas), Ins("v0 v1 v2 v3 v4"), "", QString()},
        {"infoAccesoServiciosExternosStr", Llamada(&C::infoAccesoServiciosExternosStr), Ins("v0"), "k22", QStringLiteral("k22")},
        {"calcPesoVolumenStr", Llamada(&C::calcPesoVolumenStr), Ins("v0 v1 v2 v3 v4 v5 v6 v7 v8 v9 v10"), "12,5",
         QStringLiteral("12,5")},
        {"tarificacionPrivadaStr", Llamada(&C::tarificacionPrivadaStr), Ins("v0"), "k24", QStringLiteral("k24")},
        {"infoAccesoServiciosExternos", Llamada(&C::infoAccesoServiciosExternos, filas), Ins("v0"), "k25", QStringLiteral("k25")},
        {"consultaTarifasStr", Llamada(&C::consultaTarifasStr), Ins("v0"), "k26", QStringLiteral("k26")},
        {"infoServicio", Llamada(&C::infoServicio, filas), Ins("v0 v1 v2 v3"), dosFilas, QStringLiteral("2 filas")},
        {"infoPoblacionesCortoStr", Llamada(&C::infoPoblacionesCortoStr), Ins("v0 v1 v2 v3 v4 v5 v6"), "k28", QStringLiteral("k28")},
        {"obtenerPerfilesUsuarioStr", Llamada(&C::obtenerPerfilesUsuarioStr), Ins("v0 v1"), "k29", QStringLiteral("k29")},
    };
    // The operation's name is compared whole, not by prefix, because infoServicioStr begins with
    // the same letters.
    const auto secreto = [](const std::string& op, const QString& campo) {
        return op == "infoServicio" && campo == QLatin1String("in3");
    };
    // Parameters and item elements share the catalogue namespace, so the one constant serves both
    // the requests and the replies.
    cada_operacion::LlamarCadaOperacion(
        servidor, ifc, InterfazCadaSeur("SerSEUR2.WSServiciosWebPublicosPortType", kNsCatalogo, visto, secreto), casos);
}
