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
