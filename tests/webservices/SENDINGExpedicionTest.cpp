// SENDING shipments against a loopback fake of its SOAP service: the shipment file inside its
// CDATA wrapper, the number cut from the answer, ZPL labels, PDF labels downloaded over HTTPS
// from a loopback server (trusted and untrusted certificates) and the cancellation.
#include "TransportistasSoapFixture.h"

#include "core/data/module/TModuloDatos.h"

namespace
{
// Also given to the module in the settings, so requests and replies share it.
const char* const kNsSendingPrueba = "http://sending.prueba.test/";

// The text goes in unescaped, so callers must pass nothing that would break the XML. The return
// element carries no prefix and no namespace.
std::string RespuestaSending(const std::string& operacion, const std::string& texto)
{
    return SobreRespuesta("<ns2:" + operacion + "Response xmlns:ns2=\"" + kNsSendingPrueba + "\"><return>" + texto +
                          "</return></ns2:" + operacion + "Response>");
}

// The shipment file a call carried: its CDATA sections joined, as its own document.
QByteArray Fichero(const QByteArray& sobre)
{
    // value(0) gives an empty string when the element is missing, which then fails the wrapper
    // test below.
    QString t = XPath(sobre, "/env:Envelope/env:Body/*/fichero").value(0);
    // The markers are still there after the envelope has been parsed, so they travel as text. A
    // file without them gives an empty result, which the tests treat as a failure.
    if (!t.startsWith("<![CDATA[") || !t.endsWith("]]>"))
        return {};
    // The opening marker has 9 characters and the closing one 3, hence 9 and 12. A "]]>" inside
    // the file has to be split over two sections, and the replacement joins it again.
    return t.mid(9, t.size() - 12).replace("]]]]><![CDATA[>", "]]>").toUtf8();
}

} // namespace

// Sets up a SENDING account whose label service already answers with ZPL, so most tests only have
// to supply the shipment's answer. Reservar clears the note and sends it; FicheroEnviado then
// recovers the file carried by the last shipment call.
class SENDING : public TransportistasSoap
{
protected:
    void SetUp() override
    {
        TransportistasSoap::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Transportista(QStringLiteral("ProveedorServicio=SENDING\r\nURL=") + falso.Url("/ws_clientes") +
                      "\r\nUsuario=C-33\r\nClaveAcceso=s3creta\r\nSerSENDING.servicio=" + kNsSendingPrueba +
                      "\r\nImpresora=ZEBRA\r\n");
        falso.Respuestas["etiquetarExpedicionZPL"] = RespuestaSending("etiquetarExpedicionZPL", "^XA\n^FDS^XZ\n");
    }
    // Both columns start empty, so "," afterwards means that a refused send wrote nothing.
    QString Reservar(const QString& etiqueta)
    {
        Ejecutar("UPDATE ALBARAN SET IdEnvio = '', SituacionEnvio = '' WHERE NumeroAlbaran = 10");
        return modulo.EnviarExpedicionTransportista(10, 4, 0, etiqueta);
    }
    // Returns the last file sent, whichever send that was. A test must first assert that its own
    // send worked, or it may read the file of an earlier one.
    QByteArray FicheroEnviado()
    {
        const auto s = falso.Sobres("entrada_expediciones");
        return s.empty() ? QByteArray() : Fichero(s.back());
    }
};

