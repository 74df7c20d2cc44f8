#pragma once
// One web basket read in full for its detail window, on the caller's connection: the header
// with the names it refers to (agent, account manager, their contacts, currency, payment,
// carrier) by joins in one statement, its global state and totals, and its lines next to the
// customer's current conditions for the same article (the customer's specifications read once
// for all the lines), with the difference between the web amount and the conditions' amount.
//
// Basket values are outside input: they are read and shown as plain values, never joined into
// a statement.

#include "sales/orders/PedidosWeb.h"
#include "sales/orders/TMDPedidos.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

class TXOQDatabase;
class TMDAlmacen;

struct TLineaDetallePedidoWeb
{
    int Linea = 0;
    QString CodigoArticulo, Descripcion, DescripcionAmpliada, CodigoPromocion, Observaciones;
    double Cantidad = 0, Cantidad2 = 0;
    // The quantities with the article's unit: the measuring unit when orders keep it
    // (UdAltVentaEnPedido "NO"), else the sales unit.
    QString TextoCantidad, TextoCantidad2;
    QDateTime FechaEntrega;
    double Precio = 0, Dto1 = 0, Dto2 = 0, Dto3 = 0, Importe = 0;
    // Empty when the customer has no conditions for the article.
    QVariant PrecioTeorico, Dto1Teorico, Dto2Teorico, Dto3Teorico, ImporteTeorico;
    // Importe - ImporteTeorico, an empty theoretical amount counting as 0.
    double DiferenciaImportes = 0;
};

struct TDetallePedidoWeb
{
    // The header by column name (PEDIWEB's and NombreAgente, NombreResponsableCuenta,
    // NombreContactoAgente, NombreContactoResponsableCuenta, DescripcionMoneda,
    // AbreviaturaMoneda, DescripcionFPago, NombreTransporte).
    QHash<QString, QVariant> Cabecera;
    TEstadoPedidoWeb Estado;
    // False when the totals could not be computed (nothing is shown then, never zeros).
    bool ConTotales = false;
    TTotalesPedido Totales;
    QVector<TLineaDetallePedidoWeb> Lineas;

    QVariant Valor(const QString& Campo) const { return Cabecera.value(Campo); }
};

class TDetallePedidosWeb
{
public:
    TDetallePedidosWeb(TXOQDatabase* Database, TPedidosWeb& Cestas, TMDAlmacen& Almacen);

    // False (Error says why; empty when the basket does not exist) when nothing could be read.
    bool Leer(int NumeroRegistro, TDetallePedidoWeb& Detalle);
    // Whether the web shop records a second quantity (PARABOFF.CantidadUdAltVenta "SI").
    bool ConCantidadAlternativa();

    QString Error;

private:
    bool LeerCabecera(int NumeroRegistro, TDetallePedidoWeb& Detalle);
    bool LeerLineas(int NumeroRegistro, TDetallePedidoWeb& Detalle);
    void Condiciones(TDetallePedidoWeb& Detalle);

    TXOQDatabase* m_db;
    TPedidosWeb& m_cestas;
    TMDAlmacen& m_almacen;
};
