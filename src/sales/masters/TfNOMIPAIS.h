#pragma once
// "Maestro de Paises": the countries in one grid.

#include "core/dialogs/masters/VentanaMaestroRejilla.h"

class TfNOMIPAIS : public TfMaestroRejilla
{
    Q_OBJECT
public:
    explicit TfNOMIPAIS(QWidget* parent = nullptr);

protected:
    // Only a save through the commands starts the next country.
    bool SiguienteTrasGrabar() const override { return false; }
    TClaveRepetida ClaveRepetida() const override { return TClaveRepetida::Descartar; }
};
