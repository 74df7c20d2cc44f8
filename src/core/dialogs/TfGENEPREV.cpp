/*
 * Shows a report in a window page by page while it is still being generated, and prints or exports
 * it from there. SetQuickReport ties a report to a fresh preview widget and has to come before
 * Generar, which runs the report into TDestinoPrevia; that target adds each page, updates the
 * counters and lets events run. Commands can therefore arrive in the middle of a run, so
 * FGenerando, SituacionImpresion and ListadoCancelado decide what is refused, postponed or
 * stopped. Printing through the dialog and the text, CSV, HTML and workbook exports run the report
 * again, while PDF and printing without the dialog are left to the preview widget.
 */
#include "core/dialogs/TfGENEPREV.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/AspectoForm.h"
#include "core/shell/framework/ServiciosFramework.h"
#include "core/shell/framework/UtilidadesFramework.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "core/shell/startup/ConsultaIA.h"
#include "platform/db/dataset/DataSet.h"
#include "platform/report/DestinosInforme.h"
#include "platform/report/Informe.h"
#include "platform/report/DestinosTexto.h"
#include "platform/report/VistaPreviaInforme.h"
#include "platform/ui/Controles.h"
#include "platform/ui/DialogoMensajes.h"
#include "platform/ui/DialogosEstandar.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPointer>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

bool MostrarRestriccionesListado = false;

namespace
{

// These texts are the states SituacionImpresion is given here. While it holds kEnProgreso, closing
// the window and starting another print are refused, so each path that sets it must end in
// kFinalizada.
const QString kEnProgreso = QStringLiteral("En Progreso");
const QString kFinalizada = QStringLiteral("Finalizada");
const QString kNoGrabado = QStringLiteral("¡No ha sido posible grabar el informe!");

// Raised inside a run to stop it when the listing has been cancelled.
struct TListadoInterrumpido {
};

// Share of the data set already read, from 0 to 100: record 50 of 200 gives 25. A missing or empty
// data set gives 0, which also avoids a division by zero, and the bound absorbs a record number
// outside the count.
int Porcentaje(const TDataSet* datos)
{
    if (!datos || datos->RecordCount() <= 0)
        return 0;
    return qBound(0, datos->RecNo() * 100 / datos->RecordCount(), 100);
}

// Hands every page to the window as soon as it is made; the window's events run between
// pages so the user can page, zoom or cancel meanwhile.
class TDestinoPrevia : public TDestinoInforme
{
public:
    explicit TDestinoPrevia(TfGENEPREV& ventana)
        : FVentana(ventana)
    {
    }
    // The page is added before it is announced, because the first announcement sets the zoom and
    // that needs a page to fit. Events run last, and the cancel flag is read straight after them,
    // so a cancel made during this page stops the run before the next one. The window cannot
    // disappear inside processEvents, since closeEvent refuses to close it during a run.
    void Pagina(const TPaginaVectorial& pagina) override
    {
        FVentana.QRPreview1->AgregarPagina(pagina);
        FVentana.QRPreview1PageAvailable(++FPaginas);
        FVentana.QRPreview1ProgressUpdate(Porcentaje(FVentana.QuickReport->DataSet()));
        QCoreApplication::processEvents();
        if (ListadoCancelado)
            throw TListadoInterrumpido();
    }

private:
    TfGENEPREV& FVentana;
    int FPaginas = 0;
};

// A print from the window: the pages of the range go to the printer.
class TDestinoImpresionPrevia : public TDestinoImpresora
{
public:
    TDestinoImpresionPrevia(QPrinter& impresora, int desde, int hasta, TfGENEPREV& ventana)
        : TDestinoImpresora(impresora)
        , FDesde(desde)
        , FHasta(hasta)
        , FVentana(ventana)
    {
    }
    // Each page is counted, also those left out, so FNumero stays the page's number in the whole
    // document. With FDesde 3 and FHasta 5, pages 1 and 2 are counted but not sent, and 3 to 5
    // are. A limit of zero or less leaves that end open, so 0 and 0 print everything.
    void Pagina(const TPaginaVectorial& pagina) override
    {
        ++FNumero;
        if ((FDesde <= 0 || FNumero >= FDesde) && (FHasta <= 0 || FNumero <= FHasta))
            TDestinoImpresora::Pagina(pagina);
        FVentana.QRPreview1ProgressUpdate(Porcentaje(FVentana.QuickReport->DataSet()));
    }

private:
    int FDesde, FHasta, FNumero = 0;
    TfGENEPREV& FVentana;
};

} // namespace

