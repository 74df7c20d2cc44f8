// The report preview window driven as a real widget: pages arriving while the listing runs,
// cancelling it, paging and zoom limits, every export read back by a program nobody here
// wrote, printing a page range, and the AI hand-over that leaves no file behind.
#include "DialogosTestSupport.h"

#include "core/data/components/TXOQQuery.h"
#include "core/data/module/ModuloDatosFixture.h"
#include "core/dialogs/TfGENELPRO.h"
#include "core/dialogs/TfGENEPREV.h"
#include "core/shell/framework/AspectoForm.h"
#include "core/shell/framework/ServiciosFramework.h"
#include "core/shell/framework/UtilidadesFramework.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "core/shell/startup/ConsultaIA.h"
#include "platform/report/DestinosInforme.h"
#include "platform/report/VistaPreviaInforme.h"
#include "platform/ui/DialogoMensajes.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QPrinter>
#include <QProgressBar>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

namespace
{

// Each test starts with a filled table, an open query, a listing built on it and a preview window
// showing that listing's report, and runs once per database engine. The window depends on the
// listing and the listing on the query, which fixes the order in which they are made and freed.
class VistaPreviaInformes : public ModuloDatosTest
{
protected:
    void SetUp() override
    {
        ModuloDatosTest::SetUp();
        // A skip or a fatal failure in the base SetUp only leaves that function, so it has to be
        // checked here before using the module. TearDown runs even so and has to cope with members
        // that were never created.
        if (IsSkipped() || HasFatalFailure())
            return;
        FijarLocaleEspanol();
        ModuloDatos = modulo.get();
        TSqlConnection& c = marco->Database->Conexion();
        Crear("LINEA", {"Id int", "Texto varchar(40)", "Importe float"}, {"Id"});
        // One transaction around all the inserts avoids a commit for each of the rows.
        c.Execute("BEGIN");
        // The text carries quotes, "<", "&amp;" and ";" so that every export format meets
        // characters it has to quote or escape. Importe is 1.5 times the Id, which makes the
        // totals easy to work out.
        for (int i = 1; i <= kFilas; ++i)
            c.Execute("INSERT INTO LINEA (Id, Texto, Importe) VALUES (?, ?, ?)",
                      {i, QStringLiteral("Fila \"%1\" <b>&amp;;x").arg(i), i * 1.5});
        c.Execute("COMMIT");
        consulta = std::make_unique<TXOQQuery>();
        consulta->SetDatabaseName(marco->Database->DatabaseName());
        // The export tests read the first data row and expect Id 1 there, so the order cannot be
        // left to the engine.
        consulta->SQL().SetText("SELECT Id, Texto, Importe FROM LINEA ORDER BY Id");
        ASSERT_TRUE(modulo->EjecutarQuery(consulta.get()));
        listado = std::make_unique<TfGENELPRO>();
        listado->DataSet = consulta.get();
        // The colon, slash and full stop are there for the file name proposed when exporting to
        // PDF, where they have to be replaced.
        listado->ReportTitle = "Líneas: 1/2.";
        listado->ColumnasConTotales = "Todas";
        // The report is built from the properties set above, so they must be in place first; a
        // test that changes them later has to call Construir again.
        listado->Construir();
        ventana = new TfGENEPREV;
        ventana->SetQuickReport(&listado->Informe());
        ventana->resize(885, 569);
        ventana->show();
    }

    void TearDown() override
    {
        // The window goes first because it works on the listing's report, then the listing, then
        // the query it reads. Deleting is harmless if the window was never made or has already
        // gone, as the QPointer is then null.
        delete ventana.data();
        listado.reset();
        consulta.reset();
        // The printer hook, the cancel flag and the module pointer are shared by the whole
        // program. A hook left in place would refer to local variables of a finished test, and a
        // raised flag would reach the next listing.
        TfGENEPREV::DialogoImpresora = {};
        ListadoCancelado = false;
        ModuloDatos = nullptr;
        ModuloDatosTest::TearDown();
    }

    QString Herramienta(const QString& programa, const QStringList& args, int* codigo = nullptr)
    {
        const auto r = EjecutarHerramienta(programa, args);
        if (codigo)
            *codigo = r.Codigo;
        return QString::fromUtf8(r.Salida);
    }

    // Enough rows for more than three pages. The total 120300 and the "Hasta Id: 400" used in the
    // tests are written out by hand, so they have to change along with this number.
    static constexpr int kFilas = 400;
    std::unique_ptr<TXOQQuery> consulta;
    std::unique_ptr<TfGENELPRO> listado;
    // A QPointer, because a preview window can be freed by its own "Salir" and a plain pointer
    // would be left dangling.
    QPointer<TfGENEPREV> ventana;
    TTempFolder carpeta;
};

} // namespace

