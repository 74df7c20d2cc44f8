#pragma once
// "Maestro de Motivos de Denegación de Ofertas": the reasons for which a quote line is denied
// (MOTDENOF), in one editable grid. Codes go from 1 to 9999 and cannot change once stored; a
// code typed twice is refused when its column is left.

#include "core/dialogs/masters/VentanaMaestroRejilla.h"

class TfOCLIMDEN : public TfMaestroRejilla
{
    Q_OBJECT
public:
    explicit TfOCLIMDEN(QWidget* parent = nullptr);

protected:
    // A code already stored is dropped with its row before the rest is typed.
    TClaveRepetida ClaveRepetida() const override { return TClaveRepetida::Descartar; }
};
