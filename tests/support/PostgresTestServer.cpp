#include "support/PostgresTestServer.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

namespace
{

const QString kConexionAdministracion = QStringLiteral("tarvelo-prueba-base-propia");
const char* const kVariableBasePropia = "TARVELO_TEST_PG_PROGRAM_DB";

// The program's own database, once made; empty while there is none.
QString& BasePropia()
{
    static QString nombre;
    return nombre;
}

// The server as the environment names it, with the test database itself.
TPostgresTestServer DelEntorno()
{
    TPostgresTestServer s;
    s.host = qEnvironmentVariable("TARVELO_TEST_PG_HOST");
    s.port = qEnvironmentVariableIntValue("TARVELO_TEST_PG_PORT");
    if (s.port == 0)
        s.port = 5432;
    s.user = qEnvironmentVariable("TARVELO_TEST_PG_USER", QStringLiteral("postgres"));
    s.database = qEnvironmentVariable("TARVELO_TEST_PG_DB", QStringLiteral("tarvelo_test"));
    s.available = !s.host.isEmpty();
    return s;
}

// Runs `trabajo` on a connection of its own to `base` of the server, closed afterwards.
template <typename F>
bool ConConexion(const TPostgresTestServer& s, const QString& base, F trabajo)
{
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), kConexionAdministracion);
        db.setHostName(s.host);
        db.setPort(s.port);
        db.setUserName(s.user);
        db.setDatabaseName(base);
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec(QStringLiteral("SET client_min_messages TO warning")) && trabajo(q);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(kConexionAdministracion);
    return ok;
}

// A database for this program alone, a copy of the test database's set-up (encoding, collation,
// extensions). Dropping a schema costs the server a catalogue update for every default and check
// of every column of its tables (most of a database test's server time went there); dropping a
// whole database only removes its files. So the tests make their schemas here and leave them,
// and the program drops the database once at its end. Empty when the server does not let the
// program make one: the tests then use the test database and drop their schemas themselves.
QString CrearBasePropia(const TPostgresTestServer& s)
{
    const QString nombre = QStringLiteral("%1_p%2_%3")
                               .arg(s.database.toLower())
                               .arg(QCoreApplication::applicationPid())
                               .arg(QDateTime::currentMSecsSinceEpoch() % 100000000);
    QStringList extensiones;
    const bool creada = ConConexion(s, s.database, [&](QSqlQuery& q) {
        if (!q.exec(QStringLiteral("SELECT quote_literal(pg_encoding_to_char(encoding)), "
                                        "quote_literal(datcollate), quote_literal(datctype) "
                                        "FROM pg_database WHERE datname = current_database()")) ||
            !q.next())
            return false;
        const QString crear = QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING %2 "
                                             "LC_COLLATE %3 LC_CTYPE %4")
                                  .arg(nombre, q.value(0).toString(), q.value(1).toString(),
                                       q.value(2).toString());
        q.finish();
        if (!q.exec(QStringLiteral("SELECT quote_ident(extname) FROM pg_extension "
                                        "WHERE extname <> 'plpgsql' ORDER BY extname")))
            return false;
        while (q.next())
            extensiones << q.value(0).toString();
        q.finish();
        return q.exec(crear);
    });
    if (!creada)
        return QString();
    BasePropia() = nombre;
    const bool preparada = ConConexion(s, nombre, [&](QSqlQuery& q) {
        for (const QString& e : extensiones)
            if (!q.exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS %1").arg(e)))
                return false;
        return true;
    });
    if (!preparada) {
        TPostgresTestServer::DropProgramDatabase();
        return QString();
    }
    return nombre;
}

} // namespace

TPostgresTestServer TPostgresTestServer::FromEnvironment()
{
    TPostgresTestServer s = DelEntorno();
    if (s.available) {
        // A test's child process (the program started again for one test) works in its parent's
        // database, which the parent drops.
        static const QString propia = [&s] {
            const QString heredada = qEnvironmentVariable(kVariableBasePropia);
            if (!heredada.isEmpty())
                return heredada;
            const QString nueva = CrearBasePropia(s);
            if (!nueva.isEmpty())
                qputenv(kVariableBasePropia, nueva.toUtf8());
            return nueva;
        }();
        if (!propia.isEmpty()) {
            s.database = propia;
            s.schemasGoWithProgram = true;
        }
    }
    return s;
}

void TPostgresTestServer::DropProgramDatabase()
{
    const QString nombre = BasePropia();
    if (nombre.isEmpty())
        return;
    BasePropia().clear();
    const TPostgresTestServer s = DelEntorno();
    // Sessions the tests left open (a window's connection kept by a singleton) end with it.
    ConConexion(s, s.database, [&](QSqlQuery& q) {
        return q.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(nombre));
    });
}

// A routine's name is looked up among the routines of that name in every schema (a call, a
// comment on it): the routines of the tests that ran before would make every look-up longer and
// longer. Left tables cost nothing of the kind (a table is looked up by schema and name), and
// routines have no column defaults or checks, whose removal is what makes a drop dear.
QString TPostgresTestServer::DropSchemasStatement(const QStringList& schemas) const
{
    if (!schemasGoWithProgram)
        return "DROP SCHEMA IF EXISTS " + schemas.join(", ") + " CASCADE";
    return QStringLiteral("DO $tv$ DECLARE r text; BEGIN SELECT string_agg(format('%I.%I(%s)', "
                          "n.nspname, p.proname, pg_get_function_identity_arguments(p.oid)), ', ') "
                          "INTO r FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                          "WHERE n.nspname IN ('%1'); IF r IS NOT NULL THEN "
                          "EXECUTE 'DROP ROUTINE ' || r || ' CASCADE'; END IF; END $tv$")
        .arg(schemas.join("', '").toLower());
}

QString TPostgresTestServer::UniqueSchemaName(const QString& prefix)
{
    static QAtomicInt counter;
    return QStringLiteral("%1_%2_%3_%4")
        .arg(prefix.toLower())
        .arg(QCoreApplication::applicationPid())
        .arg(QDateTime::currentMSecsSinceEpoch() % 100000000)
        .arg(counter.fetchAndAddRelaxed(1));
}
