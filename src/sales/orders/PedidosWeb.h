#pragma once
// Web-shop baskets (PEDIWEB, LPEDIWEB, written by the shop outside the program) on their way to
// customer orders: their totals by the one sales totals calculation, their global state (the
// latest decision event, else the shop's state), the transfer into an order and the recording
// of a decision. Accepting and rejecting are each one transaction; the answer e-mail is the
// caller's, after the commit.
//
// Basket values are outside input: they reach the order as a typed map of the order's own
// fields, bound and checked against the fields' widths, never as joined texts.

#include "sales/engine/TotalesVenta.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

class TXOQDatabase;
class TMDAlmacen;
class TMDPedidos;
struct TTotalesPedido;
class TSqlConnection;

// The state model of a basket: the stored state (the shop's: "No Validado", "Validado",
// "Pendiente Pago", "Pagado", "Error Pago") and the text of its latest decision event give the
// global state, a decision ("Aceptado", "Rechazado") winning over the stored state, and the
// actions the global state allows: accept and reject only an undecided basket the shop
// validated, delete only a "No Validado" one, send the answer again only a decided one.
struct TAccionesPedidoWeb
{
    bool Aceptar = false;
    bool Rechazar = false;
    bool Eliminar = false;
    bool Reenviar = false;
};
struct TEstadoPedidoWeb
{
    QString Global;
    TAccionesPedidoWeb Acciones;
};
TEstadoPedidoWeb EstadoPedidoWeb(const QString& Almacenado, const QString& Decision);

// What a basket's totals read besides the basket: the general parameters (PARAGENE's
// IncluirPortesEnDtosVenta, DtosCascadaVenta, IVARgoFinanciacionVenta, TipoCambioInvertido,
// CodigoMonedaBase, as SqlGeneral reads them), the decimals of a currency and a customer's VAT
// and surcharge rates on freight (asked only for freight charged on the invoice).
struct TEntornoTotalesCesta
{
    QVector<QVariant> General;
    std::function<int(int CodigoMoneda)> Decimales;
    std::function<std::pair<double, double>(int CodigoCliente)> TasasPortes;
    static QString SqlGeneral();
};
// The header columns the totals read, in the order TotalesCesta takes them.
const QStringList& ColumnasTotalesCesta();
// The basket's totals by the one sales totals calculation from its header (the columns of
// ColumnasTotalesCesta) and its lines whose article exists (Linea, Importe, PorcentajeIVA,
// PorcentajeRgo, Cantidad, the article's MasaNeta); EnMonedaBase: at the basket's rate.
TTotalesVenta TotalesCesta(const QVector<QVariant>& Cabecera, const QVector<QVector<QVariant>>& Lineas,
                           const TEntornoTotalesCesta& Entorno, bool EnMonedaBase);
// The basket's own totals in the base currency, at the basket's rate.
TTotalesVenta TotalesCestaEnMonedaBase(const TTotalesVenta& Propios, const QVector<QVariant>& Cabecera,
                                       const TEntornoTotalesCesta& Entorno);

class TPedidosWeb
{
public:
    TPedidosWeb(TXOQDatabase* Database, TMDAlmacen& Almacen);

    // The basket's totals, as an order's (every rate pair counts in the base and total); none
    // for basket 0 or a missing basket. EnMonedaBase: converted at the basket's rate.
    std::optional<TTotalesVenta> CalculaTotalesPedidoWeb(int NumeroRegistro, bool EnMonedaBase);
    // The same as the order totals' nine amounts (the per-rate arrays keep what they held);
    // false, writing nothing, when there are none.
    bool CalculaTotalesPedidoWeb(int NumeroRegistro, bool EnMonedaBase, TTotalesPedido& Totales);
    // "Aceptado" or "Rechazado" when the basket's latest state event says so, else the shop's
    // state; empty for basket 0.
    QString EstadoGlobalPedidoWeb(int NumeroRegistro);
    // Whether an order was already made of the basket.
    bool ExistePedidoClienteDelPedidoWeb(int NumeroRegistro);
    // Writes the order of the basket in the series (0: none): false, writing nothing, when an
    // order of it exists or anything fails (Error). Joins the caller's transaction.
    bool TraspasarPedidoWeb(int CodigoSerie, int NumeroRegistro);
    // Writes an order from the header's and lines' fields: only the fields an order and its
    // lines may take from outside count (the others are ignored); a text longer than its field
    // is refused. Joins the caller's transaction.
    bool GenerarPedido(const QVariantMap& Cabecera, const QList<QVariantMap>& Lineas);
    // Records a decision ("Aceptado", "Rechazado") on the basket as a state event.
    bool ModificarEstadoPedidoWeb(int NumeroRegistro, const QString& Estado);

    // Whether a basket in this global state may be accepted or rejected.
    static bool EstadoDecidible(const QString& EstadoGlobal);
    // Acceptance: the order and the event "Aceptado" in one transaction; false (nothing written,
    // reason in Error) for a basket already taken over or not in a decidable state.
    bool AceptarPedidoWeb(int CodigoSerie, int NumeroRegistro);
    // Rejection: the event "Rechazado", refused for a basket already taken over.
    bool RechazarPedidoWeb(int NumeroRegistro);
    // Deletion of a "No Validado" basket: its lines, its decision events (no other event keyed
    // by the number) and its header, in one transaction; false, nothing deleted, otherwise.
    bool EliminarPedidoWeb(int NumeroRegistro);

    QString Error;
    // Set by a refused acceptance, rejection or deletion when the basket's state does not allow
    // it or an order was already made of it (no fault: another workstation got there first).
    bool Omitido = false;

    // The order area's services: the next order number of a series (0 or less: none) and the
    // transit days to a customer's delivery address. Given by the orders data module.
    std::function<qint64(int CodigoSerie)> NuevoNumeroRegistro;
    std::function<int(int CodigoCliente, const QString& CodigoDireccionEnvio)> DiasTransito;
    // Both from the orders data module (which outlives this object).
    void UsarPedidos(TMDPedidos& Pedidos);

    // Called before each step of an acceptance ("numero", "cabecera", "lineas", "evento"); a test
    // throws from it to prove that a fault at any step leaves nothing.
    std::function<void(const char* Paso)> PuntoControl;

private:
    bool Decidir(int NumeroRegistro, const QString& Estado, const std::function<bool()>& Trabajo);
    void Paso(const char* Nombre);
    bool Insertar(const QString& Tabla, const QVariantMap& Valores);
    TSqlConnection& Conexion();

    TXOQDatabase* m_db;
    TMDAlmacen& m_almacen;
};
