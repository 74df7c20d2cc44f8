#pragma once
// What the orders ask of the quotes data module when order lines are made from quote lines (the
// quote lines take the state the user chose) and when they go away (those quote lines go back to
// "Ofertada"); either way the quotes' global state is recomputed.
// The quotes module implements it on the caller's connection, inside the caller's transaction,
// so that it stands or falls with the order's deletion. Sets, not rows: one call for all the
// lines of an order.
//
// Quotes sit above orders: the quotes area installs, when it is registered, where the
// program's quote module is found (EstablecerEstadosOfertaPedidoPrograma); the order services
// ask EstadosOfertaPedidoPrograma() at the moment they delete, so that the module of the
// company open then is the one told.

#include <QList>
#include <QPair>
#include <QString>

#include <functional>

class TEstadosOfertaPedido
{
public:
    virtual ~TEstadosOfertaPedido() = default;
    // The quote lines (quote number, line) back to "Ofertada". False on failure.
    virtual bool AsignaEstadoOfertadaLineas(const QList<QPair<int, int>>& Lineas) = 0;
    // The quote lines (quote number, line) take this state. False on failure.
    virtual bool AsignaEstadoLineas(const QList<QPair<int, int>>& Lineas, const QString& Estado) = 0;
    // The global state of each quote recomputed from its lines. False on failure.
    virtual bool AsignaEstadoOfertas(const QList<int>& Ofertas) = 0;
};

// Where the program's quote module is (it answers null while no company is open). An empty
// function forgets it.
void EstablecerEstadosOfertaPedidoPrograma(std::function<TEstadosOfertaPedido*()> Fuente);
// The program's quote module; null when the program has none (the order lines then go without
// telling any quote).
TEstadosOfertaPedido* EstadosOfertaPedidoPrograma();
