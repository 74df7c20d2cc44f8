// DACHSER and ARGITRANS/RDA record files: the line built from the note's field templates,
// checked byte for byte, the file dropped whole into the carrier's folder, and the refusals
// (a missing folder, a template that is no column of the note).
#include "TransportistasSoapFixture.h"

#include "platform/base/TextoArchivo.h"

#include <QDir>

// Checks how a delivery note becomes a carrier's record file, first as bare text, then as a file
// in a folder, and last as an upload to DACHSER's SOAP service. Each sending test stores the
// carrier's settings, calls Enviar, which resets the note and sends it, and then compares the
// returned text with the note, the folder and any labels. The service fixture at the end derives
// from the folder one because the upload also leaves its file in the folder. Replies of the fake
// service are looked up by operation name, so a test changes one step by replacing one entry.
class RegistroExpedicion : public TransportistasSoap
{
protected:
    void SetUp() override
    {
        TransportistasSoap::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The weight behind the "4,50" expected in the lines below.
        Ejecutar("UPDATE ALBARAN SET PesoBruto = 4.5 WHERE NumeroAlbaran = 10");
    }
    // Only stores the path and does not create the folder, which lets a test name one that does
    // not exist.
    void Carpeta(const char* Proveedor, const QString& Ruta)
    {
        Transportista(QStringLiteral("ProveedorServicio=") + QLatin1String(Proveedor) + "\r\nURL=" + Ruta);
    }
    // The files of the folder, names and bytes.
    QStringList Archivos()
    {
        // Each entry is "name:hex", sorted by name. Hex keeps the comparison exact to the byte,
        // and the first colon splits the two parts. Subfolders are not listed.
        QStringList l;
        for (const QString& n : QDir(carpeta.Path()).entryList(QDir::Files, QDir::Name)) {
            QFile f(carpeta.File(n));
            f.open(QIODevice::ReadOnly);
            l << n + ":" + QString::fromLatin1(f.readAll().toHex());
        }
        return l;
    }
    // The 'x' is a marker: a refused send must leave the note reading "x,", while an accepted one
    // overwrites it, with an empty number if the carrier gives none.
    QString Enviar(const QString& Etiqueta)
    {
        Ejecutar("UPDATE ALBARAN SET IdEnvio = 'x', SituacionEnvio = '' WHERE NumeroAlbaran = 10");
        return modulo.EnviarExpedicionTransportista(10, 4, 0, Etiqueta);
    }
    TTempFolder carpeta;
    // One template per line: name, then kind, source, type, width and format split by "|". C and X
    // read columns of the note and D is fixed text; Z, the empty D and the plain TipoEtiqueta
    // setting add nothing. Note 10 with width 6 gives 000010, and the name cut to 4 gives "Clie".
    const QString kPlantillas = "Ref=C|NumeroAlbaran|ftInteger|6|\r\nKg=C|Peso|ftFloat||0.00\r\n"
                                "Fijo=D|Año;Vía|n|\r\nVacio=D||\r\nCli=X|CodigoCliente|ftString|6|\r\n"
                                "TipoEtiqueta=PDF\r\nOtro=Z|Peso|ftFloat\r\nNombre=C|Destinatario_Nombre|ftString|4|\r\n"
                                "Fecha=C|FechaTransporte|ftDateTime||dd/mm/yyyy\r\nDos=X|NumeroAlbaran,CodigoCliente\r\n";
};

