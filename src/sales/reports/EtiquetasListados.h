#pragma once
// The rows of the customer and agent labels, without windows: one row per customer or agent of
// the selection in code order, in the columns of the print engine's run table each label run
// declares, read with one bound statement.

#include "sales/reports/SeleccionesListadosVentas.h"
#include "stock/TablasListado.h"

#include <QString>
#include <QVariantList>
#include <QVector>

class TModuloDatos;
class TSqlConnection;

// The columns of the customer labels' run table (the first is its key).
extern const TColumnaTablaListado kColumnasEtiquetasClientes[13];
// The columns of the agent labels' run table (the first is its key).
extern const TColumnaTablaListado kColumnasEtiquetasAgentes[12];

// Modulo builds the analysis-group conditions (none without it). False with Error when the
// customers could not be read.
bool FilasEtiquetasClientes(TSqlConnection& Conexion, TModuloDatos* Modulo,
                            const TSeleccionEtiquetasClientes& S, QVector<QVariantList>& Filas,
                            QString& Error);
bool FilasEtiquetasAgentes(TSqlConnection& Conexion, const TSeleccionEtiquetasAgentes& S,
                           QVector<QVariantList>& Filas, QString& Error);
