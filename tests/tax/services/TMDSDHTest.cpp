// The SDH hub client against the loopback hub of SDHServidor.py, on both engines: sale
// records, queries, corrections and cancellations with the invoice's hub state, the stored
// record and links, the step logs, the client certificate of each mode, the road-transport
// documents, and every fault ending in "Error:" with the state untouched.
#include "ServidorTributario.h"
#include "TicketBAIFixture.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/InteraccionDatos.h"
#include "tax/services/TMDSDH.h"

#include <QDir>
#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>

namespace
{

// The hub: TLS asking for a client certificate, either the test certificate (tax authority)
// or a second one made here (transport).
class TServidorSDH
{
public:
    // Zero until Iniciar picks a free port. Url builds every address from it, so a URL asked for
    // before Iniciar would carry port 0.
    int Puerto = 0;
    TTempFolder Carpeta;
    // Thumbprints of the two client certificates. The hub records the one it saw as "certificado"
    // in each request, and the tests compare against these to tell which certificate the client
    // presented.
    QString HuellaTransporte, HuellaDemo;

    // Makes the certificates, imports the transport one, writes the PEM file of accepted clients
    // and only then starts the hub. Any failing step returns false. The certificates are made on
    // the first call only; if that fails, every later call in the same program fails too.
    bool Iniciar()
    {
        const QString d = Carpeta.Path();
        // Must come before `hechas`, whose initializer writes into this folder. Being static, it
        // also outlives each test's hub, which reads its key and certificate from here.
        static TTempFolder claves;
        // The chain stops at the first tool that fails. The last step packs the transport
        // certificate and its key into a single .p12, the file Importar reads below.
        static const bool hechas = CrearCertificado(claves.Path(), "servidor") &&
                                   CrearCertificado(claves.Path(), "transporte", "/CN=Transporte SDH") &&
                                   EjecutarHerramienta("openssl", {"pkcs12", "-export", "-in", claves.File("transporte.pem"),
                                                                   "-inkey", claves.File("transporte.key"), "-passout",
                                                                   "pass:", "-out", claves.File("transporte.p12")})
                                           .Codigo == 0;
        if (!hechas)
            return false;
        QString error;
        // Runs at each start, although the .p12 is made once. An empty thumbprint means the import
        // failed and ends Iniciar below.
        HuellaTransporte = TAlmacenCertificados::Importar(TServidorTributario::Leer(claves.File("transporte.p12")), "", &error);
        const auto demo = TAlmacenCertificados::CertificadoPruebas();
        if (HuellaTransporte.isEmpty() || !demo)
            return false;
        HuellaDemo = demo->Huella();
        // Both certificates are concatenated in one PEM file, so the hub is given the two clients
        // at once and a test finds out which one came by its thumbprint.
        TServidorTributario::Escribir(d + "/clientes.pem",
                                      demo->CertificadoPEM() + TServidorTributario::Leer(claves.File("transporte.pem")));
        Puerto = PuertoLibre();
        // The certificate the hub presents is also the CA file handed to the client, which is how
        // the client can verify a server made for the tests.
        m_ca = claves.File("servidor.pem");
        m_servidor = std::make_unique<TServidorPrueba>();
        m_servidor->TerminaAlCerrarEntrada = false;
        // The last argument before the ready text is this test's folder: the hub reads its script
        // `guion` there and leaves each request there as peticionN.json.
        return m_servidor->Iniciar(kPython,
                                   {QStringLiteral(TARVELO_SOURCE_DIR "/tests/tax/services/SDHServidor.py"),
                                    QString::number(Puerto), claves.File("servidor.pem"), claves.File("servidor.key"),
                                    d + "/clientes.pem", d},
                                   "LISTO", Puerto);
    }
    QString CA() const { return m_ca; }
    // Adds exactly one slash between port and path: "duzu" gives .../duzu, and an empty path gives
    // an address ending in a slash, as the base URL of [SDH] has.
    QString Url(const QString& ruta) const { return QStringLiteral("https://127.0.0.1:%1/%2").arg(Puerto).arg(ruta); }
    // One answer per line: {"status": 201, "body": {...}}, {"accion": "cortar"}...
    void Guion(const QStringList& respuestas) { TServidorTributario::Escribir(Carpeta.File("guion"), respuestas.join('\n').toUtf8()); }
    // Requests count from 1. A file that is absent or is not JSON gives an empty object, so
    // looking up a field yields an empty value instead of failing.
    QJsonObject Peticion(int n) const
    {
        return QJsonDocument::fromJson(TServidorTributario::Leer(Carpeta.File(QString("peticion%1.json").arg(n)))).object();
    }
    // Probes peticion1.json, peticion2.json and so on until one is absent. The numbering goes on
    // when a test writes a new script: four requests and then another Guion make the next one
    // number 5.
    int Peticiones() const
    {
        int n = 0;
        while (QFile::exists(Carpeta.File(QString("peticion%1.json").arg(n + 1))))
            ++n;
        return n;
    }
    // Once the hub has recorded request `n`; false when it did not within a minute.
    bool Recibida(int n) const { return EsperarArchivoServidor(Carpeta.File(QString("peticion%1.json").arg(n))); }

private:
    // Declared after Carpeta, so it is destroyed first: the server object is gone before the
    // folder the hub writes to.
    std::unique_ptr<TServidorPrueba> m_servidor;
    QString m_ca;
};

// An accepted sale as a script answer, with both the header and the detail verdict "Correcto". It
// must stay on one line, since Guion separates answers by line breaks. `anterior` is the previous
// invoice number the hub claims for the chain. The quotes inside deliverableContent are escaped
// for JSON. Passing both values to one arg call replaces them in a single pass, so a percent sign
// in the URL is not taken for the second placeholder.
QString Correcta(const QString& url = "https://hub/qr?id=1", const QString& anterior = "")
{
    return QString(R"({"status":200,"body":{"results":[{"urlQR":"%1","deliverableContent":"<RegistroAlta>\"x\"</RegistroAlta>",)"
                   R"("previousSeries":"","previousNumber":"%2","authorityHeaderResponse":{"status":"Correcto"},)"
                   R"("veriFactuConsultaResults":[{"authorityDetailResponses":[{"status":"Correcto"}]}]}]}})")
        .arg(url, anterior);
}

} // namespace

