#include "support/PostgresTestServer.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDateTime>

TPostgresTestServer TPostgresTestServer::FromEnvironment()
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

QString TPostgresTestServer::UniqueSchemaName(const QString& prefix)
{
    static QAtomicInt counter;
    return QStringLiteral("%1_%2_%3_%4")
        .arg(prefix.toLower())
        .arg(QCoreApplication::applicationPid())
        .arg(QDateTime::currentMSecsSinceEpoch() % 100000000)
        .arg(counter.fetchAndAddRelaxed(1));
}
