// The electronic documentation's viewer (PDF pages, zoom and printing, pictures, recordings,
// folders, web pages through the embedded browser), opening documents with the desktop's
// application through a fake xdg-open, executable attachments, the recorder window, voice
// notes added to a record, and the selection lists sent by e-mail to a loopback SMTP server.
#include "DocumentosTestSupport.h"

#include "core/dialogs/DialogosMarco.h"
#include "core/dialogs/NavegadorIncrustado.h"
#include "core/dialogs/TfGENEDOCE.h"
#include "core/dialogs/TfGENEMDIA.h"
#include "core/shell/framework/ServiciosFramework.h"
#include "core/shell/framework/UtilidadesVentanas.h"
#include "platform/net/ServidoresPrueba.h"
#include "platform/office/GrabadorAudio.h"
#include "platform/report/PdfVectorialWriter.h"
#include "platform/ui/Controles.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPrinter>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>

namespace
{

// The embedded browser, recording where it was sent.
class TNavegadorPrueba : public TNavegadorIncrustado
{
public:
    using TNavegadorIncrustado::TNavegadorIncrustado;
    // Nothing is loaded: the address is kept for Direccion() and added to the shared list, so the
    // tests need no network and no real browser.
    void Navegar(const QUrl& Direccion) override
    {
        m_direccion = Direccion;
        Visitadas() << Direccion.toString();
    }
    QUrl Direccion() const override { return m_direccion; }
    // The list is static because the viewer makes a new browser for each document, and the
    // addresses have to outlive the object that received them. It also outlives the test, so SetUp
    // clears it.
    static QStringList& Visitadas()
    {
        static QStringList lista;
        return lista;
    }

private:
    QUrl m_direccion;
};

// A PDF of our own writer with some text and a black box on each page.
QByteArray PdfPaginas(int paginas)
{
    TPdfVectorialWriter pdf;
    for (int i = 0; i < paginas; ++i) {
        pdf.BeginPage(210, 297);
        pdf.SetFont("Helvetica", 24, clBlack, 0);
        pdf.DrawText(20, 30, QStringLiteral("Página %1").arg(i + 1));
        // The filled box gives every page a large dark area, which the printing test looks for to
        // tell a printed page from a blank one.
        pdf.DrawRect(20, 50, 120, 150, 0, 0, 1, 96, clBlack, TPenStyle::psSolid, clBlack,
                     TBrushStyle::bsSolid);
    }
    return pdf.SaveToBytes();
}

// Opens the documents window on a CLIENTE record with the test browser in place of the real one.
// Links are added with Enlace before Ventana is called, so that the window finds them when it
// opens.
class VisorDocumentos : public VentanaDocumentosTest
{
protected:
    void SetUp() override
    {
        VentanaDocumentosTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so it has
        // to be checked here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        TNavegadorPrueba::Visitadas().clear();
        // Set before any window exists, because the window gets its browsers from this factory.
        FabricaNavegadorIncrustado() = [](QWidget* padre) -> TNavegadorIncrustado* {
            return new TNavegadorPrueba(padre);
        };
    }

    void TearDown() override
    {
        // The base is torn down first and the two global hooks are emptied afterwards. They must
        // not survive the test: the print hook captures a local variable of the test by reference.
        VentanaDocumentosTest::TearDown();
        FabricaNavegadorIncrustado() = {};
        TfGENEDOCE::DialogoImpresion = {};
    }

    using VentanaDocumentosTest::Ventana;
    // Declaring this overload would hide the inherited one with two arguments, which it calls; the
    // using line above keeps both visible.
    TfGENEDOCE* Ventana(const QString& clave) { return Ventana(QStringLiteral("CLIENTE"), clave); }

