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

class TEnlacesProduccionPedidoC : public TCapaEnlacesPedidoC
{
public:
    TEnlacesProduccionPedidoC(std::shared_ptr<TEnlacesPedidoC> Anteriores, std::function<TMDProduccion*()> Modulo = {});
    // Installs production's answers over the links in force (once).
    static void Instalar();

    // Operator 0, the header's date at the current time, mode "Iniciar Operacion".
    bool GenerarParteLinea(int Orden, int Secuencia, int Pedido, int Linea, const QDateTime& Fecha,
                           QString& Error) override;
    bool EliminarParteLinea(int Orden, int Secuencia, int Pedido, int Linea, QString& Error) override;

private:
    TMDProduccion* Modulo() const;
    std::function<TMDProduccion*()> m_modulo;
};
