#pragma once
// Following customer quote lines through what came of them: the quote lines a filter selects,
// and for one line its auxiliary routing, the customer-order lines made from it, the
// manufacturing orders launched for those order lines (with their operations), the purchase
// lines bought for operations of those orders and the delivery-note lines that shipped the
// order lines. Everything is read only; each list is one bound statement (or a few for long
// lists of destinations), and the order-side lists and figures are the order follow-up's own.

#include "sales/orders/SeguimientoPedidos.h"

#include <QDate>
#include <QString>

class TSqlConnection;

enum class TOrdenSeguimientoOfertas { PorFechaOferta, PorCliente, PorArticulo, PorFechaSolicitud, PorNumeroOferta };

struct TFiltroSeguimientoOfertas
{
    int DesdeCliente = 0;
    int HastaCliente = 999999999;
    int DesdeOferta = 0;
    int HastaOferta = 999999999;
    QString DesdeArticulo;
    QString HastaArticulo = QString(30, QLatin1Char('z'));
    QDate DesdeFOferta{1990, 1, 1};
    QDate HastaFOferta{9940, 12, 31};
    // An invalid lower request date is no bound: lines without a request date are listed too.
    QDate DesdeFSolicitud{1990, 1, 1};
    QDate HastaFSolicitud{9940, 12, 31};
    bool Solicitadas = true;
    bool Ofertadas = true;
    bool Aceptadas = false;
    bool Denegadas = false;
    bool Sustituidas = false;
    TOrdenSeguimientoOfertas Orden = TOrdenSeguimientoOfertas::PorCliente;
};

class TSeguimientoOfertas
{
public:
    explicit TSeguimientoOfertas(TSqlConnection& Conexion);

    // The quote lines of the filter with their quote's Nombre as NombreCliente. "Por Cliente"
    // breaks ties by quote and line, so both engines give the same order.
    TListaSeguimiento LineasOferta(const TFiltroSeguimientoOfertas& Filtro);

    // What came of quote line NumeroOferta/Linea (-1/-1 for none: every list is empty).
    TListaSeguimiento LineasPedido(int NumeroOferta, int Linea);
    TListaSeguimiento OrdenesFabricacion(int NumeroOferta, int Linea);
    TListaSeguimiento LineasPedidoCompra(int NumeroOferta, int Linea);
    TListaSeguimiento LineasAlbaran(int NumeroOferta, int Linea);
    // The operations of a manufacturing order with their whole planned and real times.
    TListaSeguimiento OperacionesOrden(int NumeroOrden);

    // The shared lists of the order follow-up (auxiliary routing, operations of an order).
    TSeguimientoPedidos& Pedidos() { return m_pedidos; }

private:
    TSqlConnection& m_conexion;
    TSeguimientoPedidos m_pedidos;
};
