// NACEX shipments against a loopback fake of its SOAP service: the 83-text shipment array,
// image and text labels stored with the note, the refusals and empty answers, the cancellation.
#include "TransportistasSoapFixture.h"

#include "platform/base/TextoArchivo.h"

namespace
{
// An answer of NACEX: one element `nombre` per text.
std::string RespuestaNacex(const std::string& operacion, const std::string& nombre,
                           const std::vector<std::string>& textos)
{
    // The outer element has a namespace prefix and the repeated texts have none. An empty list
    // gives a response with no texts in it, which the tests use as the unanswered case.
    std::string r = "<ns0:" + operacion + "Response xmlns:ns0=\"urn:soap/types\">";
    for (const auto& t : textos)
        r += "<" + nombre + ">" + t + "</" + nombre + ">";
    return SobreRespuesta(r + "</ns0:" + operacion + "Response>");
}

// Text k (from 0) of the shipment array a putExpedicion envelope carries.
QString Posicion(const QByteArray& sobre, int k)
{
    // XPath counts from 1, hence k + 1. A node that does not exist gives the same empty string as
    // an empty one, so the number of texts has to be checked separately.
    return XPath(sobre, ("/env:Envelope/env:Body/nx:putExpedicion/arrayOfString_3[" + std::to_string(k + 1) + "]").c_str())
        .value(0);
}
} // namespace

class NACEX : public TransportistasSoap
{
protected:
    // Writes the carrier's settings, with extra as the last lines. The test of the positions does
    // not call it, because it builds the array without sending it.
    void Nacex(const QString& extra = {})
    {
        Transportista("ProveedorServicio=NACEX\r\nURL=" + falso.Url("/nacex_ws/soap") +
                      "\r\nUsuario=tarvelo\r\nClaveAcceso=s3creta\r\nImpresora=ZEBRA\r\n" + extra);
    }
    // The vector is given its full 83 places before the call, so every position can be read even
    // if nothing is put in it.
    std::vector<QString> Datos(const QString& etiqueta, double importe = 10)
    {
        std::vector<QString> d(83);
        modulo.ObtenerDatosEnvioNACEX(etiqueta, 10, d, importe);
        return d;
    }
};

TEST_P(NACEX, PosicionesDelEnvio)
{
    // A package count from the settings is padded to three digits and cut to its first three: 5
    // gives "005" and 1234 gives "123". The note's count is padded but not cut, so 1234 stays. A
    // zero in the settings still beats the note's 5. Weights have three decimals and are padded to
    // nine characters: 12,5 gives "00012.500". Text that is no number gives zero, and an empty
    // Peso passes on to Kilos.
    struct Caso {
        const char* Etiqueta;
        int Bultos;
        double Peso;
        int Posicion;
        const char* Esperado;
    } casos[] = {
        {"NumeroBultos=5", 2, 7.5, 9, "005"},
        {"NumeroBultos=12", 2, 7.5, 9, "012"},
        {"NumeroBultos=1234", 2, 7.5, 9, "123"},
        {"", 5, 7.5, 9, "005"},
        {"", 1234, 7.5, 9, "1234"},
        {"NumeroBultos=0", 5, 7.5, 9, "000"},
        {"", 0, 7.5, 9, "000"},
        {"Peso=12,5", 2, 7.5, 10, "00012.500"},
        {"Peso=12.5", 2, 7.5, 10, "00012.500"},
        {"Peso=x", 2, 7.5, 10, "00000.000"},
        {"Kilos=2", 2, 7.5, 10, "00002.000"},
        {"Peso=\r\nKilos=4,25", 2, 7.5, 10, "00004.250"},
        {"", 2, 3.25, 10, "00003.250"},
        {"Retorno=si", 2, 7.5, 29, "S"},
        {"Retorno=NO", 2, 7.5, 29, "N"},
        {"", 2, 7.5, 29, ""},
        {"TipoPortes=P", 2, 7.5, 5, "P"},
        {"TipoCobro=Q", 2, 7.5, 5, "Q"},
        {"", 2, 7.5, 5, "O"},
        {"CodigoCliente=\r\nNumeroAbonado=AB1", 2, 7.5, 1, "AB1"},
        {"DelegacionDeCliente=0102", 2, 7.5, 0, "0102"},
    };
    for (const Caso& c : casos) {
        // Both columns are written for every row, so no row depends on the one before it.
        Ejecutar("UPDATE ALBARAN SET NumeroBultos = ?, PesoBruto = ? WHERE NumeroAlbaran = 10", {c.Bultos, c.Peso});
        EXPECT_EQ(Datos(c.Etiqueta)[c.Posicion], c.Esperado) << c.Etiqueta << " " << c.Posicion;
    }
    // When the settings name neither TipoPortes nor TipoCobro, the note's own value decides:
    // "Debidos" gives "D", where the table above got "O".
    Ejecutar("UPDATE ALBARAN SET TipoPortes = 'Debidos' WHERE NumeroAlbaran = 10");
    const auto d = Datos({}, 123456.78);
    EXPECT_EQ(d.size(), 83u);
    EXPECT_EQ(d[5], "D");
    // The padding is a minimum width, not a limit: 123456.780 has ten characters and is kept
    // whole, while 0.5 is filled up to 00000.500.
    EXPECT_EQ(d[41], "123456.780");
    EXPECT_EQ(d[3], "15/07/2024");
    EXPECT_EQ(d[7], "10");
    EXPECT_EQ(Datos({}, 0.5)[41], "00000.500");
}

