// XPO's track-and-trace binding: its address, namespaces and action, the shape of the request
// and answer, the label's address, and a call to a loopback TLS fake of the service.
#include "SoapPrueba.h"
#include "platform/net/ServidoresPrueba.h"
#include "platform/net/soap/SoapErrores.h"
#include "support/TempFolder.h"
#include "webservices/soap/SerXPO.h"
#include "webservices/soap/SerXPOEtiqueta.h"

#include <gtest/gtest.h>

namespace
{
namespace xpo = SerXPO;

// A request with expedicion filled in and hazardous left unset. That makes ten simple fields plus
// expedicion, the 11 children that the shape test counts.
xpo::RegistraExpedicionRequest ExpedicionXpo()
{
    xpo::RegistraExpedicionRequest r;
    r.UserName = QStringLiteral("tarvelo");
    r.Password = QStringLiteral("clave-xpo");
    r.EnviarEmail = QStringLiteral("N");
    r.Email = QString();
    r.TipoRespuesta = QStringLiteral("PDF");
    r.TotalUnidadesManipulacion = QStringLiteral("2");
    r.PesoBruto = QStringLiteral("15.75");
    r.PesoNeto = QStringLiteral("15.75");
    r.VolumenNeto = QStringLiteral("0.05");
    r.VolumenOperacional = QStringLiteral("0.05");
    // emplace() creates the nested contract inside r and returns a reference to it, so the lines
    // below write straight into the request.
    auto& e = r.expedicion.emplace();
    e.CodCliente = QStringLiteral("C-1001");
    e.OrigenNombreTienda = QStringLiteral("Talleres Tarvelo SL");
    e.DestinoCP = QStringLiteral("28001");
    e.Referencia = QStringLiteral("ALB-000123");
    e.EnviarEtiquetasEmail = QStringLiteral("N");
    return r;
}

// The answer's body element; without `cuerpo` its Cuerpo is nil.
std::string RespuestaXpo(const std::string& codigo, const std::string& cuerpo = {})
{
    // cuerpo is pasted in as it comes, so the caller must already have escaped any markup meant as
    // text: an address followed by <br/> is passed with &lt;br/&gt;.
    return "<Response_RegistraExpedicion xmlns=\"http://tempuri.org/\" "
           "xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\"><Codigo>" +
           codigo +
           "</Codigo><Descripcion>Expedicion "
           "registrada</Descripcion><ConsignmentID>XP0001234567</ConsignmentID>" +
           (cuerpo.empty() ? "<Cuerpo i:nil=\"true\"/>" : "<Cuerpo>" + cuerpo + "</Cuerpo>") +
           "</Response_RegistraExpedicion>";
}
} // namespace

TEST(XPO, SinHostNoHayDireccionYLosEspaciosSonLosDelServicio)
{
    RegistrarBindingsSoap();
    auto cliente = std::make_shared<soap::TClienteSoap>();
    // The address is worked out during this call and left in cliente->URL. The same client is
    // passed three times, each time showing one rule: no host gives no address, a default host
    // gets the service's path, and an explicit address is used as given.
    xpo::GetITTService(false, QString(), cliente);
    EXPECT_TRUE(cliente->URL.isEmpty());
    cliente->HostPorDefecto = QStringLiteral("https://xpo.prueba.test:8443");
    xpo::ITTService ifc = xpo::GetITTService(false, QString(), cliente);
    EXPECT_EQ(cliente->URL,
              QStringLiteral("https://xpo.prueba.test:8443/apps/xpows/TTService.svc"));
    EXPECT_EQ(cliente->Servicio, QStringLiteral("TTService"));
    xpo::GetITTService(false, QStringLiteral("https://otro.test/x"), cliente);
    EXPECT_EQ(cliente->URL, QStringLiteral("https://otro.test/x"));

    // The framework's placeholder namespace, and DataContractSerializer's default data-contract
    // base (http://schemas.datacontract.org/2004/07/ followed by the contracts' CLR namespace).
    EXPECT_EQ(cliente->Espacio(QStringLiteral("SerXPO.servicio")),
              QStringLiteral("http://tempuri.org/"));
    EXPECT_EQ(cliente->Espacio(QStringLiteral("SerXPO.contratos")),
              QStringLiteral(
                  "http://schemas.datacontract.org/2004/07/XPOTrackAndTrace.MessageContracts"));
    // The registry is a process-wide singleton; the bindings have to be registered, as at the top
    // of this test, before the interface is looked up.
    const soap::TInterfazSoap& i =
        soap::TRegistroSoap::Instancia().Interfaz(QStringLiteral("SerXPO.ITTService"));
    EXPECT_EQ(i.Operaciones, QStringList{QStringLiteral("RegistraExpedicion")});
    // Accion takes the operation's position in Operaciones, so 0 is RegistraExpedicion.
    EXPECT_EQ(i.Accion(0), QStringLiteral("http://tempuri.org/ITTService/RegistraExpedicion"));
    EXPECT_EQ(i.Codificacion, QStringLiteral("utf-8"));
    EXPECT_TRUE(i.Cabeceras.isEmpty());
    // STREQ compares the characters; EXPECT_EQ on these constants would compare pointers. The two
    // contracts whose C++ names end in 2 are written to XML without that digit.
    EXPECT_STREQ(xpo::Response_RegistraExpedicion::kNombreXml, "Response_RegistraExpedicion");
    EXPECT_STREQ(xpo::WSExpedicion_Request2::kNombreXml, "WSExpedicion_Request");
    EXPECT_STREQ(xpo::WSHazardous_Request2::kNombreXml, "WSHazardous_Request");

    // No host and no address: the call fails before sending; a plain-HTTP address is refused
    // unless the carrier's configuration allows it.
    const struct {
        const char* Direccion;
        const char* Mensaje;
    } casos[] = {{"", "Dirección del servicio no configurada: TTService"},
                 {"http://xpo.prueba.test/apps/xpows/TTService.svc", "no usa una conexión segura"}};
    for (const auto& caso : casos) {
        // A new client for each case: the one above has a default host, which would give the empty
        // address a valid URL and hide the first error.
        auto sinHost = std::make_shared<soap::TClienteSoap>();
        xpo::ITTService s = xpo::GetITTService(false, QString::fromUtf8(caso.Direccion), sinHost);
        try {
            s.RegistraExpedicion(ExpedicionXpo());
            // Reached only if the call did not throw. It records the failure and lets the loop go
            // on to the next case.
            ADD_FAILURE() << caso.Direccion;
        } catch (const soap::ESoapTransporte& e) {
            // The error must state that the request never reached the server, which tells a caller
            // that no expedition can have been registered by it.
            EXPECT_TRUE(e.NoLlegoAlServidor());
            EXPECT_TRUE(e.Mensaje().contains(QString::fromUtf8(caso.Mensaje)))
                << e.Mensaje().toStdString();
        }
    }
}

