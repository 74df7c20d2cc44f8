// DHL Express's messages checked against the carrier's published service description
// (tests/support/samples/dhl-express/): our request bodies and the test answers validate with
// xmllint against its six message schemas, and python3-zeep, loading it with the network
// refused, builds the same three requests from the same values and names the same SOAPActions.
// That description is an older edition: members it lacks are left unset here.
#include "DHLExpressPrueba.h"
#include "platform/net/ServidoresPrueba.h"
#include "support/HerramientasExternas.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace
{
const QString kWsdlDhl = QStringLiteral(TARVELO_SOURCE_DIR "/tests/support/samples/dhl-express/expressRateBook.wsdl");
const QString kScriptDhl = QStringLiteral(TARVELO_SOURCE_DIR "/tests/webservices/soap/referencia_dhl.py");

void GuardarDhl(const QString& ruta, const QByteArray& texto)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto);
}

// The body element of an envelope alone, as its own document.
QByteArray CuerpoDhl(const QByteArray& sobre)
{
    const auto doc = soap::TDocumentoXml::Leer(sobre, 0);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + doc.Raiz().Hijo("Body").Elementos().at(0).Xml();
}

TResultadoHerramienta ReferenciaDhl(const QStringList& argumentos)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(kPython, QStringList{kScriptDhl} + argumentos);
    TResultadoHerramienta r;
    if (!p.waitForStarted(10000))
        return r;
    p.waitForFinished(120000);
    r.Codigo = p.exitCode();
    r.Salida = p.readAll();
    return r;
}

bool ZeepDisponible()
{
    return EjecutarHerramienta(kPython, {QStringLiteral("-c"), QStringLiteral("import zeep")})
               .Codigo == 0;
}
} // namespace

TEST(DHLExpressReferencia, PeticionesYRespuestasValidanConLosEsquemasPublicados)
{
    TV_REQUIERE_PROGRAMAS("xmllint");
    TTempFolder carpeta;
    const std::vector<std::pair<QString, QByteArray>> cuerpos = {
        {QStringLiteral("crear.xml"), CuerpoDhl(SobreRegistro(EnvioDhl()))},
        {QStringLiteral("tarifa.xml"), CuerpoDhl(SobreRegistro(TarifaDhl()))},
        {QStringLiteral("borrar.xml"), CuerpoDhl(SobreRegistro(BorradoDhl()))},
        {QStringLiteral("creado.xml"),
         QByteArray::fromStdString(RespuestaEnvioDhl({{"0", "Success"}}, {PdfDhl(1000, 1), PdfDhl(1000, 2)}))},
        {QStringLiteral("rechazado.xml"), QByteArray::fromStdString(RespuestaEnvioDhl({{"1001", "Not available"}}, {}))},
        // The description allows one charges group per service.
        {QStringLiteral("tarifas.xml"), QByteArray::fromStdString(RespuestaTarifaDhl(1))},
        {QStringLiteral("borrado.xml"), QByteArray::fromStdString(RespuestaBorradoDhl(" code=\"0\""))},
    };
    QStringList argumentos{QStringLiteral("esquemas"), kWsdlDhl, carpeta.Path()};
    for (const auto& [nombre, texto] : cuerpos) {
        GuardarDhl(carpeta.File(nombre), texto);
        argumentos << carpeta.File(nombre);
    }
    const TResultadoHerramienta r = ReferenciaDhl(argumentos);
    EXPECT_EQ(r.Codigo, 0) << r.Salida.toStdString();
}

TEST(DHLExpressReferencia, ZeepConstruyeLasMismasPeticionesYAcciones)
{
    TV_REQUIERE(ZeepDisponible(), QStringLiteral("python3-zeep not installed"));
    TTempFolder carpeta;
    GuardarDhl(carpeta.File(QStringLiteral("crear.xml")), SobreRegistro(EnvioDhl()));
    GuardarDhl(carpeta.File(QStringLiteral("tarifa.xml")), SobreRegistro(TarifaDhl()));
    GuardarDhl(carpeta.File(QStringLiteral("borrar.xml")), SobreRegistro(BorradoDhl()));
    const soap::TInterfazSoap& i =
        soap::TRegistroSoap::Instancia().Interfaz(QStringLiteral("SerDHLExpressRateBook.gblExpressRateBook"));
    GuardarDhl(carpeta.File(QStringLiteral("acciones.txt")),
               QStringList{i.Accion(0), i.Accion(1), i.Accion(2)}.join(QLatin1Char('\n')).toUtf8());
    const TResultadoHerramienta r = ReferenciaDhl({QStringLiteral("zeep"), kWsdlDhl, carpeta.Path()});
    EXPECT_EQ(r.Codigo, 0) << r.Salida.toStdString();
}
