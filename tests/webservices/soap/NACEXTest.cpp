// NACEX's binding: its registration, the shape of the wrapped request (repeated texts after the
// credentials, empty items kept), the repeated results and the single text, the address taken
// from the client's host, the password hidden, and an ISO-8859-1 answer read as Unicode.
#include "CadaOperacionPrueba.h"
#include "SoapPrueba.h"
#include "webservices/soap/SerNACEX.h"

#include <gtest/gtest.h>

namespace
{
namespace nx = SerNACEX;

// Gives the tests that exchange messages their client. Each of them still passes servidor.Url() to
// GetnacexwsSEI, because this call does not bind the service. RegistroYDireccion builds its
// clients directly instead, since the presence or absence of an address is what it checks.
std::shared_ptr<soap::TClienteSoap> ClienteNacex(const TServidorSoap& servidor)
{
    return ClienteFalso(servidor);
}

// An answer element holding one element per text, all named `nombre`.
std::string RespuestaNacex(const std::string& operacion, const std::string& nombre,
                           const std::vector<std::string>& textos)
{
    // Only the wrapper carries the ns0 prefix; the items inside stay in no namespace. For example,
    // getExpeCodigo with "result" and {"998877"} gives ns0:getExpeCodigoResponse holding one
    // result element with the text 998877.
    std::string r = "<ns0:" + operacion + "Response xmlns:ns0=\"urn:soap/types\">";
    // The texts go in as they are, without XML escaping, so a caller must not pass markup
    // characters. An empty text still produces its element, and an empty list leaves the wrapper
    // with no children; ResultadosRepetidosYTextoUnico relies on both.
    for (const auto& t : textos)
        r += "<" + nombre + ">" + t + "</" + nombre + ">";
    return SobreRespuesta(r + "</ns0:" + operacion + "Response>");
}

// Builds v1, v2 and so on up to n, with a null QString in the fifth place so that callers can
// check that an empty item keeps its position. With n below 5 there is no empty item.
std::vector<QString> TextosNacex(int n)
{
    std::vector<QString> v;
    // The counter starts at 1 while the vector starts at 0, so the null text is at index 4,
    // between "v4" at index 3 and "v6" at index 5.
    for (int i = 1; i <= n; ++i)
        v.push_back(i == 5 ? QString() : QStringLiteral("v%1").arg(i));
    return v;
}
} // namespace

TEST(NACEX, RegistroYDireccion)
{
    // The registry is a shared instance that is queried by name in the next statement, so the
    // bindings have to be registered before it.
    RegistrarBindingsSoap();
    const soap::TInterfazSoap& i =
        soap::TRegistroSoap::Instancia().Interfaz(QStringLiteral("SerNACEX.nacexwsSEI"));
    // The size is asserted first because the checks below go by position. The order of the list
    // matters too: the table in CadaOperacionSeLlama has the same 92 operations, with these six at
    // the same places, counting from 0 (putExpedicion is at 22, _getCodigoPais is the last at 91).
    ASSERT_EQ(i.Operaciones.size(), 92);
    EXPECT_EQ(i.Operaciones.value(0), QStringLiteral("authDevolucion"));
    EXPECT_EQ(i.Operaciones.value(2), QStringLiteral("_cancelExpedicion"));
    EXPECT_EQ(i.Operaciones.value(8), QStringLiteral("cancelExpedicion"));
    EXPECT_EQ(i.Operaciones.value(22), QStringLiteral("putExpedicion"));
    EXPECT_EQ(i.Operaciones.value(62), QStringLiteral("getEtiqueta"));
    EXPECT_EQ(i.Operaciones.value(91), QStringLiteral("_getCodigoPais"));
    EXPECT_EQ(i.Codificacion, QStringLiteral("UTF-8"));
    // Position 22 is putExpedicion, and its action is empty. The next test shows what that becomes
    // in the HTTP header.
    EXPECT_EQ(i.Accion(22), QString());

    // No loopback default: without an address the client's host, without one no address.
    auto cliente = std::make_shared<soap::TClienteSoap>();
    // The returned proxy is dropped on purpose: GetnacexwsSEI also writes its settings into the
    // client it is given, and those are what the following checks read.
    nx::GetnacexwsSEI(false, QString(), cliente);
    EXPECT_TRUE(cliente->URL.isEmpty());
    // The namespace is set on the client even though no address could be worked out.
    EXPECT_EQ(cliente->Espacio(QStringLiteral("SerNACEX.tipos")), QStringLiteral("urn:soap/types"));
    cliente->HostPorDefecto = QStringLiteral("https://nacex.prueba.test");
    nx::GetnacexwsSEI(false, QString(), cliente);
    EXPECT_EQ(cliente->URL, QStringLiteral("https://nacex.prueba.test/nacex_ws/soap"));
    EXPECT_EQ(cliente->Servicio, QStringLiteral("nacexwsImplService"));
    EXPECT_EQ(cliente->Codificacion, QStringLiteral("UTF-8"));
    // A first argument of true is rejected at once, when the proxy is requested and before any
    // operation is called. The client already has a host here, so a missing address is not the
    // reason.
    EXPECT_THROW(nx::GetnacexwsSEI(true, QString(), cliente), soap::ESoapSerializacion);

    // A plain-HTTP address is refused unless the configuration allows it.
    auto sinHttp = std::make_shared<soap::TClienteSoap>();
    // Obtaining the proxy with an http address does not throw; the refusal comes with the first
    // operation. This client is new and PermitirHttp is left untouched, and no test server is
    // started for it.
    nx::nacexwsSEI ifc = nx::GetnacexwsSEI(false, QStringLiteral("http://127.0.0.1:1/nacex_ws/soap"), sinHttp);
    EXPECT_THROW(ifc._getExpeCodigo(), soap::ESoap);
}