TfGENEPREV::TfGENEPREV(QWidget* parent)
    : TForm(parent)
{
    SetName(QStringLiteral("fGENEPREV"));
    SetCaption(QStringLiteral("Previsualización de Informes"));
    // The window deletes itself once closed, so it has to be created with new; MostrarYEsperar
    // relies on this to learn that the user has finished.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(885, 569);
    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(0, 0, 0, 0);
    principal->setSpacing(0);
    // CrearBarra adds the bar through layout(), so the layout must exist by now. The bar takes
    // position 0 and the progress bar follows it, which leaves position 1 for the preview that
    // SetQuickReport inserts.
    CrearBarra();
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setFixedHeight(16);
    ProgressBar1->setTextVisible(false);
    CancelarelListado1 = new QAction(QStringLiteral("&Cancelar el Listado"), this);
    CancelarelListado1->setObjectName(QStringLiteral("CancelarelListado1"));
    CancelarelListado1->setShortcut(Qt::Key_Escape);
    CancelarelListado1->setShortcutContext(Qt::WindowShortcut);
    connect(CancelarelListado1, &QAction::triggered, this, [this] { CancelarelListado1Click(); });
    addAction(CancelarelListado1);
    // The window's own actions become its context menu, so the cancel command is reachable by
    // right click as well as by Escape.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    // The placeholder must exist before the SetQuickReport(nullptr) below, which builds the
    // preview on it.
    FVacio = std::make_unique<TInforme>();
    principal->addWidget(ProgressBar1);
    SetQuickReport(nullptr);
}

TfGENEPREV::~TfGENEPREV() = default;

// The label is returned without a parent; CrearBarra gives it one when it places it on the bar.
// The same holds for Boton.
QLabel* TfGENEPREV::Etiqueta(const QString& texto)
{
    auto* etiqueta = new QLabel(texto);
    etiqueta->setMargin(4);
    return etiqueta;
}

QToolButton* TfGENEPREV::Boton(const char* nombre, const QString& texto, const QString& ayuda)
{
    auto* boton = new QToolButton;
    boton->setObjectName(QLatin1String(nombre));
    boton->setText(texto);
    boton->setToolTip(ayuda);
    boton->setAutoRaise(true);
    return boton;
}

