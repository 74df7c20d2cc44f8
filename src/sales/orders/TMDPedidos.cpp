#include "sales/orders/TMDPedidos.h"

#include "sales/engine/TMDFacturacion.h"

TMDPedidos::TMDPedidos(TXOQDatabase* Database, TMDFacturacion& Facturacion)
    : m_facturacion(Facturacion)
    , m_comun(Database)
{
}

bool TMDPedidos::ServirPrevistoPorCantidad() const
{
    return m_facturacion.ParametroTexto(QStringLiteral("ServirPrevistoPorCantidad")) == QLatin1String("SI");
}

QString TMDPedidos::EstadoGlobalPedido(int NumeroRegistro)
{
    return m_comun.EstadoGlobalPedido(NumeroRegistro, ServirPrevistoPorCantidad());
}
