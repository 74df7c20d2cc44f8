// The invoice window's tax-authority actions and the cancellation of an invoice, driven as a
// real widget over both engines with scripted tax services: what is refused, what is sent, and
// that a cancellation is all or nothing whatever step fails.
#include "TfFACTHFACFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/shell/framework/InformeValidacion.h"
#include "sales/engine/ServiciosTributariosVentas.h"
#include "sales/invoices/TfFACTHFAC.h"
#include "tax/ticketbai-records/OfficialSchemas.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <stdexcept>

// Tax services that record what the window asks and answer as scripted. The cancellation record
// is stored on the window's connection, so it stands or falls with the caller's transaction.
class TServiciosAnulacionGuion : public TServiciosTributariosVentas
{
public:
    // Keeps a reference and does not own the connection, which has to outlive the object.
    explicit TServiciosAnulacionGuion(TSqlConnection& c) : m_c(c) {}
    QString FirmarTicketBAI(int) override { return {}; }
    QString EnviarTicketBAI(int n, const QString& a) override
    {
        // Noted before the possible throw, so an attempt that fails still appears in the list and
        // the tests can tell it from one never made.
        enviadas << QString("%1:%2").arg(n).arg(a);
        if (lanzarEnvio)
            throw std::runtime_error("conexión perdida");
        // Stands in for the service updating the invoice: an answer starting with "Error:" leaves
        // SituacionTBAI as it was, and any other marks the invoice cancelled or sent according to
        // the action.
        if (!respuestaEnvio.startsWith("Error:"))
            m_c.Execute("UPDATE FACTURA SET SituacionTBAI = ? WHERE NumeroFactura = ?",
                        {a == "Anular" ? "Anulado-Correcto" : "Enviado-Correcto", n});
        return respuestaEnvio;
    }
    // Only queues: it neither changes the invoice nor shows an answer, and it has its own list so
    // that a test can tell which way the window sent.
    void EnviarTicketBAI_Async(int n, const QString& a) override { encoladas << QString("%1:%2").arg(n).arg(a); }
    bool EsCertificadoValido(const QString&, QDateTime&, QString&) override { return true; }
    QString ComprobarCertificadoFirma() override { return {}; }
    // Three series functions are outside the chain; any other name counts as chained.
    bool EsSerieFacturaEncadenada(const QString& f) override
    {
        return f != "Facturas Proforma" && f != "Facturas de Terceros" && f != "Facturas sin Encadenamiento";
    }
    void MostrarMsgEnviarTicketBAI(const QString& t) override { mostrados << t; }
    QString EnviarSDH(int n, const QString& a, const QString&) override
    {
        sdh << QString("%1:%2").arg(n).arg(a);
        return respuestaSDH;
    }
    void MostrarMsgEnviarSDH(const QString& t) override { mostrados << t; }
    // An empty result means signed; text means refused, and the caller must then undo the
    // cancellation.
    QString FirmarTicketBAIAnulada(int n) override
    {
        // A scripted refusal comes before the insert, so it leaves no record behind.
        if (!errorAnulada.isEmpty())
            return errorAnulada;
        const TSqlResult r = m_c.Execute("INSERT INTO BLOBTAB (NombreTabla, ClaveTabla, IdObjeto, TipoObjeto, Nombre, "
                                         "Objeto) VALUES ('FACTURA', ?, 'TBAIAnulada', 'XML', ?, ?)",
                                         {QString::number(n), QString("TBAIAnulada_%1").arg(n), QByteArray("<AnulaTicketBai/>")});
        // A database error is reported in the same "Error: " form as a refusal by the service.
        return r.ok ? QString() : "Error: " + r.error;
    }
    // Notes number, invoice state and TicketBAI state. It shares its answer with EnviarTicketBAI
    // but does not touch the invoice.
    QString EnviarZUZENDU(int n, const QString& s, const QString& t) override
    {
        zuzendu << QString("%1:%2:%3").arg(n).arg(s, t);
        return respuestaEnvio;
    }

    // The default answers do not begin with "Error:" and errorAnulada is empty, so without further
    // scripting each service succeeds.
    QString respuestaEnvio = "Respuesta del servicio", respuestaSDH = "Respuesta del hub", errorAnulada;
    bool lanzarEnvio = false;
    QStringList enviadas, encoladas, mostrados, sdh, zuzendu;

private:
    TSqlConnection& m_c;
};

