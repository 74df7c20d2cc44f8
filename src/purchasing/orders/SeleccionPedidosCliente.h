#pragma once
// The pending lines of a customer's orders that a purchase order can buy for: for each pending
// line of a pending order, what is still to ship less what purchase-order lines linked to it
// ("PC:<order>/<line>") already ask for, read in one statement; and the marking of the lines of
// one order at a time, as the customer-order pick window does it.

#include <QDateTime>
#include <QList>
#include <QString>

class TSqlConnection;

struct TLineaPedidoClienteC
{
    int NumeroRegistro = 0, Linea = 0;
    QString CodigoArticulo, Descripcion, DescripcionAmpliada, SuLineaPedido, Version;
    QDateTime FechaEntrega;
    double Cantidad = 0; // the quantity offered (the user may change it)
    bool Seleccionada = false;
};

struct TPedidoClienteC
{
    int NumeroRegistro = 0;
    QDateTime Fecha;
    QString SuPedido, Estado;
    int CodigoCliente = 0;
};

class TSeleccionPedidosCliente
{
public:
    explicit TSeleccionPedidosCliente(TSqlConnection& Conexion) : m_conexion(Conexion) {}

    // The quantity offered of a line: what is left after the linked purchase lines, never more
    // than what is still to ship; 0 when nothing is to be bought.
    static double CantidadOfrecida(double Cantidad, double EnPedidos, double PteEnviar);
    // The customer's pending orders (of one order when NumeroRegistro is not 0), by number.
    QList<TPedidoClienteC> Pedidos(int CodigoCliente, int NumeroRegistro = 0, bool* Ok = nullptr);
    // The lines offered of those orders, unmarked, by order, delivery date and line.
    QList<TLineaPedidoClienteC> LineasPendientes(int CodigoCliente, int NumeroRegistro = 0, bool* Ok = nullptr);
    bool ExisteCliente(int CodigoCliente, QString* Nombre = nullptr, QString* TextoAviso = nullptr);

private:
    TSqlConnection& m_conexion;
};

// The marks of the pick: only one order at a time has marked lines.
class TMarcasPedidoCliente
{
public:
    QList<TLineaPedidoClienteC> Lineas;
    int PedidoSeleccionado = 0;

    void Cargar(const QList<TLineaPedidoClienteC>& Nuevas);
    // Marks all lines of the order, or unmarks them when it is the marked one; ignored while
    // another order is marked.
    void MarcarPedido(int NumeroRegistro);
    // Toggles one line (an index into Lines), making its order the marked one; ignored while
    // another order is marked.
    void MarcarLinea(int Indice);
    // The marked lines of the marked order, whatever order the cursor stands on.
    QList<TLineaPedidoClienteC> Elegidas() const;
};
