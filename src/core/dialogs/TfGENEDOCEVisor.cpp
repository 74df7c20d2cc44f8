// The viewer of the electronic documentation: the selected link shown beside the list —
// pictures in an image box, PDF files in a PDF view with its page, zoom and print toolbar,
// recordings in the player, folders handed to the desktop, web pages and other files in the
// embedded browser.
#include "core/dialogs/TfGENEDOCE.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/NavegadorIncrustado.h"
#include "core/dialogs/TfGENEMDIA.h"
#include "core/shell/framework/AspectoForm.h"
#include "platform/ui/Controles.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{

TLabel* Etiqueta(QWidget* Padre, const QString& Nombre, const QString& Texto)
{
    auto* etiqueta = new TLabel(Padre, Texto);
    etiqueta->SetName(Nombre);
    return etiqueta;
}

// The extension of a location, from the last "." of its last part, upper case with the dot.
QString ExtensionUbicacion(const QString& Ubicacion)
{
    // Only the part after the last slash or backslash counts, so a dot in a folder name is not
    // taken for an extension: "/datos/v1.2/plano" gives an empty string and "/datos/v1.2/Foto.jpg"
    // gives ".JPG".
    const QString ultima = Ubicacion.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    const int punto = ultima.lastIndexOf(QLatin1Char('.'));
    return punto < 0 ? QString() : ultima.mid(punto).toUpper();
}

} // namespace

