#pragma once
// "Introducción de Tickets": the keyboard window in which the shop assistant rings up tickets.
// A ticket is a delivery note of the terminal's ticket series for one of its habitual
// customers: its header above (number, date and time, customer and the customer's data, the
// amounts, remarks and rectified invoices on pages), its lines in a grid below, the totals in
// the footer. Each line is saved the moment it is complete, with its stock movement, through the
// ticket's line rules over the delivery-note services (one transaction per line); the header is
// saved through the record window's transaction, a change of date, time, customer, rate or
// destination warehouse re-posting every line inside it.

#include "core/dialogs/masters/VentanaDocumento.h"

#include <QColor>

#include <functional>
#include <memory>

class QLabel;
class TButton;
class TDBEdit;
class TEdit;
class TMDAlmacen;
class TMDFacturacion;
class TMDPuntoVenta;
class TMenuItem;
class TPageControl;
class TPopupMenu;
class TServicioAlbaranes;
class TServicioTickets;
class TXOQDBGrid;

class TfPUNTTICK : public TfDocumento
{
    Q_OBJECT
public:
    explicit TfPUNTTICK(QWidget* parent = nullptr);
    ~TfPUNTTICK() override;

    // ---- components ----
    QLabel* LabelNumeroAlbaran = nullptr;
    TDBEdit* EditNumero = nullptr;
    TDBEdit* EditFecha = nullptr;
    TDBEdit* EditHora = nullptr;
    TDBEdit* EditCodigoCliente = nullptr;
    TDBEdit* EditSuPedido = nullptr;
    TDBEdit* EditCodigoSucursal = nullptr;
    TDBEdit* EditNumeroFacturaRectificada = nullptr;
    TPageControl* PageControl1 = nullptr;
    TXOQTable* Table2 = nullptr;
    TXOQDataSource* DataSource2 = nullptr;
    TXOQDBGrid* DBGrid1 = nullptr;
    QLabel* LabelTotal = nullptr;
    TPopupMenu* MenuTickets = nullptr;
    TMenuItem* ImportarTickets1 = nullptr;
    TMenuItem* ExportarTickets1 = nullptr;
    TMenuItem* BarraStocksActivada = nullptr;

    // ---- the counter: point-of-sale buttons, totals, cash and change ----
    QWidget* PanelBotones = nullptr;
    TButton *pbUsuario_Cliente1 = nullptr, *pbUsuario2_Cliente2 = nullptr, *pbUsuario3_Cliente3 = nullptr;
    TButton *pbDinero_Cobros = nullptr, *pbAccederA_Movimientos = nullptr, *pbDinero2_Pagos = nullptr;
    TButton *pbUsuarios_Clientes = nullptr, *pbAccederA2_FPago = nullptr, *pbImprimir3_FacturaAutomatica = nullptr;
    TButton *pbAbrir_Cajon = nullptr, *pbValidar_FinTicket = nullptr, *pbImprimir_Ticket = nullptr;
    TButton* pbImprimir2_Albaran = nullptr;
    QWidget *PanelTotales = nullptr, *PanelEfectivo = nullptr, *PanelCambio = nullptr;
    TEdit *EditTotal = nullptr, *EditEfectivo = nullptr, *EditVueltas = nullptr;
    // A print is due once the cash was taken.
    bool ImprimirTicket = false;
    // The control last sent to the customer display.
    QObject* SenderAnterior = nullptr;

