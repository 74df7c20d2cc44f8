#pragma once
// "Reasignar Códigos de Forma de Pago a Clientes y Proveedores": gives the customers and suppliers that have one payment term another one; both terms stay.

#include "sales/masters/VentanaIntercambio.h"

class TfFACTFPCP : public TfIntercambioCodigos
{
    Q_OBJECT
public:
    explicit TfFACTFPCP(QWidget* parent = nullptr);
};
