// The quote document listing on both engines, driven through its widgets: opening by class name
// with the menu's ranges, a caller's presets, the checks of a run in their order, a real PDF
// checked with qpdf and pdftotext with the rows the run wrote (the customer's e-mail format),
// Escape before anything is printed, a failing run that leaves the window closable, the
// unattended PDF of one quote, and the quote e-mail delivered over SMTP to a loopback server and
// read back with Python's email module.
#include "ListadoOfertaFixture.h"
#include "platform/base/Reloj.h"
#include "platform/ui/UiPrueba.h"


// The window is created by name with no options, so the values checked here are the ones it gives
// itself. The registry hands back a plain TForm, and the cast gives null if the name was
// registered for another class.
TEST_P(ListadoOfertaTest, AbrePorSuNombreConLosRangosDelMenu)
{
    // Needed before the registry is asked, since the class is looked up there by its name.
    RegistrarVentanasOfertas();
    ASSERT_TRUE(TRegistroClases::Instance().TieneVentana("TfOCLILDOF"));
    std::unique_ptr<TForm> f(TRegistroClases::Instance().CrearVentana("TfOCLILDOF"));
    auto* w = qobject_cast<TfOCLILDOF*>(f.get());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Caption(), "Listado de Documento de Oferta");
    EXPECT_EQ(w->objectName(), "fOCLILDOF");
    // The year comes from Reloj, not from a literal, so the expected range moves with the date: in
    // 2026 it is 01/01/2026 to 31/12/2026.
    const int anio = Reloj::Hoy().year();
    EXPECT_EQ(QStringList({w->DesdeOferta->Text(), w->HastaOferta->Text(), w->DesdeCliente->Text(),
                           w->HastaCliente->Text(), w->DesdeFecha->Text(), w->HastaFecha->Text(),
                           w->DesdeAgente->Text(), w->HastaAgente->Text(), w->DesdeResponsable->Text(),
                           w->HastaResponsable->Text()}),
              QStringList({"0", "999999999", "0", "999999999", QString("01/01/%1").arg(anio),
                           QString("31/12/%1").arg(anio), "0", "9999", "0", "9999"}));
    EXPECT_TRUE(w->ListarOfertasValoradas->Checked());
    EXPECT_TRUE(w->ListarOfertasValoradasCliente->Checked());
    EXPECT_FALSE(w->DetallarComponentesEnOferta->Checked());
    EXPECT_FALSE(w->DetallarOperacionesEnOferta->Checked());
    EXPECT_TRUE(w->VisualizacionPrevia->Checked());
    // The order matters as well as the content: OFE is item 0 and OFM item 1, which the index
    // check on a caller's CodigoImpreso depends on.
    EXPECT_EQ(w->CodigosFormato(), QStringList({"OFE", "OFM"}));
}

// Each pair of limits gets its own value (4711, 1, 2, 3 and a date), and the check reads sometimes
// the lower box and sometimes the upper one, so a preset that lands in the wrong box shows up.
TEST_P(ListadoOfertaTest, PresetsDelLlamador)
{
    TOpcionesListadoOferta o;
    o.DesdeOferta = o.HastaOferta = 4711;
    o.DesdeCliente = o.HastaCliente = 1;
    o.DesdeAgente = o.HastaAgente = 2;
    o.DesdeResponsableCuenta = o.HastaResponsableCuenta = 3;
    o.DesdeFecha = o.HastaFecha = QDate(2026, 3, 10);
    o.CodigoImpreso = "OFM";
    TfOCLILDOF w(nullptr, o, almacen.get());
    EXPECT_EQ(QStringList({w.DesdeOferta->Text(), w.HastaCliente->Text(), w.DesdeAgente->Text(),
                           w.HastaResponsable->Text(), w.HastaFecha->Text()}),
              QStringList({"4711", "1", "2", "3", "10/03/2026"}));
    EXPECT_EQ(w.EditFormatoImpreso->ItemIndex(), 1);
    TOpcionesListadoOferta tipo;
    tipo.TipoDocumento = "Oferta E-Mail";
    // A document type narrows the offered formats: of OFE and OFM only the second remains.
    EXPECT_EQ(TfOCLILDOF(nullptr, tipo, almacen.get()).CodigosFormato(), QStringList({"OFM"}));
}

