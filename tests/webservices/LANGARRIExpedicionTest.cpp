// LANGARRI shipments against a loopback fake of its SOAP service: the 58 texts in order, the
// error lines, the carrier's note number and barcode, the PDF labels at their positions and the
// exact "OK" of the deletion.
#include "TransportistasSoapFixture.h"

#include "core/data/module/TModuloDatos.h"

namespace
{
// The same address goes into the carrier settings as SerLANGARRI.servicio and into the fake's
// answers. It ends in a slash because the expected SOAPAction is this text with the operation name
// put straight after it.
const char* const kNsLangarriPrueba = "http://langarri.prueba.test/";

// Pastes the result in unescaped, so the same helper serves an XML document, which becomes child
// elements, and a bare text such as "OK". The text passed in must therefore be well-formed XML
// content.
std::string RespuestaLangarri(const std::string& operacion, const std::string& resultado)
{
    return SobreRespuesta("<" + operacion + "Response xmlns=\"" + kNsLangarriPrueba + "\"><" + operacion + "Result>" +
                          resultado + "</" + operacion + "Result></" + operacion + "Response>");
}

// An accepted booking: ControlErrores is there but empty, Albaran ends up as the note's shipment
// number and CodigoBarras as its IdEtiquetasEnvio. Otro stands between the two, so code that took
// the second child for the barcode would store "x".
const std::string kAltaLangarri =
    "<R><ControlErrores/><DatosAlbaran><Albaran>L-900</Albaran><Otro>x</Otro><CodigoBarras>CB9</CodigoBarras>"
    "</DatosAlbaran></R>";
} // namespace

class LANGARRI : public TransportistasSoap
{
protected:
    void SetUp() override
    {
        TransportistasSoap::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so it has
        // to be asked for here before the carrier is configured.
        if (IsSkipped() || HasFatalFailure())
            return;
        Transportista(QStringLiteral("ProveedorServicio=LANGARRI\r\nURL=") + falso.Url("/ws.asmx") +
                      "\r\nUsuario=tarvelo\r\nClaveAcceso=s3creta\r\nSerLANGARRI.servicio=" + kNsLangarriPrueba +
                      "\r\nImpresora=LASER\r\n");
    }
    // Fills the argument texts without sending anything. Positions count from 0 here, while the
    // XPath checks on the envelope count from 1: the packages are [33] here and *[34] there.
    std::vector<QString> Argumentos(const QString& etiqueta, double importe = 0)
    {
        std::vector<QString> a(58);
        modulo.ObtenerDatosEnvioLANGARRI(etiqueta, "tarvelo", a, importe, 10, "s3creta");
        return a;
    }
    // Blanks the shipment columns of note 10 before booking, so what Nota() shows afterwards was
    // written by this call alone. The labels already stored stay. Returns the module's text, empty
    // on success.
    QString Reservar(const QString& etiqueta, double importe = 0)
    {
        Ejecutar("UPDATE ALBARAN SET IdEnvio = '', IdEtiquetasEnvio = '', SituacionEnvio = '' WHERE NumeroAlbaran = 10");
        return modulo.EnviarExpedicionTransportista(10, 4, importe, etiqueta);
    }
};

