// XPO shipments against a loopback fake of its SOAP service: the booking request (cuts, the
// "0000.00" weights, the customer code), the refusal, and the label downloaded over HTTPS
// from the address its answer begins with (trusted and untrusted certificates).
#include "TransportistasSoapFixture.h"

#include "core/data/module/TModuloDatos.h"
#include "platform/net/ServidoresPrueba.h"
#include "support/TempFolder.h"

namespace
{
std::string RespuestaRegistroXpo(const std::string& codigo, const std::string& cuerpo)
{
    return SobreRespuesta("<Response_RegistraExpedicion xmlns=\"http://tempuri.org/\"><Codigo>" + codigo +
                          "</Codigo><Descripcion>Sin tarifa</Descripcion><ConsignmentID>XP77</ConsignmentID><Cuerpo>" +
                          cuerpo + "</Cuerpo></Response_RegistraExpedicion>");
}
} // namespace

class XPO : public TransportistasSoap
{
protected:
    void SetUp() override
    {
        TransportistasSoap::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Transportista(QStringLiteral("ProveedorServicio=XPO\r\nURL=") + falso.Url("/TTService.svc") +
                      "\r\nUsuario=tarvelo\r\nClaveAcceso=s3creta\r\nImpresora=LASER\r\n");
    }
    QString Reservar(const QString& etiqueta)
    {
        Ejecutar("UPDATE ALBARAN SET IdEnvio = '', SituacionEnvio = '' WHERE NumeroAlbaran = 10");
        return modulo.EnviarExpedicionTransportista(10, 4, 0, etiqueta);
    }
    QByteArray Registro()
    {
        const auto s = falso.Sobres("RegistraExpedicionRequest");
        return s.empty() ? QByteArray() : s.back();
    }
};

TEST_P(XPO, PeticionPesosYRechazo)
{
    const std::pair<double, const char*> pesos[] = {{1234.567, "1234.57"}, {0, "0000.00"}, {12.5, "0012.50"}};
    for (const auto& [v, t] : pesos)
        EXPECT_EQ(TMDServiciosWeb::PesoXPO(v), t) << v;

    Ejecutar("UPDATE PARAGENE SET Direccion = ?, CodigoPostal = '2073012345', DirecCorreoElectronico = ?",
             {QString(55, 'n'), QString(60, 'e') + ";otro@x"});
    ModuloDatos->ParamGeneralesAfterPost();
    Ejecutar("INSERT INTO PAIS (Codigo, CodigoPaisISO) VALUES ('PT', 'PTX')");
    Ejecutar("UPDATE ALBARAN SET CodigoPais = 'PT', Direccion = ? WHERE NumeroAlbaran = 10", {QString(51, 'd')});
    falso.Respuestas["RegistraExpedicionRequest"] = RespuestaRegistroXpo("400", "");
    EXPECT_EQ(Reservar("Peso=1234.567\r\nCodigoCliente=\r\nCodCliente=K9\r\nOrigenCodTienda=O1"), "Error: 400 - Sin tarifa");
    EXPECT_EQ(Nota(), ",");
    const QByteArray r = Registro();
    EXPECT_EQ(Uno(r, "RegistraExpedicionRequest/UserName"), "tarvelo");
    EXPECT_EQ(Uno(r, "RegistraExpedicionRequest/EnviarEmail"), "2");
    EXPECT_EQ(Uno(r, "RegistraExpedicionRequest/Email"), "");
    EXPECT_EQ(Uno(r, "RegistraExpedicionRequest/TipoRespuesta"), "3");
    EXPECT_EQ(Uno(r, "RegistraExpedicionRequest/TotalUnidadesManipulacion"), "2");
    EXPECT_EQ(Uno(r, "RegistraExpedicionRequest/PesoBruto"), "1234.57");
    EXPECT_EQ(Uno(r, "RegistraExpedicionRequest/PesoNeto"), "0000.00");
    EXPECT_EQ(Uno(r, "expedicion/CodCliente"), "K9");
    EXPECT_EQ(Uno(r, "expedicion/OrigenCodTienda"), "O1");
    // Long texts are cut, never refused.
    EXPECT_EQ(Uno(r, "expedicion/OrigenDireccion"), QString(50, 'n'));
    EXPECT_EQ(Uno(r, "expedicion/OrigenCP"), "20730123");
    EXPECT_EQ(Uno(r, "expedicion/OrigenEmail"), QString(50, 'e'));
    EXPECT_EQ(Uno(r, "expedicion/OrigenPais"), "ES");
    EXPECT_EQ(Uno(r, "expedicion/DestinoDireccion"), QString(50, 'd'));
    EXPECT_EQ(Uno(r, "expedicion/DestinoPais"), "PT");
    EXPECT_EQ(Uno(r, "expedicion/TipoDestino"), "1");
    EXPECT_EQ(Uno(r, "expedicion/Referencia"), "10");
    EXPECT_EQ(Uno(r, "expedicion/FechaExpedicion"), "15/07/2024");
    EXPECT_EQ(Uno(r, "expedicion/EnviarEtiquetasEmail"), "0");
    EXPECT_EQ(Uno(r, "expedicion/Peso"), "");
    EXPECT_EQ(Cuenta(r, "//*[local-name()='hazardous']"), "0");

    // A configured weight with either mark, and the note's figures without settings.
    for (const char* peso : {"Peso=12,5", "Peso=12.5"}) {
        Reservar(peso);
        EXPECT_EQ(Uno(Registro(), "RegistraExpedicionRequest/PesoBruto"), "0012.50") << peso;
    }
    Reservar("CodigoCliente=C1\r\nCodCliente=K9\r\nNumeroBultos=7");
    EXPECT_EQ(Uno(Registro(), "RegistraExpedicionRequest/PesoBruto"), "0007.50");
    EXPECT_EQ(Uno(Registro(), "RegistraExpedicionRequest/TotalUnidadesManipulacion"), "7");
    EXPECT_EQ(Uno(Registro(), "expedicion/CodCliente"), "C1");
}

