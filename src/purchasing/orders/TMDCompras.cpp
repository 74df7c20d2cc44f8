/*
 * Finds the TMDCompras instance through the module registry; each construction names the object
 * and calls RegistrarObjetosServidorCompras.
 */
#include "purchasing/orders/TMDCompras.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/RegistroModulos.h"

TMDCompras* MDCompras()
{
    return TRegistroModulos::Instance().InstanciaDe<TMDCompras>(QStringLiteral("TMDCompras"));
}

TMDCompras::TMDCompras(TXOQDatabase* Database, QObject* Owner) : QObject(Owner), m_db(Database)
{
    setObjectName(QStringLiteral("MDCompras"));
    RegistrarObjetosServidorCompras();
}

TSqlConnection& TMDCompras::Conexion() const
{
    return m_db->Conexion();
}

bool TMDCompras::MetodoExtImplementado(const QString& Metodo)
{
    static const QString kRedirigidos; // this system hands no operation to the companion
    // The colons around the name make only a whole entry match, not part of a longer name.
    return kRedirigidos.contains(QLatin1Char(':') + Metodo + QLatin1Char(':'));
}