// Builds the fixed part of the viewer: the PDF toolbar, the stretch button and Panel5, one above
// the other. The browser and the PDF view are not made here: LimpiarVisor creates the first and
// MostrarPDF the second, and both put them into Panel5's layout.
QWidget* TfGENEDOCE::ConstruirVisor()
{
    PanelBrowser = new TPanel(PaginaDocumentacionElectronica);
    PanelBrowser->SetName(QStringLiteral("PanelBrowser"));
    ToolbarPDF = new TPanel(PanelBrowser);
    ToolbarPDF->SetName(QStringLiteral("ToolbarPDF"));
    SpinEditPagina = new QSpinBox(ToolbarPDF);
    SpinEditPagina->setObjectName(QStringLiteral("SpinEditPagina"));
    // No bounds of its own: a typed page out of range is brought back by the change handler.
    SpinEditPagina->setRange(-99999, 99999);
    LabelContadorPagina = Etiqueta(ToolbarPDF, QStringLiteral("LabelContadorPagina"), {});
    pbAnterior_Pagina = Boton(QStringLiteral("pbAnterior_Pagina"), QStringLiteral("<"),
                              QStringLiteral("Ir a la página anterior"),
                              &TfGENEDOCE::pbAnterior_PaginaClick);
    pbSiguiente_Pagina = Boton(QStringLiteral("pbSiguiente_Pagina"), QStringLiteral(">"),
                               QStringLiteral("Ir a la siguiente página"),
                               &TfGENEDOCE::pbSiguiente_PaginaClick);
    SpinEditZoom = new QSpinBox(ToolbarPDF);
    SpinEditZoom->setObjectName(QStringLiteral("SpinEditZoom"));
    SpinEditZoom->setRange(10, 300);
    SpinEditZoom->setSingleStep(10);
    // Set before the signals are connected, so this first value does not run the zoom handler.
    SpinEditZoom->setValue(100);
    pbAjustar2_ZoomToWidth =
        Boton(QStringLiteral("pbAjustar2_ZoomToWidth"), QStringLiteral("Ancho"),
              QStringLiteral("Ajustar el área visual al ancho de página completo"),
              &TfGENEDOCE::pbAjustar2_ZoomToWidthClick);
    pbAjustar_ZoomToFit = Boton(QStringLiteral("pbAjustar_ZoomToFit"), QStringLiteral("Página"),
                                QStringLiteral("Ajustar el área visual a la página completa"),
                                &TfGENEDOCE::pbAjustar_ZoomToFitClick);
    pbImprimir_Documento = Boton(QStringLiteral("pbImprimir_Documento"), QStringLiteral("Imprimir"),
                                 QStringLiteral("Imprimir el documento completo"),
                                 &TfGENEDOCE::pbImprimir_DocumentoClick);
    pbImprimir2_Pagina =
        Boton(QStringLiteral("pbImprimir2_Pagina"), QStringLiteral("Imprimir página"),
              QStringLiteral("Imprimir solo el Documento Asociado a la página actual"),
              &TfGENEDOCE::pbImprimir2_PaginaClick);
    // A widget accepts only one layout. With the old one in place, the new box would not be
    // installed.
    delete ToolbarPDF->layout(); // a panel aligns its children itself; here a box lays them out
    auto* barra = new QHBoxLayout(ToolbarPDF);
    barra->setContentsMargins(3, 0, 0, 0);
    barra->addWidget(Etiqueta(ToolbarPDF, QStringLiteral("Label1"), QStringLiteral("Página")));
    // Adding a widget to the box makes it a child of ToolbarPDF, so showing or hiding the toolbar
    // takes all its controls along.
    for (QWidget* w : std::initializer_list<QWidget*>{SpinEditPagina, LabelContadorPagina,
                                                      pbAnterior_Pagina, pbSiguiente_Pagina})
        barra->addWidget(w);
    barra->addWidget(Etiqueta(ToolbarPDF, QStringLiteral("Label3"), QStringLiteral("Zoom")));
    for (QWidget* w :
         std::initializer_list<QWidget*>{SpinEditZoom, pbAjustar2_ZoomToWidth, pbAjustar_ZoomToFit,
                                         pbImprimir_Documento, pbImprimir2_Pagina})
        barra->addWidget(w);
    barra->addStretch();
    // valueChanged also fires when code sets the value. That is why the methods below block the
    // signals, or move the view first, before they write to these boxes.
    connect(SpinEditPagina, &QSpinBox::valueChanged, this, [this] { SpinEditPaginaChange(); });
    connect(SpinEditZoom, &QSpinBox::valueChanged, this, [this] { SpinEditZoomChange(); });

    pbMaximizar_Stretch = new TSpeedButton(PanelBrowser);
    pbMaximizar_Stretch->setObjectName(QStringLiteral("pbMaximizar_Stretch"));
    pbMaximizar_Stretch->setText(QStringLiteral("Ajustar"));
    pbMaximizar_Stretch->setToolTip(QStringLiteral("Ajustar la imagen al tamaño de la ventana"));
    pbMaximizar_Stretch->setCheckable(true);
    // Tied to toggled and not to clicked, so a change of state made by code is applied as well.
    connect(pbMaximizar_Stretch, &QToolButton::toggled, this,
            [this] { pbMaximizar_StretchClick(pbMaximizar_Stretch); });

    Panel5 = new TPanel(PanelBrowser);
    Panel5->SetName(QStringLiteral("Panel5"));
    ScrollBoxImagen = new QScrollArea(Panel5);
    ScrollBoxImagen->setObjectName(QStringLiteral("ScrollBoxImagen"));
    ScrollBoxImagen->setAlignment(Qt::AlignCenter);
    // Created without a parent because setWidget hands the label over to the scroll area, which
    // then deletes it.
    Imagen = new QLabel;
    Imagen->setObjectName(QStringLiteral("Imagen"));
    Imagen->setAlignment(Qt::AlignCenter);
    ScrollBoxImagen->setWidget(Imagen);
    delete Panel5->layout(); // a panel aligns its children itself; here a box lays them out
    auto* area = new QVBoxLayout(Panel5);
    area->setContentsMargins(0, 0, 0, 0);
    area->addWidget(ScrollBoxImagen);

    delete PanelBrowser->layout(); // a panel aligns its children itself; here a box lays them out
    auto* visor = new QVBoxLayout(PanelBrowser);
    visor->setContentsMargins(0, 0, 0, 0);
    visor->addWidget(ToolbarPDF);
    visor->addWidget(pbMaximizar_Stretch, 0, Qt::AlignLeft);
    // The stretch factor gives Panel5 all the height that the toolbar and the button leave free.
    visor->addWidget(Panel5, 1);
    // Has to come last: it uses the toolbar, the image box, the button and Panel5's layout, all of
    // which must exist by now.
    LimpiarVisor();
    return PanelBrowser;
}