// Sets up one invoice, number 2, that meets the conditions for cancellation, and a window on it.
// Each test spoils one condition or swaps one service, acts through the window and reads the
// result back from the database. The services, the accounting link and the report viewer are
// replaced by fakes that keep what they receive.
class VentanaTributariaFacturas : public FacturasHistoricoTest
{
protected:
    void SetUp() override
    {
        FacturasHistoricoTest::SetUp();
        // The base set-up may skip the test or fail, and neither stops this function by itself.
        // Going on would use a database that may not be there.
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla("EMITIDA");
        parametros = {{"TieneTicketBAI", "SI"},     {"TieneSDH", "NO"},       {"TieneBATUZ", "NO"},
                      {"TieneBATUZEnFacturacion", "NO"}, {"OrganismoTributario", "Gipuzkoa"},
                      {"ValidarEntidadSucursal", "NO"}, {"RazonSocial", "Empresa"}, {"CIF", "B12345674"}};
        // Looks the value up at each call, so a test can change the map after set-up. A name not
        // in the map gives an empty text.
        facturacion->ParametroGeneralTexto = [this](const QString& n) { return parametros.value(n); };
        facturacion->DatoCertificado = [](const QString& cual) { return "Certificado " + cual; };
        // Held by the fixture as well as by facturacion, so that tests can script the answers and
        // read the lists.
        servicios = std::make_shared<TServiciosAnulacionGuion>(Empresa());
        facturacion->ServiciosTributarios = servicios;
        // Records year, entry and date, for example "2026/77 15/04/2026": the entry of the
        // VAT-book row below and the date answered in the window.
        facturacion->ContabilizarContraasiento = [this](int e, int a, const QDateTime& f) {
            contraasientos << QString("%1/%2 %3").arg(e).arg(a).arg(f.date().toString("dd/MM/yyyy"));
            return respuestaContraasiento;
        };
        // Collects the reports instead of opening a viewer. The function is global and captures
        // this fixture, so TearDown has to clear it.
        VisorDetalleHTML() = [this](const QString&, const QString& html, const QString&) { informes << html; };
        // The registry gets a bare pointer that owns nothing; TearDown sets it back to null before
        // the base fixture cleans up.
        TRegistroClases::Instance().Instancia(QStringLiteral("TMDFacturacion")) = facturacion.get();
        CodigoUsuarioActivo = "TOTAL";
        Usuarios({TUsuario("TOTAL")});
        // Invoice 2: accounted, accepted by TicketBAI, with two bills, one line and its
        // Intrastat item, and its VAT-book entry.
        Factura(2, 200);
        // Each value here is a condition that some test breaks: accounted, accepted by both
        // services, signed and not cancelled.
        Ejecutar("UPDATE FACTURA SET Contabilizada = 'SI', SituacionTBAI = 'Enviado-Correcto', FirmaFactura = 'F2', "
                 "SituacionSDH = 'Enviado-Correcto', Situacion = 'Normal' WHERE NumeroFactura = 2");
        // Neither of these two situations blocks a cancellation, unlike "Remesado", which counts
        // as already handled.
        Efecto("COBRO", 2, 1, "Remesable");
        Efecto("COBRO", 2, 2, "Pendiente Aceptar");
        Albaran(50);
        LineaAlbaran(50, 1, 200, 21, "A", 2);
        // The origin is delivery note and line, "50/1", so the item belongs to the invoice through
        // the line above and not by invoice number.
        Ejecutar("INSERT INTO INTRSTAT (TipoTransaccion, DocumentoOrigen) VALUES ('Expedicion', '50/1')");
        // Entry 77 is the one the counter-entry must be asked for. The empty situation lets a test
        // see whether the book was marked.
        Ejecutar("INSERT INTO EMITIDA (Ejercicio, NumeroDocumento, NumeroAsiento, Situacion) VALUES (2026, 2, 77, '')");
    }
    void TearDown() override
    {
        // The window goes first, while the services and the registry entry it may use still exist.
        // The base fixture is taken down last.
        w.reset();
        ModoHistoricoFacturas.clear();
        VisorDetalleHTML() = nullptr;
        TRegistroClases::Instance().Instancia(QStringLiteral("TMDFacturacion")) = nullptr;
        FacturasHistoricoTest::TearDown();
    }
    // Opens a new window on the present data and parameters. Tests that change either call it
    // again, and hooks set on the old window are gone.
    void Abrir()
    {
        // Destroys the old window before building the next, so that two never exist at once.
        w.reset();
        w = std::make_unique<TfFACTHFAC>();
        w->show();
        // Lets the pending show events run before a test asks what is visible or enabled.
        QApplication::processEvents();
        // The buttons act on the current record, so it has to be invoice 2. A failed ASSERT
        // returns from this function only, not from the test that called it.
        ASSERT_EQ(w->Table1->FieldByName("NumeroFactura")->AsInteger(), 2);
    }
    QString Texto(const QString& sql) { return Leer(sql).toString(); }
    // What a cancellation of invoice 2 leaves, in one line.
    QString EstadoFactura2(const QString& emitida = "EMITIDA", const QString& blobtab = "BLOBTAB")
    {
        return QString("%1|lineas %2|efectos %3|intrastat %4|libro %5|firma %6|copia %7|tbai %8")
            .arg(Texto("SELECT Situacion FROM FACTURA WHERE NumeroFactura = 2"))
            .arg(Contar("SELECT COUNT(*) FROM LALBARAN WHERE NumeroFactura = 2"))
            .arg(Contar("SELECT COUNT(*) FROM COBRO WHERE NumeroEfecto = 2"))
            .arg(Contar("SELECT COUNT(*) FROM INTRSTAT"))
            .arg(Texto("SELECT Situacion FROM " + emitida + " WHERE NumeroDocumento = 2"))
            .arg(Contar("SELECT COUNT(*) FROM BLOBTAB WHERE NombreTabla = 'FACTURA' AND IdObjeto = 'TBAIAnulada'"))
            .arg(Contar("SELECT COUNT(*) FROM " + blobtab +
                        " WHERE NombreTabla = 'EMITIDA' AND ClaveTabla = '2026|2' AND IdObjeto = 'TBAIAnulada'"))
            .arg(Texto("SELECT SituacionTBAI FROM FACTURA WHERE NumeroFactura = 2"));
    }

