// The MES's row client against a loopback TLS fake of its service: what one row carries, the
// answers read as accepted or refused, and the failures that reach the caller.
#include "SoapPrueba.h"
#include "platform/net/ServidoresPrueba.h"
#include "support/TempFolder.h"
#include "webservices/soap/ClienteMES.h"
#include "webservices/soap/RegistroTraficoServicioWeb.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace
{
const char* const kNsMes = "http://tempuri.org/";

std::string RespuestaMes(const std::string& texto)
{
    return SobreRespuesta("<SaveTableRowResponse xmlns=\"http://tempuri.org/\"><SaveTableRowResult>" +
                          texto + "</SaveTableRowResult></SaveTableRowResponse>");
}

QStringList Nodos(const std::string& cuerpo, const std::string& ruta)
{
    return XPath(QByteArray::fromStdString(cuerpo), ruta.c_str());
}

struct TMesTls
{
    TTempFolder carpeta;
    std::unique_ptr<TServidorSoap> servidor;
    std::shared_ptr<soap::TClienteSoap> cliente;
    TDestinoMES destino{QString(), QStringLiteral("planificador"), QStringLiteral("EMP01")};

    TMesTls()
    {
        RegistrarBindingsSoap();
        if (!CrearCertificado(carpeta.Path(), QStringLiteral("mes")))
            return;
        servidor = std::make_unique<TServidorSoap>(carpeta.File(QStringLiteral("mes.pem")).toStdString(),
                                                   carpeta.File(QStringLiteral("mes.key")).toStdString());
        cliente = Cliente();
    }

    // A client trusting the fake's certificate, going to it without a proxy.
    std::shared_ptr<soap::TClienteSoap> Cliente() const
    {
        auto c = std::make_shared<soap::TClienteSoap>();
        c->CAFile = carpeta.File(QStringLiteral("mes.pem"));
        c->Proxy.clear();
        c->HostPorDefecto = servidor->Url("https").section(QLatin1Char('/'), 0, 2);
        return c;
    }
};
} // namespace

// One row: user, company, table name and the columns in their order, to the service's path
// with its action; "OK" in any case or nothing is accepted, any other answer returned as it is.
TEST(ClienteMES, UnaFilaYLasRespuestasDelMES)
{
    TMesTls mes;
    ASSERT_TRUE(mes.servidor);
    const QVector<std::pair<QString, QString>> columnas = {
        {QStringLiteral("code"), QStringLiteral("A-1")},
        {QStringLiteral("description"), QStringLiteral("Eje ñ")},
        {QStringLiteral("code2"), QString()}};

    struct TCaso { std::string respuesta; QString resultado; };
    const TCaso casos[] = {{"OK", QString()}, {"ok", QString()}, {"Ok", QString()}, {"", QString()},
                           {"Referencia duplicada", QStringLiteral("Referencia duplicada")}};
    for (const TCaso& caso : casos) {
        mes.servidor->Respuesta = RespuestaMes(caso.respuesta);
        EXPECT_EQ(GrabarDatosMES(mes.destino, QStringLiteral("ManufacturingReference"), columnas, mes.cliente),
                  caso.resultado)
            << caso.respuesta;
    }

    const auto peticion = mes.servidor->Ultima();
    EXPECT_EQ(peticion.Ruta, "/captor/webservices/public/savedata.asmx");
    EXPECT_EQ(peticion.Cabecera("SOAPAction"), "\"http://tempuri.org/SaveTableRow\"");
    EXPECT_NE(peticion.Cabecera("Content-Type").find("utf-8"), std::string::npos);
    const std::string raiz = "/*[local-name()='Envelope']/*[local-name()='Body']/*[local-name()='SaveTableRow']";
    EXPECT_EQ(Nodos(peticion.Cuerpo, "namespace-uri(" + raiz + ")"), QStringList{QLatin1String(kNsMes)});
    EXPECT_EQ(Nodos(peticion.Cuerpo, raiz + "/*[local-name()='user']"), QStringList{QStringLiteral("planificador")});
    EXPECT_EQ(Nodos(peticion.Cuerpo, raiz + "/*[local-name()='company']"), QStringList{QStringLiteral("EMP01")});
    EXPECT_EQ(Nodos(peticion.Cuerpo, raiz + "/*[local-name()='tableName']"),
              QStringList{QStringLiteral("ManufacturingReference")});
    const std::string col = raiz + "/*[local-name()='columnValues']/*[local-name()='Column']";
    EXPECT_EQ(Nodos(peticion.Cuerpo, col + "/*[local-name()='name']"),
              (QStringList{QStringLiteral("code"), QStringLiteral("description"), QStringLiteral("code2")}));
    EXPECT_EQ(Nodos(peticion.Cuerpo, col + "/*[local-name()='value']"),
              (QStringList{QStringLiteral("A-1"), QStringLiteral("Eje ñ"), QString()}));

    // A row without columns sends an empty array.
    mes.servidor->Respuesta = RespuestaMes("OK");
    EXPECT_EQ(GrabarDatosMES(mes.destino, QStringLiteral("ManufacturingOrder"), {}, mes.cliente), QString());
    const std::string cuerpo = mes.servidor->Ultima().Cuerpo;
    EXPECT_EQ(Nodos(cuerpo, "count(" + raiz + "/*[local-name()='columnValues'])"), QStringList{QStringLiteral("1")});
    EXPECT_EQ(Nodos(cuerpo, "count(" + col + ")"), QStringList{QStringLiteral("0")});
}