    // The buttons of the bar in tab order.
    QList<TButton*> BotonesTPV() const;
    // The point-of-sale keys (after the standard ones): exactly one modifier, or F4 alone; an
    // enabled button's handler runs and the key is consumed (Key becomes 0).
    virtual bool TeclaTPV(int& Key, Qt::KeyboardModifiers Shift);
    // While editing: customer and print buttons off, finishing on; while browsing the reverse.
    virtual void EstadoBotonesTPV();
    // A new ticket for habitual customer 1, 2 or 3 (by the button).
    Q_INVOKABLE void pbUsuario_Cliente1Click(QObject* Sender = nullptr);
    // The line and the header leave edit mode; the cash is typed next.
    Q_INVOKABLE void pbValidar_FinTicketClick(QObject* Sender = nullptr);
    // The change of the cash typed.
    virtual void EditEfectivoChange();
    // Leaving the cash: the display shows cash and change, an empty cash takes the total; then,
    // the cash taken, the ticket prints when the till prints on its own and the drawer opens
    // unless the printer is a system one.
    void SalirEfectivo();
    // The customer display for the control left (nullptr: cleared).
    void ActualizarDisplay(QObject* Control);
    Q_INVOKABLE void pbImprimir_TicketClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbImprimir2_AlbaranClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbImprimir3_FacturaAutomaticaClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbAbrir_CajonClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbAccederA2_FPagoClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbUsuarios_ClientesClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbDinero_CobrosClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbDinero2_PagosClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbAccederA_MovimientosClick(QObject* Sender = nullptr);
    // The ticket as an invoice (Modo "Ticket": the simplified invoice of the tax-authority
    // modes), then the invoice's print; an invoiced ticket offers a copy. The invoice number,
    // 0 when none was made or printed.
    int FacturarTicket(const QString& Modo);
    // The series a rectifying ticket is invoiced in, as the user picks it (tests script it).
    std::function<QVariant()> ElegirSerieRectificativa;
    // Opens another window by class name (tests record it instead).
    std::function<void(const QString& Clase, const QString& Modo)> AbrirVentana;
    // Prints a ticket's delivery note through the delivery-note listing (number, customer and
    // date; at once, or Directo false for the preview); set by the area's registration.
    static std::function<void(int Numero, int Cliente, const QDate& Fecha, bool Directo)>& ListadoAlbaranTicket();
    // The point-of-sale module the window works with.
    TMDPuntoVenta& PuntoVenta() { return *m_tpv; }

    TServicioTickets& Tickets() { return *m_tickets; }
    TServicioAlbaranes& Albaranes() { return *m_albaranes; }

    // ---- commands ----
    // A new ticket: the agent asked first when the terminal says so.
    Q_INVOKABLE void AgregarClick(QObject* Sender = nullptr);
    // "&Exportar Tickets": the tickets of a range of dates to TICKET.TXT.
    Q_INVOKABLE void ExportarTickets1Click(QObject* Sender = nullptr);
    // "&Importar Tickets": the tickets of TICKET.TXT, each line with its stock movements, all
    // or none.
    Q_INVOKABLE void ImportarTickets1Click(QObject* Sender = nullptr);
    // Leaving the customer box: the customer's data; false (focus back) for an unknown one.
    bool SalirCliente();
    bool GrabarLinea() override;
    bool EliminarLineaActual() override;
    bool ComprobarCelda(const QString& Campo) override;
    // Double click on a line: the article search on the article column, the lot choice on the
    // lot column.
    virtual void DBGrid1DblClick();
    // The ellipsis of a line's description: its extended description edited.
    Q_INVOKABLE void DBGrid1EditButtonClick(QObject* Sender = nullptr);
    // "Barra de Stocks Activada": the stock figures of the current line shown or hidden (while
    // hidden they are not computed); shown again, the lines are read anew.
    Q_INVOKABLE void BarraStocksActivadaClick(QObject* Sender = nullptr);
    // The lots in stock for the current line: one chosen fills it, several become one line
    // per lot (all or none).
    bool SeleccionarNumerosLote();
    // The text colour of a grid row: red for an invoiced line, otherwise none (the grid's own).
    virtual QColor ColorLinea(int Fila) const;
    // The quantity of a line as shown: with the article's sales unit.
    QString TextoCantidad(const QString& CodigoArticulo, double Cantidad);

