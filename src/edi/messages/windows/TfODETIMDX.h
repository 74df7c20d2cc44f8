#pragma once
// "Importación de Mensajes DELINS/DELFOR en XML": XML schedules read by the customer's reading
// template into the message store.
#include "edi/messages/windows/TfODETImportacionPlantilla.h"

class TfODETIMDX : public TfODETImportacionPlantilla
{
    Q_OBJECT
public:
    explicit TfODETIMDX(QWidget* parent = nullptr);
};