    // Writes a link straight into DOCUTRON. The location may be a file, a folder, a web address or
    // empty, and the viewer chooses how to show it from that text.
    void Enlace(const QString& clave, const QString& nombre, const QString& ubicacion)
    {
        Sql("INSERT INTO DOCUTRON (NombreTabla, ClaveTabla, Nombre, Ubicacion, Descripcion) "
            "VALUES ('CLIENTE', ?, ?, ?, '')",
            {clave, nombre, ubicacion});
    }
};

TEST_P(VisorDocumentos, PdfPaginasZoomEImpresion)
{
    const QString pdf = Archivo("plano.pdf", PdfPaginas(3));
    Enlace("1", "Plano", pdf);
    TfGENEDOCE* w = Ventana("1");
    ASSERT_NE(w, nullptr);
    // The first link is a PDF: shown at once, on page 1.
    EXPECT_TRUE(w->ToolbarPDF->isVisibleTo(w));
    EXPECT_EQ(w->ContadorPaginas, 3);
    EXPECT_EQ(w->LabelContadorPagina->Caption(), "/3");
    EXPECT_EQ(w->SpinEditPagina->value(), 1);
    ASSERT_NE(w->FCtrl, nullptr);
    // The page box counts from 1 and the navigator from 0, so the two differ by one throughout
    // this test.
    EXPECT_EQ(w->FCtrl->pageNavigator()->currentPage(), 0);

    // Out-of-range pages are brought back; the arrows move one page.
    struct Caso {
        int tecleada, mostrada;
    };
    // The document has three pages, so 7 becomes 3, while 0 and -4 become 1. Both the box and the
    // view must agree on the corrected page.
    for (const Caso c : {Caso{0, 1}, Caso{7, 3}, Caso{2, 2}, Caso{-4, 1}}) {
        w->SpinEditPagina->setValue(c.tecleada);
        EXPECT_EQ(w->SpinEditPagina->value(), c.mostrada) << c.tecleada;
        EXPECT_EQ(w->FCtrl->pageNavigator()->currentPage(), c.mostrada - 1) << c.tecleada;
    }
    // The last case left the viewer on page 1. Two clicks reach page 3, and the third has to stay
    // there.
    w->pbSiguiente_Pagina->click();
    w->pbSiguiente_Pagina->click();
    w->pbSiguiente_Pagina->click();
    EXPECT_EQ(w->SpinEditPagina->value(), 3);
    w->pbAnterior_Pagina->click();
    EXPECT_EQ(w->SpinEditPagina->value(), 2);

    // The box holds a percentage and the view a factor, so 150 becomes 1.5. Typing a zoom also
    // leaves the fitted modes for the custom one.
    w->SpinEditZoom->setValue(150);
    EXPECT_EQ(w->FCtrl->zoomMode(), QPdfView::ZoomMode::Custom);
    EXPECT_DOUBLE_EQ(w->FCtrl->zoomFactor(), 1.5);
    w->pbAjustar2_ZoomToWidth->click();
    EXPECT_EQ(w->FCtrl->zoomMode(), QPdfView::ZoomMode::FitToWidth);
    w->pbAjustar_ZoomToFit->click();
    EXPECT_EQ(w->FCtrl->zoomMode(), QPdfView::ZoomMode::FitInView);
    // Fitting the page sets a zoom that depends on the window size, so just a lower bound is
    // checked and not an exact figure.
    EXPECT_GE(w->SpinEditZoom->value(), 10);

    // Printing: every page at the printer's resolution; the current page alone.
    const QString salida = QDir(temporal.Path()).filePath("impreso.pdf");
    // Takes the place of the print dialog: it sends the output to a PDF file and returns true, as
    // if the user had accepted. It captures the path by reference and serves both prints below.
    TfGENEDOCE::DialogoImpresion = [&](QPrinter& impresora) {
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(salida);
        impresora.setResolution(100);
        return true;
    };
    w->pbImprimir_Documento->click();
    QPdfDocument impreso;
    ASSERT_EQ(impreso.load(salida), QPdfDocument::Error::None);
    // The print is loaded back as a PDF, so the number of pages is counted in the real output.
    EXPECT_EQ(impreso.pageCount(), 3);
    // A rendered page of the print is not blank.
    const QImage pagina = impreso.render(0, QSize(210, 297));
    // Looks for one pixel with a grey level below 64 and stops at the first. The black box drawn
    // by PdfPaginas provides it if the page was really rendered.
    bool oscuro = false;
    for (int y = 0; y < pagina.height() && !oscuro; ++y)
        for (int x = 0; x < pagina.width() && !oscuro; ++x)
            oscuro = qGray(pagina.pixel(x, y)) < 64;
    EXPECT_TRUE(oscuro);
    // The second print goes to the same file, so the document is closed before that file is
    // rewritten and loaded again.
    impreso.close();
    w->pbImprimir2_Pagina->click();
    ASSERT_EQ(impreso.load(salida), QPdfDocument::Error::None);
    EXPECT_EQ(impreso.pageCount(), 1);
}

TEST_P(VisorDocumentos, ImagenesNavegadorCarpetasYNotas)
{
    QImage png(40, 30, QImage::Format_RGB32);
    png.fill(Qt::red);
    const QString imagen = QDir(temporal.Path()).filePath("foto.png");
    ASSERT_TRUE(png.save(imagen));
    // Both files are chosen by their extension and not by their content: this one holds just a GIF
    // signature, and the next has a .pdf name but no PDF inside.
    const QString gif = Archivo("anima.gif", "GIF89a");
    const QString vacio = Archivo("vacio.pdf", "no es un pdf");
    Enlace("1", "Foto", imagen);
    Enlace("1", "Anima", gif);
    Enlace("1", "Web", "https://ejemplo.es/a?b=c");
    Enlace("1", "Nota", "");
    Enlace("1", "Carpeta", temporal.Path());
    Enlace("1", "Vacio", vacio);
    TfGENEDOCE* w = Ventana("1");
    ASSERT_NE(w, nullptr);
    Seleccionar(w->ListView1, "Foto");
    EXPECT_TRUE(w->ScrollBoxImagen->isVisibleTo(w));
    EXPECT_TRUE(w->pbMaximizar_Stretch->isVisibleTo(w));
    EXPECT_FALSE(w->ToolbarPDF->isVisibleTo(w));
    // The pixmap keeps the 40 by 30 size of the file, so the picture is loaded without scaling.
    EXPECT_EQ(w->Imagen->pixmap().size(), QSize(40, 30));
    // GIF pictures, web addresses and notes go to the browser, each in a new one.
    Seleccionar(w->ListView1, "Anima");
    EXPECT_FALSE(w->ScrollBoxImagen->isVisibleTo(w));
    // Leaving a picture must also empty it, not merely hide the scroll box, or the old image would
    // stay loaded behind the next document.
    EXPECT_TRUE(w->Imagen->pixmap().isNull());
    Seleccionar(w->ListView1, "Web");
    Seleccionar(w->ListView1, "Nota");
    // The order is that of the selections. The local GIF becomes a file address, the web link is
    // passed on with its query, and the link with an empty location opens about:blank. The PNG is
    // missing because it was shown in the image box.
    EXPECT_EQ(TNavegadorPrueba::Visitadas(),
              QStringList({QUrl::fromLocalFile(gif).toString(), "https://ejemplo.es/a?b=c",
                           "about:blank"}));
    ASSERT_NE(w->WebBrowser, nullptr);
    EXPECT_TRUE(w->WebBrowser->isVisibleTo(w));
    // A folder is handed to the desktop; the viewer stays empty.
    Seleccionar(w->ListView1, "Carpeta");
    // The folder reaches the desktop hook once, and the browser left by the note is hidden.
    EXPECT_EQ(abiertos, QStringList({temporal.Path()}));
    EXPECT_FALSE(w->WebBrowser->isVisibleTo(w));
    // A PDF without pages: the page box is disabled.
    Seleccionar(w->ListView1, "Vacio");
    // The broken PDF counts as zero pages and opens no error path in the test: the viewer just
    // disables the box, since no page number would be valid.
    EXPECT_EQ(w->ContadorPaginas, 0);
    EXPECT_FALSE(w->SpinEditPagina->isEnabled());
}

// A fake xdg-open first on the PATH that writes its arguments, one per line.
class XdgOpenFalso
{
public:
    // The script writes the number of arguments and then the arguments. It writes to a temporary
    // name and renames it at the end, so that Argumentos, which waits for the log to exist, does
    // not read a half-written one.
    XdgOpenFalso()
    {
        const QString programa = m_carpeta.File("xdg-open");
        QFile f(programa);
        f.open(QIODevice::WriteOnly);
        f.write("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.log.tmp\"\nmv \"$0.log.tmp\" "
                "\"$0.log\"\n");
        // Closing writes the buffered script to disk. It also has to come before the script is
        // run, because Linux refuses to execute a file that is still open for writing.
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The old PATH is kept for the destructor and also stays behind the new folder, since the
        // script itself needs to find mv.
        m_path = qgetenv("PATH");
        qputenv("PATH", m_carpeta.Path().toLocal8Bit() + ":" + m_path);
    }
    ~XdgOpenFalso() { qputenv("PATH", m_path); }
    // The arguments of the last run (waits up to a minute).
    QStringList Argumentos() const
    {
        // The opener runs as a separate process, so its log appears some time after the click. The
        // loop keeps handling events while it waits, and an empty list means the time ran out.
        QDeadlineTimer plazo(60000);
        QFile log(m_carpeta.File("xdg-open.log"));
        while (!log.exists() && !plazo.hasExpired())
            QTest::qWait(20);
        if (!log.open(QIODevice::ReadOnly))
            return {};
        QStringList lineas = QString::fromUtf8(log.readAll()).split('\n');
        // The log ends in a line break, so splitting it leaves an empty last entry that is not an
        // argument.
        lineas.removeLast();
        return lineas;
    }

private:
    TTempFolder m_carpeta;
    QByteArray m_path;
};

TEST_P(VisorDocumentos, AbrirConLaAplicacionPorDefectoYAdjuntosEjecutables)
{
    // A space, an ampersand and both kinds of quote would break the name apart if it went through
    // a shell. It must arrive as one argument, hence the "1" expected first.
    const QString raro = Archivo("a b&'c\" d.txt", "hola");
    Enlace("1", "Raro", raro);
    Adjunto("1", "Archivo0001", "../instalar", "sh", "#!/bin/sh\necho hola\n");
    TfGENEDOCE* w = Ventana("1");
    ASSERT_NE(w, nullptr);
    // With the module's hook empty, the real way of opening files is used, which ends in the
    // xdg-open found on the PATH.
    modulo->AbrirArchivoEscritorio = {};
    {
        XdgOpenFalso xdg;
        Seleccionar(w->ListView1, "Raro");
        w->pbEjecutar->click();
        EXPECT_EQ(xdg.Argumentos(), QStringList({"1", raro}));
    }
    // The recording hook is put back so that the attachment part below starts no outside program.
    modulo->AbrirArchivoEscritorio = [this](const QString& archivo) {
        abiertos << archivo;
        return true;
    };
    // A script attachment asks first; declined, it is not opened and its copy is gone.
    SetActiveTab(w->PageControl1, w->PaginaDocumentacionAdjunta);
    Seleccionar(w->ListView2, "Archivo0001");
    sink.Script({"NO"});
    w->pbEjecutar->click();
    ASSERT_FALSE(sink.Shown().isEmpty());
    EXPECT_EQ(sink.Shown().last().kind, "C");
    // The attachment is called "../instalar". In the file name the first dot and the slash become
    // underscores, so the copy cannot land outside its folder.
    EXPECT_TRUE(sink.Shown().last().text.contains("_._instalar.sh"));
    EXPECT_TRUE(abiertos.isEmpty());
    const QDir privada(TModuloDatos::CarpetaPrivadaAdjuntos());
    EXPECT_TRUE(privada.entryList({"*instalar*"}, QDir::Files).isEmpty());
    // The same click, now accepted, opens the copy from the private folder. The size of 1 also
    // shows that the declined attempt added nothing.
    sink.Script({"SI"});
    w->pbEjecutar->click();
    ASSERT_EQ(abiertos.size(), 1);
    EXPECT_EQ(QFileInfo(abiertos.first()).absolutePath(), privada.absolutePath());
    EXPECT_EQ(QFileInfo(abiertos.first()).fileName(), "_._instalar.sh");
}

TEST_P(VisorDocumentos, ReproductorYGrabacionesAgregadas)
{
    // A recording link opens the player on the whole file name, commas included.
    const QString wav = Archivo("nota, de voz.wav", office::TGrabadorAudio::WavMinimo());
    Enlace("1", "Voz", wav);
    Enlace("1", "Otro", "/x.txt");
    TfGENEDOCE* w = Ventana("1");
    ASSERT_NE(w, nullptr);
    QString reproducido, titulo;
    // Starts as true, and the two strings as empty, so the checks after the selection fail if the
    // player window was not shown at all.
    bool grabarActivo = true;
    // Has to be set up before the selection, because selecting the link is what opens the player.
    // The code closes the window itself through pbSalir.
    AlMostrar<TfGENEMDIA>([&](TfGENEMDIA* m) {
        reproducido = m->MyPlayer->FileName;
        titulo = m->Caption();
        grabarActivo = m->pbGrabar->isEnabled();
        m->MyPlayerClick(office::TGrabadorAudio::btPlay);
        // The expected text depends on whether the machine has an audio output, so the test can
        // run with or without one.
        EXPECT_EQ(m->lbStatus->Caption(), office::TGrabadorAudio::HaySalidaAudio()
                                              ? QStringLiteral("Reproduciendo...")
                                              : office::TGrabadorAudio::MensajeSinSalidaAudio());
        m->pbSalir->click();
    });
    Seleccionar(w->ListView1, "Voz");
    EXPECT_EQ(reproducido, wav);
    EXPECT_EQ(titulo, "Reproductor de Audio");
    EXPECT_FALSE(grabarActivo);

    // A voice note added to the attachments: the recording left by the recorder.
    SetActiveTab(w->PageControl1, w->PaginaDocumentacionAdjunta);
    // The recorder's own file is filled by hand with a minimal WAV, so no microphone is needed.
    // The block below closes the file before the window uses it.
    const QString grabacion = TfGENEMDIA::ArchivoGrabacion();
    ASSERT_FALSE(grabacion.isEmpty());
    {
        QFile f(grabacion);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(office::TGrabadorAudio::WavMinimo());
    }
    // The answers are used in order: "SI" to the question about attaching the recording, then the
    // name to give it.
    sink.Script({"SI", "Nota de voz"});
    AlMostrar<TfGENEMDIA>([&](TfGENEMDIA* m) {
        EXPECT_EQ(m->Caption(), "Grabadora de Audio");
        EXPECT_EQ(m->lbStatus->Caption(), "Pulse el botón para iniciar la grabación");
        // Pointing the player at the prepared file stands for a finished recording, and pbGrabar
        // then hands that file back to the documents window.
        m->MyPlayer->FileName = grabacion;
        m->pbGrabar->click();
    });
    w->pbRecord_Audio->click();
    // The name prompt is the last message shown, so the question is the one before it.
    EXPECT_EQ(sink.Shown().at(sink.Shown().size() - 2).text,
              "La grabación se adjuntará como Documentación Adjunta. ¿Está conforme con esta "
              "opción?");
    const TSqlResult r =
        Sql("SELECT IdObjeto, Nombre, TipoObjeto, Objeto FROM BLOBTAB WHERE ClaveTabla = '1'");
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.rows[0][0].toString(), "Archivo0001");
    EXPECT_EQ(r.rows[0][1].toString(), "Nota de voz");
    EXPECT_EQ(r.rows[0][2].toString(), "WAV");
    // The stored bytes must equal the WAV exactly, which shows that the recording is attached
    // without conversion.
    EXPECT_EQ(r.rows[0][3].toByteArray(), office::TGrabadorAudio::WavMinimo());
    // Answering "NO" records nothing.
    sink.Script({"NO"});
    w->pbRecord_Audio->click();
    // Counts the rows of the whole table, so the one recorded earlier is still there and the
    // refusal added none.
    EXPECT_EQ(Sql("SELECT IdObjeto FROM BLOBTAB").rows.size(), 1);
}

