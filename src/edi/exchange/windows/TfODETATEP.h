#pragma once
// "Envío de Pedidos de Compras a Varo Zud Ididuzuv": the purchase orders sent to the platform,
// each with its type and its total worked out by the purchasing module.

#include "edi/exchange/windows/VentanaEnvioZoveNet.h"

class TfODETATEP : public TVentanaEnvioZoveNet
{
    Q_OBJECT
public:
    explicit TfODETATEP(QWidget* parent = nullptr, TMDOdette* Odette = nullptr);

    static QString Titulo() { return QStringLiteral("Envío de Pedidos de Compras a Varo Zud Ididuzuv"); }
    static TClaseEnvioZoveNet ClasePedidos();
};
