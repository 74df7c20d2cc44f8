// ASM shipments against a loopback fake of its SOAP service: the shipment document (escaped
// values, the fixed texts, Movil and Email only for services 74 and 76), the answer check,
// numbered labels, the identifiers written to the note and the cancellation document.
#include "TransportistasSoapFixture.h"

#include "core/data/module/TModuloDatos.h"

namespace
{
const char* const kNsAsmPrueba = "http://asm.prueba.test/";

// An answer of GrabaServicios or Anula: its result holds one document whose first child is `envio`.
std::string RespuestaAsm(const std::string& operacion, const std::string& envio)
{
    // Servicios declares no xmlns of its own, so it inherits the namespace of the Response
    // element.
    return SobreRespuesta("<" + operacion + "Response xmlns=\"" + kNsAsmPrueba + "\"><" + operacion + "Result>" +
                          "<Servicios>" + envio + "</Servicios></" + operacion + "Result></" + operacion + "Response>");
}

// errores and referencias go in as raw XML, so callers pass whole elements; etiquetas are plain
// label bytes, encoded to base64 here. The fixed E77, U-1 and B-1 are the identifiers the tests
// later look for in the note.
std::string EnvioAsm(const std::string& resultado, const std::string& errores, const std::vector<std::string>& etiquetas,
                     const std::string& referencias)
{
    std::string e = "<Envio codexp=\"E77\" uid=\"U-1\" codbarras=\"B-1\"><Resultado return=\"" + resultado + "\"/>";
    e += "<Errores>" + errores + "</Errores><Etiquetas>";
    for (const auto& t : etiquetas)
        e += "<Etiqueta>" + QByteArray::fromStdString(t).toBase64().toStdString() + "</Etiqueta>";
    return e + "</Etiquetas><Referencias><Referencia tipo=\"C\">10</Referencia>" + referencias + "</Referencias></Envio>";
}
} // namespace

class ASM : public TransportistasSoap
{
protected:
    void SetUp() override
    {
        TransportistasSoap::SetUp();
        // A skip or fatal failure inside the base SetUp returns only from that function, so it has
        // to be checked here before the database is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        Asm();
        // These two values are what the Movil and Email checks expect back.
        Ejecutar("UPDATE CLIENTE SET Telefono = '943111222', DirecCorreoElectronico = 'compras@cliente.test' "
                 "WHERE Codigo = 1");
        Ejecutar("UPDATE PARAGENE SET RazonSocial = 'Talleres Tarvelo', Poblacion = 'Azpeitia'");
        // The row was changed by direct SQL, so the data module's after-post handler is called by
        // hand.
        ModuloDatos->ParamGeneralesAfterPost();
    }
    // Can be called again in mid-test to change the user; the requests that follow carry the new
    // one as uidcliente.
    void Asm(const QString& usuario = QStringLiteral("cli-1"))
    {
        Transportista("ProveedorServicio=ASM\r\nURL=" + falso.Url("/b2b.asmx") + "\r\nUsuario=" + usuario +
                      "\r\nSerASM.servicio=" + kNsAsmPrueba + "\r\nImpresora=ZEBRA\r\n");
    }
    // The document GrabaServicios carried, as its own text.
    QByteArray Documento()
    {
        // Takes the latest request, so a test must read it before its next Reservar; empty when
        // none was sent.
        const auto s = falso.Sobres("GrabaServicios");
        return s.empty() ? QByteArray() : s.back();
    }
    QString Reservar(const QString& etiqueta)
    {
        // Blanking the note first gives each call a fresh start, and lets a test that finds these
        // columns still empty conclude that a refused shipment wrote nothing.
        Ejecutar("UPDATE ALBARAN SET IdEnvio = '', IdEtiquetasEnvio = '', SituacionEnvio = '' WHERE NumeroAlbaran = 10");
        return modulo.EnviarExpedicionTransportista(10, 4, 0, etiqueta);
    }
};

