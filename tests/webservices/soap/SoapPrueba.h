#pragma once
// What the SOAP tests share: the test bindings registered once, envelopes written by the
// runtime's writer, XPath questions on them (namespace-aware), and a loopback SOAP server
// (cpp-httplib) that records what it was sent and answers as told.

#include "PruebaEnvuelta.h"
#include "PruebaLiteral.h"
#include "webservices/soap/RegistroBindingsSoap.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

// The definitions Debian built the library with (its pkg-config Cflags): the classes match.
#define CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#include <httplib.h>

#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

inline const char* const kNsLiteral = "http://prueba.tarvelo.test/literal";
inline const char* const kNsTipos = "http://prueba.tarvelo.test/tipos";
inline const char* const kNsEnvuelta = "http://prueba.tarvelo.test/envuelta";
inline const char* const kNsSocio = "urn:prueba:socio";
inline const char* const kNsSecext =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd";
inline const char* const kNsUtility =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd";

// MRW's and TOURLINE's namespaces are the carriers' to give: the tests' clients set these.
inline const char* const kNsMrw = "http://mrw.prueba.test/";
inline const char* const kNsTourline = "http://tourline.prueba.test";

inline void RegistrarBindingsPrueba()
{
    RegistrarBindingsSoap();
    PruebaLiteral::RegistrarPruebaLiteral();
    PruebaEnvuelta::RegistrarPruebaEnvuelta();
}

// A client whose peer-set namespace slot has a value.
inline std::shared_ptr<soap::TClienteSoap> ClientePrueba()
{
    auto c = std::make_shared<soap::TClienteSoap>();
    c->EspaciosNombres.insert(QStringLiteral("PruebaLiteral.socio"), QString::fromLatin1(kNsSocio));
    return c;
}

// An envelope whose body the callback writes, through the client's namespace slots.
inline QByteArray Sobre(const std::function<void(soap::TEscritor&)>& cuerpo, bool enmascarar = false,
                        const soap::TClienteSoap& cliente = *ClientePrueba())
{
    soap::TEscritor e([&](const QString& slot) { return cliente.Espacio(slot); }, enmascarar);
    e.AbrirCuerpo();
    cuerpo(e);
    return e.Documento();
}

// The texts of the nodes an XPath expression selects (an attribute's value, an element's text),
// with the prefixes env, xsi, s, t, w, so, wsse, wsu and DHL Express's request namespaces dsq
// (shipment), drq (rate) and ddq (delete), XPO's xs (service) and xc (data contracts), MRW's m
// (the test value of its namespace), TOURLINE's tl (service, the test value), tc (data
// contracts), tm (common model) and ta (arrays), NACEX's nx;
// "count(...)" answers its number.
inline QStringList XPath(const QByteArray& xml, const char* expresion)
{
    QStringList r;
    xmlDocPtr doc = xmlReadMemory(xml.constData(), int(xml.size()), nullptr, nullptr, XML_PARSE_NONET);
    if (!doc)
        return {QStringLiteral("<no es XML>")};
    xmlXPathContextPtr ctx = xmlXPathNewContext(doc);
    const std::pair<const char*, const char*> prefijos[] = {
        {"env", "http://schemas.xmlsoap.org/soap/envelope/"},
        {"xsi", "http://www.w3.org/2001/XMLSchema-instance"},
        {"s", kNsLiteral}, {"t", kNsTipos}, {"w", kNsEnvuelta}, {"so", kNsSocio},
        {"wsse", kNsSecext}, {"wsu", kNsUtility},
        {"dsq", "http://scxgxtt.phx-dc.dhl.com/euExpressRateBook/ShipmentMsgRequest"},
        {"drq", "http://scxgxtt.phx-dc.dhl.com/euExpressRateBook/RateMsgRequest"},
        {"ddq", "http://scxgxtt.phx-dc.dhl.com/euExpressRateBook/DeleteShipmentRequest"},
        {"xs", "http://tempuri.org/"},
        {"xc", "http://schemas.datacontract.org/2004/07/XPOTrackAndTrace.MessageContracts"},
        {"m", kNsMrw}, {"tl", kNsTourline},
        {"tc", "http://schemas.datacontract.org/2004/07/TourlineWCFModels"},
        {"tm", "http://schemas.datacontract.org/2004/07/CTTCommonInterfaceModel"},
        {"ta", "http://schemas.microsoft.com/2003/10/Serialization/Arrays"},
        {"nx", "urn:soap/types"}};
    for (const auto& [p, u] : prefijos)
        xmlXPathRegisterNs(ctx, BAD_CAST p, BAD_CAST u);
    xmlXPathObjectPtr res = xmlXPathEvalExpression(BAD_CAST expresion, ctx);
    if (!res)
        r << QStringLiteral("<XPath no válida>");
    else if (res->type == XPATH_NUMBER)
        r << QString::number(res->floatval);
    else if (res->type == XPATH_STRING)
        r << QString::fromUtf8(reinterpret_cast<const char*>(res->stringval));
    else if (res->type == XPATH_BOOLEAN)
        r << (res->boolval ? QStringLiteral("true") : QStringLiteral("false"));
    else if (res->nodesetval)
        for (int i = 0; i < res->nodesetval->nodeNr; ++i) {
            xmlChar* t = xmlNodeGetContent(res->nodesetval->nodeTab[i]);
            r << QString::fromUtf8(reinterpret_cast<const char*>(t));
            xmlFree(t);
        }
    xmlXPathFreeObject(res);
    xmlXPathFreeContext(ctx);
    xmlFreeDoc(doc);
    return r;
}

