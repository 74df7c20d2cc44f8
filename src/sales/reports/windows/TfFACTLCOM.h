#pragma once
// "Listado de Liquidación de Comisiones de Agente": the ranges of agent, invoice, customer,
// invoice date and operation date, the collection control, the valuation and the options of the
// agents' commission listing per invoice; its run through the report TfFAQRLCOM and, on
// request, the settlement of the listed collected bills once the listing was produced.

#include "core/dialogs/TfListadoSeleccion.h"
#include "sales/reports/LiquidacionComisiones.h"

class QRadioButton;
class TMDFacturacion;

class TfFACTLCOM : public TfListadoSeleccion
{
    Q_OBJECT
public:
    explicit TfFACTLCOM(QWidget* parent = nullptr, TMDFacturacion* Facturacion = nullptr);
    ~TfFACTLCOM() override;

    TEdit *DesdeFactura = nullptr, *HastaFactura = nullptr;
    TEdit *DesdeCliente = nullptr, *HastaCliente = nullptr;
    TEdit *DesdeFechaFactura = nullptr, *HastaFechaFactura = nullptr;
    TEdit *DesdeAgente = nullptr, *HastaAgente = nullptr;
    TEdit *DesdeFechaOperacion = nullptr, *HastaFechaOperacion = nullptr;
    TCheckBox *SaltoPagina = nullptr, *AplicarDtos = nullptr, *MarcarEfectosLiquidados = nullptr;
    TCheckBox *IncluirLineasSinComision = nullptr, *IncluirEfectosNoContabilizados = nullptr;
    QRadioButton *SinControl = nullptr, *ControlFacturasCobradas = nullptr,
                 *ControlEfectosCobrados = nullptr;
    QRadioButton *EnMonedaBase = nullptr, *EnMonedaOriginal = nullptr;

    // What the last run listed and marked (for its callers' checks).
    QVector<TLineaComision> FilasListadas;
    int EfectosMarcados = 0, PaginasPDF = 0;

    // The selection the boxes hold (valid once they are checked).
    TSeleccionComisiones Seleccion() const;

protected:
    bool DatosCorrectos() override;
    void Listar() override;

private:
    TMDFacturacion* m_facturacion = nullptr;
};
