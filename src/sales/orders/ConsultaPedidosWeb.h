#pragma once
// What the web basket management reads and does, without windows: the baskets of a selection's
// ranges as one bound statement (the currency by a join), completed in C++ with each basket's
// latest decision event (the events' moments read by one more statement), kept when their
// state takes the selection's boxes, with their totals by the one basket totals rule over the
// lines of the baskets kept (read by one more statement), and their global state by the basket state model; and the acceptance or rejection of a batch of baskets, one transaction per
// basket, the answer e-mail after each commit.

#include "sales/orders/PedidosWeb.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

class TSqlConnection;

using TFilasPedidosWeb = QVector<QVector<QVariant>>;

// The selection of the list: ranges (a lower bound of 0 also admits an empty code), the state
// boxes and the ordering.
struct TSeleccionPedidosWeb
{
    qint64 DesdeRegistro = 0, HastaRegistro = 999999999;
    qint64 DesdeCliente = 0, HastaCliente = 999999999;
    qint64 DesdeAgente = 0, HastaAgente = 9999;
    qint64 DesdeResponsable = 0, HastaResponsable = 9999;
    QDateTime DesdeFecha, HastaFecha;
    // "Pendiente": stored states.
    bool NoValidado = true, Validado = true, PendientePago = true, Pagado = true, ErrorPago = true;
    // "Gestionado": decisions, which widen the ticked stored states other than "No Validado"
    // and never select on their own.
    bool Aceptado = false, Rechazado = false;
    enum TOrden { PorFecha, PorCliente, PorAgente, PorResponsable, PorNumeroRegistro };
    TOrden Orden = PorFecha;

    // Whether the global state's box is ticked (a state of no box: false).
    bool EstadoMarcado(const QString& EstadoGlobal) const;
};

// The statement of the baskets of the selection's ranges, in the selection's order; the values
// are appended to Valores. Its rows go through CompletarPedidosWeb, which keeps those of the
// selection's states.
QString SqlConsultaPedidosWeb(const TSeleccionPedidosWeb& Seleccion, QVariantList& Valores);
// The lines the totals read of the baskets numbered (each number once), added up per basket and
// rate pair (each group as a line: Linea 0 or 9000 for generated lines, Importe, PorcentajeIVA,
// PorcentajeRgo, Cantidad 1 and the group's weight as MasaNeta), under each basket's number;
// lines whose article is not in the master do not count. An empty text, or the reason they could
// not be read.
using TLineasPedidosWeb = QHash<int, QVector<QVector<QVariant>>>;
QString LineasPedidosWeb(TSqlConnection& Conexion, const QList<int>& Numeros, TLineasPedidosWeb& PorCesta);

// Keeps the statement's rows whose stored state and latest decision take the selection's state
// boxes, each completed: Gestionado (its latest decision), BaseImponible and TotalPedido (in the basket's currency, or
// the base currency with EnMonedaBase), the same in the base currency (BaseImponibleBase,
// TotalPedidoBase), AbreviaturaMoneda (the base currency's with EnMonedaBase, else the basket's,
// empty when unknown) and EstadoGlobal. The lines of the baskets kept are read by
// LineasPedidosWeb, added up per rate pair on the server (the totals only add them); the freight rates
// of a customer are asked once (TasasPortes) and only for freight charged on the invoice. An
// empty text, or the reason something could not be read.
QString CompletarPedidosWeb(TSqlConnection& Conexion, const TSeleccionPedidosWeb& Seleccion, bool EnMonedaBase,
                            const QString& AbreviaturaMonedaBase,
                            const std::function<std::pair<double, double>(int CodigoCliente)>& TasasPortes,
                            QStringList& Campos, TFilasPedidosWeb& Filas);

// The outcome of a batch: the baskets decided, those skipped without a word (their state did
// not allow it, or an order was already made of them) and the failed ones with the reason.
struct TResultadoPedidosWeb
{
    QList<int> Hechos;
    QList<int> Omitidos;
    QList<QPair<int, QString>> Fallidos;
};
// Accepts (Estado "Aceptado", orders in the series) or rejects ("Rechazado") the baskets in the
// order given: each in its own transaction in which its state and any order made of it are read
// again; a failure rolls back that basket only. Contestar sends the answer after each commit.
TResultadoPedidosWeb DecidirPedidosWeb(TPedidosWeb& Cestas, const QList<int>& Numeros, const QString& Estado,
                                       int CodigoSerie, const std::function<void(int Numero)>& Contestar);
