#pragma once
// "Maestro de Responsables de Cuenta": the staff responsible for customer accounts, with their
// contact persons, photo and web-basket settings.

#include "core/dialogs/masters/VentanaMaestroFicha.h"

class TfFACTRESP : public TfMaestroFicha
{
    Q_OBJECT
public:
    explicit TfFACTRESP(QWidget* parent = nullptr);

    Q_INVOKABLE void EditInstruccionesDblClick(QObject* Sender = nullptr);
};