TEST_P(VisorDocumentos, GrabarSinEntradaDeAudioLoDice)
{
    // The message under test appears just on a machine without an audio input, so the test is
    // skipped elsewhere.
    if (office::TGrabadorAudio::HayEntradaAudio())
        GTEST_SKIP() << "this machine has an audio input";
    TfGENEMDIA m;
    m.show();
    // With nothing recorded yet, recording is possible and playing is not.
    EXPECT_TRUE(m.Botones.value(office::TGrabadorAudio::btRecord)->isEnabled());
    EXPECT_FALSE(m.Botones.value(office::TGrabadorAudio::btPlay)->isEnabled());
    m.MyPlayerClick(office::TGrabadorAudio::btRecord);
    EXPECT_EQ(m.lbStatus->Caption(), office::TGrabadorAudio::MensajeSinEntradaAudio());
    EXPECT_TRUE(Mostrado("A", office::TGrabadorAudio::MensajeSinEntradaAudio()));
    // Recording may be tried again, and "&Guardar" returns no file.
    EXPECT_TRUE(m.Botones.value(office::TGrabadorAudio::btRecord)->isEnabled());
    m.pbGrabar->click();
    EXPECT_TRUE(m.Resultado.isEmpty());
}

// Adds a loopback SMTP server and the mail settings that point to it. Mail goes through the same
// window as in the viewer tests, and the server leaves the messages it receives where the test can
// read them.
class CorreoDocumentos : public VisorDocumentos
{
protected:
    void SetUp() override
    {
        VisorDocumentos::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        TV_REQUIERE(HayAiosmtpd(), "python3-aiosmtpd is not installed");
        // The certificate comes first because the server is started with its files.
        ASSERT_TRUE(CrearCertificado(certificados.Path(), "smtp"));
        ASSERT_TRUE(smtp.Iniciar(buzon.Path(), certificados.File("smtp.pem"),
                                 certificados.File("smtp.key"), "plano", "", ""))
            << smtp.Salida().constData();
        // Saved after the server has started, since the settings include the port it listens on.
        for (const auto& [clave, valor] :
             {std::pair<QString, QString>{"ClienteSMTP", "Indy"},
              {"ServidorSMTP", "127.0.0.1"},
              {"PuertoSSL", QString::number(smtp.Puerto)},
              {"CuentaFromSMTP", "erp@ejemplo.test"}})
            modulo->GrabarConfiguracionUsuario("PEPE", clave, valor);
        CrearDeDefinicion(QStringLiteral("CLIENTE"));
        // Customer 7 has an address to offer as the recipient and customer 8 has none; the two
        // mail tests need one of each.
        Sql("INSERT INTO CLIENTE (Codigo, DirecCorreoElectronico) VALUES (7, "
            "'cliente@ejemplo.test'), (8, '')");
    }