inline QString Cuenta(const QByteArray& xml, const std::string& ruta)
{
    return XPath(xml, ("count(" + ruta + ")").c_str()).value(0);
}

// A client with the tests' values of the namespaces the carriers give.
inline std::shared_ptr<soap::TClienteSoap> ClienteTransportista()
{
    auto c = std::make_shared<soap::TClienteSoap>();
    c->EspaciosNombres.insert(QStringLiteral("SerMRW.mrw"), QString::fromLatin1(kNsMrw));
    c->EspaciosNombres.insert(QStringLiteral("SerTOURLINE.servicio"), QString::fromLatin1(kNsTourline));
    return c;
}

// A literal request's envelope as its binding's operation writes the body: the record's
// element under its XML name in its namespace, through ClienteTransportista's slots.
template <class T> QByteArray SobreRegistro(const T& r, bool enmascarar = false)
{
    RegistrarBindingsSoap();
    const auto cliente = ClienteTransportista();
    return Sobre(
        [&](soap::TEscritor& e) {
            e.Abrir(e.Espacio(QLatin1String(T::kEspacio)), QLatin1String(T::kNombreXml));
            EscribirContenido(e, r);
            e.Cerrar();
        },
        enmascarar, *cliente);
}

// The local names of a record's children, in the order they are written.
template <class T> QStringList NombresHijos(const T& r)
{
    const QByteArray xml = SobreRegistro(r);
    QStringList nombres;
    const int n = Cuenta(xml, "/env:Envelope/env:Body/*/*").toInt();
    for (int i = 1; i <= n; ++i)
        nombres << XPath(xml, ("local-name(/env:Envelope/env:Body/*/*[" + std::to_string(i) + "])").c_str());
    return nombres;
}

// An answer envelope around a body text.
inline std::string SobreRespuesta(const std::string& cuerpo)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
           "<soap:Body>" + cuerpo + "</soap:Body></soap:Envelope>";
}

// An answer's body element read as a literal operation reads its result.
template <class T> T LeidoRegistro(const std::string& cuerpo)
{
    const auto doc = soap::TDocumentoXml::Leer(QByteArray::fromStdString(SobreRespuesta(cuerpo)), 0);
    T r;
    LeerContenido(doc.Raiz().Hijo("Body").Hijo(T::kNombreXml), r);
    return r;
}

