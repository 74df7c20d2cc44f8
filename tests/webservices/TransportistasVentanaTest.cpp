// NACEX, DHL Express, SEUR, ASM, SENDING and MRW, and the REST carriers SEUR REST, UPS and DHL
// Parcel (LOGISTICA with its PDF labels), from the real shipment window with the program's services: each books,
// prints its text label on the carrier's printer, prints it again and cancels at the carrier
// against its loopback fake. DACHSER and ARGITRANS/RDA drop their record file and cancel here.
#include "TransportistasSoapFixture.h"

#include "sales/deliverynotes/TfFACTEXPT.h"
#include "sales/masters/ReglasTransportista.h"
#include "support/TempFolder.h"
#include "webservices/soap/DHLExpressPrueba.h"
#include "webservices/windows/RegistroServiciosWeb.h"
#include "webservices/windows/TServiciosWebTransportista.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>

// Drives the real shipment window through booking, printing, reprinting and cancelling, and checks
// what the carrier's fake received and what the note stored. A test first calls ModuloDelPrograma,
// which redirects the module's links to this fixture, and then for each carrier calls Memo, which
// rewrites carrier 4 and empties note 10. Only then is a window opened, so that it reads the fresh
// settings. Nota(), Etiquetas() and the printer's output file show the result. The links are
// shared state, so TearDown puts back the saved copy.
class TransportistasVentana : public TransportistasSoap
{
protected:
    // The module the program registers, on this company, printing through the program.
    void ModuloDelPrograma()
    {
        // Registration comes first because the lines below go through MDServiciosWeb, and the
        // assertion stops this method if it is null.
        RegistrarServiciosWeb();
        ASSERT_TRUE(MDServiciosWeb);
        // The copy is taken before the first link is changed; taken later, TearDown would put back
        // the test's own lambdas.
        guardados = MDServiciosWeb->Enlaces;
        // This lambda and the next hold the fixture's this pointer, so they must not stay in the
        // module once the test object is gone.
        MDServiciosWeb->Enlaces.Conexion = [this] { return &Empresa(); };
        MDServiciosWeb->Enlaces.Facturacion = [this] { return facturacion.get(); };
        // Waiting becomes a no-op, so any pause the module asks for through this link costs the
        // test no time.
        MDServiciosWeb->Enlaces.Esperar = [](int) {};
        // The program's services are looked up at each print, not when the link is set, and their
        // result is handed back unchanged.
        MDServiciosWeb->Enlaces.ImprimirEtiquetaTexto = [](const QString& t, const QString& i) {
            return ServiciosTransportistaPrograma()->ImprimirEtiquetaTexto(t, i);
        };
        Tabla("FPAGO");
        Tabla("LPACKING");
    }
    void TearDown() override
    {
        // The optional is empty if the test ended before ModuloDelPrograma saved the links; then
        // there is nothing to restore. The restore goes before the base TearDown because the
        // replaced links refer to fixture objects.
        if (guardados)
            MDServiciosWeb->Enlaces = *guardados;
        TransportistasSoap::TearDown();
    }
    // Carrier 4 as the carrier window composes its memo.
    void Memo(const QString& Configuracion, const QStringList& Plantilla)
    {
        QString memo;
        // ComponerMemo delivers its text through the last argument, so a refused configuration
        // stops here before any row is touched. PermitirHttp=SI is added in this one place for
        // every carrier.
        ASSERT_TRUE(ReglasTransportista::ComponerMemo(Configuracion + "\r\nPermitirHttp=SI", Plantilla, memo));
        // Delete and insert let a loop call this repeatedly and still leave a single carrier 4.
        Ejecutar("DELETE FROM TRANSPRT WHERE Codigo = 4");
        Ejecutar("INSERT INTO TRANSPRT (Codigo, Nombre, CfgServicioWeb) VALUES (4, 'T', ?)", {memo});
        // Note 10 is reused by all the cases, so the identifiers, status and label settings left
        // by the previous carrier are wiped. Otherwise the window would open on a note that
        // already looks sent.
        Ejecutar("UPDATE ALBARAN SET CfgEtiquetaServicioWeb = '', IdEnvio = '', IdEtiquetasEnvio = '', "
                 "SituacionEnvio = '' WHERE NumeroAlbaran = 10");
    }
    // The note booked from the window, its label printed there and printed again, then
    // cancelled; Anulacion tells what the carrier's fake received last.
    void ReservarImprimirYCancelar(const QString& IdEnvio, const QString& Etiqueta, const QString& Salida,
                                   const QString& Impreso, const std::function<QString()>& Anulacion,
                                   const QString& AnulacionEsperada)
    {
        // Each case gets its own window, and the note number has to be set before InizializaDatos,
        // which loads by it.
        TfFACTEXPT ventana(marco->Database, *facturacion);
        ventana.NumeroAlbaran = 10;
        ventana.InizializaDatos();
        ventana.show();
        ventana.pbEnviar->click();
        // A visible message panel means that the booking complained; its text is added to the
        // failure so the cause can be read from the test log.
        EXPECT_FALSE(ventana.MensajesVisibles()) << qPrintable(ventana.MemoMensajes->toPlainText());
        // Nota() joins the shipment identifier and the status with a comma, for instance
        // "N-1,Correcta" after the NACEX booking.
        EXPECT_EQ(Nota(), IdEnvio + ",Correcta");
        EXPECT_EQ(ventana.EditIdEnvio->text(), IdEnvio);
        EXPECT_EQ(Etiquetas(), Etiqueta);
        // The file is read afresh at each call, so the same lambda serves before and after the
        // second print. A file that can't be opened gives an empty string, which fails the
        // comparison.
        auto impreso = [&] {
            QFile f(Salida);
            return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
        };
        // No print button has been pressed yet: this first copy comes from the booking itself.
        EXPECT_EQ(impreso(), Impreso);
        ASSERT_TRUE(ventana.pbImprimir->isEnabled());
        ventana.pbImprimir->click();
        // The printer file is appended to, so the second print leaves two copies in a row:
        // "^XA^FDDHL^XZ" becomes "^XA^FDDHL^XZ^XA^FDDHL^XZ".
        EXPECT_EQ(impreso(), Impreso + Impreso);

        // The answer must be queued before the click, because the confirmation is asked while
        // click() is still running.
        sink.Script({"SI"});
        ASSERT_TRUE(ventana.pbEliminar->isEnabled());
        ventana.pbEliminar->click();
        // The callback runs only now, after the click, so it sees the cancellation as the last
        // request and not the booking or the label.
        EXPECT_EQ(Anulacion(), AnulacionEsperada);
        EXPECT_TRUE(MensajeMostrado("Expedición eliminada correctamente."));
        // A lone comma means that identifier and status are both empty again, and the label rows
        // must be gone too.
        EXPECT_EQ(Nota(), ",");
        EXPECT_EQ(Etiquetas(), "");
    }
    // Holds the module's links as they were before the test; without a value until
    // ModuloDelPrograma has run.
    std::optional<TEnlacesServiciosWeb> guardados;
};