void TfGENEPREV::CrearBarra()
{
    // A toolbar panel: a preview narrower than the row keeps the commands behind its "»".
    auto* barra = new TPanel(this);
    barra->SetName(QStringLiteral("PanelBotones"));
    barra->SetBevelOuter(bvNone);
    barra->setFixedHeight(33);
    barra->layout()->setContentsMargins(4, 2, 4, 2);
    SpinEditPagina = new QSpinBox;
    SpinEditPagina->setObjectName(QStringLiteral("SpinEditPagina"));
    SpinEditPagina->setRange(1, 999999);
    SpinEditZoom = new QSpinBox;
    SpinEditZoom->setObjectName(QStringLiteral("SpinEditZoom"));
    SpinEditZoom->setRange(10, 300);
    SpinEditZoom->setSingleStep(10);
    // Ranges and starting values are set before the signals are connected further down, because
    // the handlers use QRPreview1 and it does not exist until the constructor calls
    // SetQuickReport.
    SpinEditZoom->setValue(100);
    pbPrimero_Pagina = Boton("pbPrimero_Pagina", QStringLiteral("|<"),
                             QStringLiteral("Ir a la primera página"));
    pbUltimo_Pagina = Boton("pbUltimo_Pagina", QStringLiteral(">|"),
                            QStringLiteral("Ir a la última página"));
    pbAjustar_ZoomToFit =
        Boton("pbAjustar_ZoomToFit", QStringLiteral("[ ]"),
              QStringLiteral("Ajustar el área visual a la página completa"));
    pb_ZoomTo100 = Boton("pb_ZoomTo100", QStringLiteral("100"),
                         QStringLiteral("Visualizar con Zoom=100%"));
    pbAjustar2_ZoomToWidth =
        Boton("pbAjustar2_ZoomToWidth", QStringLiteral("<->"),
              QStringLiteral("Ajustar el área visual al ancho de página completo"));
    pbImprimir = Boton("pbImprimir", QStringLiteral("Todo"), QStringLiteral("Imprimir el documento"));
    pbImprimir2_Pagina = Boton("pbImprimir2_Pagina", QStringLiteral("Página"),
                               QStringLiteral("Imprimir solo la página actual"));
    pbExportar = Boton("pbExportar", QStringLiteral("TXT"),
                       QStringLiteral("Exportar el informe a formato ASCII"));
    pbExcel_Exportar =
        Boton("pbExcel_Exportar", QStringLiteral("Excel"),
              QStringLiteral("Exportar los datos de la tabla principal del informe a formato Excel"));
    pbPDF_Exportar = Boton("pbPDF_Exportar", QStringLiteral("PDF"),
                           QStringLiteral("Exportar los datos del informe a formato PDF"));
    pbAyuda = Boton("pbAyuda", QStringLiteral("?"), QStringLiteral("Acceso a la ayuda"));
    pbIAG = Boton("pbIAG", QStringLiteral("IA"), QStringLiteral("Preguntar a la IA sobre este informe"));
    pbSalir = new QPushButton(QStringLiteral("&Salir"));
    pbSalir->setObjectName(QStringLiteral("pbSalir"));
    const QList<QWidget*> fila{Etiqueta(QStringLiteral("Página")), SpinEditPagina, pbPrimero_Pagina,
                               pbUltimo_Pagina, Etiqueta(QStringLiteral("Zoom")), SpinEditZoom,
                               pbAjustar_ZoomToFit, pb_ZoomTo100, pbAjustar2_ZoomToWidth,
                               Etiqueta(QStringLiteral("Imprimir")), pbImprimir, pbImprimir2_Pagina,
                               Etiqueta(QStringLiteral("Exportar")), pbExportar, pbExcel_Exportar,
                               pbPDF_Exportar, pbAyuda, pbIAG};
    for (QWidget* w : fila) {
        w->setParent(barra);
        FijarAlign(w, alLeft);
    }
    pbSalir->setParent(barra);
    FijarAlign(pbSalir, alRight);
    static_cast<QVBoxLayout*>(layout())->addWidget(barra);

    // The handlers read QRPreview1 when they fire and do not capture it, so they keep working
    // after SetQuickReport has replaced the widget.
    connect(SpinEditPagina, &QSpinBox::valueChanged, this, [this] { SpinEditPaginaChange(); });
    connect(SpinEditZoom, &QSpinBox::valueChanged, this, [this] { SpinEditZoomChange(); });
    connect(pbPrimero_Pagina, &QToolButton::clicked, this, [this] {
        QRPreview1->Primera();
        // Writing the page back keeps the box in step with the preview. If the value changes,
        // SpinEditPaginaChange runs and asks for the page already shown.
        SpinEditPagina->setValue(QRPreview1->PaginaActual());
    });
    connect(pbUltimo_Pagina, &QToolButton::clicked, this, [this] {
        QRPreview1->IrAPagina(UltimaPagina);
        SpinEditPagina->setValue(QRPreview1->PaginaActual());
    });
    connect(pbAjustar_ZoomToFit, &QToolButton::clicked, this, [this] {
        QRPreview1->AjustarPagina();
        CopiarZoom();
    });
    connect(pb_ZoomTo100, &QToolButton::clicked, this, [this] {
        QRPreview1->SetZoom(1.0);
        CopiarZoom();
    });
    connect(pbAjustar2_ZoomToWidth, &QToolButton::clicked, this, [this] {
        QRPreview1->AjustarAncho();
        CopiarZoom();
    });
    connect(pbImprimir, &QToolButton::clicked, this, [this] { pbImprimirClick(false); });
    connect(pbImprimir2_Pagina, &QToolButton::clicked, this, [this] { pbImprimirClick(true); });
    connect(pbExportar, &QToolButton::clicked, this, [this] { pbExportarClick(); });
    connect(pbExcel_Exportar, &QToolButton::clicked, this, [this] { pbExcel_ExportarClick(); });
    connect(pbPDF_Exportar, &QToolButton::clicked, this, [this] { pbPDF_ExportarClick(); });
    connect(pbAyuda, &QToolButton::clicked, this, [this] { pbAyudaClick(); });
    connect(pbIAG, &QToolButton::clicked, this, [this] { pbIAGClick(); });
    connect(pbSalir, &QPushButton::clicked, this, [this] { close(); });
}

// Blocks the caller until the window is gone, so the report, which is only referenced, outlives
// the window that uses it.
void TfGENEPREV::MostrarYEsperar(TInforme& informe)
{
    // The window may delete itself while the loop below runs; QPointer then becomes null, and the
    // final delete does nothing instead of freeing it twice.
    QPointer<TfGENEPREV> ventana = new TfGENEPREV;
    ventana->SetQuickReport(&informe);
    QEventLoop espera;
    connect(ventana, &QObject::destroyed, &espera, &QEventLoop::quit);
    ventana->show();
    ventana->Generar();
    // A close requested during the run is carried out at the end of Generar, leaving the window
    // hidden here. Waiting is skipped in that case and the delete below destroys it at once.
    if (ventana && ventana->isVisible())
        espera.exec();
    delete ventana;
}