// Each test gets its own hub, client and log folder on top of the database of TicketBAITest. What
// the client asks its surroundings for (parameters, configuration, certificates, windows) comes
// from members of this fixture, which a test changes by plain assignment.
class TMDSDHTest : public TicketBAITest
{
protected:
    void SetUp() override
    {
        TicketBAITest::SetUp();
        // A skip or a fatal failure in the base only returns from the base's SetUp. Without this
        // check the code below would go on to use a session that may not exist.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"DOCUTRON", "DUZU", "LDECA"})
            Tabla(QString::fromLatin1(t));
        // Comes before the configuration texts, which contain the port chosen here.
        ASSERT_TRUE(hub.Iniciar());
        sdh = std::make_unique<TMDSDH>(nullptr, sesion->Database, modulo.get());
        // This callback and the next ones read the members at each call, so a value assigned in
        // the middle of a test counts from the next operation on. They capture `this`, so the
        // client must not outlive the fixture.
        sdh->ParametroGeneral = [this](const QString& n) { return parametros[n]; };
        sdh->CfgOrganismoTributario = [this] { return cfg; };
        sdh->CfgTransporte = [this] { return cfgTransporte; };
        sdh->ModalidadFacturacion = [this] { return modalidad; };
        sdh->HuellaCertificadoOrganismo = [this] { return huellaOrganismo; };
        sdh->HuellaCertificadoTransporte = [this] { return huellaTransporte; };
        sdh->CFactura().FechaUltimaOperacion = [this](int) { return fechaOperacion; };
        // Keeps title and HTML of each window instead of showing it; the number of entries tells
        // how many times the user would have been interrupted.
        sdh->MostrarInforme = [this](const QString& titulo, const QString& html) { informes << titulo + "\n" + html; };
        sdh->Aviso = [this](const QString& t) { avisos << t; };
        sdh->CAServidor = hub.CA();
        // Both deadlines start long. Only the faults test shortens the answer deadline, and just
        // around a request the hub holds.
        sdh->TiempoEsperaConexionMs = kPlazoRespuestaMs;
        sdh->TiempoEsperaRespuestaMs = kPlazoRespuestaMs;
        // The pause between retries returns at once, so repeated attempts do not lengthen the
        // tests.
        sdh->Reintentos.Esperar = [](int) {};
        sdh->CarpetaLOG = logs.Path();
        parametros["CaracterSeparadorASCII"] = "|";
        // INI text with CR LF line ends. The log test inserts a key by replacing the exact text
        // "[SDH]" plus its line end, so that header has to keep this form.
        cfg = "[TBAI]\r\nVersion=1.2\r\n[SDH]\r\nURL=" + hub.Url("") + "\r\nCompanyId=C-1\r\nInstallationId=I-9\r\n";
        // Has its own company identifier, T-2 against C-1, so that a request made with the
        // settings of the wrong section is noticed in its headers.
        cfgTransporte = "[DuZU]\r\nURL=" + hub.Url("duzu") + "\r\nCompanyId=T-2\r\n";
        // Selects the test certificate, the one whose thumbprint is hub.HuellaDemo. The transport
        // certificate is named by its real thumbprint instead.
        huellaOrganismo = "Demo";
        huellaTransporte = hub.HuellaTransporte;
    }
    void TearDown() override
    {
        // The client holds the session's database and a raw pointer to the module, so it goes
        // before the base class tears those down.
        sdh.reset();
        TicketBAITest::TearDown();
    }

    // An invoice with a single line whose figures agree (2 x 50 = 100). The number carries the
    // series: the hub receives 7001 as series "7" and number "001".
    void Nueva(int n = 7001)
    {
        Factura(n);
        Linea(n, 1, "Tornillos", 2, 50, 100);
    }
    // An empty string is the state of an invoice never sent, or of one whose state was rolled
    // back.
    QString SituacionSDH(int n)
    {
        return Leer("SELECT SituacionSDH FROM FACTURA WHERE NumeroFactura = ?", {n}).toString();
    }
    // `patron` is a LIKE pattern: "%" takes any name, and the underscore in "SDHRespuesta_%" is
    // itself a wildcard for one character.
    int Enlaces(const QString& tabla, int n, const QString& patron)
    {
        return Leer("SELECT COUNT(*) FROM DOCUTRON WHERE NombreTabla = ? AND ClaveTabla = ? AND Nombre LIKE ?",
                    {tabla, QString::number(n), patron})
            .toInt();
    }
    // Reads one column of the matching link, so the pattern should fit a single row. `columna` is
    // joined into the SQL because a column name cannot be bound as a parameter: Descripcion holds
    // stored text, Ubicacion the address.
    QString Enlace(const QString& tabla, int n, const QString& patron, const QString& columna = "Descripcion")
    {
        return Leer("SELECT " + columna + " FROM DOCUTRON WHERE NombreTabla = ? AND ClaveTabla = ? AND Nombre LIKE ?",
                    {tabla, QString::number(n), patron})
            .toString();
    }
    // Records plus links of any name; 0 means the call left nothing in either place. It does not
    // look at the invoice's state, which the tests check with SituacionSDH.
    int Escritos(int n) { return Guardados(n, "SDH") + Enlaces("FACTURA", n, "%"); }
    // The complaints the hub recorded about request `i`. A request that was never recorded gives
    // an empty list as well, so check its path or the request count along with it.
    QStringList Defectos(int i)
    {
        QStringList d;
        for (const auto& v : hub.Peticion(i)["defectos"].toArray())
            d << v.toString();
        return d;
    }
    // A transport document. An empty `id` is stored as NULL, meaning not yet registered in the
    // hub, and an invalid QVariant as `fecha` leaves it without a transport date. `canal` is text,
    // so a test can store one that is no number.
    void DuZU(int n, const QString& id = "", const QVariant& fecha = QDateTime(QDate(2025, 5, 6), QTime(0, 0)),
              const QString& logo = "NO", const QString& canal = "1")
    {
        // The quotes in the shipper's name and the accent in the remarks are there to go through
        // the JSON escaping and the UTF-8 encoding of the body.
        Ejecutar("INSERT INTO DUZU (NumeroDocumento, Id, NombreCargador, CIFCargador, DireccionCargador, "
                 "NombreTransportista, CIFTransportista, MatriculaVehiculo, MatriculaRemolque, MatriculaSemiRemolque, "
                 "CambioVehiculo, FechaTransporte, PermisoCirculacionEspecial, Observaciones, Logo, CanalNotificacion, "
                 "DireccionNotificacion, NombreNotificacion) VALUES (?, ?, 'Cargas \"SA\"', 'A1', 'Calle 1', 'Trans', "
                 "'B2', '1234ABC', '', '', '', ?, '', 'Frágil', ?, ?, 'a@b.es', 'Ana')",
                 {n, id.isEmpty() ? QVariant() : QVariant(id), fecha, logo, canal});
    }

