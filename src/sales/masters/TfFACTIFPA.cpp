/*
 * Configures the shared code-exchange window for its FormasPago mode and sets the title.
 */
#include "sales/masters/TfFACTIFPA.h"

TfFACTIFPA::TfFACTIFPA(QWidget* parent)
    : TfIntercambioCodigos(QStringLiteral("TfFACTIFPA"), TTipoIntercambio::FormasPago,
                           QStringLiteral("Intercambio de Códigos de Formas de Pago"), parent)
{
}
