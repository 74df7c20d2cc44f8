#pragma once
// What the order-line selection dialog works on, without its widgets: a customer's pending
// orders, their pending lines with the quantity, state, packages and lots the user gives each
// one, the marks and the filters of the two modes ("Cliente": order by order and line by line,
// optionally limited to the orders of a work order or to one order; "Articulo-Cantidad": one
// article and one quantity spread over the pending lines by delivery date).
//
// Every value typed by the user reaches SQL as a bound parameter.

#include "sales/orders/TMDPedidos.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class TXOQDatabase;
class TMDAlmacen;
class TMDFacturacion;

// One pending order line as the dialog offers it.
struct TLineaSeleccionPedido
{
    int NumeroRegistro = 0;
    QDateTime FechaEntrega;
    int Linea = 0;
    QString VSeleccionado = QStringLiteral("NO");
    QString CodigoArticulo;
    QString Descripcion;
    double Cantidad = 0;           // to deliver; proposed as the quantity still pending
    QString Estado;                // the state the order line will get: "Pendiente" or "Terminado"
    double CantidadEnviada = 0;
    QString SuLineaPedido;
    int NumeroOrden = 0;           // manufacturing order of the order line
    double NumeroBultos = 0;
    QString DatosLotes;            // lot list chosen for this line; empty: automatic
    QString Origen;                // "OT:" and the work order when loaded for one
    QString Version;
    double Pendiente = 0;          // pending when loaded: the import refuses a line served meanwhile
    bool Seleccionada() const { return VSeleccionado == QLatin1String("SI"); }
};

class TSeleccionPedidos
{
public:
    static constexpr double kTolerancia = 0.00001;
    static const QString kModoCliente;
    static const QString kModoArticulo;
    static const QString kLotesAutomaticos;

    TSeleccionPedidos(TXOQDatabase* Database, TMDAlmacen& Almacen, TMDFacturacion& Facturacion);

    // ---- state (the dialog's fields) ----
    QList<QVariantMap> Pedidos;             // the customer's pending orders, with their "EstadoGlobal"
    QList<TLineaSeleccionPedido> Lineas;    // their pending lines
    QList<int> ListaPedidoSeleccionado;     // orders marked in the order grid
    QList<int> ListaPedidoAFiltrar;         // orders the order grid is limited to (empty: all)
    QStringList ListaLPedidoAFiltrar;       // "order/line" the line grid is limited to (empty: all)
    bool ProcesandoDatos = false;           // after OK only the chosen lines remain
    int NumeroOT = 0;                       // work order whose orders are shown (0: none)
    QString DatosLotes = kLotesAutomaticos; // "AUTOMATICO" or a lot list for the whole quantity

    // Empties lines, marks and filters.
    void Vaciar();
    // The customer's pending orders and their pending lines ("Origen" set while NumeroOT is).
    void CargarCliente(int CodigoCliente);
    bool ExisteCliente(int CodigoCliente);
    int PrimerCliente();

    // Whether an order's global state speaks of forecast lines.
    static bool EsPrevisto(const QString& EstadoGlobal);

    // The orders the grid shows and the lines of one of them that the line grid shows.
    QList<QVariantMap> PedidosVisibles() const;
    QList<int> LineasVisibles(int NumeroRegistro) const;
    bool LineaVisible(const TLineaSeleccionPedido& Linea) const;

    // "Terminado" when the quantity covers what the order line still has pending.
    QString EstadoPara(const TLineaSeleccionPedido& Linea, double Cantidad);
    // Double click on an order: marks (or unmarks) it with all its lines.
    void MarcarPedido(int NumeroRegistro);
    // Double click on a line (index into Lineas).
    void MarcarLinea(int Indice);
    // A quantity typed on a line: the state follows it.
    void CambiarCantidad(int Indice, double Cantidad);
    // A state typed on a line: false (with the message) when it is not in the pick list.
    bool CambiarEstado(int Indice, const QString& Estado, QString& Error);

    // The work order's customer and order lines as filters (0 when the work order has none).
    int FiltrarOrdenTrabajo(int NumeroOrdenTrabajo);
    // One pending order as filter: its customer; 0 and Estado when it is not pending.
    int FiltrarPedido(int NumeroRegistro, QString& Estado);

    // The articles the customer has pending, as a search condition on ARTICULO (the customer
    // is a parsed number).
    static QString FiltroArticulosPendientes(int CodigoCliente);
    double PendienteArticulo(int CodigoCliente, const QString& CodigoArticulo);
    // Spreads Cantidad over the customer's pending lines of the article by delivery date; the
    // first row takes the packages, the last one the accepted excess. With the sales parameter
    // ServirPrevistoPorCantidad only orders with forecast lines are served. Answers the rows
    // made.
    int RepartirArticulo(int CodigoCliente, const QString& CodigoArticulo, const QString& Version, double Cantidad,
                         double Bultos, double Exceso);
    // The total chosen and the article of the last row (the lots for the whole quantity).
    double CantidadTotal(QString& CodigoArticulo) const;

    // After OK: only the chosen lines remain, in order of order, delivery date and line.
    void Confirmar();
    QList<TLineaSeleccionPedido> Elegidas() const;
    bool EsPedidoParcial();

private:
    QVariant Valor(const QString& Sql, const QVariantList& Valores = {});
    TXOQDatabase* m_db;
    TMDAlmacen& m_almacen;
    TMDPedidos m_pedidos;
};