    // Declared before the client, so it is destroyed after it.
    TServidorSDH hub;
    TTempFolder logs;
    std::unique_ptr<TMDSDH> sdh;
    QString cfg, cfgTransporte, modalidad, huellaOrganismo, huellaTransporte;
    QStringList informes, avisos;
};

// The second send checks repetition: the stored record and the QR link are replaced, not added to.
TEST_P(TMDSDHTest, SendStoresVerdictRecordAndOneQRLinkWithTheAuthorityCertificate)
{
    Nueva();
    hub.Guion({Correcta(), Correcta()});
    // The result is the verdict, a bar and then the text of the fault, which is empty here.
    EXPECT_EQ(sdh->EnviarSDH(7001, "Enviar", ""), "Correcto|");
    EXPECT_EQ(SituacionSDH(7001), "Enviado-Correcto");
    const QJsonObject p = hub.Peticion(1);
    EXPECT_EQ(p["path"].toString(), "/invoicing/newsales");
    EXPECT_EQ(Defectos(1), QStringList());
    // Invoices go out with the tax authority's certificate, though the transport one is configured
    // too.
    EXPECT_EQ(p["certificado"].toString(), hub.HuellaDemo);
    EXPECT_EQ(p["headers"].toObject()["companyid"].toString(), "C-1");
    EXPECT_EQ(p["headers"].toObject()["installationid"].toString(), "I-9");
    EXPECT_EQ(p["headers"].toObject()["content-type"].toString(), "application/json");
    const QJsonObject cuerpo = QJsonDocument::fromJson(p["cuerpo"].toString().toUtf8()).object();
    EXPECT_EQ(cuerpo["series"].toString(), "7");
    EXPECT_EQ(cuerpo["seller"].toObject()["businessName"].toString(), "Empresa & Cía");
    EXPECT_EQ(Guardados(7001, "SDH"), 1);
    EXPECT_EQ(Enlace("FACTURA", 7001, "urlQR", "Ubicacion"), "https://hub/qr?id=1");
    // Again: the record replaced, still one QR link; nothing to report, nothing kept.
    EXPECT_EQ(sdh->EnviarSDH(7001, "Enviar", ""), "Correcto|");
    EXPECT_EQ(Enlaces("FACTURA", 7001, "urlQR"), 1);
    EXPECT_EQ(Enlaces("FACTURA", 7001, "SDH%"), 0);
    EXPECT_TRUE(informes.isEmpty());
}

// The error text mixes tags, apostrophes and quotes to tell two treatments apart: stored links
// keep it as it came, while the window gets it escaped for HTML.
TEST_P(TMDSDHTest, RejectionKeepsRequestAndAnswerVerbatimAndReports)
{
    Nueva();
    hub.Guion({R"({"status":200,"body":{"results":[{"urlQR":"","deliverableContent":"<a/>","authorityHeaderResponse":{"status":"Incorrecto"},)"
               R"("veriFactuConsultaResults":[{"authorityDetailResponses":[{"status":"Incorrecto"}]}]}],)"
               R"("errorMessages":[{"text":"NIF <b>'mal'</b> \"x\"","code":4104}]}})"});
    EXPECT_EQ(sdh->EnviarSDH(7001, "Enviar", ""), "Incorrecto|");
    EXPECT_EQ(SituacionSDH(7001), "Enviado-Incorrecto");
    const QString respuesta = Enlace("FACTURA", 7001, "SDHRespuesta_%");
    // In this raw string the backslash is literal. Finding it proves that the answer was stored as
    // received, with its JSON escapes, and not parsed and written again.
    EXPECT_TRUE(respuesta.contains(R"(NIF <b>'mal'</b> \"x\")")) << qPrintable(respuesta);
    EXPECT_EQ(Enlace("FACTURA", 7001, "SDHCanonico_%"), hub.Peticion(1)["cuerpo"].toString());
    ASSERT_EQ(informes.size(), 1);
    // Either form of the apostrophe is right in HTML; what matters is that the tags are escaped.
    EXPECT_TRUE(informes[0].contains("NIF &lt;b&gt;&#39;mal&#39;&lt;/b&gt;") || informes[0].contains("NIF &lt;b&gt;'mal'&lt;/b&gt;"))
        << qPrintable(informes[0]);
}

// 7001 goes first and may come back with no previous number. 7002 comes back with 7001 as its
// previous one, and from then on the chain has started, so the same empty number for 7001 is an
// error.
TEST_P(TMDSDHTest, ChainErrorOnlyOnceTheChainHasStartedAndPreviousNumberStored)
{
    Nueva(7001);
    Nueva(7002);
    hub.Guion({Correcta("q1", ""), Correcta("q2", "7001"), Correcta("q3", "")});
    EXPECT_EQ(sdh->EnviarSDH(7001, "Enviar", ""), "Correcto|");
    EXPECT_EQ(sdh->EnviarSDH(7002, "Enviar", ""), "Correcto|");
    // The previous number is taken from the hub's answer, "7001" in the second line of the script.
    EXPECT_EQ(Leer("SELECT NumeroFacturaAnterior FROM FACTURA WHERE NumeroFactura = 7002").toInt(), 7001);
    const QString r = sdh->EnviarSDH(7001, "Enviar", "");
    EXPECT_TRUE(r.startsWith("Error: Encadenamiento (N.Factura: 7001), el número de factura anterior no puede ser 0"))
        << qPrintable(r);
}