TEST_P(LANGARRI, LosCincuentaYOchoTextos)
{
    // One 55-character address and one 20-digit telephone are longer than their fields: the checks
    // below expect 50 characters at position 13 and 15 at position 29.
    Ejecutar("UPDATE PARAGENE SET Direccion = ?", {QString(55, 'd')});
    ModuloDatos->ParamGeneralesAfterPost();
    Ejecutar("UPDATE CLIENTE SET Telefono = ? WHERE Codigo = 1", {QStringLiteral("12345678901234567890")});
    // Rows with no settings text show the values used when the settings are silent, such as 2
    // packages and 7.5 kilos. An empty Peso counts as not given, so wKIL=4,25 is used and becomes
    // "4.25". "3,0" becomes "3.0": the comma is changed, but the number is not reformatted. The
    // amount is sent just for TotalAlbaran, and Retorno is case-sensitive, so "si" gives "N".
    const struct {
        const char* Etiqueta;
        double Importe;
        int Posicion;
        const char* Esperado;
    } casos[] = {
        {"", 0, 33, "2"},
        {"wBUL=2", 0, 33, "2"},
        {"NumeroBultos=3,0", 0, 33, "3.0"},
        {"", 0, 34, "7.5"},
        {"Peso=\r\nwKIL=4,25", 0, 34, "4.25"},
        {"Reembolso=TotalAlbaran", 1234.5, 43, "1234.5"},
        {"wREEMB=TotalAlbaran", 1234.5, 43, "1234.5"},
        {"Reembolso=Otro", 1234.5, 43, ""},
        {"Retorno=SI", 0, 40, "S"},
        {"Retorno=si", 0, 40, "N"},
        {"", 0, 40, "N"},
        {"", 0, 41, "P"},
        {"wPDBIDO=X", 0, 41, "X"},
        {"CodigoCliente=\r\nwCODCliente=C7", 0, 0, "C7"},
        {"TipoServicio=24", 0, 2, "24"},
        {"", 0, 3, "10"},
        {"", 0, 4, "15/07/2024"},
        {"", 0, 29, "123456789012345"},
        {"", 0, 55, "S"},
        {"", 0, 56, "tarvelo"},
        {"", 0, 57, "s3creta"},
        {"", 0, 1, ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Argumentos(c.Etiqueta, c.Importe)[c.Posicion], c.Esperado) << c.Etiqueta << " " << c.Posicion;
    EXPECT_EQ(Argumentos({})[13], QString(50, 'd'));

    // Without packages: refused before any call.
    for (const char* etiqueta : {"NumeroBultos=0", "wBUL=0"})
        EXPECT_EQ(Reservar(etiqueta), "Error: No se ha especificado la cantidad de Bultos.") << etiqueta;
    // With no count in the settings the note's own column decides, so a zero there must be refused
    // as well.
    Ejecutar("UPDATE ALBARAN SET NumeroBultos = 0 WHERE NumeroAlbaran = 10");
    EXPECT_EQ(Reservar({}), "Error: No se ha especificado la cantidad de Bultos.");
    EXPECT_TRUE(falso.Peticiones().empty());

    // The envelope carries the 58 texts in their order.
    falso.Respuestas["GrabarEnvio"] = RespuestaLangarri("GrabarEnvio", kAltaLangarri);
    falso.Respuestas["EtiquetaEnvio"] = RespuestaLangarri("EtiquetaEnvio", "<R/>");
    // The label answer here is a document without any Imagen64, which is no error: the booking
    // still returns an empty text.
    ASSERT_EQ(Reservar("wBUL=2\r\nRetorno=SI"), "");
    const QByteArray s = falso.Sobres("GrabarEnvio").back();
    EXPECT_EQ(Cuenta(s, "/env:Envelope/env:Body/*/*"), "58");
    EXPECT_EQ(XPath(s, "local-name(/env:Envelope/env:Body/*/*[34])"), QStringList{"wBUL"});
    EXPECT_EQ(XPath(s, "/env:Envelope/env:Body/*/*[34]"), QStringList{"2"});
    EXPECT_EQ(XPath(s, "/env:Envelope/env:Body/*/*[41]"), QStringList{"S"});
    EXPECT_EQ(XPath(s, "local-name(/env:Envelope/env:Body/*/*[58])"), QStringList{"wClave"});
    // The first request of the test is this booking, which also confirms that the refusals above
    // sent nothing.
    EXPECT_EQ(falso.Peticiones().front().Accion, "\"" + std::string(kNsLangarriPrueba) + "GrabarEnvio\"");
}

TEST_P(LANGARRI, AltaEtiquetasYBorrado)
{
    falso.Respuestas["GrabarEnvio"] = RespuestaLangarri("GrabarEnvio", kAltaLangarri);
    // Two labels with a different element between them. The number in the stored names is the
    // position among all the children, hence 0 and 2 and not 0 and 1.
    falso.Respuestas["EtiquetaEnvio"] = RespuestaLangarri(
        "EtiquetaEnvio", "<R><Imagen64>" + QByteArray("%PDF-0").toBase64().toStdString() + "</Imagen64><Otro/><Imagen64>" +
                             QByteArray("%PDF-2").toBase64().toStdString() + "</Imagen64></R>");
    EXPECT_EQ(Reservar({}), "");
    EXPECT_EQ(Nota(), "L-900,Correcta");
    EXPECT_EQ(Leer("SELECT IdEtiquetasEnvio FROM ALBARAN WHERE NumeroAlbaran = 10").toString(), "CB9");
    EXPECT_EQ(Etiquetas(), "EtiquetaLANGARRI0,0Etiqueta-L-900,PDF;EtiquetaLANGARRI2,2Etiqueta-L-900,PDF");
    // The labels are printed decoded from base64, in the order of the answer, on the printer the
    // settings name.
    EXPECT_EQ(impresos, QStringList({"PDF:LASER:%PDF-0", "PDF:LASER:%PDF-2"}));
    const QByteArray e = falso.Sobres("EtiquetaEnvio").back();
    EXPECT_EQ(Uno(e, "Envelope/Body/EtiquetaEnvio/wAlbaran"), "L-900");
    EXPECT_EQ(Uno(e, "Envelope/Body/EtiquetaEnvio/wReferenciaAlbaran"), "10");

    // Refusals leave the note as it was.
    const struct {
        std::string Resultado;
        QString Esperado;
    } fallos[] = {
        {"<R><ControlErrores><E>CP erróneo</E><E>Sin kilos</E></ControlErrores>"
         "<DatosAlbaran><Albaran>L-1</Albaran></DatosAlbaran></R>",
         "Error: CP erróneo\r\nSin kilos\r\n"},
        {"<R><ControlErrores/></R>", "Error: LANGARRI no ha devuelto el número de albarán."},
    };
    // The first answer carries two errors and also a note number: the errors win, each ended by CR
    // LF, and L-1 is not stored. The second has neither an error nor a number, and the missing
    // number is itself a failure.
    for (const auto& f : fallos) {
        falso.Respuestas["GrabarEnvio"] = RespuestaLangarri("GrabarEnvio", f.Resultado);
        EXPECT_EQ(Reservar({}), f.Esperado);
        // Nota() joins the shipment number and its state with a comma, so a lone comma means both
        // are empty.
        EXPECT_EQ(Nota(), ",");
    }
    // A label answer that is no document: the shipment stays recorded.
    falso.Respuestas["GrabarEnvio"] = RespuestaLangarri("GrabarEnvio", kAltaLangarri);
    falso.Respuestas["EtiquetaEnvio"] = RespuestaLangarri("EtiquetaEnvio", "");
    EXPECT_EQ(Reservar({}), "Error: La respuesta de LANGARRI no es un único documento XML. (expedición L-900 "
                            "registrada en el transportista)");
    // The number has to be kept although the call returned an error, because the shipment exists
    // at the carrier and the deletion below needs it.
    EXPECT_EQ(Nota(), "L-900,Correcta");

    // The deletion succeeds only on exactly "OK".
    for (const char* r : {"ok", "OK más texto"}) {
        // Any other answer is taken as the carrier's error text and handed back with a CR LF, even
        // when it begins with "OK".
        falso.Respuestas["BorrarEnvio"] = RespuestaLangarri("BorrarEnvio", r);
        EXPECT_EQ(modulo.EliminarExpedicionTransportista(10, 4, "L-900"), QString("Error: ") + r + "\r\n");
        EXPECT_EQ(Nota(), "L-900,Correcta");
    }
    falso.Respuestas["BorrarEnvio"] = RespuestaLangarri("BorrarEnvio", "OK");
    EXPECT_EQ(modulo.EliminarExpedicionTransportista(10, 4, "L-900"), "");
    // A confirmed deletion empties the note's shipment columns and removes the stored labels,
    // which date from the first booking under the same number L-900.
    EXPECT_EQ(Nota(), ",");
    EXPECT_EQ(Etiquetas(), "");
    const QByteArray b = falso.Sobres("BorrarEnvio").back();
    EXPECT_EQ(Uno(b, "Envelope/Body/BorrarEnvio/wAlbaran"), "L-900");
    EXPECT_EQ(Uno(b, "Envelope/Body/BorrarEnvio/wUsuario"), "tarvelo");
}

// TEST_P bodies run once per parameter of an instantiation; without this line the suite would have
// no parameters to run with.
INSTANTIATE_FOR_ENGINES(LANGARRI);
