/*
 * Gives TInformeComisionesDocumentos the titles, the settlement function and the field names that
 * turn its commission listing into one of delivery notes.
 */
#include "sales/reports/windows/TfFAQRLCOA.h"

TfFAQRLCOA::TfFAQRLCOA(const TSeleccionComisiones& Seleccion, const TOpcionesListadoBandas& Salida)
    : TInformeComisionesDocumentos(
          Seleccion, Salida, TituloComisionesAlbaranes(Seleccion),
          QStringLiteral("Listado de Liquidación de Comisiones de Albaranes"),
          LiquidacionComisionesAlbaranes,
          {"NumeroAlbaran", "Albaran", "FechaAlbaran", "Importe/Cant."})
{
}
