#pragma once
// "Introducción de Pedidos de Cliente": the customer order's header in edits and tabs above, its
// lines in a grid below, the totals in the footer. The header's rules (number or series,
// customer defaults, checks, deletion) are those of TCabeceraPedido; the lines are checked,
// priced and posted by TLineasPedido, each post one transaction with what it causes; the
// order-wide actions (duplication, promotions, changes to all lines) are services of their own.
// The commands of windows not part of the program stay disabled until those windows are.

#include "core/dialogs/masters/VentanaDocumento.h"
#include "sales/orders/PagoTPVPedido.h"

#include <QColor>
#include <QHash>
#include <functional>
#include <memory>

class QLabel;
class TComboBox;
class TDBEdit;
class TDBLookupComboBox;
class TMDAlmacen;
class TMDFacturacion;
class TMDPedidos;
class TMenuItem;
class TPageControl;
class TCabeceraPedido;
class TLineasPedido;
class TMemo;
class TPagoTPVPedido;
class TConstructorFicha;
class TTabSheet;
class TXOQDBGrid;
class TfGENEVDET;
class TfPEDIIOFE;
class TfPEDILCNF;
class TImportacionTextoDocumentos;
struct TDetallePedido;

class TfPEDIPEDI : public TfDocumento
{
    Q_OBJECT
public:
    explicit TfPEDIPEDI(QWidget* parent = nullptr);
    ~TfPEDIPEDI() override;

    // ---- components ----
    QLabel* LabelNumeroRegistro = nullptr;
    TDBEdit* EditNumeroRegistro = nullptr;
    TDBEdit* EditFecha = nullptr;
    TDBEdit* EditCodigoCliente = nullptr;
    TDBEdit* EditSuPedido = nullptr;
    TDBEdit* EditPlazoEntrega = nullptr;
    // The order's global state (read-only).
    QLabel* EditEstado = nullptr;
    TPageControl* PageControl1 = nullptr;
    TXOQTable* Table2 = nullptr;
    TXOQDataSource* DataSource2 = nullptr;
    TXOQDBGrid* DBGrid1 = nullptr;
    QLabel* LabelSubtotal = nullptr;
    QLabel* LabelBaseImponible = nullptr;
    QLabel* LabelImpuestos = nullptr;
    QLabel* LabelTotalRegistro = nullptr;
    QPushButton* pbDuplicar = nullptr;
    // "Acceso a la Documentación Electrónica": its picture says whether the order has documents.
    QPushButton* pbDocumentacionElectronica = nullptr;
    QPushButton* pbWord = nullptr;
    QPushButton* pbBorrar_DocumentoWord = nullptr;
    // Payment by link through the bank's virtual point of sale: the request button, and the
    // page "TPV Virtual" (shown only for the payment method the gateway settings name) with the
    // request and payment dates, the status light and the last status answer.
    QPushButton* pbDinero_SolicitarPagoTPVVirtual = nullptr;
    TTabSheet* TabTPVVirtual = nullptr;
    QLabel* SemaforoTpvVirtual = nullptr;
    TMemo* MemoTPVVirtual = nullptr;
    QPushButton* pbAplicarPromociones = nullptr;
    // The orders with their lines to and from a text file ("PEDIDOS.TXT").
    QPushButton* pbImportar = nullptr;
    QPushButton* pbExportar = nullptr;
    // The order's currency, chosen among those of the currencies table ("Moneda").
    TDBLookupComboBox* EditCodigoMoneda = nullptr;
    TMenuItem* CambiarFechaEntrega1 = nullptr;
    TMenuItem* CambiarEstadoLineas1 = nullptr;
    // The commands that open other windows on the order, by the class they open.
    QHash<QString, QPushButton*> BotonesVentana;
    QHash<QString, TMenuItem*> MenusVentana;

    // ---- state ----
    int FormaPagoSerie = 0;
    QString ModalidadIVASerie;
    // The user's answer on whether a header change recalculates the lines ("SI", "NO", "").
    QString ForzadoRecalculoLineasPedido;

    TCabeceraPedido& Cabecera() { return *m_cabecera; }
    TLineasPedido& Lineas() { return *m_lineas; }
    TMDPedidos& Pedidos() { return *m_pedidos; }

    // Shows a detail viewer of a line (modally in the program; tests look at it instead).
    static std::function<void(TfGENEVDET*)> MostrarVisor;
    // The delivery-note lines that served the current line, and the purchase-order lines
    // bought for it. False when there is no line or the rows cannot be read.
    Q_INVOKABLE bool VerDetalleCantidadEnviada1Click(QObject* Sender = nullptr);
    Q_INVOKABLE bool VerDetallePedidoProveedor1Click(QObject* Sender = nullptr);
    // "Lanzar una Orden de Fabricación de la línea": after the line's checks and the user's
    // confirmation, production's launch window opens (by class name) with the line's request
    // as its properties and checks it at once.
    Q_INVOKABLE void LanzarunaOrdendeFabricacinconDilogo1Click(QObject* Sender = nullptr);

