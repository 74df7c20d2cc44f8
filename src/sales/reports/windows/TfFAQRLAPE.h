#pragma once
// The report of the classified delivery-note listing: the lines of one selection under the
// classification's groups (customer, agent or account manager outside; delivery note or article
// inside), with subtotals per group and the listing's total, on the banded-listing frame.
// Created for one run and freed after it.

#include "core/dialogs/ListadoBandas.h"
#include "platform/db/dataset/DataSet.h"
#include "sales/reports/AlbaranesClasificados.h"

#include <memory>

class TDatosConsulta;
class TSqlConnection;

class TfFAQRLAPE
{
public:
    TfFAQRLAPE(const TSeleccionAlbaranesClasificados& Seleccion,
               const TOpcionesListadoBandas& Salida);
    ~TfFAQRLAPE();

    // Reads the lines and sets the bands up for the classification; with no line tells "No
    // existen datos para listar" and clears PrintReport.
    void QuickReportBeforePrint(TSqlConnection& Conexion, bool& PrintReport);
    // Previews, prints or writes the PDF; the pages of a PDF.
    int Ejecutar();

    const QVector<TLineaAlbaranClasificado>& Lineas() const { return FLineas; }
    TListadoBandas& Marco() { return FMarco; }

private:
    TSeleccionAlbaranesClasificados FSeleccion;
    TListadoBandas FMarco;
    QVector<TLineaAlbaranClasificado> FLineas;
    std::unique_ptr<TDatosConsulta> FDatos;
    // The row of a line: its keys and captions, then its figures as the valuation gives them.
    TRecordValues LAlbaranCalcFields(const TLineaAlbaranClasificado& Linea) const;
    void ConstruirBandas();
};
