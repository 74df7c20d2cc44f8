#pragma once
// "Aplicar Promociones" of the order window: the promotions engine (PromocionesPedido.h) runs on
// the order shown once the order may take them: it is pending, nothing of it was served and it
// has no promotion yet. The checks and the run are one transaction.

#include <QString>

#include <memory>

class TXOQDatabase;
class TMDPedidos;
class TMDAlmacen;
class TPromocionesPedido;

class TAplicacionPromocionesPedido
{
public:
    TAplicacionPromocionesPedido(TXOQDatabase* Database, TMDPedidos& Pedidos);
    ~TAplicacionPromocionesPedido();

    // Why the order may not take promotions, empty when it may: "¡ No se pueden aplicar
    // promociones a este pedido !" (its global state is not "Pendiente"), "¡No se pueden aplicar
    // promociones un pedido parcial o totalmente servido!" (a delivery-note line serves it), "¡Este
    // pedido ya tiene promociones aplicadas!" (the header or a line has a promotion code).
    QString MotivoRechazo(int NumeroRegistro);

    // Checks and applies; a refusal or a failure is warned and leaves the order as it was. True
    // when the promotions were applied (the window then refreshes the order).
    bool Aplicar(int NumeroRegistro);

    // The engine, for a test to plant a fault in it.
    TPromocionesPedido& Promociones();

private:
    TXOQDatabase* m_db;
    TMDPedidos& m_pedidos;
    std::unique_ptr<TMDAlmacen> m_almacen;
    std::unique_ptr<TPromocionesPedido> m_promociones;
};
