#pragma once
// "Importación de Mensajes VDA 4905": VDA 4905 call-offs read by the customer's reading
// template into the message store.
#include "edi/messages/windows/TfODETImportacionPlantilla.h"

class TfODETIVDA : public TfODETImportacionPlantilla
{
    Q_OBJECT
public:
    explicit TfODETIVDA(QWidget* parent = nullptr);
};