// Five requests in all: query (ConDatos) and modification, query (no results) and new correction,
// then a new correction alone. An invoice the hub holds is modified; one it does not hold is
// registered by correctnewsales.
TEST_P(TMDSDHTest, CorrectionChoosesItsResourceFromTheQuery)
{
    Nueva();
    const QString conDatos = R"({"status":200,"body":{"results":[{"veriFactuConsultaResults":[{"authorityHeaderResponse":{"status":"ConDatos"}}]}]}})";
    hub.Guion({conDatos, Correcta(), R"({"status":200,"body":{"results":[]}})", Correcta()});
    EXPECT_EQ(sdh->EnviarSDH(7001, "Subsanar", ""), "Correcto|");
    EXPECT_EQ(hub.Peticion(1)["path"].toString(), "/invoicing/querysales");
    EXPECT_EQ(hub.Peticion(2)["path"].toString(), "/invoicing/correctmodifysales");
    EXPECT_EQ(sdh->EnviarSDH(7001, "Subsanar", ""), "Correcto|");
    EXPECT_EQ(hub.Peticion(4)["path"].toString(), "/invoicing/correctnewsales");
    // With the state already rejected there is nothing to ask the hub, so the correction goes out
    // directly as request 5.
    Ejecutar("UPDATE FACTURA SET SituacionSDH = 'Enviado-Incorrecto' WHERE NumeroFactura = 7001");
    hub.Guion({Correcta()});
    sdh->EnviarSDH(7001, "Subsanar", "");
    EXPECT_EQ(hub.Peticion(5)["path"].toString(), "/invoicing/correctnewsales"); // no query first
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(Defectos(i), QStringList()) << i;
}

// Follows one invoice through its states: Enviado-Correcto, Enviado-Incorrecto once the hub does
// not know it, then Anulado-Pendiente, Anulado-Incorrecto and Anulado-Correcto.
TEST_P(TMDSDHTest, QueryOfAnUnknownInvoiceAndCancellation)
{
    Nueva();
    Ejecutar("UPDATE FACTURA SET SituacionSDH = 'Enviado-Correcto' WHERE NumeroFactura = 7001");
    hub.Guion({R"({"status":200,"body":{"results":[]}})"});
    EXPECT_EQ(sdh->EnviarSDH(7001, "ConsultarSinMsg", ""),
              "Indeterminado. |Error: Indeterminado en Veri*factu (Estado de Cabecera en Verifactu Vacío: La factura no existe en SDH)");
    // An accepted invoice loses that state when the query comes back without results.
    EXPECT_EQ(SituacionSDH(7001), "Enviado-Incorrecto");
    EXPECT_TRUE(informes.isEmpty()); // stored, not shown
    EXPECT_EQ(Enlaces("FACTURA", 7001, "SDHRespuesta_%"), 1);
    EXPECT_EQ(hub.Peticion(1)["cuerpo"].toString(), R"([{"series":"7","number":"001"}])");

    // The first answer has neither results nor errors, so the cancellation stays pending. The
    // second brings an error message and makes it incorrect.
    hub.Guion({R"({"status":200,"body":{}})", R"({"status":200,"body":{"errorMessages":[{"text":"No","code":"9"}]}})"});
    EXPECT_EQ(sdh->EnviarSDH(7001, "Anular", ""), "");
    EXPECT_EQ(SituacionSDH(7001), "Anulado-Pendiente");
    EXPECT_EQ(hub.Peticion(2)["path"].toString(), "/invoicing/deletesales");
    EXPECT_EQ(Defectos(2), QStringList());
    sdh->EnviarSDH(7001, "Anular", "");
    EXPECT_EQ(SituacionSDH(7001), "Anulado-Incorrecto");
    ASSERT_EQ(informes.size(), 1);
    // Text and code are joined with no space between them: "No" and "Code: 9" read "NoCode: 9".
    EXPECT_TRUE(informes[0].contains("Error en la anulación en SDH (N.Factura: 7001): NoCode: 9</font>"));

    hub.Guion({R"({"status":200,"body":{"results":[{"veriFactuConsultaResults":[{"authorityHeaderResponse":{"status":"ConDatos"},)"
               R"("authorityDetailResponses":[{"status":"Correcto"}]}]}]}})"});
    EXPECT_EQ(sdh->EnviarSDH(7001, "ConsultarConMsg", ""), "Correcto|");
    // The query keeps the family of the state: after a cancellation the verdict "Correcto" gives
    // Anulado-Correcto, not Enviado-Correcto.
    EXPECT_EQ(SituacionSDH(7001), "Anulado-Correcto");
}

