#pragma once
// "Intercambio de Códigos de Clientes": renames a customer code, or merges a customer into another, in every table that holds it.

#include "sales/masters/VentanaIntercambio.h"

class TfFACTICLI : public TfIntercambioCodigos
{
    Q_OBJECT
public:
    explicit TfFACTICLI(QWidget* parent = nullptr);
};
