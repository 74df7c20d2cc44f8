#pragma once
// "Listado de Etiquetas de Envase": the labels of a range of containers, a count of labels per
// unit, printed through the print engine with a format of the type "Etiqueta Envase". The
// containers master opens it with the chosen container as its dynamic properties "DesdeEnvase"
// and "HastaEnvase", which the window takes when it is shown.

#include "core/dialogs/TfListadoSeleccion.h"
#include "sales/reports/EtiquetasEnvases.h"

class TXOQDatabase;

class TfFACTLEEV : public TfListadoSeleccion
{
    Q_OBJECT
public:
    explicit TfFACTLEEV(QWidget* parent = nullptr, TXOQDatabase* Empresa = nullptr);
    ~TfFACTLEEV() override;

    TEdit *DesdeEnvase = nullptr, *HastaEnvase = nullptr;
    TEdit* CantidadEtiquetas = nullptr;

    // What the last run printed (for its callers' checks).
    QVector<TEtiquetaEnvase> EtiquetasListadas;

    TSeleccionEtiquetasEnvase Seleccion() const;
    Q_INVOKABLE void DesdeEnvaseExit(QObject* Sender = nullptr);

protected:
    bool DatosCorrectos() override;
    void Listar() override;
    void showEvent(QShowEvent* Evento) override;

private:
    TXOQDatabase* m_empresa = nullptr;
};