TEST_P(VistaPreviaInformes, PaginasLimitesYAjusteAlAncho)
{
    ventana->Generar();
    const int paginas = ventana->UltimaPagina;
    // The paging checks below need several pages, so a shorter report stops the test here.
    ASSERT_GT(paginas, 3);
    EXPECT_EQ(ventana->QRPreview1->Paginas(), paginas);
    EXPECT_FALSE(ventana->ProgressBar1->isVisible());
    EXPECT_EQ(ventana->SituacionImpresion, "Finalizada");
    // The box corrects a page out of range instead of refusing it: 0 becomes 1, and seven past the
    // end becomes the last page. The preview follows the corrected number.
    ventana->SpinEditPagina->setValue(0);
    EXPECT_EQ(ventana->SpinEditPagina->value(), 1);
    EXPECT_EQ(ventana->QRPreview1->PaginaActual(), 1);
    ventana->SpinEditPagina->setValue(paginas + 7);
    EXPECT_EQ(ventana->SpinEditPagina->value(), paginas);
    EXPECT_EQ(ventana->QRPreview1->PaginaActual(), paginas);
    Pulsar(ventana->pbPrimero_Pagina);
    EXPECT_EQ(ventana->SpinEditPagina->value(), 1);
    // Fitting the width: the page fills the visible width, and the zoom box shows the zoom.
    Pulsar(ventana->pbAjustar2_ZoomToWidth);
    const int ancho = ventana->QRPreview1->Area()->viewport()->width();
    const int pagina = ventana->QRPreview1->Area()->widget()->width();
    // The fitted page is 4 pixels narrower than the visible area, give or take 2 for rounding.
    EXPECT_NEAR(pagina, ancho - 4, 2);
    // The zoom that fits the width depends on the window and may fall outside what the box
    // accepts, so the box shows it limited to 10..300: a fit of 320 would read 300.
    EXPECT_EQ(ventana->SpinEditZoom->value(), qBound(10, ventana->ZoomPorcentaje(), 300));
    ventana->SpinEditZoom->setValue(300);
    EXPECT_EQ(ventana->ZoomPorcentaje(), 300);
    Pulsar(ventana->pb_ZoomTo100);
    EXPECT_EQ(ventana->SpinEditZoom->value(), 100);
    // The wheel pages; with Ctrl it zooms, never past the limits.
    const auto rueda = [&](int delta, Qt::KeyboardModifiers teclas) {
        QWidget* area = ventana->QRPreview1->Area()->viewport();
        // A delta of 120 is one notch of the wheel. sendEvent delivers the event before it
        // returns, so the result can be checked on the next line.
        QWheelEvent e(QPointF(10, 10), area->mapToGlobal(QPointF(10, 10)), {}, {0, delta},
                      Qt::NoButton, teclas, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(area, &e);
    };
    rueda(-120, Qt::NoModifier); // on page 1: nothing
    EXPECT_EQ(ventana->SpinEditPagina->value(), 1);
    // In this preview a positive delta moves on to the next page and a negative one goes back.
    rueda(120, Qt::NoModifier);
    EXPECT_EQ(ventana->SpinEditPagina->value(), 2);
    ventana->SpinEditZoom->setValue(300);
    // Already at 300, one more notch changes nothing, while a notch the other way takes off 10.
    rueda(120, Qt::ControlModifier);
    EXPECT_EQ(ventana->SpinEditZoom->value(), 300);
    rueda(-120, Qt::ControlModifier);
    EXPECT_EQ(ventana->SpinEditZoom->value(), 290);
}

TEST_P(VistaPreviaInformes, CancelarMientrasSeGenera)
{
    // Esc as the first page arrives; the question's default "NO" (do not go on) cancels.
    QTimer::singleShot(0, ventana, [this] { ventana->CancelarelListado1->trigger(); });
    // The zero timer armed just before fires inside this call, because the window attends to
    // events while the listing runs. With no answer scripted, the question takes its default.
    ventana->Generar();
    EXPECT_TRUE(ListadoCancelado);
    TDestinoDocumento completo;
    ListadoCancelado = false;
    // The same report made in full, away from the window, gives the page count to compare with.
    // The flag is lowered first so that the earlier cancellation does not carry over into this
    // run.
    const int todas = listado->Informe().Generar(completo);
    EXPECT_LT(ventana->UltimaPagina, todas);
    // Cancelling stops the listing but leaves the window open with the pages made so far.
    EXPECT_TRUE(ventana->isVisible());
    // Answering "SI" lets the listing go on.
    sink.Script({"SI"});
    QTimer::singleShot(0, ventana, [this] { ventana->CancelarelListado1->trigger(); });
    ventana->Generar();
    EXPECT_FALSE(ListadoCancelado);
    EXPECT_EQ(ventana->UltimaPagina, todas);
}

TEST_P(VistaPreviaInformes, CadaExportacionSeLeeFuera)
{
    ventana->Generar();
    const QString base = carpeta.File("INFORME");
    // The name is passed without an extension and each format adds its own, so the four indices
    // leave four separate files.
    for (int indice = 1; indice <= 4; ++indice)
        ASSERT_TRUE(ventana->ExportarInforme(base, indice)) << indice;
    for (const char* ext : {".TXT", ".CSV", ".HTM", ".XLSX"})
        EXPECT_TRUE(QFile::exists(base + ext)) << ext;
    // Starts at a value other than 0, so success has to come from a program that really ran.
    int codigo = -1;
    // CSV: ";" between quoted values, the header and one row per line, the grand total.
    const QString csv = Herramienta(
        "/usr/bin/python3",
        {"-c",
         "import csv,sys\nr=list(csv.reader(open(sys.argv[1],encoding='utf-8-sig',newline=''),"
         "delimiter=';'))\nprint(len(r));print(r[0]);print(r[1][1]);print(r[-1])",
         base + ".CSV"},
        &codigo);
    EXPECT_EQ(codigo, 0);
    const QStringList lineas = csv.trimmed().split('\n');
    // 400 rows plus the header and the total make 402 records. The quoted ";" inside the text must
    // not split a field, or the second column read below would be cut short.
    EXPECT_EQ(lineas.value(0), QString::number(kFilas + 2));
    EXPECT_EQ(lineas.value(1), "['Id', 'Texto', 'Importe']");
    EXPECT_EQ(lineas.value(2), "Fila \"1\" <b>&amp;;x");
    // The Ids from 1 to 400 add up to 400 * 401 / 2 = 80200, and 1.5 times that is 120300.
    EXPECT_EQ(lineas.value(3), "['120300']") << qPrintable(csv);
    // HTML: well formed, data escaped.
    Herramienta("/usr/bin/xmllint", {"--html", "--noout", base + ".HTM"}, &codigo);
    EXPECT_EQ(codigo, 0);
    // Row 2 is the first one after the header and cell 2 is Texto. The XPath string() decodes
    // entities, so the original text comes back only if it was escaped exactly once; an "&amp;"
    // written as it stands would be read as "&".
    const QString texto = Herramienta("/usr/bin/xmllint",
                                      {"--html", "--xpath", "string(//tr[2]/td[2])", base + ".HTM"});
    EXPECT_EQ(texto.trimmed(), "Fila \"1\" <b>&amp;;x") << qPrintable(texto);
    // Excel workbook: numbers as numbers.
    const QString xlsx = Herramienta(
        "/usr/bin/python3",
        {"-c",
         "import openpyxl,sys\nws=openpyxl.load_workbook(sys.argv[1]).active\n"
         "print(ws.max_row);print(ws['C2'].value)",
         base + ".XLSX"},
        &codigo);
    EXPECT_EQ(codigo, 0);
    // C2 is the Importe of the first row. Python prints it with a point, as a number; text in the
    // Spanish format would come back as "1,5".
    EXPECT_EQ(xlsx.trimmed().split('\n'), (QStringList{QString::number(kFilas + 2), "1.5"}));
    // Plain text: one line per row.
    QFile txt(base + ".TXT");
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(txt.readAll()).count("\r\n"), kFilas + 2);
    // PDF under the proposed name with ".pdf" appended.
    EXPECT_EQ(TfGENEPREV::NombrePropuesto("Líneas: 1/2.", "fGENEPREV"), "Líneas  1-2 ");
    EXPECT_EQ(TfGENEPREV::NombrePropuesto("", "fGENEPREV"), "fGENEPREV");
    QString propuesto;
    // Takes the place of the file dialog: it notes the proposed name and accepts it inside the
    // temporary folder, without adding an extension.
    modulo->DialogoArchivo = [&](const QString&, const QString&, const QString& p, bool) {
        propuesto = p;
        return carpeta.File(p);
    };
    Pulsar(ventana->pbPDF_Exportar);
    const QString pdf = carpeta.File("Líneas  1-2 .pdf");
    EXPECT_EQ(propuesto, "Líneas  1-2 ");
    ASSERT_TRUE(QFile::exists(pdf));
    Herramienta("/usr/bin/qpdf", {"--check", pdf}, &codigo);
    EXPECT_EQ(codigo, 0);
    const QString extraido = Herramienta("/usr/bin/pdftotext", {pdf, "-"});
    // Inside the document the title keeps its punctuation; only the file name is altered.
    EXPECT_TRUE(extraido.contains("Líneas: 1/2.")) << qPrintable(extraido.left(300));
    EXPECT_TRUE(extraido.contains("Página")) << qPrintable(extraido.left(300));
}

