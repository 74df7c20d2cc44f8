#pragma once
// The free SQL query of the data layer: an ADO query bound to one of the framework form's
// connections by a database name instead of a connection reference. "XOQPDX" (the design-time
// alias) and the empty name bind to the company connection "Database"; the DatabaseName of a
// connection binds to it; any other name, or "?" and a name, opens the database of that name
// on the server of the framework's connection, with its credentials.

#include "platform/db/dataset/ADOQuery.h"

#include <QPointer>
#include <memory>

class TXOQDatabase;

class TXOQQuery : public TADOQuery
{
    Q_OBJECT
    Q_PROPERTY(QString DatabaseName READ DatabaseName WRITE SetDatabaseName)
public:
    explicit TXOQQuery(QObject* owner = nullptr);
    ~TXOQQuery() override;

    QString DatabaseName() const { return m_databaseName; }
    void SetDatabaseName(const QString& nombre);

    // Kept for stored forms; no effect.
    bool RequestLive = false;
    bool UniDirectional = false;

    // The framework connection the query is bound to (nullptr when it runs on a database of
    // its own, through ConnectionString).
    TXOQDatabase* Database() const { return m_database; }
    // The connection string of a query not bound to a framework connection; empty otherwise.
    QString ConnectionString() const { return m_connectionString; }

    // Executes the statement (the database it names is opened first when needed).
    int ExecSQL();
    // Re-runs an open query and returns to the current row; errors leave the query where the
    // re-run left it.
    void Refresh() override;

    // The object name of the framework form whose connections queries bind to.
    static const char* const kNombreFormularioMarco;

protected:
    void InternalOpen() override;

private:
    void Enlazar(const QString& nombre);
    void AbrirConexionPropia();

    QString m_databaseName;
    QPointer<TXOQDatabase> m_database;
    QString m_connectionString;
    std::unique_ptr<TSqlConnection> m_conexionPropia;
};
