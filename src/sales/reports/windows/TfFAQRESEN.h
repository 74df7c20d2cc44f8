#pragma once
// The container statistics: under each customer's header, one line per delivery note, article
// and container code with the number of containers, each customer on a page of its own when
// asked, on the banded-listing frame, without totals. Created for one run and freed after it.

#include "core/dialogs/ListadoBandas.h"
#include "sales/reports/EstadisticaEnvases.h"

#include <memory>

class TDatosConsulta;
class TMDAlmacen;
class TSqlConnection;

class TfFAQRESEN
{
public:
    TfFAQRESEN(const TSeleccionEstadisticaEnvases& Seleccion, const TOpcionesListadoBandas& Salida);
    ~TfFAQRESEN();

    // Gathers the rows; with none, or after an error (shown), clears PrintReport.
    void QuickReportBeforePrint(TSqlConnection& Conexion, TMDAlmacen* Almacen, bool& PrintReport);
    int Ejecutar();

    const QVector<TFilaEstadisticaEnvases>& Filas() const { return FFilas; }

private:
    TSeleccionEstadisticaEnvases FSeleccion;
    TListadoBandas FMarco;
    QVector<TFilaEstadisticaEnvases> FFilas;
    std::unique_ptr<TDatosConsulta> Temporal;
    void ConstruirBandas();
};