    const QString kIntacta = "Normal|lineas 1|efectos 2|intrastat 1|libro |firma 0|copia 0|tbai Enviado-Correcto";
    // The TicketBAI state is still the old one because sending comes after the cancellation is
    // stored. A test where the sending succeeds replaces that last part.
    const QString kAnulada = "Anulada|lineas 0|efectos 0|intrastat 0|libro Anulada|firma 1|copia 1|tbai Enviado-Correcto";
    QMap<QString, QString> parametros;
    std::shared_ptr<TServiciosAnulacionGuion> servicios;
    QStringList contraasientos, informes;
    QString respuestaContraasiento = "Asiento 78";
    std::unique_ptr<TfFACTHFAC> w;
};

// ---- Cancellation ----

TEST_P(VentanaTributariaFacturas, AnularDesdeTicketBAIGuardaTodoYEnviaDespues)
{
    Abrir();
    EXPECT_TRUE(w->pbAnular_FacturaTBAI->isEnabled());
    EXPECT_EQ(w->pbAnular_FacturaTBAI->text(), "Anular y Enviar");
    EXPECT_FALSE(w->pbAnular_Factura->isVisible()) << "the tab's buttons cancel with TicketBAI";
    // Answers are used in the order the window asks: first the confirmation, then the date of the
    // counter-entry.
    sink.Script({"SI", "15/04/2026"});
    // Called directly with the button as sender, since the sender decides which service the
    // cancellation goes to.
    w->pbAnular_FacturaClick(w->pbAnular_FacturaTBAI);
    EXPECT_TRUE(MensajeMostrado("¿Está seguro de que desea anular y enviar la factura actual al servicio de TicketBAI?"));
    EXPECT_EQ(contraasientos, QStringList{"2026/77 15/04/2026"});
    EXPECT_EQ(servicios->enviadas, QStringList{"2:Anular"});
    EXPECT_EQ(EstadoFactura2(), QString(kAnulada).replace("tbai Enviado-Correcto", "tbai Anulado-Correcto"));
    // Reads the window's own table, so it also checks that the window reloaded the record after
    // the change.
    EXPECT_EQ(w->Table1->FieldByName("Situacion")->AsString(), "Anulada");
    // A second cancellation is refused.
    sink.Clear();
    w->pbAnular_FacturaClick(w->pbAnular_FacturaTBAI);
    EXPECT_TRUE(MensajeMostrado("Esta factura ya está anulada"));
    // Still the one sending from before: the refusal comes ahead of any new call to the service.
    EXPECT_EQ(servicios->enviadas.size(), 1);
}

TEST_P(VentanaTributariaFacturas, UnaFacturaAceptadaConAvisosSePuedeAnular)
{
    // Registered with warnings ("Enviado-Parcial") is registered: the cancellation goes out.
    Ejecutar("UPDATE FACTURA SET SituacionTBAI = 'Enviado-Parcial'");
    Abrir();
    sink.Script({"SI", "15/04/2026"});
    w->pbAnular_FacturaClick(w->pbAnular_FacturaTBAI);
    EXPECT_FALSE(MensajeMostrado("tiene que ser enviada correctamente"));
    EXPECT_EQ(servicios->enviadas, QStringList{"2:Anular"});
    EXPECT_EQ(Texto("SELECT Situacion FROM FACTURA WHERE NumeroFactura = 2"), "Anulada");
}

TEST_P(VentanaTributariaFacturas, LosAvisosDeUnRegistroAceptadoConAvisosSeVenEnLaFactura)
{
    Tabla("LOGSII");
    Tabla("RELACION");
    // State 00 together with a validation result is a record accepted with a warning. The log row
    // knows the invoice only as text, so the link in RELACION is added below.
    Ejecutar("INSERT INTO LOGSII (Id, Tipo, XMLEnvio, XMLRespuesta, Procedencia, Documentos, Libro) VALUES "
             "(1, 'Enviado', '', ?, 'TicketBAI', '2', '')",
             {"<TicketBaiResponse xmlns=\"urn:ticketbai:emision\"><Salida><Estado>00</Estado><Descripcion>Recibido"
              "</Descripcion><ResultadosValidacion><Codigo>012</Codigo><Descripcion>Aviso de prueba</Descripcion>"
              "</ResultadosValidacion></Salida></TicketBaiResponse>"});
    Ejecutar("INSERT INTO RELACION (NombreTablaA, ClaveTablaA, NombreTablaB, ClaveTablaB) VALUES "
             "('FACTURA', '2', 'LOGSII', '1')");
    Ejecutar("UPDATE FACTURA SET SituacionTBAI = 'Enviado-Parcial'");
    Abrir();
    // Shows code and description of the validation result, not the "Recibido" of the answer as a
    // whole.
    EXPECT_EQ(w->LabelAvisosTBAI->text(), "012: Aviso de prueba");
    // Accepted in full: nothing to show.
    Ejecutar("UPDATE FACTURA SET SituacionTBAI = 'Enviado-Correcto'");
    // The log row and its link are still there, so it is the invoice's state that decides whether
    // warnings are shown.
    Abrir();
    EXPECT_EQ(w->LabelAvisosTBAI->text(), "");
}