// Brings the viewer back to empty before each document: a new browser, hidden, and every other
// view hidden. The caller then shows only what its document needs.
void TfGENEDOCE::LimpiarVisor()
{
    // Deleting the browser also ends whatever it was still loading, so a late NavegacionCompletada
    // from the previous document cannot arrive.
    delete WebBrowser;
    // Stays null when there is no factory, and VisualizarDocumento tests for that before using it.
    WebBrowser = nullptr;
    if (FabricaNavegadorIncrustado()) {
        WebBrowser = FabricaNavegadorIncrustado()(Panel5);
        WebBrowser->setObjectName(QStringLiteral("WebBrowser"));
        WebBrowser->setFocusPolicy(Qt::NoFocus);
        WebBrowser->hide();
        Panel5->layout()->addWidget(WebBrowser);
        // Back to the list once a page is loaded, so the arrow keys keep browsing links.
        connect(WebBrowser, &TNavegadorIncrustado::NavegacionCompletada, this, [this] {
            ListView1->setFocus();
            ListView1->viewport()->update();
        });
    }
    ToolbarPDF->hide();
    // The PDF view exists only once a PDF has been shown. It is hidden here and not deleted;
    // MostrarPDF replaces it when the next one comes.
    if (FCtrl)
        FCtrl->hide();
    ScrollBoxImagen->hide();
    Imagen->clear();
    pbMaximizar_Stretch->hide();
}

// Chooses the view by the extension first and then by whether the location is a folder. What is
// left goes to the browser.
void TfGENEDOCE::VisualizarDocumento()
{
    QTreeWidgetItem* item = ListView1->currentItem();
    if (!item)
        return;
    const QString ubicacion = item->text(1);
    const QString extension = ExtensionUbicacion(ubicacion);
    // Must run before the choice below, as it hides the views that the chosen branch is about to
    // show.
    LimpiarVisor();
    // The extensions are compared in upper case and with the dot, as ExtensionUbicacion returns
    // them.
    if (QStringList{".BMP", ".JPG", ".JPEG", ".WMF", ".PNG"}.contains(extension)) {
        MostrarImagen(ubicacion);
    } else if (extension == QLatin1String(".PDF")) {
        MostrarPDF(ubicacion);
    } else if (extension == QLatin1String(".WAV")) {
        // Recordings use the same player as the voice notes, here with the option "PlayOnly" and
        // the file to play.
        GrabarAudio(QStringLiteral("Opciones=PlayOnly"), ubicacion);
    } else if (!ubicacion.isEmpty() && QFileInfo(ubicacion).isDir()) {
        // A folder follows the same path as a press of the pbEjecutar button.
        pbEjecutarClick(pbEjecutar);
    } else if (WebBrowser) {
        // Without a browser factory these locations show nothing. An empty location loads a blank
        // page.
        WebBrowser->show();
        WebBrowser->Navegar(ubicacion.isEmpty() ? QUrl(QStringLiteral("about:blank"))
                                                : DireccionNavegable(ubicacion));
    }
    // Whatever was opened may have taken the focus, and the list needs it back for the arrow keys.
    ListView1->setFocus();
    ListView1->viewport()->update();
}

void TfGENEDOCE::MostrarImagen(const QString& Archivo)
{
    pbMaximizar_Stretch->show();
    ScrollBoxImagen->show();
    ScrollBoxImagen->raise();
    // Decoded by its content: a picture whose extension lies still shows, anything else not.
    QImageReader lector(Archivo);
    lector.setDecideFormatFromContent(true);
    const QImage imagen = lector.read();
    // The box stays visible but empty, since LimpiarVisor has already removed the previous
    // picture.
    if (imagen.isNull())
        return;
    Imagen->setPixmap(QPixmap::fromImage(imagen));
    // The state of the button outlasts the picture, so it is applied again to the size of the new
    // one.
    pbMaximizar_StretchClick(pbMaximizar_Stretch);
}

void TfGENEDOCE::pbMaximizar_StretchClick(QObject*)
{
    // Checked, the label fills the scroll area and the picture is stretched with it, without
    // keeping its proportions. Unchecked, the picture has its real size and the scroll bars reach
    // the rest.
    const bool ajustar = pbMaximizar_Stretch->isChecked();
    ScrollBoxImagen->setWidgetResizable(ajustar);
    Imagen->setScaledContents(ajustar);
    // The label keeps the size it had while stretched or with an earlier picture, so it must be
    // fitted to its pixmap again.
    if (!ajustar)
        Imagen->adjustSize();
}

