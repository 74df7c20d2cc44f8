#pragma once
// The report of the agents' commissions by collection bills and scales: per agent, each bill
// with its amount in the agent's currency, the scale's percentage its total reaches, the
// commission, the withholding, the VAT on it and the net, with the agent's and the listing's
// totals, on the banded-listing frame. Created for one run.

#include "core/dialogs/ListadoBandas.h"
#include "sales/reports/LiquidacionComisiones.h"

#include <memory>

class TDatosConsulta;
class TMDFacturacion;

class TfFAQRLCOE
{
public:
    TfFAQRLCOE(const TSeleccionComisionesEfectos& Seleccion, const TOpcionesListadoBandas& Salida);
    ~TfFAQRLCOE();

    // Gathers the rows (Esc stops it; the warnings told); with none, or after a cancel or an
    // error, clears PrintReport. Writes nothing.
    void QuickReportBeforePrint(TMDFacturacion& Facturacion, bool& PrintReport);
    int Ejecutar();

    const QVector<TLineaComisionEfecto>& Filas() const { return FLiquidacion.Lineas; }
    const QVector<TEfectoLiquidable>& Efectos() const { return FLiquidacion.Efectos; }
    TListadoBandas& Marco() { return FMarco; }

private:
    TSeleccionComisionesEfectos FSeleccion;
    TListadoBandas FMarco;
    TLiquidacion<TLineaComisionEfecto> FLiquidacion;
    std::unique_ptr<TDatosConsulta> Temporal;
};
