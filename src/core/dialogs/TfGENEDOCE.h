#pragma once
// "Documentación Electrónica": the documents of one record of any table, in two lists — links
// (DOCUTRON: a file, a folder, a web page or a note, with a description) and attachments
// (BLOBTAB: files stored in the company database) — with their upkeep, and the selected
// document opened with the desktop's application. One window ("fGENEDOCE") follows the record
// being browsed in the record windows.

#include "platform/ui/Form.h"

#include <functional>

class QLabel;
class QPdfDocument;
class QPdfView;
class QPrinter;
class QScrollArea;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;
class TNavegadorIncrustado;
class TSpeedButton;
class TBitBtn;
class TLabel;
class TMemo;
class TMenuItem;
class TPageControl;
class TPanel;
class TPopupMenu;
class TTabSheet;

class TfGENEDOCE : public TForm
{
    Q_OBJECT
public:
    explicit TfGENEDOCE(QWidget* parent = nullptr);
    ~TfGENEDOCE() override;

    // The open window "fGENEDOCE" brought forward, or a new one (through Lanzador when the
    // main window set it, otherwise in the MDI area of the window environment).
    static TfGENEDOCE* Abrir();
    static inline std::function<TForm*(const QString& Clase, const QString& NombreForm)> Lanzador;

    // The dialogs of the window (tests replace them). A file to add ("" when cancelled); a
    // folder (false when cancelled).
    static inline std::function<QString(const QString& Titulo)> DialogoAbrirArchivo;
    static inline std::function<bool(const QString& Titulo, QString& Carpeta)> DialogoCarpeta;
    // The print dialog of the PDF viewer (false when cancelled).
    static inline std::function<bool(QPrinter& Impresora)> DialogoImpresion;

    // The record shown: logical table name and key text.
    QString NombreTabla;
    QString ClaveTabla;
    const QString TituloPaginaDocumentacionElectronica =
        QStringLiteral("Documentación Electrónica");
    const QString TituloPaginaDocumentacionAdjunta = QStringLiteral("Documentación Adjunta");
    // Selecting a link shows it (off while a document is being added).
    bool SelectItemON = true;

    TPanel* pnClave = nullptr;
    TBitBtn* pbAgregar = nullptr;
    TBitBtn* pbEliminar = nullptr;
    TBitBtn* pbAgregar2_Carpeta = nullptr;
    TBitBtn* pbWeb = nullptr;
    TBitBtn* pbDownload = nullptr;
    TBitBtn* pbEjecutar = nullptr;
    TBitBtn* pbPrimero = nullptr;
    TBitBtn* pbAnterior = nullptr;
    TBitBtn* pbSiguiente = nullptr;
    TBitBtn* pbUltimo = nullptr;
    TPageControl* PageControl1 = nullptr;
    TTabSheet* PaginaDocumentacionElectronica = nullptr;
    TTabSheet* PaginaDocumentacionAdjunta = nullptr;
    QTreeWidget* ListView1 = nullptr;
    QTreeWidget* ListView2 = nullptr;
    TMemo* MemoDescripcion = nullptr;
    TMemo* MemoDescripcion2 = nullptr;
    TBitBtn* pbEditar_Descripcion = nullptr;
    TBitBtn* pbEditar_Descripcion2 = nullptr;
    // The selected document: its title and location, or its name and kind.
    TLabel* lbDocumento = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem* TraspasarDocumento1 = nullptr;
    TPopupMenu* PopupMenu2 = nullptr;
    TBitBtn* pbMailing_EnviarEMail = nullptr;
    TBitBtn* pbRecord_Audio = nullptr;

    // The selection lists of each page: "title|location" and "IdObjeto|Nombre.TipoObjeto"
    // lines, sorted, without repeats; emptied whenever the lists are reloaded.
    QStringList ListaDocumentosSeleccionados;
    QStringList ListaDocumentosAdjuntosSeleccionados;

    // ---- The viewer of the selected link (first page) ----
    TPanel* PanelBrowser = nullptr;
    TPanel* Panel5 = nullptr;
    QScrollArea* ScrollBoxImagen = nullptr;
    QLabel* Imagen = nullptr;
    TSpeedButton* pbMaximizar_Stretch = nullptr;
    TPanel* ToolbarPDF = nullptr;
    QSpinBox* SpinEditPagina = nullptr;
    TLabel* LabelContadorPagina = nullptr;
    TBitBtn* pbAnterior_Pagina = nullptr;
    TBitBtn* pbSiguiente_Pagina = nullptr;
    QSpinBox* SpinEditZoom = nullptr;
    TBitBtn* pbAjustar2_ZoomToWidth = nullptr;
    TBitBtn* pbAjustar_ZoomToFit = nullptr;
    TBitBtn* pbImprimir_Documento = nullptr;
    TBitBtn* pbImprimir2_Pagina = nullptr;
    // Re-created for every link shown, so that nothing of the previous document stays loaded.
    TNavegadorIncrustado* WebBrowser = nullptr;
    QPdfView* FCtrl = nullptr;
    QPdfDocument* DocumentoPDF = nullptr;
    int ContadorPaginas = 0;