TEST_P(VentanaTributariaFacturas, AnularSinEnlaceContableAvisaYNoTocaElLibro)
{
    // An empty function means that there is no link to accounting.
    facturacion->ContabilizarContraasiento = nullptr;
    Abrir();
    sink.Script({"SI", "15/04/2026"});
    w->pbAnular_FacturaClick(w->pbAnular_FacturaTBAI);
    EXPECT_TRUE(MensajeMostrado("Error: No hay enlace con la contabilidad"));
    // The invoice is still cancelled, signed and sent. Only the accounting side stays as it was:
    // the book is not marked and gets no copy of the signed record.
    EXPECT_EQ(EstadoFactura2(), "Anulada|lineas 0|efectos 0|intrastat 0|libro |firma 1|copia 0|tbai Anulado-Correcto");
}

TEST_P(VentanaTributariaFacturas, AnularConContabilidadEnOtraBaseMarcaSuLibroSinContraasiento)
{
    const QString otra = BaseEmpresa2({"COBRO", "PAGO", "EMITIDA", "BLOBTAB"});
    // A failure inside the helper does not end this test, and the statements below need a valid
    // database name.
    ASSERT_FALSE(HasFailure());
    // Removes the local bills, so that the only bill of the invoice is the one in the other
    // database.
    Ejecutar("DELETE FROM COBRO");
    // Points the invoice at company 2 for its accounting; bills, VAT book and the copy of the
    // signed record are then looked for there.
    Ejecutar("UPDATE FACTURA SET EmpresaContable = 2 WHERE NumeroFactura = 2");
    Ejecutar("INSERT INTO " + otra + ".dbo.COBRO (Ejercicio, NumeroEfecto, NumeroOrden, Importe, Situacion) VALUES "
             "(2026, 2, 1, 200, 'Remesable')");
    // Same year and number as the local row, so marking the wrong book would show. The two checks
    // on Situacion further down tell them apart.
    Ejecutar("INSERT INTO " + otra + ".dbo.EMITIDA (Ejercicio, NumeroDocumento, NumeroAsiento, Situacion) VALUES "
             "(2026, 2, 5, '')");
    Abrir();
    sink.Script({"SI", "15/04/2026"});
    w->pbAnular_FacturaClick(w->pbAnular_FacturaTBAI);
    EXPECT_TRUE(MensajeMostrado("Deberá realizar el contraasiento correspondiente de forma manual."));
    // Entry 5 belongs to another company's accounts, so the automatic counter-entry must not even
    // be tried; the user is told to make it by hand.
    EXPECT_TRUE(contraasientos.isEmpty());
    EXPECT_EQ(Texto("SELECT Situacion FROM " + otra + ".dbo.EMITIDA WHERE NumeroDocumento = 2"), "Anulada");
    EXPECT_EQ(Texto("SELECT Situacion FROM EMITIDA WHERE NumeroDocumento = 2"), "");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM " + otra + ".dbo.BLOBTAB WHERE ClaveTabla = '2026|2'"), 1);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM " + otra + ".dbo.COBRO"), 0);
    EXPECT_EQ(Texto("SELECT Situacion FROM FACTURA WHERE NumeroFactura = 2"), "Anulada");
}

