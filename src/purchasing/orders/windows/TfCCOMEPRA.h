#pragma once
// "Maestro de Especificaciones Proveedor-Artículo": what a supplier calls one article and asks
// for it (own code and description, purchase price, line discounts, purchase account, drawing
// number), with its ranges by date and quantity, and the bulk changes of prices and discounts
// over the specifications the window holds. Purchase orders take their descriptions, prices
// and discounts from here.

#include "sales/masters/VentanaEspecificacionTercero.h"

class TfCCOMEPRA : public TfEspecificacionTercero
{
    Q_OBJECT
public:
    explicit TfCCOMEPRA(QWidget* parent = nullptr);

protected:
    void CrearPaginas(TPageControl* Paginas) override;
};
