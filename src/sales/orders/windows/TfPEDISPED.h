#pragma once
// "Seguimiento de Pedidos de Cliente": follows customer order lines through everything that
// serves them. The user selects order lines by ranges and states; for the line under the cursor
// the window shows, once the move settles, the quote lines it came from with their auxiliary
// routing, the manufacturing and work orders launched for it with the progress of each
// operation (drawn as strips), the open orders of its article that serve other lines, the
// purchase lines bought for it or its orders and the delivery-note lines that shipped it.
// Buttons beside each list open the record in its own window, when the program has that window.
// The window changes no data.

#include "sales/orders/windows/VentanaSeguimiento.h"

#include <memory>

class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;
class TCheckBox;
class TEdit;
class TMDAlmacen;
class TPageControl;
class TTabSheet;
class TXOQDatabase;

class TfPEDISPED : public TVentanaSeguimiento
{
    Q_OBJECT
public:
    explicit TfPEDISPED(QWidget* Owner = nullptr, TXOQDatabase* Database = nullptr, TMDAlmacen* Almacen = nullptr);
    ~TfPEDISPED() override;

    static QString Titulo() { return QStringLiteral("Seguimiento de Pedidos de Cliente"); }

    QString GruposAnalisisSeleccionados;

    TEdit *EditDesdeCliente = nullptr, *EditHastaCliente = nullptr;
    TEdit *EditDesdeRegistro = nullptr, *EditHastaRegistro = nullptr;
    TEdit *EditDesdeArticulo = nullptr, *EditHastaArticulo = nullptr;
    TEdit *EditDesdeFecha = nullptr, *EditHastaFecha = nullptr;
    TEdit *EditDesdeFEntrega = nullptr, *EditHastaFEntrega = nullptr;
    TCheckBox *Previstos = nullptr, *Pendientes = nullptr, *Terminados = nullptr, *Anulados = nullptr;
    QRadioButton *PorFechaEntrega = nullptr, *PorCliente = nullptr, *PorArticulo = nullptr, *PorOF = nullptr;
    QPushButton *pbAplicar = nullptr, *pbSalir = nullptr, *pbRangoGruposAnalisis = nullptr;

    QTableWidget* GridPedidos = nullptr;
    QTableWidget* gridOfertas = nullptr;
    QTableWidget *gridOperAux = nullptr, *gridCompoAux = nullptr, *gridOpAltAux = nullptr;
    QTableWidget *gridOrden = nullptr, *GridOOrden = nullptr, *gridOrdenFabAbi = nullptr;
    QTableWidget *gridOrdenTrab = nullptr, *GridParteF = nullptr, *gridOrdenTraAbi = nullptr;
    QTableWidget* GridPedidosCompra = nullptr;
    QTableWidget* DBGrid1 = nullptr; // delivery-note lines
    TPageControl *PageControlOrdenes = nullptr, *PageControlRuta = nullptr;
    TTabSheet *TabOrdenesFabricacion = nullptr, *TabOrdenesFabAbiertas = nullptr;
    TTabSheet *TabOrdenesTrabajo = nullptr, *TabOrdenesTraAbiertas = nullptr;
    QLabel *LabelOrdenesFabAbiertas = nullptr, *LabelOrdenesTraAbiertas = nullptr;

    QPushButton* pbIrA_Pedido = nullptr;
    QPushButton* pbAccederA_OfertasClientes = nullptr;
    QPushButton *pbAccederA_OrdenesFabricacion = nullptr, *pbAccederA_OrdenesFabricacionAbi = nullptr;
    QPushButton* pbAccederA_PartesOrden = nullptr;
    QPushButton *pbAccederA_OrdenesTrabajo = nullptr, *pbAccederA_OrdenesTrabajoAbi = nullptr;
    QPushButton* pbAccederA_TInternas = nullptr;
    QPushButton* pbAccederA_PedidosCompra = nullptr;
    QPushButton* pbAccederA_Albaranes = nullptr;

    // The lists as last read.
    const TListaSeguimiento& LineasPedido() const { return m_lineas; }
    const TListaSeguimiento& LineasOferta() const { return m_ofertas; }
    const TListaSeguimiento& OrdenesFabricacion() const { return m_ordenes; }
    const TListaSeguimiento& OrdenesFabricacionAbiertas() const { return m_ordenesAbiertas; }
    const TListaSeguimiento& OrdenesTrabajo() const { return m_trabajos; }
    const TListaSeguimiento& OrdenesTrabajoAbiertas() const { return m_trabajosAbiertos; }
    const TListaSeguimiento& LineasPedidoCompra() const { return m_compras; }
    const TListaSeguimiento& LineasAlbaran() const { return m_albaranes; }
    const TListaSeguimiento& OperacionesOrden() const { return m_operaciones; }
    const TListaSeguimiento& UnidadesOrdenTrab() const { return m_unidades; }
    // The strip drawn in a row of the manufacturing- or work-order list; null without one.
    const TTiraAvance* TiraOrden(int Fila) const;
    const TTiraAvance* TiraOrdenTrab(int Fila) const;

    // The filter as typed, and its checks (each failure shows its message).
    bool ValidacionRangosOK();
    TFiltroSeguimientoPedidos Filtro() const;

    Q_INVOKABLE void pbAplicarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbSalirClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbRangoGruposAnalisisClick(QObject* Sender = nullptr);
    Q_INVOKABLE void VerTodaslasLneasdelaOfertaSeleccionada1Click(QObject* Sender = nullptr);
    void EditDesdeClienteExit();
    void EditDesdeArticuloExit();
    // The linked lists of the current order line; a move runs it once it settles.
    void DSLPedidoDataChange();
    void DSLOfertaDataChange();
    void DSOrdenDataChange();
    void DSOrdenFDataChange();

    Q_INVOKABLE void pbIrA_PedidoClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbAccederA_OfertasClientesClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbAccederA_OrdenesFabricacionClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbAccederA_OrdenesFabricacionAbiClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbAccederA_PartesOrdenClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbAccederA_OrdenesTrabajoClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbAccederA_OrdenesTrabajoAbiClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbAccederA_TInternasClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbAccederA_PedidosCompraClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbAccederA_AlbaranesClick(QObject* Sender = nullptr);

protected:
    void resizeEvent(QResizeEvent* Evento) override;
    void EjecutarConsulta() override;

private:
    QWidget* CrearFiltro();
    QWidget* CrearLadoIzquierdo();
    QWidget* CrearLadoDerecho();

    std::unique_ptr<TSeguimientoPedidos> m_seguimiento;
    TListaSeguimiento m_lineas, m_ofertas, m_operAux, m_compoAux, m_opAltAux, m_ordenes, m_ordenesAbiertas,
        m_operaciones, m_trabajos, m_trabajosAbiertos, m_unidades, m_compras, m_albaranes;
    TTirasAvance m_tirasTrab;
};
