#pragma once
// "Listado de Etiquetas de Clientes": the customer, agent and account-manager ranges, the
// analysis groups of customers and agents and the copies of each label, printed through the
// print engine with a format of the type "Etiqueta Cliente".

#include "core/dialogs/TfListadoSeleccion.h"
#include "sales/reports/EtiquetasListados.h"

class TMDFacturacion;

class TfFACTECLI : public TfListadoSeleccion
{
    Q_OBJECT
public:
    explicit TfFACTECLI(QWidget* parent = nullptr, TMDFacturacion* Facturacion = nullptr);
    ~TfFACTECLI() override;

    TEdit *DesdeCliente = nullptr, *HastaCliente = nullptr;
    TEdit *DesdeAgente = nullptr, *HastaAgente = nullptr;
    TEdit *DesdeResponsableCuenta = nullptr, *HastaResponsableCuenta = nullptr;
    TEdit* NumeroCopias = nullptr;
    TButton* pbRangoGruposAnalisis = nullptr;
    // The analysis-group ranges last chosen with pbRangoGruposAnalisis.
    QString GruposAnalisisSeleccionados;

    // The labels the last run printed.
    int EtiquetasListadas = 0;

    Q_INVOKABLE void pbRangoGruposAnalisisClick(QObject* Sender = nullptr);
    TSeleccionEtiquetasClientes Seleccion() const;

protected:
    bool DatosCorrectos() override;
    void Listar() override;

private:
    TMDFacturacion* m_facturacion = nullptr;
};
