#pragma once
// "Importación de Mensajes DELINS/DELFOR en EDIFACT": schedules in EDIFACT read by the
// customer's reading template into the message store.
#include "edi/messages/windows/TfODETImportacionPlantilla.h"

class TfODETIMDE : public TfODETImportacionPlantilla
{
    Q_OBJECT
public:
    explicit TfODETIMDE(QWidget* parent = nullptr);
};
