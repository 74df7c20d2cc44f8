#pragma once
// "Maestro de Baremos de Comisiones": the brackets of the commission scale in one grid.

#include "core/dialogs/masters/VentanaMaestroRejilla.h"

class TfFACTBARE : public TfMaestroRejilla
{
    Q_OBJECT
public:
    explicit TfFACTBARE(QWidget* parent = nullptr);

protected:
    bool ClaveNumerada() const override { return true; }
    bool ComprobarFila() override;
};
