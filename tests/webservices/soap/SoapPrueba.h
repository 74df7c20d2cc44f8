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
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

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
// with the prefixes env, xsi, s, t, w, so, wsse and wsu; "count(...)" answers its number.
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
        {"wsse", kNsSecext}, {"wsu", kNsUtility}};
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

// An answer envelope around a body text.
inline std::string SobreRespuesta(const std::string& cuerpo)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
           "<soap:Body>" + cuerpo + "</soap:Body></soap:Envelope>";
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
            res.set_content(Respuesta, "text/xml; charset=utf-8");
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
