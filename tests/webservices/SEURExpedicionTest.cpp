// SEUR against a loopback fake of its three SOAP services: with and without a one-off pick-up,
// the pick-up answer, text and PDF labels, the failures after a booking, the cancellation of the
// pick-up, the catalogue, and the two request documents.
#include "TransportistasSoapFixture.h"

namespace
{
// These four namespaces separate the parts of SEUR's answers. The first three are also written
// into the carrier settings by Seur, so the fake and the module agree on them; kNsImpresion has no
// setting there and goes just into the label answers.
const char* const kNsRecogida = "http://recogida.seur.prueba.test";
const char* const kNsModelo = "http://modelo.seur.prueba.test";
const char* const kNsCatalogo = "http://catalogo.prueba.test";
const char* const kNsImpresion = "http://localhost:7026/ImprimirECBWebService";

// The text of "out" goes in as given. A caller may pass markup that uses the ns1 prefix, which is
// declared here on the Response element, as the catalogue test does; plain text holding "<" or "&"
// has to be escaped first, as Recogida does.
std::string Respuesta(const char* ns, const std::string& operacion, const std::string& out)
{
    return SobreRespuesta("<ns1:" + operacion + "Response xmlns:ns1=\"" + ns + "\"><ns1:out>" + out + "</ns1:out></ns1:" +
                          operacion + "Response>");
}

// A label answer: its ECB codes, message and label text or PDF.
std::string RespuestaEtiqueta(const std::string& operacion, const std::vector<std::string>& ecb, const std::string& mensaje,
                     const std::string& contenido)
{
    // The operation element is in kNsImpresion while its contents carry the prefix m, bound to the
    // model namespace. The two must stay apart, since the settings name the model namespace on its
    // own.
    std::string r = std::string("<m:out xmlns:m=\"") + kNsModelo + "\"><m:ECB>";
    for (const auto& e : ecb)
        r += "<m:string>" + e + "</m:string>";
    r += "</m:ECB>";
    // The operation name decides where the label goes: PDF for one call, traza for the other. With
    // a third operation name the contents would be left out without notice.
    r += operacion == "impresionIntegracionPDFConECBWS" ? "<m:PDF>" + contenido + "</m:PDF>" : std::string();
    r += "<m:mensaje>" + mensaje + "</m:mensaje>";
    r += operacion == "impresionIntegracionConECBWS" ? "<m:traza>" + contenido + "</m:traza>" : std::string();
    r += "</m:out>";
    return SobreRespuesta("<ns1:" + operacion + "Response xmlns:ns1=\"" + kNsImpresion + "\">" + r + "</ns1:" +
                          operacion + "Response>");
}

// A pick-up answer as SEUR sends it: an XML document as the text of "out".
std::string Recogida(const std::string& documento)
{
    // Escaping turns "<RECOGIDA>" into "&lt;RECOGIDA&gt;", so the document arrives as one text
    // value. Without it the parser would see child elements of "out" and its text would hold no
    // document.
    return Respuesta(kNsRecogida, "crearRecogida", QString::fromStdString(documento).toHtmlEscaped().toStdString());
}

// Matching on the local name spares the tests the prefixes and namespaces of the request. The
// first match at any depth is taken, and a missing element reads as an empty text, just like an
// empty one.
QString Arg(const QByteArray& sobre, const char* nombre)
{
    return XPath(sobre, ("//*[local-name()='" + std::string(nombre) + "']").c_str()).value(0);
}

// The document inside the CDATA wrapper, its split sections joined again.
QByteArray Desenvuelto(const QString& documento)
{
    // The markers are still there after the envelope has been parsed, so they travel as ordinary
    // text of the argument and not as a CDATA section of the envelope itself.
    EXPECT_TRUE(documento.startsWith("<![CDATA[")) << qPrintable(documento.left(20));
    EXPECT_TRUE(documento.endsWith("]]>"));
    // The opening marker has 9 characters and the closing one 3, hence 9 and 12. A CDATA section
    // cannot hold "]]>", so such a text is split over two sections; the replacement undoes that
    // before the document is parsed.
    return documento.mid(9, documento.size() - 12).replace("]]]]><![CDATA[>", "]]>").toUtf8();
}
} // namespace