TEST(XPO, PeticionPlanaConSusMinusculasYSinMercanciasPeligrosas)
{
    xpo::RegistraExpedicionRequest r = ExpedicionXpo();
    const QByteArray xml = SobreRegistro(r);
    const std::string peticion = "/env:Envelope/env:Body/xs:RegistraExpedicionRequest";
    EXPECT_EQ(Cuenta(xml, peticion + "/*"), QStringLiteral("11"));
    // An unset optional must leave no element at all, not an empty or nil one. Matching by local
    // name finds it in whatever namespace it might appear.
    EXPECT_EQ(Cuenta(xml, "//*[local-name()='hazardous']"), QStringLiteral("0"));
    // An empty e-mail, unlike an unset optional, is still sent: the result is one element with
    // empty text, where an absent element would give an empty list.
    EXPECT_EQ(XPath(xml, (peticion + "/xs:Email").c_str()), QStringList{QString()});
    EXPECT_EQ(XPath(xml, ("local-name(" + peticion + "/*[11])").c_str()),
              QStringList{QStringLiteral("expedicion")});
    // Two namespaces meet here: the request's own members, expedicion included, are in xs, while
    // the members inside expedicion are in xc.
    EXPECT_EQ(XPath(xml, (peticion + "/xs:expedicion/xc:CodCliente").c_str()),
              QStringList{QStringLiteral("C-1001")});
    EXPECT_EQ(XPath(xml, (peticion + "/xs:expedicion/xc:Referencia").c_str()),
              QStringList{QStringLiteral("ALB-000123")});
    EXPECT_EQ(XPath(xml, (peticion + "/xs:Password").c_str()),
              QStringList{QStringLiteral("clave-xpo")});
    // The second argument asks for the masked form of the same request. The mask has eight
    // asterisks and the password nine characters, so its length does not show either.
    EXPECT_EQ(XPath(SobreRegistro(r, true), (peticion + "/xs:Password").c_str()),
              QStringList{QStringLiteral("********")});

    // Two dangerous-goods lines travel wrapped, each as "WSHazardous_Request".
    auto& lineas = r.hazardous.emplace(2);
    lineas[0].UnNumber = QStringLiteral("1263");
    lineas[1].UnNumber = QStringLiteral("1866");
    lineas[1].HazardousClass = QStringLiteral("3");
    const QByteArray conPeligrosas = SobreRegistro(r);
    EXPECT_EQ(XPath(conPeligrosas,
                    (peticion + "/xs:hazardous/xc:WSHazardous_Request/xc:UnNumber").c_str()),
              (QStringList{QStringLiteral("1263"), QStringLiteral("1866")}));
    // hazardous comes after expedicion, so adding it takes position 12 and leaves the first 11
    // where they were.
    EXPECT_EQ(XPath(conPeligrosas, ("local-name(" + peticion + "/*[12])").c_str()),
              QStringList{QStringLiteral("hazardous")});
}