// Runs the SOAP carriers from a table: each row gives the settings, the fake's answers by
// operation and the expected results, and the same window routine checks them all.
TEST_P(TransportistasVentana, ReservanImprimenYCancelanDesdeLaVentana)
{
    ModuloDelPrograma();
    TTempFolder carpeta;
    const std::string nacex = "urn:soap/types";
    // Wraps each value in an element of its own, so {"N-1", "0102/5"} with the name "return" gives
    // two consecutive return elements in one response.
    auto nx = [&](const std::string& op, const std::string& nombre, const std::vector<std::string>& t) {
        std::string r = "<ns0:" + op + "Response xmlns:ns0=\"" + nacex + "\">";
        for (const auto& x : t)
            r += "<" + nombre + ">" + x + "</" + nombre + ">";
        return SobreRespuesta(r + "</ns0:" + op + "Response>");
    };
    // One constant feeds both the fake's label and the expected print, so the two can't drift
    // apart.
    const std::string zplDhl = "^XA^FDDHL^XZ";
    // This namespace must equal the SerSEURPrint.modelo setting of the SEUR row; the label reply
    // uses it for its inner elements.
    const std::string seurM = std::string(" xmlns:m=\"http://modelo.seur.prueba.test\"");
    // Must equal the SerASM.servicio setting of the ASM row, since the replies are built in this
    // namespace.
    const std::string asmNs = "http://asm.prueba.test/";
    // The content goes three levels down, inside Response, Result and Servicios, so callers write
    // only the Envio element.
    auto asmR = [&](const std::string& op, const std::string& envio) {
        return SobreRespuesta("<" + op + "Response xmlns=\"" + asmNs + "\"><" + op + "Result><Servicios>" + envio +
                              "</Servicios></" + op + "Result></" + op + "Response>");
    };
    // Here only the return element's text varies: "OK 4321" is the booking answer from which the
    // window must end up with the identifier 4321.
    auto sendingR = [](const std::string& op, const std::string& texto) {
        return SobreRespuesta("<s:" + op + "Response xmlns:s=\"http://sending.prueba.test/\"><return>" + texto +
                              "</return></s:" + op + "Response>");
    };
    // Callers pass the fields of the Result element, each starting with Estado.
    auto mrwR = [](const std::string& op, const std::string& campos) {
        return SobreRespuesta("<" + op + "Response xmlns=\"http://mrw.prueba.test/\"><" + op + "Result>" + campos +
                              "</" + op + "Result></" + op + "Response>");
    };
    // Impreso is the text of a single print. It ends in a line break for NACEX and SENDING and has
    // none for the other four, so the comparison also fixes that difference.
    struct Caso {
        QString Configuracion;
        QStringList Plantilla;
        std::map<std::string, std::string> Respuestas;
        QString IdEnvio, Etiqueta, Impreso, Anulacion;
    } casos[] = {
        {"ProveedorServicio=NACEX\r\nURL=" + falso.Url(),
         {"CodigoCliente=C1", "TipoServicio=26", "NumeroBultos=1"},
         {{"putExpedicion", nx("putExpedicion", "return", {"N-1", "0102/5"})},
          {"getEtiqueta", nx("getEtiqueta", "result", {"^XA^FDNACEX^XZ"})},
          {"cancelExpedicion", nx("cancelExpedicion", "return", {"OK"})}},
         "N-1", "EtiquetaNACEX,Etiqueta-N-1-5,TXT", "^XA^FDNACEX^XZ\r\n", "cancelExpedicion"},
        {"ProveedorServicio=DHLExpress\r\nURL=" + falso.Url(),
         {"TipoEnvio=REQUEST_COURIER", "TipoEtiqueta=ZPL", "TipoServicio=U", "Packages.RequestedPackages.Dimensions.Length=1"},
         {{"ShipmentRequest", SobreRespuesta(RespuestaEnvioDhl({{"0", "Success"}}, {QByteArray::fromStdString(zplDhl)}))},
          {"DeleteRequest", SobreRespuesta(RespuestaBorradoDhl(" code=\"0\""))}},
         "CBJ201230000123", "EtiquetaDHL0,0Etiqueta-CBJ201230000123,TXT", QString::fromStdString(zplDhl), "DeleteRequest"},
        {"ProveedorServicio=SEUR\r\nTipoRecogida=Puntual\r\nURL=" + falso.Url() + "\r\nURLRecogida=" + falso.Url() +
             "\r\nSerSEUR.recogida=http://recogida.seur.prueba.test\r\nSerSEURPrint.modelo=http://modelo.seur.prueba.test",
         {"CCCServicio=7", "TipoServicio=31"},
         {{"crearRecogida", SobreRespuesta("<ns1:crearRecogidaResponse xmlns:ns1=\"http://recogida.seur.prueba.test\">"
                                           "<ns1:out>&lt;R&gt;&lt;NUM_RECOGIDA&gt;S-1&lt;/NUM_RECOGIDA&gt;&lt;/R&gt;"
                                           "</ns1:out></ns1:crearRecogidaResponse>")},
          {"impresionIntegracionConECBWS",
           SobreRespuesta("<ns1:impresionIntegracionConECBWSResponse xmlns:ns1=\"http://localhost:7026/"
                          "ImprimirECBWebService\"><m:out" + seurM + "><m:ECB><m:string>E1</m:string></m:ECB>"
                          "<m:mensaje>OK</m:mensaje><m:traza>^XA^FDSEUR^XZ</m:traza></m:out>"
                          "</ns1:impresionIntegracionConECBWSResponse>")},
          {"anularRecogida", SobreRespuesta("<ns1:anularRecogidaResponse xmlns:ns1=\"http://recogida.seur.prueba.test\">"
                                            "<ns1:out>Recogida anulada con éxito</ns1:out></ns1:anularRecogidaResponse>")}},
         "S-1", "EtiquetaSEUR,Etiqueta-S-1,TXT", "^XA^FDSEUR^XZ", "anularRecogida"},
        {"ProveedorServicio=ASM\r\nSerASM.servicio=http://asm.prueba.test/\r\nURL=" + falso.Url(),
         {"TipoServicio=1", "TipoEtiqueta=EPL"},
         {{"GrabaServicios", asmR("GrabaServicios", "<Envio codexp=\"A-1\" uid=\"u\" codbarras=\"b\"><Resultado return=\"0\"/>"
                                                    "<Etiquetas><E>" + QByteArray("^XA^FDASM^XZ").toBase64().toStdString() +
                                                    "</E></Etiquetas></Envio>")},
          {"Anula", asmR("Anula", "<Envio><Resultado return=\"0\"/></Envio>")}},
         "A-1", "EtiquetaASM0,0Etiqueta-A-1,TXT", "^XA^FDASM^XZ", "Anula"},
        {"ProveedorServicio=SENDING\r\nSerSENDING.servicio=http://sending.prueba.test/\r\nURL=" + falso.Url(),
         {"TipoServicio=1", "TipoEtiqueta=ZPL"},
         {{"entrada_expediciones", sendingR("entrada_expediciones", "OK 4321")},
          {"etiquetarExpedicionZPL", sendingR("etiquetarExpedicionZPL", "^XA^FDSENDING^XZ")},
          {"cancelarExpedicion", sendingR("cancelarExpedicion", "OK")}},
         "4321", "EtiquetaSENDING,Etiqueta-4321,TXT", "^XA^FDSENDING^XZ\r\n", "cancelarExpedicion"},
        {"ProveedorServicio=MRW\r\nSerMRW.mrw=http://mrw.prueba.test/\r\nURL=" + falso.Url(),
         {"TipoServicio=0200", "TipoEtiqueta=ZPL"},
         {{"TransmEnvio", mrwR("TransmEnvio", "<Estado>1</Estado><NumeroEnvio>M-9</NumeroEnvio>")},
          {"GetEtiquetaEnvio", mrwR("GetEtiquetaEnvio", "<Estado>1</Estado><EtiquetaFileZpl>^XA^FDMRW^XZ</EtiquetaFileZpl>")},
          {"CancelarEnvio", mrwR("CancelarEnvio", "<Estado>1</Estado>")}},
         "M-9", "EtiquetaMRW,Etiqueta-M-9,TXT", "^XA^FDMRW^XZ", "CancelarEnvio"},
    };
    // Numbers the output files from etiquetas1.prn on. A shared file would keep the earlier
    // carriers' labels, because printing appends.
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.IdEnvio.toStdString());
        const QString salida = carpeta.File(QString("etiquetas%1.prn").arg(++n));
        // Credentials and printer are the same for all rows and are added here; the "archivo:"
        // prefix sends the print to the file that is read back later.
        Memo(c.Configuracion + "\r\nUsuario=u\r\nClaveAcceso=c\r\nImpresora=archivo:" + salida, c.Plantilla);
        // The whole map is replaced, so no answer of the previous carrier can satisfy this one.
        falso.Respuestas = c.Respuestas;
        ReservarImprimirYCancelar(
            c.IdEnvio, c.Etiqueta, salida, c.Impreso,
            [&] { return QString::fromStdString(falso.Peticiones().back().Operacion); }, c.Anulacion);
    }
}

