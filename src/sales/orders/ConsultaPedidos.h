#pragma once
// What the order-line and order queries read and write, without windows: each load is one bound
// statement whose rows are completed here in C++ by the rules the database functions apply one
// line at a time (what was shipped and is pending of a line, the order totals, the global
// state), so that a query of thousands of rows costs one pass; and the closing of order lines,
// one transaction per order.

#include "core/data/routines/CondicionesConsulta.h"
#include "platform/db/SqlSeriesRange.h"
#include "sales/engine/TotalesVenta.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

class TSqlConnection;
class TXOQDatabase;

using TFilasPedidos = QVector<QVector<QVariant>>;

// ---- Order lines ----

// The statement of the order lines of a condition on L (LPEDIDO) and P (PEDIDO), with the
// analysis groups' join; its rows go through CompletarLineasPedido.
QString SqlConsultaLineasPedido(const QString& JoinGrupos, const QString& Condicion);
// The delivery-date condition on L.FechaEntrega (CondicionFechaOpcional).
QString CondicionFechaEntrega(const QDateTime& Desde, const QDateTime& Hasta, QVariantList& Valores);
// Turns the statement's rows into the query's: CantidadEnviada, CantidadPendiente and
// ImportePendiente (in the base currency) of each line, EstadoExtendido ("Cursado a
// Proveedor" for a pending line a purchase-order line was raised for), and SumaEnTotales
// (false for a forecast line after an earlier forecast line of its order and article); the
// helper columns are dropped.
void CompletarLineasPedido(QStringList& Campos, TFilasPedidos& Filas);

// A line to close: it becomes "Terminado" when something was shipped of it, else "Anulado".
struct TLineaACerrar
{
    qint64 NumeroRegistro = 0;
    int Linea = 0;
    double CantidadEnviada = 0;
};
struct TResultadoCierre
{
    int Cerradas = 0;
    // One text per order left as it was, naming it and the reason.
    QStringList Fallos;
};
// Closes the lines: per order, in one transaction, its lines get their state and the
// observation "Anulación automática de pedido", then RecalcularEstado sets the order's state;
// a failure rolls back that order only and the others go on.
TResultadoCierre CerrarLineasPedido(TXOQDatabase* Db, const QVector<TLineaACerrar>& Lineas,
                                    const std::function<bool(qint64 NumeroRegistro, QString& Error)>& RecalcularEstado);

// ---- Totals of many documents ----

// What the totals of many sales documents read once (general and sales parameters, series,
// currencies), so that a query totals thousands of documents from their rows in one pass, with
// the figures the database's totals functions give one document at a time.
class TContextoTotalesVenta
{
public:
    // An empty text, or the reason the settings could not be read.
    QString Leer(TSqlConnection& Conexion);
    // The header's totals inputs as a statement reads them (Alias: the header table's), in the
    // order DocumentoTotalesVentaDe takes them; the document's currency and rate are not among
    // them.
    static QStringList ColumnasCabecera(const QString& Alias);
    // A line's totals inputs over L (the lines) and A (their articles), in the order of
    // LineaTotalesVentaDe.
    static QStringList ColumnasLinea();
    // The totals of the document numbered Numero, in its currency Moneda: Cabecera holds the
    // values of ColumnasCabecera, Lineas its lines in line order.
    TTotalesVenta Totales(qint64 Numero, const QVariant& Moneda, const QVector<QVariant>& Cabecera,
                          const QList<TLineaTotalesVenta>& Lineas) const;
    // The same totals in the base currency at the document's rate.
    TTotalesVenta EnMonedaBase(const TTotalesVenta& Totales, double Cambio) const;
    int DecimalesBase() const { return Decimales(m_general.value(4)); }

private:
    // The decimals of a currency; of the base currency when it is not in MONEDA; 2 when neither is.
    int Decimales(const QVariant& Moneda) const;

    QVector<QVariant> m_general; // IncluirPortesEnDtosVenta, DtosCascadaVenta, IVARgoFinanciacionVenta,
                                 // TipoCambioInvertido, CodigoMonedaBase
    QVariant m_ecoTasa;
    QList<TSeriesRow> m_series;
    QHash<qint64, QVariant> m_modalidadSerie;
    QHash<qint64, int> m_decimalesMoneda;
};

// ---- Orders ----

// The statement of the orders of a condition on P (PEDIDO), with the analysis groups' join, in
// order number; its rows go through CompletarPedidos.
QString SqlConsultaPedidos(const QString& JoinGrupos, const QString& Condicion);
// The lines of the same orders, in order number and line, each with what the totals read.
QString SqlLineasConsultaPedidos(const QString& JoinGrupos, const QString& Condicion);
// The selection of the orders again, for their lines (the values bound once more).
struct TLineasConsultaPedidos
{
    QString JoinGrupos;
    QString Condicion;
    QVariantList Valores;
};
// Completes the orders' rows with BaseImponible and TotalPedido (in the order's currency, or
// the base currency with EnMonedaBase, rounded to the base currency's decimals) and the same in
// the base currency (BaseImponibleBase, TotalPedidoBase), AbreviaturaMoneda (the base
// currency's with EnMonedaBase, else the order's, empty when unknown) and EstadoGlobal. The
// lines are read by one statement and totalled by the one sales totals calculation; the
// settings the totals read (parameters, series, currencies) are read once. An empty text, or
// the reason something could not be read.
QString CompletarPedidos(TSqlConnection& Conexion, const TLineasConsultaPedidos& Lineas, bool EnMonedaBase,
                         bool ServirPrevistoPorCantidad, const QString& AbreviaturaMonedaBase, QStringList& Campos,
                         TFilasPedidos& Filas);
// The leading word of a global state ("Pendiente (Previsto)" -> "Pendiente").
QString EstadoBaseGlobal(const QString& EstadoGlobal);
