#pragma once
// The rows of the customer risk listing, without windows: the customers of a code range with
// the limit that applies to each (its own, else the sales default), the risk run with it (read
// for the whole range at once by the sales module) and the margin left, filtered by the
// selection's limit and risk ranges.

#include "platform/base/Importe.h"
#include "sales/reports/SeleccionesListadosVentas.h"

#include <QString>
#include <QVector>

class TMDFacturacion;

struct TFilaRiesgoCliente {
    int Codigo = 0;
    QString Nombre;
    TImporte LimiteRiesgo, RiesgoCurso, Diferencia;
};

// The rows in customer order; false, with Error, when the customers or their risk could not
// be read.
bool FilasRiesgosClientes(TMDFacturacion& Facturacion, const TSeleccionRiesgosClientes& S,
                          QVector<TFilaRiesgoCliente>& Filas, QString& Error);
