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

#include <functional>
#include <memory>

class QLabel;
class TDBEdit;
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
    void DBGrid1DblClick();
    // The lots in stock for the current line: one chosen fills it, several become one line
    // per lot (all or none).
    bool SeleccionarNumerosLote();
    // The quantity of a line as shown: with the article's sales unit.
    QString TextoCantidad(const QString& CodigoArticulo, double Cantidad);

    // The file the tickets go to and come from (TICKET.TXT unless a test sets it).
    QString FicheroTickets;

protected:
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
    void NuevaLinea(TDataSet* DataSet) override;
    void AntesDeEditarLinea(TDataSet* DataSet) override;
    void AntesDeInsertarLinea(TDataSet* DataSet) override;
    void LineaTerminada() override;
    TTotalesDocumento TotalesDocumento(int Numero) override;
    QHash<QString, QString> CifrasStocksLinea() override;

private:
    void CrearCabecera();
    void CrearPaginas();
    void CrearLineas();
    void CrearMenus();
    void AplicarParametros();
    int TicketActual() const;
    QVariantMap ValoresCabecera() const;
    bool CantidadSolicitada() const;
    void GrabarLineaRapida();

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
    QVariantMap m_lineaAnterior;
};
