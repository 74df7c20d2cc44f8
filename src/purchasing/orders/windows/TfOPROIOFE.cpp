/*
 * Sets up the shared line-picking form for supplier quotes and returns the marked lines as maps,
 * for callers that know the class only by name.
 */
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

QVariantList TfOPROIOFE::LineasOfertasElegidas()
{
    // A property that is set replaces the static supplier, which then stays for later picks;
    // without it the previous value is used.
    const QVariant proveedor = property("ProveedorInicialOfertas");
    if (proveedor.isValid())
        ProveedorInicialOfertas() = proveedor.toInt();
    QVariantList lineas;
    for (const TLineaSeleccionOfP& l : ImportacionOfertas())
        lineas << QVariantMap{{QStringLiteral("NumeroOferta"), l.Numero},
                              {QStringLiteral("Linea"), l.Linea},
                              {QStringLiteral("Cantidad"), l.Cantidad},
                              {QStringLiteral("Estado"), l.Estado}};
    return lineas;
}
