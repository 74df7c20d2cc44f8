// Road-transport documents on both engines: a new document's defaults, the validation report,
// a delivery note added as the line of a new document with its carrier, duplicating, the hub
// operations through scripted tax services (send or update, a refused withdrawal keeps the
// document) and the download of the hub's PDF from a loopback HTTPS server (a link to another
// host, a redirect, an oversized and a non-PDF answer are refused; a good one passes qpdf and
// pdftotext).
#include "AlbaranesFixture.h"

#include "platform/base/Reloj.h"
#include "platform/net/ServidoresPrueba.h"
#include "sales/deliverynotes/TfFACTFDCADocumentos.h"
#include "sales/engine/ServiciosTributariosVentas.h"

#include <QPainter>
#include <QPdfWriter>

namespace
{
// The `ASSERT_TRUE` inside leaves only this helper, so when the file can't be opened the failure
// is recorded but the calling test goes on. The data is on disk on return, because `QFile` closes
// when it goes out of scope.
void EscribirArchivo(const QString& ruta, const QByteArray& datos)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(datos);
}

// The hub as the tests script it: each call noted, the answer chosen by the test.
class THubGuion : public TServiciosTributariosAusentes
{
public:
    // Entries are "number:action" in call order, for example "1:Enviar", so a test can compare the
    // whole sequence at once.
    QStringList Llamadas;
    // Returned unchanged to every call. Left empty it stands for acceptance; a text starting with
    // "Error:" makes the caller treat the operation as refused.
    QString Respuesta;
    // Nothing is written to the database here, so a test that needs a document the hub already
    // knows has to set `DUZU.Id` itself.
    QString EnviarDuZU(int Numero, const QString& Accion, const QString&) override
    {
        Llamadas << QString::number(Numero) + QLatin1Char(':') + Accion;
        return Respuesta;
    }
};
} // namespace

class DocumentosDuZU : public AlbaranesTest
{
protected:
    void SetUp() override
    {
        AlbaranesTest::SetUp();
        // A skip or fatal failure in the base `SetUp` returns only from that function; without
        // this check the statements below would run on a fixture that isn't ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"DOCUTRON", "ALBACOP", "LALBACOP", "PEDIDOC", "LPEDIDOC"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("UPDATE PARAGENE SET RazonSocial = 'Tarvelo SL', Direccion = 'Calle 1', CodigoPostal = '20001', "
                 "Poblacion = 'Donostia', Provincia = 'Gipuzkoa', CIF = '12345678Z'");
        // The channel is left blank on purpose: the document made from this carrier is expected to
        // hold "0" instead. The CIF has a valid control letter (12345678 mod 23 = 14, which is Z),
        // so validation passes until a test changes it.
        Ejecutar("INSERT INTO TRANSPRT (Codigo, Nombre, CIF, MatriculaVehiculo, CanalNotificacion, "
                 "DireccionNotificacion) VALUES (4, 'Transportes Uno', '12345678Z', '1234ABC', '', 'avisos@uno.es')");
        Albaran(10);
        Ejecutar("UPDATE ALBARAN SET CodigoTransporte = 4, Nombre = 'Cliente Uno', Direccion = 'Plaza 2', "
                 "CodigoPostal = '48001', Poblacion = 'Bilbao', Provincia = 'Bizkaia', PesoBruto = 12.5, "
                 "NumeroBultos = 3 WHERE NumeroAlbaran = 10");
        Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Descripcion) VALUES "
                 "(10, 1, 'A', ''), (10, 2, 'B', 'Tornillos')");
        // The fixture and `duzu` share this object, so changing `hub->Respuesta` in the middle of
        // a test takes effect on the next call.
        hub = std::make_shared<THubGuion>();
        duzu = std::make_unique<TDocumentosDuZU>(marco->Database, hub);
    }

    int Nuevo()
    {
        QString error;
        // The text carries the action and, after the comma, the type of the auxiliary document.
        // Document number 0 goes with "NuevoDuZU", as there is none to add to yet; the result is
        // the new number, or 0 with the reason in `error`.
        const int n = duzu->AgregarDocumentoAux(10, "NuevoDuZU,Albaran", 0, error);
        EXPECT_GT(n, 0) << qPrintable(error);
        return n;
    }

    std::shared_ptr<THubGuion> hub;
    std::unique_ptr<TDocumentosDuZU> duzu;
    TTempFolder carpeta;
};

