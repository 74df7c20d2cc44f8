#pragma once
// "Enlace Contable de Clientes": creates, in the chart of accounts of the accounting company,
// the ledger accounts of a range of customers, or updates the existing ones with the customers'
// data (TEnlaceClientes). The run's button is "&Conforme".

#include "core/dialogs/TfListadoSeleccion.h"

class TEdit;
class TListaConsultaEnlace;

class TfFACTTCLI : public TfListadoSeleccion
{
    Q_OBJECT
public:
    explicit TfFACTTCLI(QWidget* parent = nullptr);

    // A look-up over EMPRESA by name.
    TListaConsultaEnlace* EditCodigoEmpresa = nullptr;
    TEdit *DesdeCliente = nullptr, *HastaCliente = nullptr;
    TCheckBox *ActualizarDatos = nullptr, *SustituirValoresBlanco = nullptr;

protected:
    bool DatosCorrectos() override;
    void Listar() override;
};
