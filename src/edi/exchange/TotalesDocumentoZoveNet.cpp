/*
 * Asks the sales and purchasing modules to calculate the totals of one delivery note or one
 * purchase order and returns the document total alone; a failed calculation gives 0.0, the same
 * value as a total of zero.
 */
#include "edi/exchange/TIntercambioOdette.h"

#include "purchasing/orders/TMDCompras.h"
#include "purchasing/orders/TotalesPedidoC.h"
#include "sales/engine/TMDFacturacion.h"

#include <array>

double TIntercambioOdette::TotalAlbaran(int NumeroAlbaran)
{
    // Element 7 of the engine's 24 totals is the note's total.
    std::array<double, 24> totales{};
    if (!Facturacion().CalculaTotalesAlbaran(NumeroAlbaran, QStringLiteral("Todo"), totales, false))
        return 0.0;
    return totales[7];
}

double TIntercambioOdette::TotalPedidoCompras(int NumeroPedido)
{
    TTotalesPedidoC totales{};
    if (!Compras().CalculaTotalesPedido(NumeroPedido, false, totales))
        return 0.0;
    return totales.TotalPedido.ADouble();
}