TEST_P(VistaPreviaInformes, ImprimirLaPaginaActualYEsperarAlFinal)
{
    ventana->Generar();
    ventana->SpinEditPagina->setValue(2);
    const QString salida = carpeta.File("impreso.pdf");
    TfGENEPREV::DialogoImpresora = [&](QPrinter& impresora, int& desde, int& hasta) {
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(salida);
        // The range is left at zero, so the single page found in the file comes from the button
        // pressed, which prints the page on view, and not from the dialog.
        desde = hasta = 0;
        return true;
    };
    Pulsar(ventana->pbImprimir2_Pagina);
    EXPECT_EQ(ventana->SituacionImpresion, "Finalizada");
    EXPECT_TRUE(ventana->ListadoDesdePrevisualizacion);
    int codigo = -1;
    const QString paginas = Herramienta("/usr/bin/qpdf", {"--show-npages", salida}, &codigo);
    EXPECT_EQ(codigo, 0);
    EXPECT_EQ(paginas.trimmed(), "1");
    // While a print is on its way the window neither prints again nor closes.
    ventana->SituacionImpresion = "En Progreso";
    // Earlier messages are dropped so that exactly two are counted below: one for the refused
    // print and one for the refused close.
    sink.Clear();
    Pulsar(ventana->pbImprimir);
    ventana->close();
    EXPECT_TRUE(ventana->isVisible());
    EXPECT_EQ(Mensajes("A"), 2);
    // Cleared so that the next print is not refused as well, and so that a state still empty at
    // the end proves no print was started.
    ventana->SituacionImpresion.clear();
    // Cancelling the printer dialog prints nothing.
    TfGENEPREV::DialogoImpresora = [](QPrinter&, int&, int&) { return false; };
    Pulsar(ventana->pbImprimir);
    EXPECT_TRUE(ventana->SituacionImpresion.isEmpty());
}