    // "Importar ofertas a cliente": the chosen quote lines into a new order (asked first) or the
    // order shown, by the quote import service; the skipped lines are reported and the window
    // moves to the order.
    Q_INVOKABLE void pbImportar2_OfertaClick(QObject* Sender = nullptr);
    // Shows the choice of quote lines (unset: modally); tests drive the window instead.
    std::function<void(TfPEDIIOFE& Seleccion)> MostrarSeleccionOfertas;

    // Writes the orders shown with their lines to a text file.
    Q_INVOKABLE void pbExportarClick(QObject* Sender = nullptr);
    // Reads orders with their lines from a text file: every row stored, the lines by the line
    // checks without their calculation (they keep the file's prices), then each order's eco-tax
    // lines, carriage, weight and state; all in one transaction, so that a file with a row
    // refused leaves nothing (the message names the row).
    Q_INVOKABLE void pbImportarClick(QObject* Sender = nullptr);
    // A received Zove Net order file, picked in the documents folder, as a new order, which the
    // window then shows. The exchange installs the import (the order's number, or 0 once it has
    // said why); unset, the button is disabled.
    QPushButton* pbImportar3_ZOVENET = nullptr;
    static std::function<int(const QString& Fichero)>& ImportarPedidoZoveNet();
    Q_INVOKABLE void pbImportar3_ZOVENETClick(QObject* Sender = nullptr);

    // The confirmation listing of the order shown (the user needs its right): with the print
    // dialog it opens with the order, its customer and date as its ranges; directly it prints
    // them at once and closes.
    QPushButton* pbImprimir2 = nullptr;
    Q_INVOKABLE void pbImprimir_ConDialogoClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbImprimir2Click(QObject* Sender = nullptr);
    // Shows the confirmation listing made for the order (unset: shown; it frees itself as it
    // closes); tests look at it instead.
    std::function<void(TfPEDILCNF* Listado)> MostrarConfirmacion;
    // Mails the confirmation of the order shown to its customer as a PDF (the user needs the
    // confirmation listing's right); why it did not leave is shown.
    QPushButton* pbMailing_EnviarEMail = nullptr;
    Q_INVOKABLE void pbMailing_EnviarEMailClick(QObject* Sender = nullptr);

    // Opens another area's window on the order (tests watch it); unset: by class name.
    std::function<void(const QString& Clase, int NumeroRegistro)> AbrirVentanaPedido;
    // What a window opened by class name is given as its properties: the order (NumeroRegistro,
    // CodigoCliente, Fecha); the EDI order response also the typed range of exactly this order,
    // the FTP mailbox its page "PagORDRSP"; the component
    // availability the current line's article, its route (by the line's version) and quantity
    // (empty without a line with an article: nothing is opened).
    QVariantMap PresetVentana(const QString& Clase) const;

