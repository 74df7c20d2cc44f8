#pragma once
// Quality's answers to a purchase order: its lines generate inspection reports when the
// quality parameter GenerarInfInspPedidoC is "SI", with production's engine, and their reports
// go with them. Every other link is the one in force when quality registered.

#include "purchasing/orders/EnlacesPedidoC.h"

class TEnlacesCalidadPedidoC : public TCapaEnlacesPedidoC
{
public:
    explicit TEnlacesCalidadPedidoC(std::shared_ptr<TEnlacesPedidoC> Anteriores);
    // Installs quality's answers over the links in force.
    static void Instalar();

    bool GenerarInformesInspeccion() override;
    bool GenerarInformeInspeccion(const QString& Documento, QString& Error) override;
    bool EliminarInformeInspeccion(const QString& Documento, QString& Error) override;
};
