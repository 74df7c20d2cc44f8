// Calls to a service of python3-spyne on loopback, which validates every request against its
// own schema: our literal and wrapped requests pass it, and its answers and faults decode. The
// same server holds NACEX's three calls of the carrier client, with NACEX's unqualified schema.
#include "PruebaSpyne.h"
#include "SoapPrueba.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/ServidoresPrueba.h"
#include "webservices/soap/SerClsWSConsulta.h"
#include "webservices/soap/SerClsWSEntrada.h"
#include "webservices/soap/SerNACEX.h"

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
        s_listo = s_servidor->Iniciar(
            kPython,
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

    // NACEX's getter with no address: its path on the server as the client's host.
    static SerNACEX::nacexwsSEI Nacex()
    {
        auto c = Cliente();
        c->HostPorDefecto = QStringLiteral("http://127.0.0.1:%1").arg(s_puerto);
        return SerNACEX::GetnacexwsSEI(false, QString(), c);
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
    PruebaSpyne::ApplicationEnvuelta ifc =
        PruebaSpyne::GetApplicationEnvuelta(false, Url(), Cliente());
    EXPECT_EQ(ifc.Unir(QStringLiteral("-"), {QStringLiteral("a"), QStringLiteral("b<&>")}),
              QStringLiteral("a-b<&>"));
    EXPECT_EQ(ifc.Unir(QStringLiteral("-"), {}), QString());
}

TEST_F(Spyne, SuFalloSeLeeComoFallo)
{
    PruebaSpyne::ApplicationEnvuelta ifc =
        PruebaSpyne::GetApplicationEnvuelta(false, Url(), Cliente());
    try {
        ifc.Fallar(QStringLiteral("Motivo del fallo"));
        FAIL() << "sin fallo";
    } catch (const soap::ESoapFault& f) {
        EXPECT_EQ(f.Mensaje(), QStringLiteral("Motivo del fallo"));
        EXPECT_TRUE(f.Codigo().endsWith(QLatin1String("Client.Motivo")))
            << f.Codigo().toStdString();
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

TEST_F(Spyne, NacexRecibeLos83TextosEnOrden)
{
    std::vector<QString> textos;
    for (int i = 1; i <= 83; ++i)
        textos.push_back(i == 5 ? QString() : QStringLiteral("t%1").arg(i));
    textos[9] = QStringLiteral("Calle Ñandú 3 <b> & \"c\"");
    std::vector<QString> esperado{QStringLiteral("usuario"), QStringLiteral("83")};
    esperado.insert(esperado.end(), textos.begin(), textos.end());
    EXPECT_EQ(Nacex().putExpedicion(QStringLiteral("usuario"), QStringLiteral("cl4ve"), textos),
              esperado);
}

TEST_F(Spyne, NacexEtiquetaYAnulacionSeLeenEnUnicode)
{
    SerNACEX::nacexwsSEI ifc = Nacex();
    EXPECT_EQ(
        ifc.getEtiqueta(QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("0102/777"),
                        QStringLiteral("IMAGEN")),
        (std::vector<QString>{QStringLiteral("ETIQUETA 0102/777"), QStringLiteral("MODELO IMAGEN"),
                              QString(), QStringLiteral("FIN")}));
    // Its answers come in ISO-8859-1.
    EXPECT_EQ(ifc.cancelExpedicion(QStringLiteral("u"), QStringLiteral("p"),
                                   {QStringLiteral("0102/777"), QStringLiteral("0102/778")}),
              (std::vector<QString>{QStringLiteral("Expedición 0102/777 anulada con éxito"),
                                    QStringLiteral("Expedición 0102/778 anulada con éxito")}));
    EXPECT_TRUE(ifc.cancelExpedicion(QStringLiteral("u"), QStringLiteral("p"), {}).empty());
}

TEST_F(Spyne, NacexRechazaUnHijoCalificado)
{
    // Its schema is the unqualified one: a child in the service namespace is refused.
    THTTPClient http;
    http.ContentType = QByteArrayLiteral("text/xml; charset=utf-8");
    const QString url = QStringLiteral("http://127.0.0.1:%1/nacex_ws/soap").arg(s_puerto);
    const auto sobre = [](const char* hijo) {
        return QByteArray("<soap:Envelope "
                          "xmlns:soap='http://schemas.xmlsoap.org/soap/envelope/'><soap:Body>"
                          "<n:getEtiqueta xmlns:n='urn:soap/types'>") +
               hijo + "</n:getEtiqueta></soap:Body></soap:Envelope>";
    };
    EXPECT_TRUE(http.Post(url, sobre("<n:String_1>u</n:String_1>"))
                    .Content.contains("SchemaValidationError"));
    EXPECT_TRUE(http.Post(url, sobre("<String_1>u</String_1>")).Content.contains("ETIQUETA"));
}

// The bank gateway's entry and query services as spyne serves them from their operation table:
// each document travels there and back unchanged ("ñ" and "<" included), the entry service
// with an empty SOAP action and the query with "consultaOperaciones".
TEST_F(Spyne, PasarelaDelTPVVirtual)
{
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(s_puerto);
    THTTPClient http;
    const QString documento =
        QStringLiteral("<DATOSENTRADA><DS_MERCHANT_TITULAR>Nuñez & <Hijos></DS_MERCHANT_TITULAR>"
                       "</DATOSENTRADA>");
    EXPECT_EQ(SerClsWSEntrada::GetSerClsWSEntrada(false, base + "/sis/services/SerClsWSEntrada",
                                                  Cliente())
                  .trataPeticion(documento),
              documento);
    // SOAP 1.1 carries the header always: an empty action is no action.
    EXPECT_EQ(http.Get(base + "/accion").Content, "\"\"");
    EXPECT_EQ(SerClsWSConsulta::GetSerClsWSConsulta(
                  false, base + "/apl02/services/SerClsWSConsulta", Cliente())
                  .consultaOperaciones(documento),
              documento);
    EXPECT_EQ(http.Get(base + "/accion").Content, "\"consultaOperaciones\"");
}