// Can be called again to change the report: the old preview is deleted and a new one takes its
// place between the bar and the progress bar. The window keeps only a pointer and never deletes
// the report, so the caller must keep it alive.
void TfGENEPREV::SetQuickReport(TInforme* informe)
{
    // Without a report of its caller the window shows its own empty placeholder.
    QuickReport = informe;
    delete QRPreview1;
    QRPreview1 = new TVistaPreviaInforme(informe ? *informe : *FVacio, false, this);
    QRPreview1->setObjectName(QStringLiteral("QRPreview1"));
    if (auto* barra = QRPreview1->findChild<QToolBar*>(QStringLiteral("BarraVistaPrevia")))
        barra->hide(); // this window's bar does its work
    // The filter goes on the viewport because that is where wheel events arrive. It belongs to the
    // new widget, so it has to be installed again with each preview.
    QRPreview1->Area()->viewport()->installEventFilter(this);
    auto* principal = static_cast<QVBoxLayout*>(layout());
    principal->insertWidget(1, QRPreview1, 1);
    ListadoNoCancelable = false;
    ListadoDesdePrevisualizacion = false;
}

int TfGENEPREV::ZoomPorcentaje() const
{
    return qRound(QRPreview1->Zoom() * 100);
}

void TfGENEPREV::CopiarZoom()
{
    // Without the blocker the rounded percentage would go back to the preview: a fit at 0.837
    // shows as 84, and SpinEditZoomChange would then turn the zoom into 0.84. The box holds 10 to
    // 300, so a zoom outside that range shows as the nearest limit.
    const QSignalBlocker bloqueo(SpinEditZoom);
    SpinEditZoom->setValue(ZoomPorcentaje());
}

// Runs the report on the caller's stack and returns when it ends, fails or is cancelled. Pages
// made before a stop stay in the preview. Without a report it does nothing.
void TfGENEPREV::Generar()
{
    if (!QuickReport)
        return;
    FGenerando = true;
    EsPrimeraVez = true;
    // Reset before the page box is touched: with UltimaPagina at 0, SpinEditPaginaChange applies
    // no upper limit.
    UltimaPagina = 0;
    SpinEditPagina->setRange(1, 999999);
    SpinEditPagina->setValue(1);
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    QRPreview1->Vaciar(QuickReport->DPI);
    // The cancel request is looked at while the rows are read, not only between pages.
    TBandaInforme* detalle = QuickReport->Banda(TTipoBanda::Detalle);
    // The report's own handler is kept so that the hook can call it for each row and so that it
    // can be put back after the run.
    const TBandaInforme::TAntesDeImprimir anterior = detalle ? detalle->AntesDeImprimir
                                                             : TBandaInforme::TAntesDeImprimir();
    int leidos = 0;
    if (detalle) {
        detalle->AntesDeImprimir = [&](TBandaInforme& banda, bool& imprimir) {
            // Events run at rows 50, 100, 150 and so on, which keeps the window responsive when a
            // page takes many rows without paying that cost on each one. The cancel flag itself is
            // read on every row.
            if (++leidos % 50 == 0) {
                QRPreview1ProgressUpdate(Porcentaje(QuickReport->DataSet()));
                QCoreApplication::processEvents();
            }
            if (ListadoCancelado)
                throw TListadoInterrumpido();
            if (anterior)
                anterior(banda, imprimir);
        };
    }
    try {
        TDestinoPrevia destino(*this);
        QuickReport->Generar(destino);
    } catch (const TListadoInterrumpido&) {
    } catch (const EExpresionInforme& e) {
        MensajeAviso(e.Mensaje);
    } catch (const std::exception& e) {
        MensajeAviso(QStringLiteral("No se ha podido generar el informe: ") +
                     QString::fromUtf8(e.what()));
    }
    // The hook captures locals of this method by reference, so it must not stay on the band once
    // the method returns; a later print or export of the same report would call it.
    if (detalle)
        detalle->AntesDeImprimir = anterior;
    // FGenerando has to be false and SituacionImpresion finished before the postponed close below,
    // or closeEvent would refuse it again.
    FGenerando = false;
    ProgressBar1->hide();
    QuickReportAfterPrint();
    if (property("CierrePendiente").toBool())
        close();
}