TEST_P(ASM, DocumentoDelEnvio)
{
    falso.Respuestas["GrabaServicios"] = RespuestaAsm("GrabaServicios", EnvioAsm("0", "", {}, ""));
    struct Caso {
        const char* Servicio;
        // True when the document must carry both Movil and Email.
        bool ConMovil;
    } casos[] = {{"74", true}, {"76", true}, {"1", false}};
    for (const Caso& c : casos) {
        ASSERT_EQ(Reservar(QString("TipoServicio=") + c.Servicio + "\r\nTipoEnvio=3\r\nPeso=2,5"), "") << c.Servicio;
        const QByteArray d = Documento();
        EXPECT_EQ(Uno(d, "Envelope/Body/GrabaServicios/docIn/Servicios/Envio/Servicio"), c.Servicio);
        // An empty list means the element is absent, not present with empty text.
        EXPECT_EQ(En(d, "Servicios/Envio/Destinatario/Movil"), c.ConMovil ? QStringList{"943111222"} : QStringList{});
        EXPECT_EQ(En(d, "Servicios/Envio/Destinatario/Email"),
                  c.ConMovil ? QStringList{"compras@cliente.test"} : QStringList{});
    }
    // The loop ends with service 1, so the checks from here on read that shipment's document.
    const QByteArray d = Documento();
    EXPECT_EQ(XPath(d, "//*[local-name()='Servicios']/@uidcliente"), QStringList{"cli-1"});
    EXPECT_EQ(XPath(d, "namespace-uri(//*[local-name()='Servicios'])"), QStringList{kNsAsmPrueba});
    // One empty string: the attribute is there, with no value.
    EXPECT_EQ(XPath(d, "//*[local-name()='Envio']/@codbarras"), QStringList{""});
    EXPECT_EQ(Uno(d, "Envio/Fecha"), "15/07/2024");
    EXPECT_EQ(Uno(d, "Envio/Horario"), "3");
    EXPECT_EQ(Uno(d, "Envio/Bultos"), "2");
    // A configured weight goes as written.
    EXPECT_EQ(Uno(d, "Envio/Peso"), "2,5");
    EXPECT_EQ(Uno(d, "Remite/Nombre"), "Talleres Tarvelo");
    // SetUp stores the town without a trailing blank, yet the document carries one; the comparison
    // is exact.
    EXPECT_EQ(Uno(d, "Remite/Poblacion"), "Azpeitia ");
    // The fixed texts as they stand.
    const QString texto = modulo.ObtenerDatosEnvioASM("TipoServicio=1", "u", 10, "urn:asm");
    EXPECT_TRUE(texto.startsWith("<Servicios uidcliente=\"u\" xmlns=\"urn:asm\"><Envio codbarras=\"\"><Fecha>")) << qPrintable(texto);
    EXPECT_TRUE(texto.contains("<Poblacion>Azpeitia </Poblacion><Pais>34</Pais>"));
    EXPECT_TRUE(texto.endsWith("<Etiqueta tipo=\"PDF\"></Etiqueta></DevuelveAdicionales></Envio></Servicios>"));
    // The recipient's country goes as letters, while the sender's is the fixed 34.
    EXPECT_EQ(Uno(d, "Destinatario/Pais"), "ES");
    EXPECT_EQ(XPath(d, "//*[local-name()='Referencia']/@tipo"), QStringList{"C"});
    EXPECT_EQ(Uno(d, "Referencias/Referencia"), "10");
    EXPECT_EQ(XPath(d, "//*[local-name()='DevuelveAdicionales']/*[local-name()='Etiqueta']/@tipo"), QStringList{"PDF"});
    EXPECT_EQ(falso.Peticiones().back().Accion, "\"" + std::string(kNsAsmPrueba) + "GrabaServicios\"");

    // The note's weight with the decimal comma; values that would reshape the document are escaped.
    Asm("a\"b&<c>]]>");
    ASSERT_EQ(Reservar("TipoServicio=1\r\nTipoEtiqueta=E\"P<L"), "");
    const QByteArray e = Documento();
    EXPECT_EQ(Uno(e, "Envio/Peso"), "7,5");
    EXPECT_EQ(XPath(e, "//*[local-name()='Servicios']/@uidcliente"), QStringList{"a\"b&<c>]]>"});
    EXPECT_EQ(XPath(e, "//*[local-name()='DevuelveAdicionales']/*/@tipo"), QStringList{"E\"P<L"});

    // Not a whole number: refused before any call.
    const size_t llamadas = falso.Peticiones().size();
    for (const char* servicio : {"", "x"})
        EXPECT_TRUE(Reservar(QString("TipoServicio=") + servicio).startsWith("Error: ")) << servicio;
    ASSERT_EQ(Leer("SELECT COUNT(*) FROM ALBARAN WHERE NumeroAlbaran = 10 AND IdEnvio = ''").toInt(), 1);
    // Reservar does not reset NumeroBultos, so the zero is still there when it sends.
    Ejecutar("UPDATE ALBARAN SET NumeroBultos = 0 WHERE NumeroAlbaran = 10");
    EXPECT_EQ(Reservar("TipoServicio=1"), "Error: No se ha especificado la cantidad de Bultos.");
    EXPECT_EQ(falso.Peticiones().size(), llamadas);
}