// "LogActivado=SI": each row's request and answer go to files of their own in the traffic log
// folder, as sent (UTF-8 with a byte-order mark, CR LF lines); without it no folder is made.
TEST(ClienteMES, ElTraficoSeRegistraSoloSiSePide)
{
    TMesTls mes;
    ASSERT_TRUE(mes.servidor);
    TTempFolder registro;
    const QString carpeta = registro.File(QStringLiteral("LogTransportistas"));
    FijarCarpetaRegistroTrafico(carpeta);
    mes.servidor->Respuesta = RespuestaMes("OK");
    const QVector<std::pair<QString, QString>> columnas = {{QStringLiteral("manufacturingOrder"), QStringLiteral("10")}};
    EXPECT_EQ(GrabarDatosMES(mes.destino, QStringLiteral("ManufacturingOrder"), columnas, mes.cliente), QString());
    EXPECT_FALSE(QDir(carpeta).exists());

    TDestinoMES conRegistro = mes.destino;
    conRegistro.RegistrarTrafico = true;
    EXPECT_EQ(GrabarDatosMES(conRegistro, QStringLiteral("ManufacturingOrder"), columnas, mes.cliente), QString());
    const QStringList envios = QDir(carpeta).entryList({QStringLiteral("MES_Envio_ManufacturingOrder_*.xml")});
    const QStringList respuestas = QDir(carpeta).entryList({QStringLiteral("MES_Respuesta_ManufacturingOrder_*.xml")});
    ASSERT_EQ(envios.size(), 1) << qPrintable(QDir(carpeta).entryList().join(' '));
    ASSERT_EQ(respuestas.size(), 1);
    EXPECT_EQ(envios[0].size(), QStringLiteral("MES_Envio_ManufacturingOrder_20261230104512345.xml").size());
    QFile envio(carpeta + '/' + envios[0]);
    ASSERT_TRUE(envio.open(QIODevice::ReadOnly));
    const QByteArray texto = envio.readAll();
    EXPECT_TRUE(texto.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(texto.contains("<manufacturingOrder>") || texto.contains(">manufacturingOrder<")) << texto.constData();
    QFile respuesta(carpeta + '/' + respuestas[0]);
    ASSERT_TRUE(respuesta.open(QIODevice::ReadOnly));
    EXPECT_TRUE(respuesta.readAll().contains("SaveTableRowResult"));
    // The client's hooks are its own again after the call.
    EXPECT_FALSE(mes.cliente->AlEnviar);
    EXPECT_FALSE(mes.cliente->AlRecibir);
    FijarCarpetaRegistroTrafico(QString());
}

// What the caller must hear of: a SOAP fault, a server nobody listens on, a certificate it does
// not trust, plain HTTP and a missing address.
TEST(ClienteMES, LosFallosLleganAlLlamador)
{
    TMesTls mes;
    ASSERT_TRUE(mes.servidor);
    mes.servidor->Estado = 500;
    mes.servidor->Respuesta = SobreFallo("Tabla desconocida");
    EXPECT_THROW(GrabarDatosMES(mes.destino, QStringLiteral("X"), {}, mes.cliente), soap::ESoapFault);

    auto cerrado = mes.Cliente();
    cerrado->HostPorDefecto = QStringLiteral("https://127.0.0.1:%1").arg(PuertoLibre());
    try {
        GrabarDatosMES(mes.destino, QStringLiteral("X"), {}, cerrado);
        ADD_FAILURE() << "no falló";
    } catch (const soap::ESoapTransporte& e) {
        EXPECT_TRUE(e.NoLlegoAlServidor());
    }

    auto sinConfianza = mes.Cliente();
    sinConfianza->CAFile = QStringLiteral(TARVELO_SOURCE_DIR "/tests/webservices/soap/vacio.dtd");
    EXPECT_THROW(GrabarDatosMES(mes.destino, QStringLiteral("X"), {}, sinConfianza), soap::ESoapTransporte);

    TDestinoMES http = mes.destino;
    http.Url = QStringLiteral("http://127.0.0.1:1/captor/webservices/public/savedata.asmx");
    EXPECT_THROW(GrabarDatosMES(http, QStringLiteral("X"), {}, mes.cliente), soap::ESoap);

    auto sinHost = std::make_shared<soap::TClienteSoap>();
    EXPECT_THROW(GrabarDatosMES(mes.destino, QStringLiteral("X"), {}, sinHost), soap::ESoapTransporte);
}