void TfGENEDOCE::MostrarPDF(const QString& Archivo)
{
    // The view goes before the document because it works on it. Both are made anew for each file,
    // so a non-null FCtrl implies a non-null DocumentoPDF.
    delete FCtrl;
    delete DocumentoPDF;
    DocumentoPDF = new QPdfDocument(this);
    FCtrl = new QPdfView(Panel5);
    FCtrl->setObjectName(QStringLiteral("FCtrl"));
    FCtrl->setBackgroundRole(QPalette::Dark);
    FCtrl->setPageMode(QPdfView::PageMode::SinglePage);
    FCtrl->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    FCtrl->setDocument(DocumentoPDF);
    Panel5->layout()->addWidget(FCtrl);
    ToolbarPDF->show();
    DocumentoPDF->load(Archivo);
    // The page count also serves as the sign of success: a file that fails to load has no pages.
    // The page and print handlers then return at once.
    ContadorPaginas = qMax(0, DocumentoPDF->pageCount());
    LabelContadorPagina->SetCaption(QStringLiteral("/") + QString::number(ContadorPaginas));
    SpinEditPagina->setEnabled(ContadorPaginas > 0);
    if (ContadorPaginas > 0) {
        // Moving the box to 1 must not run the page handler, as the jump is made explicitly below.
        // The box counts from 1 and the navigator from 0.
        const QSignalBlocker bloqueo(SpinEditPagina);
        SpinEditPagina->setValue(1);
        FCtrl->pageNavigator()->jump(0, {}, 0);
    }
}

void TfGENEDOCE::SpinEditPaginaChange()
{
    if (!FCtrl || ContadorPaginas <= 0)
        return;
    int pagina = SpinEditPagina->value();
    // The arrow buttons move the view before they write the box. Going back from page 5, the view
    // is already at index 3 when the box becomes 4, so there is nothing left to do.
    if (pagina == FCtrl->pageNavigator()->currentPage() + 1)
        return;
    // With 8 pages, a typed 12 becomes 8 and a typed -3 becomes 1.
    pagina = qBound(1, pagina, ContadorPaginas);
    {
        // The corrected number is written with the signals off, so that it does not start this
        // handler a second time.
        const QSignalBlocker bloqueo(SpinEditPagina);
        SpinEditPagina->setValue(pagina);
    }
    FCtrl->pageNavigator()->jump(pagina - 1, {}, 0);
}

void TfGENEDOCE::pbAnterior_PaginaClick(QObject*)
{
    if (!FCtrl || ContadorPaginas <= 0)
        return;
    // On the first page the index stays at 0 and the button has no effect.
    const int pagina = qMax(0, FCtrl->pageNavigator()->currentPage() - 1);
    // The jump comes before the change to the box, so that SpinEditPaginaChange finds both in
    // agreement and does not jump again.
    FCtrl->pageNavigator()->jump(pagina, {}, 0);
    SpinEditPagina->setValue(pagina + 1);
}

void TfGENEDOCE::pbSiguiente_PaginaClick(QObject*)
{
    if (!FCtrl || ContadorPaginas <= 0)
        return;
    // With 8 pages the highest index is 7, so on the last page the minimum of 7 and 8 keeps the
    // view where it is.
    const int pagina = qMin(ContadorPaginas - 1, FCtrl->pageNavigator()->currentPage() + 1);
    FCtrl->pageNavigator()->jump(pagina, {}, 0);
    SpinEditPagina->setValue(pagina + 1);
}

void TfGENEDOCE::SpinEditZoomChange()
{
    if (!FCtrl || SpinEditZoom->value() == qRound(FCtrl->zoomFactor() * 100))
        return;
    // The view follows its zoom factor only in Custom mode, so a typed percentage has to leave the
    // fit modes: 150 becomes a factor of 1.5.
    FCtrl->setZoomMode(QPdfView::ZoomMode::Custom);
    FCtrl->setZoomFactor(SpinEditZoom->value() / 100.0);
}

namespace
{

// The zoom a fit mode gives the current page of the view, in percent (the view does not
// report it while fitting).
int ZoomAjustado(QPdfView* Vista, QPdfDocument* Documento, bool SoloAncho)
{
    // The page size comes in points, 72 to the inch, and the resolution of the screen turns it
    // into pixels. At 96 dpi a page 595 points wide takes about 793 pixels, so 952 usable pixels
    // give 120 percent.
    const QSizeF puntos = Documento->pagePointSize(Vista->pageNavigator()->currentPage());
    // Also keeps the divisions below from dividing by zero.
    if (puntos.isEmpty())
        return 100;
    const QMargins m = Vista->documentMargins();
    const QSize util = Vista->viewport()->size().shrunkBy(m);
    const qreal escala = Vista->logicalDpiX() / 72.0;
    const qreal ancho = util.width() / (puntos.width() * escala);
    const qreal alto = util.height() / (puntos.height() * escala);
    // Fitting the whole page takes the smaller ratio: with 120 for the width and 50 for the height
    // it gives 50, as anything larger would cut the page off.
    return qRound((SoloAncho ? ancho : qMin(ancho, alto)) * 100);
}

} // namespace

