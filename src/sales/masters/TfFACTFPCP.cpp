/*
 * Configures the shared code-exchange window for its Reasignacion mode, adding no behaviour here.
 */
#include "sales/masters/TfFACTFPCP.h"

TfFACTFPCP::TfFACTFPCP(QWidget* parent)
    : TfIntercambioCodigos(QStringLiteral("TfFACTFPCP"), TTipoIntercambio::Reasignacion,
                           QStringLiteral("Reasignar Códigos de Forma de Pago a Clientes y Proveedores"), parent)
{
}
