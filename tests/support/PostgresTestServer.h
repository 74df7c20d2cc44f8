#pragma once
// Where the test run's throw-away PostgreSQL server listens. scripts/test.sh starts it and
// exports TARVELO_TEST_PG_HOST (the socket folder), TARVELO_TEST_PG_PORT, TARVELO_TEST_PG_USER
// and TARVELO_TEST_PG_DB. Tests that need it call RequirePostgres() first: without the server
// they are skipped with a clear message, except under CI, where a missing server fails them.
#include "HerramientasExternas.h"

#include <QString>
#include <gtest/gtest.h>

struct TPostgresTestServer {
    QString host;
    int port = 5432;
    QString user;
    QString database;
    bool available = false;
    // The database is this program's own (see the source): every schema in it goes when the
    // program ends, so a test leaves its schemas' tables instead of dropping them.
    bool schemasGoWithProgram = false;
    // The program's own database keeps a reserve of company schemas and of the tables made in
    // them from the definitions (support/ReservaTablas.h): a test hands them back at its end.
    bool tableReserve = false;

    // What a test sends at its end for the schemas it made: the schemas'
    // drop, or in the program's own database only the drop of their server routines.
    QString DropSchemasStatement(const QStringList& schemas) const;

    // What a test sends at its end, before the drop, to hand its company schemas back to the
    // reserve (tableReserve only): the rows name the schemas that can serve another test.
    QString ReturnSchemasStatement(const QStringList& schemas) const;
    // The schemas of the reserve free for a test that wants a database of that logical name.
    static QStringList& ReserveSchemas(const QString& base);

    static TPostgresTestServer FromEnvironment();
    // Drops the program's own database, with every session still on it (the end of main()).
    static void DropProgramDatabase();
    // A schema name no other suite uses in this run.
    static QString UniqueSchemaName(const QString& prefix);
};

#define REQUIRE_POSTGRES(server)                                                              \
    do {                                                                                      \
        server = TPostgresTestServer::FromEnvironment();                                      \
        TV_REQUIERE(server.available,                                                         \
                    "PostgreSQL test server not running (set TARVELO_TEST_PG_HOST)");          \
    } while (0)
