/*
 * Holds the connection parameters as "KEY=value" lines and opens the logical database they name.
 * The list is the authority: setters write into it, ParamsChanged copies it back to the property
 * fields and rebuilds the connection string, and Open reads it directly. ParametrosMotor
 * translates server, database and credentials into what the configured engine needs. Failures of
 * the platform connection become EDatabaseError, except in CrearBaseDatos, which returns false. A
 * transaction marked as failed can only end in a rollback.
 */
#include "core/data/components/TXOQDatabase.h"

#include "core/data/components/RutinasConexion.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/dataset/DatabaseError.h"

namespace
{

// The keys whose Params lines mirror a property, in the order they are copied.
const char* const kClaveAlias = "ALIAS NAME";
const char* const kClaveDatabase = "DATABASE NAME";
const char* const kClaveDriver = "DRIVER NAME";
const char* const kClaveServer = "SERVER NAME";
const char* const kClaveUser = "USER NAME";
const char* const kClaveHost = "HOST NAME";
const char* const kClavePassword = "PASSWORD";
const char* const kClaveAutenticacion = "AUTENTICACION WINDOWS";

// The physical PostgreSQL database of the installation (one schema per logical database).
const char* const kClaveBaseDatosPostgreSQL = "BaseDatosPostgreSQL";
const char* const kBaseDatosPostgreSQLDefecto = "tarvelo";

int IndiceParametro(const QStringList& params, const QString& clave)
{
    // The "=" belongs to the prefix, so that a key does not match a longer one that begins with
    // the same text. With duplicate lines the first one counts.
    const QString prefijo = clave + QLatin1Char('=');
    for (int i = 0; i < params.size(); ++i)
        if (params[i].startsWith(prefijo, Qt::CaseInsensitive))
            return i;
    return -1;
}

// PostgreSQL's level for a level of the original server.
QString NivelPostgreSQL(const QString& nivel)
{
    // Case and spacing do not matter: " repeatable   read" is recognised as "REPEATABLE READ".
    const QString n = nivel.simplified().toUpper();
    if (n == QLatin1String("REPEATABLE READ") || n == QLatin1String("SNAPSHOT"))
        return QStringLiteral("REPEATABLE READ");
    if (n == QLatin1String("SERIALIZABLE"))
        return QStringLiteral("SERIALIZABLE");
    return QStringLiteral("READ COMMITTED");
}

} // namespace

TXOQDatabase::TXOQDatabase(QObject* owner)
    : QObject(owner)
{
    // The lines exist from the start but hold no value. "AUTENTICACION WINDOWS" is not among them
    // and is appended when it first gets a non-empty value.
    m_params = {QStringLiteral("ALIAS NAME="),  QStringLiteral("DATABASE NAME="),
                QStringLiteral("DRIVER NAME="), QStringLiteral("SERVER NAME="),
                QStringLiteral("USER NAME="),   QStringLiteral("HOST NAME="),
                QStringLiteral("PASSWORD=")};
}

TXOQDatabase::~TXOQDatabase()
{
    // Closes the platform connection directly, so AfterDisconnect is not emitted during
    // destruction.
    m_conexion.Close();
}

// ---- parameters -------------------------------------------------------------------------------

void TXOQDatabase::SetProperty(QString& field, const QString& key, const QString& value)
{
    // The list is written only when the value differs, which saves a rebuild of the connection
    // string. An absent line reads as empty, so setting an empty value does not add one.
    field = value;
    if (ParamValue(key) != value)
        SetParamValue(key, value);
}

void TXOQDatabase::SetAliasName(const QString& v)
{
    SetProperty(m_aliasName, kClaveAlias, v);
}
void TXOQDatabase::SetDatabaseName(const QString& v)
{
    SetProperty(m_databaseName, kClaveDatabase, v);
}
void TXOQDatabase::SetDriverName(const QString& v)
{
    SetProperty(m_driverName, kClaveDriver, v);
}
void TXOQDatabase::SetServerName(const QString& v)
{
    SetProperty(m_serverName, kClaveServer, v);
}
void TXOQDatabase::SetUserName(const QString& v)
{
    SetProperty(m_userName, kClaveUser, v);
}
void TXOQDatabase::SetHostName(const QString& v)
{
    SetProperty(m_hostName, kClaveHost, v);
}
void TXOQDatabase::SetPassword(const QString& v)
{
    SetProperty(m_password, kClavePassword, v);
}
void TXOQDatabase::SetAutenticacionWindows(const QString& v)
{
    SetProperty(m_autenticacionWindows, kClaveAutenticacion, v);
}

