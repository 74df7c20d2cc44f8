// MRW's, TOURLINE's and CAPTOR's messages checked against something nobody here wrote: python3-zeep,
// given service descriptions written from the bindings' tables (mrw-transmenvio.wsdl, captor-savetablerow.wsdl,
// tourline-putexpedition.wsdl), builds the same envelopes, headers included, from the same
// values, names the same SOAPActions and decodes our canned label answer into the same texts.
#include "MRWPrueba.h"
#include "TOURLINEPrueba.h"
#include "webservices/soap/SerCAPTOR.h"
#include "platform/net/ServidoresPrueba.h"
#include "support/HerramientasExternas.h"
#include "support/TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace
{
// What referencia_zeep.py answers in `modo` for the message `xml`.
TResultadoHerramienta Zeep(const char* modo, const QByteArray& xml)
{
    // The folder object lives until the function returns, so the message file is still there while
    // the external tool reads it.
    TTempFolder carpeta;
    const QString ruta = carpeta.File(QStringLiteral("mensaje.xml"));
    QFile f(ruta);
    // If the file can't be created, the tool is not run and the caller gets a default result.
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(xml);
    // Closing writes out the buffered data before another process opens the file.
    f.close();
    return EjecutarHerramienta(
        kPython, {QStringLiteral(TARVELO_SOURCE_DIR "/tests/webservices/soap/referencia_zeep.py"),
                  QLatin1String(modo), ruta});
}

// Python exits with a nonzero code when the import raises. Each test asks this first, so a machine
// without the library skips the test instead of failing it.
bool SinZeep()
{
    return EjecutarHerramienta(kPython, {QStringLiteral("-c"), QStringLiteral("import zeep")})
               .Codigo != 0;
}
} // namespace

TEST(ReferenciaZeep, MRWTransmEnvioConAuthInfo)
{
    if (SinZeep())
        GTEST_SKIP() << "python3-zeep no está instalado";
    TServidorSoap servidor;
    RegistrarBindingsSoap();
    auto cliente = ClienteTransportista();
    // The test server is reached over plain HTTP, which the client refuses by default; clearing
    // the proxy makes the connection direct.
    cliente->PermitirHttp = true;
    cliente->Proxy.clear();
    servidor.Respuesta =
        SobreRespuesta(std::string("<TransmEnvioResponse xmlns=\"") + kNsMrw +
                       "\"><TransmEnvioResult><Estado>1</Estado></TransmEnvioResult>"
                       "</TransmEnvioResponse>");
    // The header must be added before the call, since it is part of the envelope that zeep
    // compares.
    cliente->Cabeceras.push_back(CabeceraMrw());
    // The result is ignored: what matters is the request the server has recorded.
    mrw::GetMRWEnvioSoap(false, servidor.Url(), cliente).TransmEnvio(EnvioMrw());
    const auto r = Zeep("mrw", QByteArray::fromStdString(servidor.Ultima().Cuerpo));
    EXPECT_EQ(r.Codigo, 0) << r.Salida.toStdString();
    // In this mode the tool prints the action that zeep works out, without quotes. The HTTP header
    // checked next carries the same action inside quotes.
    EXPECT_EQ(r.Salida.trimmed(), QString::fromLatin1(kNsMrw) + QStringLiteral("TransmEnvio"));
    EXPECT_EQ(servidor.Ultima().Cabecera("SOAPAction"),
              std::string("\"") + kNsMrw + "TransmEnvio\"");
}

