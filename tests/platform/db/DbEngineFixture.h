#pragma once
// A fixture run once per engine: SQLite in a fresh data folder, PostgreSQL in fresh schemas of
// the test server (skipped without one, failed under CI).
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"
#include "support/PostgresTestServer.h"
#include "support/TempFolder.h"

#include <QHash>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

// The test's own connection to its main database, opened the first time the test uses it.
// Fixtures whose data session opens that database itself leave it closed when the test does not
// need a second session: on PostgreSQL a connection's opening costs the server more than many a
// test's own statements.
class TLazyConnection
{
public:
    void SetOpener(std::function<void(TSqlConnection&)> opener) { m_opener = std::move(opener); }
    TSqlConnection& operator*() { return Get(); }
    TSqlConnection* operator->() { return &Get(); }
    TSqlConnection* get() { return &Get(); }
    // The connection when the test has opened it (nullptr otherwise): never opens it.
    TSqlConnection* IfOpened() { return m_connection && m_connection->IsOpen() ? m_connection.get() : nullptr; }
    // Opens the connection now.
    void Open() { Get(); }
    void Forget()
    {
        if (m_connection)
            m_connection->Close();
        m_connection.reset();
        m_opener = nullptr;
    }

private:
    TSqlConnection& Get()
    {
        if (!m_connection) {
            m_connection = std::make_unique<TSqlConnection>();
            if (m_opener)
                m_opener(*m_connection);
        }
        return *m_connection;
    }

    std::function<void(TSqlConnection&)> m_opener;
    std::unique_ptr<TSqlConnection> m_connection;
};

class TDbEngineTest : public ::testing::TestWithParam<TSqlEngine> {
protected:
    void SetUp() override
    {
        if (GetParam() == TSqlEngine::PostgreSQL)
            REQUIRE_POSTGRES(m_server);
        m_main = DatabaseName("XOQ1");
        c.SetOpener([this](TSqlConnection& conn) { OpenOrCreate(conn, m_main); });
        if (!OwnConnectionWhenUsed())
            c.Open();
    }

    void TearDown() override
    {
        if (GetParam() == TSqlEngine::PostgreSQL && !m_schemas.isEmpty())
            DropSchemas();
        c.Forget();
    }

    // A fixture whose session opens (and creates) the main database itself leaves the test's own
    // connection closed until the test uses it.
    virtual bool OwnConnectionWhenUsed() const { return false; }

    // The test's own connection drops its schemas when it is still usable: opening one more
    // connection costs the server more than many a test's own statements, and a connection kept
    // for the whole program would show among the sessions that tests count. A connection the
    // test closed, broke or left unable to drop hands the drops to a new one.
    void DropSchemas()
    {
        if (TSqlConnection* own = c.IfOpened(); own && DropSchemasThrough(*own))
            return;
        TSqlConnection admin;
        admin.Open(Params(m_schemas.front()));
        DropSchemasThrough(admin);
    }

    // Drops the test's schemas through `conn` (an open connection, or one to the server whose
    // schema is gone): true when they are gone. A wait for a lock held by another session of the
    // test ends after `lockWaitMs` (0: no end) and leaves the drop to a later attempt.
    bool DropSchemasThrough(TSqlConnection& conn, int lockWaitMs = 0)
    {
        if (conn.InTransaction())
            conn.Rollback();
        conn.SetStatementTimeout(0);
        if (!conn.ExecuteNative("SET client_min_messages TO warning").ok ||
            !conn.ExecuteNative(QStringLiteral("SET lock_timeout = %1").arg(lockWaitMs)).ok)
            return false;
        ReturnReserveSchemas(conn);
        // One statement for all of them: one transaction and one round of the server's cache
        // invalidations instead of one per schema.
        if (!conn.ExecuteNative(m_server.DropSchemasStatement(m_schemas)).ok)
            return false;
        m_schemas.clear();
        return true;
    }

    // The schemas the test took from the reserve or made for it hand their tables made from the
    // definitions back (one statement; a schema that cannot serve again stays as it is, so a
    // failure here changes nothing else), and those that can serve again join the reserve.
    void ReturnReserveSchemas(TSqlConnection& conn)
    {
        if (m_reserveBases.isEmpty())
            return;
        const TSqlResult r = conn.ExecuteNative(m_server.ReturnSchemasStatement(m_reserveBases.keys()));
        for (const QVariantList& row : r.rows)
            TPostgresTestServer::ReserveSchemas(m_reserveBases.value(row.value(0).toString())) << row.value(0).toString();
        m_reserveBases.clear();
    }

    bool Pg() const { return GetParam() == TSqlEngine::PostgreSQL; }