void TXOQDatabase::SetParams(const QStringList& params)
{
    // The new list replaces the old one whole: a property whose line is missing from it becomes
    // empty.
    m_params = params;
    ParamsChanged();
}

QString TXOQDatabase::ParamValue(const QString& key) const
{
    const int i = IndiceParametro(m_params, key);
    // The extra 1 skips the "=": for "USER NAME=ana" the key has 9 characters and the value starts
    // at position 10. A further "=" inside the value is kept.
    return i < 0 ? QString() : m_params[i].mid(key.size() + 1);
}

void TXOQDatabase::SetParamValue(const QString& key, const QString& value)
{
    const int i = IndiceParametro(m_params, key);
    const QString linea = key + QLatin1Char('=') + value;
    if (i < 0)
        m_params.append(linea);
    else
        m_params[i] = linea;
    ParamsChanged();
}

void TXOQDatabase::ParamsChanged()
{
    // Pairs each key with the field that mirrors it. A new mirrored property needs an entry here,
    // or changes made through SetParams and SetParamValue will not reach its field.
    const struct {
        const char* clave;
        QString* campo;
    } espejos[] = {{kClaveAlias, &m_aliasName},   {kClaveDatabase, &m_databaseName},
                   {kClaveDriver, &m_driverName}, {kClaveServer, &m_serverName},
                   {kClaveUser, &m_userName},     {kClaveHost, &m_hostName},
                   {kClavePassword, &m_password}, {kClaveAutenticacion, &m_autenticacionWindows}};
    for (const auto& e : espejos) {
        const QString valor = ParamValue(e.clave);
        if (valor != *e.campo)
            *e.campo = valor;
    }
    m_connectionString = GetConnectionString();
}

QString TXOQDatabase::GetConnectionString() const
{
    return CadenaConexionParams(&m_params);
}

// ---- engine parameters ----------------------------------------------------------------------

TSqlConnectionParams TXOQDatabase::ParametrosMotor(const QString& servidor,
                                                   const QString& baseDatos, const QString& usuario,
                                                   const QString& clave)
{
    const TConfiguracionInicio& cfg = ConfiguracionInicio();
    TSqlConnectionParams p;
    p.database = baseDatos;
    p.sqlDateFormat = cfg.FormatoFechaSQL;
    // Any engine name other than "PostgreSQL", in whatever case, selects SQLite, which needs just
    // the data folder and the database name; server and credentials are left out.
    if (cfg.MotorBaseDatos.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) != 0) {
        p.engine = TSqlEngine::SQLite;
        p.dataFolder = cfg.CarpetaDatos;
        return p;
    }
    p.engine = TSqlEngine::PostgreSQL;
    p.host = servidor.trimmed();
    // The text after the last ":" is a port only if it is a whole number: "srv:5433" gives host
    // "srv" and port 5433, while "srv:abc" stays whole as the host and the port keeps its default.
    const int dosPuntos = p.host.lastIndexOf(QLatin1Char(':'));
    bool esPuerto = false;
    const int puerto = dosPuntos < 0 ? 0 : p.host.mid(dosPuntos + 1).toInt(&esPuerto);
    if (esPuerto) {
        p.port = puerto;
        p.host.truncate(dosPuntos);
    }
    p.physicalDatabase = cfg.Valor(kClaveBaseDatosPostgreSQL, kBaseDatosPostgreSQLDefecto);
    p.user = usuario;
    p.password = clave;
    return p;
}

TSqlConnectionParams TXOQDatabase::ParametrosDeCadena(const QString& cadena)
{
    // A key that is absent from the string gives an empty parameter.
    return ParametrosMotor(ValorCadenaConexion(cadena, QStringLiteral("Data Source")),
                           ValorCadenaConexion(cadena, QStringLiteral("Initial Catalog")),
                           ValorCadenaConexion(cadena, QStringLiteral("User ID")),
                           ValorCadenaConexion(cadena, QStringLiteral("Password")));
}

// ---- connecting -------------------------------------------------------------------------------

