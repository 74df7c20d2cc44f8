#pragma once
// "Maestro de Envases": the containers in one grid, with the print of their labels.

#include "core/dialogs/masters/VentanaMaestroRejilla.h"

class QPushButton;

class TfFACTENVA : public TfMaestroRejilla
{
    Q_OBJECT
public:
    explicit TfFACTENVA(QWidget* parent = nullptr);
    QPushButton* pbImprimir_Etiquetas = nullptr;
    // Opens the container-label listing on the current container (while that listing is part
    // of the program).
    Q_INVOKABLE void pbImprimir_EtiquetasClick(QObject* Sender = nullptr);

protected:
    QVariantMap ValoresNuevaFila() const override;
};
