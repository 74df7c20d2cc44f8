#pragma once
// "Introducción de Ofertas a Clientes": the customer quote's header in edits and tabs above, its
// lines in a grid below, the totals in the footer. The quote's rules (numbering, global state,
// totals, the line checks and prices, insertion before a line, deletions, denial, eco-tax
// lines) are those of the quote data module and its line service; the window shows, asks and
// calls them. The commands of windows not yet part of the program stay disabled.

#include "core/dialogs/masters/VentanaDocumento.h"
#include "sales/quotes/LanzamientoOferta.h"
#include "sales/quotes/LineasOferta.h"

#include <QColor>
#include <QHash>
#include <functional>
#include <memory>

class QLabel;
class TImportacionTextoDocumentos;
class TComboBox;
class TDBEdit;
class TDBLookupComboBox;
class TDataSource;
class TMDAlmacen;
class TMenuItem;
class TMDFacturacion;
class TMDOfertas;
class TMDPedidos;
class TCabeceraOferta;
class TCabeceraPedido;
class TPageControl;
class TPanelRutaAuxiliar;
class TTabSheet;
class TXOQDBGrid;

class TfOCLIOFER : public TfDocumento
{
    Q_OBJECT
public:
    explicit TfOCLIOFER(QWidget* parent = nullptr);
    ~TfOCLIOFER() override;

    // ---- components ----
    QLabel* LabelNumeroOferta = nullptr;
    TDBEdit* EditNumeroOferta = nullptr;
    TDBEdit* EditFechaSolicitud = nullptr;
    TDBEdit* EditFechaOferta = nullptr;
    TDBEdit* EditFechaValidez = nullptr;
    TDBEdit* EditCodigoCliente = nullptr;
    TDBEdit* EditSuReferencia = nullptr;
    TDBEdit* EditEstadoGlobal = nullptr;
    TDBEdit* EditNumeroOfertaOrigen = nullptr;
    QLabel* EditNumeroOfertaSustituta = nullptr;
    QLabel* EditDescripcionFPago = nullptr;
    TPageControl* PageControl1 = nullptr;
    TTabSheet* TabStocks = nullptr;
    TTabSheet* TabMargenes = nullptr;
    QLabel* EditDisponible = nullptr;
    QLabel* EditStock = nullptr;
    QLabel* EditPteEnviar = nullptr;
    QLabel* EditPteRecibir = nullptr;
    QLabel* EditPteFabricar = nullptr;
    // The quote's currency, chosen among those of the currencies table ("Moneda").
    TDBLookupComboBox* EditCodigoMoneda = nullptr;
    // The payment terms, chosen among those of the payment-terms table by their description.
    TDBLookupComboBox* EditCodigoFPago = nullptr;
    QLabel* EditDescripcionMargen = nullptr;
    QLabel* EditTotalMargen = nullptr;
    // The place of the current line's auxiliary routing (its editing comes with the routing
    // tools), shown only where auxiliary routings are in use.
    QWidget* PanelRutaAuxiliar = nullptr;
    // The editing of that routing, where auxiliary routings are in use.
    TPanelRutaAuxiliar* PanelRuta = nullptr;
    QPushButton* pbDuplicar = nullptr;
    TXOQTable* Table2 = nullptr;
    TXOQDataSource* DataSource2 = nullptr;
    TXOQDBGrid* DBGrid1 = nullptr;
    QLabel* LabelSubtotal = nullptr;
    QLabel* LabelBaseImponible = nullptr;
    QLabel* LabelImpuestos = nullptr;
    QLabel* LabelTotalOferta = nullptr;
    QPushButton* pbRechazar_DenegarLineas = nullptr;
    QPushButton* pbEnviar_ZNE = nullptr;
    QPushButton* pbExportar = nullptr;
    QPushButton* pbImportar = nullptr;
    QPushButton* pbWord_RevisarDocumento = nullptr;
    QPushButton* pbBorrar_DocumentoWord = nullptr;
    QPushButton* pbMailing_EnviarEMail = nullptr;
    QPushButton* pbExcel_Exportar = nullptr;
    // The quote's attached documents; its picture says whether the quote shown has any.
    QPushButton* pbDocumentacionElectronica = nullptr;
    QPushButton* pbVer_HistorialRevisionesOferta = nullptr;
    QPushButton* pbImprimir2_DocumentosRutasAuxiliares = nullptr;
    // The lines grid's pop-up menu.
    TMenuItem* ActualizarPrecioCosto1 = nullptr;
    TMenuItem* RestaurarConfiguracionRejilla1 = nullptr;
    TMenuItem* SeleccionMultiple1 = nullptr;
    TMenuItem* LanzarPedidoOrdenes1 = nullptr;
    // The commands that open other windows on the quote, by the class they open.
    QHash<QString, QPushButton*> BotonesVentana;

    // ---- state ----
    int FormaPagoSerie = 0;
    QString ModalidadIVASerie;
    // The launch's two answers (extended descriptions to the articles, document links to the
    // order), asked at the first launch and kept while the window is open.
    TRespuestasLanzamiento RespuestasLanzamiento;