void TfGENEPREV::QRPreview1PageAvailable(int pagina)
{
    UltimaPagina = pagina;
    // Only the first page of a run passes this point. The starting zoom is thus applied once, and
    // later pages do not undo a zoom the user has chosen meanwhile.
    if (!EsPrimeraVez)
        return;
    EsPrimeraVez = false;
    {
        const QSignalBlocker bloqueo(SpinEditPagina);
        SpinEditPagina->setRange(-999999, 999999); // the change handler keeps the page in range
        SpinEditPagina->setValue(1);
    }
    AplicarZoomInicial();
}

// The parameter holds one of two fit modes or a percentage: "75" gives a zoom of 0.75. Empty text,
// text that is not a number, zero and negative values all fall back to 100 %, as does running
// without ModuloDatos.
void TfGENEPREV::AplicarZoomInicial()
{
    const QString modo =
        ModuloDatos ? ModuloDatos->ParamGeneralTexto(QStringLiteral("FmtVisualizacionPrevia"))
                    : QString();
    if (modo == QLatin1String("Pagina Completa")) {
        QRPreview1->AjustarPagina();
    } else if (modo == QLatin1String("Ancho Ajustado")) {
        QRPreview1->AjustarAncho();
    } else {
        bool numero = false;
        const int zoom = modo.trimmed().toInt(&numero);
        QRPreview1->SetZoom((numero && zoom > 0 ? zoom : 100) / 100.0);
    }
    CopiarZoom();
}

void TfGENEPREV::QRPreview1ProgressUpdate(int porcentaje)
{
    // A print sent from the window cannot be taken back once pages have gone to the printer.
    if (porcentaje > 0 && SituacionImpresion == kEnProgreso)
        ListadoNoCancelable = true;
    ProgressBar1->setValue(porcentaje);
    // The maximum is QProgressBar's default of 100, so the bar goes away when the last record is
    // reached, even if pages are still to come.
    if (porcentaje >= ProgressBar1->maximum())
        ProgressBar1->hide();
}

void TfGENEPREV::QuickReportAfterPrint()
{
    SituacionImpresion = kFinalizada;
}

// Brings the number into the pages made so far before moving: with 12 pages, 40 becomes 12 and 0
// or -3 becomes 1. During a run UltimaPagina grows, so the limit grows with it.
void TfGENEPREV::SpinEditPaginaChange()
{
    int pagina = SpinEditPagina->value();
    if (pagina <= 0)
        pagina = 1;
    if (pagina > UltimaPagina && UltimaPagina > 0)
        pagina = UltimaPagina;
    if (pagina != SpinEditPagina->value()) {
        // The corrected value is written with signals blocked so that this handler does not call
        // itself.
        const QSignalBlocker bloqueo(SpinEditPagina);
        SpinEditPagina->setValue(pagina);
    }
    QRPreview1->IrAPagina(pagina);
}

void TfGENEPREV::SpinEditZoomChange()
{
    QRPreview1->SetZoom(SpinEditZoom->value() / 100.0);
}

void TfGENEPREV::pbAyudaClick()
{
    AbrirAyudaVentana(Caption());
}

// Keeps the window's top left corner on that of the main window; showing, moving or resizing it
// ends here, so the user cannot drag it away. move() raises another moveEvent, and both FAjustando
// and the comparison with the current position stop that from repeating.
void TfGENEPREV::PosicionarSobrePrincipal()
{
    const QWidget* principal = EntornoVentanas().VentanaPrincipal;
    if (!principal || principal == this || FAjustando)
        return;
    const QPoint destino = principal->frameGeometry().topLeft();
    if (frameGeometry().topLeft() == destino)
        return;
    FAjustando = true;
    move(destino);
    FAjustando = false;
}

void TfGENEPREV::showEvent(QShowEvent* event)
{
    TForm::showEvent(event);
    PosicionarSobrePrincipal();
}

void TfGENEPREV::moveEvent(QMoveEvent* event)
{
    TForm::moveEvent(event);
    PosicionarSobrePrincipal();
}

// The standard size that fits the screen, except in the editions that keep the designed one.
void TfGENEPREV::resizeEvent(QResizeEvent* event)
{
    TForm::resizeEvent(event);
    // SetFormDimensionStd resizes the window and so comes back into this handler; FAjustando ends
    // that inner call. The two executables named here also leave at this point, without being
    // repositioned.
    if (FAjustando || EsNombreEjecutable(QStringLiteral("XOQWIN.EXE")) ||
        EsNombreEjecutable(QStringLiteral("TelvanERP.EXE")))
        return;
    FAjustando = true;
    SetFormDimensionStd(this, QStringLiteral("Fit"));
    FAjustando = false;
    PosicionarSobrePrincipal();
}

