/*
 * Answers each stock question with a constant and reads no data: insertions and deletions succeed,
 * a new movement gets number 0, quantities and prices are 0, lots count as reserved, versions as
 * existing and the inventory text is empty.
 */
#include "stock/TMDAlmacenExt.h"

TMDAlmacenExt::TMDAlmacenExt(QObject* Owner) : QObject(Owner)
{
    setObjectName(QStringLiteral("MDAlmacenExt"));
}

bool TMDAlmacenExt::InsertarMovimiento(int& NumeroMovimiento) const
{
    NumeroMovimiento = 0;
    return true;
}

bool TMDAlmacenExt::EliminarMovimiento(int) const { return true; }
double TMDAlmacenExt::Disponible(const QString&) const { return 0; }
double TMDAlmacenExt::UltimoPrecioCompra(const QString&) const { return 0; }
bool TMDAlmacenExt::EsLoteReservado(const QString&, const QString&) const { return true; }
bool TMDAlmacenExt::ExisteVersion(const QString&, const QString&) const { return true; }
QString TMDAlmacenExt::GenerarInventario(const QString&) const { return {}; }
