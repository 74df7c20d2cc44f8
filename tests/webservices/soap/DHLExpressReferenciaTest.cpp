// DHL Express's messages checked against the carrier's published service description
// (tests/support/samples/dhl-express/): our request bodies and the test answers validate with
// xmllint against its six message schemas, and python3-zeep, loading it with the network
// refused, builds the same three requests from the same values and names the same SOAPActions.
// That description is an older edition: members it lacks are left unset here.
#include "DHLExpressPrueba.h"
#include "EsquemasPrueba.h"

TEST(DHLExpressReferencia, PeticionesYRespuestasValidanConLosEsquemasPublicados)
{
    TV_REQUIERE_PROGRAMAS("xmllint");
    TTempFolder carpeta;
    const std::vector<std::pair<QString, QByteArray>> cuerpos = {
        {QStringLiteral("crear.xml"), CuerpoDelSobre(SobreRegistro(EnvioDhl()))},
        {QStringLiteral("tarifa.xml"), CuerpoDelSobre(SobreRegistro(TarifaDhl()))},
        {QStringLiteral("borrar.xml"), CuerpoDelSobre(SobreRegistro(BorradoDhl()))},
        {QStringLiteral("creado.xml"),
         QByteArray::fromStdString(RespuestaEnvioDhl({{"0", "Success"}}, {PdfDhl(1000, 1), PdfDhl(1000, 2)}))},
        {QStringLiteral("rechazado.xml"), QByteArray::fromStdString(RespuestaEnvioDhl({{"1001", "Not available"}}, {}))},
        // The description allows one charges group per service.
        {QStringLiteral("tarifas.xml"), QByteArray::fromStdString(RespuestaTarifaDhl(1))},
        {QStringLiteral("borrado.xml"), QByteArray::fromStdString(RespuestaBorradoDhl(" code=\"0\""))},
    };
    QStringList argumentos{QStringLiteral("esquemas"), kWsdlDhl, carpeta.Path()};
    for (const auto& [nombre, texto] : cuerpos) {
        GuardarPrueba(carpeta.File(nombre), texto);
        argumentos << carpeta.File(nombre);
    }
    const TResultadoHerramienta r = ReferenciaDhl(argumentos);
    EXPECT_EQ(r.Codigo, 0) << r.Salida.toStdString();
}

TEST(DHLExpressReferencia, ZeepConstruyeLasMismasPeticionesYAcciones)
{
    TV_REQUIERE(ZeepDisponible(), QStringLiteral("python3-zeep not installed"));
    TTempFolder carpeta;
    GuardarPrueba(carpeta.File(QStringLiteral("crear.xml")), SobreRegistro(EnvioDhl()));
    GuardarPrueba(carpeta.File(QStringLiteral("tarifa.xml")), SobreRegistro(TarifaDhl()));
    GuardarPrueba(carpeta.File(QStringLiteral("borrar.xml")), SobreRegistro(BorradoDhl()));
    const soap::TInterfazSoap& i =
        soap::TRegistroSoap::Instancia().Interfaz(QStringLiteral("SerDHLExpressRateBook.gblExpressRateBook"));
    GuardarPrueba(carpeta.File(QStringLiteral("acciones.txt")),
               QStringList{i.Accion(0), i.Accion(1), i.Accion(2)}.join(QLatin1Char('\n')).toUtf8());
    const TResultadoHerramienta r = ReferenciaDhl({QStringLiteral("zeep"), kWsdlDhl, carpeta.Path()});
    EXPECT_EQ(r.Codigo, 0) << r.Salida.toStdString();
}