TEST_P(DocumentosDuZU, ValoresDeUnDocumentoNuevo)
{
    // With 6 as the only number present, the proposal must be 7, the one after the highest.
    Ejecutar("INSERT INTO DUZU (NumeroDocumento) VALUES (6)");
    const QVariantMap v = duzu->ValoresNuevoDocumento();
    EXPECT_EQ(v["NumeroDocumento"].toInt(), 7);
    EXPECT_EQ(v["NombreCargador"].toString(), "Tarvelo SL");
    // In the header the street and the town are separate lines (CR LF); the shipment lines join
    // the same data with ", ".
    EXPECT_EQ(v["DireccionCargador"].toString(), "Calle 1\r\n20001 - Donostia (Gipuzkoa)");
    EXPECT_EQ(v["CIFCargador"].toString(), "12345678Z");
    // Only the date part is compared, because the field is read as a date and time.
    EXPECT_EQ(v["FechaTransporte"].toDateTime().date(), Reloj::Hoy());
    EXPECT_EQ(v["CanalNotificacion"].toString(), "0");
    EXPECT_EQ(v["Logo"].toString(), "NO");
}

TEST_P(DocumentosDuZU, UnAlbaranCreaSuDocumentoConSuTransportistaYUnaLinea)
{
    const int n = Nuevo();
    EXPECT_EQ(Texto("SELECT NombreTransportista, CIFTransportista, MatriculaVehiculo, CanalNotificacion, "
                    "DireccionNotificacion FROM DUZU WHERE NumeroDocumento = " + QString::number(n)),
              "Transportes Uno,12345678Z,1234ABC,0,avisos@uno.es");
    // `Texto` separates columns with commas, and the addresses contain commas too, so the expected
    // string can't be split back into columns. Weight 12.5 and 3 packages come from the note's
    // `PesoBruto` and `NumeroBultos`. No WHERE is needed while one line exists.
    EXPECT_EQ(Texto("SELECT TipoDocumentoAux, NumeroDocumentoAux, LugarOrigenEnvio, LugarDestinoEnvio, Peso, "
                    "NumeroBultos, NaturalezaMercancia FROM LDECA"),
              "Albaran,10,Tarvelo SL, Calle 1, 20001 - Donostia (Gipuzkoa),Cliente Uno, Plaza 2, 48001 - Bilbao "
              "(Bizkaia),12.5,3,Tornillos");
    QString error;
    EXPECT_EQ(duzu->AgregarDocumentoAux(99, "AgregarDocumentoAux,Albaran", n, error), 0);
    EXPECT_EQ(error, "¡El documento auxiliar N. 99 no existe!");
    // A type the class doesn't know is refused even when the note number exists.
    EXPECT_EQ(duzu->AgregarDocumentoAux(10, "NuevoDuZU,Otro", 0, error), 0);
    // The same document twice in one DuZU is refused.
    error.clear();
    // `error` was emptied just before, otherwise the message of an earlier refusal would satisfy
    // the next check.
    EXPECT_EQ(duzu->AgregarDocumentoAux(10, "AgregarDocumentoAux,Albaran", n, error), 0);
    EXPECT_FALSE(error.isEmpty());
    // Still one header: the refused "NuevoDuZU,Otro" must not leave an empty document behind.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM DUZU").toInt(), 1);
}

