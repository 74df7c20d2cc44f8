// The default entry and exit locations of the warehouses.
#include "stock/TMDAlmacen.h"

#include "platform/db/SqlConnection.h"

namespace
{
QString UbicacionPorDefecto(TMDAlmacen& Almacen, const QString& Columna, const QString& CodigoAlmacen)
{
    if (Almacen.Parametros().ControlUbicaciones != QLatin1String("SI"))
        return {};
    const bool porAlmacen = Almacen.Parametros().ControlAlmacenes == QLatin1String("SI");
    const TSqlResult r =
        porAlmacen ? Almacen.Conexion().Execute(
                         QStringLiteral("SELECT ") + Columna + QStringLiteral(" FROM NALMACEN WHERE Codigo = ?"),
                         {CodigoAlmacen})
                   : Almacen.Conexion().Execute(QStringLiteral("SELECT TOP 1 ") + Columna +
                                                QStringLiteral(" FROM PARAALMA ORDER BY IdRegistro"));
    return r.ok && !r.rows.isEmpty() && !r.rows[0].isEmpty() ? r.rows[0][0].toString().trimmed() : QString();
}
} // namespace

QString TMDAlmacen::UbicacionEntradaAlmacen(const QString& CodigoAlmacen)
{
    return UbicacionPorDefecto(*this, QStringLiteral("UbicacionEntrada"), CodigoAlmacen);
}

QString TMDAlmacen::UbicacionSalidaAlmacen(const QString& CodigoAlmacen)
{
    return UbicacionPorDefecto(*this, QStringLiteral("UbicacionSalida"), CodigoAlmacen);
}
