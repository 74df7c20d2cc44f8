#pragma once
// The connection component of the data layer. It keeps the parameter list of the older
// desktop-database component ("ALIAS NAME=", "DATABASE NAME=", ...), builds the original
// connection string from it (other code cuts that string at "Initial Catalog" and
// "Data Source"), and opens the logical database it names through the platform connection
// (SQLite file or PostgreSQL schema, as the configuration chooses).

#include "platform/db/SqlConnection.h"

#include <QObject>
#include <QString>
#include <QStringList>

enum class TTransIsolation { tiReadCommitted, tiDirtyRead, tiRepeatableRead };

class TXOQDatabase : public QObject
{
    Q_OBJECT
public:
    explicit TXOQDatabase(QObject* owner = nullptr);
    ~TXOQDatabase() override;

    // Parameter properties, each mirrored into its Params line.
    QString AliasName() const { return m_aliasName; }
    void SetAliasName(const QString& v);
    QString SessionName() const { return {}; } // accepted and ignored
    void SetSessionName(const QString&) {}
    QString DatabaseName() const { return m_databaseName; }
    void SetDatabaseName(const QString& v);
    QString DriverName() const { return m_driverName; }
    void SetDriverName(const QString& v);
    QString ServerName() const { return m_serverName; }
    void SetServerName(const QString& v);
    QString UserName() const { return m_userName; }
    void SetUserName(const QString& v);
    QString HostName() const { return m_hostName; }
    void SetHostName(const QString& v);
    QString Password() const { return m_password; }
    void SetPassword(const QString& v);
    QString AutenticacionWindows() const { return m_autenticacionWindows; }
    void SetAutenticacionWindows(const QString& v);

    // The parameter list; every change rebuilds the connection string.
    QStringList Params() const { return m_params; }
    void SetParams(const QStringList& params);
    // The value of a Params line (keys compare without case); empty when absent.
    QString ParamValue(const QString& key) const;
    // Writes a Params line (added at the end when missing).
    void SetParamValue(const QString& key, const QString& value);

    // The connection string in use: empty until the first change of a parameter.
    QString ConnectionString() const { return m_connectionString; }
    // The connection string the parameters give now.
    QString GetConnectionString() const;

    TTransIsolation TransIsolation() const { return m_isolation; }
    void SetTransIsolation(TTransIsolation v);
    // Runs the original server's "SET TRANSACTION ISOLATION LEVEL <nivel>" for this session:
    // PostgreSQL's session default becomes that level ("READ UNCOMMITTED" and unknown levels
    // give READ COMMITTED, "SNAPSHOT" REPEATABLE READ); SQLite has no levels and ignores it.
    void EstablecerNivelAislamiento(const QString& nivel);

    // Date format in which keyed tables on this connection write dates into SQL texts.
    QString FormatoFechaSQL;

    // Connecting opens the logical database named by "DATABASE NAME" on the engine of the
    // configuration. Errors are thrown as EDatabaseError with the normalised text (a failed
    // log-in holds "Login failed for user", a missing database "Cannot open database").
    void Open();
    void Close();
    bool Connected() const;
    void SetConnected(bool v);

    // Creates the logical database named by "DATABASE NAME" when it does not exist (the
    // server must be reachable: call after a failed Open); false with the error text.
    bool CrearBaseDatos(QString* error = nullptr);

    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const;
    // A part of the open transaction failed and rolled back what it could not undo by itself
    // (see TTransaccion): Commit then rolls back and raises "¡ La transacción no ha sido
    // completada !". Starting, committing or rolling back clears the mark.
    void MarcarTransaccionFallida() { m_transaccionFallida = InTransaction(); }
    bool TransaccionFallida() const { return m_transaccionFallida; }
    // A savepoint went back over the part that set the mark: the mark is as it was before it.
    void RestablecerTransaccionFallida(bool Fallida) { m_transaccionFallida = Fallida && InTransaction(); }

    // The platform connection behind this component.
    TSqlConnection& Conexion() { return m_conexion; }

    // The platform parameters for a server, database and credentials of the original
    // connection: the engine, the SQLite data folder and the PostgreSQL database come from
    // the configuration; a PostgreSQL server is "host" or "host:port" (a host that begins
    // with "/" is the folder of the server's socket).
    static TSqlConnectionParams ParametrosMotor(const QString& servidor, const QString& baseDatos,
                                                const QString& usuario, const QString& clave);
    // The same read from an original connection string.
    static TSqlConnectionParams ParametrosDeCadena(const QString& cadena);

signals:
    void AfterConnect();
    void AfterDisconnect();

private:
    void SetProperty(QString& field, const QString& key, const QString& value);
    void ParamsChanged();
    void AplicarAislamiento();

    QString m_aliasName, m_databaseName, m_driverName, m_serverName, m_userName, m_hostName,
        m_password, m_autenticacionWindows;
    QStringList m_params;
    QString m_connectionString;
    TTransIsolation m_isolation = TTransIsolation::tiReadCommitted;
    TSqlConnection m_conexion;
    bool m_transaccionFallida = false;
};