TEST_P(VentanaTributariaFacturas, AnulacionesRechazadas)
{
    struct Caso
    {
        const char* nombre;
        const char* preparar; // SQL, or empty
        const char* boton;    // "TBAI", "SDH" or "" (the window's own)
        const char* mensaje;
    };
    // Each case breaks one condition only. One handled bill out of two is enough to refuse, and
    // the SDH case looks at the hub's state while TicketBAI's is still good.
    const Caso casos[] = {
        {"pendiente", "UPDATE FACTURA SET SituacionTBAI = 'Pendiente'", "TBAI",
         "¡Esta factura tiene que ser enviada correctamente antes de ser anulada!"},
        {"duplicado sin verificar", "UPDATE FACTURA SET SituacionTBAI = 'Duplicado - pendiente de verificar'", "TBAI",
         "¡Esta factura tiene que ser enviada correctamente antes de ser anulada!"},
        {"sdh sin enviar", "UPDATE FACTURA SET SituacionSDH = 'Enviado-Pendiente'", "SDH",
         "¡Esta factura tiene que ser enviada correctamente antes de ser anulada!"},
        {"efecto gestionado", "UPDATE COBRO SET Situacion = 'Remesado' WHERE NumeroOrden = 2", "TBAI",
         "Esta factura tiene efectos de cobro ya gestionados."},
        {"sin contabilizar", "UPDATE FACTURA SET Contabilizada = 'NO'", "TBAI",
         "¡La factura debe estar previamente contabilizada!"},
        {"ya anulada", "UPDATE FACTURA SET Situacion = 'Anulada'", "", "Esta factura ya está anulada"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (*c.preparar)
            Ejecutar(c.preparar);
        // Opened after the change so that the window loads the altered invoice.
        Abrir();
        // Several cases expect the same message, so one left over from the case before would make
        // this check pass wrongly.
        sink.Clear();
        // Both answers are ready, so a missing refusal would carry the cancellation through and
        // the checks below would catch it.
        sink.Script({"SI", "15/04/2026"});
        // The buttons are cast to a common type because the conditional operator needs one.
        QObject* boton = QString(c.boton) == "TBAI"  ? static_cast<QObject*>(w->pbAnular_FacturaTBAI)
                         : QString(c.boton) == "SDH" ? static_cast<QObject*>(w->pbAnular_FacturaSDH)
                                                     : static_cast<QObject*>(w->pbAnular_Factura);
        w->pbAnular_FacturaClick(boton);
        EXPECT_TRUE(MensajeMostrado(c.mensaje));
        EXPECT_TRUE(servicios->enviadas.isEmpty() && servicios->sdh.isEmpty());
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM BLOBTAB"), 0);
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM LALBARAN WHERE NumeroFactura = 2"), 1);
        // Puts every altered column back, so the next case starts with a single broken condition.
        Ejecutar("UPDATE FACTURA SET SituacionTBAI = 'Enviado-Correcto', SituacionSDH = 'Enviado-Correcto', "
                 "Contabilizada = 'SI', Situacion = 'Normal'");
        Ejecutar("UPDATE COBRO SET Situacion = 'Remesable'");
    }
    // A "NO" to the question leaves everything.
    Abrir();
    sink.Script({"NO"});
    w->pbAnular_FacturaClick(w->pbAnular_FacturaTBAI);
    EXPECT_EQ(EstadoFactura2(), kIntacta);
}

TEST_P(VentanaTributariaFacturas, BizkaiaSinBatuzEnFacturacionMiraElLibroYNoEnvia)
{
    parametros["OrganismoTributario"] = "Bizkaia";
    // Leaves the invoice's own TicketBAI state unfit on purpose, to show that it is not what
    // counts here.
    Ejecutar("UPDATE FACTURA SET SituacionTBAI = 'Pendiente'");
    Abrir();
    sink.Script({"SI", "15/04/2026"});
    w->pbAnular_FacturaClick(w->pbAnular_FacturaTBAI);
    EXPECT_TRUE(MensajeMostrado("tiene que ser enviada correctamente"));
    // Changed with the window already open: the second attempt goes through without reopening, so
    // the book's state is read at the moment of the click.
    Ejecutar("UPDATE EMITIDA SET SituacionBATUZ = 'Alta-Correcto'");
    sink.Script({"SI", "15/04/2026"});
    w->pbAnular_FacturaClick(w->pbAnular_FacturaTBAI);
    EXPECT_EQ(Texto("SELECT Situacion FROM FACTURA WHERE NumeroFactura = 2"), "Anulada");
    // In Bizkaia the cancellation reaches the authority through the Batuz books.
    EXPECT_TRUE(servicios->enviadas.isEmpty());
    // Two records: the signed cancellation under the invoice and its copy under the VAT book.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM BLOBTAB WHERE IdObjeto = 'TBAIAnulada'"), 2);
}

TEST_P(VentanaTributariaFacturas, AnulacionLocalSinPreguntaNiEnvio)
{
    parametros["TieneTicketBAI"] = "NO";
    Abrir();
    EXPECT_TRUE(w->pbAnular_Factura->isVisible());
    // Only the date is scripted, because this way of cancelling asks for no confirmation. An extra
    // question would take the date as its answer.
    sink.Script({"15/04/2026"});
    w->pbAnular_Factura->click();
    EXPECT_EQ(contraasientos, QStringList{"2026/77 15/04/2026"});
    EXPECT_TRUE(servicios->enviadas.isEmpty() && servicios->sdh.isEmpty());
    // The accounting side is completed as usual, but without TicketBAI there is no signed record
    // and so no copy in the book.
    EXPECT_EQ(EstadoFactura2(), "Anulada|lineas 0|efectos 0|intrastat 0|libro Anulada|firma 0|copia 0|tbai "
                                "Enviado-Correcto");
}

TEST_P(VentanaTributariaFacturas, AnularYEnviarAlHub)
{
    parametros["TieneTicketBAI"] = "NO";
    parametros["TieneSDH"] = "SI";
    Abrir();
    sink.Script({"SI", "15/04/2026"});
    w->pbAnular_FacturaSDH->click();
    // The hub receives the cancellation by itself; the final state below shows that no TicketBAI
    // record was signed on the way.
    EXPECT_EQ(servicios->sdh, QStringList{"2:Anular"});
    EXPECT_EQ(servicios->mostrados, QStringList{"Respuesta del hub"});
    EXPECT_EQ(EstadoFactura2(), "Anulada|lineas 0|efectos 0|intrastat 0|libro Anulada|firma 0|copia 0|tbai "
                                "Enviado-Correcto");
}

// A fault at any step inside the cancellation leaves the invoice untouched; one in the sending
// leaves it cancelled with its signed record and waiting to be sent, never marked sent.
TEST_P(VentanaTributariaFacturas, FalloEnCadaPasoDeLaAnulacion)
{
    // The names are those the window passes to its control point as it advances. "Confirmar" is
    // the hardest case, with all the other work done and still to be undone.
    for (const char* paso :
         {"Situacion", "Firma", "LibroIVA", "Contraasiento", "CopiaLibroIVA", "Intrastat", "Lineas", "Efectos", "Confirmar"}) {
        SCOPED_TRACE(paso);
        Abrir();
        // The hook belongs to the window just opened, so each round sets it anew. Names are
        // compared by content, and the captured pointer is to a literal that outlives the window.
        w->PuntoControlAnulacion = [paso](const char* p) {
            if (QString(p) == paso)
                throw std::runtime_error("corte de luz");
        };
        sink.Clear();
        sink.Script({"SI", "15/04/2026"});
        w->pbAnular_FacturaClick(w->pbAnular_FacturaTBAI);
        EXPECT_TRUE(MensajeMostrado("¡No se ha podido anular la factura 2! Motivo: corte de luz"));
        EXPECT_EQ(EstadoFactura2(), kIntacta);
        EXPECT_TRUE(servicios->enviadas.isEmpty());
        // A transaction left open would keep its locks and swallow the work of the next round.
        EXPECT_FALSE(marco->Database->InTransaction());
    }
    // The service refuses to sign, the counter-entry fails inside, the database refuses a step.
    servicios->errorAnulada = "Error: certificado caducado";
    // Here the refusal comes as a returned text rather than an exception, and it must undo the
    // cancellation just the same.
    Abrir();
    sink.Script({"SI", "15/04/2026"});
    w->pbAnular_FacturaClick(w->pbAnular_FacturaTBAI);
    EXPECT_TRUE(MensajeMostrado("certificado caducado"));
    EXPECT_EQ(EstadoFactura2(), kIntacta);
    servicios->errorAnulada.clear();
    // A false result stands for a failed delete. By then the invoice is already marked and signed,
    // so both have to be taken back.
    facturacion->EliminarPartidasIntrastat = [](const QString&, const QStringList&) { return false; };
    Abrir();
    sink.Script({"SI", "15/04/2026"});
    w->pbAnular_FacturaClick(w->pbAnular_FacturaTBAI);
    EXPECT_TRUE(MensajeMostrado("partidas de Intrastat asociadas a la factura: 2"));
    EXPECT_EQ(EstadoFactura2(), kIntacta);
    // With the substitute removed the window's normal deletion runs again, which the last part
    // needs to reach "intrastat 0".
    facturacion->EliminarPartidasIntrastat = nullptr;

    // The sending fails after the commit: cancelled and signed, shown as not sent.
    servicios->lanzarEnvio = true;
    Abrir();
    sink.Clear();
    sink.Script({"SI", "15/04/2026"});
    w->pbAnular_FacturaClick(w->pbAnular_FacturaTBAI);
    // The attempt was made once and not repeated. By then the cancellation was committed, so the
    // failure can no longer undo it.
    EXPECT_EQ(servicios->enviadas, QStringList{"2:Anular"});
    EXPECT_EQ(EstadoFactura2(), kAnulada);
    EXPECT_TRUE(MensajeMostrado("Queda pendiente de envío"));
    // The exception does not escape from the window: its text is shown in the "Error: " form that
    // a refused sending has.
    EXPECT_EQ(servicios->mostrados, QStringList{"Error: conexión perdida"});
}

TEST_P(VentanaTributariaFacturas, EnvioRechazadoQuedaPendiente)
{
    // The prefix makes the fake leave the invoice's state alone, so a refusal by answer must end
    // like the exception in the test above: cancelled, signed and pending.
    servicios->respuestaEnvio = "Error: El servicio no responde";
    Abrir();
    sink.Script({"SI", "15/04/2026"});
    w->pbAnular_FacturaClick(w->pbAnular_FacturaTBAI);
    EXPECT_EQ(EstadoFactura2(), kAnulada);
    EXPECT_TRUE(MensajeMostrado("Queda pendiente de envío"));
}


// ---- Sending, corrections and the hub ----

TEST_P(VentanaTributariaFacturas, EnviarATicketBAI)
{
    struct Caso
    {
        const char* nombre;
        const char* preparar;
        const char* mensaje;
    };
    // The order matters, as each statement also repairs what the one before broke: the second
    // restores the signature and the third the situation. "Enviado-Incorrecto" counts as sent,
    // since the invoice did reach the service.
    const Caso rechazos[] = {
        {"sin firma", "UPDATE FACTURA SET FirmaFactura = '', SituacionTBAI = 'Pendiente'",
         "La factura actual no está firmada para el servicio de Ticket BAI"},
        {"anulada", "UPDATE FACTURA SET FirmaFactura = 'F2', SituacionTBAI = 'Pendiente', Situacion = 'Anulada'",
         "Esta factura está anulada"},
        {"ya enviada", "UPDATE FACTURA SET Situacion = 'Normal', SituacionTBAI = 'Enviado-Incorrecto'",
         "Esta factura ya ha sido enviada"},
    };
    for (const Caso& c : rechazos) {
        SCOPED_TRACE(c.nombre);
        Ejecutar(c.preparar);
        Abrir();
        sink.Script({"SI"});
        w->pbEnviar_Alta->click();
        EXPECT_TRUE(MensajeMostrado(c.mensaje));
        EXPECT_TRUE(servicios->enviadas.isEmpty());
    }
    // After the last case the signature and the situation are good again, so only this state is
    // left to put right.
    Ejecutar("UPDATE FACTURA SET SituacionTBAI = 'Pendiente'");
    Abrir();
    sink.Script({"NO"});
    w->pbEnviar_Alta->click();
    EXPECT_TRUE(servicios->enviadas.isEmpty());
    // Any answer but "NO" sends.
    sink.Script({"OK"});
    w->pbEnviar_Alta->click();
    EXPECT_EQ(servicios->enviadas, QStringList{"2:Enviar"});
    EXPECT_EQ(servicios->mostrados, QStringList{"Respuesta del servicio"});
    // The fake changed the row in the database, so the window must have reloaded it to show this
    // value.
    EXPECT_EQ(w->Table1->FieldByName("SituacionTBAI")->AsString(), "Enviado-Correcto");
}

TEST_P(VentanaTributariaFacturas, EnviarEnBizkaiaOAsincronoNoMuestraNada)
{
    Ejecutar("UPDATE FACTURA SET SituacionTBAI = 'Pendiente'");
    parametros["OrganismoTributario"] = "Bizkaia";
    Abrir();
    // Clicking a disabled button does nothing, so without this check the empty lists below would
    // prove nothing.
    ASSERT_TRUE(w->pbEnviar_Alta->isEnabled());
    sink.Script({"SI"});
    w->pbEnviar_Alta->click();
    EXPECT_TRUE(servicios->enviadas.isEmpty() && servicios->encoladas.isEmpty());
    parametros["OrganismoTributario"] = "Gipuzkoa";
    // The setting is a list separated by commas; having "Async" in it moves the sending to the
    // queue.
    Parametro("ModalidadFacturacion", "Normal,Async");
    Abrir();
    sink.Script({"SI"});
    w->pbEnviar_Alta->click();
    EXPECT_EQ(servicios->encoladas, QStringList{"2:Enviar"});
    EXPECT_TRUE(servicios->enviadas.isEmpty());
    // The answer is not known yet when the call returns, so there is nothing to show.
    EXPECT_TRUE(servicios->mostrados.isEmpty());
    // With Batuz the books send the invoices: "Enviar" is off and cancelling does not send.
    parametros["TieneBATUZ"] = "SI";
    Abrir();
    EXPECT_FALSE(w->pbEnviar_Alta->isEnabled());
    // The caption follows what the button will do: "Anular y Enviar" when the window sends,
    // "Anular" when the books do.
    EXPECT_EQ(w->pbAnular_FacturaTBAI->text(), "Anular");
}

TEST_P(VentanaTributariaFacturas, ZuzenduSegunOrganismoYEstado)
{
    struct Caso
    {
        const char* organismo;
        const char* estado;
        bool visible;
    };
    // The button needs both an authority that offers the service and an invoice already sent,
    // rightly or with errors. Bizkaia fails the first condition; pending, empty, cancelled and
    // unverified duplicate states fail the second.
    const Caso casos[] = {{"Gipuzkoa", "Enviado-Incorrecto", true}, {"Araba", "Enviado-Correcto", true},
                          {"Gipuzkoa", "Pendiente", false},         {"Gipuzkoa", "", false},
                          {"Gipuzkoa", "Anulado-Correcto", false},  {"Bizkaia", "Enviado-Incorrecto", false},
                          {"Araba", "Duplicado - pendiente de verificar", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.organismo) + " " + c.estado);
        parametros["OrganismoTributario"] = c.organismo;
        Ejecutar("UPDATE FACTURA SET SituacionTBAI = ?", {QString(c.estado)});
        Abrir();
        // A widget is visible only if its parents are, so the check depends on the window having
        // been shown by Abrir.
        EXPECT_EQ(w->pbEnviar2_Zuzendu->isVisible(), c.visible);
    }
    parametros["OrganismoTributario"] = "Gipuzkoa";
    Ejecutar("UPDATE FACTURA SET SituacionTBAI = 'Enviado-Incorrecto'");
    Abrir();
    sink.Script({"NO"});
    w->pbEnviar2_Zuzendu->click();
    EXPECT_TRUE(servicios->zuzendu.isEmpty());
    sink.Script({"SI"});
    w->pbEnviar2_Zuzendu->click();
    // Number, situation and TicketBAI state: the service is given the state the invoice had before
    // the correction.
    EXPECT_EQ(servicios->zuzendu, QStringList{"2:Normal:Enviado-Incorrecto"});
    EXPECT_EQ(servicios->mostrados, QStringList{"Respuesta del servicio"});
}

