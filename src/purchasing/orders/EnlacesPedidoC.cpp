/*
 * Keeps the single shared links object, which starts with the defaults of TEnlacesPedidoC.
 */
#include "purchasing/orders/EnlacesPedidoC.h"

std::shared_ptr<TEnlacesPedidoC>& EnlacesPedidoC()
{
    static std::shared_ptr<TEnlacesPedidoC> enlaces = std::make_shared<TEnlacesPedidoC>();
    return enlaces;
}
