#pragma once
// "Enlace Contable de Previsiones de Comisiones de Agentes": posts the commissions the agents
// earned on a selection of sales invoices as one journal entry of the accounting company
// (TContabilizacionComisiones), in one transaction with the invoices' marks. "Listar" cannot
// be chosen: the entry is listed only with "Listar y Actualizar".

#include "accounting/windows/TfEnlaceContable.h"

class TMDFacturacion;

class TfFACTENCC : public TfEnlaceContable
{
    Q_OBJECT
public:
    explicit TfFACTENCC(QWidget* parent = nullptr, TMDFacturacion* Facturacion = nullptr);

    TEdit *DesdeAgente = nullptr, *HastaAgente = nullptr;
    TCheckBox* AplicarDtos = nullptr;
    // "Sin Control Cobros", "de Facturas Cobradas", "de Efectos Cobrados".
    TRadioGroup* OpcionesControl = nullptr;
    // Invoices marked by the last run; -1: none ran or it failed.
    int Marcadas = -1;

protected:
    int MascaraPorDefecto() override;
    bool DatosCorrectos() override;
    void Listar() override;

private:
    TMDFacturacion* m_facturacion;
    QString m_cuentas[2];
    int m_conceptos[2] = {0, 0};
};
