#pragma once
// The report of the agents' commissions per delivery-note: per agent, each document's commission
// groups with the base, the commission, the withholding, the VAT on it and the net, with the
// agent's and the listing's totals, on the banded-listing frame. Created for one run.

#include "core/dialogs/ListadoBandas.h"
#include "sales/reports/LiquidacionComisiones.h"

#include <memory>

class TDatosConsulta;
class TMDFacturacion;

class TfFAQRLCOA
{
public:
    TfFAQRLCOA(const TSeleccionComisiones& Seleccion, const TOpcionesListadoBandas& Salida);
    ~TfFAQRLCOA();

    // Gathers the rows (Esc stops it); with none, or after a cancel or an error, clears
    // PrintReport. Writes nothing.
    void QuickReportBeforePrint(TMDFacturacion& Facturacion, bool& PrintReport);
    int Ejecutar();

    const QVector<TLineaComision>& Filas() const { return FLiquidacion.Lineas; }
    const QVector<TEfectoLiquidable>& Efectos() const { return FLiquidacion.Efectos; }
    TListadoBandas& Marco() { return FMarco; }

private:
    TSeleccionComisiones FSeleccion;
    TListadoBandas FMarco;
    TLiquidacion<TLineaComision> FLiquidacion;
    std::unique_ptr<TDatosConsulta> Temporal;
};