// Over the preview, Ctrl and the wheel change the zoom in steps of 10, and the plain wheel changes
// the page, upwards being the next one. Both act through the boxes, so their handlers move the
// preview and the numbers stay right.
bool TfGENEPREV::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() != QEvent::Wheel || !QRPreview1 || objeto != QRPreview1->Area()->viewport())
        return TForm::eventFilter(objeto, evento);
    auto* rueda = static_cast<QWheelEvent*>(evento);
    const bool arriba = rueda->angleDelta().y() > 0;
    if (rueda->modifiers() == Qt::ControlModifier) {
        if (arriba && SpinEditZoom->value() < SpinEditZoom->maximum())
            SpinEditZoom->stepUp();
        else if (!arriba && SpinEditZoom->value() > SpinEditZoom->minimum())
            SpinEditZoom->stepDown();
    } else if (rueda->modifiers() == Qt::NoModifier) {
        if (arriba && SpinEditPagina->value() < UltimaPagina)
            SpinEditPagina->setValue(SpinEditPagina->value() + 1);
        else if (!arriba && SpinEditPagina->value() >= 2)
            SpinEditPagina->setValue(SpinEditPagina->value() - 1);
    }
    // Wheel events over the preview are consumed whatever the modifiers, so the viewport does not
    // scroll by itself as well.
    return true;
}

// Runs the whole report again towards the printer, and the target lets through only the pages from
// desde to hasta. SituacionImpresion is set to finished after a failure too; otherwise the window
// could no longer be closed.
bool TfGENEPREV::ImprimirInforme(QPrinter& impresora, int desde, int hasta)
{
    bool correcto = false;
    try {
        TDestinoImpresionPrevia destino(impresora, desde, hasta, *this);
        QuickReport->Generar(destino);
        correcto = destino.Correcto();
    } catch (const std::exception& e) {
        MensajeAviso(QStringLiteral("No se ha podido imprimir el informe: ") +
                     QString::fromUtf8(e.what()));
    }
    QuickReportAfterPrint();
    return correcto;
}

void TfGENEPREV::pbImprimirClick(bool paginaActual)
{
    // The run lets events through between rows and pages, so this click can arrive while Generar
    // is still on the stack. The same report must not be started a second time inside it.
    if (SituacionImpresion == kEnProgreso || FGenerando) {
        MensajeAviso(QStringLiteral("¡Debe esperar a que finalice el informe en curso!"));
        return;
    }
    if (!QuickReport)
        return;
    ListadoNoCancelable = false;
    ListadoDesdePrevisualizacion = true;
    MostrarRestriccionesListado = true;
    QPrinter impresora(QPrinter::HighResolution);
    // Only the exact text "NO" skips the dialog; any other value, or having no ModuloDatos, shows
    // it.
    const bool conDialogo =
        !ModuloDatos ||
        ModuloDatos->ParamGeneralTexto(QStringLiteral("SolicitarDialogoImpresora")) != QLatin1String("NO");
    if (!conDialogo) {
        // The generated pages go to the current printer as they are.
        if (ImpresoraPredeterminada)
            ImpresoraPredeterminada(impresora);
        SituacionImpresion = kEnProgreso;
        QRPreview1->Imprimir(impresora);
        QuickReportAfterPrint();
        return;
    }
    int desde = 0, hasta = 0;
    bool aceptado = false;
    // When DialogoImpresora is set it takes the place of Qt's dialog and returns the page range
    // through desde and hasta. Both start at 0, which means the whole document.
    if (DialogoImpresora) {
        aceptado = DialogoImpresora(impresora, desde, hasta);
    } else {
        // Printer, copies, orientation, duplex, colour and paper source are set on the printer
        // by the dialog itself.
        QPrintDialog dialogo(&impresora, this);
        // qMax keeps the upper limit at 1 or more when no page has been made.
        dialogo.setMinMax(1, qMax(1, UltimaPagina));
        dialogo.setOption(QAbstractPrintDialog::PrintPageRange, true);
        aceptado = dialogo.exec() == QDialog::Accepted;
        if (aceptado && impresora.printRange() == QPrinter::PageRange) {
            desde = impresora.fromPage();
            hasta = impresora.toPage();
        }
    }
    if (!aceptado)
        return;
    // The current page overrides a range chosen in the dialog: on page 4 both limits become 4 and
    // only that page is printed.
    if (paginaActual)
        desde = hasta = QRPreview1->PaginaActual();
    // Set only once the dialog has been accepted, so dismissing it leaves the window free to
    // close.
    SituacionImpresion = kEnProgreso;
    ImprimirInforme(impresora, desde, hasta);
}