TEST_P(SENDING, FicheroDelEnvio)
{
    // Values at or just past the limits: the 40-letter name passes whole, the address is cut from
    // 61 to 60, the postcode from 10 to 9 and the tax number from 17 to 16.
    Ejecutar("UPDATE PARAGENE SET RazonSocial = ?, Direccion = ?, CodigoPostal = '2073012345', CIF = ?",
             {QString(40, 'n'), QString(61, 'd'), QStringLiteral("ESB12345678901234")});
    // The row was changed by direct SQL, so the handler that follows a post is called by hand.
    ModuloDatos->ParamGeneralesAfterPost();
    falso.Respuestas["entrada_expediciones"] = RespuestaSending("entrada_expediciones", "OK 12345");
    // A label setting holding what would end the wrapper or reshape the file stays a value.
    ASSERT_EQ(Reservar("TipoEtiqueta=ZPL\r\nTipoServicio=a]]>b<c&d"), "");
    const QByteArray f = FicheroEnviado();
    // An empty file here means that the wrapper was missing or that no call was made.
    ASSERT_FALSE(f.isEmpty());
    EXPECT_TRUE(f.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Expediciones><Expedicion><Fecha>"));
    EXPECT_EQ(Uno(f, "Expediciones/Expedicion/ProductoServicio"), "a]]>b<c&d");
    EXPECT_EQ(Uno(f, "Expedicion/Fecha"), "15/07/2024");
    EXPECT_EQ(Uno(f, "Expedicion/ClienteRemitente"), "C-33");
    EXPECT_EQ(Uno(f, "Expedicion/NombreRemitente"), QString(40, 'n'));
    EXPECT_EQ(Uno(f, "Expedicion/DireccionRemitente"), QString(60, 'd'));
    EXPECT_EQ(Uno(f, "Expedicion/CodigoPostalRemitente"), "207301234");
    EXPECT_EQ(Uno(f, "Expedicion/NifRemitente"), "ESB1234567890123");
    EXPECT_EQ(Uno(f, "Expedicion/Bultos"), "2");
    EXPECT_EQ(Uno(f, "Expedicion/ReferenciaCliente"), "10");
    EXPECT_EQ(Uno(f, "Expedicion/TipoPortes"), "P");
    const QByteArray s = falso.Sobres("entrada_expediciones").back();
    EXPECT_EQ(XPath(s, "/env:Envelope/env:Body/*/formato"), QStringList{"xml"});
    EXPECT_EQ(XPath(s, "/env:Envelope/env:Body/*/cliente"), QStringList{"C-33"});

    // Kilos: the note's weight to a whole number, halves to even, as Python's round gives them.
    const std::initializer_list<double> pesos = {2.5, 3.5, 2.51, 0.5, 1.5};
    const QStringList redondeos = ComoPython("round(x)", pesos);
    // Pins the reference values before they are used. 2.51 gives 3, so only an exact half goes to
    // the even number.
    ASSERT_EQ(redondeos, QStringList({"2", "4", "3", "0", "2"}));
    for (size_t i = 0; i < pesos.size(); ++i) {
        // An initializer_list has no index operator, hence the step through begin().
        const double peso = pesos.begin()[i];
        const QString esperado = redondeos[int(i)];
        Ejecutar("UPDATE ALBARAN SET PesoBruto = ?, TipoPortes = 'Debidos' WHERE NumeroAlbaran = 10", {peso});
        // Fatal, because after a failed send the lines below would read the previous weight's
        // file.
        ASSERT_EQ(Reservar("TipoEtiqueta=ZPL"), "");
        EXPECT_EQ(Uno(FicheroEnviado(), "Expedicion/Kilos"), esperado) << peso;
        EXPECT_EQ(Uno(FicheroEnviado(), "Expedicion/TipoPortes"), "D");
    }
    // Settings of the label win over the note, and the weight goes out as typed: "2,5" is neither
    // rounded nor given a point.
    ASSERT_EQ(Reservar("TipoEtiqueta=ZPL\r\nPeso=2,5\r\nNumeroBultos=4\r\nTipoPortes=Q"), "");
    EXPECT_EQ(Uno(FicheroEnviado(), "Expedicion/Kilos"), "2,5");
    EXPECT_EQ(Uno(FicheroEnviado(), "Expedicion/Bultos"), "4");
    EXPECT_EQ(Uno(FicheroEnviado(), "Expedicion/TipoPortes"), "Q");
    // With no count in the settings either, zero packages is refused.
    Ejecutar("UPDATE ALBARAN SET NumeroBultos = 0 WHERE NumeroAlbaran = 10");
    EXPECT_EQ(Reservar("TipoEtiqueta=ZPL"), "Error: No se ha especificado la cantidad de Bultos.");
}

TEST_P(SENDING, RespuestasEtiquetasYAnulacion)
{
    // A number is taken only when it follows "OK": "BOOKOK 777 recibido" gives 777, and the text
    // after it is dropped. "ERRORES 999" has a number but no OK, and "OK" has no number. An answer
    // that begins with "Errores" is refused even though it ends in "OK 5". The last accepted row
    // must stay 777, because the checks after the loop rely on it.
    const struct {
        const char* Respuesta;
        QString Resultado, Nota;
    } casos[] = {
        {"OK 12345", "", "12345,Correcta"},
        {"BOOKOK 777 recibido", "", "777,Correcta"},
        {"Expedición grabada", "Error: Expedición grabada", ","},
        {"ERRORES 999", "Error: ERRORES 999", ","},
        {"Errores en el esquema: OK 5", "Error: Errores en el esquema: OK 5", ","},
        {"OK", "Error: OK", ","},
    };
    for (const auto& c : casos) {
        falso.Respuestas["entrada_expediciones"] = RespuestaSending("entrada_expediciones", c.Respuesta);
        EXPECT_EQ(Reservar("TipoEtiqueta=ZPL"), c.Resultado) << c.Respuesta;
        EXPECT_EQ(Nota(), c.Nota) << c.Respuesta;
    }
    // The ZPL label: one text label, its lines ended by CR LF (the answer's final line feed adds no line).
    EXPECT_EQ(Uno(falso.Sobres("etiquetarExpedicionZPL").back(), "Envelope/Body/etiquetarExpedicionZPL/expedicion"),
              "777");
    // One label per note: the later shipment's replaces the earlier's.
    EXPECT_EQ(Etiquetas(), "EtiquetaSENDING,Etiqueta-777,TXT");
    // The service's bare line feeds reach the printer as CR LF.
    EXPECT_EQ(impresos.back(), "TXT:ZEBRA:^XA\r\n^FDS^XZ\r\n");

    // The cancellation: "OK" anywhere, in capitals.
    Ejecutar("UPDATE ALBARAN SET IdEnvio = '777', SituacionEnvio = 'Correcta' WHERE NumeroAlbaran = 10");
    // Lower case does not count as acceptance: the answer comes back as an error and the note
    // keeps its number.
    falso.Respuestas["cancelarExpedicion"] = RespuestaSending("cancelarExpedicion", "ok");
    EXPECT_EQ(modulo.EliminarExpedicionTransportista(10, 4, "777"), "Error: ok");
    EXPECT_EQ(Nota(), "777,Correcta");
    falso.Respuestas["cancelarExpedicion"] = RespuestaSending("cancelarExpedicion", "Anulada: OK.");
    EXPECT_EQ(modulo.EliminarExpedicionTransportista(10, 4, "777"), "");
    EXPECT_EQ(Nota(), ",");
    // An accepted cancellation also deletes the stored label.
    EXPECT_EQ(Etiquetas(), "");
    const QByteArray c = falso.Sobres("cancelarExpedicion").back();
    EXPECT_EQ(Uno(c, "Envelope/Body/cancelarExpedicion/expedicion"), "777");
    EXPECT_EQ(Uno(c, "Envelope/Body/cancelarExpedicion/param1"), "s3creta");
}

TEST_P(SENDING, EtiquetaPDFDescargada)
{
    TV_REQUIERE_PROGRAMAS("openssl", "qpdf");
    TEtiquetasHttps h;
    ASSERT_TRUE(h.Preparar());
    // Downloads accept certificates of this authority, which covers h.Confiable but not h.Ajeno.
    modulo.AutoridadesDescargas = h.Autoridad;
    falso.Respuestas["entrada_expediciones"] = RespuestaSending("entrada_expediciones", "OK 555");

    // Without a label type the send behaves as with PDF, so both settings must give the same
    // result.
    for (const char* tipo : {"", "TipoEtiqueta=PDF"}) {
        // Stored and printed labels are cleared so that each round is judged on its own.
        Ejecutar("DELETE FROM BLOBTAB");
        impresos.clear();
        // The service answers with an address and not with the label, so the module has to
        // download it.
        falso.Respuestas["etiquetarExpedicionPDF"] = RespuestaSending("etiquetarExpedicionPDF", h.Confiable->Url());
        EXPECT_EQ(Reservar(tipo), "") << tipo;
        EXPECT_EQ(Etiquetas(), "EtiquetaSENDING,Etiqueta-555,PDF");
        ASSERT_EQ(impresos.size(), 1);
        EXPECT_TRUE(h.PdfValido(impresos[0]));
    }
    const QByteArray p = falso.Sobres("etiquetarExpedicionPDF").back();
    EXPECT_EQ(Uno(p, "Envelope/Body/etiquetarExpedicionPDF/usuario"), "C-33");
    EXPECT_EQ(Uno(p, "Envelope/Body/etiquetarExpedicionPDF/param1"), "s3creta");

    // An untrusted certificate, or an address that is no web address: no label, the shipment recorded.
    const std::string malas[] = {h.Ajeno->Url(), "file:///etc/passwd", "ftp://127.0.0.1/x.pdf"};
    for (const auto& direccion : malas) {
        // A label left by an earlier round would break the check that none is stored.
        Ejecutar("DELETE FROM BLOBTAB");
        falso.Respuestas["etiquetarExpedicionPDF"] = RespuestaSending("etiquetarExpedicionPDF", direccion);
        const QString r = Reservar("TipoEtiqueta=PDF");
        EXPECT_TRUE(r.startsWith("Error: ")) << direccion;
        // The carrier has already accepted the shipment when the download fails. The message
        // therefore names it and the note keeps 555, the number a later cancellation needs.
        EXPECT_TRUE(r.endsWith("(expedición 555 registrada en el transportista)")) << qPrintable(r);
        EXPECT_EQ(Nota(), "555,Correcta");
        EXPECT_EQ(Etiquetas(), "");
    }
}

// Parameterised tests run only once instantiated; this runs them on each engine.
INSTANTIATE_FOR_ENGINES(SENDING);
