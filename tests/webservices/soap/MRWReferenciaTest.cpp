// MRW's TransmEnvio checked against something nobody here wrote: python3-zeep, given a service
// description written from the binding's tables (mrw-transmenvio.wsdl), builds the same
// envelope, AuthInfo header included, from the same values, and names the same SOAPAction.
#include "MRWPrueba.h"
#include "platform/net/ServidoresPrueba.h"
#include "support/HerramientasExternas.h"
#include "support/TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(MRWReferencia, ZeepConstruyeElMismoSobreConAuthInfo)
{
    if (EjecutarHerramienta(kPython, {QStringLiteral("-c"), QStringLiteral("import zeep")})
            .Codigo != 0)
        GTEST_SKIP() << "python3-zeep no está instalado";
    TServidorSoap servidor;
    RegistrarBindingsSoap();
    auto cliente = ClienteCarrier();
    cliente->PermitirHttp = true;
    cliente->Proxy.clear();
    servidor.Respuesta =
        SobreRespuesta(std::string("<TransmEnvioResponse xmlns=\"") + kNsMrw +
                       "\"><TransmEnvioResult><Estado>1</Estado></TransmEnvioResult>"
                       "</TransmEnvioResponse>");
    cliente->Cabeceras.push_back(CabeceraMrw());
    mrw::GetMRWEnvioSoap(false, servidor.Url(), cliente).TransmEnvio(EnvioMrw());

    TTempFolder carpeta;
    const QString sobre = carpeta.File(QStringLiteral("transmenvio.xml"));
    QFile f(sobre);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(servidor.Ultima().Cuerpo));
    f.close();
    const auto r = EjecutarHerramienta(
        kPython,
        {QStringLiteral(TARVELO_SOURCE_DIR "/tests/webservices/soap/referencia_mrw.py"), sobre});
    EXPECT_EQ(r.Codigo, 0) << r.Salida.toStdString();
    EXPECT_EQ(r.Salida.trimmed(), QString::fromLatin1(kNsMrw) + QStringLiteral("TransmEnvio"));
    EXPECT_EQ(servidor.Ultima().Cabecera("SOAPAction"),
              std::string("\"") + kNsMrw + "TransmEnvio\"");
}