// Repeats the window routine for three REST carriers, then checks how the client secret travelled,
// and last follows a LOGISTICA booking made of two expeditions.
TEST_P(TransportistasVentana, LosTransportistasRESTDesdeLaVentana)
{
    ModuloDelPrograma();
    TTempFolder carpeta;
    TFalsoREST rest;
    // The fakes send the label in Base64 while the expected print is plain text, so a label that
    // was not decoded fails.
    const std::string zpl = QByteArray("^XA^FDREST^XZ").toBase64().toStdString();
    // Shared by the three rows; each asks /token for its access token before using its own
    // addresses.
    const QString token = "\r\nURLAutenticacion=" + rest.Url("/token") + "\r\nUsuario=u\r\nClaveAcceso=c\r\n"
                                                                            "ClientId=i\r\nClientSecret=s3cr";
    // Answers are keyed by path, and Anulacion is the method plus the target. For UPS the booked
    // 1Z1 must reappear in "DELETE /void/1Z1"; for DHLParcel one path serves everything and the
    // query string marks the deletion.
    struct Caso {
        QString Configuracion;
        QStringList Plantilla;
        std::map<std::string, TFalsoREST::TRespuesta> Respuestas;
        QString IdEnvio, Etiqueta, Anulacion;
    } casos[] = {
        {"ProveedorServicio=SEUR_REST" + token + "\r\nURLEnvios=" + rest.Url("/envios") + "\r\nURLEtiquetas=" +
             rest.Url("/etiquetas") + "\r\nURLCancelarEnvios=" + rest.Url("/cancelar") + "\r\nTipoEtiqueta=ZPL",
         {"TipoServicio=31"},
         {{"/token", {200, R"({"access_token":"t"})"}},
          {"/envios", {201, R"({"data":{"shipmentCode":"SR1","ecbs":["e1"]}})"}},
          {"/etiquetas", {200, "{\"data\":[{\"label\":\"" + zpl + "\"}]}"}},
          {"/cancelar", {200, "{}"}}},
         "SR1", "EtiquetaSEUR0,0Etiqueta-SR1,TXT", "POST /cancelar"},
        {"ProveedorServicio=UPS" + token + "\r\ngrant_type=client_credentials\r\nURLEnvios=" + rest.Url("/ship") +
             "\r\nURLEtiquetas=" + rest.Url("/label") + "\r\nURLCancelarEnvios=" + rest.Url("/void"),
         {"CuentaClienteUPS=A1", "TipoServicio=11", "TipoEtiqueta=ZPL"},
         {{"/token", {200, R"({"access_token":"t"})"}},
          {"/ship", {200, R"({"ShipmentResponse":{"ShipmentResults":{"ShipmentIdentificationNumber":"1Z1"}}})"}},
          {"/label", {200, "{\"LabelRecoveryResponse\":{\"LabelResults\":{\"LabelImage\":{\"GraphicImage\":\"" + zpl +
                               "\"}}}}"}},
          {"/void/1Z1", {200, "{}"}}},
         "1Z1", "EtiquetaUPS,Etiqueta-1Z1,TXT", "DELETE /void/1Z1"},
        {"ProveedorServicio=DHLParcel" + token + "\r\nValidarTipoServicio=NO\r\nURL=" + rest.Url("/dhl"),
         {"Customer=C1", "TipoEtiqueta=ZPL"},
         {{"/token", {200, "\"t\""}}, {"/dhl", {200, "{\"Tracking\":\"JJ1\",\"Label\":\"" + zpl + "\"}"}}},
         "JJ1", "EtiquetaDHLParcel,Etiqueta-JJ1,TXT", "GET /dhl?Year=0&Tracking=JJ1&Action=DELETE"},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.IdEnvio.toStdString());
        const QString salida = carpeta.File(QString("etiquetas%1.prn").arg(++n));
        Memo(c.Configuracion + "\r\nImpresora=archivo:" + salida, c.Plantilla);
        rest.Respuestas = c.Respuestas;
        // The client secret is kept protected with the carrier, like its password.
        EXPECT_FALSE(Texto("SELECT CfgServicioWeb FROM TRANSPRT WHERE Codigo = 4").contains("s3cr"));
        ReservarImprimirYCancelar(
            c.IdEnvio, c.Etiqueta, salida, "^XA^FDREST^XZ",
            [&] {
                // The request is copied once, so method and target belong to the same request.
                const auto ultima = rest.Peticiones().back();
                return QString::fromStdString(ultima.Metodo + " " + ultima.Destino);
            },
            c.Anulacion);
    }

    // UPS got the secret in clear inside its Basic credentials.
    bool basico = false;
    // The fake has kept the token requests of all three carriers, so one match is enough; the
    // others needn't use Basic credentials.
    for (const auto& p : rest.A("/token"))
        basico = basico || p.Autorizacion == "Basic " + QByteArray("i:s3cr").toBase64().toStdString();
    EXPECT_TRUE(basico);

    // LOGISTICA's PDF labels, two expeditions cancelled together.
    QStringList pdfs;
    // Set after ModuloDelPrograma so that it isn't overwritten. It keeps the file's content rather
    // than its path, so the check is on what would be printed.
    MDServiciosWeb->Enlaces.ImprimirEtiquetaPDF = [&](const QString& a, const QString&) {
        QFile f(a);
        f.open(QIODevice::ReadOnly);
        pdfs << QString::fromLatin1(f.readAll());
        return QString();
    };
    Memo("ProveedorServicio=LOGISTICA\r\nUsuario=P\r\nClaveAcceso=k\r\nURL=" + rest.Url("/api"), {"TipoServicio=24"});
    const std::string pdf = QByteArray("%PDF-L").toBase64().toStdString();
    // Only L1 brings a label. The note is therefore expected to keep L2, the last identifier, with
    // a single label row named after L1 and one PDF printed.
    rest.Respuestas = {{"/api", {200, "{\"ResultOK\":true,\"Expeditions\":[{\"ExpeditionId\":\"L1\",\"ContentLabelOK\":true,"
                                      "\"ContentLabel\":\"" + pdf + "\"},{\"ExpeditionId\":\"L2\"}]}"}}};
    TfFACTEXPT ventana(marco->Database, *facturacion);
    ventana.NumeroAlbaran = 10;
    ventana.InizializaDatos();
    ventana.show();
    ventana.pbEnviar->click();
    EXPECT_FALSE(ventana.MensajesVisibles()) << qPrintable(ventana.MemoMensajes->toPlainText());
    EXPECT_EQ(Nota(), "L2,Correcta");
    EXPECT_EQ(Etiquetas(), "EtiquetaLOGISTICA0,0Etiqueta-L1,PDF");
    EXPECT_EQ(pdfs, QStringList({"%PDF-L"}));
    // Booking and cancellation share the /api path, so the answer has to be swapped between the
    // two clicks.
    rest.Respuestas = {{"/api", {200, R"({"ResultOK":true})"}}};
    sink.Script({"SI"});
    ventana.pbEliminar->click();
    EXPECT_TRUE(MensajeMostrado("Expedición eliminada correctamente."));
    // The note holds only L2, yet the cancellation must name both expeditions.
    EXPECT_NE(rest.Peticiones().back().Cuerpo.find(R"([{"ExpeditionId":"L1"},{"ExpeditionId":"L2"}])"), std::string::npos);
    EXPECT_EQ(Nota(), ",");
    EXPECT_EQ(Etiquetas(), "");
}

