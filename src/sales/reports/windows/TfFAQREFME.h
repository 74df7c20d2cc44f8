#pragma once
// The monthly invoicing statistics: one line per row of the classification with the twelve
// months and the total, under the group's header and above its sums where the classification
// groups, and the report's sums; with a comparison, under each line, group and total the
// comparison period's figures and the deviation of every month. On the banded-listing frame,
// landscape. Created for one run and freed after it.

#include "core/dialogs/ListadoBandas.h"
#include "sales/reports/FacturacionMensual.h"

#include <memory>

class TDatosConsulta;
class TSqlConnection;

class TfFAQREFME
{
public:
    TfFAQREFME(const TSeleccionFacturacionMensual& Seleccion, const TOpcionesListadoBandas& Salida);
    ~TfFAQREFME();

    // Gathers the rows under the progress window (Esc stops it); with none, after an error or
    // once cancelled, clears PrintReport.
    void QuickReportBeforePrint(TSqlConnection& Conexion, bool& PrintReport);
    int Ejecutar();

    const QVector<TFilaFacturacionMensual>& Filas() const { return FFilas; }
    // The captions of the code column and of the group ("Cliente: ", "Z.Ventas: ").
    QString CaptionCodigo() const;
    QString CaptionAgrupacion() const;
    bool Agrupado() const;

private:
    TSeleccionFacturacionMensual FSeleccion;
    TListadoBandas FMarco;
    QVector<TFilaFacturacionMensual> FFilas;
    std::unique_ptr<TDatosConsulta> Temporal;
    void CargarTemporal();
    void ConstruirBandas();
};
