#pragma once
// "Listado de Liquidación de Comisiones de Agente": the ranges of agent, invoice, customer,
// invoice date and operation date, the collection control, the valuation and the options of the
// agents' commission listing per invoice; its run through the report TfFAQRLCOM and, on
// request, the settlement of the listed collected bills once the listing was produced.

#include "sales/reports/windows/BandasLiquidacionComisiones.h"

class QRadioButton;
class TMDFacturacion;

class TfFACTLCOM : public TfListadoComisionesFacturas
{
    Q_OBJECT
public:
    explicit TfFACTLCOM(QWidget* parent = nullptr, TMDFacturacion* Facturacion = nullptr);
    ~TfFACTLCOM() override;

    TCheckBox *SaltoPagina = nullptr, *AplicarDtos = nullptr, *MarcarEfectosLiquidados = nullptr;
    TCheckBox *IncluirLineasSinComision = nullptr, *IncluirEfectosNoContabilizados = nullptr;
    QRadioButton *SinControl = nullptr, *ControlFacturasCobradas = nullptr,
                 *ControlEfectosCobrados = nullptr;
    QRadioButton *EnMonedaBase = nullptr, *EnMonedaOriginal = nullptr;

    // What the last run listed (for its callers' checks).
    QVector<TLineaComision> FilasListadas;

    // The selection the boxes hold (valid once they are checked).
    TSeleccionComisiones Seleccion() const;

protected:
    void Listar() override;
};
