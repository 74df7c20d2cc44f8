#pragma once
// "Listado Clasificado de Albaranes": the ranges of delivery note, date, customer, article,
// payment method, grouping, agent and account manager, the classification, the valuation, the
// situations and the options of the classified delivery-note listing, and its run through the
// report TfFAQRLAPE.

#include "core/dialogs/TfListadoSeleccion.h"
#include "sales/reports/AlbaranesClasificados.h"

class QRadioButton;
class TMDFacturacion;

class TfFACTLAPE : public TfListadoSeleccion
{
    Q_OBJECT
public:
    explicit TfFACTLAPE(QWidget* parent = nullptr, TMDFacturacion* Facturacion = nullptr);
    ~TfFACTLAPE() override;

    TEdit *DesdeAlbaran = nullptr, *HastaAlbaran = nullptr;
    TEdit *DesdeFechaAlbaran = nullptr, *HastaFechaAlbaran = nullptr;
    TEdit *DesdeCliente = nullptr, *HastaCliente = nullptr;
    TEdit *DesdeArticulo = nullptr, *HastaArticulo = nullptr;
    TEdit *DesdeFormaPago = nullptr, *HastaFormaPago = nullptr;
    TEdit *DesdeTipoAgrupacion = nullptr, *HastaTipoAgrupacion = nullptr;
    TEdit *DesdeCodigoAgente = nullptr, *HastaCodigoAgente = nullptr;
    TEdit *DesdeResponsableCuenta = nullptr, *HastaResponsableCuenta = nullptr;
    QRadioButton *PorAlbaran = nullptr, *PorCliente = nullptr, *PorArticulo = nullptr,
                 *PorAgente = nullptr, *PorResponsableCuenta = nullptr;
    QRadioButton *SinValorar = nullptr, *EnMonedaBase = nullptr, *EnMonedaOriginal = nullptr;
    TCheckBox *Pendientes = nullptr, *Facturados = nullptr;
    TCheckBox *ImprimirSoloTotales = nullptr, *ExcluirNoComputables = nullptr;

    // What the last run listed (for its callers' checks).
    QVector<TLineaAlbaranClasificado> LineasListadas;
    QString TituloListado, RestriccionesListado;
    int PaginasPDF = 0;

    // The selection the boxes hold (valid once they are checked).
    TSeleccionAlbaranesClasificados Seleccion() const;

protected:
    bool DatosCorrectos() override;
    void Listar() override;

private:
    TMDFacturacion* m_facturacion = nullptr;
};
