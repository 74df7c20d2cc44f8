// Calls to a service of python3-spyne on loopback, which validates every request against its
// own schema: our literal and wrapped requests pass it, and its answers and faults decode.
#include "PruebaSpyne.h"
#include "SoapPrueba.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/ServidoresPrueba.h"

#include <gtest/gtest.h>

class Spyne : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        RegistrarBindingsPrueba();
        PruebaSpyne::RegistrarPruebaSpyne();
        s_puerto = PuertoLibre();
        s_servidor = new TServidorPrueba;
        s_listo = s_servidor->Iniciar(kPython,
                                      {QStringLiteral(TARVELO_SOURCE_DIR "/tests/webservices/soap/servidor_spyne.py"),
                                       QString::number(s_puerto)},
                                      "LISTO", s_puerto);
    }
    static void TearDownTestSuite()
    {
        delete s_servidor;
        s_servidor = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(s_listo) << s_servidor->Salida().constData(); }

    static QString Url() { return QStringLiteral("http://127.0.0.1:%1/").arg(s_puerto); }
    static std::shared_ptr<soap::TClienteSoap> Cliente()
    {
        auto c = std::make_shared<soap::TClienteSoap>();
        c->PermitirHttp = true; // loopback only
        c->TiempoLlamada = 20000;
        return c;
    }

    static inline TServidorPrueba* s_servidor = nullptr;
    static inline int s_puerto = 0;
    static inline bool s_listo = false;
};

TEST_F(Spyne, UnaOperacionLiteralConUnRegistro)
{
    PruebaSpyne::Application ifc = PruebaSpyne::GetApplication(false, Url(), Cliente());
    PruebaSpyne::Paquete p;
    p.Referencia = QStringLiteral("R-1 ñ");
    p.Peso = 21;
    const PruebaSpyne::PesarResponse r = ifc.Pesar(p);
    EXPECT_EQ(r.Referencia, QStringLiteral("R-1 ñ"));
    EXPECT_EQ(r.Peso, 42);
}

TEST_F(Spyne, UnaOperacionEnvueltaConUnaListaDeTextos)
{
    PruebaSpyne::ApplicationEnvuelta ifc = PruebaSpyne::GetApplicationEnvuelta(false, Url(), Cliente());
    EXPECT_EQ(ifc.Unir(QStringLiteral("-"), {QStringLiteral("a"), QStringLiteral("b<&>")}), QStringLiteral("a-b<&>"));
    EXPECT_EQ(ifc.Unir(QStringLiteral("-"), {}), QString());
}

TEST_F(Spyne, SuFalloSeLeeComoFallo)
{
    PruebaSpyne::ApplicationEnvuelta ifc = PruebaSpyne::GetApplicationEnvuelta(false, Url(), Cliente());
    try {
        ifc.Fallar(QStringLiteral("Motivo del fallo"));
        FAIL() << "sin fallo";
    } catch (const soap::ESoapFault& f) {
        EXPECT_EQ(f.Mensaje(), QStringLiteral("Motivo del fallo"));
        EXPECT_TRUE(f.Codigo().endsWith(QLatin1String("Client.Motivo"))) << f.Codigo().toStdString();
    }
}

TEST_F(Spyne, SuValidacionMuerde)
{
    // The same operation with an element its schema does not have is refused: the passes above
    // are its schema's word.
    THTTPClient http;
    http.ContentType = QByteArrayLiteral("text/xml; charset=utf-8");
    const THTTPResponse r = http.Post(
        Url(), "<soap:Envelope xmlns:soap='http://schemas.xmlsoap.org/soap/envelope/'><soap:Body>"
               "<t:Unir xmlns:t='urn:tarvelo:prueba:spyne'><t:otro>x</t:otro></t:Unir>"
               "</soap:Body></soap:Envelope>");
    EXPECT_TRUE(r.Content.contains("SchemaValidationError")) << r.Content.constData();
}
