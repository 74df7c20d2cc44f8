/*
 * Shows a report's pages in a window and sends them to a printer or to PDF, CSV and Excel files.
 * The pages sit in FDocumento, filled by one run in the constructor or one by one through
 * AgregarPagina. FPagina, 1-based and 0 while there are no pages, picks the one on the canvas.
 * Changes of page, zoom or document end in Actualizar, which hands the canvas a fresh pointer into
 * FDocumento and sets the label and the paging buttons. Printing and PDF reuse the stored pages,
 * while CSV and Excel go back to the report.
 */
#include "platform/report/VistaPreviaInforme.h"

#include "platform/base/MessageSink.h"
#include "platform/report/DestinosInforme.h"
#include "platform/report/EvaluadorExpresion.h"
#include "platform/report/RenderizadorPagina.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <stdexcept>

namespace
{

// Zoom choices: factors, then the two fitting modes.
const double kZooms[] = {0.5, 0.75, 1.0, 1.5, 2.0};
// These are positions in the zoom combo, not factors: kZooms fills 0 to 4, so the fitting modes
// come at 5 and 6. A new factor in kZooms shifts both.
constexpr int kAjustarAncho = 5;
constexpr int kAjustarPagina = 6;

} // namespace

// Keeps the pointer, not a copy, so the page must stay where it is until the next call. With null
// the canvas keeps its size and paints plain white. The size rounds up so that the page's last
// fraction of a pixel is not cut: 210 mm at 3.78 px per mm is 793.8, hence 794.
void TLienzoPagina::Mostrar(const TPaginaVectorial* pagina, double pxPorMM, int dpi)
{
    FPagina = pagina;
    FPxPorMM = pxPorMM;
    FDPI = dpi;
    if (pagina)
        setFixedSize(qCeil(pagina->AnchoMM * pxPorMM), qCeil(pagina->AltoMM * pxPorMM));
    update();
}

void TLienzoPagina::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (FPagina)
        TRenderizadorPagina::Dibujar(painter, *FPagina, FPxPorMM, FDPI);
}

TVistaPreviaInforme::TVistaPreviaInforme(TInforme& informe, QWidget* parent)
    : TVistaPreviaInforme(informe, true, parent)
{
}

TVistaPreviaInforme::TVistaPreviaInforme(TInforme& informe, bool generar, QWidget* parent)
    : QWidget(parent)
    , FInforme(informe)
{
    // The bar and the canvas must exist before the first Actualizar, which writes to the page
    // label, the canvas and the bar's actions without checking them.
    setObjectName(QStringLiteral("VistaPreviaInforme"));
    setWindowTitle(informe.Titulo.isEmpty() ? QStringLiteral("Vista previa") : informe.Titulo);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    CrearBarra();
    layout->addWidget(FBarra);
    FDesplazamiento = new QScrollArea(this);
    FDesplazamiento->setObjectName(QStringLiteral("AreaPagina"));
    FDesplazamiento->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    FDesplazamiento->setBackgroundRole(QPalette::Dark);
    FLienzo = new TLienzoPagina;
    FLienzo->setObjectName(QStringLiteral("Pagina"));
    FDesplazamiento->setWidget(FLienzo);
    layout->addWidget(FDesplazamiento);
    resize(900, 700);
    if (!generar) {
        Actualizar();
        return;
    }
    // A report that cannot run shows why and an empty preview.
    Exportar([&] {
        // The pages move into FDocumento only after Generar returns, so a run that throws leaves
        // it without pages and FPagina stays 0.
        TDestinoDocumento destino;
        informe.Generar(destino);
        FDocumento = std::move(destino.Documento);
    });
    FPagina = FDocumento.Paginas.empty() ? 0 : 1;
    Actualizar();
}