// The listing that opens a preview waits for the window to go: "Salir" frees it, once its pages
// are made or while they are still being made (the run stops and the window goes afterwards).
TEST_P(VistaPreviaInformes, SalirLiberaLaVentanaQueElListadoEspera)
{
    // With false, "Salir" is pressed once the pages are finished; with true, as soon as the window
    // is visible, while the listing is still running.
    for (const bool generando : {false, true}) {
        SCOPED_TRACE(generando);
        ListadoCancelado = false;
        QPointer<TfGENEPREV> vista;
        QTimer salir;
        // MostrarYEsperar does not return until its window has gone, so the window has to be found
        // and closed from a timer that fires inside that call.
        salir.setInterval(0);
        QObject::connect(&salir, &QTimer::timeout, [&] {
            // The fixture's own preview is visible too and is left out; the one wanted was created
            // by MostrarYEsperar, which gives no pointer to it.
            for (QWidget* v : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<TfGENEPREV*>(v); p && p != ventana && p->isVisible())
                    vista = p;
            if (vista && (generando || vista->SituacionImpresion == "Finalizada")) {
                // Stopped before the click, so that events attended to while the window closes
                // cannot press the button a second time.
                salir.stop();
                Pulsar(vista->pbSalir);
            }
        });
        salir.start();
        TfGENEPREV::MostrarYEsperar(listado->Informe());
        EXPECT_FALSE(salir.isActive());
        EXPECT_TRUE(vista.isNull());
        // Leaving in the middle of the run counts as cancelling the listing; leaving after it has
        // finished does not.
        EXPECT_EQ(ListadoCancelado, generando);
    }
}