    // The file the tickets go to and come from (TICKET.TXT unless a test sets it).
    QString FicheroTickets;

protected:
    // The till's printer setting that sends tickets and vouchers through the system's printing.
    static const QString& ImpresoraParalelo();
    static bool EnEdicion(TXOQTable* t) { return t && (t->State() == dsEdit || t->State() == dsInsert); }
    // Whether the lots offered stop once the line's quantity is covered (false: every lot in
    // stock is offered).
    virtual bool LotesPorCantidad() const { return true; }
    // A window that rings up the same tickets under its own class name.
    TfPUNTTICK(const QString& Clase, QWidget* parent);
    // Before the ticket prints or becomes an invoice.
    virtual void AntesDeImprimir() {}
    // Whether leaving an empty cash box fills it with the total.
    virtual bool EfectivoTomaTotal() const { return true; }
    // Whether the delivery note prints at once rather than in the preview.
    virtual bool AlbaranDirecto() const { return true; }
    int TicketActual() const;
    bool CantidadSolicitada() const;
    // What is pending is saved; a failure was told by the save itself.
    void SalirEdicion();
    QVariantMap ValoresCabecera() const;
    // Another window by class name, after the access check of its program.
    void Abrir(const QString& Clase, const QString& Programa, const QString& Modo = QString());
    QVariantMap ValoresNuevaFila() const override;
    bool ClaveNumerada() const override;
    bool SeriesActivas() const override;
    bool NumeroDeSerie(const QString& Serie, int& Numero, QString& Error) override;
    bool ComprobarFila() override;
    QString MotivoNoEliminar() override;
    bool EliminarDependientes() override;
    QString PreguntaEliminacionMultiple() const override;
    void AntesDeEditarCabecera(TDataSet* DataSet) override;
    void DespuesDeGrabarCabecera(TDataSet* DataSet) override;
    void CampoCabeceraCambiado(TField* Campo) override;
    void FilaDuplicada(TDataSet* DataSet) override;
    void NuevaLinea(TDataSet* DataSet) override;
    void AntesDeEditarLinea(TDataSet* DataSet) override;
    void AntesDeInsertarLinea(TDataSet* DataSet) override;
    void LineaTerminada() override;
    TTotalesDocumento TotalesDocumento(int Numero) override;
    QHash<QString, QString> CifrasStocksLinea() override;
    void CabeceraMostrada() override;

private:
    void CrearCabecera();
    void CrearPaginas();
    void CrearLineas();
    void CrearMenus();
    void AplicarParametros();
    // ArticuloComprobado: the article column's check has just passed (quick entry).
    bool GrabarLinea(bool ArticuloComprobado);
    void CrearBotonesTPV();
    void CrearPanelCobro(QWidget* Pie);
    bool Autorizado(const QString& Programa) const;
    QString DatosCobro(const QString& NombreCambio) const;

    std::unique_ptr<TMDFacturacion> m_facturacionPropia;
    std::unique_ptr<TMDAlmacen> m_almacenPropio;
    std::unique_ptr<TMDPuntoVenta> m_tpvPropio;
    std::unique_ptr<TServicioAlbaranes> m_albaranes;
    std::unique_ptr<TServicioTickets> m_tickets;
    TMDFacturacion* m_facturacion = nullptr;
    TMDAlmacen* m_almacen = nullptr;
    TMDPuntoVenta* m_tpv = nullptr;
    int m_agente = 0;
    QVariantMap m_anterior;
    double m_totalTicket = 0;
    QWidget* m_editCambio = nullptr;
    QWidget* m_editAnticipo = nullptr;
    QVariantMap m_lineaAnterior;
    // The key of the line a new line copies under "&Agregar con Duplicación".
    QString m_posicionLineaDuplicacion;
    // The last new ticket's own values, written again over a duplicated one.
    mutable QVariantMap m_valoresNuevoTicket;
};