TEST_P(TMDSDHTest, FaultsEndInErrorWithNothingWritten)
{
    Nueva();
    // A state unlike those the other tests see the client write, so any write to it shows.
    Ejecutar("UPDATE FACTURA SET SituacionSDH = 'Enviado-Parcial' WHERE NumeroFactura = 7001");
    // Each row pairs one answer with one action: a connection cut, a request never answered, text
    // that is not JSON, an HTTP 500, and JSON lacking something the client needs, such as
    // deliverableContent, the status of the header, the code of an error or the results.
    const struct {
        const char* guion;
        const char* accion;
    } casos[] = {
        {R"({"accion":"cortar"})", "Enviar"},
        {R"({"accion":"esperar"})", "Enviar"},
        {R"({"status":200,"texto":"<html>no</html>"})", "Enviar"},
        {R"({"status":500,"body":{"message":"caído"}})", "Enviar"},
        {R"({"status":200,"body":{"results":[{"urlQR":"q","authorityHeaderResponse":{"status":"Correcto"}}]}})", "Enviar"},
        {R"({"status":200,"body":{"results":[{"urlQR":"q","deliverableContent":"","authorityHeaderResponse":{"estado":"Correcto"}}]}})", "Enviar"},
        {R"({"status":200,"body":{"results":[],"errorMessages":[{"text":"sin código"}]}})", "Enviar"},
        {R"({"accion":"cortar"})", "ConsultarConMsg"},
        {R"({"status":200,"texto":"no json"})", "ConsultarSinMsg"},
        {R"({"status":200,"body":{"errores":[]}})", "ConsultarSinMsg"},
        {R"({"accion":"esperar"})", "Anular"},
        {R"({"status":200,"texto":"<x/>"})", "Anular"},
    };
    for (const auto& c : casos) {
        hub.Guion({c.guion});
        // Only the request the hub holds unanswered gets the short deadline.
        const bool retenida = QByteArray(c.guion).contains("esperar");
        // The number the next request will get, taken before sending because the hub numbers them
        // without gaps from 1.
        const int peticion = hub.Peticiones() + 1;
        sdh->TiempoEsperaRespuestaMs = retenida ? kPlazoEstancadaMs : kPlazoRespuestaMs;
        const QString r = sdh->EnviarSDH(7001, c.accion, "");
        // Put back at once, so that the next case gets the long deadline whatever the checks below
        // find.
        sdh->TiempoEsperaRespuestaMs = kPlazoRespuestaMs;
        if (retenida) {
            EXPECT_TRUE(hub.Recibida(peticion)) << "the hub never recorded the held request";
            // The client gave up on its own deadline, after the request had left.
            EXPECT_TRUE(r.contains("timed out after")) << qPrintable(r);
            // Exactly one more request: one that had left and got no answer must not be sent
            // again, since the hub may have acted on it.
            EXPECT_EQ(hub.Peticiones(), peticion);
        }
        EXPECT_TRUE(r.startsWith("Error:")) << c.guion << " -> " << qPrintable(r);
        EXPECT_EQ(SituacionSDH(7001), "Enviado-Parcial") << c.guion;
        EXPECT_EQ(Escritos(7001), 0) << c.guion;
    }
    // A missing certificate: nothing reaches the hub.
    const int antes = hub.Peticiones();
    huellaOrganismo = "";
    const QString r = sdh->EnviarSDH(7001, "Enviar", "");
    EXPECT_EQ(r, "Error: (RESTRequestSDH.Execute) - Error al configurar el certificado digital. Error al configurar el "
                 "certificado digital.");
    EXPECT_EQ(hub.Peticiones(), antes);
}

TEST_P(TMDSDHTest, ValidationMissingInvoiceAndInsideTheCallersTransaction)
{
    // Validating and sending report a missing invoice with different texts, and neither needs an
    // answer from the hub.
    EXPECT_EQ(sdh->EnviarSDH(7009, "Validar", ""), "Error: QryFactura vacío.");
    EXPECT_EQ(sdh->EnviarSDH(7009, "Enviar", ""), "Error: La Factura N. 7009 (Acción: Enviar) NO existe.");
    Nueva();
    hub.Guion({R"({"status":200,"body":{"results":[{"urlQR":"q","deliverableContent":"<v/>"}],"errorMessages":[{"text":"Mal","code":1}]}})"});
    EXPECT_EQ(sdh->EnviarSDH(7001, "Validar", ""), "Error: Mal Code: 1");
    EXPECT_EQ(hub.Peticion(1)["path"].toString(), "/invoicing/checknewsales");
    // A validation registers nothing: the state stays empty and no QR link appears, even though
    // the answer brought an address.
    EXPECT_EQ(SituacionSDH(7001), "");
    EXPECT_EQ(Enlaces("FACTURA", 7001, "urlQR"), 0);
    // The caller's transaction owns what the call writes.
    Ejecutar("DELETE FROM BLOBTAB");
    // Emptied so that Escritos counts only what the call inside the transaction leaves, since a
    // validation can store a record of its own.
    Ejecutar("DELETE FROM DOCUTRON");
    hub.Guion({Correcta()});
    {
        // The block matters: the transaction ends at its closing brace, and the checks after it
        // see the result of that. Once marked with Fallar, it takes back what the client wrote,
        // although the call itself returned "Correcto|".
        TTransaccion t(sesion->Database);
        EXPECT_EQ(sdh->EnviarSDH(7001, "Enviar", ""), "Correcto|");
        t.Fallar();
    }
    EXPECT_EQ(SituacionSDH(7001), "");
    EXPECT_EQ(Escritos(7001), 0);
}

// A provisional invoice is validated under the number it would receive, so both the body and the
// stored record bear 7005 and not 7042.
TEST_P(TMDSDHTest, ProvisionalValidationUsesTheNextNumberAndEachResultReplacesTheRecord)
{
    Nueva(7001);
    // The provisional invoice 7042 becomes invoice 7005.
    const QString campos = modulo->GetCommonFields("FACTURA", "FACTURA2");
    // Moves the invoice to FACTURA2 through the fields both tables share. FACTURA is emptied
    // afterwards, so the client can only find it among the provisional ones.
    Ejecutar("INSERT INTO FACTURA2 (" + campos + ") SELECT " + campos + " FROM FACTURA WHERE NumeroFactura = 7001");
    Ejecutar("UPDATE FACTURA2 SET NumeroFactura = 7042");
    Ejecutar("DELETE FROM FACTURA");
    modalidad = "Provisional";
    // Only series 7, that of 7042, gets a number; asking for another series would return 0 and
    // show in the body.
    sdh->SiguienteFacturaDisponible = [](int serie) { return serie == 7 ? 7005 : 0; };
    hub.Guion({R"({"status":200,"body":{"results":[{"urlQR":"q","deliverableContent":"<uno/>"},{"urlQR":"q","deliverableContent":"<dos/>"}]}})"});
    EXPECT_EQ(sdh->EnviarSDH(7042, "Validar", ""), "");
    const QJsonObject cuerpo = QJsonDocument::fromJson(hub.Peticion(1)["cuerpo"].toString().toUtf8()).object();
    EXPECT_EQ(cuerpo["number"].toString(), "005");
    EXPECT_EQ(Defectos(1), QStringList());
    EXPECT_EQ(Guardados(7005, "SDH"), 1);
    // Two results came and one record is left: each replaces the one before, so the last,
    // "<dos/>", stays.
    EXPECT_EQ(Leer("SELECT Descripcion FROM BLOBTAB WHERE IdObjeto = 'SDH'").toString(), "<dos/>");
    EXPECT_EQ(Enlaces("FACTURA", 7005, "urlQR"), 0);
}

