#pragma once
// What purchasing asks of production: the default work part that starts an operation bought
// outside, for the orders purchasing generates (TMDCompras::ProduccionPrograma) and for the
// lines typed in a purchase order (EnlacesPedidoC's production group). A line's part is
// recorded against the line (PARTELPC), so that undoing the line unposts and deletes that part
// and no other of the same date, grade and operator.
#include "purchasing/orders/EnlacesPedidoC.h"
#include "purchasing/orders/TMDCompras.h"

#include <functional>
#include <memory>

class TMDProduccion;

class TProduccionComprasProduccion : public TMDCompras::TProduccionCompras
{
public:
    // The production module asked at each call (the open company's unless another is given).
    explicit TProduccionComprasProduccion(std::function<TMDProduccion*()> Modulo = {});
    bool GenerarPartePorDefecto(int CodigoOperario, int NumeroOrden, int NumeroSecuencia, const QDateTime& Inicio,
                                const QDateTime& Fin, const QString& Modo, QString& Error) override;

private:
    std::function<TMDProduccion*()> m_modulo;
};

class TEnlacesProduccionPedidoC : public TEnlacesPedidoC
{
public:
    TEnlacesProduccionPedidoC(std::shared_ptr<TEnlacesPedidoC> Anteriores, std::function<TMDProduccion*()> Modulo = {});
    // Installs production's answers over the links in force (once).
    static void Instalar();

    // Operator 0, the header's date at the current time, mode "Iniciar Operacion".
    bool GenerarParteLinea(int Orden, int Secuencia, int Pedido, int Linea, const QDateTime& Fecha,
                           QString& Error) override;
    bool EliminarParteLinea(int Orden, int Secuencia, int Pedido, int Linea, QString& Error) override;

    bool GenerarInformesInspeccion() override { return m_anteriores->GenerarInformesInspeccion(); }
    bool GenerarInformeInspeccion(const QString& Documento, QString& Error) override
    {
        return m_anteriores->GenerarInformeInspeccion(Documento, Error);
    }
    bool EliminarInformeInspeccion(const QString& Documento, QString& Error) override
    {
        return m_anteriores->EliminarInformeInspeccion(Documento, Error);
    }
    bool DevolverLineaOferta(int NumeroOferta, int Linea, QString& Error) override
    {
        return m_anteriores->DevolverLineaOferta(NumeroOferta, Linea, Error);
    }
    bool SolicitarDestino(int Cual) override { return m_anteriores->SolicitarDestino(Cual); }
    QString TablaDestino(int Cual) override { return m_anteriores->TablaDestino(Cual); }
    QString TituloCampoDestino(const QString& Campo) override { return m_anteriores->TituloCampoDestino(Campo); }

private:
    TMDProduccion* Modulo() const;
    std::shared_ptr<TEnlacesPedidoC> m_anteriores;
    std::function<TMDProduccion*()> m_modulo;
};
