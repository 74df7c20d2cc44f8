#pragma once
// "Seleccionar las Solicitudes a Incorporar": the pick form of requests for quotation (the
// pending lines of pending requests) to be quoted in a supplier quote. The caller presets
// ProveedorInicialSolicitudes, calls ImportacionSolicitudes and reads the chosen lines.

#include "purchasing/orders/windows/VentanaSeleccionOfP.h"

class TfOPROISOL : public TfSeleccionLineasOfP
{
    Q_OBJECT
public:
    explicit TfOPROISOL(QWidget* Owner = nullptr, TXOQDatabase* Database = nullptr);

    // The supplier the next pick form opens with (0: none).
    static int& ProveedorInicialSolicitudes();
    // Shows the form modally; the marked lines after "&Conforme", none after "&Cancelar".
    QList<TLineaSeleccionOfP> ImportacionSolicitudes() { return Importacion(ProveedorInicialSolicitudes()); }
};
