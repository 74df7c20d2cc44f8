#pragma once
// The choice of pending purchase-order lines a goods receipt takes in: the supplier's pending
// lines with their pending and received quantities (read in one statement), the state each
// chosen line is to take, and the spreading of a quantity of one article over those lines.
// The picker window shows and ticks them; the import turns the ticked ones into receipt lines.

#include <QDateTime>
#include <QList>
#include <QString>

class TSqlConnection;

struct TLineaPedidoCRecepcion
{
    int NumeroPedido = 0, Linea = 0;
    bool Seleccionada = false;
    QString CodigoArticulo, Descripcion, CodigoArticulo2;
    double Cantidad = 0;          // quantity to receive
    double CantidadPendiente = 0; // what the order line still waits for
    double CantidadRecibida = 0;
    QDateTime FechaEntrega, FechaCaducidad;
    QString Estado = QStringLiteral("Pendiente"); // the state the order line is to take
    QString NumeroLote;
    double Precio = 0;
};

class TSeleccionPedidosC
{
public:
    explicit TSeleccionPedidosC(TSqlConnection& Conexion) : m_conexion(Conexion) {}

    // The supplier's first code (PROVEEDR order); 0 when there is none.
    int PrimerProveedor();
    bool ExisteProveedor(int CodigoProveedor);
    // The pending lines of the supplier's pending orders (of one order when NumeroPedido is not
    // 0; of one article or link when CodigoArticulo is given), unticked, each with Cantidad its
    // pending quantity, by order and line. Ok false when they cannot be read.
    QList<TLineaPedidoCRecepcion> LineasPendientes(int CodigoProveedor, int NumeroPedido = 0,
                                                  const QString& CodigoArticulo = {}, bool* Ok = nullptr);
    // "Terminado" when the quantity covers what is pending, else "Pendiente".
    static QString EstadoPropuesto(double Pendiente, double Cantidad);
    // Ticks or unticks a line (or every line of its order), its state proposed or reset.
    static void Marcar(TLineaPedidoCRecepcion& Linea, bool Seleccionada);
    static void MarcarPedido(QList<TLineaPedidoCRecepcion>& Lineas, int NumeroPedido, bool Seleccionadas);
    // Spreads Cantidad over the lines (in their order): each takes what it has pending until
    // nothing is left; Exceso (the part above everything pending the user accepted) goes to the
    // last line taken. Answers the lines taken, ticked.
    static QList<TLineaPedidoCRecepcion> Distribuir(const QList<TLineaPedidoCRecepcion>& Pendientes, double Cantidad,
                                                   double Exceso);
    // What is pending of the lines in total.
    static double TotalPendiente(const QList<TLineaPedidoCRecepcion>& Lineas);

private:
    TSqlConnection& m_conexion;
};