    // The number is the total since the test began, not the new messages alone, so it grows with
    // each sending. An empty object comes back when the time runs out and also when more messages
    // than expected arrived, so a message sent twice fails too.
    QJsonObject UltimoMensaje(int esperados)
    {
        QDeadlineTimer plazo(60000);
        while (smtp.Mensajes().size() < esperados && !plazo.hasExpired())
            QTest::qWait(20);
        const QList<QJsonObject> mensajes = smtp.Mensajes();
        return mensajes.size() == esperados ? mensajes.last() : QJsonObject();
    }

    static QStringList Adjuntos(const QJsonObject& m)
    {
        QStringList nombres;
        for (const QJsonValue& a : m["adjuntos"].toArray())
            nombres << a.toObject()["nombre"].toString();
        return nombres;
    }

    TTempFolder certificados;
    TTempFolder buzon;
    TServidorSMTP smtp;
};

TEST_P(CorreoDocumentos, AdjuntosSeleccionadosYEnlaces)
{
    Adjunto("7", "Pdf0001", "Factura", "PDF", "%PDF-factura");
    Adjunto("7", "Img0001", "../Foto", "PNG", "png");
    const QString plano = Archivo("plano.txt", "plano");
    Enlace("7", "Plano", plano);
    Enlace("7", "Web", "https://ejemplo.es");
    TfGENEDOCE* w = Ventana("7");
    ASSERT_NE(w, nullptr);

    // Attachments: both in the list, the recipient's address offered.
    SetActiveTab(w->PageControl1, w->PaginaDocumentacionAdjunta);
    // Pdf0001 is added twice on purpose: the list keeps it once. The entries come out sorted,
    // Img0001 first, although it was added second.
    for (const char* id : {"Pdf0001", "Img0001", "Pdf0001"}) {
        Seleccionar(w->ListView2, id);
        w->AgregarAListaSeleccionados();
    }
    EXPECT_EQ(w->ListaDocumentosAdjuntosSeleccionados,
              QStringList({"Img0001|../Foto.PNG", "Pdf0001|Factura.PDF"}));
    // The typed answer takes the place of the customer's address that the prompt offers.
    sink.Script({"otro@ejemplo.test"});
    w->pbMailing_EnviarEMail->click();
    EXPECT_EQ(sink.Shown().last().text,
              "Introduzca la dirección de correo electrónica del destinatario:");
    QJsonObject m = UltimoMensaje(1);
    ASSERT_FALSE(m.isEmpty()) << smtp.Salida().constData();
    EXPECT_EQ(m["destinatarios"].toArray().first().toString(), "otro@ejemplo.test");
    EXPECT_EQ(m["cabeceras"].toObject()["Subject"].toString(),
              "Documentos/referencias de su interés");
    // The body lists each attachment with its identifier and the name as stored, "../Foto.PNG"
    // included. Only the name of the attached file is changed, as the next check shows.
    EXPECT_EQ(m["cuerpo"].toString().trimmed().toStdString(),
              "Adjunto le remitimos los siguientes documentos/referencias: \r\n"
              "Img0001 (../Foto.PNG)\r\nPdf0001 (Factura.PDF)");
    EXPECT_EQ(Adjuntos(m), QStringList({"_._Foto.PNG", "Factura.PDF"}));
    // After a successful sending the selection is emptied and the copies made for the message are
    // removed from the private folder.
    EXPECT_TRUE(w->ListaDocumentosAdjuntosSeleccionados.isEmpty());
    const QDir privada(TModuloDatos::CarpetaPrivadaAdjuntos());
    EXPECT_TRUE(privada.entryList(QDir::Files).isEmpty());

    // One attachment sent from the menu: its name is the subject; the default address is the
    // customer's.
    Seleccionar(w->ListView2, "Pdf0001");
    // With no scripted answer the prompt keeps the address it offers, so the message goes to the
    // customer.
    sink.Script({});
    w->EnviarDocumentoSeleccionado();
    m = UltimoMensaje(2);
    ASSERT_FALSE(m.isEmpty());
    EXPECT_EQ(m["destinatarios"].toArray().first().toString(), "cliente@ejemplo.test");
    EXPECT_EQ(m["cabeceras"].toObject()["Subject"].toString(), "Factura.PDF");
    EXPECT_EQ(m["cuerpo"].toString().trimmed().toStdString(), "Ver documentos adjuntos...");

    // Links: a single web link is refused; beside a file it is neither attached nor named.
    SetActiveTab(w->PageControl1, w->PaginaDocumentacionElectronica);
    Seleccionar(w->ListView1, "Web");
    w->EnviarDocumentoSeleccionado();
    EXPECT_EQ(sink.Shown().last().text, "¡No se puede enviar este tipo de documento!");
    // The entries have the form name|location and are set directly. In the text the file appears
    // by its name without the folder.
    w->ListaDocumentosSeleccionados = QStringList({"Plano|" + plano, "Web|https://ejemplo.es"});
    sink.Script({"otro@ejemplo.test"});
    w->EnviarListaSeleccionados();
    m = UltimoMensaje(3);
    ASSERT_FALSE(m.isEmpty());
    EXPECT_EQ(m["cuerpo"].toString().trimmed().toStdString(),
              "Adjunto le remitimos los siguientes documentos/referencias: \r\nPlano (plano.txt)");
    EXPECT_EQ(Adjuntos(m), QStringList({"plano.txt"}));
    Seleccionar(w->ListView1, "Plano");
    sink.Script({"otro@ejemplo.test"});
    w->EnviarDocumentoSeleccionado();
    m = UltimoMensaje(4);
    ASSERT_FALSE(m.isEmpty());
    // For a link the subject is the name given to it, "Plano", and not the file name plano.txt;
    // the attachment sent earlier used its file name.
    EXPECT_EQ(m["cabeceras"].toObject()["Subject"].toString(), "Plano");
    EXPECT_EQ(m["cuerpo"].toString().trimmed().toStdString(), "Ver documentos adjuntos...");
    EXPECT_TRUE(QFile::exists(plano)); // a linked file is never removed
}

