/*
 * Configures the shared code-exchange window for its Clientes mode and sets the title.
 */
#include "sales/masters/TfFACTICLI.h"

TfFACTICLI::TfFACTICLI(QWidget* parent)
    : TfIntercambioCodigos(QStringLiteral("TfFACTICLI"), TTipoIntercambio::Clientes,
                           QStringLiteral("Intercambio de Códigos de Clientes"), parent)
{
}
