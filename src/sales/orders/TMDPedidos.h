#pragma once
// The customer-order module's answers that the delivery notes rely on while they serve
// orders: for now the order's global state under the sales parameter that serves forecast
// lines apart.

#include "sales/orders/TMDCommonTarvelo.h"

class TMDFacturacion;

class TMDPedidos
{
public:
    TMDPedidos(TXOQDatabase* Database, TMDFacturacion& Facturacion);

    // The global state of the order, with forecast lines marked when the sales parameter
    // ServirPrevistoPorCantidad is "SI".
    QString EstadoGlobalPedido(int NumeroRegistro);
    // The sales parameter: serving by article and quantity takes forecast orders only.
    bool ServirPrevistoPorCantidad() const;

    TMDCommonTarvelo& Comun() { return m_comun; }

private:
    TMDFacturacion& m_facturacion;
    TMDCommonTarvelo m_comun;
};
