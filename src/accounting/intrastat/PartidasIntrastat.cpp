#include "accounting/intrastat/PartidasIntrastat.h"

#include "core/data/components/TXOQTable.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/Field.h"

namespace PartidasIntrastat
{
const QStringList& CamposClave()
{
    static const QStringList campos = {QStringLiteral("TipoTransaccion"), QStringLiteral("Ejercicio"),
                                       QStringLiteral("Mes"),             QStringLiteral("NumeroPeriodo"),
                                       QStringLiteral("Caracter"),        QStringLiteral("NumeroPartida")};
    return campos;
}

QVariantMap ValoresNuevaPartida(const QDate& Hoy)
{
    return {{QStringLiteral("TipoTransaccion"), QStringLiteral("Expedicion")},
            {QStringLiteral("Ejercicio"), Hoy.year()},
            {QStringLiteral("Mes"), Hoy.month()},
            {QStringLiteral("NumeroPeriodo"), QStringLiteral("1")},
            {QStringLiteral("Caracter"), QStringLiteral("Normal")},
            {QStringLiteral("NumeroPartida"), 1}};
}

bool ExistePartida(TSqlConnection& Conexion, const QString& Tabla, const QVariantList& Clave)
{
    const TSqlResult r = Conexion.Execute(
        QStringLiteral("SELECT COUNT(*) FROM ") + Tabla +
            QStringLiteral(" WHERE TipoTransaccion = ? AND Ejercicio = ? AND Mes = ? AND NumeroPeriodo = ? AND "
                           "Caracter = ? AND NumeroPartida = ?"),
        Clave);
    return r.ok && !r.rows.isEmpty() && r.rows[0][0].toLongLong() > 0;
}

bool DescripcionMercancia(TSqlConnection& Conexion, const QString& Codigo, QString& Descripcion)
{
    const TSqlResult r =
        Conexion.Execute(QStringLiteral("SELECT Descripcion FROM MERCNCIA WHERE CodigoMercancia = ?"), {Codigo});
    if (!r.ok || r.rows.isEmpty())
        return false;
    Descripcion = r.rows[0][0].toString();
    return true;
}
bool ExisteClaveFila(TXOQTable& Tabla, const QVariant& Numero)
{
    TSqlConnection* conexion = Tabla.Conexion();
    if (!conexion)
        return false;
    QVariantList valores;
    for (const QString& campo : CamposClave())
        valores << (campo == QLatin1String("NumeroPartida") ? Numero : Tabla.FieldByName(campo)->Value());
    return ExistePartida(*conexion, Tabla.TableName(), valores);
}

void DescripcionDeMercancia(TXOQTable& Tabla)
{
    TSqlConnection* conexion = Tabla.Conexion();
    QString descripcion;
    if (conexion && DescripcionMercancia(*conexion, Tabla.FieldByName(QStringLiteral("CodigoMercancia"))->AsString(),
                                         descripcion))
        Tabla.FieldByName(QStringLiteral("Descripcion"))->SetValue(descripcion);
}
} // namespace PartidasIntrastat
