#pragma once
// What the engine's figures (ANALYZE) say of a table: the tests of the bulk writes that must
// leave their tables with figures behind.
#include "platform/db/SqlConnection.h"

#include <QString>

// The rows the engine's figures give a table of a database (the connection's own when Base is
// empty); -1 when it has none (SQLite: no figures of the table yet).
inline double FilasSegunEstadisticas(TSqlConnection& Conexion, const QString& Tabla, const QString& Base = {})
{
    const QString fisica = Conexion.PhysicalDatabase(Base.isEmpty() ? Conexion.DatabaseName() : Base);
    const bool pg = Conexion.Engine() == TSqlEngine::PostgreSQL;
    const TSqlResult r =
        pg ? Conexion.ExecuteNative("SELECT c.reltuples FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                    "WHERE n.nspname = ? AND c.relname = ?",
                                    {fisica, Tabla.toLower()})
           : Conexion.ExecuteNative(QString("SELECT COUNT(*), MAX(CAST(s.stat AS INTEGER)) FROM %1.sqlite_master m "
                                            "JOIN %1.sqlite_stat1 s ON s.tbl = m.name WHERE m.name = ?")
                                        .arg(fisica),
                                    {Tabla});
    if (!r.ok || r.rows.isEmpty())
        return -1;
    if (pg)
        return r.rows[0][0].toDouble();
    return r.rows[0][0].toInt() > 0 ? r.rows[0][1].toDouble() : -1;
}