// Covers the two carriers that work through a record file: the URL setting is a folder, and no
// fake server takes part.
TEST_P(TransportistasVentana, LosFicherosDeExpedicionDesdeLaVentana)
{
    ModuloDelPrograma();
    for (const char* proveedor : {"DACHSER", "ARGITRANSRDA"}) {
        SCOPED_TRACE(proveedor);
        // A new folder for each carrier, so the count of one file below isn't disturbed by the
        // previous one.
        TTempFolder carpeta;
        // The carrier's templates go to the note's label settings when the window opens.
        Memo(QStringLiteral("ProveedorServicio=") + QLatin1String(proveedor) + "\r\nValidarTipoServicio=NO\r\nURL=" +
                 carpeta.Path(),
             {"Ref=C|NumeroAlbaran|ftInteger|6|", "Kg=C|Peso|ftFloat||0.00"});
        TfFACTEXPT ventana(marco->Database, *facturacion);
        ventana.NumeroAlbaran = 10;
        ventana.InizializaDatos();
        ventana.show();
        ventana.pbEnviar->click();
        EXPECT_FALSE(ventana.MensajesVisibles()) << qPrintable(ventana.MemoMensajes->toPlainText());
        // No carrier has answered, so the identifier stays empty and only the status is set.
        EXPECT_EQ(Nota(), ",Correcta");
        const QStringList archivos = QDir(carpeta.Path()).entryList(QDir::Files);
        // Has to be fatal, since the next line takes the first element of the list.
        ASSERT_EQ(archivos.size(), 1);
        QFile f(carpeta.File(archivos[0]));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The template pads note number 10 to six digits and writes the weight with two decimals
        // and a comma: 000010 and 7,50. The carriers differ only in the separator, which also
        // closes the record.
        EXPECT_EQ(f.readAll(), QLatin1String(proveedor) == QLatin1String("DACHSER") ? "000010;7,50;\r\n"
                                                                                   : "000010|7,50|\r\n");

        sink.Script({"SI"});
        ASSERT_TRUE(ventana.pbEliminar->isEnabled());
        ventana.pbEliminar->click();
        // The window can't cancel at the carrier here: it tells the user to do so in the carrier's
        // program and still clears the note's status.
        EXPECT_TRUE(MensajeMostrado("Elimine la expedición desde el programa de"));
        EXPECT_EQ(Nota(), ",");
    }
}

// Runs every test above once for each database engine.
INSTANTIATE_FOR_ENGINES(TransportistasVentana);
