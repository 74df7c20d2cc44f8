#pragma once
// "Envío de Albaranes a Varo Zud Ididuzuv": the delivery notes sent to the platform, each with
// its total worked out by the sales engine.

#include "edi/exchange/windows/VentanaEnvioZoveNet.h"

class TfODETATEA : public TVentanaEnvioZoveNet
{
    Q_OBJECT
public:
    explicit TfODETATEA(QWidget* parent = nullptr, TMDOdette* Odette = nullptr);

    static QString Titulo() { return QStringLiteral("Envío de Albaranes a Varo Zud Ididuzuv"); }
    static TClaseEnvioZoveNet ClaseAlbaranes();
};