TEST_P(VentanaTributariaFacturas, HubEnviarSubsanarYActualizarSoloEncadenadas)
{
    parametros["TieneTicketBAI"] = "NO";
    parametros["TieneSDH"] = "SI";
    // An empty state is refused like a sent one; of the states tried here only "Pendiente" lets
    // the invoice go.
    Ejecutar("UPDATE FACTURA SET SituacionSDH = ''");
    Abrir();
    sink.Script({"SI"});
    w->pbEnviar_AltaSDH->click();
    EXPECT_TRUE(MensajeMostrado("Esta factura ya ha sido enviada"));
    Ejecutar("UPDATE FACTURA SET SituacionSDH = 'Pendiente'");
    // Reloads the record, since the window still holds the state read when it opened.
    w->pbRefrescarClick();
    sink.Script({"SI"});
    w->pbEnviar_AltaSDH->click();
    EXPECT_EQ(servicios->sdh, QStringList{"2:Enviar"});
    servicios->sdh.clear();
    // The three functions that the fake reports as outside the chain. Both actions must stop
    // before reaching the hub, although the answer "SI" is ready.
    for (const char* funcion : {"Facturas Proforma", "Facturas de Terceros", "Facturas sin Encadenamiento"}) {
        w->FuncionSerie = funcion;
        sink.Script({"SI"});
        w->pbEnviar2_SubsanarClick();
        w->pbRefrescar2_EstadoSDHClick();
    }
    EXPECT_TRUE(servicios->sdh.isEmpty());
    w->FuncionSerie = "Facturas";
    sink.Script({"SI"});
    w->pbEnviar2_SubsanarClick();
    w->pbRefrescar2_EstadoSDHClick();
    // The lists are in parentheses because the macro would take the comma between braces as the
    // end of its argument.
    EXPECT_EQ(servicios->sdh, (QStringList{"2:Subsanar", "2:ConsultarConMsg"}));
    EXPECT_EQ(servicios->mostrados, (QStringList{"Respuesta del hub", "Respuesta del hub"}));
}