TEST_P(ASM, EtiquetasIdentificadoresYRespuestas)
{
    // Two text labels, numbered from 0; the "N" reference completes the identifiers.
    falso.Respuestas["GrabaServicios"] =
        RespuestaAsm("GrabaServicios", EnvioAsm("0", "<Error>aviso</Error>", {"^XA1^XZ", "^XA2^XZ"},
                                                "<Referencia tipo=\"N\">N-5</Referencia>"));
    // Result 0 decides success: the "aviso" line in Errores does not turn it into an error.
    EXPECT_EQ(Reservar("TipoServicio=1\r\nTipoEtiqueta=EPL"), "");
    EXPECT_EQ(Nota(), "E77,Correcta");
    // uid, codbarras and then the "N" reference; the "C" reference, 10, is left out.
    EXPECT_EQ(Leer("SELECT IdEtiquetasEnvio FROM ALBARAN WHERE NumeroAlbaran = 10").toString(), "U-1,B-1,N-5");
    // The number appears twice, at the end of the first name and at the start of the second,
    // followed by the shipment's E77.
    EXPECT_EQ(Etiquetas(), "EtiquetaASM0,0Etiqueta-E77,TXT;EtiquetaASM1,1Etiqueta-E77,TXT");
    EXPECT_EQ(impresos, QStringList({"TXT:ZEBRA:^XA1^XZ", "TXT:ZEBRA:^XA2^XZ"}));

    // No type: PDF labels; without the "N" reference two parts.
    Ejecutar("DELETE FROM BLOBTAB");
    // Emptied along with BLOBTAB so that the next checks see only the second shipment's label.
    impresos.clear();
    falso.Respuestas["GrabaServicios"] = RespuestaAsm("GrabaServicios", EnvioAsm("0", "", {"%PDF-a"}, ""));
    EXPECT_EQ(Reservar("TipoServicio=1"), "");
    EXPECT_EQ(Leer("SELECT IdEtiquetasEnvio FROM ALBARAN WHERE NumeroAlbaran = 10").toString(), "U-1,B-1");
    EXPECT_EQ(Etiquetas(), "EtiquetaASM0,0Etiqueta-E77,PDF");
    EXPECT_EQ(impresos, QStringList({"PDF:ZEBRA:%PDF-a"}));

    // A failed result: its error lines, or just "Error: "; the note untouched.
    const struct {
        std::string Respuesta;
        // Each error line ends in CRLF, the last one too: "Mal CP" and "Sin peso" give "Error: Mal
        // CP\r\nSin peso\r\n". The last two cases have no Envio under Servicios, and two root
        // elements instead of one.
        QString Esperado;
    } fallos[] = {
        {RespuestaAsm("GrabaServicios", EnvioAsm("1", "<E>Mal CP</E><E>Sin peso</E>", {}, "")),
         "Error: Mal CP\r\nSin peso\r\n"},
        {RespuestaAsm("GrabaServicios", EnvioAsm("1", "", {}, "")), "Error: "},
        {SobreRespuesta(std::string("<GrabaServiciosResponse xmlns=\"") + kNsAsmPrueba +
                        "\"><GrabaServiciosResult><Servicios/></GrabaServiciosResult></GrabaServiciosResponse>"),
         "Error: La respuesta de ASM no trae el envío."},
        {SobreRespuesta(std::string("<GrabaServiciosResponse xmlns=\"") + kNsAsmPrueba +
                        "\"><GrabaServiciosResult><A/><B/></GrabaServiciosResult></GrabaServiciosResponse>"),
         "Error: La respuesta de ASM no es un único documento XML."},
    };
    for (const auto& f : fallos) {
        falso.Respuestas["GrabaServicios"] = f.Respuesta;
        EXPECT_EQ(Reservar("TipoServicio=1"), f.Esperado);
        EXPECT_EQ(Nota(), ",");
    }
}