TEST(NACEX, PutExpedicionEscribeLos83TextosEnOrdenTrasLasCredenciales)
{
    TServidorSoap servidor;
    // The canned answer has to be in place before the call, because the server replies with
    // whatever Respuesta holds at that moment. putExpedicion reads "return" items, so the answer
    // must use that name.
    servidor.Respuesta = RespuestaNacex("putExpedicion", "return", {"12345", "0102/777", "x"});
    auto cliente = ClienteNacex(servidor);
    QByteArray visto;
    // The hook copies the outgoing message as the client shows it to observers, which is not the
    // same as what the server receives. It captures visto by reference, so visto must outlive the
    // calls made through this client.
    cliente->AlEnviar = [&](const QByteArray& s) { visto = s; };
    nx::nacexwsSEI ifc = nx::GetnacexwsSEI(false, servidor.Url(), cliente);
    // 83 is the number of texts this request is checked with; the fifth is null, so the checks
    // below also cover an empty element in the middle of the array.
    const auto textos = TextosNacex(83);
    const auto r = ifc.putExpedicion(QStringLiteral("usuario"), QStringLiteral("cl4ve"), textos);
    // The extra parentheses around the expected vector keep the macro from splitting its arguments
    // at the commas inside the braces.
    EXPECT_EQ(r, (std::vector<QString>{QStringLiteral("12345"), QStringLiteral("0102/777"), QStringLiteral("x")}));

    const auto p = servidor.Ultima();
    const QByteArray cuerpo = QByteArray::fromStdString(p.Cuerpo);
    // An empty action is sent as a header whose value is two quote characters; the header is
    // neither left out nor left blank.
    EXPECT_EQ(p.Cabecera("SOAPAction"), "\"\"");
    EXPECT_EQ(Cuenta(cuerpo, "/env:Envelope/env:Body/nx:putExpedicion"), QStringLiteral("1"));
    // 85 is 2 credentials plus 83 texts. If the null text were dropped instead of being written as
    // an empty element, the count would be 84 and each later text would move up one place.
    EXPECT_EQ(Cuenta(cuerpo, "/env:Envelope/env:Body/nx:putExpedicion/*"), QStringLiteral("85"));
    // Unqualified children: the credentials first, then the texts in array order.
    EXPECT_EQ(XPath(cuerpo, "/env:Envelope/env:Body/nx:putExpedicion/*[1][local-name()='String_1' and namespace-uri()='']"),
              QStringList{QStringLiteral("usuario")});
    // In XPath 1.0 a name without a prefix matches only elements in no namespace, so this also
    // proves that String_2 is unqualified. The real password is expected here, because this is the
    // body the server received.
    EXPECT_EQ(XPath(cuerpo, "/env:Envelope/env:Body/nx:putExpedicion/String_2"), QStringList{QStringLiteral("cl4ve")});
    // The array has no container element: each text is its own arrayOfString_3 directly under the
    // operation, where 3 is the position of the parameter and not of the item.
    const QStringList items = XPath(cuerpo, "/env:Envelope/env:Body/nx:putExpedicion/arrayOfString_3");
    ASSERT_EQ(items.size(), 83);
    // Compares item by item and prints the index on failure. At index 4 the expected value is a
    // null QString and the one read is empty; QString's operator== treats them as equal, so no
    // special case is needed.
    for (int i = 0; i < 83; ++i)
        EXPECT_EQ(items[i], textos[size_t(i)]) << i;
    // Looks at what follows the two credentials and expects no other element there. Together with
    // the counts above, this shows that the texts form one unbroken run after them.
    EXPECT_EQ(Cuenta(cuerpo, "/env:Envelope/env:Body/nx:putExpedicion/*[position()>2][local-name()!='arrayOfString_3']"),
              QStringLiteral("0"));
    // The password never shows in the hooks.
    EXPECT_EQ(XPath(visto, "//String_2"), QStringList{QStringLiteral("********")});
    // Searches the whole message, so the password would also be found if it appeared anywhere
    // outside String_2.
    EXPECT_FALSE(visto.contains("cl4ve"));
}

