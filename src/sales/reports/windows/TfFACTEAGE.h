#pragma once
// "Listado de Etiquetas de Agentes": the agent range and the copies of each label, printed
// through the print engine with a format of the type "Etiqueta Agente".

#include "core/dialogs/TfListadoSeleccion.h"
#include "sales/reports/EtiquetasListados.h"

class TMDFacturacion;

class TfFACTEAGE : public TfListadoSeleccion
{
    Q_OBJECT
public:
    explicit TfFACTEAGE(QWidget* parent = nullptr, TMDFacturacion* Facturacion = nullptr);
    ~TfFACTEAGE() override;

    TEdit *DesdeAgente = nullptr, *HastaAgente = nullptr;
    TEdit* NumeroCopias = nullptr;

    // The labels the last run printed.
    int EtiquetasListadas = 0;

    TSeleccionEtiquetasAgentes Seleccion() const;

protected:
    bool DatosCorrectos() override;
    void Listar() override;

private:
    TMDFacturacion* m_facturacion = nullptr;
};
