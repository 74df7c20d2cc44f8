#pragma once
// What the order window does to a manufacturing order as a whole, with its dialogue: finishing
// every operation, closing, reopening, changing the launched quantity, ordering an operation
// bought outside or a component from a supplier, and making an alternative operation the
// order's operation. Every question and prompt goes through the message routines (silent mode
// answers their defaults) and is answered before anything is written; each write is one
// transaction, all or nothing. No widgets: the window hands over its current rows.

#include "purchasing/orders/TMDCompras.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class TMDProduccion;
class TSqlConnection;
class TXOQDatabase;

// The tab a purchase is asked from.
enum class TLineaCompraOrden { Otra, Operacion, Componente };

class TAccionesOrdenFabricacion
{
public:
    // Compras: the purchasing module that makes the orders (null: one on the production
    // module's database, made when first needed).
    explicit TAccionesOrdenFabricacion(TMDProduccion& Produccion, TMDCompras* Compras = nullptr);
    ~TAccionesOrdenFabricacion();

    static const QString kProcesoReabrir;       // "Reabrir OF Cerradas"
    static const QString kProgramaPedidosCompra; // "Introducción de Pedidos a Proveedor"

    // The user's rights (default: the program's data module for the current user; allowed
    // without one). ProgramaAutorizado asks silently, as the window's buttons do.
    std::function<bool(const QString& Proceso)> ProcesoAutorizado;
    std::function<bool(const QString& Programa)> ProgramaAutorizado;
    // The record search on the purchase orders: the chosen order's number, none when cancelled.
    std::function<std::optional<int>()> BuscarPedidoCompras;

    // ---- The order as a whole ----
    // Each answers whether it got as far as the data module (the window then shows the order
    // again); false when a prompt ended it first.
    // Generates the missing work parts of every operation of the order.
    bool FinalizarOperaciones(int NumeroOrden);
    // Finishes the operations and closes the order with its rows.
    bool CerrarOrden(int NumeroOrden);
    // Reopens a closed order with its rows, for a user allowed the process.
    bool ReabrirOrden(int NumeroOrden);
    // A new launched quantity, proposed from the customer-order lines the order's "Pedido" text
    // names, and the operations rescaled.
    bool ModificarCantidadLanzada(int NumeroOrden, const QString& Pedido);

    // ---- Purchase orders ----
    struct TResultadoCompra
    {
        int NumeroPedido = 0;  // the order that received the line; 0: nothing generated
        bool Imprimir = false; // the user asked to print it now
    };
    // Orders the current operation (when bought outside) or component, its row as the window
    // holds it, in a new purchase order or one the user picks.
    TResultadoCompra GenerarPedidoCompras(TLineaCompraOrden Tipo, int NumeroOrden, const QVariantMap& Fila);
    // The presets of the purchase-order document listing for the order just made: the order
    // from and to, every supplier, today.
    static QVariantMap PresetListadoPedido(int NumeroPedido);

    // ---- Alternative operations ----
    // Asks, then exchanges the data of the operation and of its alternative (the rows as the
    // window holds them): both rows or neither. Whether the exchange was written.
    bool HacerEfectivaOperacionAlternativa(int NumeroOrden, const QVariantMap& Operacion, const QVariantMap& Alternativa);
    // The exchange itself; false with the reason when nothing was written.
    bool IntercambiarOperacionAlternativa(int NumeroOrden, const QVariantMap& Operacion,
                                          const QVariantMap& Alternativa, QString& Error);

private:
    TSqlConnection& Conexion();
    TXOQDatabase* Database();
    TMDCompras& Compras();
    std::optional<int> PedirOperario();
    // Runs the data module's call in a transaction begun after the prompts: committed when it
    // answers true, rolled back otherwise.
    bool EnTransaccionDeVentana(const std::function<bool()>& Llamada);
    bool PedidoExistente(TLineaCompraOrden Tipo, int NumeroOrden, const QVariantMap& Fila);
    std::optional<TMDCompras::TPeticionPedidoCompras> Peticion(TLineaCompraOrden Tipo, int NumeroOrden,
                                                               const QVariantMap& Fila);

    TMDProduccion& m_produccion;
    TMDCompras* m_compras;
    std::unique_ptr<TMDCompras> m_comprasPropias;
};