TEST_P(DocumentosDuZU, InformeDeValidacion)
{
    const int n = Nuevo();
    const QString num = QString::number(n);
    // The untouched document has to validate first, so that each message below can be put down to
    // the change of its own case. The second `Validar` runs only to build the failure text.
    EXPECT_TRUE(duzu->Validar(n, carpeta.Path()).isEmpty()) << qPrintable(duzu->Validar(n, carpeta.Path()).join('\n'));
    // `cambio` is the SET part of an UPDATE and `lineas` the complete report expected, in order;
    // an empty list means the document is valid.
    struct TCaso { QString cambio; QStringList lineas; };
    // Messages about a line end by naming its auxiliary document; those about the header don't.
    const QString aux = " (Documento Aux. N.10).";
    const QList<TCaso> casos{
        {"MatriculaRemolque = 'R1'",
         {"$Error$ - Las matrículas de Remolque y SemiRemolque deben ser informadas ambas o ninguna."}},
        {"MatriculaSemiRemolque = 'S1'",
         {"$Error$ - Las matrículas de Remolque y SemiRemolque deben ser informadas ambas o ninguna."}},
        {"MatriculaRemolque = 'R1', MatriculaSemiRemolque = 'S1'", {}},
        {"Logo = 'SI'", {"$Warning$ - El Logotipo de la empresa no existe (LOGO.BMP)."}},
        {"CIFTransportista = 'X'", {"$Error$ - El CIF del Transportista no es válido."}},
        {"NombreCargador = ''", {"$Error$ - Los datos del Cargador son obligatorios."}},
        {"DireccionNotificacion = '', MatriculaVehiculo = ''",
         {"$Error$ - La Dirección de Notificación es un dato obligatorio.",
          "$Error$ - La Matrícula del Vehículo es un dato obligatorio."}},
    };
    for (const TCaso& c : casos) {
        // Puts back every header field the cases touch, so they don't add up. Without it the lone
        // 'R1' of the first case would pair with the 'S1' of the second and hide its error.
        Ejecutar("UPDATE DUZU SET NombreCargador = 'Tarvelo SL', CIFTransportista = '12345678Z', Logo = 'NO', "
                 "MatriculaRemolque = '', MatriculaSemiRemolque = '', DireccionNotificacion = 'a@b.es', "
                 "MatriculaVehiculo = '1234ABC'");
        Ejecutar("UPDATE DUZU SET " + c.cambio);
        EXPECT_EQ(duzu->Validar(n, carpeta.Path()), c.lineas) << qPrintable(c.cambio);
    }
    // The last case left the notification address and the plate empty; they are filled again so
    // that the line cases report only their own faults.
    Ejecutar("UPDATE DUZU SET Logo = 'NO', DireccionNotificacion = 'a@b.es', MatriculaVehiculo = '1234ABC'");
    struct TLinea { QString cambio; QStringList lineas; };
    // Nothing is reset between these cases, so their order matters: each one also repairs what the
    // previous one broke. The fourth sets `Peso = 3` to undo the -1, and the fifth sets
    // `NumeroBultos = 1` to undo the -2. A negative weight gives just the "negative" message,
    // although the alternative magnitude is still empty.
    for (const TLinea& c : QList<TLinea>{
             {"Peso = 0, MagnitudAlternativa = '2 palés'", {}},
             {"Peso = 0, MagnitudAlternativa = ''", {"$Error$ - Debe indicar el Peso o la Magnitud Alternativa" + aux}},
             {"Peso = -1", {"$Error$ - El valor del Peso no puede ser negativo" + aux}},
             {"NumeroBultos = -2, Peso = 3", {"$Error$ - El valor del Número de Bultos no puede ser negativo" + aux}},
             {"LugarOrigenEnvio = '', NumeroBultos = 1", {"$Error$ - El Origen del Envío es un dato obligatorio" + aux}}}) {
        Ejecutar("UPDATE LDECA SET " + c.cambio);
        EXPECT_EQ(duzu->Validar(n, carpeta.Path()), c.lineas) << qPrintable(c.cambio);
    }
    // With the logo in the data folder the warning goes.
    Ejecutar("UPDATE LDECA SET LugarOrigenEnvio = 'Origen'");
    Ejecutar("UPDATE DUZU SET Logo = 'SI'");
    // Two bytes are enough for the warning to disappear, so the validation doesn't need a complete
    // image.
    EscribirArchivo(carpeta.File("LOGO.BMP"), "BM");
    EXPECT_TRUE(duzu->Validar(n, carpeta.Path()).isEmpty());
}