// Three situations: no switch and no files, the general parameter, and the key of each section
// when the general parameter is absent.
TEST_P(TMDSDHTest, LogsOnlyWithTheSwitchAndNothingSecret)
{
    Nueva();
    hub.Guion({Correcta(), Correcta()});
    sdh->EnviarSDH(7001, "Enviar", "");
    EXPECT_TRUE(QDir(logs.Path()).entryList(QDir::Files).isEmpty());
    parametros["TieneLOGSDH"] = "SI";
    sdh->EnviarSDH(7001, "Enviar", "");
    const QStringList archivos = QDir(logs.Path()).entryList(QDir::Files);
    // One file with the steps of the invoice and another with those of the certificate.
    ASSERT_EQ(archivos.size(), 2) << qPrintable(archivos.join(","));
    EXPECT_TRUE(archivos.contains(sdh->NombreLOGCert()));
    QString todo;
    for (const QString& a : archivos)
        todo += QString::fromUtf8(TServidorTributario::Leer(logs.File(a)));
    EXPECT_TRUE(todo.contains("01. Envío de Factura N. 7001 a SDH, Acción: Enviar INICIO"));
    EXPECT_TRUE(todo.contains("C04. Proceso de Firma RESTClientSDHNeedClientCertificate FIN - N.Factura: 7001"));
    EXPECT_TRUE(todo.contains("80. Envío de Factura N. 7001 a SDH, Acción: Enviar FIN"));
    EXPECT_FALSE(todo.contains("PRIVATE KEY"));
    // Without the general parameter the key of the section switches the logs; a document log too.
    parametros.erase("TieneLOGSDH");
    // Inserts the key right under the section header. The transport section has a key of its own,
    // LOGDuZU, appended below.
    cfg.replace("[SDH]\r\n", "[SDH]\r\nLOGSDH=SI\r\n");
    cfgTransporte += "LOGDuZU=SI\r\n";
    DuZU(3);
    hub.Guion({Correcta(), R"({"status":201,"body":{"id":"d1","pdfUrl":"u"}})"});
    // Removes the folder itself and not just its files, so the client has to create it again
    // before it can log.
    QDir(logs.Path()).removeRecursively();
    sdh->EnviarSDH(7001, "Enviar", "");
    sdh->EnviarDuZU(3, "Enviar", "");
    const QStringList otros = QDir(logs.Path()).entryList(QDir::Files);
    EXPECT_EQ(otros.filter("NFact_7001_").size(), 1) << qPrintable(otros.join(","));
    EXPECT_EQ(otros.filter("NDoc_3_").size(), 1) << qPrintable(otros.join(","));
    QString duzu;
    for (const QString& a : otros.filter("NDoc_"))
        duzu += QString::fromUtf8(TServidorTributario::Leer(logs.File(a)));
    EXPECT_TRUE(duzu.contains("26. Envío de Documento N. 3 a SDH-DuZU, Acción: Enviar Actualizando ID...")) << qPrintable(duzu);
}

// The expected lines are compared letter for letter, including places where words meet with no
// space ("EnviarEstado", "MalCode"). Step 49.1 still shows Enviado-Pendiente, the state before the
// verdict is applied, and step 50 shows Enviado-Incorrecto, the state after it.
TEST_P(TMDSDHTest, TheLogNamesEachVerdictStepAndTheRequestSteps)
{
    Nueva();
    parametros["TieneLOGSDH"] = "SI";
    // Three answers for three calls: a rejected sale, a query that finds the invoice accepted, and
    // a cancellation with an empty body.
    hub.Guion({R"({"status":200,"body":{"results":[{"urlQR":"u","deliverableContent":"<R/>","previousSeries":"",)"
               R"("previousNumber":"","authorityHeaderResponse":{"status":"Incorrecto"},"veriFactuConsultaResults":)"
               R"([{"authorityDetailResponses":[{"status":"Incorrecto"}]}]}],"errorMessages":[{"text":"Mal","code":"3"}]}})",
               R"({"status":200,"body":{"results":[{"veriFactuConsultaResults":[{"authorityHeaderResponse":)"
               R"({"status":"ConDatos"},"authorityDetailResponses":[{"status":"Correcto"}]}]}]}})",
               R"({"status":200,"body":{}})"});
    sdh->EnviarSDH(7001, "Enviar", "");
    sdh->EnviarSDH(7001, "ConsultarSinMsg", "");
    sdh->EnviarSDH(7001, "Anular", "");
    QString todo;
    for (const QString& a : QDir(logs.Path()).entryList({"NFact_*"}, QDir::Files))
        todo += QString::fromUtf8(TServidorTributario::Leer(logs.File(a)));
    const QString envio = "Envío de Factura N. 7001 a SDH, Acción: ";
    for (const QString& linea :
         {"49.1. " + envio + "Enviar Estado Verifactu Cabecera: Incorrecto - Estado Verifactu: Incorrecto - Situación SDH: "
                             "Enviado-Pendiente - Error: MalCode: 3",
          "50. " + envio + "EnviarEstado Verifactu Cabecera: Incorrecto - Estado Verifactu: Incorrecto, Situación SDH: "
                           "Enviado-Incorrecto",
          "58. " + envio + "ConsultarSinMsg RESTRequestSDH",
          "58.1. " + envio + "ConsultarSinMsg RESTRequestSDH.AddBody(ListaFacturas.ToString, ctAPPLICATION_JSON)",
          "62. " + envio + "ConsultarSinMsg Estado Verifactu Cabecera: ConDatos - Estado Verifactu: Correcto - "
                           "Situación SDH: Enviado-Correcto",
          "74. " + envio + "Anular Calculando RESTRequestSDH.ClearBody",
          "74.1. " + envio + "Anular Calculando RESTRequestSDH.AddBody(DatosFactura.ToString, ctAPPLICATION_JSON)"}) {
        // Each line of the file: "(date-time) - " and the text.
        const QStringList lineas = todo.split(QRegularExpression("[\r\n]+"));
        // Requires the end of the date and the separator before the text, so a step number such as
        // "50." cannot match the tail of a longer one.
        EXPECT_TRUE(std::any_of(lineas.begin(), lineas.end(), [&](const QString& l) { return l.endsWith(") - " + linea); }))
            << qPrintable(linea);
    }
    // The verdict lines come in the order of the steps.
    EXPECT_LT(todo.indexOf("48. " + envio), todo.indexOf("49.1. " + envio));
    EXPECT_LT(todo.indexOf("50. " + envio), todo.indexOf("53. " + envio));
    EXPECT_LT(todo.indexOf("61. " + envio), todo.indexOf("62. " + envio));
    EXPECT_LT(todo.indexOf("62. " + envio), todo.indexOf("68. " + envio));
}

