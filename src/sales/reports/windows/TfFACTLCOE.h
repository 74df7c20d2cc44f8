#pragma once
// "Listado de Liquidación de Comisiones por Efectos de Cobro y Baremos": the ranges of agent,
// invoice, customer, invoice date, due date and operation date and the options of the agents'
// commission listing by collection bills with the commission scales; its run through the report
// TfFAQRLCOE and, on request, the settlement of the listed bills once the listing was produced.

#include "sales/reports/windows/BandasLiquidacionComisiones.h"

class TMDFacturacion;

class TfFACTLCOE : public TfListadoComisionesFacturas
{
    Q_OBJECT
public:
    explicit TfFACTLCOE(QWidget* parent = nullptr, TMDFacturacion* Facturacion = nullptr);
    ~TfFACTLCOE() override;

    TEdit *DesdeFechaVto = nullptr, *HastaFechaVto = nullptr;
    TCheckBox *SaltoPagina = nullptr, *ControlEfectosCobrados = nullptr,
              *MarcarEfectosLiquidados = nullptr;
    TCheckBox* IncluirEfectosNoContabilizados = nullptr;

    // What the last run listed (for its callers' checks).
    QVector<TLineaComisionEfecto> FilasListadas;

    TSeleccionComisionesEfectos Seleccion() const;

protected:
    void Listar() override;
};
