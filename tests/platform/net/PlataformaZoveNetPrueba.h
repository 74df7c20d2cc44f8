#pragma once
// The loopback Zove Net platform (servidor_zove_net.py) for the tests of the client and of the
// areas that send through it: started once with its own certificate, prepared and read back
// through its control calls, and installed as TbcZNE's platform with that certificate trusted.

#include "ServidoresPrueba.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/TClienteZoveNet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

class TPlataformaZoveNetPrueba {
public:
    static inline const QString kUsuario = QStringLiteral("B95000001");
    static inline const QString kClave = QStringLiteral("clave-Secreta-77");

    // One platform for a whole test suite (certificate and interpreter start once): started by
    // the suite's SetUpTestSuite, ended by its TearDownTestSuite; null when it did not start.
    static void IniciarCompartida()
    {
        Compartida() = std::make_unique<TPlataformaZoveNetPrueba>();
        if (!Compartida()->Iniciar())
            Compartida().reset();
    }
    static void TerminarCompartida() { Compartida().reset(); }
    static std::unique_ptr<TPlataformaZoveNetPrueba>& Compartida()
    {
        static std::unique_ptr<TPlataformaZoveNetPrueba> plataforma;
        return plataforma;
    }

    bool Iniciar()
    {
        m_puerto = PuertoLibre();
        return CrearCertificado(m_carpeta.Path(), QStringLiteral("servidor")) &&
               m_servidor.Iniciar(kPython,
                                  {QStringLiteral(TARVELO_SOURCE_DIR "/tests/platform/net/servidor_zove_net.py"),
                                   QString::number(m_puerto), CA(), m_carpeta.File("servidor.key"), kUsuario,
                                   kClave},
                                  "LISTO", m_puerto);
    }
    QString Url() const { return QStringLiteral("https://127.0.0.1:%1/api").arg(m_puerto); }
    QString CA() const { return m_carpeta.File("servidor.pem"); }
    TAccesoZoveNet Acceso(const QString& clave = kClave) const { return {Url(), kUsuario, clave}; }

    // Installs the client as TbcZNE's platform, trusting this server (and its time-outs).
    void Instalar(int TiempoRespuesta = 20000) const
    {
        const QString ca = CA();
        InstalarPlataformaZoveNet([ca, TiempoRespuesta](const TAccesoZoveNet& a) -> std::unique_ptr<IPlataformaZoveNet> {
            auto c = std::make_unique<TClienteZoveNet>(a);
            c->CAFile = ca;
            c->ConnectionTimeout = 10000;
            c->ResponseTimeout = TiempoRespuesta;
            return c;
        });
    }

    // Replaces what the platform holds besides the documents sent to it (see the script).
    void Preparar(const QJsonObject& datos) const { Control("POST", "/__preparar", QJsonDocument(datos).toJson()); }
    // The requests since the last Preparar.
    QJsonArray Registro() const
    {
        return QJsonDocument::fromJson(Control("GET", "/__registro", {}).Content).object().value("peticiones").toArray();
    }
    QByteArray Salida() const { return m_servidor.Salida(); }

private:
    THTTPResponse Control(const QByteArray& metodo, const QString& ruta, const QByteArray& cuerpo) const
    {
        THTTPClient c;
        c.CAFile = CA();
        c.ContentType = "application/json";
        return c.Execute(metodo, QStringLiteral("https://127.0.0.1:%1").arg(m_puerto) + ruta, cuerpo);
    }

    TTempFolder m_carpeta;
    TServidorPrueba m_servidor;
    int m_puerto = 0;
};

// A fixture over Base whose suite shares one loopback platform; a test finding it not started
// fails at its set-up instead of talking to nothing.
template <class Base>
class TConPlataformaZoveNet : public Base
{
protected:
    static void SetUpTestSuite() { TPlataformaZoveNetPrueba::IniciarCompartida(); }
    static void TearDownTestSuite() { TPlataformaZoveNetPrueba::TerminarCompartida(); }
    static TPlataformaZoveNetPrueba& Plataforma() { return *TPlataformaZoveNetPrueba::Compartida(); }

    void SetUp() override
    {
        Base::SetUp();
        if (Base::IsSkipped() || Base::HasFatalFailure())
            return;
        ASSERT_TRUE(TPlataformaZoveNetPrueba::Compartida()) << "the loopback Zove Net platform did not start";
    }
};
