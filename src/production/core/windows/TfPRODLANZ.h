#pragma once
// The hidden launch form the main window makes at each company start: the program's entry to
// the launch of manufacturing orders (LanzamientoOrden.h), with the switch that launches
// without a progress window for callers working in the background.

#include "platform/ui/Form.h"
#include "production/core/LanzamientoOrden.h"

class TfPRODLANZ : public TForm
{
    Q_OBJECT
public:
    explicit TfPRODLANZ(QWidget* Padre = nullptr);

    // Kept from one launch to the next until a caller changes it.
    bool LanzamientoOrdenSinMensajeProgreso = false;
    // Launches the order; NuevoNumeroOrden receives the launched article's order, 0 when
    // nothing was launched (Motivo: why, empty when the user declined).
    bool LanzamientoOrden(TPeticionLanzamiento Peticion, int& NuevoNumeroOrden, QString* Motivo = nullptr);
};
