#pragma once
// "Listado de Riesgos de Clientes": the customer, credit-limit and risk ranges and the choice of
// customers with a limit of their own, and its run through the report TfFAQRLRIE.

#include "core/dialogs/TfListadoSeleccion.h"
#include "sales/reports/RiesgosClientes.h"

class TMDFacturacion;

class TfFACTLRIE : public TfListadoSeleccion
{
    Q_OBJECT
public:
    explicit TfFACTLRIE(QWidget* parent = nullptr, TMDFacturacion* Facturacion = nullptr);
    ~TfFACTLRIE() override;

    TEdit *DesdeCliente = nullptr, *HastaCliente = nullptr;
    TEdit *DesdeLimiteRiesgo = nullptr, *HastaLimiteRiesgo = nullptr;
    TEdit *DesdeRiesgoCurso = nullptr, *HastaRiesgoCurso = nullptr;
    TCheckBox* ListarSoloClientesConRiesgoAsignado = nullptr;

    QVector<TFilaRiesgoCliente> FilasListadas;
    int PaginasPDF = 0;

    TSeleccionRiesgosClientes Seleccion() const;

protected:
    bool DatosCorrectos() override;
    void Listar() override;

private:
    TMDFacturacion* m_facturacion = nullptr;
};