inline std::string SobreFallo(const std::string& cadena, const std::string& detalle = {})
{
    return SobreRespuesta("<soap:Fault><faultcode>soap:Server</faultcode><faultstring>" + cadena +
                          "</faultstring><faultactor>urn:actor</faultactor>" +
                          (detalle.empty() ? std::string() : "<detail>" + detalle + "</detail>") +
                          "</soap:Fault>");
}

// The loopback server. Each request is recorded; the answer is the one set last. A slow
// answer waits `Espera` unless the server is being stopped.
class TServidorSoap
{
public:
    struct TPeticion {
        std::string Metodo, Ruta, Cuerpo;
        std::multimap<std::string, std::string> Cabeceras;
        std::string Cabecera(const std::string& nombre) const
        {
            for (const auto& [k, v] : Cabeceras)
                if (strcasecmp(k.c_str(), nombre.c_str()) == 0)
                    return v;
            return {};
        }
    };
    int Estado = 200;
    std::string Respuesta = SobreRespuesta("");
    std::chrono::milliseconds Espera{0};
    std::string TipoContenido = "text/xml; charset=utf-8";

    // Plain HTTP, or TLS with the given certificate and key files.
    explicit TServidorSoap(const std::string& certificado = {}, const std::string& clave = {})
    {
        if (certificado.empty())
            m_servidor = std::make_unique<httplib::Server>();
        else
            m_servidor = std::make_unique<httplib::SSLServer>(certificado.c_str(), clave.c_str());
        m_servidor->Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard bloqueo(m_cerrojo);
                m_peticiones.push_back({req.method, req.path, req.body,
                                        {req.headers.begin(), req.headers.end()}});
            }
            const auto fin = std::chrono::steady_clock::now() + Espera;
            while (!m_parando && std::chrono::steady_clock::now() < fin)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.status = Estado;
            res.set_content(Respuesta, TipoContenido);
        });
        m_puerto = m_servidor->bind_to_any_port("127.0.0.1");
        m_hilo = std::thread([this] { m_servidor->listen_after_bind(); });
        while (!m_servidor->is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~TServidorSoap()
    {
        m_parando = true;
        m_servidor->stop();
        m_hilo.join();
    }
    QString Url(const char* esquema = "http") const
    {
        return QStringLiteral("%1://127.0.0.1:%2/servicio").arg(QLatin1String(esquema)).arg(m_puerto);
    }
    std::vector<TPeticion> Peticiones() const
    {
        std::lock_guard bloqueo(m_cerrojo);
        return m_peticiones;
    }
    TPeticion Ultima() const
    {
        std::lock_guard bloqueo(m_cerrojo);
        return m_peticiones.empty() ? TPeticion{} : m_peticiones.back();
    }

private:
    std::unique_ptr<httplib::Server> m_servidor;
    std::thread m_hilo;
    int m_puerto = 0;
    std::atomic<bool> m_parando{false};
    mutable std::mutex m_cerrojo;
    std::vector<TPeticion> m_peticiones;
};

// A client that calls the fake: plain HTTP (loopback only), the fake's address, generous
// timeouts, and the namespace slots the peer gives set to the tests' values (slot, URI).
inline std::shared_ptr<soap::TClienteSoap>
ClienteFalso(const TServidorSoap& servidor, std::initializer_list<std::pair<const char*, const char*>> espacios = {},
             int tiempoLlamada = 10000)
{
    RegistrarBindingsSoap();
    auto c = std::make_shared<soap::TClienteSoap>();
    for (const auto& [slot, uri] : espacios)
        c->EspaciosNombres.insert(QLatin1String(slot), QString::fromLatin1(uri));
    c->PermitirHttp = true;
    c->URL = servidor.Url();
    c->TiempoConexion = 10000;
    c->TiempoLlamada = tiempoLlamada;
    return c;
}
