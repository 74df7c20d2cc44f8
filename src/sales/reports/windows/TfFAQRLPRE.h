#pragma once
// The special prices listing: under each customer's header, each specification and its ranges
// with price, discounts, dates and quantities, the article's columns only where the article
// changes and open dates blank, each customer on a page of its own when asked, on the
// banded-listing frame, without totals. Created for one run and freed after it.

#include "core/dialogs/ListadoBandas.h"
#include "sales/reports/PreciosEspeciales.h"

#include <memory>

class TDatosConsulta;
class TSqlConnection;

class TfFAQRLPRE
{
public:
    TfFAQRLPRE(const TSeleccionPreciosEspeciales& Seleccion, const TOpcionesListadoBandas& Salida);
    ~TfFAQRLPRE();

    // Gathers the rows under the progress window (Esc stops it); with none, after an error or
    // once cancelled, clears PrintReport.
    void QuickReportBeforePrint(TSqlConnection& Conexion, bool& PrintReport);
    int Ejecutar();

    const QVector<TFilaPrecioEspecial>& Filas() const { return FFilas; }

private:
    TSeleccionPreciosEspeciales FSeleccion;
    TListadoBandas FMarco;
    QVector<TFilaPrecioEspecial> FFilas;
    std::unique_ptr<TDatosConsulta> Temporal;
    void ConstruirBandas();
};
