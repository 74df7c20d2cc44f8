#pragma once
// "Seleccionar los Pedidos a Incorporar": the modal dialog in which the user of the goods-receipt
// window chooses the pending purchase-order lines a receipt takes in, with the quantity, state,
// lot and expiry of each. Mode "Proveedor": the supplier's pending orders, ticked order by order
// or line by line; mode "Articulo-Cantidad": a quantity of one article (or operation) spread
// over the supplier's pending lines. The supplier and the mode it opens with are shared by
// every instance; the caller sets them, runs ImportacionPedidos and reads LineasElegidas.

#include "purchasing/receipts/SeleccionPedidosC.h"

#include <QDialog>
#include <QVariant>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class TXOQDatabase;

class TfCCOMIPED : public QDialog
{
    Q_OBJECT
public:
    static const QString kModoProveedor;
    static const QString kModoArticulo;

    explicit TfCCOMIPED(TXOQDatabase* Database, QWidget* parent = nullptr);
    ~TfCCOMIPED() override;

    // The supplier the picker opens with (0: the first supplier, taken into it on showing) and
    // its mode; both kept from one picker to the next.
    static int& CodigoProveedorImportacion();
    static QString& ModalidadImportacion();

    // ---- components ----
    QLineEdit* EditCodigoProveedor = nullptr;
    QLabel* EditNombreProveedor = nullptr;
    QTableWidget* DBGrid1 = nullptr; // pending orders
    QTableWidget* DBGrid2 = nullptr; // lines of the current order
    QToolButton* pbConmutar = nullptr;
    QToolButton* pbSeleccionar2_PorArticuloCantidad = nullptr;
    QToolButton* pbBuscar_UnPedido = nullptr;
    QPushButton* pbConforme = nullptr;
    QPushButton* pbCancelar = nullptr;

    // ---- interactions (the record search and the text prompt unless a test sets them); a null
    // answer is a cancel ----
    std::function<QVariant(const QString& Tabla, const QString& Filtro)> Buscar;
    std::function<QVariant(const QString& Texto)> PedirTexto;

    // Shows the dialog modally; true when lines were chosen.
    bool ImportacionPedidos();
    // Before showing, and after closing (accepted or not), as ImportacionPedidos does.
    void Preparar();
    void Terminar(bool Aceptado);
    // The ticked lines by order and line (none after a cancel).
    QList<TLineaPedidoCRecepcion> LineasElegidas() const;
    const QList<TLineaPedidoCRecepcion>& Lineas() const { return m_lineas; }
    QList<int> ListaPedidoSeleccionado;

    // ---- commands ----
    // Leaving the supplier code: its pending lines are loaded (mode "Proveedor").
    bool SalirProveedor();
    Q_INVOKABLE void pbConmutarClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbSeleccionar2_PorArticuloCantidadClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbBuscar_UnPedidoClick(QObject* Sender = nullptr);
    void DBGrid1DblClick(int Fila);
    void DBGrid2DblClick(int Fila);
    // A value typed into a line cell (Cantidad, Estado, NumeroLote, FechaCaducidad); false
    // after the warning when it is refused.
    bool EditarCelda(int Fila, const QString& Columna, const QString& Texto);
    int PedidoActual() const;
    void MostrarPedidos();
    void MostrarLineas();

protected:
    void done(int Resultado) override;

private:
    void CrearControles();
    bool ModoArticulo() const;
    void CargarLineas(int NumeroPedido = 0);
    void CeldaCambiada(int Fila, int Columna);
    TXOQDatabase* m_db;
    TSeleccionPedidosC m_seleccion;
    QList<TLineaPedidoCRecepcion> m_lineas;
    QList<int> m_filas; // index into m_lineas of each row of DBGrid2
    QList<int> m_pedidosFiltro; // the orders listed while a choice restricts them
    bool m_llenando = false;
};
