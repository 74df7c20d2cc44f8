#pragma once
// "Listado de Liquidación de Comisiones por Efectos de Cobro y Baremos": the ranges of agent,
// invoice, customer, invoice date, due date and operation date and the options of the agents'
// commission listing by collection bills with the commission scales; its run through the report
// TfFAQRLCOE and, on request, the settlement of the listed bills once the listing was produced.

#include "core/dialogs/TfListadoSeleccion.h"
#include "sales/reports/LiquidacionComisiones.h"

class TMDFacturacion;

class TfFACTLCOE : public TfListadoSeleccion
{
    Q_OBJECT
public:
    explicit TfFACTLCOE(QWidget* parent = nullptr, TMDFacturacion* Facturacion = nullptr);
    ~TfFACTLCOE() override;

    TEdit *DesdeFactura = nullptr, *HastaFactura = nullptr;
    TEdit *DesdeCliente = nullptr, *HastaCliente = nullptr;
    TEdit *DesdeFechaFactura = nullptr, *HastaFechaFactura = nullptr;
    TEdit *DesdeAgente = nullptr, *HastaAgente = nullptr;
    TEdit *DesdeFechaVto = nullptr, *HastaFechaVto = nullptr;
    TEdit *DesdeFechaOperacion = nullptr, *HastaFechaOperacion = nullptr;
    TCheckBox *SaltoPagina = nullptr, *ControlEfectosCobrados = nullptr,
              *MarcarEfectosLiquidados = nullptr;
    TCheckBox* IncluirEfectosNoContabilizados = nullptr;

    // What the last run listed and marked (for its callers' checks).
    QVector<TLineaComisionEfecto> FilasListadas;
    int EfectosMarcados = 0, PaginasPDF = 0;

    TSeleccionComisionesEfectos Seleccion() const;

protected:
    bool DatosCorrectos() override;
    void Listar() override;

private:
    TMDFacturacion* m_facturacion = nullptr;
};