TEST_P(NACEX, RegistraConEtiquetaDeTextoYCancela)
{
    Nacex("Copias=2\r\nLogActivado=NO");
    // The first text is the shipment number and the second its reference. The tenth, "EXTRA", is
    // kept as well; the empty texts between them are there to put it in its place.
    falso.Respuestas["putExpedicion"] =
        RespuestaNacex("putExpedicion", "return", {"7001", "0102/555/x", "", "", "", "", "", "", "", "EXTRA"});
    falso.Respuestas["getEtiqueta"] = RespuestaNacex("getEtiqueta", "result", {"^XA", "Año ^FD", "^XZ"});
    // "imagen" is not "IMAGEN": a text label.
    const QString cfg = "DelegacionDeCliente=0102\r\nCodigoCliente=C9\r\nTipoServicio=26\r\nTipoEtiqueta=imagen\r\n"
                        "NumeroBultos=3\r\nPeso=2,5\r\n";
    EXPECT_EQ(modulo.EnviarExpedicionTransportista(10, 4, 1234.5, cfg), "");
    EXPECT_EQ(Nota(), "7001,Correcta");
    // Three lines are stored: the reference as received, the tenth text, and the number between
    // the first two slashes of the reference, so "0102/555/x" gives 555.
    EXPECT_EQ(Leer("SELECT IdEtiquetasEnvio FROM ALBARAN WHERE NumeroAlbaran = 10").toString(),
              "0102/555/x\r\nEXTRA\r\nNumeroExpedicion=555");
    // The label's name joins the shipment number and the number from the reference. Both have to
    // be known before the label can be stored.
    EXPECT_EQ(Etiquetas(), "EtiquetaNACEX,Etiqueta-7001-555,TXT");
    // Each text of the answer becomes a line ended by CR LF, the last one included. The stored
    // bytes are Windows-1252, so "ñ" takes one byte and not the two of UTF-8.
    EXPECT_EQ(Leer("SELECT Objeto FROM BLOBTAB").toByteArray(), CodificarWindows1252("^XA\r\nAño ^FD\r\n^XZ\r\n"));
    EXPECT_EQ(impresos, QStringList({"TXT:ZEBRA:^XA\r\nAño ^FD\r\n^XZ\r\n", "TXT:ZEBRA:^XA\r\nAño ^FD\r\n^XZ\r\n"}));
    // Two copies are printed with a single wait recorded, so there is one between the copies and
    // none after the last.
    EXPECT_EQ(esperas, QList<int>({1000}));

    const auto peticiones = falso.Peticiones();
    // ASSERT guards the indexing that follows: exactly one booking and one label request, in that
    // order.
    ASSERT_EQ(peticiones.size(), 2u);
    EXPECT_EQ(peticiones[0].Operacion, "putExpedicion");
    EXPECT_EQ(peticiones[0].Accion, "\"\"");
    const QByteArray& alta = peticiones[0].Sobre;
    EXPECT_EQ(Cuenta(alta, "/env:Envelope/env:Body/nx:putExpedicion/arrayOfString_3"), "83");
    EXPECT_EQ(XPath(alta, "/env:Envelope/env:Body/nx:putExpedicion/String_1").value(0), "tarvelo");
    EXPECT_EQ(XPath(alta, "/env:Envelope/env:Body/nx:putExpedicion/String_2").value(0), "s3creta");
    // The same positions as they travel in the envelope, counted from 0, so 82 is the last. The
    // settings win over the note here: 3 packages give "003" and 2,5 kilos "00002.500". The amount
    // 1234.5 is padded to "01234.500".
    const std::pair<int, const char*> posiciones[] = {{0, "0102"}, {1, "C9"}, {2, ""}, {4, "26"}, {5, "O"},
                                                      {7, "10"}, {9, "003"}, {10, "00002.500"}, {41, "01234.500"},
                                                      {82, ""}};
    for (const auto& [k, v] : posiciones)
        EXPECT_EQ(Posicion(alta, k), v) << k;
    EXPECT_EQ(peticiones[1].Operacion, "getEtiqueta");
    EXPECT_EQ(XPath(peticiones[1].Sobre, "//nx:getEtiqueta/String_3").value(0), "7001");
    // The label type is sent as it was written, in lower case, although the module treats the
    // answer as text.
    EXPECT_EQ(XPath(peticiones[1].Sobre, "//nx:getEtiqueta/String_4").value(0), "imagen");

    // The cancel removes this shipment's labels only: not another shipment's, not another note's.
    Etiqueta("10", "EtiquetaVieja", "Etiqueta-7000-1");
    // These two rows test the conditions one at a time: the first has the right note but another
    // shipment, and this one has the right shipment number but belongs to note 11.
    Etiqueta("11", "EtiquetaNACEX0", "0Etiqueta-7001-555");
    falso.Respuestas["cancelExpedicion"] = RespuestaNacex("cancelExpedicion", "return", {"OK"});
    EXPECT_EQ(modulo.EliminarExpedicionTransportista(10, 4, "7001"), "");
    EXPECT_EQ(XPath(falso.Sobres("cancelExpedicion").back(), "//nx:cancelExpedicion/arrayOfString_3"),
              QStringList({"7001"}));
    EXPECT_EQ(Nota(), ",");
    EXPECT_EQ(Etiquetas(), "EtiquetaVieja,Etiqueta-7000-1,TXT;EtiquetaNACEX0,0Etiqueta-7001-555,TXT");
}