void TfGENEDOCE::pbAjustar2_ZoomToWidthClick(QObject*)
{
    if (!FCtrl)
        return;
    FCtrl->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    // Without the blocker, writing the percentage would run SpinEditZoomChange, which can switch
    // the view to Custom and undo the fit just chosen.
    const QSignalBlocker bloqueo(SpinEditZoom);
    SpinEditZoom->setValue(ZoomAjustado(FCtrl, DocumentoPDF, true));
}

void TfGENEDOCE::pbAjustar_ZoomToFitClick(QObject*)
{
    if (!FCtrl)
        return;
    FCtrl->setZoomMode(QPdfView::ZoomMode::FitInView);
    // Blocked for the same reason as in the fit to width: the box should report the zoom without
    // setting it.
    const QSignalBlocker bloqueo(SpinEditZoom);
    SpinEditZoom->setValue(ZoomAjustado(FCtrl, DocumentoPDF, false));
}

// Prints the pages from Desde to Hasta, both included and counted from 0. Returns false for an
// invalid range, a printer that cannot be started or when not one page could be drawn.
bool TfGENEDOCE::ImprimirPaginasPDF(QPrinter& Impresora, int Desde, int Hasta)
{
    if (!DocumentoPDF || Desde < 0 || Hasta >= ContadorPaginas || Desde > Hasta)
        return false;
    QPainter lienzo;
    if (!lienzo.begin(&Impresora))
        return false;
    bool dibujado = false;
    for (int pagina = Desde; pagina <= Hasta; ++pagina) {
        // The printer begins on a fresh sheet, so a new one is asked for only between pages.
        // Asking before the first would put out a blank sheet.
        if (pagina > Desde)
            Impresora.newPage();
        const QRect hoja = Impresora.pageLayout().fullRectPixels(Impresora.resolution());
        // Rendered at the printer's resolution (at most 300 dpi: finer adds nothing on paper
        // and costs memory) and drawn over the whole sheet, annotations included.
        const int dpi = qMin(Impresora.resolution(), 300);
        // On a 1200 dpi printer the page is rendered at 300 dpi, a quarter of the pixels each way,
        // and drawImage enlarges it to the sheet.
        const QImage imagen = DocumentoPDF->render(
            pagina, Impresora.pageLayout().fullRectPixels(dpi).size());
        // A page that cannot be rendered leaves its sheet empty, and the remaining pages are still
        // printed.
        if (imagen.isNull())
            continue;
        lienzo.drawImage(QRect(QPoint(0, 0), hoja.size()), imagen);
        dibujado = true;
    }
    lienzo.end();
    return dibujado;
}

namespace
{
// Lets the user set up the printer and tells whether to go on. DialogoImpresion, when set,
// replaces the Qt dialog, and either one works directly on the caller's printer.
bool PedirImpresora(QWidget* Ventana, QPrinter& Impresora)
{
    if (TfGENEDOCE::DialogoImpresion)
        return TfGENEDOCE::DialogoImpresion(Impresora);
    QPrintDialog dialogo(&Impresora, Ventana);
    return dialogo.exec() == QDialog::Accepted;
}
} // namespace

void TfGENEDOCE::pbImprimir_DocumentoClick(QObject*)
{
    if (!DocumentoPDF || ContadorPaginas <= 0)
        return;
    QPrinter impresora(QPrinter::PrinterResolution);
    // Cancelling the dialog stops at the first condition, so the warning appears only when
    // printing was tried and failed.
    if (PedirImpresora(this, impresora) && !ImprimirPaginasPDF(impresora, 0, ContadorPaginas - 1))
        MensajeAviso(QStringLiteral("No ha sido posible imprimir el documento"));
}

void TfGENEDOCE::pbImprimir2_PaginaClick(QObject*)
{
    if (!FCtrl || ContadorPaginas <= 0)
        return;
    // The navigator counts from 0, as ImprimirPaginasPDF expects, so the index is passed without
    // conversion.
    const int pagina = FCtrl->pageNavigator()->currentPage();
    QPrinter impresora(QPrinter::PrinterResolution);
    if (PedirImpresora(this, impresora) && !ImprimirPaginasPDF(impresora, pagina, pagina))
        MensajeAviso(QStringLiteral("No ha sido posible imprimir el documento"));
}
