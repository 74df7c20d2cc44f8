#include "sales/invoices/SeleccionFacturacion.h"

bool TSeleccionFacturacion::EsFechaElegida(const QString& Texto)
{
    return Texto == QLatin1String("Fecha Albaran") || Texto == QLatin1String("Fecha Ultimo Albaran") ||
           Texto == QLatin1String("Fecha Primer Albaran");
}

TSeleccionFacturacion& SeleccionFacturacion()
{
    static TSeleccionFacturacion seleccion;
    return seleccion;
}