class SEUR : public TransportistasSoap
{
protected:
    // Writes the carrier's settings with one path per service on the same fake, so that the path
    // of a request tells which address the module picked. A later call in the same test puts new
    // settings in place; extra comes last and needs no line break at its end.
    void Seur(const QString& extra = {})
    {
        Transportista("ProveedorServicio=SEUR\r\nURL=" + falso.Url("/impresion") + "\r\nURLRecogida=" +
                      falso.Url("/recogida") + "\r\nURLConsultas=" + falso.Url("/consultas") +
                      "\r\nUsuario=tarvelo\r\nClaveAcceso=s3creta\r\nImpresora=ZEBRA\r\nSerSEUR.recogida=" + kNsRecogida +
                      "\r\nSerSEURPrint.modelo=" + kNsModelo + "\r\nSerSEUR2.catalogo=" + kNsCatalogo + "\r\n" + extra);
    }
    QString IdEtiquetas() { return Leer("SELECT IdEtiquetasEnvio FROM ALBARAN WHERE NumeroAlbaran = 10").toString(); }
    // The settings of one shipment, as passed to the booking. They end in a line break so that a
    // test can append TipoEtiqueta; used as they stand, they lead to the text-label call.
    static constexpr const char* kEtiqueta = "CCCServicio=77\r\nInvoker=INV\r\nTipoServicio=31\r\nModeloImpresora=ZEBRA\r\n"
                                             "ModeloEtiqueta=2C\r\nCodigoCliente=C1\r\n";
};

TEST_P(SEUR, SinRecogidaEtiquetaDeTexto)
{
    // "puntual" is not "Puntual": no pick-up.
    Seur("TipoRecogida=puntual");
    falso.Respuestas["impresionIntegracionConECBWS"] =
        RespuestaEtiqueta("impresionIntegracionConECBWS", {"E1", "E2"}, "OK", "^XA\n^FDAño^XZ");
    // "pdf" in lower case takes the text-label call.
    EXPECT_EQ(modulo.EnviarExpedicionTransportista(10, 4, 1, QString(kEtiqueta) + "TipoEtiqueta=pdf\r\n"), "");
    EXPECT_EQ(Nota(), "E1,Correcta");
    // SEUR answers with two codes, E1 and E2, and the first alone is kept, as the shipment's code
    // and in this column.
    EXPECT_EQ(IdEtiquetas(), "E1\r\n");
    EXPECT_EQ(Etiquetas(), "EtiquetaSEUR,Etiqueta-E1,TXT");
    EXPECT_EQ(impresos, QStringList({"TXT:ZEBRA:^XA\n^FDAño^XZ"}));
    const auto p = falso.Peticiones();
    // One request in all shows that no pick-up was asked for. The check is fatal because p[0] is
    // read next.
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].Ruta, "/impresion");
    const QByteArray& s = p[0].Sobre;
    EXPECT_EQ(Arg(s, "in0"), "tarvelo");
    EXPECT_EQ(Arg(s, "in1"), "s3creta");
    EXPECT_EQ(Arg(s, "in2"), "pdf");
    EXPECT_EQ(Arg(s, "in3"), "ZEBRA");
    EXPECT_EQ(Arg(s, "in4"), "2C");
    EXPECT_EQ(Arg(s, "in6"), "aa.xml");
    EXPECT_EQ(Arg(s, "in8"), "77");
    EXPECT_EQ(Arg(s, "in9"), "-1");
    EXPECT_EQ(Arg(s, "in10"), "INV");
    // One bulto per package, its reference made of the note's number and a counter from 1: note 10
    // with two packages gives 10_1 and 10_2.
    EXPECT_EQ(XPath(Desenvuelto(Arg(s, "in5")), "//bulto/ref_bulto"), QStringList({"10_1", "10_2"}));
    EXPECT_TRUE(s.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << s.left(60).constData();

    // The cancel is local, with its warning.
    EXPECT_TRUE(modulo.EliminarExpedicionTransportista(10, 4, "E1").startsWith("Advertencia:"));
    EXPECT_EQ(Nota(), ",");
    EXPECT_EQ(Etiquetas(), "");
    // The count is still the one of the booking, so cancelling without a one-off pick-up sent
    // nothing to SEUR.
    EXPECT_EQ(falso.Peticiones().size(), 1u);
}

