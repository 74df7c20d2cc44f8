#pragma once
// The labels of a range of containers, without windows: each container gets its own label count
// times the labels asked for (at least one), numbered on from its label counter (a counter below
// 1 starts at 1). The counters are reserved in one transaction by relative updates and read back
// under their row locks, so that two workstations printing at once never get the same numbers.

#include "sales/reports/SeleccionesListadosVentas.h"

#include <QString>
#include <QVector>

class TXOQDatabase;

struct TEtiquetaEnvase {
    // The label's running number in the run, from 1.
    int NumeroEtiqueta = 0;
    QString CodigoEnvase, Descripcion;
    // The container's code followed by its counter in eight digits (38 characters at most).
    QString CodigoEnvaseContador;
};

// The labels of one container from its first reserved counter.
int CuentaEtiquetasEnvase(int NumeroEtiquetas, int CantidadEtiquetas);

// Reserves the counters of the containers of the range and answers their labels in code order;
// false with Error (nothing reserved) when the containers could not be read or updated.
bool ReservarEtiquetasEnvases(TXOQDatabase& Empresa, const TSeleccionEtiquetasEnvase& S,
                              QVector<TEtiquetaEnvase>& Etiquetas, QString& Error);
