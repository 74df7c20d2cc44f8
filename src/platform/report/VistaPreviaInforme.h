#pragma once
// The preview window of reports: the pages of a run drawn from the vector page model, paging,
// zoom, printing and export to PDF, CSV and XLSX.

#include "platform/report/PaginaVectorial.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QPrinter;
class QScrollArea;
class QToolBar;
class TInforme;

// One page at the preview's zoom.
class TLienzoPagina : public QWidget
{
    Q_OBJECT
public:
    explicit TLienzoPagina(QWidget* parent = nullptr)
        : QWidget(parent)
    {
    }
    void Mostrar(const TPaginaVectorial* pagina, double pxPorMM, int dpi);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const TPaginaVectorial* FPagina = nullptr;
    double FPxPorMM = 1;
    int FDPI = 150;
};

class TVistaPreviaInforme : public QWidget
{
    Q_OBJECT
public:
    // Runs the report and shows its pages; the report must outlive the window (the data
    // exports run it again). A report that fails to run is reported through the message sink
    // and leaves the preview empty.
    explicit TVistaPreviaInforme(TInforme& informe, QWidget* parent = nullptr);
    // Without a run: the pages arrive through AgregarPagina while the caller runs the report
    // (a long listing shows its first pages while it goes on).
    TVistaPreviaInforme(TInforme& informe, bool generar, QWidget* parent);
    void Vaciar(int dpi);
    void AgregarPagina(const TPaginaVectorial& pagina);
    QScrollArea* Area() const { return FDesplazamiento; }

    int PaginaActual() const { return FPagina; } // 1-based
    int Paginas() const { return int(FDocumento.Paginas.size()); }
    double Zoom() const { return FZoom; } // 1 = real size on the screen
    const TDocumentoVectorial& Documento() const { return FDocumento; }
    QString TextoPagina() const;

    // The operations behind the buttons, without dialogs. Failures go to the message sink
    // and answer false.
    bool Imprimir(QPrinter& impresora);
    bool ExportarPdf(const QString& fichero);
    bool ExportarCsv(const QString& fichero);
    bool ExportarXlsx(const QString& fichero);

public slots:
    void IrAPagina(int pagina);
    void Primera() { IrAPagina(1); }
    void Anterior() { IrAPagina(FPagina - 1); }
    void Siguiente() { IrAPagina(FPagina + 1); }
    void Ultima() { IrAPagina(Paginas()); }
    void SetZoom(double zoom);
    void AjustarAncho();
    void AjustarPagina();
    // The buttons: ask for the printer or the file, then run the operation.
    void ImprimirClick();
    void ExportarPdfClick();
    void ExportarCsvClick();
    void ExportarXlsxClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TInforme& FInforme;
    TDocumentoVectorial FDocumento;
    int FPagina = 0;
    double FZoom = 1;
    QToolBar* FBarra = nullptr;
    QLabel* FEtiquetaPagina = nullptr;
    QComboBox* FComboZoom = nullptr;
    QScrollArea* FDesplazamiento = nullptr;
    TLienzoPagina* FLienzo = nullptr;

    void CrearBarra();
    void Actualizar();
    double PxPorMMPantalla() const;
    QString PedirFichero(const QString& titulo, const QString& filtro, const QString& extension);
    bool Exportar(const std::function<void()>& operacion); // false after a message
    void ZoomElegido(int indice);
};
