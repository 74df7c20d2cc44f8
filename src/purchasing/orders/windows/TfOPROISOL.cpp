/*
 * Sets up the shared line-picking form for requests and keeps its starting supplier in a static
 * value that outlives the window.
 */
#include "purchasing/orders/windows/TfOPROISOL.h"

TfOPROISOL::TfOPROISOL(QWidget* Owner, TXOQDatabase* Database)
    : TfSeleccionLineasOfP(TTipoSeleccionOfP::Solicitudes, QStringLiteral("fOPROISOL"),
                           QStringLiteral("Seleccionar las Solicitudes a Incorporar"), Database, Owner)
{
}

int& TfOPROISOL::ProveedorInicialSolicitudes()
{
    static int proveedor = 0;
    return proveedor;
}