TEST(XPO, DireccionDeLaEtiquetaEnElCuerpo)
{
    // The address has to be cut out of free text: blanks, line breaks and tabs around it are
    // dropped, and so is the markup behind it. A body with no address gives an empty result, not
    // an error.
    const struct {
        const char* Cuerpo;
        const char* Direccion;
    } casos[] = {
        {"  https://xpo.test/etiquetas/XP0001234567.pdf <br/><b>Etiqueta</b>",
         "https://xpo.test/etiquetas/XP0001234567.pdf"},
        {"\nhttps://xpo.test/e.pdf\t", "https://xpo.test/e.pdf"},
        {"<html>sin direccion</html>", ""},
        {"", ""},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(xpo::DireccionEtiqueta(QString::fromUtf8(caso.Cuerpo)),
                  QString::fromUtf8(caso.Direccion))
            << caso.Cuerpo;
}

// The service's fake on loopback TLS: an expedition registered, then refused with a nil body.
TEST(XPO, RegistroPorTlsConLaClaveOcultaEnElTrafico)
{
    TTempFolder carpeta;
    // Fatal on failure, since the server below needs the certificate and key that this call leaves
    // in the folder.
    ASSERT_TRUE(CrearCertificado(carpeta.Path(), QStringLiteral("xpo")));
    TServidorSoap servidor(carpeta.File(QStringLiteral("xpo.pem")).toStdString(),
                           carpeta.File(QStringLiteral("xpo.key")).toStdString());
    RegistrarBindingsSoap();
    auto cliente = std::make_shared<soap::TClienteSoap>();
    // The server's own certificate serves as the client's authority, so verification stays on and
    // succeeds against the loopback server.
    cliente->CAFile = carpeta.File(QStringLiteral("xpo.pem"));
    // No proxy, so that the call goes straight to the loopback address.
    cliente->Proxy.clear();
    QByteArray enviado, recibido;
    // Each message overwrites the one before it, so after both calls enviado and recibido hold the
    // second exchange only.
    cliente->AlEnviar = [&](const QByteArray& s) { enviado = s; };
    cliente->AlRecibir = [&](const QByteArray& s) { recibido = s; };
    xpo::ITTService ifc = xpo::GetITTService(false, servidor.Url("https"), cliente);

    // The fake's answer has to be in place before the call it is meant for; it is replaced below
    // for the second one.
    servidor.Respuesta = SobreRespuesta(RespuestaXpo(
        "201",
        "https://xpo.test/etiquetas/XP0001234567.pdf&lt;br/&gt;&lt;a href=\"x\"&gt;PDF&lt;/a&gt;"));
    const xpo::Response_RegistraExpedicion r = ifc.RegistraExpedicion(ExpedicionXpo());
    EXPECT_EQ(r.Codigo, QStringLiteral("201"));
    EXPECT_EQ(r.ConsignmentID, QStringLiteral("XP0001234567"));
    // Fatal on failure, because the next check dereferences the optional.
    ASSERT_TRUE(r.Cuerpo);
    // Here the markup follows the address with no space between, so the address must end at the <
    // as well; once parsed, the body reads ...4567.pdf<br/> and so on.
    EXPECT_EQ(xpo::DireccionEtiqueta(*r.Cuerpo),
              QStringLiteral("https://xpo.test/etiquetas/XP0001234567.pdf"));

    servidor.Respuesta = SobreRespuesta(RespuestaXpo("400"));
    const xpo::Response_RegistraExpedicion rechazo = ifc.RegistraExpedicion(ExpedicionXpo());
    // This 400 is the text of Codigo inside the answer. The refusal comes back as a normal result,
    // not as an exception, so callers have to check the code themselves.
    EXPECT_EQ(rechazo.Codigo, QStringLiteral("400"));
    EXPECT_FALSE(rechazo.Cuerpo);

    const auto peticiones = servidor.Peticiones();
    // Fatal on failure: with exactly two requests recorded, the loop below is known to check both
    // the accepted and the refused one.
    ASSERT_EQ(peticiones.size(), 2u);
    for (const auto& p : peticiones) {
        // The quotation marks are part of the header's value, as SOAP 1.1 writes it.
        EXPECT_EQ(p.Cabecera("SOAPAction"), "\"http://tempuri.org/ITTService/RegistraExpedicion\"");
        const QByteArray cuerpo = QByteArray::fromStdString(p.Cuerpo);
        EXPECT_EQ(Cuenta(cuerpo, "/env:Envelope/env:Header/*"), QStringLiteral("0"));
        // The server must receive the real password: the masking applies to what AlEnviar is
        // given, not to what travels.
        EXPECT_EQ(XPath(cuerpo, "/env:Envelope/env:Body/xs:RegistraExpedicionRequest/xs:Password"),
                  QStringList{QStringLiteral("clave-xpo")});
    }
    EXPECT_EQ(XPath(enviado, "/env:Envelope/env:Body/xs:RegistraExpedicionRequest/xs:Password"),
              QStringList{QStringLiteral("********")});
    // Searches the whole message, so the password may not show up outside its own element either.
    EXPECT_FALSE(enviado.contains("clave-xpo"));
    EXPECT_FALSE(recibido.isEmpty());
}
