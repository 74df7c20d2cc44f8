#pragma once
// The print engine's form: every area prints its documents through ImprimirDocumento. The caller
// fills `Temporal` (one row per document) and `LTemporal` (their lines), names a print format
// of table IMPRESO and calls it; the form lays the documents out and shows them in its preview
// window, prints them, writes them to a PDF file, sends character formats raw to the printer, or
// hands "ASCII" and "MSWord" formats to their own outputs.

#include "platform/ui/Form.h"
#include "print/FormatoImpreso.h"
#include "print/MotorImpreso.h"
#include "print/SalidasImpreso.h"

#include <QSize>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QPrinter;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QToolButton;
class TSqlConnection;
class TLineasDocumentos;
class TTablasEnlazadas;
class TXOQTable;

// What a call of ImprimirDocumento did.
enum class TResultadoImpresion {
    Impreso,   // every document was produced
    Omitido,   // nothing to produce (no rows, every document refused by its print control)
    Parcial,   // some documents were refused by their print control
    Fallido,   // a missing format, an output that could not be written
    Cancelado, // the user cancelled (print dialog, Escape)
};

// Inputs of the caller, set before the form is created (unit-level values of the engine).
extern bool PrevisualizarImpreso;
extern QString CodigoImpresoSeleccionado;
extern bool ImpresionSinDialogo;
extern QString MarcaAguaImpreso;
extern QString FormularioOrigenImpreso;

class TfGENELIMP : public TForm
{
    Q_OBJECT
public:
    explicit TfGENELIMP(QWidget* parent = nullptr);
    ~TfGENELIMP() override;

    // The caller's tables: documents and their lines (LTemporal's MasterFields name the
    // document key; empty: Temporal's key fields that LTemporal has).
    TXOQTable* Temporal = nullptr;
    TXOQTable* LTemporal = nullptr;
    // Forced output: a printer name, or "PDF:" followed by the PDF file to produce.
    QString ImpresoraIncondicional;
    // The lines of every document read in one statement when a run starts, instead of one
    // range per document: for callers whose lines table holds the run's lines alone, with a
    // master key of numbers.
    bool LineasEnUnaLectura = false;

    // Prints the documents of Temporal; also answers what happened (the call keeps its shape:
    // callers that only print may ignore it). A silent skip is added to the process messages.
    Q_INVOKABLE TResultadoImpresion ImprimirDocumento();

    // ---- the preview window ----
    QSpinBox* SpinEditPagina = nullptr;
    QToolButton* pbPrimero_Pagina = nullptr;
    QToolButton* pbUltimo_Pagina = nullptr;
    QSpinBox* SpinEditZoom = nullptr;
    QToolButton* pbAjustar_ZoomToFit = nullptr;
    QToolButton* pb_ZoomTo100 = nullptr;
    QToolButton* pbAjustar2_ZoomToWidth = nullptr;
    QToolButton* pbImprimir = nullptr;
    QToolButton* pbImprimir2_Pagina = nullptr;
    QToolButton* pbExcel_Exportar = nullptr;
    QToolButton* pbPDF_Exportar = nullptr;
    QToolButton* pbAyuda = nullptr;
    QPushButton* pbSalir = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    QLabel* Image1 = nullptr;

    void MostrarPagina(int n);
    int ContadorPaginas() const { return m_motor.ContadorPaginas; }
    const TSalidaVistaPrevia& Vista() const { return m_vista; }
    int PantallaVisualWidth = 0;
    int PantallaVisualHeight = 0;
    // The name the PDF export proposes for a format description.
    static QString NombrePDFPropuesto(const QString& descripcion);
    // The zoom that fits the page width into a client width.
    static int ZoomAjustadoAncho(int anchoCliente, int pantallaVisualWidth);
    // The size in pixels of a page of anchoMM x altoMM at 100 % zoom: its real size at the
    // screen's resolution (pixels per inch across and down).
    static QSize TamanoPaginaPantalla(double anchoMM, double altoMM, int dpiX, int dpiY);
    // The initial zoom of the general parameter FmtVisualizacionPrevia (-1: fit the page).
    static int ZoomInicial(const QString& fmtVisualizacionPrevia);