TEST_P(VistaPreviaInformes, RestriccionesUnaSolaVezPorImpresion)
{
    listado->ListarRestricciones = true;
    // Two lines, of which only the first may be printed: the one starting with "Edit" is left out
    // of the element that shows the restrictions.
    listado->Restricciones = "Desde Id: 1, Hasta Id: 400, \r\nEditFiltros: (Id > '0')";
    listado->Construir();
    const auto paginasConRestricciones = [&] {
        int n = 0;
        // Each call makes the whole report again, which is what uses up the request to show the
        // restrictions.
        for (const TPaginaVectorial& pagina : EjecutarInforme::Documento(listado->Informe()).Paginas)
            for (const TElementoVectorial& e : pagina.Elementos)
                if (e.Texto.contains("Desde Id: 1")) {
                    EXPECT_FALSE(e.Texto.contains("Edit"));
                    ++n;
                    // Counts pages, not elements: one match is enough for a page.
                    break;
                }
        return n;
    };
    EXPECT_EQ(paginasConRestricciones(), 1);
    EXPECT_EQ(paginasConRestricciones(), 0); // shown, the request is spent
    MostrarRestriccionesListado = true;       // what printing from the preview asks
    EXPECT_EQ(paginasConRestricciones(), 1);
}

TEST_P(VistaPreviaInformes, PreguntarALaIANoDejaArchivo)
{
    ventana->Generar();
    const QString anterior = ConfiguracionInicio().NivelAccesoIA;
    QString recibido;
    bool existia = false;
    QString origen;
    // The opener looks at the file while it is being called, because the file must be gone by the
    // time the click returns. It refers to local variables, so it is removed at the end of the
    // test.
    AsignarAbridorIA([&](const QString& archivo, const TDecisionConsultaIA& decision) {
        recibido = archivo;
        existia = QFile::exists(archivo) && QFileInfo(archivo).size() > 0;
        origen = decision.Params;
        return QString();
    });
    ConfiguracionInicio().NivelAccesoIA = "Parcial";
    Pulsar(ventana->pbIAG);
    EXPECT_TRUE(existia);
    EXPECT_EQ(origen, "Origen:TfGENEPREV");
    EXPECT_FALSE(QFile::exists(recibido));
    // Refused by the access level: warned, and still no file left.
    ConfiguracionInicio().NivelAccesoIA = "Ninguno";
    sink.Clear();
    recibido.clear();
    Pulsar(ventana->pbIAG);
    // The opener was never called: the variable was emptied before the click and only the opener
    // fills it.
    EXPECT_TRUE(recibido.isEmpty());
    EXPECT_EQ(Mensajes("A"), 1);
    // With no path received, leftovers are looked for by name pattern in the private temporary
    // folder.
    EXPECT_TRUE(QDir(CarpetaTemporalPrivada())
                    .entryList({"fGENEPREV_IA_*"}, QDir::Files)
                    .isEmpty());
    // The access level is a shared setting, so the value found at the start is put back for the
    // tests that follow.
    ConfiguracionInicio().NivelAccesoIA = anterior;
    AsignarAbridorIA({});
}

// GoogleTest joins the parameters with the tests when the program starts, so the ones defined
// below this line run on every engine too.
INSTANTIATE_FOR_ENGINES(VistaPreviaInformes);


// "Acceso a la ayuda" opens the help at the topic the help list gives for the caption.
TEST_P(VistaPreviaInformes, AyudaDeLaVentana)
{
    // The entry is found by the window's caption and its value read as a number. A value that is
    // not a number, or a caption that is not in the list, gives 0.
    EXPECT_EQ(IdAyudaDe({"A=1", "Previsualización de Informes=4160"}, ventana->Caption()), 4160);
    EXPECT_EQ(IdAyudaDe({"Previsualización de Informes=x"}, ventana->Caption()), 0);
    EXPECT_EQ(IdAyudaDe({}, ventana->Caption()), 0);
    marco->ListaAyuda = {"Previsualización de Informes=4160"};
    // Has to exist before the button is pressed, as it receives the arguments the help program
    // would be started with.
    VisorAyudaPrueba visor;
    Pulsar(ventana->pbAyuda);
    EXPECT_EQ(visor.Recibidos(), (QStringList{"-c", "4160", visor.Chm()}));
}

// Wherever it is moved, the preview goes back to the main window's top-left corner.
TEST_P(VistaPreviaInformes, SeColocaSobreLaVentanaPrincipal)
{
    QWidget principal;
    principal.setGeometry(40, 30, 300, 200);
    principal.show();
    const QPointer<QWidget> anterior = EntornoVentanas().VentanaPrincipal;
    EntornoVentanas().VentanaPrincipal = &principal;
    ventana->move(300, 250);
    // The correction is made when the move is attended to, so pending events are processed before
    // the position is checked.
    QCoreApplication::processEvents();
    // Both sides use the frame, title bar included, so the outer corners are compared and not the
    // client areas.
    EXPECT_EQ(ventana->frameGeometry().topLeft(), principal.frameGeometry().topLeft());
    // The shared pointer must not keep pointing to a local window that is about to be destroyed.
    EntornoVentanas().VentanaPrincipal = anterior;
}
