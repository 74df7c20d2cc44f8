#pragma once
// "Intercambio de Códigos de Formas de Pago": renames a payment-term code, or merges a payment term into another, in every table that holds it.

#include "sales/masters/VentanaIntercambio.h"

class TfFACTIFPA : public TfIntercambioCodigos
{
    Q_OBJECT
public:
    explicit TfFACTIFPA(QWidget* parent = nullptr);
};
