#pragma once
// "Seleccionar el Pedido a Incorporar": the modal window in which the user of the purchase-order
// window chooses the pending lines of one customer order to buy from a supplier. For a customer
// (or one order looked up) it lists the pending orders and, for the current one, the lines
// still to be covered with the quantity offered, which the user may change; double clicks mark
// a whole order or single lines, of one order at a time. The caller runs ImportacionPedidos and
// reads LineasElegidas: the marked lines of the marked order after "&Conforme", none after
// "&Cancelar".

#include "core/dialogs/SeleccionLineasDocumento.h"
#include "purchasing/orders/SeleccionPedidosCliente.h"

#include <QList>
#include <QVariant>

#include <functional>

class QLineEdit;
class QToolButton;
class TXOQDatabase;

class TfCCOMIPEC : public TfSeleccionLineasDocumento
{
    Q_OBJECT
public:
    explicit TfCCOMIPEC(QWidget* Owner = nullptr, TXOQDatabase* Database = nullptr);

    static QString Titulo() { return QStringLiteral("Seleccionar el Pedido a Incorporar"); }
    enum TColumnaLinea { colMarca, colArticulo, colDescripcion, colCantidad, colEntrega, colSuLinea };

    QLineEdit* EditCodigoCliente = nullptr;
    QLineEdit* EditNombreCliente = nullptr;
    QToolButton* pbSeleccionar2_UnPedido = nullptr;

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
    // Marks or unmarks the current order (the one order that may be chosen), or the current line.
    Q_INVOKABLE void MarcarPedido(QObject* Sender = nullptr) { DBGrid1DblClick(Sender); }
    Q_INVOKABLE void MarcarLineaPedido(QObject* Sender = nullptr) { DBGrid2DblClick(Sender); }
    Q_INVOKABLE void pbSeleccionar2_UnPedidoClick(QObject* Sender = nullptr);
    // The order of the order grid's current row (0 without one).
    int PedidoActual() const { return DocumentoActual(); }
    const TMarcasPedidoCliente& Marcas() const { return m_marcas; }

protected:
    void showEvent(QShowEvent* Evento) override;

    QList<TFilaSeleccion> FilasDocumentos() const override;
    QList<TFilaSeleccion> FilasLineas(int Documento) const override;
    void MarcarDocumento(int Documento) override;
    void MarcarLinea(int Indice) override;
    void CambiarCantidad(int Indice, double Cantidad) override;
    // A quantity is read leniently, as the program reads numbers typed.
    bool LeerCantidad(const QString& Texto, double& Cantidad) const override;
    // A line is in edit while a cell editor of the line grid holds the focus.
    bool EdicionPendiente() const override;

private:
    void CrearControles();

    TXOQDatabase* m_db = nullptr;
    TSeleccionPedidosCliente m_seleccion;
    TMarcasPedidoCliente m_marcas;
    QList<TPedidoClienteC> m_pedidos;
    int m_clienteCargado = -1; // the customer whose lines are shown
};
