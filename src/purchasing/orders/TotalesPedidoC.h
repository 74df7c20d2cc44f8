#pragma once
// The totals of a purchase order: the sales totals calculation (one arithmetic for every
// document, in the money type) over PEDIDOC and its LPEDIDOC lines, with the purchase switches
// (IVARgoFinanciacionCompra, the supplier's RgoFinancSBaseMasIVA) and up to ten VAT/surcharge
// rate pairs broken down. An order with an eleventh pair has no totals: it is an error, never a
// silently shortened breakdown.
//
// The database function fnTelvan_CalculaTotalesPedidoProveedor(order, options) answers them as
// the 59 Name=Value lines of kNombresTotalesPedidoC ("." decimal point); options "EnMonedaBase"
// (amounts converted by the order's rate as ValorAlCambio converts them) and "ExcluirAnulados"
// (lines in state "Anulado" left out). A missing order answers NULL. SQLite runs the C++ rule,
// PostgreSQL a body that follows it, checked on the same cases.

#include "platform/base/Importe.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

struct TDocumentoTotalesVenta;
struct TParametrosTotalesVenta;

constexpr int kParesTotalesPedidoC = 10;

struct TTotalesPedidoC
{
    TImporte ImporteDtoComercial, ImporteDtoEspecial, ImporteDtoPPago, ImporteRgoFinanciacion,
        BaseImponibleRgoFinanciacion, Subtotal, BaseImponible, Impuestos, TotalPedido;
    TImporte BaseImponibleIVA[kParesTotalesPedidoC], PorcentajeIVA[kParesTotalesPedidoC],
        PorcentajeRgo[kParesTotalesPedidoC], ImporteIVA[kParesTotalesPedidoC], ImporteRgo[kParesTotalesPedidoC];
};

// The 59 names, in the order of the answer.
extern const char* const kNombresTotalesPedidoC[59];

// The totals of an order; false, with Error, when it has more than ten rate pairs.
bool CalcularTotalesPedidoC(const TDocumentoTotalesVenta& Documento, const TParametrosTotalesVenta& Parametros,
                            TTotalesPedidoC& Totales, QString& Error);
// The amounts (not the rates) converted to the base currency: multiplied by the rate (divided
// where rates are kept inverted; 0 counts as 1), rounded to the base currency's decimals.
TTotalesPedidoC TotalesPedidoCEnMonedaBase(const TTotalesPedidoC& Totales, double Cambio, bool Invertido,
                                           int DecimalesBase);
QString TextoTotalesPedidoC(const TTotalesPedidoC& Totales);
// Reads an answer; a missing name (or one that is no number) gives 0.
TTotalesPedidoC LeerTotalesPedidoC(const QString& Texto);

// The statement that sets PEDIDOC.Estado from its lines (Orden: the order's placeholder, bound
// four times): every line "Anulado" -> "Anulado"; every line "Terminado" or "Anulado" ->
// "Terminado"; else "Pendiente". Order 0 and an order without lines are left as they are. It
// is the body of spTelvan_SetEstadoPedidoC on both engines and runs on the caller's connection,
// in its transaction.
QString SqlAsignaEstadoPedidoC(const QString& Pedido, const QString& Lineas, const QString& Orden);

// The 59 names as a list.
QStringList NombresTotalesPedidoC();

// Where a purchase document (order, receipt) keeps its header and lines: the header's table,
// the key column both tables share, the lines' table and whether lines carry an Estado (only
// then does "ExcluirAnulados" leave lines out).
struct TOrigenTotalesCompra
{
    QString Cabecera, Clave, Lineas;
    bool LineasConEstado = false;
};
extern const TOrigenTotalesCompra kOrigenPedidoC;

enum class TLecturaTotalesCompra { Leidos, NoExiste, Error };
using TFilasTotalesCompra = std::function<QVector<QVector<QVariant>>(const QString& Sql, const QVariantList& Parametros)>;
// The totals of document `Numero` of `Origen` with the options of the order function, its rows
// read through `Filas` from the tables as `Tabla` names them (so that one rule serves the SQLite
// function and a plain connection alike). Error (with its text) past ten rate pairs.
TLecturaTotalesCompra LeerTotalesDocumentoCompra(const TOrigenTotalesCompra& Origen, qlonglong Numero,
                                                 const QString& Opciones, const TFilasTotalesCompra& Filas,
                                                 const std::function<QString(const QString&)>& Tabla,
                                                 TTotalesPedidoC& Totales, QString& Error);
// The PostgreSQL body of the same rule over `Origen`, answering the first Nombres.size() of the
// 59 amounts under those names; signature "(p_numero bigint, p_opciones text) RETURNS text".
QString CuerpoTotalesCompraPostgres(const TOrigenTotalesCompra& Origen, const QStringList& Nombres);

// Adds fnTelvan_CalculaTotalesPedidoProveedor and spTelvan_SetEstadoPedidoC once per program.
void RegistrarObjetosServidorCompras();