TEST_P(DocumentosDuZU, DuplicarCopiaLosDatosPeroNoElIdNiLasLineas)
{
    const int n = Nuevo();
    // Gives the source values that a plain copy of the row would carry over, so the fields that
    // must start afresh can be told from those that are kept.
    Ejecutar("UPDATE DUZU SET Id = 'abc', Logo = 'SI', Observaciones = 'Frágil', FechaTransporte = '2026-01-02'");
    QString error;
    const int copia = duzu->Duplicar(n, error);
    ASSERT_EQ(copia, n + 1) << qPrintable(error);
    // The leading comma is the empty `Id`: the copy is unknown to the hub and its first send will
    // be a new one. `Logo` goes back to "NO" although the source has "SI", while the remarks and
    // the carrier are kept.
    EXPECT_EQ(Texto("SELECT Id, Logo, Observaciones, NombreTransportista FROM DUZU WHERE NumeroDocumento = " +
                    QString::number(copia)),
              ",NO,Frágil,Transportes Uno");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LDECA WHERE NumeroDocumento = ?", {copia}).toInt(), 0);
}

TEST_P(DocumentosDuZU, EnviarActualizarYRetirarEnElHub)
{
    const int n = Nuevo();
    duzu->Enviar(n);
    // The scripted hub assigns no id, so it is set by hand; from here on the same `Enviar` call
    // must ask for "Actualizar".
    Ejecutar("UPDATE DUZU SET Id = 'h-1'");
    duzu->Enviar(n);
    duzu->Reenviar(n);
    const QString s = QString::number(n);
    EXPECT_EQ(hub->Llamadas, QStringList({s + ":Enviar", s + ":Actualizar", s + ":Reenviar"}));

    // The hub refuses the withdrawal: the document stays, so that it can be withdrawn later.
    hub->Respuesta = "Error: no disponible";
    QString respuesta, error;
    // The document still has its id, so the withdrawal goes through the hub first, and the refusal
    // must stop the local delete of header and lines alike.
    EXPECT_FALSE(duzu->Eliminar(n, respuesta, error));
    EXPECT_EQ(error, "No se ha podido eliminar el registro.");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LDECA").toInt(), 1);
    // An empty answer is taken as accepted, and the same call now removes the document.
    hub->Respuesta.clear();
    EXPECT_TRUE(duzu->Eliminar(n, respuesta, error)) << qPrintable(error);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM DUZU").toInt(), 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LDECA").toInt(), 0);
    // Without the hub client installed every call answers "Error:".
    TDocumentosDuZU sinHub(marco->Database, std::make_shared<TServiciosTributariosAusentes>());
    EXPECT_TRUE(sinHub.Enviar(1).startsWith("Error:"));
}

INSTANTIATE_FOR_ENGINES(DocumentosDuZU);

