// NACEX's binding: its registration, the shape of the wrapped request (repeated texts after the
// credentials, empty items kept), the repeated results and the single text, the address taken
// from the client's host, the password hidden, and an ISO-8859-1 answer read as Unicode.
#include "SoapPrueba.h"
#include "webservices/soap/SerNACEX.h"

#include <gtest/gtest.h>

namespace
{
namespace nx = SerNACEX;

std::shared_ptr<soap::TClienteSoap> ClienteNacex(const TServidorSoap& servidor)
{
    RegistrarBindingsSoap();
    auto c = std::make_shared<soap::TClienteSoap>();
    c->PermitirHttp = true; // the fake speaks plain HTTP on loopback
    c->URL = servidor.Url();
    c->TiempoConexion = 10000;
    c->TiempoLlamada = 10000;
    return c;
}

// An answer element holding one element per text, all named `nombre`.
std::string RespuestaNacex(const std::string& operacion, const std::string& nombre,
                           const std::vector<std::string>& textos)
{
    std::string r = "<ns0:" + operacion + "Response xmlns:ns0=\"urn:soap/types\">";
    for (const auto& t : textos)
        r += "<" + nombre + ">" + t + "</" + nombre + ">";
    return SobreRespuesta(r + "</ns0:" + operacion + "Response>");
}

std::vector<QString> TextosNacex(int n)
{
    std::vector<QString> v;
    for (int i = 1; i <= n; ++i)
        v.push_back(i == 5 ? QString() : QStringLiteral("v%1").arg(i));
    return v;
}
} // namespace

TEST(NACEX, RegistroYDireccion)
{
    RegistrarBindingsSoap();
    const soap::TInterfazSoap& i =
        soap::TRegistroSoap::Instancia().Interfaz(QStringLiteral("SerNACEX.nacexwsSEI"));
    ASSERT_EQ(i.Operaciones.size(), 92);
    EXPECT_EQ(i.Operaciones.value(0), QStringLiteral("authDevolucion"));
    EXPECT_EQ(i.Operaciones.value(2), QStringLiteral("_cancelExpedicion"));
    EXPECT_EQ(i.Operaciones.value(8), QStringLiteral("cancelExpedicion"));
    EXPECT_EQ(i.Operaciones.value(22), QStringLiteral("putExpedicion"));
    EXPECT_EQ(i.Operaciones.value(62), QStringLiteral("getEtiqueta"));
    EXPECT_EQ(i.Operaciones.value(91), QStringLiteral("_getCodigoPais"));
    EXPECT_EQ(i.Codificacion, QStringLiteral("UTF-8"));
    EXPECT_EQ(i.Accion(22), QString());

    // No loopback default: without an address the client's host, without one no address.
    auto cliente = std::make_shared<soap::TClienteSoap>();
    nx::GetnacexwsSEI(false, QString(), cliente);
    EXPECT_TRUE(cliente->URL.isEmpty());
    EXPECT_EQ(cliente->Espacio(QStringLiteral("SerNACEX.tipos")), QStringLiteral("urn:soap/types"));
    cliente->HostPorDefecto = QStringLiteral("https://nacex.prueba.test");
    nx::GetnacexwsSEI(false, QString(), cliente);
    EXPECT_EQ(cliente->URL, QStringLiteral("https://nacex.prueba.test/nacex_ws/soap"));
    EXPECT_EQ(cliente->Servicio, QStringLiteral("nacexwsImplService"));
    EXPECT_EQ(cliente->Codificacion, QStringLiteral("UTF-8"));
    EXPECT_THROW(nx::GetnacexwsSEI(true, QString(), cliente), soap::ESoapSerializacion);

    // A plain-HTTP address is refused unless the configuration allows it.
    auto sinHttp = std::make_shared<soap::TClienteSoap>();
    nx::nacexwsSEI ifc = nx::GetnacexwsSEI(false, QStringLiteral("http://127.0.0.1:1/nacex_ws/soap"), sinHttp);
    EXPECT_THROW(ifc._getExpeCodigo(), soap::ESoap);
}