TEST_P(NACEX, EtiquetasDeImagenYSinEtiqueta)
{
    Nacex();
    falso.Respuestas["putExpedicion"] = RespuestaNacex("putExpedicion", "return", {"7002", "0102/556"});
    // For image labels each text is a complete picture in base64, not a line of one label, so two
    // texts make two labels.
    falso.Respuestas["getEtiqueta"] =
        RespuestaNacex("getEtiqueta", "result", {QByteArray("PNG-uno").toBase64().toStdString(),
                                                 QByteArray("PNG-dos").toBase64().toStdString()});
    EXPECT_EQ(modulo.EnviarExpedicionTransportista(10, 4, 1, "TipoEtiqueta=IMAGEN\r\n"), "");
    // The index is put after the label's name and before its file name, which keeps several images
    // of one shipment apart.
    EXPECT_EQ(Etiquetas(), "EtiquetaNACEX0,0Etiqueta-7002-556,PNG;EtiquetaNACEX1,1Etiqueta-7002-556,PNG");
    EXPECT_EQ(impresos, QStringList({"IMG:ZEBRA:PNG-uno", "IMG:ZEBRA:PNG-dos"}));
    // The answer has two texts and so no tenth one: the middle line is stored empty and the
    // booking does not fail.
    EXPECT_EQ(Leer("SELECT IdEtiquetasEnvio FROM ALBARAN WHERE NumeroAlbaran = 10").toString(),
              "0102/556\r\n\r\nNumeroExpedicion=556");

    // The cancel takes both numbered image labels.
    falso.Respuestas["cancelExpedicion"] = RespuestaNacex("cancelExpedicion", "return", {"OK"});
    // The numbered names must be recognised as belonging to 7002, although the index stands in
    // front of "Etiqueta-".
    EXPECT_EQ(modulo.EliminarExpedicionTransportista(10, 4, "7002"), "");
    EXPECT_EQ(Etiquetas(), "");

    // No label in the answer, a reference without "/": still recorded, nothing stored.
    impresos.clear();
    falso.Respuestas["putExpedicion"] = RespuestaNacex("putExpedicion", "return", {"7003", "REF"});
    falso.Respuestas["getEtiqueta"] = RespuestaNacex("getEtiqueta", "result", {});
    EXPECT_EQ(modulo.EnviarExpedicionTransportista(10, 4, 1, "TipoEtiqueta=TXT\r\n"), "");
    EXPECT_EQ(Nota(), "7003,Correcta");
    // With no slash in the reference there is no number to take out, so the last line ends at the
    // equals sign.
    EXPECT_EQ(Leer("SELECT IdEtiquetasEnvio FROM ALBARAN WHERE NumeroAlbaran = 10").toString(),
              "REF\r\n\r\nNumeroExpedicion=");
    EXPECT_EQ(Etiquetas(), "");
    EXPECT_TRUE(impresos.isEmpty());
}

