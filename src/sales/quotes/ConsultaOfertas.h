#pragma once
// What the quote-line and quote queries read and write, without windows: each load is one bound
// statement (the quote lines with what was ordered of each by grouped sums; the quotes with their
// revision counts by a grouped join), the quotes' totals computed here by the one sales totals
// calculation over their lines read in quote order in the same run; and the bulk state change of
// quote lines, one transaction per quote.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

class TSqlConnection;
class TXOQDatabase;

using TFilasOfertas = QVector<QVector<QVariant>>;

// ---- Quote lines ----

// The statement of the quote lines of a condition on L (LOFERTA) and O (OFERTA), with the
// analysis groups' join, in the order given ("O.CodigoCliente, ..."). Each row carries
// CantidadAceptada, the quantity of the order lines made from the quote line, and
// ImporteAceptado, that quantity at the line's price; both NULL for a line never ordered.
QString SqlConsultaLineasOferta(const QString& JoinGrupos, const QString& Condicion, const QString& Orden);
// The names of its columns, in order (the engines differ in the case of the names they report).
QStringList CamposLineasOferta();

// The denial-reason codes a selection keeps, given the line states it shows ("Solicitada", ...)
// and the reasons chosen: none without "Denegada" or without a chosen reason; the chosen ones,
// and 0 (no reason) as well when other states are shown, so that their lines stay.
QList<int> CodigosMotivoDenegacion(const QStringList& Estados, const QList<int>& Seleccionados);
// The condition on the reason codes above ("(COALESCE(L.CodigoMotivoDenegacion, 0) IN (?,..))",
// a line without reason counting as 0), bound to Valores; empty when there are none.
QString CondicionMotivosDenegacion(const QStringList& Estados, const QList<int>& Seleccionados,
                                   QVariantList& Valores);

// A quote line: quote number and line number.
using TLineaOferta = QPair<int, int>;
struct TResultadoCambioEstado
{
    int Cambiadas = 0;
    // One text per quote left as it was, naming it and the reason.
    QStringList Fallos;
};
// Moves the lines to Estado: per quote, in one transaction, its chosen lines take the state and
// then RecalcularEstado sets the quote's global state once; a failure rolls back that quote only
// and the others go on. Nothing else of a line changes.
TResultadoCambioEstado CambiarEstadoLineasOferta(
    TXOQDatabase* Db, const QVector<TLineaOferta>& Lineas, const QString& Estado,
    const std::function<bool(int NumeroOferta, QString& Error)>& RecalcularEstado);

// ---- Quotes ----

// The statement of the quotes of a condition on O (OFERTA), with the analysis groups' join, in
// quote number; its rows go through CompletarOfertas.
QString SqlConsultaOfertas(const QString& JoinGrupos, const QString& Condicion);
// The lines of the same quotes, in quote number and line, with what the totals read.
QString SqlLineasConsultaOfertas(const QString& JoinGrupos, const QString& Condicion);
// The selection of the quotes again, for their lines (the values bound once more).
struct TLineasConsultaOfertas
{
    QString JoinGrupos;
    QString Condicion;
    QVariantList Valores;
};
// Completes the quotes' rows with BaseImponible and TotalOferta (in the quote's currency, or the
// base currency with EnMonedaBase, rounded to the base currency's decimals), the same in the base
// currency (BaseImponibleBase, TotalOfertaBase) and AbreviaturaMoneda (the base currency's with
// EnMonedaBase, else the quote's, empty when unknown); Revisiones is the number of quotes whose
// origin the quote is. Every line of a quote counts, whatever its state. An empty text, or the
// reason something could not be read.
QString CompletarOfertas(TSqlConnection& Conexion, const TLineasConsultaOfertas& Lineas, bool EnMonedaBase,
                         const QString& AbreviaturaMonedaBase, QStringList& Campos, TFilasOfertas& Filas);
// "*" for a quote of a revision chain (it comes from another quote or has revisions) outside the
// revision history, where every quote belongs to the chain; else empty.
QString MarcaRevisiones(const QVariant& NumeroOfertaOrigen, const QVariant& Revisiones, bool HistorialRevisiones);