void TXOQDatabase::Open()
{
    // An open connection is left as it is, so changed parameters take effect only after Close and
    // a new Open.
    if (m_conexion.IsOpen())
        return;
    // Only the exact text "SI" turns on integrated log-in, which sends an empty user and password
    // even when the list holds them.
    const bool integrada = ParamValue(kClaveAutenticacion) == QLatin1String("SI");
    const TSqlConnectionParams p =
        ParametrosMotor(ParamValue(kClaveServer), ParamValue(kClaveDatabase),
                        integrada ? QString() : ParamValue(kClaveUser),
                        integrada ? QString() : ParamValue(kClavePassword));
    if (!m_conexion.Open(p))
        throw EDatabaseError(m_conexion.LastError(), m_conexion.LastErrorCategory());
    // The level belongs to the server session, so each new connection needs it again. It is set
    // before the signal, so slots of AfterConnect already work under it.
    AplicarAislamiento();
    emit AfterConnect();
}

void TXOQDatabase::Close()
{
    // The signal is emitted only for a connection that was really open.
    if (!m_conexion.IsOpen())
        return;
    m_conexion.Close();
    emit AfterDisconnect();
}

bool TXOQDatabase::Connected() const
{
    return m_conexion.IsOpen();
}

void TXOQDatabase::SetConnected(bool v)
{
    if (v)
        Open();
    else
        Close();
}

bool TXOQDatabase::CrearBaseDatos(QString* error)
{
    const QString nombre = ParamValue(kClaveDatabase);
    const bool ok = m_conexion.CreateDatabase(nombre);
    // The text is written only on failure, and the caller may pass nullptr.
    if (!ok && error)
        *error = m_conexion.LastError();
    return ok;
}

// ---- isolation and transactions -----------------------------------------------------------------

void TXOQDatabase::SetTransIsolation(TTransIsolation v)
{
    // The level is remembered, so one chosen while closed is applied by the next Open.
    m_isolation = v;
    AplicarAislamiento();
}

void TXOQDatabase::AplicarAislamiento()
{
    // Indexed by the value of TTransIsolation, so the order must follow its enumerators:
    // tiDirtyRead is 1 and gives "READ UNCOMMITTED".
    static const char* const kNiveles[] = {"READ COMMITTED", "READ UNCOMMITTED", "REPEATABLE READ"};
    EstablecerNivelAislamiento(QLatin1String(kNiveles[int(m_isolation)]));
}

void TXOQDatabase::EstablecerNivelAislamiento(const QString& nivel)
{
    // A level passed here directly is not stored in m_isolation: on a closed connection it has no
    // effect, and the next Open applies the remembered one.
    if (!m_conexion.IsOpen() || m_conexion.Engine() != TSqlEngine::PostgreSQL)
        return;
    // PostgreSQL applies this to the transactions that follow, not to one already running.
    // NivelPostgreSQL returns one of three fixed texts, so the caller's text does not enter the
    // statement.
    const TSqlResult r = m_conexion.ExecuteNative(
        QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION ISOLATION LEVEL ") +
        NivelPostgreSQL(nivel));
    if (!r.ok)
        throw EDatabaseError(r.error, r.category);
}

void TXOQDatabase::StartTransaction()
{
    m_transaccionFallida = false;
    if (!m_conexion.BeginTransaction())
        throw EDatabaseError(m_conexion.LastError(), m_conexion.LastErrorCategory());
}

void TXOQDatabase::Commit()
{
    // A failed part leaves the transaction half done: it is undone, never committed.
    if (m_transaccionFallida) {
        // The mark is cleared before the throw, so it does not carry over into the next
        // transaction.
        m_transaccionFallida = false;
        m_conexion.Rollback();
        throw EDatabaseError(QStringLiteral("¡ La transacción no ha sido completada !"));
    }
    if (!m_conexion.Commit())
        throw EDatabaseError(m_conexion.LastError(), m_conexion.LastErrorCategory());
}

void TXOQDatabase::Rollback()
{
    // Cleared before the attempt, so the mark is gone even when the rollback itself fails.
    m_transaccionFallida = false;
    if (!m_conexion.Rollback())
        throw EDatabaseError(m_conexion.LastError(), m_conexion.LastErrorCategory());
}

bool TXOQDatabase::InTransaction() const
{
    return m_conexion.InTransaction();
}
