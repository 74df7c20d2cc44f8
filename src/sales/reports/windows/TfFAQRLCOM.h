#pragma once
// The report of the agents' commissions per invoice: per agent, each document's commission
// groups with the base, the commission, the withholding, the VAT on it and the net, with the
// agent's and the listing's totals, on the banded-listing frame. Created for one run.

#include "sales/reports/windows/BandasLiquidacionComisiones.h"

class TfFAQRLCOM : public TInformeComisionesDocumentos
{
public:
    TfFAQRLCOM(const TSeleccionComisiones& Seleccion, const TOpcionesListadoBandas& Salida);
};
