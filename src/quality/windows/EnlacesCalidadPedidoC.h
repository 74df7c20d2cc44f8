#pragma once
// Quality's answers to a purchase order: its lines generate inspection reports when the
// quality parameter GenerarInfInspPedidoC is "SI", with production's engine, and their reports
// go with them. Every other link is the one in force when quality registered.

#include "purchasing/orders/EnlacesPedidoC.h"

class TEnlacesCalidadPedidoC : public TEnlacesPedidoC
{
public:
    explicit TEnlacesCalidadPedidoC(std::shared_ptr<TEnlacesPedidoC> Anteriores);
    // Installs quality's answers over the links in force.
    static void Instalar();

    bool GenerarInformesInspeccion() override;
    bool GenerarInformeInspeccion(const QString& Documento, QString& Error) override;
    bool EliminarInformeInspeccion(const QString& Documento, QString& Error) override;

    bool GenerarParteLinea(int Orden, int Secuencia, int Pedido, int Linea, const QDateTime& Fecha,
                           QString& Error) override
    {
        return m_anteriores->GenerarParteLinea(Orden, Secuencia, Pedido, Linea, Fecha, Error);
    }
    bool EliminarParteLinea(int Orden, int Secuencia, int Pedido, int Linea, QString& Error) override
    {
        return m_anteriores->EliminarParteLinea(Orden, Secuencia, Pedido, Linea, Error);
    }
    bool DevolverLineaOferta(int NumeroOferta, int Linea, QString& Error) override
    {
        return m_anteriores->DevolverLineaOferta(NumeroOferta, Linea, Error);
    }
    bool SolicitarDestino(int Cual) override { return m_anteriores->SolicitarDestino(Cual); }
    QString TablaDestino(int Cual) override { return m_anteriores->TablaDestino(Cual); }
    QString TituloCampoDestino(const QString& Campo) override { return m_anteriores->TituloCampoDestino(Campo); }

private:
    std::shared_ptr<TEnlacesPedidoC> m_anteriores;
};
