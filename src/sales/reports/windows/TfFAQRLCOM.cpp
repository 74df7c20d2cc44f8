/*
 * Gives TInformeComisionesDocumentos the titles, the settlement function and the field names that
 * turn its commission listing into one of invoices.
 */
#include "sales/reports/windows/TfFAQRLCOM.h"

TfFAQRLCOM::TfFAQRLCOM(const TSeleccionComisiones& Seleccion, const TOpcionesListadoBandas& Salida)
    : TInformeComisionesDocumentos(Seleccion, Salida, TituloComisionesFacturas(Seleccion),
                                   QStringLiteral("Listado de Liquidación de Comisiones"),
                                   LiquidacionComisionesFacturas,
                                   {"NumeroFactura", "Factura", "FechaFactura", "Importe"})
{
}