TEST_P(RegistroExpedicion, LineaDeLasPlantillas)
{
    // Gives Cli its "1", which stays unpadded because its type is a string, and Dos its second
    // value.
    Ejecutar("UPDATE ALBARAN SET CodigoCliente = 1 WHERE NumeroAlbaran = 10");
    const QString dachser = modulo.ObtenerDatosEnvioDACHSER(kPlantillas, 10);
    // A ";" inside a fixed text becomes ","; an empty field and another kind add nothing.
    EXPECT_EQ(dachser, QString::fromUtf8("000010;4,50;Año,Vía;1;Clie;15/07/2024;10|1;"));
    // The same fields with "|": the one inside the two-column field becomes ",".
    EXPECT_EQ(modulo.ObtenerDatosEnvioARGITRANSRDA(kPlantillas + "Barra=D|a|b\r\n", 10),
              QString::fromUtf8("000010|4,50|Año;Vía|1|Clie|15/07/2024|10,1|a|"));

    // One call of the formatter for each row: value, type, format and width, then the text
    // expected.
    struct TCaso {
        const char *Valor, *Tipo, *Formato, *Ancho, *Esperado;
    };
    // Integers are filled with zeros on the left and, if too long, keep their first digits:
    // 1234567 in width 3 gives 123. Strings are cut but not filled. Numbers are read with either a
    // point or a comma and written with a decimal comma. In the date format nn stands for minutes,
    // and an unknown type passes its value through.
    for (const TCaso& c : {TCaso{"123", "ftInteger", "", "6", "000123"}, TCaso{"1234567", "ftInteger", "", "3", "123"},
                           TCaso{"abcdef", "ftString", "", "2", "ab"}, TCaso{"1234.5", "ftFloat", "#,##0.00", "", "1.234,50"},
                           TCaso{"4,5", "ftFloat", "0.000", "", "4,500"},
                           TCaso{"2024-03-05T14:30:07.089", "ftDateTime", "yyyymmddhhnnsszzz", "", "20240305143007089"},
                           TCaso{"x;y", "ftOtro", "", "", "x;y"}})
        EXPECT_EQ(TMDServiciosWeb::FormatearCampoDACHSER(c.Valor, c.Tipo, c.Formato, c.Ancho), c.Esperado) << c.Valor;
    // A width that is not a number throws instead of counting as no width.
    EXPECT_THROW(TMDServiciosWeb::FormatearCampoDACHSER("a", "ftString", "", "seis"), std::runtime_error);
    // A width typed with too many digits is refused, not padded until the memory runs out.
    EXPECT_EQ(TMDServiciosWeb::FormatearCampoDACHSER("7", "ftInteger", "", "9999").size(), 9999);
    EXPECT_THROW(TMDServiciosWeb::FormatearCampoDACHSER("7", "ftInteger", "", "2000000000"), std::runtime_error);
    // Text that is no number is refused too, so it cannot reach the file as a zero.
    EXPECT_THROW(TMDServiciosWeb::FormatearCampoDACHSER("a", "ftFloat", "0.00", ""), std::runtime_error);
    // The 17 digits are date, time and milliseconds, each zero-filled: 09:08:07.006 gives
    // 090807006. The extension is passed with its dot.
    EXPECT_EQ(TMDServiciosWeb::NombreArchivoRegistro(123, QDateTime(QDate(2024, 3, 5), QTime(9, 8, 7, 6)), ".csv"),
              "123_20240305090807006.csv");
}

TEST_P(RegistroExpedicion, ArchivoEnLaCarpeta)
{
    for (const char* proveedor : {"DACHSER", "ARGITRANSRDA"}) {
        // Each carrier starts with an empty folder; without this the second round would find two
        // files and fail the count below.
        QDir(carpeta.Path()).removeRecursively();
        QDir().mkpath(carpeta.Path());
        Carpeta(proveedor, carpeta.Path());
        // The euro sign exists in Windows-1252 but not in Latin-1, so this text tells the two
        // encodings apart.
        EXPECT_EQ(Enviar("Ref=C|NumeroAlbaran|ftInteger|6|\r\nKg=C|Peso|ftFloat||0.00\r\nT=D|ñ€"), "") << proveedor;
        const QStringList a = Archivos();
        // Fatal on purpose, since the lines below index the first entry.
        ASSERT_EQ(a.size(), 1) << proveedor;
        const bool dachser = QLatin1String(proveedor) == QLatin1String("DACHSER");
        const QString sep = dachser ? ";" : "|";
        EXPECT_TRUE(QRegularExpression("^10_\\d{17}\\.").match(a[0]).hasMatch()) << qPrintable(a[0]);
        EXPECT_EQ(a[0].section(':', 0, 0).section('.', 1), dachser ? "csv" : "txt");
        // Windows-1252, ended by CR LF.
        EXPECT_EQ(a[0].section(':', 1),
                  QString::fromLatin1(CodificarWindows1252("000010" + sep + "4,50" + sep + QString::fromUtf8("ñ€") + sep +
                                                           "\r\n")
                                          .toHex()));
        // The marker 'x' is gone: a file drop brings back no shipment number, so only the state is
        // set.
        EXPECT_EQ(Nota(), ",Correcta") << proveedor;
        // The cancellation is local: the carrier's own program removes it.
        EXPECT_TRUE(modulo.EliminarExpedicionTransportista(10, 4, "").startsWith("Advertencia:"));
        // The note is cleared even though the call answers with a warning.
        EXPECT_EQ(Nota(), ",");
    }
}

