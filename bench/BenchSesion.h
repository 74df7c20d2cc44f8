#pragma once
// Opens the program's data session on the engine a benchmark runs: SQLite in a folder of its
// own, or a database of the PostgreSQL server the tests use (TARVELO_TEST_PG_*), created on
// first use as the program creates a company.
#include "BenchCheck.h"
#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/shell/startup/ConfiguracionInicio.h"

#include <QString>
#include <QtGlobal>

inline TXOQDatabase* AbrirSesionBench(TSesionDatos& sesion, const QString& carpeta, bool pg, const QString& base)
{
    TConfiguracionInicio& cfg = ConfiguracionInicio();
    cfg.CarpetaDatos = carpeta + '/';
    cfg.MotorBaseDatos = pg ? "PostgreSQL" : "SQLite";
    if (pg)
        cfg.Claves.insert("basedatospostgresql", qEnvironmentVariable("TARVELO_TEST_PG_DB"));
    TXOQDatabase* database = sesion.Database;
    if (pg) {
        database->SetServerName(qEnvironmentVariable("TARVELO_TEST_PG_HOST") + ':' +
                                qEnvironmentVariable("TARVELO_TEST_PG_PORT", "5432"));
        database->SetUserName(qEnvironmentVariable("TARVELO_TEST_PG_USER"));
    }
    database->SetDatabaseName(base);
    try {
        database->Open();
    } catch (const std::exception&) {
        BenchCheck(database->CrearBaseDatos(), "create the database");
        database->Open();
    }
    return database;
}

// Statements the PostgreSQL server ran in this benchmark's database since the last
// ReiniciarSentenciasBench (pg_stat_statements, loaded by the server's
// shared_preload_libraries); -1 on SQLite or when the extension is not there. The counting
// statements themselves are left out.
inline void ReiniciarSentenciasBench(TXOQDatabase* database)
{
    if (database->Conexion().Engine() == TSqlEngine::PostgreSQL)
        // Only this database's counters: benchmarks of other databases may be running.
        database->Conexion().Execute(
            "SELECT pg_stat_statements_reset(0, "
            "(SELECT oid FROM pg_database WHERE datname = current_database()), 0)");
}

inline qint64 SentenciasBench(TXOQDatabase* database)
{
    if (database->Conexion().Engine() != TSqlEngine::PostgreSQL)
        return -1;
    const TSqlResult r = database->Conexion().Execute(
        "SELECT COALESCE(SUM(calls), 0) FROM pg_stat_statements "
        "WHERE dbid = (SELECT oid FROM pg_database WHERE datname = current_database()) "
        "AND query NOT LIKE '%pg_stat_statements%'");
    if (!r.ok || r.rows.isEmpty())
        return -1;
    return r.rows.first().first().toLongLong();
}
