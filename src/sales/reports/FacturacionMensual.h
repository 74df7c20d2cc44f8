#pragma once
// The rows of the monthly invoicing statistics, without windows: the invoices of a period (and
// of a comparison period, filtered, valued, rounded and cancelled alike) read with one bound
// statement, the purchasing central, the agent's and account manager's names and the
// customer's analysis group joined in, added up month by month per row of the classification
// and sorted in the order asked for, ties by code.

#include "platform/base/Importe.h"
#include "sales/reports/SeleccionesListadosVentas.h"

#include <QString>
#include <QVector>

#include <array>
#include <functional>

class TModuloDatos;
class TSqlConnection;

// One row of the statistics: [0..11] January to December, [12] the row's total.
struct TFilaFacturacionMensual {
    // The group the row prints under (empty for the classifications without groups) and its
    // description.
    QString CodigoPrefijo, DescripcionPrefijo;
    qint64 Codigo = 0;
    QString Nombre;
    std::array<TImporte, 13> Saldos, SaldosComparativa;
};

// The deviation of A against C as the statistics print it: (A - C) × 100 / C in numeric
// template 3 and "%"; empty when C is 0.
QString DesviacionFacturacionMensual(const TImporte& A, const TImporte& C);

// The rows by group and then in the selection's order. Modulo converts the amounts and builds
// the analysis-group conditions (none without it); Cancelado is asked before each invoice of
// either period (true stops and answers false, with no Error). False with Error when the
// invoices could not be read.
bool FilasFacturacionMensual(TSqlConnection& Conexion, TModuloDatos* Modulo,
                             const TSeleccionFacturacionMensual& S,
                             QVector<TFilaFacturacionMensual>& Filas, QString& Error,
                             const std::function<bool()>& Cancelado = {});

// The classification's group caption ("Z.Ventas" for a category written Zona Ventas) and its
// title in the report's title.
QString TituloClasificacionFacturacionMensual(const TSeleccionFacturacionMensual& S);
QString TituloFacturacionMensual(const TSeleccionFacturacionMensual& S);
