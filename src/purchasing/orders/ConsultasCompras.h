#pragma once
// What the purchase-order line and supplier-quote line queries read, without windows: each load
// is one bound statement (what was received of an order line, what was ordered from a quote
// line, the supplier's name, the currency settings come with the rows, grouped or joined), then
// the rows are completed in C++ by the rules the database functions apply one line at a time
// (pending quantity and amount of an order line, accepted amount of a quote line) and kept by
// their article, which for an "OF:" link is the component of the operation, read for all the
// rows by one statement.

#include "core/data/routines/CondicionesConsulta.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

class TSqlConnection;

// ---- Purchase-order lines ----

struct TSeleccionLineasPedidoC {
    // Delivery dates; invalid: not given (both missing select the lines without one).
    QDateTime DesdeFEntrega, HastaFEntrega;
    // A lower bound of 0 also admits lines without a supplier.
    qint64 DesdeProveedor = 0, HastaProveedor = 999999999;
    // Order dates.
    QDateTime DesdeFecha, HastaFecha;
    // Articles (CodigoEnRango), applied to the component for an "OF:" link.
    QString DesdeArticulo, HastaArticulo;
    // Line states ("Previsto", "Pendiente", "Terminado", "Anulado"); at least one.
    QStringList Estados;
};
// The statement of the selection with the analysis groups' JOIN and WHERE texts (either may be
// empty); its values are appended to Valores.
QString SqlConsultaLineasPedidoC(const TSeleccionLineasPedidoC& Seleccion,
                                 const QString& JoinGrupos, const QString& WhereGrupos,
                                 QVariantList& Valores);
// Names the statement's rows and completes them: CantidadRecibida, CantidadPendiente (the
// ordered less the received for a forecast or pending line, as the order shows it),
// ImportePendiente (that quantity at the line's price through its discounts, in the base
// currency) and CodigoArticulo2; rows outside the article range are dropped. False, with
// Error, when the components cannot be read.
bool CompletarLineasPedidoC(TSqlConnection& Conexion, const TSeleccionLineasPedidoC& Seleccion,
                            QStringList& Campos, TFilasValores& Filas, QString& Error);

// ---- Supplier-quote lines ----

struct TSeleccionLineasOfertaP {
    qint64 DesdeProveedor = 0, HastaProveedor = 999999999;
    // Our reference (CondicionRangoCodigo).
    QString DesdeReferencia, HastaReferencia;
    // Quote dates (both given).
    QDateTime DesdeFOferta, HastaFOferta;
    // Validity dates; invalid: not given (both missing select the quotes without one).
    QDateTime DesdeFValidez, HastaFValidez;
    QString DesdeArticulo, HastaArticulo;
    // Line states ("Ofertada", "Aceptada", "Denegada"); at least one.
    QStringList Estados;
};
enum class TOrdenLineasOfertaP {
    PorProveedor,
    PorNuestraReferencia,
    PorFechaOferta,
    PorArticulo,
    PorFechaValidez
};
QString SqlConsultaLineasOfertaP(const TSeleccionLineasOfertaP& Seleccion,
                                 TOrdenLineasOfertaP Orden, const QString& JoinGrupos,
                                 const QString& WhereGrupos, QVariantList& Valores);
// Names and completes the rows: CantidadAceptada (what orders took of the line, null when
// none), ImporteAceptado (that quantity at the line's price, without discounts, converted to
// the base currency at the quote's rate) and CodigoArticulo2; rows outside the article range
// are dropped. False, with Error, when the components cannot be read.
bool CompletarLineasOfertaP(TSqlConnection& Conexion, const TSeleccionLineasOfertaP& Seleccion,
                            QStringList& Campos, TFilasValores& Filas, QString& Error);
