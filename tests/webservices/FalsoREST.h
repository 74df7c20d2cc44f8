#pragma once
// A loopback fake of a carrier's REST service: each path answers as told (404 otherwise) and
// every request is kept with its method, target, authorisation, content type and body.
#include "webservices/soap/SoapPrueba.h" // httplib with the definitions Debian built it with
#include <nlohmann/json.hpp>

#include <QString>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// An HTTP server on a free loopback port, its handlers set by the class that derives from it
// (whose destructor calls Parar first: the handlers use its members).
class TServidorHttpPrueba
{
public:
    ~TServidorHttpPrueba() { Parar(); }
    QString Url(const char* Ruta) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_puerto).arg(QLatin1String(Ruta));
    }

protected:
    void Escuchar()
    {
        m_puerto = m_servidor.bind_to_any_port("127.0.0.1");
        m_hilo = std::thread([this] { m_servidor.listen_after_bind(); });
        while (!m_servidor.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void Parar()
    {
        if (!m_hilo.joinable())
            return;
        m_servidor.stop();
        m_hilo.join();
    }
    httplib::Server m_servidor;

private:
    std::thread m_hilo;
    int m_puerto = 0;
};

class TFalsoREST : public TServidorHttpPrueba
{
public:
    struct TPeticion {
        std::string Metodo, Destino, Autorizacion, TipoContenido, Cuerpo;
        nlohmann::ordered_json Json() const { return nlohmann::ordered_json::parse(Cuerpo, nullptr, false); }
    };
    struct TRespuesta {
        int Estado = 200;
        std::string Cuerpo;
    };
    // The answer of each path (without the query); none: 404 with an empty body.
    std::map<std::string, TRespuesta> Respuestas;

    TFalsoREST()
    {
        auto atender = [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard b(m_cerrojo);
                m_peticiones.push_back({req.method, req.target, req.get_header_value("Authorization"),
                                        req.get_header_value("Content-Type"), req.body});
            }
            const auto r = Respuestas.find(req.path);
            res.status = r == Respuestas.end() ? 404 : r->second.Estado;
            if (r != Respuestas.end())
                res.set_content(r->second.Cuerpo, "application/json");
        };
        m_servidor.Get(".*", atender);
        m_servidor.Post(".*", atender);
        m_servidor.Delete(".*", atender);
        Escuchar();
    }
    ~TFalsoREST() { Parar(); }
    std::vector<TPeticion> Peticiones()
    {
        std::lock_guard b(m_cerrojo);
        return m_peticiones;
    }
    // The requests whose target begins with Ruta.
    std::vector<TPeticion> A(const std::string& Ruta)
    {
        std::vector<TPeticion> r;
        for (const auto& p : Peticiones())
            if (p.Destino.rfind(Ruta, 0) == 0)
                r.push_back(p);
        return r;
    }
    void Olvidar()
    {
        std::lock_guard b(m_cerrojo);
        m_peticiones.clear();
    }

private:
    std::mutex m_cerrojo;
    std::vector<TPeticion> m_peticiones;
};