TEST_P(XPO, EtiquetaDescargadaYAnulacionLocal)
{
    TV_REQUIERE_PROGRAMAS("openssl", "qpdf");
    TTempFolder carpeta;
    ASSERT_TRUE(CrearCertificado(carpeta.Path(), QStringLiteral("confianza")));
    ASSERT_TRUE(CrearCertificado(carpeta.Path(), QStringLiteral("ajeno")));
    const QString vacio = carpeta.File(QStringLiteral("vacio.pdf"));
    ASSERT_EQ(EjecutarHerramienta(QStringLiteral("qpdf"), {QStringLiteral("--empty"), vacio}).Codigo, 0);
    QFile archivo(vacio);
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    const QByteArray pdf = archivo.readAll();
    TServidorEtiquetas confiable(carpeta.File("confianza.pem"), carpeta.File("confianza.key"), pdf);
    TServidorEtiquetas ajeno(carpeta.File("ajeno.pem"), carpeta.File("ajeno.key"), pdf);
    modulo.AutoridadesDescargas = carpeta.File("confianza.pem");

    // Only the address before the markup is fetched.
    falso.Respuestas["RegistraExpedicionRequest"] =
        RespuestaRegistroXpo("201", " " + confiable.Url() + "&lt;br/&gt;&lt;a href=\"x\"&gt;PDF&lt;/a&gt;");
    EXPECT_EQ(Reservar({}), "");
    EXPECT_EQ(Nota(), "XP77,Correcta");
    EXPECT_EQ(Etiquetas(), "EtiquetaXPO,Etiqueta-XP77,PDF");
    ASSERT_EQ(impresos.size(), 1);
    EXPECT_EQ(impresos[0], "PDF:LASER:" + QString::fromLatin1(pdf));
    const QString descargado = carpeta.File(QStringLiteral("descargado.pdf"));
    QFile d(descargado);
    ASSERT_TRUE(d.open(QIODevice::WriteOnly));
    d.write(impresos[0].mid(QStringLiteral("PDF:LASER:").size()).toLatin1());
    d.close();
    EXPECT_EQ(EjecutarHerramienta(QStringLiteral("qpdf"), {QStringLiteral("--check"), descargado}).Codigo, 0);
    EXPECT_TRUE(esperas.contains(1000));

    // XPO cancels nothing: the note and its labels are cleared here only.
    EXPECT_TRUE(modulo.EliminarExpedicionTransportista(10, 4, "XP77").startsWith("Advertencia"));
    EXPECT_EQ(Nota(), ",");
    EXPECT_EQ(Etiquetas(), "");

    // An untrusted certificate: no label, the consignment recorded.
    falso.Respuestas["RegistraExpedicionRequest"] = RespuestaRegistroXpo("201", ajeno.Url());
    const QString r = Reservar({});
    EXPECT_TRUE(r.startsWith("Error: ")) << qPrintable(r);
    EXPECT_TRUE(r.endsWith("(expedición XP77 registrada en el transportista)")) << qPrintable(r);
    EXPECT_EQ(Nota(), "XP77,Correcta");
    EXPECT_EQ(Etiquetas(), "");
}

INSTANTIATE_FOR_ENGINES(XPO);