// Turns the title, or the window's name when there is no title, into a file name without slashes,
// colons or dots: "IVA 1/3.T" becomes "IVA 1-3 T". Removing the dots also keeps part of the title
// from looking like an extension.
QString TfGENEPREV::NombrePropuesto(const QString& titulo, const QString& nombreVentana)
{
    QString nombre = titulo.isEmpty() ? nombreVentana : titulo;
    nombre.replace(QLatin1Char('/'), QLatin1Char('-'));
    nombre.replace(QLatin1Char(':'), QLatin1Char(' '));
    nombre.replace(QLatin1Char('.'), QLatin1Char(' '));
    return nombre;
}

// indice is the 1-based position in the filter list of pbExportarClick, so the two must keep the
// same order; 1 and any unlisted value give plain text. The extension is added here: "INFORME"
// with 2 writes "INFORME.CSV". Any standard exception becomes one general message and a false
// result.
bool TfGENEPREV::ExportarInforme(const QString& fichero, int indice)
{
    if (!QuickReport)
        return false;
    try {
        switch (indice) {
        case 2: {
            TDestinoCsv destino(fichero + QStringLiteral(".CSV"));
            destino.Entrecomillar = true;
            QuickReport->Generar(destino);
            break;
        }
        case 3: {
            MostrarRestriccionesListado = true;
            TDestinoHtml destino(fichero + QStringLiteral(".HTM"));
            QuickReport->Generar(destino);
            break;
        }
        case 4: {
            TDestinoXlsx destino(fichero + QStringLiteral(".XLSX"));
            QuickReport->Generar(destino);
            break;
        }
        default: {
            TDestinoTexto destino(fichero + QStringLiteral(".TXT"));
            QuickReport->Generar(destino);
            break;
        }
        }
    } catch (const std::exception&) {
        MensajeAviso(kNoGrabado);
        return false;
    }
    return true;
}

void TfGENEPREV::pbExportarClick()
{
    if (!ModuloDatos || !ModuloDatos->SaveDialog1)
        return;
    // The dialog belongs to ModuloDatos and is shared, so its filter and index are saved and put
    // back. The user's choice must be read before that, since restoring FilterIndex overwrites it.
    TSaveDialog& dialogo = *ModuloDatos->SaveDialog1;
    const QString filtro = dialogo.Filter;
    const int indiceAnterior = dialogo.FilterIndex;
    dialogo.FileName = QStringLiteral("INFORME");
    dialogo.Filter = QStringLiteral("Archivos de Texto (*.TXT)|*.TXT|Formato CSV (*.CSV)|*.CSV|"
                                    "Documento HTML (*.HTM)|*.HTM|Documento Excel (*.XLSX)|*.XLSX");
    dialogo.FilterIndex = 1;
    const bool aceptado = dialogo.Execute();
    const QString fichero = dialogo.FileName;
    const int indice = dialogo.FilterIndex;
    dialogo.Filter = filtro;
    dialogo.FilterIndex = indiceAnterior;
    if (aceptado && !fichero.isEmpty())
        ExportarInforme(fichero, indice);
}

void TfGENEPREV::pbExcel_ExportarClick()
{
    QString respuesta;
    MensajeConfirmacion(QStringLiteral("No se garantiza que la exportación a hoja Excel desde la "
                                       "previsualización muestre todos los datos que espera. "
                                       "¿Desea continuar en cualquier caso?"),
                        QStringLiteral("NO"), respuesta);
    if (respuesta == QLatin1String("NO") || !ModuloDatos)
        return;
    TDataSet* cabecera = nullptr;
    TDataSet* lineas = nullptr;
    // An active lines table gives a workbook with header and lines, an active header table alone
    // comes next, and the report's own data set is the last resort.
    if (ModuloDatos->QR_Export_LTable && ModuloDatos->QR_Export_LTable->Active()) {
        cabecera = ModuloDatos->QR_Export_Table->DataSet();
        lineas = ModuloDatos->QR_Export_LTable->DataSet();
    } else if (ModuloDatos->QR_Export_Table && ModuloDatos->QR_Export_Table->Active()) {
        cabecera = ModuloDatos->QR_Export_Table->DataSet();
    } else if (QuickReport) {
        cabecera = QuickReport->DataSet();
    }
    // Fields hidden for the user stay out of the workbook, as they stay out of the listing.
    QList<QPair<TField*, int>> ocultos;
    // The tag of each hidden field is changed only for the length of the export, and its old value
    // is kept beside it to be put back afterwards. lineas is often null, which the loop condition
    // covers.
    for (TDataSet* datos : {cabecera, lineas}) {
        for (int i = 0; datos && i < datos->FieldCount(); ++i) {
            TField* campo = datos->Fields(i);
            if (EsCampoNoVisibleUsuarioActual(campo->FieldName())) {
                ocultos.append({campo, campo->Tag});
                campo->Tag = 999;
            }
        }
    }
    const QString titulo = QuickReport ? QuickReport->Titulo : QString();
    ModuloDatos->ExportarRegistrosAExcel(cabecera, lineas, NombrePropuesto(titulo, Name()));
    for (const auto& [campo, tag] : ocultos)
        campo->Tag = tag;
}

