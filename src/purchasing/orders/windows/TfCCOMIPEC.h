#pragma once
// "Seleccionar el Pedido a Incorporar": the modal window in which the user of the purchase-order
// window chooses the pending lines of one customer order to buy from a supplier. For a customer
// (or one order looked up) it lists the pending orders and, for the current one, the lines
// still to be covered with the quantity offered, which the user may change; double clicks mark
// a whole order or single lines, of one order at a time. The caller runs ImportacionPedidos and
// reads LineasElegidas: the marked lines of the marked order after "&Conforme", none after
// "&Cancelar".

#include "platform/ui/Form.h"
#include "purchasing/orders/SeleccionPedidosCliente.h"

#include <QList>
#include <QVariant>

#include <functional>

class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class TXOQDatabase;

class TfCCOMIPEC : public TForm
{
    Q_OBJECT
public:
    explicit TfCCOMIPEC(QWidget* Owner = nullptr, TXOQDatabase* Database = nullptr);
    ~TfCCOMIPEC() override;

    static QString Titulo() { return QStringLiteral("Seleccionar el Pedido a Incorporar"); }
    enum TColumnaLinea { colMarca, colArticulo, colDescripcion, colCantidad, colEntrega, colSuLinea };

    QLineEdit* EditCodigoCliente = nullptr;
    QLineEdit* EditNombreCliente = nullptr;
    QToolButton* pbSeleccionar2_UnPedido = nullptr;
    QTableWidget* DBGrid1 = nullptr; // the customer's pending orders
    QTableWidget* DBGrid2 = nullptr; // the offered lines of the current order
    QPushButton* pbConforme = nullptr;
    QPushButton* pbCancelar = nullptr;

    // The record search (a test sets it); a null answer is a cancel.
    std::function<QVariant(const QString& Tabla, const QString& Filtro)> Buscar;

    // Shows the window modally; afterwards LineasElegidas holds the choice. True when a line
    // was chosen.
    bool ImportacionPedidos();
    QList<TLineaPedidoClienteC> LineasElegidas;

    // Leaving the customer code: that customer's pending lines, or a warning.
    bool EditCodigoClienteExit();
    // Loads the pending orders and lines of the customer (only Pedido when not 0).
    void CargarCliente(int CodigoCliente, int Pedido = 0);
    Q_INVOKABLE void MarcarPedido(QObject* Sender = nullptr);
    Q_INVOKABLE void MarcarLineaPedido(QObject* Sender = nullptr);
    Q_INVOKABLE void pbSeleccionar2_UnPedidoClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbConformeClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbCancelarClick(QObject* Sender = nullptr);
    // The order of the order grid's current row (0 without one).
    int PedidoActual() const;
    const TMarcasPedidoCliente& Marcas() const { return m_marcas; }

protected:
    void showEvent(QShowEvent* Evento) override;

private:
    void CrearControles();
    void MostrarPedidos();
    void MostrarLineas();
    void CeldaLineaCambiada(int Fila, int Columna);
    bool PuedeCerrar();

    TXOQDatabase* m_db = nullptr;
    TSeleccionPedidosCliente m_seleccion;
    TMarcasPedidoCliente m_marcas;
    QList<TPedidoClienteC> m_pedidos;
    QList<int> m_filas; // index into the marks' lines of each row of DBGrid2
    bool m_llenando = false;
    int m_clienteCargado = -1; // the customer whose lines are shown
};