// `cursores` acts as a stack: opening a window pushes the arrow and closing it pops it, so the
// wait cursor below must be left in force at the end.
TEST_P(TMDSDHTest, TheResponseWindowsShowTheArrowAndGiveTheCursorBack)
{
    // The cursors in force, innermost last, as the framework's hooks would set them.
    QStringList cursores{"espera"};
    InteraccionDatos().IniciarFlecha = [&] { cursores << "flecha"; };
    InteraccionDatos().TerminarEspera = [&] { cursores.removeLast(); };
    QStringList formas;
    // Notes the cursor in force at the moment the window is shown.
    sdh->MostrarInforme = [&](const QString&, const QString&) { formas << cursores.last(); };
    sdh->MostrarMsgEnviarSDH("N.Factura 7001 Correcto|");
    sdh->MostrarMsgEnviarDuZU("N.Documento 3|Error: x|");
    sdh->MostrarMsgEnviarSDH("\r\n");
    // Two windows for three calls: a message made only of a line break shows none.
    EXPECT_EQ(formas, (QStringList{"flecha", "flecha"}));
    EXPECT_EQ(cursores, QStringList{"espera"});
}

// The life of one document: registered, updated, notified again and deleted, each call using the
// identifier returned by the first.
TEST_P(TMDSDHTest, DuZURegisterUpdateResendDeleteWithTheTransportCertificate)
{
    DuZU(5);
    Ejecutar("INSERT INTO LDECA (NumeroDocumento, TipoDocumentoAux, NumeroDocumentoAux, LugarOrigenEnvio, "
             "LugarDestinoEnvio, Peso, MagnitudAlternativa, NumeroBultos, NaturalezaMercancia) "
             "VALUES (5, 'Albaran', 1, 'Vitoria', 'Bilbao', 12.5, '', 3, 'Tornillos')");
    // The apostrophe in the first address checks that it reaches the database unchanged. The
    // deletion is answered 204 with no body, which counts as success.
    hub.Guion({R"({"status":201,"body":{"id":"abc-1","pdfUrl":"https://hub/p'df"}})",
               R"({"status":200,"body":{"id":"abc-1","pdfUrl":"https://hub/pdf2"}})", R"({"status":200,"texto":""})",
               R"({"status":204,"texto":""})"});
    EXPECT_EQ(sdh->EnviarDuZU(5, "Enviar", ""), "");
    EXPECT_EQ(Leer("SELECT Id FROM DUZU WHERE NumeroDocumento = 5").toString(), "abc-1");
    EXPECT_EQ(Enlace("DUZU", 5, "pdfURL", "Ubicacion"), "https://hub/p'df");
    const QJsonObject p = hub.Peticion(1);
    EXPECT_EQ(p["certificado"].toString(), hub.HuellaTransporte);
    EXPECT_EQ(p["path"].toString(), "/duzu");
    EXPECT_EQ(p["headers"].toObject()["companyid"].toString(), "T-2");
    EXPECT_EQ(Defectos(1), QStringList());
    // Compared as text, so the order of the fields and the form of the numbers count: channel 1
    // goes without quotes although the column was filled with text, and the weight goes as 12.5.
    EXPECT_EQ(p["cuerpo"].toString(),
              QString::fromUtf8(R"({"contractualCharger":{"businessName":"Cargas \"SA\"","taxIdentificationNumber":"A1","address":"Calle 1"},)"
                                R"("actualCarrier":{"businessName":"Trans","taxIdentificationNumber":"B2"},)"
                                R"("shipments":[{"origin":"Vitoria","destination":"Bilbao","goodsNature":"Tornillos","packageCount":3,)"
                                R"("weightKg":12.5,"alternativeMagnitude":""}],"vehicle":{"licensePlate":"1234ABC","tractorLicensePlate":"",)"
                                R"("semitrailerLicensePlate":"","vehicleChange":""},"transportDate":"2025-05-06",)"
                                R"("specialCirculationPermit":"","remarks":"Frágil","logo":"",)"
                                R"("recipient":{"channel":1,"address":"a@b.es","name":"Ana"}})"));
    EXPECT_EQ(sdh->EnviarDuZU(5, "Actualizar", ""), "");
    EXPECT_EQ(hub.Peticion(2)["method"].toString(), "PUT");
    EXPECT_EQ(hub.Peticion(2)["path"].toString(), "/duzu/abc-1");
    EXPECT_EQ(Enlace("DUZU", 5, "pdfURL", "Ubicacion"), "https://hub/pdf2");
    EXPECT_EQ(sdh->EnviarDuZU(5, "Reenviar", ""), "");
    EXPECT_EQ(hub.Peticion(3)["path"].toString(), "/duzu/abc-1/resend-notification");
    // Only the recipient is sent when notifying again, not the whole document.
    EXPECT_EQ(hub.Peticion(3)["cuerpo"].toString(), R"({"channel":1,"address":"a@b.es","name":"Ana"})");
    EXPECT_EQ(sdh->EnviarDuZU(5, "Eliminar", ""), "");
    EXPECT_EQ(hub.Peticion(4)["method"].toString(), "DELETE");
    for (int i = 2; i <= 4; ++i)
        EXPECT_EQ(Defectos(i), QStringList()) << i;
    // The update replaced the address instead of adding a link, and the deletion left that link in
    // place.
    EXPECT_EQ(Enlaces("DUZU", 5, "%"), 1);
}