TEST_P(RegistroExpedicion, RechazosSinArchivo)
{
    Carpeta("DACHSER", carpeta.File("no-existe"));
    const QString r = Enviar("Ref=C|NumeroAlbaran|ftInteger|6|");
    EXPECT_TRUE(r.startsWith("Error: No existe la carpeta")) << qPrintable(r);
    EXPECT_EQ(Nota(), "x,");
    // The folder exists from here on, so the refusals that follow can come only from the template.
    Carpeta("ARGITRANSRDA", carpeta.Path());
    // A template runs no SQL: only columns of the note, each checked.
    for (const char* fuente : {"1;DELETE FROM ALBARAN", "NumeroAlbaran FROM ALBARAN --", "(SELECT 1)", "NoColumna"}) {
        // The refused source comes back word for word in the message, which shows the user which
        // field to correct.
        EXPECT_EQ(Enviar(QStringLiteral("Cli=X|") + fuente + "|ftString|6|"),
                  QStringLiteral("Error: expresión no admitida en la plantilla: ") + fuente);
        // The table still has its one row, so the text was not run as a statement.
        EXPECT_EQ(Texto("SELECT COUNT(*) FROM ALBARAN"), "1");
    }
    // The formatter throws on this width; the send turns that into a returned "Error: " text.
    EXPECT_TRUE(Enviar("Ref=C|NumeroAlbaran|ftInteger|seis|").startsWith("Error: "));
    // Covers all the refusals above: none left a file, not even a partial one.
    EXPECT_TRUE(Archivos().isEmpty());
    EXPECT_EQ(Nota(), "x,");
}

INSTANTIATE_FOR_ENGINES(RegistroExpedicion);

namespace
{
// These go both into the settings and into the fake's replies, so the two sides must change
// together.
const std::string kNsS = "http://servicio.dachser.test/", kNsG = "http://general.dachser.test",
                  kNsC = "http://creacion.dachser.test", kNsR = "http://resultados.dachser.test",
                  kNsE = "http://eliminacion.dachser.test";

// The outcome block that each reply carries. Code "0" means accepted; any other is refused, and
// the code and text reach the user, as in "4 Formato".
std::string Resultado(const std::string& Codigo, const std::string& Texto)
{
    return "<resultadoOperacion><g:codigoResultado xmlns:g=\"" + kNsG + "\">" + Codigo +
           "</g:codigoResultado><g:descripcionResultado xmlns:g=\"" + kNsG + "\">" + Texto +
           "</g:descripcionResultado></resultadoOperacion>";
}

// The default namespace is set to Ns on the return element, so unprefixed content such as
// idPeticion falls into that operation's namespace, while the wrapper stays in the service's.
std::string Respuesta(const std::string& Operacion, const std::string& Ns, const std::string& Contenido)
{
    return SobreRespuesta("<s:" + Operacion + "Response xmlns:s=\"" + kNsS + "\"><r:return xmlns:r=\"" + Ns +
                          "\" xmlns=\"" + Ns + "\">" + Contenido + "</r:return></s:" + Operacion + "Response>");
}
} // namespace

// Adds the SOAP settings and two accepting replies to the folder fixture. Tests written for the
// base fixture are not run again for this one, because they are registered under the base's name.
class DACHSERServicio : public RegistroExpedicion
{
protected:
    void SetUp() override
    {
        RegistroExpedicion::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Each operation has its own path on the one fake server. URLFichero is the folder where
        // the file is written before it is uploaded.
        Transportista(QStringLiteral("ProveedorServicio=DACHSER_SOAP\r\nURLFichero=") + carpeta.Path() +
                      "\r\nUsuario=cli\r\nClaveAcceso=Cl4ve\r\nClienteEtiqueta=CE7\r\nURLExpedicion=" +
                      falso.Url("/carga") + "\r\nURLEtiqueta=" + falso.Url("/resultados") +
                      "\r\nURLEliminarExpedicion=" + falso.Url("/eliminar") + "\r\nSerDACHSER.servicio=" +
                      QString::fromStdString(kNsS) + "\r\nSerDACHSER.general=" + QString::fromStdString(kNsG) +
                      "\r\nSerDACHSER.creacion=" + QString::fromStdString(kNsC) + "\r\nSerDACHSER.resultados=" +
                      QString::fromStdString(kNsR) + "\r\nSerDACHSER.eliminacion=" + QString::fromStdString(kNsE) +
                      "\r\nSerDACHSER.excepciones=http://excepciones.dachser.test\r\nImpresora=LASER");
        falso.Respuestas["cargarFicheroExpediciones"] =
            Respuesta("cargarFicheroExpediciones", kNsC, "<idPeticion>P-1</idPeticion>" + Resultado("0", "OK"));
        // The label travels as base64. The two numbers differ on purpose, so a test can tell which
        // one ends up in which column.
        falso.Respuestas["consultaIntegracion"] = Respuesta(
            "consultaIntegracion", kNsR,
            "<etiquetas><anyType>" + QByteArray("%PDF-dachser").toBase64().toStdString() +
                "</anyType></etiquetas><expediciones><numExpedicion>EX5</numExpedicion><numUnico>U77</numUnico>"
                "</expediciones>" + Resultado("0", "OK"));
    }
};