TEST_P(SEUR, RecogidaPuntualEtiquetaPdfYAnulacion)
{
    Seur("TipoRecogida=Puntual\r\nCopias=1");
    // Two LOCALIZADOR elements with another element between them: both must be collected, in
    // document order.
    falso.Respuestas["crearRecogida"] =
        Recogida("<RECOGIDA><NUM_RECOGIDA>R77</NUM_RECOGIDA><LOCALIZADOR>L1</LOCALIZADOR><OTRO>x</OTRO>"
                 "<LOCALIZADOR>L2</LOCALIZADOR></RECOGIDA>");
    falso.Respuestas["impresionIntegracionPDFConECBWS"] =
        RespuestaEtiqueta("impresionIntegracionPDFConECBWS", {"E5"}, "OK", QByteArray("%PDF-seur").toBase64().toStdString());
    EXPECT_EQ(modulo.EnviarExpedicionTransportista(10, 4, 1, QString(kEtiqueta) + "TipoEtiqueta=PDF\r\n"), "");
    // The pick-up number goes before the label's ECB code as the shipment's code: R77 and not E5.
    // E5 is still kept in the label codes, after the two locators.
    EXPECT_EQ(Nota(), "R77,Correcta");
    EXPECT_EQ(IdEtiquetas(), "L1\r\nL2\r\nE5\r\n");
    EXPECT_EQ(Etiquetas(), "EtiquetaSEUR,Etiqueta-R77,PDF");
    EXPECT_EQ(impresos, QStringList({"PDF:ZEBRA:%PDF-seur"}));
    const auto p = falso.Peticiones();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].Operacion, "crearRecogida");
    EXPECT_EQ(p[0].Ruta, "/recogida");
    const QByteArray pedido = Desenvuelto(Arg(p[0].Sobre, "in0"));
    EXPECT_EQ(XPath(pedido, "/recogida/usuario").value(0), "tarvelo");
    // The ordering account is put together from two settings of kEtiqueta: CodigoCliente=C1 and
    // CCCServicio=77 give "C1-77".
    EXPECT_EQ(XPath(pedido, "/recogida/cccOrdenante").value(0), "C1-77");
    EXPECT_EQ(XPath(pedido, "/recogida/diaRecogida").value(0), "15");
    EXPECT_EQ(XPath(pedido, "/recogida/mesRecogida").value(0), "07");
    EXPECT_EQ(p[1].Operacion, "impresionIntegracionPDFConECBWS");
    // The PDF call numbers its arguments differently: the service code is in5 and the invoker in7,
    // where the text call has them in in8 and in10.
    EXPECT_EQ(Arg(p[1].Sobre, "in5"), "77");
    EXPECT_EQ(Arg(p[1].Sobre, "in7"), "INV");

    // The cancel goes to SEUR with the access text of the settings (a built-in default).
    falso.Respuestas["anularRecogida"] = Respuesta(kNsRecogida, "anularRecogida", "RECOGIDA ANULADA CON ÉXITO");
    // The result of a cancellation is judged by the wording of the answer. This upper-case text
    // does not count as success: it comes back as an error and the note keeps its shipment.
    EXPECT_EQ(modulo.EliminarExpedicionTransportista(10, 4, "R77"), "Error: RECOGIDA ANULADA CON ÉXITO\r\n");
    EXPECT_EQ(Nota(), "R77,Correcta");
    EXPECT_EQ(Arg(falso.Sobres("anularRecogida").back(), "in1"), "R77");
    EXPECT_EQ(Arg(falso.Sobres("anularRecogida").back(), "in2"), "pevrisKado");
    Seur("TipoRecogida=Puntual\r\nClaveAnulacionRecogida=0tra");
    falso.Respuestas["anularRecogida"] = Respuesta(kNsRecogida, "anularRecogida", "La recogida R77 ha sido anulada con éxito.");
    EXPECT_EQ(modulo.EliminarExpedicionTransportista(10, 4, "R77"), "");
    const QByteArray anulacion = falso.Sobres("anularRecogida").back();
    EXPECT_EQ(Arg(anulacion, "in0"), "");
    // The access text from the settings replaces the default and is sent twice, as in2 and in3.
    EXPECT_EQ(Arg(anulacion, "in2"), "0tra");
    EXPECT_EQ(Arg(anulacion, "in3"), "0tra");
    EXPECT_EQ(Nota(), ",");
    EXPECT_EQ(Etiquetas(), "");
}