TEST(NACEX, PutExpedicionEscribeLos83TextosEnOrdenTrasLasCredenciales)
{
    TServidorSoap servidor;
    servidor.Respuesta = RespuestaNacex("putExpedicion", "return", {"12345", "0102/777", "x"});
    auto cliente = ClienteNacex(servidor);
    QByteArray visto;
    cliente->AlEnviar = [&](const QByteArray& s) { visto = s; };
    nx::nacexwsSEI ifc = nx::GetnacexwsSEI(false, servidor.Url(), cliente);
    const auto textos = TextosNacex(83);
    const auto r = ifc.putExpedicion(QStringLiteral("usuario"), QStringLiteral("cl4ve"), textos);
    EXPECT_EQ(r, (std::vector<QString>{QStringLiteral("12345"), QStringLiteral("0102/777"), QStringLiteral("x")}));

    const auto p = servidor.Ultima();
    const QByteArray cuerpo = QByteArray::fromStdString(p.Cuerpo);
    EXPECT_EQ(p.Cabecera("SOAPAction"), "\"\"");
    EXPECT_EQ(Cuenta(cuerpo, "/env:Envelope/env:Body/nx:putExpedicion"), QStringLiteral("1"));
    EXPECT_EQ(Cuenta(cuerpo, "/env:Envelope/env:Body/nx:putExpedicion/*"), QStringLiteral("85"));
    // Unqualified children: the credentials first, then the texts in array order.
    EXPECT_EQ(XPath(cuerpo, "/env:Envelope/env:Body/nx:putExpedicion/*[1][local-name()='String_1' and namespace-uri()='']"),
              QStringList{QStringLiteral("usuario")});
    EXPECT_EQ(XPath(cuerpo, "/env:Envelope/env:Body/nx:putExpedicion/String_2"), QStringList{QStringLiteral("cl4ve")});
    const QStringList items = XPath(cuerpo, "/env:Envelope/env:Body/nx:putExpedicion/arrayOfString_3");
    ASSERT_EQ(items.size(), 83);
    for (int i = 0; i < 83; ++i)
        EXPECT_EQ(items[i], textos[size_t(i)]) << i;
    EXPECT_EQ(Cuenta(cuerpo, "/env:Envelope/env:Body/nx:putExpedicion/*[position()>2][local-name()!='arrayOfString_3']"),
              QStringLiteral("0"));
    // The password never shows in the hooks.
    EXPECT_EQ(XPath(visto, "//String_2"), QStringList{QStringLiteral("********")});
    EXPECT_FALSE(visto.contains("cl4ve"));
}