    // ---- commands ----
    Q_INVOKABLE void AgregarClick(QObject* Sender = nullptr);
    // Deletes the order shown with its lines, by the order deletion service (asked, refused for
    // a served order, one transaction of its own).
    Q_INVOKABLE void Eliminar1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void pbDuplicarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbAplicarPromocionesClick(QObject* Sender = nullptr);
    Q_INVOKABLE void CambiarFechaEntrega1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void CambiarEstadoLineas1Click(QObject* Sender = nullptr);
    // The order's attached Word document: created from its template or opened; deleted after
    // "¿Desea eliminar el documento adjunto definitivamente?".
    Q_INVOKABLE void pbWordClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbBorrar_DocumentoWordClick(QObject* Sender = nullptr);
    // Asks the gateway to e-mail the customer a link to pay the order shown; when sent, the
    // page "TPV Virtual" comes forward with the request's status.
    Q_INVOKABLE void pbDinero_SolicitarPagoTPVVirtualClick(QObject* Sender = nullptr);
    // The lines grid back to its designed layout (the user's saved one deleted).
    Q_INVOKABLE void RestaurarConfiguracinOriginalRejilla1Click(QObject* Sender = nullptr);
    // The colour of the status light (its property "Color" also names it).
    static QColor ColorSemaforo(TSemaforoTPVVirtual Semaforo);
    TPagoTPVPedido& PagoTPV() { return *m_pagoTPV; }
    // Leaving the customer field: the customer's defaults. True when the customer exists.
    bool SalirCliente();
    // Leaving "Plazo" while a new order is written: the lines grid is next.
    void EditPlazoEntregaExit();
    // A currency chosen in the list: its rate is in the header (taken as the code changed), and
    // an order being edited is saved at once, so that the totals follow (a new order is saved
    // by its own confirmation).
    void EditCodigoMonedaClick();
    // F2 or a double click on a header box: the search of its table fills it (the customer's
    // code, or one of the customer's shipping addresses).
    Q_INVOKABLE void BuscarDatosDBEdit(QObject* Sender);
    void BuscarCampoCabecera(const QString& Campo);
    // The checks and calculation of the line being edited as a grid cell is left (Campo: the
    // cell's field); its results are written into the line. False (after the message) when the
    // cell's value is refused.
    bool ComprobarCelda(const QString& Campo) override;
    // After "SI" to the lot-optimal question of a new line's article: asks the total quantity;
    // a whole number drops the line being typed and writes the article's lines split in optimal
    // lots. True when the lines were written.
    bool PedirCantidadLoteOptimo(const QString& CodigoArticulo);
    // The article for which the lot-optimal question was answered "NO" on the new line.
    QString CodigoArticuloAnterior;
    bool GrabarLinea() override;
    bool EliminarLineaActual() override;
    // How a grid row is drawn: by its line's state, partly served or promoted, and generated
    // lines on pale green.
    QString ClaseLinea(int FilaVista) const;
    // The text colour of a class of line (invalid: the grid's own).
    static QColor ColorTexto(const QString& Clase);
    // The quantity still to ship of a row's line (read once per line shown).
    double PendienteEnviarLinea(int FilaVista) const;
    // The quantity of a row as shown: with the article's unit (sales unit unless orders keep the
    // measuring unit), read once per article and quantity.
    QString TextoCantidadLinea(int FilaVista) const;
    TMDAlmacen& Almacen() { return *m_almacen; }
    // Enables the commands whose windows are part of the program and whose part in this window
    // is built.
    void AplicarVentanasRegistradas();

protected:
    QVariantMap ValoresNuevaFila() const override;
    bool ClaveNumerada() const override;
    bool ComprobarFila() override;
    bool EliminarRegistroMultiple() override;
    QString PreguntaEliminacionMultiple() const override;
    bool SeriesActivas() const override;
    bool NumeroDeSerie(const QString& Serie, int& Numero, QString& Error) override;
    QString ComprobarNumeroDocumento(qint64 Numero) const override;
    void AntesDeEditarCabecera(TDataSet* DataSet) override;
    void DespuesDeGrabarCabecera(TDataSet* DataSet) override;
    void CabeceraMostrada() override;
    void CampoCabeceraCambiado(TField* Campo) override;
    QList<QPair<QString, QString>> DireccionesEnvio(int CodigoCliente) override;
    QVariantMap DatosDireccionEnvio(int CodigoCliente, const QString& CodigoDireccion) override;
    void NuevaLinea(TDataSet* DataSet) override;
    // Available, shipped and pending figures of the current line's article.
    QHash<QString, QString> CifrasStocksLinea() override;
    void AntesDeEditarLinea(TDataSet* DataSet) override;
    void LineaTerminada() override;
    TTotalesDocumento TotalesDocumento(int Numero) override;
    // The header's searches ask the stock module's record search.
    QVariant BuscarRegistroCabecera(const QString& Tabla, const QString& Filtro) override;
    void ClienteBuscado() override;

private:
    void CrearCabecera();
    void CrearPaginas();
    void CrearLineas();
    void CrearPie();
    void CrearComandos();
    void CrearMenus();
    void CrearBotonDisponibilidad();
    void CrearPaginaTPV(TConstructorFicha& Ficha);
    // The page's light and whether the page shows, for the order shown.
    void MostrarPaginaTPV();
    // The status of the order's request, as the page comes into sight.
    void ConsultarPagoTPV();
    void MostrarEstado();
    void AbrirVentana(const QString& Clase);
    void ImprimirConfirmacion(bool Directa);
    void ComprobarLineaImportada(TImportacionTextoDocumentos& Importacion, TDataSet* DataSet);
    // The launch of a manufacturing order for the current line through the launch window.
    void LanzarOrdenFabricacion();
    // The variable structure of the current line, modally.
    void AbrirEstructuraVariable(int NumeroRegistro);
    bool VerDetalleLinea(TDetallePedido (*Detalle)(int NumeroRegistro, int Linea));
    // After a line is saved (typed, split in optimal lots or imported from a quote): the offer
    // to keep its conditions as the customer's specification of its article.
    void OfrecerEspecificacion(int NumeroRegistro, int Linea);
    int LineaActual() const;
    int PedidoActual() const;
    bool CambioAfectaLineas(const QVariantMap& Cabecera) const;
    QVariantMap ValoresCabecera() const;

    std::unique_ptr<TMDFacturacion> m_facturacionPropia;
    TMDFacturacion* m_facturacion = nullptr;
    std::unique_ptr<TMDAlmacen> m_almacenPropio;
    TMDAlmacen* m_almacen = nullptr;
    mutable QHash<QString, QString> m_textosCantidad;
    mutable QString m_modoCantidad;
    std::unique_ptr<TMDPedidos> m_pedidosPropio;
    TMDPedidos* m_pedidos = nullptr;
    std::unique_ptr<TCabeceraPedido> m_cabecera;
    std::unique_ptr<TLineasPedido> m_lineas;
    std::unique_ptr<TPagoTPVPedido> m_pagoTPV;
    QVariantMap m_anterior;
    QVariantMap m_lineaAnterior;
    // Pending quantities by line, read for the lines of the order shown.
    mutable QHash<int, double> m_pendientes;
    mutable int m_pendientesPedido = -1;
};
