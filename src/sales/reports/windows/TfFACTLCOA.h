#pragma once
// "Listado de Liquidación de Comisiones de Albaranes": the ranges of agent, delivery note,
// customer and date, the valuation and the options of the agents' commission listing per
// delivery note, and its run through the report TfFAQRLCOA. It changes no stored data.

#include "core/dialogs/TfListadoSeleccion.h"
#include "sales/reports/LiquidacionComisiones.h"
#include "sales/reports/windows/ControlesListadosVentas.h"

class QRadioButton;
class TMDFacturacion;

class TfFACTLCOA : public TfListadoSeleccion
{
    Q_OBJECT
public:
    explicit TfFACTLCOA(QWidget* parent = nullptr, TMDFacturacion* Facturacion = nullptr);
    ~TfFACTLCOA() override;

    TEdit *DesdeAlbaran = nullptr, *HastaAlbaran = nullptr;
    TEdit *DesdeCliente = nullptr, *HastaCliente = nullptr;
    TEdit *DesdeFechaAlbaran = nullptr, *HastaFechaAlbaran = nullptr;
    TEdit *DesdeAgente = nullptr, *HastaAgente = nullptr;
    TCheckBox *SaltoPagina = nullptr, *AplicarDtos = nullptr;
    QRadioButton *EnMonedaBase = nullptr, *EnMonedaOriginal = nullptr;

    // What the last run listed (for its callers' checks).
    QVector<TLineaComision> FilasListadas;
    int PaginasPDF = 0;

    TSeleccionComisiones Seleccion() const;

protected:
    bool DatosCorrectos() override;
    void Listar() override;

private:
    TMDFacturacion* m_facturacion = nullptr;
    TRangosListadoVentas m_rangos;
};
