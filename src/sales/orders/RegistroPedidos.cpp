#include "sales/orders/RegistroPedidos.h"

#include "sales/orders/TMDCommonTarveloServidor.h"

void RegistrarPedidos()
{
    RegistrarObjetosServidorPedidos();
}