    // A fixture whose databases of this logical name are always made or opened before its tests
    // begin (so that no test sees one missing) may take them from the reserve on PostgreSQL: a
    // schema an earlier test handed back, holding none of its tables (support/ReservaTablas.h).
    virtual bool SchemaFromReserve(const QString& base) const
    {
        Q_UNUSED(base);
        return false;
    }

    // A logical database name of its own for this test (a fresh schema on PostgreSQL, or one of
    // the reserve's).
    QString DatabaseName(const QString& base)
    {
        if (!Pg())
            return base;
        const bool reserva = m_server.tableReserve && SchemaFromReserve(base);
        QStringList& libres = TPostgresTestServer::ReserveSchemas(base);
        const QString name = reserva && !libres.isEmpty() ? libres.takeLast()
                                                          : TPostgresTestServer::UniqueSchemaName("t" + base);
        if (reserva)
            m_reserveBases.insert(name.toLower(), base);
        m_schemas << name;
        return name;
    }

    TSqlConnectionParams Params(const QString& database) const
    {
        TSqlConnectionParams p;
        p.engine = GetParam();
        p.dataFolder = m_folder.Path();
        p.host = m_server.host;
        p.port = m_server.port;
        p.user = m_server.user;
        p.physicalDatabase = m_server.database;
        p.database = database;
        return p;
    }

    void OpenOrCreate(TSqlConnection& conn, const QString& database)
    {
        if (conn.Open(Params(database)))
            return;
        ASSERT_TRUE(conn.CreateDatabase(database)) << qPrintable(conn.LastError());
        ASSERT_TRUE(conn.ChangeDatabase(database)) << qPrintable(conn.LastError());
    }

    TSqlResult Exec(const QString& sql, const QVariantList& params = {})
    {
        TSqlResult r = c->Execute(sql, params);
        EXPECT_TRUE(r.ok) << qPrintable(sql) << " -> " << qPrintable(r.error);
        return r;
    }
    QVariant Value(const QString& sql, const QVariantList& params = {})
    {
        const TSqlResult r = Exec(sql, params);
        return r.rows.isEmpty() || r.rows[0].isEmpty() ? QVariant() : r.rows[0][0];
    }

    // CLIENTE(Codigo int key, Nombre varchar(30) indexed, Fecha datetime, Importe decimal(12,2),
    // Notas text) with a few rows.
    void CreateClientes(TSqlConnection* conn = nullptr, const QString& name = "CLIENTE")
    {
        TSqlConnection& target = conn ? *conn : *c;
        TSqlTableDefinition t;
        t.name = name;
        t.columns = {TSqlColumnInfo::FromText("Codigo", "int"),
                     TSqlColumnInfo::FromText("Nombre", "varchar(30)"),
                     TSqlColumnInfo::FromText("Fecha", "datetime"),
                     TSqlColumnInfo::FromText("Importe", "decimal(12,2)"),
                     TSqlColumnInfo::FromText("Notas", "text")};
        t.primaryKey = {"Codigo"};
        TSqlIndexInfo byName;
        byName.fields = {"Nombre", "Codigo"};
        t.indexes = {byName};
        QString error;
        ASSERT_TRUE(target.Catalogue().CreateTable(t, &error)) << qPrintable(error);
        const QVariantList rows[] = {
            {1, "ABC", QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30)), 12.5, "uno"},
            {2, "Bravo", QDateTime(QDate(2024, 1, 31), QTime(0, 0)), 7.25, QVariant()},
            {3, "charlie", QDateTime(QDate(2023, 12, 30), QTime(23, 59, 59)), 0.0, "tres"},
            {4, "Delta", QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 100.0, ""},
        };
        for (const auto& row : rows) {
            const TSqlResult r = target.Execute("INSERT INTO " + name +
                                                    " (Codigo, Nombre, Fecha, Importe, Notas) "
                                                    "VALUES (?, ?, ?, ?, ?)",
                                                row);
            ASSERT_TRUE(r.ok) << qPrintable(r.error);
        }
    }

    TTempFolder m_folder;
    TPostgresTestServer m_server;
    QStringList m_schemas;
    // The test's schemas that may serve another test afterwards, with their logical names.
    QHash<QString, QString> m_reserveBases;
    QString m_main;
    TLazyConnection c;
};

inline std::string EngineName(const ::testing::TestParamInfo<TSqlEngine>& info)
{
    return info.param == TSqlEngine::SQLite ? "SQLite" : "PostgreSQL";
}

#define INSTANTIATE_FOR_ENGINES(suite)                                                        \
    INSTANTIATE_TEST_SUITE_P(Engines, suite,                                                  \
                             ::testing::Values(TSqlEngine::SQLite, TSqlEngine::PostgreSQL),   \
                             EngineName)
