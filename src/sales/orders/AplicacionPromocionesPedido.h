#pragma once
// "Aplicar Promociones" of the order window: the order data module's promotions engine
// (TMDPedidos::AplicarPromocionesPedido, PromocionesPedido.h) runs on the order shown once the
// order may take them: it is pending, nothing of it was served and it
// has no promotion yet. The checks and the run are one transaction.

#include <QString>

class TXOQDatabase;
class TMDPedidos;
class TPromocionesPedido;

class TAplicacionPromocionesPedido
{
public:
    TAplicacionPromocionesPedido(TXOQDatabase* Database, TMDPedidos& Pedidos);

    // Why the order may not take promotions, empty when it may: "¡ No se pueden aplicar
    // promociones a este pedido !" (its global state is not "Pendiente"), "¡No se pueden aplicar
    // promociones un pedido parcial o totalmente servido!" (a delivery-note line serves it), "¡Este
    // pedido ya tiene promociones aplicadas!" (the header or a line has a promotion code).
    QString MotivoRechazo(int NumeroRegistro);

    // Checks and applies; a refusal or a failure is warned and leaves the order as it was. True
    // when the promotions were applied (the window then refreshes the order).
    bool Aplicar(int NumeroRegistro);

private:
    TXOQDatabase* m_db;
    TMDPedidos& m_pedidos;
};