TEST(ReferenciaZeep, TOURLINEPutExpeditionConAmbasCabecerasYEtiquetas)
{
    if (SinZeep())
        GTEST_SKIP() << "python3-zeep no está instalado";
    TServidorSoap servidor;
    RegistrarBindingsSoap();
    auto cliente = ClienteTransportista();
    cliente->PermitirHttp = true;
    cliente->Proxy.clear();
    servidor.Respuesta =
        SobreRespuesta(std::string("<PutExpedicionResponse xmlns=\"") + kNsTourline +
                       "\"><HasError>false</HasError></PutExpedicionResponse>");
    // Both credentials go into the client's headers before the call, so that they are in the
    // compared envelope.
    ConCabeceras(*cliente, QStringLiteral("tarvelo"), QStringLiteral("clave-tourline"));
    tl::GetIService1(false, servidor.Url(), cliente).PutExpedition(ExpedicionTourline());
    const auto r = Zeep("tourline", QByteArray::fromStdString(servidor.Ultima().Cuerpo));
    EXPECT_EQ(r.Codigo, 0) << r.Salida.toStdString();
    EXPECT_EQ(r.Salida.trimmed(),
              QString::fromLatin1(kNsTourline) + QStringLiteral("/IService1/PutExpedition"));

    // This answer never passes through the server: the same text is given to zeep and to our own
    // reader, and the two readings are compared.
    const std::string etiquetas = SobreRespuesta(
        std::string("<GetEtiquetaResponse xmlns=\"") + kNsTourline +
        "\"><HasError>false</HasError><Label xmlns:a=\"http://schemas.microsoft.com/2003/10/"
        "Serialization/Arrays\"><a:string>^XA uno</a:string><a:string>^XA dos</a:string></Label>"
        "</GetEtiquetaResponse>");
    const auto leidas = Zeep("tourline-etiqueta", QByteArray::fromStdString(etiquetas));
    ASSERT_EQ(leidas.Codigo, 0) << leidas.Salida.toStdString();
    // Our reader takes only the response element, so the envelope around it is cut off. The second
    // argument of substr is a length, hence the subtraction. The cut depends on SobreRespuesta
    // closing the body with the soap prefix.
    const auto nuestras = LeidoRegistro<tl::GetEtiquetaResponse>(
        etiquetas.substr(etiquetas.find("<GetEtiquetaResponse"),
                         etiquetas.find("</soap:Body>") - etiquetas.find("<GetEtiquetaResponse")));
    ASSERT_TRUE(nuestras.Label_);
    // The tool prints one label per line, so the sample labels must not contain line breaks.
    // Trimming removes the final newline, which would otherwise add an empty item.
    EXPECT_EQ(QString::fromUtf8(leidas.Salida).trimmed().split(QLatin1Char('\n')),
              QStringList(nuestras.Label_->begin(), nuestras.Label_->end()));
}

TEST(ReferenciaZeep, CAPTORSaveTableRowConDosColumnas)
{
    if (SinZeep())
        GTEST_SKIP() << "python3-zeep no está instalado";
    TServidorSoap servidor;
    RegistrarBindingsSoap();
    auto cliente = std::make_shared<soap::TClienteSoap>();
    cliente->PermitirHttp = true;
    cliente->Proxy.clear();
    servidor.Respuesta = SobreRespuesta("<SaveTableRowResponse xmlns=\"http://tempuri.org/\"><SaveTableRowResult>OK"
                                        "</SaveTableRowResult></SaveTableRowResponse>");
    std::vector<SerCAPTOR::Column> columnas(2);
    columnas[0].name_ = QStringLiteral("OF");
    columnas[0].value = QStringLiteral("2026/0001");
    columnas[1].name_ = QStringLiteral("Lote");
    // The second column has a name but a null value, so the comparison with zeep also covers how
    // an empty value is written.
    columnas[1].value = QString();
    SerCAPTOR::GetSaveDataSoap(false, servidor.Url(), cliente)
        .SaveTableRow(QStringLiteral("usuario"), QStringLiteral("01"), QStringLiteral("ORDENES"), columnas);
    const auto r = Zeep("captor", QByteArray::fromStdString(servidor.Ultima().Cuerpo));
    EXPECT_EQ(r.Codigo, 0) << r.Salida.toStdString();
    EXPECT_EQ(r.Salida.trimmed(), QStringLiteral("http://tempuri.org/SaveTableRow"));
}