TEST_P(VentanaTributariaFacturas, AdjuntarXMLSoloValidoYDeLaFactura)
{
    // The schema folder is a setting shared by the whole program, so it is put back at the end of
    // the test.
    officialschemas::SetFolder(QStringLiteral(TARVELO_SOURCE_DIR "/data/xsd"));
    const QString muestra =
        QStringLiteral(TARVELO_SOURCE_DIR "/tests/support/samples/Example_bizkaia_TicketBAI_79732487C_A2022_0399_signed.xml");
    // Makes the company the issuer named in the sample, so that its other conditions can be
    // tested.
    parametros["CIF"] = "79732487C";
    Abrir();
    EXPECT_FALSE(w->pbDocumentacionElectronica2_AdjuntarXML->isEnabled());
    // The file can be attached once the invoice is marked as issued by third parties. The
    // auxiliary number is series and number run together: A2022 and 0399 give "A20220399".
    Ejecutar("UPDATE FACTURA SET EsFacturaTerceros = 'SI', NumeroFacturaAuxiliar = 'A20220399'");
    w->pbRefrescarClick();
    EXPECT_TRUE(w->pbDocumentacionElectronica2_AdjuntarXML->isEnabled());

    QTemporaryDir dir;
    // Writes a file in the temporary folder and returns its path. The files last as long as the
    // folder object, until the test ends.
    const auto escribir = [&dir](const QString& nombre, const QByteArray& texto) {
        QFile f(dir.filePath(nombre));
        f.open(QIODevice::WriteOnly);
        f.write(texto);
        return f.fileName();
    };
    QFile original(muestra);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray xml = original.readAll();
    // Renames the signature element and keeps the XML well formed, so the file fails for its
    // missing signature alone. The space after the opening name spares longer names such as
    // ds:SignatureValue. The replacement works on a copy, as it changes the array in place.
    const QByteArray sinFirma = QByteArray(xml).replace("<ds:Signature ", "<ds:Firma ").replace("</ds:Signature>", "</ds:Firma>");
    struct Caso
    {
        QString archivo;
        const char* mensaje;
    };
    // The big file is one byte over the limit, the smallest size to be refused. A null message
    // marks the valid sample.
    const Caso casos[] = {
        {escribir("roto.xml", "<TicketBai><Cabecera>"), "no es un documento XML correcto"},
        {escribir("grande.xml", QByteArray(TfFACTHFAC::kMaximoXMLAdjunto + 1, ' ')), "demasiado grande"},
        {escribir("otro.xml", "<a/>"), "no es un archivo de Ticket BAI válido"},
        {escribir("sinfirma.xml", sinFirma), "no es un archivo de Ticket BAI válido"},
        {muestra, nullptr},
    };
    // The same valid file for another issuer or another number is refused.
    for (const char* cif : {"B12345674", "79732487C"}) {
        parametros["CIF"] = cif;
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.archivo.toStdString() + " " + cif);
            sink.Clear();
            // Takes the place of the file dialog. Capturing the case by reference is enough, as
            // the call below uses it within the same round.
            w->ElegirArchivoXML = [&c] { return c.archivo; };
            w->pbDocumentacionElectronica2_AdjuntarXMLClick();
            const char* esperado = c.mensaje ? c.mensaje
                                   : QString(cif) == "B12345674" ? "El emisor del archivo no es la empresa de la factura"
                                                                 : nullptr;
            if (esperado) {
                EXPECT_TRUE(MensajeMostrado(esperado));
            }
            // The count holds because of the order: the wrong issuer goes first and the valid file
            // is last in each round, so the only record appears in the very last check.
            EXPECT_EQ(Contar("SELECT COUNT(*) FROM BLOBTAB WHERE IdObjeto = 'TBAI'"), esperado ? 0 : 1);
        }
    }
    EXPECT_EQ(Texto("SELECT Nombre FROM BLOBTAB WHERE NombreTabla = 'FACTURA' AND ClaveTabla = '2' AND IdObjeto = 'TBAI'"),
              "TBAI_2");
    // Removes the record just attached, so that the zero expected below can only mean that the
    // file was refused.
    Ejecutar("DELETE FROM BLOBTAB");
    Ejecutar("UPDATE FACTURA SET NumeroFacturaAuxiliar = 'A20220400'");
    w->pbRefrescarClick();
    sink.Clear();
    w->ElegirArchivoXML = [&muestra] { return muestra; };
    w->pbDocumentacionElectronica2_AdjuntarXMLClick();
    EXPECT_TRUE(MensajeMostrado("El número de factura del archivo no es el de la factura A20220400"));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM BLOBTAB"), 0);
    // A cancelled dialog does nothing.
    w->ElegirArchivoXML = [] { return QString(); };
    sink.Clear();
    w->pbDocumentacionElectronica2_AdjuntarXMLClick();
    EXPECT_TRUE(sink.Shown().isEmpty());
    officialschemas::SetFolder({});
}

// Without this line the TEST_P bodies above have no parameter values and do not run.
INSTANTIATE_FOR_ENGINES(VentanaTributariaFacturas);
