#pragma once
// "Maestro de Monedas": the currencies in one grid.

#include "core/dialogs/masters/VentanaMaestroRejilla.h"

class TfFACTMONE : public TfMaestroRejilla
{
    Q_OBJECT
public:
    explicit TfFACTMONE(QWidget* parent = nullptr);

protected:
    QVariantMap ValoresNuevaFila() const override;
    bool ClaveNumerada() const override { return true; }
    TClaveRepetida ClaveRepetida() const override { return TClaveRepetida::Descartar; }
};