// Each case spoils one or two widgets of a fresh window and compares the whole list of notices, so
// an extra, missing or reordered notice fails. The untouched case proves that the defaults pass
// all the checks.
TEST_P(ListadoOfertaTest, ComprobacionesEnSuOrden)
{
    const struct
    {
        std::function<void(TfOCLILDOF&)> preparar;
        QStringList avisos; // in the order shown; empty: the run lists
    } casos[] = {
        {[](TfOCLILDOF& w) { w.DesdeOferta->SetText(""); }, {"¡El valor de Desde Oferta es incorrecto! Repita por favor."}},
        {[](TfOCLILDOF& w) { w.HastaResponsable->SetText("x"); },
         {"¡El valor de Hasta Responsable de Cuenta es incorrecto! Repita por favor."}},
        {[](TfOCLILDOF& w) { w.HastaFecha->SetText("1/1/1890"); },
         {"¡La fecha de Hasta Fecha Oferta es incorrecta! Repita por favor."}},
        {[](TfOCLILDOF&) {}, {}},
        {[](TfOCLILDOF& w) {
             // Index -1 leaves no format chosen. Both notices are expected, so a missing format
             // does not stop the range checks that follow it.
             w.EditFormatoImpreso->SetItemIndex(-1);
             w.DesdeAgente->SetText("");
         },
         {"¡Debe definir el Formato del Impreso", "¡El valor de Desde Agente es incorrecto! Repita por favor."}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(qPrintable(c.avisos.join('|')));
        TfOCLILDOF w(nullptr, {}, almacen.get());
        w.VisualizacionPrevia->SetChecked(false);
        w.ConservarTemporales = true;
        QTemporaryDir carpeta;
        // A new folder for each case, so a PDF printed by an earlier case cannot be taken for this
        // one's.
        w.ImpresoraIncondicional = "PDF:" + carpeta.filePath("o.pdf");
        c.preparar(w);
        // Emptied after the widgets are changed, so that only what the run itself shows is
        // compared.
        sink.Clear();
        w.pbListarClick();
        EXPECT_EQ(Avisos(), c.avisos);
        // The file must exist exactly when no notice is expected; a run that warns and prints
        // anyway fails here.
        EXPECT_EQ(QFileInfo::exists(carpeta.filePath("o.pdf")), c.avisos.isEmpty());
        Soltar(w);
    }
}

TEST_P(ListadoOfertaTest, FilasYPDFDeLaOferta)
{
    TfOCLILDOF w(nullptr, {}, almacen.get());
    w.VisualizacionPrevia->SetChecked(false);
    w.ConservarTemporales = true;
    // A fixed date makes the date in words predictable: 2025-03-05 must be printed as "5 de Marzo
    // de 2025".
    w.Hoy = QDate(2025, 3, 5);
    TTempFolder carpeta;
    const QString pdf = carpeta.File("oferta.pdf");
    w.ImpresoraIncondicional = "PDF:" + pdf;
    w.pbListarClick();
    ASSERT_EQ(w.OfertasListadas(), QList<int>({4711}));
    EXPECT_EQ(w.ResultadoImpresion, static_cast<int>(TResultadoImpresion::Impreso));
    EXPECT_FALSE(w.Listando);
    // The window supplies the names of its work tables. They can be read after the run because
    // ConservarTemporales was set, and they are read before Soltar.
    const auto cabeceras = Filas("SELECT * FROM " + w.TablaCabecera());
    ASSERT_EQ(cabeceras.size(), 1);
    // Printed to a PDF: the customer's e-mail format.
    EXPECT_EQ(cabeceras[0].value("codigoimpreso").toString(), "OFM");
    EXPECT_DOUBLE_EQ(cabeceras[0].value("totaloferta").toDouble(), 363);
    EXPECT_EQ(cabeceras[0].value("fechaenletras").toString(), "5 de Marzo de 2025");
    const auto lineas = Filas("SELECT * FROM " + w.TablaLineas());
    ASSERT_EQ(lineas.size(), 1);
    EXPECT_EQ(lineas[0].value("codigoalternativo2").toString(), "ART-1");
    Soltar(w);
    // Asked for only now, so the checks on the rows have already run on a machine without these
    // tools.
    TV_REQUIERE_PROGRAMAS("qpdf", "pdftotext");
    // qpdf --check ends with 0 only when it finds neither errors nor warnings.
    EXPECT_EQ(EjecutarHerramienta("qpdf", {"--check", pdf}).Codigo, 0);
    // The final "-" sends the text to standard output, where Salida picks it up; -layout keeps the
    // columns in place.
    const QString texto = QString::fromUtf8(EjecutarHerramienta("pdftotext", {"-layout", pdf, "-"}).Salida);
    for (const char* esperado : {"OFERTA", "4711", "Cliente Uno", "ART-1", "363", "5 de Marzo de 2025"})
        EXPECT_TRUE(texto.contains(esperado)) << esperado << "\n" << qPrintable(texto);
}

TEST_P(ListadoOfertaTest, EscapeNoImprimeNada)
{
    TfOCLILDOF w(nullptr, {}, almacen.get());
    w.VisualizacionPrevia->SetChecked(false);
    QTemporaryDir carpeta;
    w.ImpresoraIncondicional = "PDF:" + carpeta.filePath("o.pdf");
    // Escape arrives while the quotes are gathered.
    QTimer::singleShot(0, [] { EscapePulsado = true; });
    w.pbListarClick();
    EXPECT_TRUE(w.OfertasListadas().isEmpty());
    // -1 is the value left when nothing was printed, unlike the Impreso expected after a complete
    // run.
    EXPECT_EQ(w.ResultadoImpresion, -1);
    EXPECT_FALSE(QFileInfo::exists(carpeta.filePath("o.pdf")));
    EXPECT_FALSE(w.Listando);
    // The flag is global and would cancel the next run too. The checks above are EXPECT, so this
    // line is reached even if they fail.
    EscapePulsado = false;
}

TEST_P(ListadoOfertaTest, UnFalloDejaLaVentanaCerrable)
{
    // Created with new and followed by a QPointer because the window deletes itself on closing;
    // the pointer turning null is the proof.
    QPointer<TfOCLILDOF> w = new TfOCLILDOF(nullptr, {}, almacen.get());
    w->show();
    w->VisualizacionPrevia->SetChecked(false);
    QTemporaryDir carpeta;
    w->ImpresoraIncondicional = "PDF:" + carpeta.filePath("o.pdf");
    // Without the quote lines table the run fails at the database, after the checks on the boxes
    // have passed.
    Ejecutar("DROP TABLE LOFERTA");
    sink.Clear();
    w->pbListarClick();
    EXPECT_FALSE(Avisos().isEmpty());
    EXPECT_FALSE(w->Listando);
    EXPECT_FALSE(QFileInfo::exists(carpeta.filePath("o.pdf")));
    w->pbSalirClick();
    // The deletion may wait for the event loop, so the pointer is polled up to the time limit
    // instead of being read once.
    QTRY_VERIFY_WITH_TIMEOUT(w.isNull(), kPlazoVentanaMs);
}

TEST_P(ListadoOfertaTest, PDFDeUnaOfertaSinVentana)
{
    TTempFolder carpeta;
    QString error;
    ASSERT_TRUE(TfOCLILDOF::ImprimirOfertaPDF(4711, 1, 0, 0, {}, {}, carpeta.File("correo.pdf"), error))
        << qPrintable(error);
    // Complete when the call returns.
    EXPECT_EQ(EjecutarHerramienta("qpdf", {"--check", carpeta.File("correo.pdf")}).Codigo, 0);
    // A number that cannot be listed is reported through the false result and the error text.
    EXPECT_FALSE(TfOCLILDOF::ImprimirOfertaPDF(9999, 1, 0, 0, {}, {}, carpeta.File("nada.pdf"), error));
    EXPECT_EQ(error, "La oferta no se ha podido listar");
}

// Nothing is clicked here: showing the window with ImpresionDirecta starts the run, and the window
// closes itself when done.
TEST_P(ListadoOfertaTest, ImpresionDirectaListaYSeCierra)
{
    TTempFolder carpeta;
    TOpcionesListadoOferta o;
    o.ImpresionDirecta = true;
    o.ImpresoraIncondicional = "PDF:" + carpeta.File("directa.pdf");
    QPointer<TfOCLILDOF> w = new TfOCLILDOF(nullptr, o, almacen.get());
    w->show();
    EXPECT_FALSE(w->VisualizacionPrevia->Checked());
    QTRY_VERIFY_WITH_TIMEOUT(w.isNull(), kPlazoVentanaMs);
    // Looked at only after the window has gone. QFileInfo gives size 0 for a missing file, so this
    // covers both an absent and an empty PDF.
    EXPECT_TRUE(QFileInfo(carpeta.File("directa.pdf")).size() > 0);
}


TEST_P(EMailOfertaSMTPTest, LaOfertaLlegaPorSMTP)
{
    TV_REQUIERE_PROGRAMAS("qpdf", "pdftotext");
    ASSERT_TRUE(servidor.Iniciar(buzon.File("correo"), certificados.File("servidor.pem"),
                                 certificados.File("servidor.key"), "starttls", "envios@tarvelo.test", "p"))
        << servidor.Salida().constData();
    const auto r = ofertas->EnviarOfertaPorEMail(4711, {}, *facturacion);
    ASSERT_TRUE(r.Enviado) << qPrintable(r.Motivo);
    const auto mensajes = servidor.Mensajes();
    ASSERT_EQ(mensajes.size(), 1);
    const QString crudo = buzon.File("crudo.eml");
    QFile f(crudo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(mensajes[0]["datos"].toString().toUtf8());
    // Closed before Python opens it, so that the buffered bytes are on disk.
    f.close();
    // Prints the recipient, then one line for each attachment with its name and the SHA-256 of its
    // decoded content.
    const QString script = "import email,email.policy,hashlib,sys\n"
                           "m=email.message_from_binary_file(open(sys.argv[1],'rb'),policy=email.policy.default)\n"
                           "print(m['To'])\n"
                           "for p in m.iter_attachments():\n"
                           " print(p.get_filename(), hashlib.sha256(p.get_payload(decode=True)).hexdigest())\n";
    const QString salida = QString::fromUtf8(EjecutarHerramienta(kPython, {"-c", script, crudo}).Salida).trimmed();
    // Comparing the whole output demands exactly one attachment, and the equal hash shows that it
    // arrived byte for byte as printed.
    EXPECT_EQ(salida, "compras@cliente.test\n" + nombreAdjunto + " " +
                          QCryptographicHash::hash(pdf, QCryptographicHash::Sha256).toHex());
    // The bytes go to a new file because the tools need a path, and the listing's own file should
    // be gone after the send.
    const QString copia = buzon.File("oferta.pdf");
    QFile c(copia);
    ASSERT_TRUE(c.open(QIODevice::WriteOnly));
    c.write(pdf);
    c.close();
    EXPECT_EQ(EjecutarHerramienta("qpdf", {"--check", copia}).Codigo, 0);
    const QString texto = QString::fromUtf8(EjecutarHerramienta("pdftotext", {"-layout", copia, "-"}).Salida);
    EXPECT_TRUE(texto.contains("4711")) << qPrintable(texto);
    EXPECT_TRUE(Restos().isEmpty()) << qPrintable(Restos().join(','));
}

TEST_P(EMailOfertaSMTPTest, UnEnvioFallidoNoDejaArchivo)
{
    // Nobody listens on the port: the send fails, the result says so and the PDF is gone.
    servidor.Puerto = PuertoLibre();
    const auto r = ofertas->EnviarOfertaPorEMail(4711, {}, *facturacion);
    EXPECT_FALSE(r.Enviado);
    EXPECT_FALSE(r.Motivo.isEmpty());
    // The PDF had been produced, so the failure comes from the sending and the empty Restos means
    // a real file was removed.
    EXPECT_FALSE(pdf.isEmpty());
    EXPECT_TRUE(Restos().isEmpty()) << qPrintable(Restos().join(','));
    // Without the listing's right nothing is printed.
    pdf.clear();
    // The right granted is now another listing's. The captured PDF was emptied first, or the bytes
    // of the previous send would hide whether anything was printed.
    derecho = "Listado de Albaranes";
    EXPECT_FALSE(ofertas->EnviarOfertaPorEMail(4711, {}, *facturacion).Enviado);
    EXPECT_TRUE(pdf.isEmpty());
}

INSTANTIATE_FOR_ENGINES(ListadoOfertaTest);
INSTANTIATE_FOR_ENGINES(EMailOfertaSMTPTest);