    // "Word", "Excel", "PowerPoint", "Pdf", "Img", "Audio": whether the name ends (upper
    // case, no dot needed) with one of the kind's extensions.
    static bool EsTipoArchivo(const QString& NombreArchivo, const QString& Tipo);
    // The identifier prefix of an attachment of that kind ("Archivo" for the rest).
    static QString PrefijoTipo(const QString& TipoObjeto);
    // The identifier the next attachment of that prefix gets, given the record's identifiers.
    static QString SiguienteIdObjeto(const QString& Prefijo, const QStringList& Existentes);

public slots:
    void MostrarListaDocumentos();
    // Sender pbAgregar: a file chosen in the open dialog; anything else does nothing.
    void AgregarDocumento(QObject* Sender, const QString& Parametros = {});
    // Stores a file as an attachment of the record and lists it; false when not stored.
    bool GuardarDocumentoAdjunto(const QString& TipoObjeto, const QString& Nombre,
                                 const QString& PathArchivo);
    void ActivarBotonesPagina();
    void pbAgregarClick(QObject* Sender = nullptr);
    void pbEliminarClick(QObject* Sender = nullptr);
    void pbAgregar2_CarpetaClick(QObject* Sender = nullptr);
    void pbWebClick(QObject* Sender = nullptr);
    void pbDownloadClick(QObject* Sender = nullptr);
    void pbEjecutarClick(QObject* Sender = nullptr);
    void pbEditar_DescripcionClick(QObject* Sender = nullptr);
    void pbEditar_Descripcion2Click(QObject* Sender = nullptr);
    void pbPrimeroClick(QObject* Sender = nullptr);
    void pbAnteriorClick(QObject* Sender = nullptr);
    void pbSiguienteClick(QObject* Sender = nullptr);
    void pbUltimoClick(QObject* Sender = nullptr);
    void TraspasarDocumento1Click(QObject* Sender = nullptr);

    // Shows the selected link in the viewer.
    void VisualizarDocumento();
    void SpinEditPaginaChange();
    void pbAnterior_PaginaClick(QObject* Sender = nullptr);
    void pbSiguiente_PaginaClick(QObject* Sender = nullptr);
    void SpinEditZoomChange();
    void pbAjustar2_ZoomToWidthClick(QObject* Sender = nullptr);
    void pbAjustar_ZoomToFitClick(QObject* Sender = nullptr);
    void pbImprimir_DocumentoClick(QObject* Sender = nullptr);
    void pbImprimir2_PaginaClick(QObject* Sender = nullptr);
    void pbMaximizar_StretchClick(QObject* Sender = nullptr);
    // Pages Desde..Hasta (0-based) of the PDF shown, each drawn over a whole sheet at the
    // printer's resolution; false when nothing could be drawn.
    bool ImprimirPaginasPDF(QPrinter& Impresora, int Desde, int Hasta);

    // Recording a voice note and adding it to the active page.
    void pbRecord_AudioClick(QObject* Sender = nullptr);
    // Selection lists and sending by e-mail (the active page's list).
    void pbMailing_EnviarEMailClick(QObject* Sender = nullptr);
    void EnviarDocumentosPorCorreo();
    void InicializarListaSeleccionados(QObject* Sender = nullptr);
    void AgregarAListaSeleccionados(QObject* Sender = nullptr);
    void VerListaSeleccionados(QObject* Sender = nullptr);
    void EnviarListaSeleccionados(QObject* Sender = nullptr);
    void EnviarDocumentoSeleccionado(QObject* Sender = nullptr);

private:
    void ConstruirControles();
    TBitBtn* Boton(const QString& Nombre, const QString& Texto, const QString& Pista,
                   void (TfGENEDOCE::*Accion)(QObject*));
    void ActualizarTitulos();
    bool EnPrimeraPagina() const;
    void CargarEnlaces();
    void CargarAdjuntos();
    void EnlaceSeleccionado(QTreeWidgetItem* Item);
    void AdjuntoSeleccionado(QTreeWidgetItem* Item);
    // Inserts a link; false (with the message) when it could not be stored.
    bool RegistrarEnlace(const QString& Titulo, const QString& Ubicacion,
                         const QString& Descripcion = {}, const QString& Opciones = {});
    bool EliminarEnlace(QTreeWidgetItem* Item, bool Silencioso);
    void Navegar(const QString& Condicion, const QString& Orden, const QString& MensajeFinal);
    QString Condicion() const;
    void AbrirEnEscritorio(const QString& Archivo);
    // The viewer area and the selection menus (built with the window).
    QWidget* ConstruirVisor();
    void ConstruirMenuSeleccion(TPopupMenu* Menu);
    void LimpiarVisor();
    void MostrarPDF(const QString& Archivo);
    void MostrarImagen(const QString& Archivo);
    // The file AgregarDocumento adds for Sender ("" when there is none or it was cancelled).
    QString ArchivoAAgregar(QObject* Sender, const QString& Parametros);
    // The selected item's selection line of the active page ("" when none is selected).
    QString LineaSeleccionada() const;
    QStringList& ListaPagina();
    // An attachment written to the private folder under its own name (for mailing or
    // opening); "" when it could not be written.
    QString ExtraerAdjunto(const QString& IdObjeto, const QString& NombreArchivo);
    QString DireccionDestinatario();
};

// Whether a file kind (extension without dot, any case) is a program or script that the
// desktop would run rather than show.
bool EsTipoEjecutable(const QString& Extension);
// A stored name reduced to a plain file name of the folder it is written to.
QString NombreArchivoSeguro(const QString& Nombre);