TEST_P(ASM, Anulacion)
{
    Ejecutar("UPDATE ALBARAN SET IdEnvio = 'E77', SituacionEnvio = 'Correcta' WHERE NumeroAlbaran = 10");
    Etiqueta("10", "EtiquetaASM0", "0Etiqueta-E77");
    Etiqueta("10", "EtiquetaASM1", "1Etiqueta-E77");
    // A near miss: E7 is a prefix of E77, so a loose match on the shipment would delete this label
    // as well.
    Etiqueta("10", "EtiquetaASMX", "0Etiqueta-E7");
    // Any result but 0 used here is a refusal: 1 when shipping, 2 when cancelling.
    falso.Respuestas["Anula"] = RespuestaAsm("Anula", "<Envio><Resultado return=\"2\"/><Errores><E>No anulable</E></Errores></Envio>");
    EXPECT_EQ(modulo.EliminarExpedicionTransportista(10, 4, "E77"), "Error: No anulable\r\n");
    EXPECT_EQ(Nota(), "E77,Correcta");
    const QByteArray a = falso.Sobres("Anula").back();
    EXPECT_EQ(XPath(a, "//*[local-name()='Servicios']/@uidcliente"), QStringList{"cli-1"});
    // Unlike the shipment, the cancellation document has no namespace. namespace-uri also gives ""
    // when nothing matches, so the uidcliente check before it is what proves the element exists.
    EXPECT_EQ(XPath(a, "namespace-uri(//*[local-name()='Servicios'])"), QStringList{""});
    // The shipment code travels only as an attribute; not(node()) requires Envio to have no
    // content.
    EXPECT_EQ(XPath(a, "//*[local-name()='Servicios']/*[local-name()='Envio' and not(node())]/@codigo"),
              QStringList{"E77"});
    EXPECT_EQ(falso.Peticiones().back().Accion, "\"" + std::string(kNsAsmPrueba) + "Anula\"");

    // No Errores element this time: result 0 is enough to clear the note and delete its labels.
    falso.Respuestas["Anula"] = RespuestaAsm("Anula", "<Envio><Resultado return=\"0\"/></Envio>");
    EXPECT_EQ(modulo.EliminarExpedicionTransportista(10, 4, "E77"), "");
    EXPECT_EQ(Nota(), ",");
    EXPECT_EQ(Etiquetas(), "EtiquetaASMX,0Etiqueta-E7,TXT");
}

// TEST_P only defines the tests; they run through this instantiation.
INSTANTIATE_FOR_ENGINES(ASM);