TEST_P(SEUR, FallosDeRecogidaYEtiqueta)
{
    Seur("TipoRecogida=Puntual");
    falso.Respuestas["crearRecogida"] =
        Recogida("<ERROR><CODIGO>12</CODIGO><DESCRIPCION>CP erroneo</DESCRIPCION></ERROR>");
    // The error document's code and description are joined with " - ". As the pick-up comes first,
    // its failure ends the booking: no label is requested and the note stays blank.
    EXPECT_EQ(modulo.EnviarExpedicionTransportista(10, 4, 1, kEtiqueta), "Error: 12 - CP erroneo");
    EXPECT_TRUE(falso.Sobres("impresionIntegracionConECBWS").empty());
    EXPECT_EQ(Nota(), ",");

    // "Sin errores" holds "ERROR": a failure, with the pick-up recorded so that it can be cancelled.
    falso.Respuestas["crearRecogida"] = Recogida("<RECOGIDA><NUM_RECOGIDA>R8</NUM_RECOGIDA></RECOGIDA>");
    falso.Respuestas["impresionIntegracionConECBWS"] =
        RespuestaEtiqueta("impresionIntegracionConECBWS", {"E8"}, "Sin errores", "^XA");
    EXPECT_EQ(modulo.EnviarExpedicionTransportista(10, 4, 1, kEtiqueta),
              "Error: Sin errores (expedición R8 registrada en el transportista)");
    EXPECT_EQ(Nota(), "R8,Correcta");
    EXPECT_EQ(Etiquetas(), "");

    // No pick-up number: the ECB code is the shipment's, and the cancel sends it.
    Ejecutar("UPDATE ALBARAN SET IdEnvio = '', SituacionEnvio = '' WHERE NumeroAlbaran = 10");
    falso.Respuestas["crearRecogida"] = Recogida("<RECOGIDA><LOCALIZADOR>L9</LOCALIZADOR></RECOGIDA>");
    falso.Respuestas["impresionIntegracionConECBWS"] = RespuestaEtiqueta("impresionIntegracionConECBWS", {"E9"}, "OK", "^XA");
    EXPECT_EQ(modulo.EnviarExpedicionTransportista(10, 4, 1, kEtiqueta), "");
    EXPECT_EQ(Nota(), "E9,Correcta");
    // Without NUM_RECOGIDA the locator is still stored, ahead of the ECB code.
    EXPECT_EQ(IdEtiquetas(), "L9\r\nE9\r\n");
    falso.Respuestas["anularRecogida"] = Respuesta(kNsRecogida, "anularRecogida", "anulada con éxito");
    EXPECT_EQ(modulo.EliminarExpedicionTransportista(10, 4, "E9"), "");
    EXPECT_EQ(Arg(falso.Sobres("anularRecogida").back(), "in1"), "E9");

    // An empty ECB: no shipment code to keep.
    Seur();
    falso.Respuestas["impresionIntegracionConECBWS"] = RespuestaEtiqueta("impresionIntegracionConECBWS", {}, "OK", "^XA");
    EXPECT_EQ(modulo.EnviarExpedicionTransportista(10, 4, 1, kEtiqueta),
              "Error: SEUR no ha devuelto código de expedición.");
    EXPECT_EQ(Nota(), ",");
    // A service code that is no number: refused before the label call.
    const size_t llamadas = falso.Peticiones().size();
    EXPECT_TRUE(modulo.EnviarExpedicionTransportista(10, 4, 1, "CCCServicio=x\r\n").startsWith("Error: "));
    EXPECT_EQ(falso.Peticiones().size(), llamadas);
}

TEST_P(SEUR, CatalogoDeServicios)
{
    Seur();
    // Each outer item is a service, its first inner item the code and the second the name. The
    // extra "x" of the second service is ignored, so the list reads "3-SEUR 10".
    falso.Respuestas["infoServicio"] =
        Respuesta(kNsCatalogo, "infoServicio",
                  "<ns1:item><ns1:item>1</ns1:item><ns1:item>SEUR 24</ns1:item></ns1:item>"
                  "<ns1:item><ns1:item>3</ns1:item><ns1:item>SEUR 10</ns1:item><ns1:item>x</ns1:item></ns1:item>");
    EXPECT_EQ(modulo.ObtenerServiciosTransportista(10, 4, 1, {}), "1-SEUR 24\r\n3-SEUR 10\r\n");
    const QByteArray s = falso.Peticiones().back().Sobre;
    EXPECT_EQ(falso.Peticiones().back().Ruta, "/consultas");
    EXPECT_EQ(Arg(s, "in2"), "tarvelo");
    EXPECT_EQ(Arg(s, "in3"), "s3creta");
    falso.Respuestas["infoServicio"] = Respuesta(kNsCatalogo, "infoServicio", "");
    EXPECT_EQ(modulo.ObtenerServiciosTransportista(10, 4, 1, {}), "");
}

