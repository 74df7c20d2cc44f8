#include "accounting/intrastat/PartidasIntrastat.h"

#include "platform/db/SqlConnection.h"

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
} // namespace PartidasIntrastat
