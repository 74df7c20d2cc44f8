#pragma once
// "Introducción de Albaranes": the delivery note's header in edits and tabs above, its lines in
// a grid below, the totals in the footer. The header is saved through the record window's
// transaction (a change that affects the lines re-posts them inside it); every line is posted
// or deleted by the delivery-note services in a transaction of its own, with its movements.
// Invoiced notes are closed except for their remarks, transport data and the extended
// description of a line, each changed through its own command.

#include "sales/deliverynotes/ServicioAlbaranes.h"
#include "core/dialogs/masters/VentanaDocumento.h"

#include <QHash>
#include <functional>
#include <memory>

class QLabel;
class QModelIndex;
class TComboBox;
class TDBEdit;
class TDBLookupComboBox;
class TDBMemo;
class TMenuItem;
class TPageControl;
class TTabSheet;
class TPopupMenu;
class TXOQDBGrid;

class TfFACTALBA : public TfDocumento
{
    Q_OBJECT
public:
    explicit TfFACTALBA(QWidget* parent = nullptr);
    ~TfFACTALBA() override;

    // ---- components ----
    QLabel* LabelNumeroAlbaran = nullptr;
    TDBEdit* EditNumeroAlbaran = nullptr;
    TDBEdit* EditFecha = nullptr;
    TDBEdit* EditCodigoCliente = nullptr;
    TDBEdit* EditSuPedido = nullptr;
    TPageControl* PageControl1 = nullptr;
    TXOQTable* Table2 = nullptr;
    TXOQDataSource* DataSource2 = nullptr;
    TXOQDBGrid* DBGrid1 = nullptr;
    QLabel* LabelSubtotal = nullptr;
    QLabel* LabelBaseImponible = nullptr;
    QLabel* LabelImpuestos = nullptr;
    QLabel* LabelTotalAlbaran = nullptr;
    TPopupMenu* MenuObservaciones = nullptr;
    TMenuItem* ModificarObservaciones = nullptr;
    TMenuItem* ModificarDatosdeTransporte = nullptr;
    TMenuItem* ModificarDescripcionAmpliada = nullptr;
    // "Activar/Desactivar la comprobación dinámica de Inspecciones Pendientes".
    QPushButton* pbInspeccionesPendientes = nullptr;
    QPushButton* pbImprimir5_CertificadosCalidad = nullptr;
    // The issuing warehouse new lines start with (not a column of the note).
    TComboBox* EditCodigoAlmacenSalida = nullptr;
    // The "Stocks" tab: the current line's article.
    QLabel* LabelDisponible = nullptr;
    QLabel* LabelPteEnviar = nullptr;
    QLabel* LabelPteRecibir = nullptr;

    // ---- state ----
    int FormaPagoSerie = 0;
    QString ModalidadIVASerie;
    // The user's answer on whether a header change recalculates the lines ("SI", "NO", "").
    QString ForzadoRecalculoLineasAlbaran;
    bool ModificandoObservaciones = false;
    TServicioAlbaranes& Servicio() { return *m_servicio; }

    // Edits a memo text under a title (the text viewer unless a test sets it); null: cancelled.
    std::function<QVariant(const QString& Titulo, const QString& Texto)> EditarTexto;
    // Shows a memo text read-only under a title (the text viewer unless a test sets it).
    std::function<void(const QString& Titulo, const QString& Texto)> MostrarTexto;
    // Edits Name=Value lines (the record editor unless a test sets it); null: cancelled.
    std::function<QVariant(const QString& Plantilla, const QString& Lineas, const QString& Opciones,
                           const QString& Titulo)>
        EditarLineas;

    // Hands the quality-certificate listing its document lines, traceability references and
    // lots (the listing window by name unless a test sets it; skipped while it is not part of
    // the program or the user may not open it).
    std::function<void(const QString& Lineas, const QString& Referencias, const QString& Lotes)>
        EmitirCertificadosCalidad;

    // ---- commands ----
    Q_INVOKABLE void AgregarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void ModificarObservacionesClick(QObject* Sender = nullptr);
    Q_INVOKABLE void ModificarDatosdeTransporteClick(QObject* Sender = nullptr);
    Q_INVOKABLE void ModificarDescripcionAmpliadaClick(QObject* Sender = nullptr);
    // Leaving the customer field: the customer's defaults. True when the customer exists.
    bool SalirCliente();
    // Posts the line being edited through the services; false (after the message) when it
    // was not saved.
    bool GrabarLinea() override;
    // Ctrl+Delete in the grid: asks and deletes the current line.
    bool EliminarLineaActual() override;
    // The quantity of a line as shown: with the article's sales unit (read once per article).
    QString TextoCantidad(const QString& CodigoArticulo, double Cantidad);
    // How a grid row is drawn: "Facturada" (red), "Ecotasa" (money green) or plain.
    QString ClaseLinea(int FilaVista) const;
    // Whether the remark and transport commands of invoiced notes apply now.
    bool AlbaranFacturado();