TEST_P(SEUR, DocumentosDeRecogidaYEnvio)
{
    // A contact of 40 characters, the most the column holds, goes whole into the name, and the
    // surname is sent as "." instead of empty.
    Ejecutar("UPDATE CLIENTE SET PersonaContacto = ? WHERE Codigo = 1", {QString(40, 'a')});
    QByteArray r = Desenvuelto(modulo.ObtenerDatosEnvioSEUR("NumeroBultos=3\r\nMercancia=a]]>&<b", "u", 10, "p"));
    EXPECT_EQ(XPath(r, "/recogida/nombreContactoDestino").value(0), QString(40, 'a'));
    EXPECT_EQ(XPath(r, "/recogida/apellidosContactoDestino").value(0), ".");
    EXPECT_EQ(XPath(r, "/recogida/numeroBultos").value(0), "3");
    // A setting holding "]]>&<" stays inside its element of a well-formed document.
    EXPECT_EQ(XPath(r, "/recogida/mercancia").value(0), "a]]>&<b");
    EXPECT_EQ(XPath(r, "/recogida/tipoPorte").value(0), "P");
    // These checks compare raw text because XPath does not show the white space between elements,
    // and the document's exact spacing is part of what is kept.
    EXPECT_TRUE(r.contains("</razonSocial> <nombreEmpresa>"));
    EXPECT_TRUE(r.contains("</tipoPorte><observaciones>"));
    EXPECT_TRUE(r.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><recogida><usuario>u</usuario>"));

    // (A longer contact cannot come from the database: every contact column holds 40.)
    Ejecutar("UPDATE ALBARAN SET TipoPortes = 'Debidos' WHERE NumeroAlbaran = 10");
    r = Desenvuelto(modulo.ObtenerDatosEnvioSEUR("TipoPortes=X\r\n", "u", 10, "p"));
    // A TipoPortes setting goes before the note's value and is followed by a line break; the value
    // taken from the note above had none.
    EXPECT_TRUE(r.contains("<tipoPorte>X</tipoPorte>\r\n<observaciones>"));
    EXPECT_EQ(XPath(Desenvuelto(modulo.ObtenerDatosEnvioSEUR({}, "u", 10, "p")), "/recogida/tipoPorte").value(0), "D");
    // The note has a weight but no packages. The method then returns an error text in place of a
    // document, so a caller has to look for "Error:" before sending the result.
    Ejecutar("UPDATE ALBARAN SET NumeroBultos = 0, PesoBruto = 1 WHERE NumeroAlbaran = 10");
    EXPECT_EQ(modulo.ObtenerDatosEnvioSEUR({}, "u", 10, "p"), "Error: No se ha especificado la cantidad de Bultos.");

    TMDServiciosWeb_DatosExpedicion d;
    d.Bultos = 2;
    d.Peso = 7.25;
    d.TipoPortes = "Pagados";
    d.Destinatario_Nombre = "Destino";
    const QByteArray e = Desenvuelto(TMDServiciosWeb::ObtenerDatosEtiquetaSEUR("Peso=2,5\r\nCCCOrdenante=O1", 1234, d));
    EXPECT_EQ(XPath(e, "//bulto/ref_bulto"), QStringList({"1234_1", "1234_2"}));
    EXPECT_EQ(XPath(e, "//bulto/total_bultos"), QStringList({"2", "2"}));
    // The setting's decimal comma becomes a point, 2,5 to 2.5, and replaces the 7.25 of the data.
    // Both packages carry the same total.
    EXPECT_EQ(XPath(e, "//bulto/total_kilos"), QStringList({"2.5", "2.5"}));
    EXPECT_EQ(XPath(e, "//bulto/clavePortes"), QStringList({"F", "F"}));
    EXPECT_EQ(XPath(e, "//bulto/ccc").value(0), "O1");
    EXPECT_TRUE(e.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<root>\r\n<exp>\r\n<bulto>\r\n<ci></ci>\r\n"));
    EXPECT_TRUE(e.endsWith("</bulto>\r\n</exp>\r\n</root>"));
    EXPECT_EQ(XPath(TMDServiciosWeb::ObtenerDatosEtiquetaSEUR({}, 1234, d).toUtf8().mid(9).chopped(3), "//total_kilos")
                  .value(0),
              "7.25");
    d.Bultos = 0;
    d.TipoPortes = "Debidos";
    // The number of bulto elements comes from the shipment data: with d.Bultos at 0 there are
    // none, though the settings say NumeroBultos=3.
    EXPECT_EQ(Cuenta(Desenvuelto(TMDServiciosWeb::ObtenerDatosEtiquetaSEUR("NumeroBultos=3", 1234, d)), "//bulto"), "0");
    d.Bultos = 1;
    EXPECT_EQ(XPath(Desenvuelto(TMDServiciosWeb::ObtenerDatosEtiquetaSEUR({}, 1, d)), "//clavePortes").value(0), "D");
}

// A TEST_P body does not run until its suite is instantiated; this line gives the suite its
// database engines.
INSTANTIATE_FOR_ENGINES(SEUR);