TEST(NACEX, ResultadosRepetidosYTextoUnico)
{
    TServidorSoap servidor;
    auto cliente = ClienteNacex(servidor);
    nx::nacexwsSEI ifc = nx::GetnacexwsSEI(false, servidor.Url(), cliente);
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
        const QByteArray cuerpo = QByteArray::fromStdString(servidor.Ultima().Cuerpo);
        EXPECT_EQ(XPath(cuerpo, "/env:Envelope/env:Body/nx:getEtiqueta/String_3"),
                  QStringList{QStringLiteral("0102/777")});
        EXPECT_EQ(XPath(cuerpo, "/env:Envelope/env:Body/nx:getEtiqueta/String_4"),
                  QStringList{QStringLiteral("IMAGEN")});
    }

    // "return" items are not the "result" of another operation, and the reverse.
    servidor.Respuesta = RespuestaNacex("getEtiqueta", "return", {"X"});
    EXPECT_TRUE(ifc.getEtiqueta({}, {}, {}, {}).empty());

    servidor.Respuesta = RespuestaNacex("getExpeCodigo", "result", {"998877"});
    EXPECT_EQ(ifc.getExpeCodigo(QStringLiteral("u"), QStringLiteral("p")), QStringLiteral("998877"));
    servidor.Respuesta = RespuestaNacex("_getExpeCodigo", "result", {"11"});
    EXPECT_EQ(ifc._getExpeCodigo(), QStringLiteral("11"));
    EXPECT_EQ(Cuenta(QByteArray::fromStdString(servidor.Ultima().Cuerpo),
                     "/env:Envelope/env:Body/nx:_getExpeCodigo/*"),
              QStringLiteral("0"));

    // The underscore names are their own operations.
    servidor.Respuesta = RespuestaNacex("_cancelExpedicion", "return", {"OK"});
    EXPECT_EQ(ifc._cancelExpedicion({QStringLiteral("A"), QStringLiteral("B")}),
              std::vector<QString>{QStringLiteral("OK")});
    const QByteArray cuerpo = QByteArray::fromStdString(servidor.Ultima().Cuerpo);
    EXPECT_EQ(XPath(cuerpo, "/env:Envelope/env:Body/nx:_cancelExpedicion/arrayOfString_1"),
              (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(Cuenta(cuerpo, "/env:Envelope/env:Body/nx:cancelExpedicion"), QStringLiteral("0"));
}

TEST(NACEX, UnaRespuestaIso88591SeLeeEnUnicode)
{
    TServidorSoap servidor;
    servidor.TipoContenido = "text/xml; charset=ISO-8859-1";
    const std::string utf8 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                             "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                             "<ns0:cancelExpedicionResponse xmlns:ns0=\"urn:soap/types\">"
                             "<return>Expedición anulada con éxito</return>"
                             "</ns0:cancelExpedicionResponse></soap:Body></soap:Envelope>";
    servidor.Respuesta = QString::fromStdString(utf8).toLatin1().toStdString();
    auto cliente = ClienteNacex(servidor);
    nx::nacexwsSEI ifc = nx::GetnacexwsSEI(false, servidor.Url(), cliente);
    const auto r = ifc.cancelExpedicion(QStringLiteral("u"), QStringLiteral("p"), {QStringLiteral("0102/777")});
    ASSERT_EQ(r.size(), 1u);
    EXPECT_TRUE(r[0].endsWith(QStringLiteral("anulada con éxito"))) << r[0].toStdString();
    EXPECT_EQ(r[0], QStringLiteral("Expedición anulada con éxito"));
}

// Every operation travels under its own name in the service namespace and reads its answer.
TEST(NACEX, CadaOperacionSeLlama)
{
    TServidorSoap servidor;
    auto cliente = ClienteNacex(servidor);
    nx::nacexwsSEI ifc = nx::GetnacexwsSEI(false, servidor.Url(), cliente);
    const soap::TInterfazSoap& i =
        soap::TRegistroSoap::Instancia().Interfaz(QStringLiteral("SerNACEX.nacexwsSEI"));
    servidor.Respuesta = SobreRespuesta("<ns0:R xmlns:ns0=\"urn:soap/types\"><return>a</return><result>b</result></ns0:R>");
    const QString s = QStringLiteral("s");
    const std::vector<QString> v{s};
    int llamadas = 0;
    auto comprobar = [&](const char* nombre) {
        ++llamadas;
        const QByteArray cuerpo = QByteArray::fromStdString(servidor.Ultima().Cuerpo);
        EXPECT_EQ(XPath(cuerpo, "local-name(/env:Envelope/env:Body/nx:*)").value(0), QLatin1String(nombre));
        EXPECT_TRUE(i.Operaciones.contains(QLatin1String(nombre))) << nombre;
    };
#define NX_LLAMA(op, ...) \
    ifc.op(__VA_ARGS__);  \
    comprobar(#op)
    NX_LLAMA(authDevolucion, s, s, v);
    NX_LLAMA(getPueblos, s, s, s, s);
    NX_LLAMA(_cancelExpedicion, v);
    NX_LLAMA(getInfoEnvioRef, s, s, s, s);
    NX_LLAMA(getValoracion, s, s, v);
    NX_LLAMA(getReembolso, s, s, v);
    NX_LLAMA(getEtiquetaBultosRef, s, 1, 2, s, s, s);
    NX_LLAMA(getEtiqueta2, s, s, s, s, s);
    NX_LLAMA(cancelExpedicion, s, s, v);
    NX_LLAMA(_getInfoEnvio, s, s, s, s);
    NX_LLAMA(getInfoEntrega, s, s, s, s, s, s, s);
    NX_LLAMA(_getPuntoEntregaGPS, v);
    NX_LLAMA(_getCBRef, s, s);
    NX_LLAMA(_getExpeCodigo);
    NX_LLAMA(_getEtiqueta2, s, s, s);
    NX_LLAMA(getPuntoEntregaGPS, s, s, v);
    NX_LLAMA(getDoc, s, s, v);
    NX_LLAMA(getCodigosReferencia, s, s, s);
    NX_LLAMA(_getAgencia3, s, s, s);
    NX_LLAMA(getEtiquetaBultos, s, 1, 2, s, s, s);
    NX_LLAMA(_getEstadoExpedicion2, s, s, s, s, s);
    NX_LLAMA(getEstadoExpedicion2, s, s, s, s, s, s, s);
    NX_LLAMA(putExpedicion, s, s, v);
    NX_LLAMA(putExpedicion2, s, s, s, v);
    NX_LLAMA(_getReembolso, v);
    NX_LLAMA(_login, s, s);
    NX_LLAMA(_addBulto, v);
    NX_LLAMA(_getPueblos, s, s);
    NX_LLAMA(_getHistoricoExpedicion, v);
    NX_LLAMA(_getEtiquetaRefControlBulto, s, s);
    NX_LLAMA(getListadoExpediciones, s, s, v);
    NX_LLAMA(getExpeCodigo, s, s);
    NX_LLAMA(getEtiquetaRefControlBulto, s, s, s, s);
    NX_LLAMA(_getValoracion, v);
    NX_LLAMA(getEstadoRecogida, s, s, s, s, s, s);
    NX_LLAMA(putRecogida, s, s, v);
    NX_LLAMA(getAgencia2, s, s, s, s);
    NX_LLAMA(_putExpedicion, v);
    NX_LLAMA(cancelRecogida, s, s, v);
    NX_LLAMA(getInfoEntrega2, s, s, s, s, s, s, s, s);
    NX_LLAMA(_getAgenciaGPS, s, s, s);
    NX_LLAMA(getCodigoPais, s, s, v);
    NX_LLAMA(editUser, s, s, v);
    NX_LLAMA(getEstadoExpedicion3, s, s, s, s, s);
    NX_LLAMA(getEstadoExpedicion, s, s, s, s, s, s);
    NX_LLAMA(_getExpedicion, s);
    NX_LLAMA(_getEtiquetaBultos2, s, s, 1, 2, s);
    NX_LLAMA(getEstadoRecogida2, s, s, s, s, s, s, s);
    NX_LLAMA(_getEtiquetaRef, s, s);
    NX_LLAMA(_getInfoEnvioRef, s, s);
    NX_LLAMA(_getListadoReembolsos, v);
    NX_LLAMA(_logout);
    NX_LLAMA(getAgenciaGPS, s, s, s, s, s);
    NX_LLAMA(_getEtiqueta, s, s);
    NX_LLAMA(_getListadoExpediciones, v);
    NX_LLAMA(addBulto, s, s, v);
    NX_LLAMA(getCBRef, s, s, s, s);
    NX_LLAMA(_getEtiquetaBultos, s, 1, 2, s);
    NX_LLAMA(getInfoEnvio, s, s, s, s, s, s);
    NX_LLAMA(getAgencia3, s, s, s, s, s);
    NX_LLAMA(_getEtiquetaBultosRef, s, 1, 2, s);
    NX_LLAMA(getHistoricoExpedicion, s, s, v);
    NX_LLAMA(getEtiqueta, s, s, s, s);
    NX_LLAMA(_getEstadisticas, s, s);
    NX_LLAMA(getCB, s, s, s, s);
    NX_LLAMA(_getCB, s, s);
    NX_LLAMA(_getEstadoRecogida2, s, s, s, s, s);
    NX_LLAMA(_getCB2, s, s, s);
    NX_LLAMA(getExpedicion, s, s, s);
    NX_LLAMA(getEtiquetaRef, s, s, s, s);
    NX_LLAMA(getAgencia, s, s, s);
    NX_LLAMA(_editExpedicion, v);
    NX_LLAMA(_editUser, v);
    NX_LLAMA(getEtiquetaBultos2, s, s, 1, 2, s, s, s);
    NX_LLAMA(_putRecogida, v);
    NX_LLAMA(_getExpedicion2, s, s);
    NX_LLAMA(_cancelRecogida, v);
    NX_LLAMA(_getCodigosReferencia, s);
    NX_LLAMA(editExpedicion, s, s, v);
    NX_LLAMA(getListadoReembolsos, s, s, v);
    NX_LLAMA(getExpedicion2, s, s, s, s);
    NX_LLAMA(getEstadisticas, s, s, s, s);
    NX_LLAMA(_getEstadoRecogida, s, s, s, s);
    NX_LLAMA(_putExpedicion2, s, v);
    NX_LLAMA(getAlbDevolucion, s, s, v);
    NX_LLAMA(_getAgencia, s);
    NX_LLAMA(_getEstadoExpedicion, s, s, s, s);
    NX_LLAMA(_getInfoEntrega2, s, s, s, s, s, s);
    NX_LLAMA(_authDevolucion, v);
    NX_LLAMA(getCB2, s, s, s, s, s);
    NX_LLAMA(_getInfoEntrega, s, s, s, s, s);
    NX_LLAMA(_getCodigoPais, v);
#undef NX_LLAMA
    EXPECT_EQ(llamadas, 92);
    EXPECT_EQ(servidor.Peticiones().size(), 92u);
}