TEST_P(TMDSDHTest, DuZUCasesAndRefusals)
{
    TTempFolder carpeta;
    // Three bytes are enough: "PNG" in Base64 is "UE5H", the value expected in the body below.
    TServidorTributario::Escribir(carpeta.File("logo.png"), "PNG");
    sdh->ArchivoLogotipoEmpresa = [&] { return carpeta.File("logo.png"); };
    DuZU(6, "", QDateTime(QDate(2025, 5, 6), QTime(0, 0)), "SI", "abc");
    hub.Guion({R"({"status":200,"body":{"id":"z9","pdfUrl":"u"}})"});
    // A registration answered 200 with an identifier keeps it (no second document on retry).
    EXPECT_EQ(sdh->EnviarDuZU(6, "Enviar", ""), "");
    EXPECT_EQ(Leer("SELECT Id FROM DUZU WHERE NumeroDocumento = 6").toString(), "z9");
    const QJsonObject cuerpo = QJsonDocument::fromJson(hub.Peticion(1)["cuerpo"].toString().toUtf8()).object();
    EXPECT_EQ(cuerpo["logo"].toString(), "UE5H");
    // The channel "abc" is no number and goes as 0. The default of -1 tells a real 0 from a field
    // that is absent or not numeric.
    EXPECT_EQ(cuerpo["recipient"].toObject()["channel"].toInt(-1), 0);
    EXPECT_EQ(cuerpo["shipments"].toArray().size(), 0);

    // None of the refusals up to the next comparison may reach the hub: no identifier, no date, no
    // logo file, an unknown action and an identifier unfit for a path.
    const int antes = hub.Peticiones();
    DuZU(7);
    for (const char* accion : {"Actualizar", "Eliminar", "Reenviar"})
        EXPECT_TRUE(sdh->EnviarDuZU(7, accion, "").startsWith("Error: El documento DuZU N. 7 no está registrado en SDH"));
    DuZU(8, "", QVariant());
    EXPECT_EQ(sdh->EnviarDuZU(8, "Enviar", ""), "Error: (Composición del fichero DuZU) - El documento no tiene fecha de transporte.");
    DuZU(9, "", QDateTime(QDate(2025, 5, 6), QTime(0, 0)), "SI");
    sdh->ArchivoLogotipoEmpresa = [&] { return carpeta.File("falta.png"); };
    EXPECT_TRUE(sdh->EnviarDuZU(9, "Enviar", "").startsWith("Error: (Composición del fichero DuZU) - No se encuentra el archivo"));
    // Actions are compared with their capitals. Document 9 still lacks its logo file, yet the
    // error names the action.
    EXPECT_EQ(sdh->EnviarDuZU(9, "enviar", ""), "Error: Se debe completar el parámetro URL correctamente (Acción Incorrecta).");
    // The identifier becomes part of the request's path, where "../x" would lead to a different
    // resource, so it is refused before sending.
    Ejecutar("UPDATE DUZU SET Id = '../x' WHERE NumeroDocumento = 7");
    EXPECT_TRUE(sdh->EnviarDuZU(7, "Eliminar", "").startsWith("Error: El identificador SDH"));
    EXPECT_EQ(hub.Peticiones(), antes);

    Ejecutar("UPDATE DUZU SET Id = 'k1' WHERE NumeroDocumento = 7");
    // Six answers for the six calls below, in order. Each call must end in "Error:" and keep the
    // identifier k1.
    hub.Guion({R"({"status":400,"body":{"title":"Bad","status":400,"errors":[{"field":"vehicle","message":"falta"},{"field":"date","message":"mal"}]}})",
               R"({"status":404,"body":{"title":"No","status":404}})", R"({"status":200,"body":{"id":"k1"}})",
               R"({"status":500,"texto":"<html>"})", R"({"status":200,"body":{"status":"x"}})", R"({"accion":"cortar"})"});
    // One piece for each entry of `errors`, joined by " - ", each repeating the title and status
    // of the whole answer.
    EXPECT_EQ(sdh->EnviarDuZU(7, "Actualizar", ""),
              "Error: vehicle: falta Title: Bad, Status: 400 - Error: date: mal Title: Bad, Status: 400");
    // Without an `errors` list the part before the title is empty, which leaves the two spaces
    // after "Error:".
    EXPECT_EQ(sdh->EnviarDuZU(7, "Eliminar", ""), "Error:  Title: No Status: 404");
    // A deletion answered 200 with a document instead of an error description is a fault too,
    // unlike the 204 of a successful one.
    EXPECT_TRUE(sdh->EnviarDuZU(7, "Eliminar", "").startsWith("Error: la respuesta de error de SDH no tiene"));
    EXPECT_TRUE(sdh->EnviarDuZU(7, "Reenviar", "").startsWith("Error: <html> - Huella de Firma: "));
    EXPECT_TRUE(sdh->EnviarDuZU(7, "Reenviar", "").startsWith("Error:"));
    EXPECT_TRUE(sdh->EnviarDuZU(7, "Reenviar", "").startsWith("Error: (RESTRequestSDH.Execute) - "));
    // A failed deletion must not lose the identifier, since without it the document could no
    // longer be updated or deleted.
    EXPECT_EQ(Leer("SELECT Id FROM DUZU WHERE NumeroDocumento = 7").toString(), "k1");
}

// Runs each test once per database engine, the parameter behind TEST_P.
INSTANTIATE_FOR_ENGINES(TMDSDHTest);