void TVistaPreviaInforme::CrearBarra()
{
    FBarra = new QToolBar(this);
    FBarra->setObjectName(QStringLiteral("BarraVistaPrevia"));
    // The object name given here is the key by which Actualizar finds the paging actions again.
    const auto accion = [this](const char* nombre, const QString& texto, auto slot) {
        QAction* a = FBarra->addAction(texto);
        a->setObjectName(QLatin1String(nombre));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    accion("Primera", QStringLiteral("|<"), &TVistaPreviaInforme::Primera);
    accion("Anterior", QStringLiteral("<"), &TVistaPreviaInforme::Anterior);
    FEtiquetaPagina = new QLabel(FBarra);
    FEtiquetaPagina->setObjectName(QStringLiteral("EtiquetaPagina"));
    FBarra->addWidget(FEtiquetaPagina);
    accion("Siguiente", QStringLiteral(">"), &TVistaPreviaInforme::Siguiente);
    accion("Ultima", QStringLiteral(">|"), &TVistaPreviaInforme::Ultima);
    FBarra->addSeparator();
    FComboZoom = new QComboBox(FBarra);
    FComboZoom->setObjectName(QStringLiteral("Zoom"));
    for (double z : kZooms)
        FComboZoom->addItem(QStringLiteral("%1 %").arg(qRound(z * 100)));
    FComboZoom->addItem(QStringLiteral("Ancho de página"));
    FComboZoom->addItem(QStringLiteral("Página completa"));
    // Position 2 is the factor 1.0, the value FZoom starts with. The activated signal answers only
    // the user's choice, so filling and presetting the combo does not change the zoom.
    FComboZoom->setCurrentIndex(2);
    connect(FComboZoom, &QComboBox::activated, this, &TVistaPreviaInforme::ZoomElegido);
    FBarra->addWidget(FComboZoom);
    FBarra->addSeparator();
    accion("Imprimir", QStringLiteral("Imprimir"), &TVistaPreviaInforme::ImprimirClick);
    accion("ExportarPdf", QStringLiteral("PDF"), &TVistaPreviaInforme::ExportarPdfClick);
    accion("ExportarCsv", QStringLiteral("CSV"), &TVistaPreviaInforme::ExportarCsvClick);
    accion("ExportarXlsx", QStringLiteral("Excel"), &TVistaPreviaInforme::ExportarXlsxClick);
}

void TVistaPreviaInforme::Vaciar(int dpi)
{
    FDocumento.Paginas.clear();
    FDocumento.DPI = dpi;
    // The page number goes to 0 before Actualizar, which then passes null to the canvas and so
    // drops its pointer to a page that no longer exists.
    FPagina = 0;
    Actualizar();
}

void TVistaPreviaInforme::AgregarPagina(const TPaginaVectorial& pagina)
{
    // Growing the vector can move the pages in memory and leave the canvas with an old pointer.
    // Actualizar renews it here, before control returns to the event loop and a paint can use it.
    FDocumento.Paginas.push_back(pagina);
    // Only the first page becomes the current one. Later pages raise the total in the label and
    // leave the user on the page being read.
    if (FPagina == 0)
        FPagina = 1;
    Actualizar();
}

QString TVistaPreviaInforme::TextoPagina() const
{
    return QStringLiteral("Página %1 de %2").arg(FPagina).arg(Paginas());
}

double TVistaPreviaInforme::PxPorMMPantalla() const
{
    // An inch has 25.4 mm, so a screen of 96 dots per inch gives about 3.78 pixels per millimetre.
    return logicalDpiX() / 25.4;
}

void TVistaPreviaInforme::Actualizar()
{
    FEtiquetaPagina->setText(TextoPagina());
    const TPaginaVectorial* pagina =
        FPagina >= 1 ? &FDocumento.Paginas[size_t(FPagina - 1)] : nullptr;
    FLienzo->Mostrar(pagina, PxPorMMPantalla() * FZoom, FDocumento.DPI);
    // The names must match those set in CrearBarra, since the result of findChild is used
    // unchecked. Without pages both comparisons are false and the four buttons are disabled.
    for (const char* nombre : {"Primera", "Anterior"})
        FBarra->findChild<QAction*>(QLatin1String(nombre))->setEnabled(FPagina > 1);
    for (const char* nombre : {"Siguiente", "Ultima"})
        FBarra->findChild<QAction*>(QLatin1String(nombre))->setEnabled(FPagina < Paginas());
}

void TVistaPreviaInforme::IrAPagina(int pagina)
{
    if (Paginas() == 0)
        return;
    // Clamping lets Anterior and Siguiente ask for a page past either end: from page 1, Anterior
    // asks for 0, gets 1 and returns below with nothing changed.
    const int nueva = qBound(1, pagina, Paginas());
    if (nueva == FPagina)
        return;
    FPagina = nueva;
    FDesplazamiento->verticalScrollBar()->setValue(0);
    Actualizar();
}

void TVistaPreviaInforme::SetZoom(double zoom)
{
    // Every zoom passes through this limit, from a tenth of real size to eight times, including
    // those worked out by the fitting modes.
    FZoom = qBound(0.1, zoom, 8.0);
    Actualizar();
}

void TVistaPreviaInforme::AjustarAncho()
{
    if (Paginas() == 0)
        return;
    // The 4 pixels keep the page a little narrower than the visible area. With 884 pixels free and
    // a page 794 wide at real size, the zoom is 880 / 794, about 1.11. It is worked out once and
    // does not follow a later resize of the window.
    const double ancho = FDesplazamiento->viewport()->width() - 4;
    SetZoom(ancho / (FDocumento.Paginas[size_t(FPagina - 1)].AnchoMM * PxPorMMPantalla()));
}

void TVistaPreviaInforme::AjustarPagina()
{
    if (Paginas() == 0)
        return;
    const TPaginaVectorial& p = FDocumento.Paginas[size_t(FPagina - 1)];
    const QSize area = FDesplazamiento->viewport()->size() - QSize(4, 4);
    // The smaller of the two ratios makes both sides fit: 0.9 by width and 0.6 by height give 0.6.
    SetZoom(qMin(area.width() / (p.AnchoMM * PxPorMMPantalla()),
                 area.height() / (p.AltoMM * PxPorMMPantalla())));
}

void TVistaPreviaInforme::ZoomElegido(int indice)
{
    if (indice == kAjustarAncho)
        AjustarAncho();
    else if (indice == kAjustarPagina)
        AjustarPagina();
    else if (indice >= 0 && indice < kAjustarAncho)
        SetZoom(kZooms[indice]);
}

void TVistaPreviaInforme::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageDown:
        Siguiente();
        break;
    case Qt::Key_PageUp:
        Anterior();
        break;
    case Qt::Key_Home:
        Primera();
        break;
    case Qt::Key_End:
        Ultima();
        break;
    case Qt::Key_Plus:
        SetZoom(FZoom * 1.25);
        break;
    case Qt::Key_Minus:
        SetZoom(FZoom / 1.25);
        break;
    default:
        // Other keys go to the base class, which ignores them so that the parent widget can get
        // them.
        QWidget::keyPressEvent(event);
    }
}