    // ---- line and header helpers (TfFACTALBAAyudas.cpp) ----
    // The checks of the line being edited for a grid column (empty: all, as on the post); the
    // notices and failures are shown. True when the line may go on.
    bool ComprobarColumna(const QString& Columna);
    // The version pick list of the current line's article.
    void CargarVersionesArticulo();
    // The stock figures of the current line's article on the "Stocks" tab.
    void MostrarStocksArticulo();
    // The lots the current line may take its quantity from: one chosen fills the line, several
    // replace it by one line per lot.
    bool SeleccionarNumerosLote();
    // Double-click on a grid cell: the search of its column (article or work order, warehouse,
    // location) or the lot choice.
    void DBGrid1DblClick();
    // The "..." button of the extended description: edited on an open line, shown on an
    // invoiced one.
    void DBGrid1EditButtonClick();
    // Double-click on a header field: the search of its table fills it.
    void BuscarDatosDBEdit(const QString& Campo);
    // Choosing a currency: the note takes its rate (risk, invoicing and commissions use the
    // rate stored on the note) and a note being edited is saved.
    void EditCodigoMonedaClick();
    // Double-click on the EDI memo: its Name=Value lines in the record editor.
    void EditDatosEDIDblClick();
    Q_INVOKABLE void pbImprimir5_CertificadosCalidadClick(QObject* Sender = nullptr);

    // "Acceso a la Documentación Electrónica" on the tool bar; its picture follows the note.
    QPushButton* pbDocumentacionElectronica = nullptr;

    // ---- import of pending order lines (ImportacionPedidosAlbaran.cpp) ----
    Q_INVOKABLE void pbImportar2_PedidoClick(QObject* Sender = nullptr);
    bool EsNuevoAlbaran = false;
    QString SerieAnterior;
    QString ModalidadPorDefectoImportacionPedidos;
    // Shows the selection dialog (its modal run unless a test sets it); true when lines were chosen.
    std::function<bool(class TfFACTIPED& Dialogo)> MostrarSeleccionPedidos;

    // ---- import of service notices (ImportacionAvisosAlbaran.cpp) ----
    Q_INVOKABLE void pbImportar3_AvisosSATClick(QObject* Sender = nullptr);
    // Shows the notice dialog (its modal run unless a test sets it); true when notices were marked.
    std::function<bool(class TfGSATIAVI& Dialogo)> MostrarSeleccionAvisos;

    // ---- import of a work order (ImportacionOrdenTrabajoAlbaran.cpp) ----
    Q_INVOKABLE void ImportarunaOrdendeTrabajo1Click(QObject* Sender = nullptr);
    // Chooses the work order (the record search unless a test sets it); null: none.
    std::function<QVariant()> ElegirOrdenTrabajo;
    // Shows the valuation proposal (its modal run unless a test sets it); true when accepted.
    std::function<bool(class TfFactpvot& Propuesta)> MostrarPropuesta;

    // ---- commands on the whole note (TfFACTALBAComandos.cpp) ----
    Q_INVOKABLE void pbImprimir3_FacturarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbAgregar2_ComponentesClick(QObject* Sender = nullptr);
    // Duplicate (plain or negative): asks date and time, then the series or the number.
    void DuplicarAlbaran(bool Negativo);
    // Asks a text (a dialog unless a test sets it); null: cancelled.
    std::function<QVariant(const QString& Texto, const QString& Defecto)> PedirTextoComando;
    // The rectifying series the user picks (the series search unless a test sets it).
    std::function<QVariant()> ElegirSerieRectificativa;
    // What follows an invoice written now; unset: FacturaHechaAhora.
    std::function<void(int NumeroFactura)> DespuesDeFacturarAhora;
    // Opens another area's window on the note (tests watch it); unset: by class name.
    std::function<void(const QString& Clase, int NumeroAlbaran)> AbrirVentanaAlbaran;
    int UltimaFacturaAhora = 0;

