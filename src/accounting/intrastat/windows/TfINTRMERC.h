#pragma once
// "Intrastat: Maestro de Códigos de Mercancía": the goods codes (MERCNCIA) and their
// descriptions, under which Intrastat items are declared. A code that exists is refused when it
// is left in a new row; an empty one cancels the row.

#include "core/dialogs/masters/VentanaMaestroRejilla.h"

class TfINTRMERC : public TfMaestroRejilla
{
    Q_OBJECT
public:
    explicit TfINTRMERC(QWidget* parent = nullptr);
};