    Q_INVOKABLE void pbPrimero_PaginaClick();
    Q_INVOKABLE void pbUltimo_PaginaClick();
    Q_INVOKABLE void pb_ZoomTo100Click();
    Q_INVOKABLE void pbAjustar_ZoomToFitClick();
    Q_INVOKABLE void pbAjustar2_ZoomToWidthClick();
    Q_INVOKABLE void pbImprimirClick();
    Q_INVOKABLE void pbImprimir2_PaginaClick();
    Q_INVOKABLE void pbExcel_ExportarClick();
    Q_INVOKABLE void pbPDF_ExportarClick();
    Q_INVOKABLE void pbAyudaClick();

    // ---- the outputs that hand the work to other programs ----
    // The "ASCII" mode: the field "StreamASCII" of every row as one text stream.
    void ImprimirASCII(TSalidaImpreso& salida);
    // The "MSWord" mode and the attached Word documents of a format.
    void ImprimirMSWord(const QString& impresora);
    void ImprimirDocumentosAdjuntos(const QString& impresora);
    // Writes the run's PDF from ListaArchivosPDF and deletes the partial files.
    void FusionarArchivosPDF();
    // The jobs "key|path" of "DocumentosAdjuntos" for the rows of Temporal, in row and entry
    // order. A field's value names a file only by its base name.
    QStringList TrabajosDocumentosAdjuntos(const QString& valor);
    QStringList ListaArchivosPDF;

    // ---- what a run asks of its surroundings (tests replace them) ----
    // The print dialog; false cancels.
    std::function<bool(QPrinter&)> DialogoImpresora;
    // Called with the printer chosen, before the job opens (tests point it at a file).
    std::function<void(QPrinter&)> PrepararImpresora;
    // The raw destination of a character format: "archivo:" + path, or a CUPS queue (empty:
    // the printer's name).
    QString DestinoCrudo;
    // The PDF export's file name (empty: cancelled).
    std::function<QString(const QString& propuesto)> PedirArchivoPDF;
    // A general parameter (PARAGENE) as text.
    std::function<QString(const QString&)> ParametroGeneral;

    TFormatoImpreso Impreso;
    TMotorImpreso& Motor() { return m_motor; }
    QString Dispositivo = QStringLiteral("Pantalla");
    bool ImprimirDocumentoDePaginaActual = false;
    int DocumentosOmitidos = 0;
    int CargasFormato = 0; // formats read in this form's runs

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    TSqlConnection& Conexion() const;
    QString Parametro(const QString& nombre) const;
    // The active company's name and data for the format's variables, once per run.
    void LeerDatosEmpresa();
    QString CodigoFormato() const;
    bool CargarFormato(const QString& codigo);
    TResultadoImpresion Render(TSalidaImpreso* salidaForzada = nullptr);
    TResultadoImpresion BucleDocumentos(TSalidaImpreso& salida);
    bool ControlImpresionDocumento();
    QString ClaveTemporal() const;
    QStringList CamposMaestros() const;
    TDataSet* LineasDocumento();
    bool ConfigurarImpresora(QPrinter& impresora, const QString& nombre);
    void MostrarVista();
    QString RutaTemporal(const QString& nombre) const;
    // "DocumentosAdjuntos=Auto": every document on its own, each followed by its attachments.
    TResultadoImpresion ImprimirDocumentosConAdjuntos();
    void ImprimirAdjuntos(const QString& tabla, const QString& clave, const QString& impresora, int n);
    bool EsFormatoConAdjuntosAuto();
    // A key of the format the call names, read before any document is laid out; empty when
    // there is no row or no such format.
    QString ClaveFormatoLlamada(const QString& clave);
    void Aviso(const QString& texto) const;
    // Prints a filled working copy of a Word document, or converts it into the run's PDF list.
    void SalidaDocumentoWord(const QString& copia, const QString& impresora, const QString& nombrePdf);
    void ConstruirVentana();

    TMotorImpreso m_motor;
    std::unique_ptr<TTablasEnlazadas> m_enlaces;
    std::unique_ptr<TLineasDocumentos> m_lineas; // the run's lines (LineasEnUnaLectura)
    TSalidaVistaPrevia m_vista;
    QTemporaryDir m_temporal; // private: the run's partial files
    QString m_codigoCargado;
    bool m_preguntaPaginas = false;
    int m_paginaImprimir = 0;
    int m_documentos = 0;
    bool m_enEjecucion = false;
    QString m_impresoraUsada;
    QString m_soloClave; // a run restricted to one document (its Temporal key)
};
