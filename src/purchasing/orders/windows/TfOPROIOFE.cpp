#include "purchasing/orders/windows/TfOPROIOFE.h"

TfOPROIOFE::TfOPROIOFE(QWidget* Owner, TXOQDatabase* Database)
    : TfSeleccionLineasOfP(TTipoSeleccionOfP::Ofertas, QStringLiteral("fOPROIOFE"),
                           QStringLiteral("Seleccionar las Ofertas a Incorporar"), Database, Owner)
{
}

int& TfOPROIOFE::ProveedorInicialOfertas()
{
    static int proveedor = 0;
    return proveedor;
}
