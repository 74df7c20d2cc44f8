#pragma once
// "Seguimiento de Ofertas": follows customer quote lines through everything that came of them.
// The user selects quote lines by ranges and states; for the line under the cursor the window
// shows, once the move settles, its auxiliary routing, the order lines made from it, the
// manufacturing orders launched for those order lines with the progress of their operations
// (drawn as strips), the purchase lines of their subcontracted operations and the delivery-note
// lines that shipped the order lines. Buttons beside each list open the record in its own
// window, when the program has that window. The window changes no data.

#include "sales/orders/windows/VentanaSeguimiento.h"
#include "sales/quotes/SeguimientoOfertas.h"

#include <memory>

class QPushButton;
class QRadioButton;
class QTableWidget;
class TCheckBox;
class TEdit;
class TMDAlmacen;
class TPageControl;
class TXOQDatabase;

class TfOCLISOFE : public TVentanaSeguimiento
{
    Q_OBJECT
public:
    explicit TfOCLISOFE(QWidget* Owner = nullptr, TXOQDatabase* Database = nullptr, TMDAlmacen* Almacen = nullptr);
    ~TfOCLISOFE() override;

    static QString Titulo() { return QStringLiteral("Seguimiento de Ofertas"); }

    TEdit *EditDesdeFOferta = nullptr, *EditHastaFOferta = nullptr;
    TEdit *EditDesdeArticulo = nullptr, *EditHastaArticulo = nullptr;
    TEdit *EditDesdeCliente = nullptr, *EditHastaCliente = nullptr;
    TEdit *EditDesdeFSolicitud = nullptr, *EditHastaFSolicitud = nullptr;
    TEdit *EditDesdeOferta = nullptr, *EditHastaOferta = nullptr;
    QRadioButton *PorFechaOferta = nullptr, *PorCliente = nullptr, *PorArticulo = nullptr,
                 *PorFechaSolicitud = nullptr, *PorNumeroOferta = nullptr;
    TCheckBox *Solicitadas = nullptr, *Ofertadas = nullptr, *Aceptadas = nullptr, *Denegadas = nullptr,
              *Sustituidas = nullptr;
    QPushButton *pbAplicar = nullptr, *pbSalir = nullptr, *pbIrA_Oferta = nullptr;

    QTableWidget* gridOfertas = nullptr;
    TPageControl* pageControlRutaAuxiliar = nullptr;
    QTableWidget *gridOperaciones = nullptr, *gridCom = nullptr, *DBGrid4 = nullptr;
    QTableWidget* GridPedidos = nullptr;
    QTableWidget *gridOrden = nullptr, *GridOOrden = nullptr;
    QTableWidget* GridPedidosCompra = nullptr;
    QTableWidget* DBGrid1 = nullptr; // delivery-note lines

    QPushButton* pbAccederA_PedidosClientes = nullptr;
    QPushButton* pbAccederA_Albaranes = nullptr;
    QPushButton* pbAccederA_OrdenesFabricacion = nullptr;
    QPushButton* pbAccederA_PartesOrden = nullptr;
    QPushButton* pbAccederA_PedidosCompra = nullptr;

    // The lists as last read.
    const TListaSeguimiento& LineasOferta() const { return m_ofertas; }
    const TListaSeguimiento& LineasPedido() const { return m_pedidos; }
    const TListaSeguimiento& OrdenesFabricacion() const { return m_ordenes; }
    const TListaSeguimiento& OperacionesOrden() const { return m_operaciones; }
    const TListaSeguimiento& LineasPedidoCompra() const { return m_compras; }
    const TListaSeguimiento& LineasAlbaran() const { return m_albaranes; }
    const TListaSeguimiento& OperacionesAuxiliares() const { return m_operAux; }
    // The strip drawn in a row of the manufacturing-order list; null without one.
    const TTiraAvance* TiraOrden(int Fila) const;
    // The four state pictures the strips draw, made when the window opens.
    const TImagenesEstadoAvance& BMPEstado() const { return m_estados; }
    // The quote-line list's column without field, which holds the go-to-quote button.
    int ColumnaIrAOferta() const { return ColumnaIrA(); }

    // The selection as typed, and its checks (each failure shows its message).
    bool ValidacionRangosOK();
    TFiltroSeguimientoOfertas Filtro() const;

    Q_INVOKABLE void pbAplicarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbSalirClick(QObject* Sender = nullptr);
    Q_INVOKABLE void VerTodaslasLneasdelaOfertaSeleccionada1Click(QObject* Sender = nullptr);
    void EditDesdeClienteExit();
    void EditDesdeArticuloExit();
    // The linked lists of the current quote line; a move runs it once it settles.
    void DSLOfertaDataChange();
    void DSOrdenDataChange();

    Q_INVOKABLE void pbIrA_OfertaClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbAccederA_PedidosClientesClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbAccederA_AlbaranesClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbAccederA_OrdenesFabricacionClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbAccederA_PartesOrdenClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbAccederA_PedidosCompraClick(QObject* Sender = nullptr);

protected:
    void resizeEvent(QResizeEvent* Evento) override;
    void EjecutarConsulta() override;

private:
    QWidget* CrearFiltro();
    QWidget* CrearLadoIzquierdo();
    QWidget* CrearLadoDerecho();

    std::unique_ptr<TSeguimientoOfertas> m_seguimiento;
    TImagenesEstadoAvance m_estados;
    TListaSeguimiento m_ofertas, m_operAux, m_compoAux, m_opAltAux, m_pedidos, m_ordenes, m_operaciones, m_compras,
        m_albaranes;
};
