// Calls through the generated interfaces to a loopback server: what travels (method, headers,
// body), the port getter's addresses, the SOAP actions, faults and transport failures, TLS,
// the hooks and calls from several threads.
#include "SoapPrueba.h"
#include "platform/net/ServidoresPrueba.h"
#include "support/TempFolder.h"
#include "webservices/soap/SWEBSecurityToken.h"

#include <QElapsedTimer>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace PruebaLiteral;

namespace
{
// Builds a client already pointed at `servidor`. Plain http has to be allowed explicitly, since
// the loopback server is reached over http here. The pointer is shared with the interface a getter
// returns, so a test may change limits or CAFile afterwards and the next call takes the new
// values.
std::shared_ptr<soap::TClienteSoap> ClienteLocal(const TServidorSoap& servidor)
{
    // Comes first, because the getters and calls made with this client need the test bindings in
    // the registry.
    RegistrarBindingsPrueba();
    auto c = ClientePrueba();
    c->PermitirHttp = true;
    c->URL = servidor.Url();
    c->TiempoConexion = 10000;
    c->TiempoLlamada = 10000;
    return c;
}

// The body's child must carry the response record's own element name and namespace; the calls that
// expect success recognise this reply by Numero being 7.
const std::string kRespuestaCrear = SobreRespuesta(
    "<r:RespuestaEnvio xmlns:r='http://prueba.tarvelo.test/literal'><r:Numero>7</r:Numero>"
    "<r:Importe>2.5</r:Importe></r:RespuestaEnvio>");

// Runs `f` and returns a copy of the E it threw, so that a test can check several properties of
// one error. E can't be deduced and is named at the call. An exception of another type passes
// through and fails the test by itself.
template <class E, class F> E Captura(F&& f)
{
    try {
        f();
    } catch (const E& e) {
        return e;
    }
    // Reached only when `f` returned normally. It stands outside the try, so it can't be caught as
    // an E even where E is a base of runtime_error.
    throw std::runtime_error("no se lanzó el error esperado");
}
} // namespace