TEST(NACEX, ResultadosRepetidosYTextoUnico)
{
    // One server, client and proxy serve all the calls of this test. Each step replaces Respuesta
    // before calling, and Ultima() must be read before the next call, since it returns the latest
    // request.
    TServidorSoap servidor;
    auto cliente = ClienteNacex(servidor);
    nx::nacexwsSEI ifc = nx::GetnacexwsSEI(false, servidor.Url(), cliente);
    // Pairs the texts the server sends with the ones the caller must get. The first case has an
    // empty item in the middle, which must stay as an empty text so that L4 remains at index 3.
    // The second sends a response with no items, which must give an empty vector and not an
    // exception.
    const struct {
        std::vector<std::string> enviados;
        std::vector<QString> leidos;
    } casos[] = {
        {{"L1", "L2", "", "L4", "L5"},
         {QStringLiteral("L1"), QStringLiteral("L2"), QString(), QStringLiteral("L4"), QStringLiteral("L5")}},
        {{}, {}},
    };
    for (const auto& c : casos) {
        servidor.Respuesta = RespuestaNacex("getEtiqueta", "result", c.enviados);
        EXPECT_EQ(ifc.getEtiqueta(QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("0102/777"),
                                  QStringLiteral("IMAGEN")),
                  c.leidos);
        // The request is the same in both cases, and its parameters are checked each time. The
        // number in an element name is the parameter's position counted from 1, so the third and
        // fourth arguments travel as String_3 and String_4.
        const QByteArray cuerpo = QByteArray::fromStdString(servidor.Ultima().Cuerpo);
        EXPECT_EQ(XPath(cuerpo, "/env:Envelope/env:Body/nx:getEtiqueta/String_3"),
                  QStringList{QStringLiteral("0102/777")});
        EXPECT_EQ(XPath(cuerpo, "/env:Envelope/env:Body/nx:getEtiqueta/String_4"),
                  QStringList{QStringLiteral("IMAGEN")});
    }

    // "return" items are not the "result" of another operation, and the reverse.
    servidor.Respuesta = RespuestaNacex("getEtiqueta", "return", {"X"});
    // getEtiqueta reads elements named "result". Given only a "return" element it finds nothing
    // and returns an empty vector without raising an error, so a wrong result name in the binding
    // would look like an empty answer.
    EXPECT_TRUE(ifc.getEtiqueta({}, {}, {}, {}).empty());

    servidor.Respuesta = RespuestaNacex("getExpeCodigo", "result", {"998877"});
    // This operation returns a single QString, not a vector, although its answer has the same form
    // as a list with one item.
    EXPECT_EQ(ifc.getExpeCodigo(QStringLiteral("u"), QStringLiteral("p")), QStringLiteral("998877"));
    servidor.Respuesta = RespuestaNacex("_getExpeCodigo", "result", {"11"});
    EXPECT_EQ(ifc._getExpeCodigo(), QStringLiteral("11"));
    // _getExpeCodigo takes no parameters, not even credentials, so its element must have no
    // children.
    EXPECT_EQ(Cuenta(QByteArray::fromStdString(servidor.Ultima().Cuerpo),
                     "/env:Envelope/env:Body/nx:_getExpeCodigo/*"),
              QStringLiteral("0"));

    // The underscore names are their own operations.
    servidor.Respuesta = RespuestaNacex("_cancelExpedicion", "return", {"OK"});
    // This variant takes only the array, without credentials. The array is therefore its first
    // parameter and travels as arrayOfString_1, whereas in cancelExpedicion it comes after two
    // texts and travels as arrayOfString_3.
    EXPECT_EQ(ifc._cancelExpedicion({QStringLiteral("A"), QStringLiteral("B")}),
              std::vector<QString>{QStringLiteral("OK")});
    const QByteArray cuerpo = QByteArray::fromStdString(servidor.Ultima().Cuerpo);
    EXPECT_EQ(XPath(cuerpo, "/env:Envelope/env:Body/nx:_cancelExpedicion/arrayOfString_1"),
              (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    // Confirms that the leading underscore reaches the wire. If it were stripped, the request
    // would name the other operation, which expects different parameters.
    EXPECT_EQ(Cuenta(cuerpo, "/env:Envelope/env:Body/nx:cancelExpedicion"), QStringLiteral("0"));
}

TEST(NACEX, UnaRespuestaIso88591SeLeeEnUnicode)
{
    TServidorSoap servidor;
    // The charset is declared both in the HTTP header and in the XML declaration below, and the
    // two agree with the bytes finally sent.
    servidor.TipoContenido = "text/xml; charset=ISO-8859-1";
    // The literal is still UTF-8 at this point, although its XML declaration already says
    // ISO-8859-1. The two only match after the conversion that follows.
    const std::string utf8 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                             "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                             "<ns0:cancelExpedicionResponse xmlns:ns0=\"urn:soap/types\">"
                             "<return>Expedición anulada con éxito</return>"
                             "</ns0:cancelExpedicionResponse></soap:Body></soap:Envelope>";
    // Decodes the UTF-8 text and encodes it again with one byte per character: the "ó" goes from
    // the bytes C3 B3 to the single byte F3. Text added to this answer must stay within Latin-1,
    // or it would be lost here.
    servidor.Respuesta = QString::fromStdString(utf8).toLatin1().toStdString();
    auto cliente = ClienteNacex(servidor);
    nx::nacexwsSEI ifc = nx::GetnacexwsSEI(false, servidor.Url(), cliente);
    const auto r = ifc.cancelExpedicion(QStringLiteral("u"), QStringLiteral("p"), {QStringLiteral("0102/777")});
    // Asserted, not just expected, because the lines below index r[0].
    ASSERT_EQ(r.size(), 1u);
    // Checks the ending on its own and prints the text read, which helps to see how an accented
    // letter was decoded when the full comparison below fails too.
    EXPECT_TRUE(r[0].endsWith(QStringLiteral("anulada con éxito"))) << r[0].toStdString();
    EXPECT_EQ(r[0], QStringLiteral("Expedición anulada con éxito"));
}

// Every operation travels under its own name in the service namespace, its parameters
// unqualified in their order, and reads its answer under its own result name ("return" or
// "result": the other reads nothing).
TEST(NACEX, CadaOperacionSeLlama)
{
    using N = nx::nacexwsSEI;
    using cada_operacion::Llamada;
    // The server, the client and the hook's buffer are shared by all the rows of the table, so
    // visto holds the message of the latest call.
    TServidorSoap servidor;
    auto cliente = ClienteNacex(servidor);
    QByteArray visto;
    cliente->AlEnviar = [&](const QByteArray& s) { visto = s; };
    N ifc = nx::GetnacexwsSEI(false, servidor.Url(), cliente);
    // These are ready-made items without a wrapper; the function passed to LlamarCadaOperacion at
    // the end adds the envelope and the response element. Two items are used so that reading only
    // the first would be noticed.
    const std::string kReturn = "<return>a</return><return>b</return>";
    const std::string kResult = "<result>a</result><result>b</result>";
    // For the two operations that return a single text, _getExpeCodigo and getExpeCodigo.
    const std::string kUno = "<result>a</result>";
    // A list result is compared as one string, with its items joined by a bar.
    const QString kDosLeidos = QStringLiteral("a|b");
    const QString kUnoLeido = QStringLiteral("a");
    // Each row holds the operation name, the method, the expected parameters, the answer and the
    // expected reading. Element names count from 1 and values from 0: getEtiquetaBultosRef sends
    // String_1=v0, Integer_2=1, Integer_3=2, String_4=v3. An array is filled with one item, and an
    // empty string means no parameters, as in _logout. Rows with an arrayOfString, plus _login and
    // _logout, answer with kReturn; the others use "result". A new operation needs its row here
    // and a new count in RegistroYDireccion.
    const std::vector<cada_operacion::TCaso<N>> casos = {
        {"authDevolucion", Llamada(&N::authDevolucion),
         QStringLiteral("String_1=v0 String_2=v1 arrayOfString_3=v2"), kReturn, kDosLeidos},
        {"getPueblos", Llamada(&N::getPueblos),
         QStringLiteral("String_1=v0 String_2=v1 String_3=v2 String_4=v3"), kResult, kDosLeidos},
        {"_cancelExpedicion", Llamada(&N::_cancelExpedicion),
         QStringLiteral("arrayOfString_1=v0"), kReturn, kDosLeidos},
        {"getInfoEnvioRef", Llamada(&N::getInfoEnvioRef),
         QStringLiteral("String_1=v0 String_2=v1 String_3=v2 String_4=v3"), kResult, kDosLeidos},
        {"getValoracion", Llamada(&N::getValoracion),
         QStringLiteral("String_1=v0 String_2=v1 arrayOfString_3=v2"), kReturn, kDosLeidos},
        {"getReembolso", Llamada(&N::getReembolso),
         QStringLiteral("String_1=v0 String_2=v1 arrayOfString_3=v2"), kReturn, kDosLeidos},
        {"getEtiquetaBultosRef", Llamada(&N::getEtiquetaBultosRef),
         QStringLiteral("String_1=v0 Integer_2=1 Integer_3=2 String_4=v3 String_5=v4 String_6=v5"), kResult, kDosLeidos},
        {"getEtiqueta2", Llamada(&N::getEtiqueta2),
         QStringLiteral("String_1=v0 String_2=v1 String_3=v2 String_4=v3 String_5=v4"), kResult, kDosLeidos},
        {"cancelExpedicion", Llamada(&N::cancelExpedicion),
         QStringLiteral("String_1=v0 String_2=v1 arrayOfString_3=v2"), kReturn, kDosLeidos},
        {"_getInfoEnvio", Llamada(&N::_getInfoEnvio),
         QStringLiteral("String_1=v0 String_2=v1 String_3=v2 String_4=v3"), kResult, kDosLeidos},
        {"getInfoEntrega", Llamada(&N::getInfoEntrega),
         QStringLiteral("String_1=v0 String_2=v1 String_3=v2 String_4=v3 String_5=v4 String_6=v5 String_7=v6"), kResult, kDosLeidos},
        {"_getPuntoEntregaGPS", Llamada(&N::_getPuntoEntregaGPS),
         QStringLiteral("arrayOfString_1=v0"), kReturn, kDosLeidos},
        {"_getCBRef", Llamada(&N::_getCBRef),
         QStringLiteral("String_1=v0 String_2=v1"), kResult, kDosLeidos},
        {"_getExpeCodigo", Llamada(&N::_getExpeCodigo),
         QStringLiteral(""), kUno, kUnoLeido},
        {"_getEtiqueta2", Llamada(&N::_getEtiqueta2),
         QStringLiteral("String_1=v0 String_2=v1 String_3=v2"), kResult, kDosLeidos},
        {"getPuntoEntregaGPS", Llamada(&N::getPuntoEntregaGPS),
         QStringLiteral("String_1=v0 String_2=v1 arrayOfString_3=v2"), kReturn, kDosLeidos},
        {"getDoc", Llamada(&N::getDoc),
         QStringLiteral("String_1=v0 String_2=v1 arrayOfString_3=v2"), kReturn, kDosLeidos},
        {"getCodigosReferencia", Llamada(&N::getCodigosReferencia),
         QStringLiteral("String_1=v0 String_2=v1 String_3=v2"), kResult, kDosLeidos},
        {"_getAgencia3", Llamada(&N::_getAgencia3),
         QStringLiteral("String_1=v0 String_2=v1 String_3=v2"), kResult, kDosLeidos},
        {"getEtiquetaBultos", Llamada(&N::getEtiquetaBultos),
         QStringLiteral("String_1=v0 Integer_2=1 Integer_3=2 String_4=v3 String_5=v4 String_6=v5"), kResult, kDosLeidos},
        {"_getEstadoExpedicion2", Llamada(&N::_getEstadoExpedicion2),
         QStringLiteral("String_1=v0 String_2=v1 String_3=v2 String_4=v3 String_5=v4"), kResult, kDosLeidos},
        {"getEstadoExpedicion2", Llamada(&N::getEstadoExpedicion2),
         QStringLiteral("String_1=v0 String_2=v1 String_3=v2 String_4=v3 String_5=v4 String_6=v5 String_7=v6"), kResult, kDosLeidos},
        {"putExpedicion", Llamada(&N::putExpedicion),
         QStringLiteral("String_1=v0 String_2=v1 arrayOfString_3=v2"), kReturn, kDosLeidos},
        {"putExpedicion2", Llamada(&N::putExpedicion2),
         QStringLiteral("String_1=v0 String_2=v1 String_3=v2 arrayOfString_4=v3"), kReturn, kDosLeidos},
        {"_getReembolso", Llamada(&N::_getReembolso),
         QStringLiteral("arrayOfString_1=v0"), kReturn, kDosLeidos},
        {"_login", Llamada(&N::_login),
         QStringLiteral("String_1=v0 String_2=v1"), kReturn, kDosLeidos},
        {"_addBulto", Llamada(&N::_addBulto),
         QStringLiteral("arrayOfString_1=v0"), kReturn, kDosLeidos},
        {"_getPueblos", Llamada(&N::_getPueblos),
         QStringLiteral("String_1=v0 String_2=v1"), kResult, kDosLeidos},
        {"_getHistoricoExpedicion", Llamada(&N::_getHistoricoExpedicion),
         QStringLiteral("arrayOfString_1=v0"), kReturn, kDosLeidos},
        {"_getEtiquetaRefControlBulto", Llamada(&N::_getEtiquetaRefControlBulto),
         QStringLiteral("String_1=v0 String_2=v1"), kResult, kDosLeidos},
        {"getListadoExpediciones", Llamada(&N::getListadoExpediciones),
         QStringLiteral("String_1=v0 String_2=v1 arrayOfString_3=v2"), kReturn, kDosLeidos},
        {"getExpeCodigo", Llamada(&N::getExpeCodigo),
         QStringLiteral("String_1=v0 String_2=v1"), kUno, kUnoLeido},
        {"getEtiquetaRefControlBulto", Llamada(&N::getEtiquetaRefControlBulto),
         QStringLiteral("String_1=v0 String_2=v1 String_3=v2 String_4=v3"), kResult, kDosLeidos},
        {"_getValoracion", Llamada(&N::_getValoracion),
         QStringLiteral("arrayOfString_1=v0"), kReturn, kDosLeidos},
        {"getEstadoRecogida", Llamada(&N::getEstadoRecogida),
         QStringLiteral("String_1=v0 String_2=v1 String_3=v2 String_4=v3 String_5=v4 String_6=v5"), kResult, kDosLeidos},
        {"putRecogida", Llamada(&N::putRecogida),
         QStringLiteral("String_1=v0 String_2=v1 arrayOfString_3=v2"), kReturn, kDosLeidos},
        {"getAgencia2", Llamada(&N::getAgencia2),
         QStringLiteral("String_1=v0 String_2=v1 String_3=v2 String_4=v3"), kResult, kDosLeidos},
        {"_putExpedicion", Llamada(&N::_putExpedicion),
         QStringLiteral("arrayOfString_1=v0"), kReturn, kDosLeidos},
        {"cancelRecogida", Llamada(&N::cancelRecogida),
         QStringLiteral("String_1=v0 String_2=v1 arrayOfString_3=v2"), kReturn, kDosLeidos},
        {"getInfoEntrega2", Llamada(&N::getInfoEntrega2),
         QStringLiteral("String_1=v0 String_2=v1 String_3=v2 String_4=v3 String_5=v4 String_6=v5 String_7=v6 String_8=v7"), kResult, kDosLeidos},
        {"_getAgenciaGPS", Llamada(&N::_getAgenciaGPS),
         QStringLiteral("String_1=v0 String_2=v1 String_3=v2"), kResult, kDosLeidos},
        {"getCodigoPais", Llamada(&N::getCodigoPais),
         QStringLiteral("String_1=v0 String_2=v1 arrayOfString_3=v2"), kReturn, kDosLeidos},
        {"editUser", Llamada(&N::editUser),
         QStringLiteral("String_1=v0 String_2=v1 arrayOfString_3=v2"), kReturn, kDosLeidos},
        {"getEstadoExpedicion3", Llamada(&N::getEstadoExpedicion3),
         QStringLiteral("String_1=v0 String_2=v1 String_3=v2 String_4=v3 String_5=v4"), kResult, kDosLeidos},
        {"getEstadoExpedicion", Llamada(&N::getEstadoExpedicion),
         QStringLiteral("String_1=v0 String_2=v1 String_3=v2 String_4=v3 String_5=v4 String_6=v5"), kResult, kDosLeidos},
        {"_getExpedicion", Llamada(&N::_getExpedicion),
         QStringLiteral("String_1=v0"), kResult, kDosLeidos},
        {"_getEtiquetaBultos2", Llamada(&N::_getEtiquetaBultos2),
         QStringLiteral("String_1=v0 String_2=v1 Integer_3=2 Integer_4=3 String_5=v4"), kResult, kDosLeidos},
        {"getEstadoRecogida2", Llamada(&N::getEstadoRecogida2),
         QStringLiteral("String_1=v0 String_2=v1 String_3=v2 String_4=v3 String_5=v4 String_6=v5 String_7=v6"), kResult, kDosLeidos},
        {"_getEtiquetaRef", Llamada(&N::_getEtiquetaRef),
         QStringLiteral("String_1=v0 String_2=v1"), kResult, kDosLeidos},
        {"_getInfoEnvioRef", Llamada(&N::_getInfoEnvioRef),
         QStringLiteral("String_1=v0 String_2=v1"), kResult, kDosLeidos},
        {"_getListadoReembolsos", Llamada(&N::_getListadoReembolsos),
         QStringLiteral("arrayOfString_1=v0"), kReturn, kDosLeidos},
        {"_logout", Llamada(&N::_logout),
         QStringLiteral(""), kReturn, kDosLeidos},
        {"getAgenciaGPS", Llamada(&N::getAgenciaGPS),
         QStringLiteral("String_1=v0 String_2=v1 String_3=v2 String_4=v3 String_5=v4"), kResult, kDosLeidos},
        {"_getEtiqueta", Llamada(&N::_getEtiqueta),
         QStringLiteral("String_1=v0 String_2=v1"), kResult, kDosLeidos},
        {"_getListadoExpediciones", Llamada(&N::_getListadoExpediciones),
         QStringLiteral("arrayOfString_1=v0"), kReturn, kDosLeidos},
        {"addBulto", Llamada(&N::addBulto),
         QStringLiteral("String_1=v0 String_2=v1 arrayOfString_3=v2"), kReturn, kDosLeidos},
        {"getCBRef", Llamada(&N::getCBRef),
         QStringLiteral("String_1=v0 String_2=v1 String_3=v2 String_4=v3"), kResult, kDosLeidos},
        {"_getEtiquetaBultos", Llamada(&N::_getEtiquetaBultos),
         QStringLiteral("String_1=v0 Integer_2=1 Integer_3=2 String_4=v3"), kResult, kDosLeidos},
        {"getInfoEnvio", Llamada(&N::getInfoEnvio),
         QStringLiteral("String_1=v0 String_2=v1 String_3=v2 String_4=v3 String_5=v4 String_6=v5"), kResult, kDosLeidos},
        {"getAgencia3", Llamada(&N::getAgencia3),
         QStringLiteral("String_1=v0 String_2=v1 String_3=v2 String_4=v3 String_5=v4"), kResult, kDosLeidos},
        {"_getEtiquetaBultosRef", Llamada(&N::_getEtiquetaBultosRef),
         QStringLiteral("String_1=v0 Integer_2=1 Integer_3=2 String_4=v3"), kResult, kDosLeidos},
        {"getHistoricoExpedicion", Llamada(&N::getHistoricoExpedicion),
         QStringLiteral("String_1=v0 String_2=v1 arrayOfString_3=v2"), kReturn, kDosLeidos},
        {"getEtiqueta", Llamada(&N::getEtiqueta),
         QStringLiteral("String_1=v0 String_2=v1 String_3=v2 String_4=v3"), kResult, kDosLeidos},
        {"_getEstadisticas", Llamada(&N::_getEstadisticas),
         QStringLiteral("String_1=v0 String_2=v1"), kResult, kDosLeidos},
        {"getCB", Llamada(&N::getCB),
         QStringLiteral("String_1=v0 String_2=v1 String_3=v2 String_4=v3"), kResult, kDosLeidos},
        {"_getCB", Llamada(&N::_getCB),
         QStringLiteral("String_1=v0 String_2=v1"), kResult, kDosLeidos},
        {"_getEstadoRecogida2", Llamada(&N::_getEstadoRecogida2),
         QStringLiteral("String_1=v0 String_2=v1 String_3=v2 String_4=v3 String_5=v4"), kResult, kDosLeidos},
        {"_getCB2", Llamada(&N::_getCB2),
         QStringLiteral("String_1=v0 String_2=v1 String_3=v2"), kResult, kDosLeidos},
        {"getExpedicion", Llamada(&N::getExpedicion),
         QStringLiteral("String_1=v0 String_2=v1 String_3=v2"), kResult, kDosLeidos},
        {"getEtiquetaRef", Llamada(&N::getEtiquetaRef),
         QStringLiteral("String_1=v0 String_2=v1 String_3=v2 String_4=v3"), kResult, kDosLeidos},
        {"getAgencia", Llamada(&N::getAgencia),
         QStringLiteral("String_1=v0 String_2=v1 String_3=v2"), kResult, kDosLeidos},
        {"_editExpedicion", Llamada(&N::_editExpedicion),
         QStringLiteral("arrayOfString_1=v0"), kReturn, kDosLeidos},
        {"_editUser", Llamada(&N::_editUser),
         QStringLiteral("arrayOfString_1=v0"), kReturn, kDosLeidos},
        {"getEtiquetaBultos2", Llamada(&N::getEtiquetaBultos2),
         QStringLiteral("String_1=v0 String_2=v1 Integer_3=2 Integer_4=3 String_5=v4 String_6=v5 String_7=v6"), kResult, kDosLeidos},
        {"_putRecogida", Llamada(&N::_putRecogida),
         QStringLiteral("arrayOfString_1=v0"), kReturn, kDosLeidos},
        {"_getExpedicion2", Llamada(&N::_getExpedicion2),
         QStringLiteral("String_1=v0 String_2=v1"), kResult, kDosLeidos},
        {"_cancelRecogida", Llamada(&N::_cancelRecogida),
         QStringLiteral("arrayOfString_1=v0"), kReturn, kDosLeidos},
        {"_getCodigosReferencia", Llamada(&N::_getCodigosReferencia),
         QStringLiteral("String_1=v0"), kResult, kDosLeidos},
        {"editExpedicion", Llamada(&N::editExpedicion),
         QStringLiteral("String_1=v0 String_2=v1 arrayOfString_3=v2"), kReturn, kDosLeidos},
        {"getListadoReembolsos", Llamada(&N::getListadoReembolsos),
         QStringLiteral("String_1=v0 String_2=v1 arrayOfString_3=v2"), kReturn, kDosLeidos},
        {"getExpedicion2", Llamada(&N::getExpedicion2),
         QStringLiteral("String_1=v0 String_2=v1 String_3=v2 String_4=v3"), kResult, kDosLeidos},
        {"getEstadisticas", Llamada(&N::getEstadisticas),
         QStringLiteral("String_1=v0 String_2=v1 String_3=v2 String_4=v3"), kResult, kDosLeidos},
        {"_getEstadoRecogida", Llamada(&N::_getEstadoRecogida),
         QStringLiteral("String_1=v0 String_2=v1 String_3=v2 String_4=v3"), kResult, kDosLeidos},
        {"_putExpedicion2", Llamada(&N::_putExpedicion2),
         QStringLiteral("String_1=v0 arrayOfString_2=v1"), kReturn, kDosLeidos},
        {"getAlbDevolucion", Llamada(&N::getAlbDevolucion),
         QStringLiteral("String_1=v0 String_2=v1 arrayOfString_3=v2"), kReturn, kDosLeidos},
        {"_getAgencia", Llamada(&N::_getAgencia),
         QStringLiteral("String_1=v0"), kResult, kDosLeidos},
        {"_getEstadoExpedicion", Llamada(&N::_getEstadoExpedicion),
         QStringLiteral("String_1=v0 String_2=v1 String_3=v2 String_4=v3"), kResult, kDosLeidos},
        {"_getInfoEntrega2", Llamada(&N::_getInfoEntrega2),
         QStringLiteral("String_1=v0 String_2=v1 String_3=v2 String_4=v3 String_5=v4 String_6=v5"), kResult, kDosLeidos},
        {"_authDevolucion", Llamada(&N::_authDevolucion),
         QStringLiteral("arrayOfString_1=v0"), kReturn, kDosLeidos},
        {"getCB2", Llamada(&N::getCB2),
         QStringLiteral("String_1=v0 String_2=v1 String_3=v2 String_4=v3 String_5=v4"), kResult, kDosLeidos},
        {"_getInfoEntrega", Llamada(&N::_getInfoEntrega),
         QStringLiteral("String_1=v0 String_2=v1 String_3=v2 String_4=v3 String_5=v4"), kResult, kDosLeidos},
        {"_getCodigoPais", Llamada(&N::_getCodigoPais),
         QStringLiteral("arrayOfString_1=v0"), kReturn, kDosLeidos},
    };
    // Runs the whole table against the one server, with the interface name, the namespace and the
    // absence of actions common to all rows. visto is passed by address, so what the hook saw in
    // each call can be examined. The password test goes by the element name alone and ignores the
    // operation, so getEtiquetaBultosRef, whose second parameter is Integer_2, has no field that
    // matches it.
    cada_operacion::LlamarCadaOperacion(
        servidor, ifc,
        {"SerNACEX.nacexwsSEI", QStringLiteral("urn:soap/types"), QString(), cada_operacion::SinAccion(),
         [](const std::string& op, const std::string& r) {
             // Builds the same wrapper as RespuestaNacex, but takes the items as finished XML,
             // because the rows differ in element name and number of items.
             return SobreRespuesta("<ns0:" + op + "Response xmlns:ns0=\"urn:soap/types\">" + r + "</ns0:" + op +
                                   "Response>");
         },
         // The password: the second text of every operation that starts with two.
         &visto, [](const std::string&, const QString& campo) { return campo == QLatin1String("String_2"); }},
        casos);
}