TEST_P(NACEX, RechazosYRespuestasVacias)
{
    Nacex();
    // No packages: refused before any call.
    EXPECT_EQ(modulo.EnviarExpedicionTransportista(10, 4, 1, "NumeroBultos=0\r\n"),
              "Error: No se ha especificado la cantidad de Bultos.");
    EXPECT_TRUE(falso.Peticiones().empty());

    // "ERROR" as the first text marks a refusal and the second is its message. "ERROR" alone must
    // give an empty message and not read past the end. An answer without texts has a message of
    // its own.
    struct Caso {
        std::vector<std::string> Alta;
        const char* Resultado;
    } casos[] = {
        {{"ERROR", "Codigo postal incorrecto"}, "Error: Codigo postal incorrecto"},
        {{"ERROR"}, "Error: "},
        {{}, "Error: NACEX no ha devuelto respuesta."},
    };
    for (const Caso& c : casos) {
        falso.Respuestas["putExpedicion"] = RespuestaNacex("putExpedicion", "return", c.Alta);
        EXPECT_EQ(modulo.EnviarExpedicionTransportista(10, 4, 1, {}), c.Resultado);
        EXPECT_EQ(Nota(), ",");
    }
    // After a refused booking there is no shipment, so no label may be asked for.
    EXPECT_TRUE(falso.Sobres("getEtiqueta").empty());

    // A label refused after the booking: the shipment recorded, nothing stored or printed.
    falso.Respuestas["putExpedicion"] = RespuestaNacex("putExpedicion", "return", {"7004", "0102/9"});
    falso.Respuestas["getEtiqueta"] = RespuestaNacex("getEtiqueta", "result", {"ERROR", "Sin etiqueta"});
    // The booking succeeded before the label was refused, so the error names the shipment and the
    // note keeps it.
    EXPECT_EQ(modulo.EnviarExpedicionTransportista(10, 4, 1, {}),
              "Error: Sin etiqueta (expedición 7004 registrada en el transportista)");
    EXPECT_EQ(Nota(), "7004,Correcta");
    EXPECT_EQ(Etiquetas(), "");
    EXPECT_TRUE(impresos.isEmpty());

    // A refused or unanswered cancel keeps the shipment and its labels.
    Etiqueta("10", "EtiquetaNACEX", "Etiqueta-7004-9");
    // The label in the table was put there by hand, because the booking above stored none; without
    // it the test could not show that a failed cancel leaves labels alone.
    falso.Respuestas["cancelExpedicion"] = RespuestaNacex("cancelExpedicion", "return", {"ERROR", "Ya entregada"});
    EXPECT_EQ(modulo.EliminarExpedicionTransportista(10, 4, "7004"), "Error: Ya entregada");
    falso.Respuestas["cancelExpedicion"] = RespuestaNacex("cancelExpedicion", "return", {});
    EXPECT_EQ(modulo.EliminarExpedicionTransportista(10, 4, "7004"), "Error: NACEX no ha devuelto respuesta.");
    // Checked after both failures: neither the refusal nor the empty answer may clear the note, or
    // the shipment could no longer be cancelled by its number.
    EXPECT_EQ(Nota(), "7004,Correcta");
    EXPECT_EQ(Etiquetas(), "EtiquetaNACEX,Etiqueta-7004-9,TXT");

    // NACEX has no service-type query.
    EXPECT_EQ(modulo.ObtenerServiciosTransportista(10, 4, 1, {}), "No hay servicio");
}

// Gives the suite its engine parameters; each TEST_P above runs once for each of them.
INSTANTIATE_FOR_ENGINES(NACEX);