    // ---- commands handing the note to other windows and services (TfFACTALBABarra.cpp) ----
    Q_INVOKABLE void pbEnviar_ZNEClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbMailing_EnviarEMailClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbGenerar_RecibosClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbExportarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbImportarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pb_DuZUClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbTransportar_GenerarExpedicionTransporteClick(QObject* Sender = nullptr);
    // After an invoice written now: e-mailed when the customer's instruction asks for it (and
    // marked sent only once it left), otherwise the invoice listing on it.
    void FacturaHechaAhora(int NumeroFactura);
    // Opens the invoice listing on one invoice (installed by the invoices area; unset: nothing).
    static std::function<void(int NumeroFactura, int CodigoCliente, const QDate& Fecha)>& ListadoFacturaAhora();
    // Shows a dialog of a command modally (its exec unless a test answers for the user).
    std::function<int(class QDialog& Dialogo)> MostrarDialogo;
    // The carrier web services of the shipment dialog (the program's when null).
    std::shared_ptr<class TServiciosTransportista> ServiciosTransportista;
    // The road-transport window the DuZU command opened or found.
    class TfFACTFDCA* VentanaDuZU();

protected:
    QVariantMap ValoresNuevaFila() const override;
    bool ClaveNumerada() const override;
    bool ComprobarFila() override;
    QString MotivoNoEliminar() override;
    bool EliminarDependientes() override;
    QString PreguntaEliminacionMultiple() const override;
    bool SeriesActivas() const override;
    bool NumeroDeSerie(const QString& Serie, int& Numero, QString& Error) override;
    void AntesDeEditarCabecera(TDataSet* DataSet) override;
    // Inside the save's transaction: see the definition.
    void DespuesDeGrabarCabecera(TDataSet* DataSet) override;
    void CabeceraMostrada() override;
    void CampoCabeceraCambiado(TField* Campo) override;
    QList<QPair<QString, QString>> DireccionesEnvio(int CodigoCliente) override;
    QVariantMap DatosDireccionEnvio(int CodigoCliente, const QString& CodigoDireccion) override;
    void NuevaLinea(TDataSet* DataSet) override;
    void AntesDeEditarLinea(TDataSet* DataSet) override;
    void AntesDeInsertarLinea(TDataSet* DataSet) override;
    void LineaTerminada() override { m_lineaAnterior.clear(); }
    TTotalesDocumento TotalesDocumento(int Numero) override;

private:
    void CrearComandos();
    bool EnEdicionCabeceraOLinea() const;
    int AlbaranActual() const;
    void AbrirDelAlbaran(const char* Clase);
    void CrearComandosBarra();
    void MarcarDuZU();
    // ---- text import (TfFACTALBABarra.cpp) ----
    // Runs the record exchange's import with the window's rows routed through the note's
    // rules; true when every row of the file was stored (the caller then keeps them).
    bool ImportarTexto(QString& Error);
    void AntesDeGrabarLineaImportada(TDataSet* DataSet);
    int m_albaranImportado = 0;          // the note the file's next line rows belong to
    QList<int> m_albaranesImportados;    // the notes stored by the import, in order
    int m_filasImportadas = 0;           // the file's rows stored so far
    std::unique_ptr<class TComandosAlbaran> m_comandos;
    void CrearCabecera();
    void CrearPaginas();
    void CrearLineas();
    void CrearPie();
    void CrearMenus();
    void CrearAyudas();
    void AplicarParametros();
    void SalirPais();
    void ColumnaCambiada(const QModelIndex& Actual, const QModelIndex& Anterior);
    bool MostrarComprobacion(const TComprobacionLinea& Comprobacion);
    QString CampoColumna(int Columna) const;
    TTabSheet* m_paginaStocks = nullptr;
    TTabSheet* m_paginaAlmacen = nullptr;
    QHash<QString, QWidget*> m_controlesFicha;
    QVariantMap ValoresLinea() const;
    // The line's calculated order reference ("SuPedido"), from the order it comes from.
    void CalcularSuPedido(TDataSet* DataSet);
    QVariantMap ValoresCabecera() const;
    void CalcularLinea(QVariantMap& Linea, const QVariantMap& Cabecera);
    bool NumeroImportacionPedidos(int& Numero);
    class TImportacionPedidos ImportacionPedidos();
    void CrearComandosImportacion();
    void AgregarImportacionOrdenTrabajo(TPopupMenu* Menu);
    QVariant FechaTerminacionOrden(int NumeroOrden, const QString& Defecto);

    std::unique_ptr<TMDFacturacion> m_facturacionPropia;
    std::unique_ptr<TMDAlmacen> m_almacenPropio;
    std::unique_ptr<TServicioAlbaranes> m_servicio;
    TMDFacturacion* m_facturacion = nullptr;
    TMDAlmacen* m_almacen = nullptr;
    QVariantMap m_anterior;
    QVariantMap m_lineaAnterior;
    bool m_congelando = false;
};