TEST(LlamadaSoap, UnaLlamadaLiteralPostaElSobreConSuAccionYLeeLaRespuesta)
{
    TServidorSoap servidor;
    servidor.Respuesta = kRespuestaCrear;
    auto cliente = ClienteLocal(servidor);
    auto cabecera = std::make_shared<UserId>();
    cabecera->Valor = QStringLiteral("usuario");
    cabecera->MustUnderstand = true;
    // Headers belong to the client, not to the call: they are queued here and the next call sends
    // them and empties the list, as the last check shows.
    cliente->Cabeceras.push_back(cabecera);
    IEnvios ifc = GetIEnvios(false, servidor.Url(), cliente);
    Peticion p;
    p.Referencia = QStringLiteral("R1");
    const Respuesta r = ifc.Crear(p);
    EXPECT_EQ(r.Numero, 7);
    EXPECT_EQ(r.Importe->Valor.Texto(), QStringLiteral("2.5"));

    const auto peticion = servidor.Ultima();
    EXPECT_EQ(peticion.Metodo, "POST");
    EXPECT_EQ(peticion.Cabecera("Content-Type"), "text/xml; charset=utf-8");
    // The quotes are part of the header's value, so they belong to the expected text.
    EXPECT_EQ(peticion.Cabecera("SOAPAction"), "\"http://prueba.tarvelo.test/literal/IEnvios/Crear\"");
    const QByteArray cuerpo = QByteArray::fromStdString(peticion.Cuerpo);
    EXPECT_EQ(XPath(cuerpo, "/env:Envelope/env:Body/s:PeticionEnvio/t:Referencia"), QStringList{QStringLiteral("R1")});
    EXPECT_EQ(Cuenta(cuerpo, "/env:Envelope/env:Body/*"), QStringLiteral("1"));
    // The predicate keeps only a UserId whose mustUnderstand is 1, so this single check covers
    // both the attribute and the text.
    EXPECT_EQ(XPath(cuerpo, "/env:Envelope/env:Header/s:UserId[@env:mustUnderstand='1']"),
              QStringList{QStringLiteral("usuario")});
    EXPECT_TRUE(cuerpo.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    // The list owned what it sent.
    EXPECT_TRUE(cliente->Cabeceras.empty());
}

TEST(LlamadaSoap, LasAccionesPorPatronListaONinguna)
{
    TServidorSoap servidor;
    // One reply serves the calls below. Its wrapper is named for Guardar and sits in a foreign
    // namespace, yet Textos also reads its OK, so the wrapper's name is not what these operations
    // match on.
    servidor.Respuesta = SobreRespuesta("<w:GuardarResponse xmlns:w='urn:x'><return>OK</return></w:GuardarResponse>");
    auto cliente = ClienteLocal(servidor);
    PruebaEnvuelta::IServicio ifc = PruebaEnvuelta::GetIServicio(false, servidor.Url(), cliente);
    PruebaEnvuelta::Columna columna;
    columna.name_ = QStringLiteral("Cantidad");
    columna.value = QStringLiteral("3");
    // The same column goes twice to show that equal items are each written and not merged. In the
    // paths below usuario, columnas and Column have no namespace, while the record's own name
    // member is in the w one.
    EXPECT_EQ(ifc.Guardar(QStringLiteral("u"), {columna, columna}), QStringLiteral("OK"));
    EXPECT_EQ(servidor.Ultima().Cabecera("SOAPAction"), "\"urn:guardar\"");
    const QByteArray cuerpo = QByteArray::fromStdString(servidor.Ultima().Cuerpo);
    EXPECT_EQ(XPath(cuerpo, "/env:Envelope/env:Body/w:Guardar/usuario"), QStringList{QStringLiteral("u")});
    EXPECT_EQ(XPath(cuerpo, "/env:Envelope/env:Body/w:Guardar/columnas/Column/w:name"),
              (QStringList{QStringLiteral("Cantidad"), QStringLiteral("Cantidad")}));

    // A null string inside a list still takes its place: two lista elements are written, the
    // second one empty. Dropping it would shift the items after it.
    EXPECT_EQ(ifc.Textos({QStringLiteral("a"), QString()}), QStringLiteral("OK"));
    EXPECT_EQ(servidor.Ultima().Cabecera("SOAPAction"), "\"urn:textos\"");
    EXPECT_EQ(XPath(QByteArray::fromStdString(servidor.Ultima().Cuerpo), "//w:Textos/lista"),
              (QStringList{QStringLiteral("a"), QString()}));

    PruebaEnvuelta::ISinAccion sin = PruebaEnvuelta::GetISinAccion(false, servidor.Url(), cliente);
    sin.Ping(QStringLiteral("hola"));
    // With no action the header's value is a pair of quotes, not an empty value.
    EXPECT_EQ(servidor.Ultima().Cabecera("SOAPAction"), "\"\"");
}

TEST(LlamadaSoap, ElObtenedorTomaLaDireccionDadaLaDeLaParteOLaRutaEnElHostDelCliente)
{
    // No server is started: the getters only settle the client's address, and the one call made
    // here fails before sending.
    RegistrarBindingsPrueba();
    auto dado = std::make_shared<soap::TClienteSoap>();
    EXPECT_EQ(GetIEnvios(false, QString(), dado).Cliente()->URL, QStringLiteral("https://envios.prueba.test/servicio"));
    // The getter keeps the very object it was given and overwrites its URL, so two interfaces made
    // over one client share the last address set.
    EXPECT_EQ(GetIEnvios(false, QStringLiteral("https://otro.test/x"), dado).Cliente(), dado);
    EXPECT_EQ(dado->URL, QStringLiteral("https://otro.test/x"));
    EXPECT_NE(GetIEnvios(false, QString()).Cliente(), nullptr); // one made for it

    auto conHost = std::make_shared<soap::TClienteSoap>();
    // This port has only a route, so its address is the client's host followed by that route.
    conHost->HostPorDefecto = QStringLiteral("https://planta.local:8443");
    EXPECT_EQ(PruebaEnvuelta::GetIServicio(false, QString(), conHost).Cliente()->URL,
              QStringLiteral("https://planta.local:8443/ws/envuelta"));

    // No host is invented: without the client's host the call says what is missing.
    auto sinHost = PruebaEnvuelta::GetIServicio(false, QString());
    EXPECT_TRUE(sinHost.Cliente()->URL.isEmpty());
    const auto e = Captura<soap::ESoapTransporte>([&] { sinHost.Textos({}); });
    EXPECT_EQ(e.Mensaje(), QStringLiteral("Dirección del servicio no configurada: Envuelta"));
    // Tells a caller that nothing was sent, unlike a timeout, where the request may already have
    // been received.
    EXPECT_TRUE(e.NoLlegoAlServidor());

    // Passing true is refused with an error about the WSDL before the client is touched. The empty
    // address would otherwise have put the port's own address in URL, so finding the earlier one
    // still there proves the order.
    const auto wsdl = Captura<soap::ESoap>([&] { GetIEnvios(true, QString(), dado); });
    EXPECT_TRUE(wsdl.Mensaje().contains(QStringLiteral("WSDL")));
    EXPECT_EQ(dado->URL, QStringLiteral("https://otro.test/x")); // the given object is left as it was
}

TEST(LlamadaSoap, UnFalloEsESoapFaultConSuDetalleTipado)
{
    TServidorSoap servidor;
    // A fault travels with status 500. The envelope in the body decides: it becomes an ESoapFault,
    // whereas the 503 with an HTML body in the next test becomes a transport error.
    servidor.Estado = 500;
    servidor.Respuesta = SobreFallo("Envío no encontrado",
                                    "<e:ErrorServicio xmlns:e='http://prueba.tarvelo.test/literal'>"
                                    "<e:Codigo>404</e:Codigo><e:Message>No existe</e:Message></e:ErrorServicio>");
    IEnvios ifc = GetIEnvios(false, servidor.Url(), ClienteLocal(servidor));
    const auto f = Captura<soap::ESoapFault>([&] { ifc.Crear({}); });
    EXPECT_EQ(f.Mensaje(), QStringLiteral("Envío no encontrado"));
    EXPECT_EQ(f.Codigo(), QStringLiteral("soap:Server"));
    EXPECT_EQ(f.Actor(), QStringLiteral("urn:actor"));
    EXPECT_TRUE(f.Detalle().contains("ErrorServicio"));
    // DetalleTipado gives null when there is no detail of that type, so this must stop the test
    // before the two lines that dereference it.
    ASSERT_NE(f.DetalleTipado<ErrorServicio>(), nullptr);
    EXPECT_EQ(f.DetalleTipado<ErrorServicio>()->Codigo, 404);
    EXPECT_EQ(f.DetalleTipado<ErrorServicio>()->Message_, QStringLiteral("No existe"));

    // The operation that names no fault record has the raw detail only.
    const auto sinTipo = Captura<soap::ESoapFault>([&] { ifc.Anular({}); });
    EXPECT_EQ(sinTipo.DetalleTipado<ErrorServicio>(), nullptr);
}

TEST(LlamadaSoap, EstadosYRespuestasMalas)
{
    TServidorSoap servidor;
    IEnvios ifc = GetIEnvios(false, servidor.Url(), ClienteLocal(servidor));
    servidor.Estado = 503;
    servidor.Respuesta = "<html>Servicio no disponible</html>";
    const auto t = Captura<soap::ESoapTransporte>([&] { ifc.Crear({}); });
    EXPECT_EQ(t.EstadoHttp(), 503);
    // The server did answer, so the request can't be counted as undelivered.
    EXPECT_FALSE(t.NoLlegoAlServidor());
    EXPECT_TRUE(t.Mensaje().contains(QStringLiteral("503")));

    // From here on the status is 200 and only the body is bad: first XML cut off before its
    // closing tags, then an envelope with an unexpected element, then a document that is no
    // envelope. Each gives ESoapRespuesta rather than a transport error.
    servidor.Estado = 200;
    servidor.Respuesta = "<soap:Envelope xmlns:soap='http://schemas.xmlsoap.org/soap/envelope/'><soap:Body>";
    EXPECT_THROW(ifc.Crear({}), soap::ESoapRespuesta);
    servidor.Respuesta = SobreRespuesta("<r:Otra xmlns:r='urn:x'/>");
    EXPECT_THROW(ifc.Crear({}), soap::ESoapRespuesta);
    servidor.Respuesta = "<a/>";
    EXPECT_THROW(ifc.Crear({}), soap::ESoapRespuesta);
}

TEST(LlamadaSoap, TiempoAgotadoCancelacionYTamano)
{
    TServidorSoap servidor;
    servidor.Respuesta = kRespuestaCrear;
    auto cliente = ClienteLocal(servidor);
    IEnvios ifc = GetIEnvios(false, servidor.Url(), cliente);

    // The server holds its reply for 5 s and the client gives up after 1 s. Ending under 3 s shows
    // that the client's limit ended the call and not the late reply.
    servidor.Espera = std::chrono::milliseconds(5000);
    cliente->TiempoLlamada = 1000;
    QElapsedTimer reloj;
    reloj.start();
    const auto t = Captura<soap::ESoapTransporte>([&] { ifc.Crear({}); });
    EXPECT_LT(reloj.elapsed(), 3000);
    EXPECT_FALSE(t.NoLlegoAlServidor());

    // Raised again so that the time limit can't end the second call: only Cancelar, about 200 ms
    // in, can do so before the 1200 ms bound.
    cliente->TiempoLlamada = 10000;
    std::thread otro([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // Called from another thread on purpose, because the thread making the call is blocked
        // inside it.
        cliente->Cancelar();
    });
    reloj.restart();
    const auto c = Captura<soap::ESoapTransporte>([&] { ifc.Crear({}); });
    otro.join();
    EXPECT_TRUE(c.Cancelada());
    EXPECT_LT(reloj.elapsed(), 1200);

    servidor.Espera = std::chrono::milliseconds(0);
    // An otherwise valid envelope padded with 65536 spaces against a limit of 16384 bytes, so size
    // is the reason for the failure. The delay is removed first to keep the time limit out of it.
    servidor.Respuesta = SobreRespuesta(std::string(64 * 1024, ' '));
    cliente->TamanoMaximo = 16 * 1024;
    EXPECT_THROW(ifc.Crear({}), soap::ESoapTransporte);
}

TEST(LlamadaSoap, SoloHttpsSalvoQueElServicioPermitaHttpYSeVerificaElServidor)
{
    TTempFolder carpeta;
    ASSERT_TRUE(CrearCertificado(carpeta.Path(), QStringLiteral("servidor")));
    TServidorSoap tls(carpeta.File(QStringLiteral("servidor.pem")).toStdString(),
                      carpeta.File(QStringLiteral("servidor.key")).toStdString());
    tls.Respuesta = kRespuestaCrear;
    auto cliente = ClienteLocal(tls);
    // Undoes what ClienteLocal allowed, so that the http address below is refused.
    cliente->PermitirHttp = false;

    IEnvios porHttp = GetIEnvios(false, tls.Url("http"), cliente);
    const auto h = Captura<soap::ESoapTransporte>([&] { porHttp.Crear({}); });
    EXPECT_EQ(h.Mensaje(), QStringLiteral("El servicio Envios no usa una conexión segura (https)"));
    // The refusal comes before any request goes out, as the server's empty list shows.
    EXPECT_TRUE(tls.Peticiones().empty());

    // Uses the same client, whose URL now becomes the https one.
    IEnvios ifc = GetIEnvios(false, tls.Url("https"), cliente);
    EXPECT_THROW(ifc.Crear({}), soap::ESoapTransporte); // not an authority of ours
    EXPECT_TRUE(tls.Peticiones().empty());
    // The server's own certificate becomes the accepted authority. The existing interface picks it
    // up on its next call, with no need to be made again.
    cliente->CAFile = carpeta.File(QStringLiteral("servidor.pem"));
    EXPECT_EQ(ifc.Crear({}).Numero, 7);
}

TEST(LlamadaSoap, LosGanchosVenAmbosSobresSinSecretos)
{
    TServidorSoap servidor;
    auto cliente = ClienteLocal(servidor);
    // The ampersand matters: in XML the password appears escaped, so hiding only its plain
    // spelling would leave the escaped one visible.
    const QString clave = QStringLiteral("Cl4ve&Secreta");
    // The server echoes the password in its fault text, which checks the received envelope and the
    // error message as well as what was sent.
    servidor.Respuesta = SobreFallo("Clave Cl4ve&amp;Secreta rechazada");
    QByteArray enviado, recibido;
    cliente->AlEnviar = [&](const QByteArray& s) { enviado = s; };
    cliente->AlRecibir = [&](const QByteArray& s) { recibido = s; };
    auto seguridad = std::make_shared<SWEBSecurity::Security>();
    seguridad->UsernameToken = SWEBSecurity::NuevoUsernameToken(QStringLiteral("u"), clave);
    cliente->Cabeceras.push_back(seguridad);
    IEnvios ifc = GetIEnvios(false, servidor.Url(), cliente);
    Peticion p;
    p.Clave = clave;
    const auto f = Captura<soap::ESoapFault>([&] { ifc.Crear(p); });

    // The masking touches only what the hooks see; the server must still get the real password.
    EXPECT_TRUE(QByteArray::fromStdString(servidor.Ultima().Cuerpo).contains("Cl4ve&amp;Secreta"));
    // Two matches are expected, one from the security header and one from the record's Clave.
    EXPECT_EQ(XPath(enviado, "//wsse:Password | //s:Clave"),
              (QStringList{QStringLiteral("********"), QStringLiteral("********")}));
    // Searching for the part before the ampersand finds the plain and the escaped spelling alike.
    // The check for empty text keeps a hook that never ran from passing.
    for (const QByteArray& visto : {enviado, recibido, f.Mensaje().toUtf8()}) {
        EXPECT_FALSE(visto.contains("Cl4ve")) << visto.constData();
        EXPECT_FALSE(visto.isEmpty());
    }
}

TEST(LlamadaSoap, OchoHilosOchoClientes)
{
    TServidorSoap servidor;
    servidor.Respuesta = kRespuestaCrear;
    // Registered once on this thread before the others start, although ClienteLocal calls it again
    // in each of them.
    RegistrarBindingsPrueba();
    std::atomic<int> bien{0};
    std::mutex cerrojo;
    QStringList errores;
    std::vector<std::thread> hilos;
    for (int i = 0; i < 8; ++i)
        hilos.emplace_back([&, i] {
            // Each thread has its own client, because headers, URL and limits are state of the
            // client.
            auto cliente = ClienteLocal(servidor);
            IEnvios ifc = GetIEnvios(false, servidor.Url(), cliente);
            for (int n = 0; n < 5; ++n) {
                Peticion p;
                // Gives 0 to 4, 10 to 14 and so on up to 70 to 74: forty distinct references, so a
                // request lost, repeated or mixed with another shows in the set's size.
                p.Referencia = QString::number(i * 10 + n);
                try {
                    if (ifc.Crear(p).Numero == 7)
                        ++bien;
                } catch (const soap::ESoap& e) {
                    // The error is kept for the final message, since an exception leaving a
                    // thread's function would end the process. The list needs the lock; the
                    // counter is atomic.
                    std::lock_guard bloqueo(cerrojo);
                    errores << e.Mensaje();
                }
            }
        });
    for (auto& h : hilos)
        h.join();
    EXPECT_EQ(bien, 40) << errores.join(QLatin1Char('\n')).toStdString();
    QStringList referencias;
    for (const auto& p : servidor.Peticiones())
        referencias << XPath(QByteArray::fromStdString(p.Cuerpo), "//t:Referencia");
    EXPECT_EQ(referencias.size(), 40);
    EXPECT_EQ(QSet<QString>(referencias.begin(), referencias.end()).size(), 40);
}

TEST(LlamadaSoap, UnaPeticionQueNoSePuedeEscribirNoSeEnvia)
{
    TServidorSoap servidor;
    auto cliente = ClienteLocal(servidor);
    IEnvios ifc = GetIEnvios(false, servidor.Url(), cliente);
    Peticion p;
    // XML 1.0 has no way to carry this control character, so writing must fail. The namespace
    // slots are still set, which leaves the character as the only cause.
    p.Referencia = QStringLiteral("R\x01");
    EXPECT_THROW(ifc.Crear(p), soap::ESoapSerializacion);
    cliente->EspaciosNombres.clear(); // the peer's namespace slot unset
    Peticion q;
    q.Socio = QStringLiteral("S");
    const auto e = Captura<soap::ESoapSerializacion>([&] { ifc.Crear(q); });
    EXPECT_EQ(e.Mensaje(), QStringLiteral("Espacio de nombres no configurado: PruebaLiteral.socio"));
    // Covers both attempts: the envelope is written in full before anything is sent.
    EXPECT_TRUE(servidor.Peticiones().empty());
}
