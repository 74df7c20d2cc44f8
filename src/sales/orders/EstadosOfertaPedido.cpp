/*
 * Holds one replaceable function that finds the quotes module; each request calls it afresh, so no
 * module pointer is kept here.
 */
#include "sales/orders/EstadosOfertaPedido.h"

namespace
{
std::function<TEstadosOfertaPedido*()>& FuenteEstadosOferta()
{
    static std::function<TEstadosOfertaPedido*()> fuente;
    return fuente;
}
} // namespace

void EstablecerEstadosOfertaPedidoPrograma(std::function<TEstadosOfertaPedido*()> Fuente)
{
    FuenteEstadosOferta() = std::move(Fuente);
}

TEstadosOfertaPedido* EstadosOfertaPedidoPrograma()
{
    return FuenteEstadosOferta() ? FuenteEstadosOferta()() : nullptr;
}
