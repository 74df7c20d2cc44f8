#include "sales/quotes/EliminacionOferta.h"

#include "platform/db/SqlConnection.h"

bool EliminarDependientesOferta(TSqlConnection& Conexion, int NumeroOferta, QString& Error)
{
    // Each line's key is built from the integers of the line itself: "570/1" is never taken for
    // a line of quote 57.
    const QString clavesLineas = QStringLiteral(
        " WHERE NumeroDocumento IN (SELECT CAST(NumeroOferta AS VARCHAR(11)) || '/' || CAST(Linea AS VARCHAR(6)) "
        "FROM LOFERTA WHERE NumeroOferta = ?)");
    QStringList sentencias;
    for (const char* tabla : kTablasAuxiliaresLineaOferta)
        sentencias << QStringLiteral("DELETE FROM ") + QLatin1String(tabla) + clavesLineas;
    sentencias << QStringLiteral("DELETE FROM LOFERTA WHERE NumeroOferta = ?");
    for (const QString& sql : sentencias) {
        const TSqlResult r = Conexion.Execute(sql, {NumeroOferta});
        if (!r.ok) {
            Error = r.error;
            return false;
        }
    }
    // The quote's own margin lines are kept under its number alone.
    const TSqlResult r = Conexion.Execute(QStringLiteral("DELETE FROM MARGNAUX WHERE NumeroDocumento = ?"),
                                          {QString::number(NumeroOferta)});
    if (!r.ok)
        Error = r.error;
    return r.ok;
}
