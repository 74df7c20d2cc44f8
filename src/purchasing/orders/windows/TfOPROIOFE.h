#pragma once
// "Seleccionar las Ofertas a Incorporar": the pick form of supplier quotes (the offered lines of
// offered quotes) to be ordered in a purchase order. The caller presets ProveedorInicialOfertas,
// calls ImportacionOfertas and reads the chosen lines.

#include "purchasing/orders/windows/VentanaSeleccionOfP.h"

#include <QVariantList>

class TfOPROIOFE : public TfSeleccionLineasOfP
{
    Q_OBJECT
public:
    explicit TfOPROIOFE(QWidget* Owner = nullptr, TXOQDatabase* Database = nullptr);

    // The supplier the next pick form opens with (0: none).
    static int& ProveedorInicialOfertas();
    // Shows the form modally; the marked lines after "&Conforme", none after "&Cancelar".
    QList<TLineaSeleccionOfP> ImportacionOfertas() { return Importacion(ProveedorInicialOfertas()); }
    // The same pick as the purchase-order window reaches it by class name: the supplier from the
    // property "ProveedorInicialOfertas", the chosen lines as maps of NumeroOferta, Linea,
    // Cantidad and Estado (none after "&Cancelar").
    Q_INVOKABLE QVariantList LineasOfertasElegidas();
};