TEST_P(CorreoDocumentos, CancelarElDestinatarioNoEnviaNiDejaArchivos)
{
    Adjunto("8", "Pdf0001", "Factura", "PDF", "%PDF-factura");
    TfGENEDOCE* w = Ventana("8");
    ASSERT_NE(w, nullptr);
    SetActiveTab(w->PageControl1, w->PaginaDocumentacionAdjunta);
    Seleccionar(w->ListView2, "Pdf0001");
    w->AgregarAListaSeleccionados();
    // The customer has no address: the placeholder is offered; cleared, nothing is sent.
    sink.Script({""});
    w->EnviarListaSeleccionados();
    // The list survives the cancelled prompt, unlike after a sending, so the user can try again
    // without choosing the documents anew.
    EXPECT_EQ(w->ListaDocumentosAdjuntosSeleccionados, QStringList({"Pdf0001|Factura.PDF"}));
    // A message that was not sent cannot be waited for, so the test allows a short time for one to
    // arrive and then checks that the mailbox is still empty.
    QTest::qWait(200);
    EXPECT_TRUE(smtp.Mensajes().isEmpty());
    // The attachment's copy must be gone from the private folder after a cancelled sending as
    // well.
    EXPECT_TRUE(QDir(TModuloDatos::CarpetaPrivadaAdjuntos()).entryList(QDir::Files).isEmpty());
    // Nothing selected and nothing listed on the links page.
    SetActiveTab(w->PageControl1, w->PaginaDocumentacionElectronica);
    // The selection made before belongs to the attachments page. The links page has its own list,
    // which is empty, so the button asks for a document.
    w->pbMailing_EnviarEMail->click();
    EXPECT_EQ(sink.Shown().last().text, "¡Debe seleccionar algún documento!");
}

INSTANTIATE_FOR_ENGINES(VisorDocumentos);
INSTANTIATE_FOR_ENGINES(CorreoDocumentos);

} // namespace
