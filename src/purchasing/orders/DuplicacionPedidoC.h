#pragma once
// Orders and lines made out of existing ones, and changes to all the lines of an order, each
// one transaction: the duplicate of an order (header and lines under a new number, dated as
// asked, "Pendiente", without links to supplier quotes); the segregation of part of a planned
// ("Previsto") line into a firm line of a new or an existing order, linked back to it by
// "PP:<order>/<line>"; the delivery date or the destination of every line of an order.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class TLineasPedidoC;
class TMDAlmacen;
class TMDCompras;
class TSqlConnection;
class TXOQDatabase;

// The quantities offered for a segregation.
struct TOpcionesSegregacionC
{
    double LoteMinimo = 0, Pendiente = 0, LoteOptimo = 0;
    // The four lines of the choice, the numbers as "#,###.##" shows them ("" for 0).
    QStringList Textos() const;
    // The quantity of a chosen line ("Otra cantidad" is not one); false when it has none.
    static bool CantidadElegida(const QString& Opcion, double& Cantidad);
};

class TDuplicacionPedidoC
{
public:
    static const QString kOtraCantidad;

    TDuplicacionPedidoC(TXOQDatabase* Database, TMDCompras& Compras, TMDAlmacen& Almacen, TLineasPedidoC& Lineas);

    // Whether the active user holds a process right (default: the data module's rights).
    std::function<bool(const QString& Proceso)> ProcesoAutorizado;

    // The series of an order's number (0 when none holds it), offered for its duplicate.
    qint64 SerieDePedido(int NumeroPedido);
    // Copies the order under a new number: with series numbering the next of the series
    // answered (a whole number), otherwise the number answered. Fecha for the header and its
    // lines. False with Error (nothing written).
    bool Duplicar(int NumeroPedido, const QDateTime& Fecha, const QString& Respuesta, int& Nuevo, QString& Error);

    // Whether a line may be segregated (only planned lines).
    bool EsSegregable(int NumeroPedido, int Linea);
    TOpcionesSegregacionC OpcionesSegregacion(int NumeroPedido, int Linea);
    // A whole number typed for "Otra cantidad"; false with the warning for anything else.
    static bool LeerOtraCantidad(const QString& Texto, double& Cantidad, QString& Error);
    // A firm line of Cantidad linked to the planned line, in the order Destino (0: a new copy of
    // the planned line's order, numbered in its series). The planned line is not changed.
    // Resultado: the order that received it. False with Error (nothing written).
    bool Segregar(int NumeroPedido, int Linea, int Destino, double Cantidad, int& Resultado, QString& Error);

    // Every line of the order: the delivery date (invalid or empty: the empty date) or the
    // destination (checked as a line's, at most 50 characters). False with Error.
    bool CambiarFechaEntrega(int NumeroPedido, const QDateTime& Fecha, QString& Error);
    bool CambiarDestino(int NumeroPedido, const QString& Destino, QString& Error);

private:
    TSqlConnection& Conexion();
    TXOQDatabase* m_db;
    TMDCompras& m_compras;
    TMDAlmacen& m_almacen;
    TLineasPedidoC& m_lineas;
};
