// XPO shipments against a loopback fake of its SOAP service: the booking request (cuts, the
// "0000.00" weights, the customer code), the refusal, and the label downloaded over HTTPS
// from the address its answer begins with (trusted and untrusted certificates).
#include "TransportistasSoapFixture.h"

#include "core/data/module/TModuloDatos.h"

namespace
{
// Only the code and the body vary: the description is fixed at "Sin tarifa" and the consignment at
// XP77, so a refusal and a booking are told apart by the code alone. The body goes into the XML as
// given, so a caller that wants markup inside it must pass it already escaped.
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
        // A skip or a fatal failure inside the base SetUp only returns from that function, so it
        // is checked here before the fake's address is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The carrier's settings are "name=value" lines ended by CRLF. The URL points at the
        // loopback fake, and the printer name LASER comes back later in the printed entry
        // "PDF:LASER:...".
        Transportista(QStringLiteral("ProveedorServicio=XPO\r\nURL=") + falso.Url("/TTService.svc") +
                      "\r\nUsuario=tarvelo\r\nClaveAcceso=s3creta\r\nImpresora=LASER\r\n");
    }
    QString Reservar(const QString& etiqueta)
    {
        // Clears the shipment id and state of note 10, so that each booking starts from an
        // unbooked note even after an earlier call in the same test has filled them.
        Ejecutar("UPDATE ALBARAN SET IdEnvio = '', SituacionEnvio = '' WHERE NumeroAlbaran = 10");
        return modulo.EnviarExpedicionTransportista(10, 4, 0, etiqueta);
    }
    QByteArray Registro()
    {
        // The fake keeps the envelopes it received; the last one belongs to the latest Reservar.
        // With none received the result is empty, and the field checks fail instead of reading
        // past the end.
        const auto s = falso.Sobres("RegistraExpedicionRequest");
        return s.empty() ? QByteArray() : s.back();
    }
};

TEST_P(XPO, PeticionPesosYRechazo)
{
    // "0000.00" as Python's format writes it.
    const std::initializer_list<double> pesos = {1234.567, 0, 12.5, 7.005, 99999.999};
    // Width 7 counts the point and the decimals and pads with zeros: 12.5 gives "0012.50". It is a
    // minimum, so 99999.999 rounds up to "100000.00" and grows to nine characters.
    const QStringList python = ComoPython("format(x, '07.2f')", pesos);
    // value() gives an empty text when the list is short, so these two asserts stop the test if
    // Python returned nothing, before the loop compares against blanks.
    ASSERT_EQ(python.value(0), "1234.57");
    ASSERT_EQ(python.value(1), "0000.00");
    for (size_t i = 0; i < pesos.size(); ++i)
        EXPECT_EQ(TMDServiciosWeb::PesoXPO(pesos.begin()[i]), python.value(int(i))) << pesos.begin()[i];

    // Each text is longer than its field takes: 55 letters for 50, ten digits of postcode for
    // eight, and an address list whose first entry alone has 60 characters.
    Ejecutar("UPDATE PARAGENE SET Direccion = ?, CodigoPostal = '2073012345', DirecCorreoElectronico = ?",
             {QString(55, 'n'), QString(60, 'e') + ";otro@x"});
    ModuloDatos->ParamGeneralesAfterPost();
    Ejecutar("INSERT INTO PAIS (Codigo, CodigoPaisISO) VALUES ('PT', 'PTX')");
    Ejecutar("UPDATE ALBARAN SET CodigoPais = 'PT', Direccion = ? WHERE NumeroAlbaran = 10", {QString(51, 'd')});
    falso.Respuestas["RegistraExpedicionRequest"] = RespuestaRegistroXpo("400", "");
    // The error joins the answer's code and description. The empty CodigoCliente does not count as
    // a customer code, so CodCliente=K9 is the one sent.
    EXPECT_EQ(Reservar("Peso=1234.567\r\nCodigoCliente=\r\nCodCliente=K9\r\nOrigenCodTienda=O1"), "Error: 400 - Sin tarifa");
    // Id and state are both empty: a refused booking leaves nothing recorded on the note.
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
        // Comma and point must be read as the same decimal mark, so both texts give 12.5 and
        // travel as "0012.50".
        Reservar(peso);
        EXPECT_EQ(Uno(Registro(), "RegistraExpedicionRequest/PesoBruto"), "0012.50") << peso;
    }
    // With both codes filled, CodigoCliente wins over CodCliente. NumeroBultos replaces the note's
    // count of 2, while the weight, not configured here, falls back to the note's 7.5.
    Reservar("CodigoCliente=C1\r\nCodCliente=K9\r\nNumeroBultos=7");
    EXPECT_EQ(Uno(Registro(), "RegistraExpedicionRequest/PesoBruto"), "0007.50");
    EXPECT_EQ(Uno(Registro(), "RegistraExpedicionRequest/TotalUnidadesManipulacion"), "7");
    EXPECT_EQ(Uno(Registro(), "expedicion/CodCliente"), "C1");
}

TEST_P(XPO, EtiquetaDescargadaYAnulacionLocal)
{
    TV_REQUIERE_PROGRAMAS("openssl", "qpdf");
    TEtiquetasHttps h;
    ASSERT_TRUE(h.Preparar());
    // The downloads are checked against this authority: the server Confiable passes with it and
    // Ajeno does not.
    modulo.AutoridadesDescargas = h.Autoridad;

    // Only the address before the markup is fetched.
    falso.Respuestas["RegistraExpedicionRequest"] =
        RespuestaRegistroXpo("201", " " + h.Confiable->Url() + "&lt;br/&gt;&lt;a href=\"x\"&gt;PDF&lt;/a&gt;");
    // The body decodes to a space, the address and then a <br/> with a link. The space and
    // everything from the first "<" must be dropped for the download to succeed. An empty result
    // means success.
    EXPECT_EQ(Reservar({}), "");
    EXPECT_EQ(Nota(), "XP77,Correcta");
    EXPECT_EQ(Etiquetas(), "EtiquetaXPO,Etiqueta-XP77,PDF");
    ASSERT_EQ(impresos.size(), 1);
    EXPECT_EQ(impresos[0], "PDF:LASER:" + QString::fromLatin1(h.Pdf));
    EXPECT_TRUE(h.PdfValido(impresos[0]));
    EXPECT_TRUE(esperas.contains(1000));

    // XPO cancels nothing: the note and its labels are cleared here only.
    EXPECT_TRUE(modulo.EliminarExpedicionTransportista(10, 4, "XP77").startsWith("Advertencia"));
    EXPECT_EQ(Nota(), ",");
    EXPECT_EQ(Etiquetas(), "");

    // An untrusted certificate: no label, the consignment recorded.
    falso.Respuestas["RegistraExpedicionRequest"] = RespuestaRegistroXpo("201", h.Ajeno->Url());
    // The booking itself succeeds and only the download fails, so the error must carry the
    // consignment number and the note must keep it. The labels were emptied by the cancellation
    // above, so an empty list here proves that none was stored.
    const QString r = Reservar({});
    EXPECT_TRUE(r.startsWith("Error: ")) << qPrintable(r);
    EXPECT_TRUE(r.endsWith("(expedición XP77 registrada en el transportista)")) << qPrintable(r);
    EXPECT_EQ(Nota(), "XP77,Correcta");
    EXPECT_EQ(Etiquetas(), "");
}

// The TEST_P bodies run only through this instantiation, once for each engine it supplies.
INSTANTIATE_FOR_ENGINES(XPO);