// Runs an operation and turns its failure into a message and a false result. A report expression
// error shows its own text as it stands, while a standard exception is shown after a general
// sentence.
bool TVistaPreviaInforme::Exportar(const std::function<void()>& operacion)
{
    try {
        operacion();
        return true;
    } catch (const EExpresionInforme& e) {
        TMensajeria::Instance().Mostrar(QStringLiteral("A"), e.Mensaje);
    } catch (const std::exception& e) {
        TMensajeria::Instance().Mostrar(QStringLiteral("A"),
                                        QStringLiteral("No se ha podido generar el informe: %1")
                                            .arg(QString::fromUtf8(e.what())));
    }
    return false;
}

bool TVistaPreviaInforme::Imprimir(QPrinter& impresora)
{
    if (TImpresionPaginas::Imprimir(FDocumento, impresora))
        return true;
    TMensajeria::Instance().Mostrar(QStringLiteral("A"),
                                    QStringLiteral("No se ha podido imprimir el informe."));
    return false;
}

bool TVistaPreviaInforme::ExportarPdf(const QString& fichero)
{
    // The pages on screen are the ones written: no second run.
    return Exportar([&] {
        TPdfVectorialWriter writer;
        writer.BeginFile(fichero);
        for (const TPaginaVectorial& pagina : FDocumento.Paginas)
            TDocumentoVectorial::EscribirPaginaEnPdf(pagina, writer, FDocumento.DPI);
        writer.EndFile();
    });
}

bool TVistaPreviaInforme::ExportarCsv(const QString& fichero)
{
    // The data comes from a new run of FInforme, not from the pages in FDocumento, so the report
    // must still be alive and the preview stays as it is.
    return Exportar([&] { EjecutarInforme::Csv(FInforme, fichero); });
}

bool TVistaPreviaInforme::ExportarXlsx(const QString& fichero)
{
    return Exportar([&] { EjecutarInforme::Xlsx(FInforme, fichero); });
}

QString TVistaPreviaInforme::PedirFichero(const QString& titulo, const QString& filtro,
                                          const QString& extension)
{
    QString fichero = QFileDialog::getSaveFileName(this, titulo, QString(), filtro);
    // The comparison ignores case, so "VENTAS.CSV" stays as typed, "ventas" becomes "ventas.csv"
    // and "ventas.txt" becomes "ventas.txt.csv". A cancelled dialog gives an empty name, which
    // stays empty for the callers to test.
    if (!fichero.isEmpty() && !fichero.endsWith(extension, Qt::CaseInsensitive))
        fichero += extension;
    return fichero;
}

void TVistaPreviaInforme::ImprimirClick()
{
    QPrinter impresora(QPrinter::HighResolution);
    // The dialog writes the user's choices into this same printer object, which Imprimir then
    // uses.
    QPrintDialog dialogo(&impresora, this);
    if (dialogo.exec() == QDialog::Accepted)
        Imprimir(impresora);
}

void TVistaPreviaInforme::ExportarPdfClick()
{
    const QString f = PedirFichero(QStringLiteral("Exportar a PDF"), QStringLiteral("PDF (*.pdf)"),
                                   QStringLiteral(".pdf"));
    if (!f.isEmpty())
        ExportarPdf(f);
}

void TVistaPreviaInforme::ExportarCsvClick()
{
    const QString f = PedirFichero(QStringLiteral("Exportar a CSV"), QStringLiteral("CSV (*.csv)"),
                                   QStringLiteral(".csv"));
    if (!f.isEmpty())
        ExportarCsv(f);
}

void TVistaPreviaInforme::ExportarXlsxClick()
{
    const QString f = PedirFichero(QStringLiteral("Exportar a Excel"),
                                   QStringLiteral("Excel (*.xlsx)"), QStringLiteral(".xlsx"));
    if (!f.isEmpty())
        ExportarXlsx(f);
}