    TMDOfertas& Ofertas() { return *m_ofertas; }

    // Opens another area's window on the quote (tests watch it); unset: by class name.
    std::function<void(const QString& Clase, int NumeroOferta)> AbrirVentanaOferta;

    // ---- commands ----
    Q_INVOKABLE void AgregarClick(QObject* Sender = nullptr);
    // Denies the requested and offered lines of the quote (the line service asks first).
    Q_INVOKABLE void pbRechazar_DenegarLineasClick(QObject* Sender = nullptr);
    // Deletes the quote shown with its lines, routings and margins (asked; one transaction).
    Q_INVOKABLE void Eliminar1Click(QObject* Sender = nullptr);
    // Sends the quote to the Zove Net platform through the sales engine's hook.
    Q_INVOKABLE void pbEnviar_ZNEClick(QObject* Sender = nullptr);
    // The quote's attached Word document: created or opened, and deleted after asking.
    Q_INVOKABLE void pbWord_RevisarDocumentoClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbBorrar_DocumentoWordClick(QObject* Sender = nullptr);
    // The quotes with their lines to the text file "OFERTAS.TXT".
    Q_INVOKABLE void pbExportarClick(QObject* Sender = nullptr);
    // Quotes with their lines from such a file, all or none: the lines pass the line checks,
    // each quote's figures follow, and a row refused leaves nothing written, naming the row.
    Q_INVOKABLE void pbImportarClick(QObject* Sender = nullptr);
    // Copies the quote shown into a new one, plain or as its revision, and shows the copy.
    Q_INVOKABLE void pbDuplicarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbMailing_EnviarEMailClick(QObject* Sender = nullptr);
    // The quote shown as a formatted Excel workbook (a file chosen by the user; an existing one
    // only replaced when the user says so), then offered to be opened.
    Q_INVOKABLE void pbExcel_ExportarClick(QObject* Sender = nullptr);
    // The quote's margins window (modal), which offers the margin lines of the margin code when
    // the quote has none; nothing without a margin code. The totals follow it.
    void AccesoMargenesOferta();
    // The quote document listing (when the user may open it), given through its options the
    // quote shown as each of its ranges: number, customer, agent, account manager and date.
    void ImprimirDocumentoOferta();
    // "Actualizar el Precio Costo de la Línea": a line priced at its routing's cost takes the
    // routing's unit cost for its quantity (0 once the routing is deleted) and is posted.
    void ActualizarPrecioCostoLinea(bool SinRuta = false);
    // Leaving the customer field: the customer's defaults. True when the customer exists.
    bool SalirCliente();
    // Entering or leaving the quote date: empty dates become today and the validity follows.
    void SalirFechaOferta();
    // The checks and calculation of the line being edited as a grid cell is left (Campo: the
    // cell's field); its results are written into the line. False (after the message) when the
    // cell's value is refused.
    bool ComprobarCelda(const QString& Campo) override;
    bool GrabarLinea() override;
    bool EliminarLineaActual() override;
    // Insert key in the grid: the current line and those after it move one number up and a
    // new line starts in its place, unless the line service refuses.
    bool InsertarLineaAntes();
    TLineasOferta& Lineas() { return *m_lineas; }
    // The denial reason can be typed only on a denied line.
    void AplicarEstadoLinea();
    // The text colour of a line state (invalid: the grid's own).
    static QColor ColorEstado(const QString& Estado);
    // Whether the row's cost differs from its routing's current unit cost (worked out once per
    // change of the line, not per paint).
    bool CosteDistintoRuta(int FilaVista) const;
    // The per-line values read for the quote shown: routing, margin description, documents
    // and denial reason. ConsultasCalculados counts the statements that read them.
    int ConsultasCalculados() const { return m_consultasCalculados; }
    // A line priced from its routing ("Costo") takes the routing's current unit cost; its
    // price follows, and the line is left in edit for the user to save.
    Q_INVOKABLE void ActualizarPrecioCosto1Click(QObject* Sender = nullptr);
    // Gives up the user's saved layout of the lines grid.
    Q_INVOKABLE void RestaurarConfiguracionRejilla1Click(QObject* Sender = nullptr);
    // Multiple selection of lines on or off.
    Q_INVOKABLE void SeleccionMultiple1Click(QObject* Sender = nullptr);
    // "Lanzar Pedido y Órdenes de Fabricación de las Líneas Seleccionadas": one new order from
    // the selected lines (the current one when none is), a manufacturing order per line asked
    // of production, and the orders launched offered to production's document listing.
    // Enabled once production's service is in the program.
    Q_INVOKABLE void LanzarPedidoYOdenesClick(QObject* Sender = nullptr);
    // The lines the launch takes: the selected ones in the grid's order, else the current one.
    QList<int> LineasLanzamiento();
    // A currency chosen: its exchange rate into the header, which is saved when it was being
    // edited (a new quote is saved by its own confirmation); the price titles follow.
    void EditCodigoMonedaClick();
    // The revision history of the quote's chain (the quote query's window, on the chain's first
    // quote), or the message that the quote has no revisions.
    Q_INVOKABLE void pbVer_HistorialRevisionesOfertaClick(QObject* Sender = nullptr);
    // The route sheets of the quote's auxiliary routings, of the whole quote or of the current
    // line as the user answers (the route-sheet listing's window).
    Q_INVOKABLE void pbImprimir2_DocumentosRutasAuxiliaresClick(QObject* Sender = nullptr);
    // Enables the commands whose windows are part of the program.
    void AplicarVentanasRegistradas();

protected:
    // The routing rows of the line being typed: the window's Conforme posts them.
    bool EditandoDetalle() const override;
    bool GrabarDetalle() override;
    QVariantMap ValoresNuevaFila() const override;
    bool ClaveNumerada() const override;
    bool ComprobarFila() override;
    bool SeriesActivas() const override;
    bool NumeroDeSerie(const QString& Serie, int& Numero, QString& Error) override;
    QString PreguntaEliminacionMultiple() const override;
    bool EliminarRegistroMultiple() override;
    void DespuesDeGrabarCabecera(TDataSet* DataSet) override;
    void NuevaLinea(TDataSet* DataSet) override;
    void AntesDeEditarLinea(TDataSet* DataSet) override;
    void LineaTerminada() override;
    void CabeceraMostrada() override;
    // Another currency renames the price and amount columns.
    void CampoCabeceraCambiado(TField* Campo) override;
    TTotalesDocumento TotalesDocumento(int Numero) override;
    // Available, stock and pending figures of the current line's article.
    QHash<QString, QString> CifrasStocksLinea() override;
    // The header's searches ask the stock module's record search.
    QVariant BuscarRegistroCabecera(const QString& Tabla, const QString& Filtro) override;
    void ClienteBuscado() override;

private:
    void CrearCabecera();
    TPanelRutaAuxiliar* CrearPanelRuta();
    void CrearPaginas();
    void PaginaStocksOferta();
    void CrearLineas();
    void CrearPie();
    void AplicarColumnasVisibles();
    void CrearComandos();
    void CrearMenus();
    // The lines grid's pop-up menu, and the user's layout of the grid applied and kept.
    void CrearMenuLineas();
    // Under version control, the Version column's pick list: the other versions of the current
    // line's article (left as it was when the article has none).
    void CargarVersionesArticulo();
    // How the look-ups list their tables: payment terms and carriers by their second index,
    // the margins of quotes only.
    void PrepararListasConsulta();
    void ConectarEdicionLineas();
    void OfrecerEspecificacion(int Linea);
    void MostrarMensajes(const QStringList& Errores, const QStringList& Avisos);
    // The customer's shipping addresses, as the orders read them.
    QList<QPair<QString, QString>> DireccionesEnvio(int CodigoCliente) override;
    QVariantMap DatosDireccionEnvio(int CodigoCliente, const QString& CodigoDireccion) override;
    void MostrarCabecera();
    void AbrirVentana(const QString& Clase);
    // Another area's window by class, given these properties (AbrirVentanaOferta when set).
    void MostrarVentanaOferta(const QString& Clase, const QVariantMap& Propiedades);
    // The viewers' buttons: pending quantities, revision history, route sheets.
    void CrearVisores();
    // The article of the current line, or of the line being typed ("" when none).
    QString ArticuloLineaActual() const;
    void CalcularLinea(TDataSet* DataSet);
    void LeerCalculados() const;
    void OlvidarLineas();
    // A quote parameter (PARAOCLI) by one of the window's own column names.
    QString ParametroOfertas(const QString& Campo) const;
    // The sum of the quote's own margin lines (0 without a margin code).
    double ImporteMargenes(int Numero) const;
    int OfertaActual() const;
    int LineaActual() const;
    // The text import inside its transaction; false with the reason when a row was refused.
    void ComprobarLineaImportada(TImportacionTextoDocumentos& Importacion, TDataSet* DataSet);

    std::unique_ptr<TMDFacturacion> m_facturacionPropia;
    TMDFacturacion* m_facturacion = nullptr;
    std::unique_ptr<TMDAlmacen> m_almacenPropio;
    TMDAlmacen* m_almacen = nullptr;
    std::unique_ptr<TMDOfertas> m_ofertasPropio;
    TMDOfertas* m_ofertas = nullptr;
    std::unique_ptr<TMDPedidos> m_pedidos;
    std::unique_ptr<TCabeceraPedido> m_cabeceraPedido;
    std::unique_ptr<TCabeceraOferta> m_cabecera;
    std::unique_ptr<TLineasOferta> m_lineas;
    QVariantMap m_lineaAnterior;
    // The calculated values of the lines of the quote shown, read by one statement.
    mutable QHash<int, TCamposLineaOferta> m_calculados;
    mutable int m_calculadosOferta = -1;
    mutable int m_consultasCalculados = 0;
    // The routing's unit cost by line, with the quantity it was worked out for.
    mutable QHash<int, QPair<double, double>> m_costesRuta;
    bool m_rutasActivas = false;
};