// The download, once on SQLite: the engine takes no part in it.
class DescargaPDFDuZU : public DocumentosDuZU
{
protected:
    void SetUp() override
    {
        DocumentosDuZU::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Writes servidor.pem and servidor.key into the folder; the server is started with both
        // and the client is given the first.
        ASSERT_TRUE(CrearCertificado(carpeta.Path(), "servidor"));
        QPdfWriter pdf(carpeta.File("doc.pdf"));
        {
            // The PDF is complete only once painting ends, so the inner block destroys the painter
            // before the server is started.
            QPainter p(&pdf);
            p.setFont(QFont("DejaVu Sans", 14));
            p.drawText(QPointF(200, 400), "Documento DuZU de prueba");
        }
        puerto = PuertoLibre();
        ASSERT_TRUE(servidor.Iniciar(kPython,
                                     {QStringLiteral(TARVELO_SOURCE_DIR
                                                     "/tests/sales/deliverynotes/servidor_pdf_duzu.py"),
                                      QString::number(puerto), carpeta.File("servidor.pem"),
                                      carpeta.File("servidor.key"), carpeta.Path()},
                                     "LISTO", puerto));
        servidor.TerminaAlCerrarEntrada = false;
        // The host of this address is the one the download links are compared with, so it has to
        // carry the port chosen above.
        Ejecutar("UPDATE PARAFACT SET CfgTransporte = ?", {"[DuZU]\r\nURL=" + Url("api/duzu") + "\r\n"});
        numero = Nuevo();
        // The certificate was made for this test and no system authority signed it, so it is
        // handed over as its own CA file.
        duzu->CAFile = carpeta.File("servidor.pem");
    }
    // The `host` argument allows the same machine to be named differently: "localhost" reaches the
    // same server but isn't the configured host.
    QString Url(const QString& ruta, const QString& host = "127.0.0.1") const
    {
        return QStringLiteral("https://%1:%2/%3").arg(host).arg(puerto).arg(ruta);
    }
    void Enlace(const QString& url)
    {
        // Leaves a single link in the table, so a case can't pick up the one of the case before.
        Ejecutar("DELETE FROM DOCUTRON");
        Ejecutar("INSERT INTO DOCUTRON (NombreTabla, ClaveTabla, Nombre, Ubicacion) VALUES ('DUZU', ?, 'pdfURL', ?)",
                 {QString::number(numero), url});
    }
    // As a member of the derived class it is destroyed before `carpeta`, the folder it works from.
    TServidorPrueba servidor;
    int puerto = 0;
    int numero = 0;
};

TEST_P(DescargaPDFDuZU, SoloPDFDelHubConfigurado)
{
    const QString destino = carpeta.File("bajado.pdf");
    struct TCaso { QString url; QString error; };
    // Each `error` is a fragment of the expected message. A link that is empty or has a foreign
    // scheme counts as no link at all; plain http to the right host is refused like another host;
    // and the 302 shows that the redirect isn't followed.
    const QList<TCaso> casos{
        {"", "No se ha encontrado el enlace al PDF del documento DuZU."},
        {"ftp://127.0.0.1/doc.pdf", "No se ha encontrado el enlace al PDF del documento DuZU."},
        {Url("doc.pdf").replace("https:", "http:"), "no pertenece al servicio de SDH"},
        {Url("doc.pdf", "localhost"), "no pertenece al servicio de SDH"},
        {Url("redirigir"), "(302"},
        {Url("grande"), "supera el tamaño máximo"},
        {Url("html"), "no es un documento PDF"},
        {Url("nada"), "(404"},
    };
    // The file holds the size written as digits, ten bytes above the limit, not a body of that
    // length.
    EscribirArchivo(carpeta.File("grande"), QByteArray::number(TDocumentosDuZU::kTamanoMaximoPDF + 10));
    for (const TCaso& c : casos) {
        Enlace(c.url);
        QString error;
        EXPECT_FALSE(duzu->DescargarPDF(numero, destino, error)) << qPrintable(c.url);
        EXPECT_TRUE(error.contains(c.error)) << qPrintable(c.url + " -> " + error);
        // The cases share one target path, so this also proves that none of them left a partial
        // file for the next.
        EXPECT_FALSE(QFile::exists(destino)) << qPrintable(c.url);
    }
    Enlace(Url("doc.pdf"));
    QString error;
    ASSERT_TRUE(duzu->DescargarPDF(numero, destino, error)) << qPrintable(error);
    EXPECT_EQ(EjecutarHerramienta("qpdf", {"--check", destino}).Codigo, 0);
    // The "-" makes pdftotext write to standard output, where the sentence painted in `SetUp` is
    // looked for.
    const TResultadoHerramienta texto = EjecutarHerramienta("pdftotext", {destino, "-"});
    EXPECT_TRUE(texto.Salida.contains("Documento DuZU de prueba")) << texto.Salida.constData();
}

// Only the tests declared on this fixture run here; those of its base class aren't repeated.
INSTANTIATE_TEST_SUITE_P(SQLite, DescargaPDFDuZU, ::testing::Values(TSqlEngine::SQLite), EngineName);
