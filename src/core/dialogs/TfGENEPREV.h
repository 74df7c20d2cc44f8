#pragma once
// The one preview window of the program's reports ("Previsualización de Informes"): pages
// arrive while the report runs, the user pages and zooms, prints all or the current page,
// exports the report (text, CSV, HTML, Excel, PDF) or the data behind it (Excel), asks the AI
// assistant about it, or cancels a listing still being generated.

#include "platform/ui/Form.h"

#include <functional>
#include <memory>

class QLabel;
class QPrinter;
class QProgressBar;
class QSpinBox;
class QToolButton;
class QPushButton;
class QAction;
class TInforme;
class TVistaPreviaInforme;

// The next printed page header of a listing shows its restrictions (then clears it).
extern bool MostrarRestriccionesListado;

class TfGENEPREV : public TForm
{
    Q_OBJECT
public:
    explicit TfGENEPREV(QWidget* parent = nullptr);
    ~TfGENEPREV() override;

    // The report shown (not owned); it must outlive the window.
    TInforme* QuickReport = nullptr;
    void SetQuickReport(TInforme* informe);
    // Runs the report into the window, page by page; returns when the run ends or is
    // cancelled (the window may then be closing).
    void Generar();
    // Shows a report in a new preview and returns once the user has left the window (it frees
    // itself on close): the report, which the caller owns, outlives the window.
    static void MostrarYEsperar(TInforme& informe);

    QString SituacionImpresion;
    bool ListadoNoCancelable = false;
    bool ListadoDesdePrevisualizacion = false;
    int UltimaPagina = 0;
    bool EsPrimeraVez = false;

    QSpinBox* SpinEditPagina = nullptr;
    QSpinBox* SpinEditZoom = nullptr;
    QToolButton* pbPrimero_Pagina = nullptr;
    QToolButton* pbUltimo_Pagina = nullptr;
    QToolButton* pbAjustar_ZoomToFit = nullptr;
    QToolButton* pb_ZoomTo100 = nullptr;
    QToolButton* pbAjustar2_ZoomToWidth = nullptr;
    QToolButton* pbImprimir = nullptr;
    QToolButton* pbImprimir2_Pagina = nullptr;
    QToolButton* pbExportar = nullptr;
    QToolButton* pbExcel_Exportar = nullptr;
    QToolButton* pbPDF_Exportar = nullptr;
    QToolButton* pbAyuda = nullptr;
    QToolButton* pbIAG = nullptr;
    QPushButton* pbSalir = nullptr;
    TVistaPreviaInforme* QRPreview1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QAction* CancelarelListado1 = nullptr;

    // The printer dialog: (printer to set up, first page, last page) -> accepted. Not set: the
    // system's print dialog. Tests replace it.
    static inline std::function<bool(QPrinter& Impresora, int& Desde, int& Hasta)>
        DialogoImpresora;
    // The printer used without a dialog ("SolicitarDialogoImpresora" = "NO"): the system's
    // default printer unless set.
    static inline std::function<void(QPrinter& Impresora)> ImpresoraPredeterminada;

    // The zoom as a percentage.
    int ZoomPorcentaje() const;
    // The name proposed for the Excel and PDF exports.
    static QString NombrePropuesto(const QString& titulo, const QString& nombreVentana);
    // Writes the report: 1 text (and any other), 2 CSV, 3 HTML, 4 Excel; the extension is
    // appended to the name. False after a warning.
    bool ExportarInforme(const QString& fichero, int indice);

    void SpinEditPaginaChange();
    void SpinEditZoomChange();
    void pbImprimirClick(bool paginaActual);
    void pbExportarClick();
    void pbExcel_ExportarClick();
    void pbPDF_ExportarClick();
    void pbIAGClick();
    void pbAyudaClick();
    void CancelarelListado1Click();
    void QRPreview1PageAvailable(int pagina);
    void QRPreview1ProgressUpdate(int porcentaje);
    void QuickReportAfterPrint();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QLabel* Etiqueta(const QString& texto);
    QToolButton* Boton(const char* nombre, const QString& texto, const QString& ayuda);
    void CrearBarra();
    void AplicarZoomInicial();
    void CopiarZoom();
    bool ImprimirInforme(QPrinter& impresora, int desde, int hasta);
    // The window stays at the main window's top-left corner wherever it is moved.
    void PosicionarSobrePrincipal();
    bool FGenerando = false;
    bool FAjustando = false;
    std::unique_ptr<TInforme> FVacio;
};
