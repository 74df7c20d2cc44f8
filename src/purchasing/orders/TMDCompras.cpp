#include "purchasing/orders/TMDCompras.h"

#include "core/data/components/SesionDatos.h"

TMDCompras::TMDCompras(QObject* Owner, TXOQDatabase* Database)
    : QObject(Owner), m_db(Database ? Database : SesionDatos()->Database)
{
}

TMDCompras::~TMDCompras() = default;