TEST_P(DACHSERServicio, SubidaResultadoEtiquetaYAnulacion)
{
    EXPECT_EQ(Enviar("Ref=C|NumeroAlbaran|ftInteger|6|"), "");
    // numUnico, U77, becomes the shipment's identifier, while numExpedicion, EX5, goes to
    // IdEtiquetasEnvio.
    EXPECT_EQ(Nota(), "U77,Correcta");
    EXPECT_EQ(Texto("SELECT IdEtiquetasEnvio FROM ALBARAN WHERE NumeroAlbaran = 10"), "EX5");
    EXPECT_EQ(Etiquetas(), "EtiquetaDACHSER,Etiqueta-U77,PDF");
    // Format, printer and bytes as printed: the label has been decoded from base64 and sent to the
    // printer named in the settings.
    EXPECT_EQ(impresos, QStringList({"PDF:LASER:%PDF-dachser"}));
    EXPECT_EQ(esperas.value(0), 1000) << "the result is asked for after the wait";
    // The file's own name and its bytes, the credentials of the account.
    const QStringList a = Archivos();
    ASSERT_EQ(a.size(), 1);
    const QByteArray carga = falso.Sobres("cargarFicheroExpediciones").at(0);
    EXPECT_EQ(Uno(carga, "arg1/nombreFichero"), a[0].section(':', 0, 0));
    // Base64 may arrive broken into lines, so the breaks are removed before decoding. What is left
    // is the record itself, one field and CR LF.
    EXPECT_EQ(QByteArray::fromBase64(Uno(carga, "arg1/fichero").remove("\r\n").toLatin1()), "000010;\r\n");
    EXPECT_EQ(Uno(carga, "arg1/usuario"), "cli");
    EXPECT_EQ(Uno(carga, "arg1/clienteEtiqueta"), "CE7");
    const QByteArray consulta = falso.Sobres("consultaIntegracion").at(0);
    // The request number comes from the upload's answer, which ties the two calls together.
    EXPECT_EQ(Uno(consulta, "arg1/idPeticion"), "P-1");
    EXPECT_EQ(Uno(consulta, "arg1/password"), "Cl4ve");

    // A refused cancellation changes nothing; an accepted one keeps the labels and warns.
    falso.Respuestas["eliminarExpedicion"] = Respuesta("eliminarExpedicion", kNsE, Resultado("12", "No existe"));
    EXPECT_EQ(modulo.EliminarExpedicionTransportista(10, 4, "U77"), "Error: 12 No existe\r\n");
    EXPECT_EQ(Nota(), "U77,Correcta");
    falso.Respuestas["eliminarExpedicion"] = Respuesta("eliminarExpedicion", kNsE, Resultado("0", "OK"));
    EXPECT_TRUE(modulo.EliminarExpedicionTransportista(10, 4, "U77").startsWith("Advertencia:"));
    EXPECT_EQ(Uno(falso.Sobres("eliminarExpedicion").back(), "arg1/numUnico"), "U77");
    EXPECT_EQ(Nota(), ",");
    EXPECT_EQ(Etiquetas(), "EtiquetaDACHSER,Etiqueta-U77,PDF");
}

TEST_P(DACHSERServicio, Rechazos)
{
    // The reply still brings an idPeticion, so the refusal has to come from the code 4 and not
    // from a missing number.
    falso.Respuestas["cargarFicheroExpediciones"] =
        Respuesta("cargarFicheroExpediciones", kNsC, "<idPeticion>P-1</idPeticion>" + Resultado("4", "Formato"));
    EXPECT_EQ(Enviar("Ref=C|NumeroAlbaran|ftInteger|6|"), "Error: 4 Formato\r\n");
    // A refused upload ends the exchange: the result is not asked for.
    EXPECT_TRUE(falso.Sobres("consultaIntegracion").empty());
    EXPECT_EQ(Nota(), "x,");
    falso.Respuestas["cargarFicheroExpediciones"] =
        Respuesta("cargarFicheroExpediciones", kNsC, "<idPeticion>P-1</idPeticion>" + Resultado("0", "OK"));
    // The code says accepted but there is no shipment in the answer. Without a number to record,
    // the send counts as failed and the note keeps its marker.
    falso.Respuestas["consultaIntegracion"] = Respuesta("consultaIntegracion", kNsR, Resultado("0", "OK"));
    EXPECT_EQ(Enviar("Ref=C|NumeroAlbaran|ftInteger|6|"), "Error: La respuesta de DACHSER no trae \"expediciones\"");
    EXPECT_EQ(Nota(), "x,");
}

INSTANTIATE_FOR_ENGINES(DACHSERServicio);
