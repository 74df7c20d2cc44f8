#pragma once
// What the orders ask of the quotes data module when order lines that came from quote lines go
// away: those quote lines go back to "Ofertada" and their quotes' global state is recomputed.
// The quotes module implements it on the caller's connection, inside the caller's transaction,
// so that it stands or falls with the order's deletion. Sets, not rows: one call for all the
// lines of an order.

#include <QList>
#include <QPair>

class TEstadosOfertaPedido
{
public:
    virtual ~TEstadosOfertaPedido() = default;
    // The quote lines (quote number, line) back to "Ofertada". False on failure.
    virtual bool AsignaEstadoOfertadaLineas(const QList<QPair<int, int>>& Lineas) = 0;
    // The global state of each quote recomputed from its lines. False on failure.
    virtual bool AsignaEstadoOfertas(const QList<int>& Ofertas) = 0;
};
