#include "stock/TablasListado.h"

#include "core/data/module/CreacionBaseDatos.h"
#include "platform/db/SqlConnection.h"

TTablasListado::~TTablasListado()
{
    if (m_conservar || !m_conexion)
        return;
    for (const QString& t : m_nombres)
        m_conexion->Execute(QStringLiteral("DROP TABLE ") + t);
}

QString TTablasListado::Crear(TSqlConnection& General, const QString& Propietario, const QString& Nombre,
                              const QString& Declaracion)
{
    TOpcionesCreacionTabla opciones;
    opciones.ConexionGeneral = &General;
    opciones.Propietario = Propietario;
    QString tabla = Nombre;
    if (!CreacionTablaOK(tabla, General, Declaracion, -1, opciones))
        return {};
    m_conexion = &General;
    m_nombres << tabla;
    return tabla;
}
