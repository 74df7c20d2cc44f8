#pragma once
// The shipments by carrier listing: the delivery notes of each carrier under its header, with
// the carriage terms, freight, packing, packages, weights and volume, the carrier's totals and
// the listing's, each carrier on a page of its own when asked, on the banded-listing frame.
// Created for one run and freed after it.

#include "core/dialogs/ListadoBandas.h"
#include "sales/reports/EnviosTransportista.h"

#include <memory>

class TDatosConsulta;
class TSqlConnection;

class TfFAQRLENV
{
public:
    TfFAQRLENV(const TSeleccionEnviosTransportista& Seleccion,
               const TOpcionesListadoBandas& Salida);
    ~TfFAQRLENV();

    // Gathers the notes (Esc stops it); with none, or once cancelled, clears PrintReport.
    void QuickReportBeforePrint(TSqlConnection& Conexion, bool& PrintReport);
    int Ejecutar();

    const QVector<TEnvioTransportista>& Filas() const { return FFilas; }

private:
    TSeleccionEnviosTransportista FSeleccion;
    TListadoBandas FMarco;
    QVector<TEnvioTransportista> FFilas;
    std::unique_ptr<TDatosConsulta> Temporal;
    void ConstruirBandas();
};