void TfGENEPREV::pbPDF_ExportarClick()
{
    if (!ModuloDatos)
        return;
    const QString titulo = QuickReport ? QuickReport->Titulo : QString();
    const QString fichero = ModuloDatos->ElegirArchivo(
        {}, QStringLiteral("Archivos PDF (*.PDF)|*.PDF"), NombrePropuesto(titulo, Name()), true);
    // An empty name means that no file was chosen, so nothing is written.
    if (!fichero.isEmpty())
        QRPreview1->ExportarPdf(fichero + QStringLiteral(".pdf"));
}

void TfGENEPREV::pbIAGClick()
{
    // A file of the user's private folder (no name another user could predict or replace),
    // removed once the assistant has it, whatever happened.
    const QString fichero = ArchivoTemporalPrivado(QStringLiteral("fGENEPREV_IA_"),
                                                   QStringLiteral(".pdf"));
    if (fichero.isEmpty()) {
        MensajeAviso(kNoGrabado);
        return;
    }
    // The destructor removes the file on every way out of this method, including a failed export
    // and an exception from ConsultarIA. The file is gone once the method returns, so nothing may
    // keep its path for later.
    struct TBorrado {
        QString Fichero;
        ~TBorrado() { QFile::remove(Fichero); }
    } borrado{fichero};
    if (!QRPreview1->ExportarPdf(fichero))
        return;
    QString respuesta;
    ConsultarIA(fichero, QStringLiteral("Origen:TfGENEPREV"), respuesta);
}

void TfGENEPREV::CancelarelListado1Click()
{
    TDataSet* datos = QuickReport ? QuickReport->DataSet() : nullptr;
    auto* tabla = qobject_cast<TXOQTableDataSet*>(datos);
    // A report that reads a TXOQTable which is not temporary leaves here without a message, so
    // Escape has no effect on it.
    if (!ListadoNoCancelable && tabla && !EsTablaTemporal(tabla->Tabla()->TableName()))
        return;
    if (ListadoNoCancelable) {
        MensajeAviso(QStringLiteral("¡No es posible cancelar el listado en este momento!"));
        return;
    }
    QString respuesta;
    MensajeConfirmacion(QStringLiteral("El listado será cancelado a continuación. ¿Desea "
                                       "continuar con el listado?"),
                        QStringLiteral("NO"), respuesta);
    // The question is whether to go on with the listing, so any answer but "SI" cancels. The flag
    // stops nothing by itself: the row hook of Generar and TDestinoPrevia read it and throw.
    ListadoCancelado = respuesta != QLatin1String("SI");
    if (ListadoCancelado && ListadoDesdePrevisualizacion) {
        // closeEvent refuses to close while a print is in progress, so the state is set to
        // finished first.
        SituacionImpresion = kFinalizada;
        close();
    }
}

void TfGENEPREV::closeEvent(QCloseEvent* event)
{
    if (SituacionImpresion == kEnProgreso) {
        MensajeAviso(
            QStringLiteral("¡Debe esperar a que finalice el informe para cerrar la previsualización!"));
        event->ignore();
        return;
    }
    if (FGenerando) {
        // The run is still on the stack: it stops at its next row and the window closes then.
        ListadoCancelado = true;
        // Generar reads this property when it has unwound and calls close() again, this time with
        // FGenerando false. Closing now would destroy the window while its own method is still
        // running.
        setProperty("CierrePendiente", true);
        event->ignore();
        return;
    }
    TForm::closeEvent(event);
}
