#include "platform/db/SqlConnection.h"

#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlErrors.h"
#include "platform/db/SqlServerObjects.h"
#include "platform/db/SqlTranslator.h"
#include "platform/db/SqliteApi.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

int TSqlResult::ColumnIndex(const QString& name) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

namespace {

constexpr int kBusyTimeoutMs = 10000;
// SQLite's build limits the databases attached to one connection.
constexpr int kMaxAttached = 10;
const char* kDateTimeFormat = "yyyy-MM-dd hh:mm:ss";

bool ValidDatabaseName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

// SQLite session ids: the process id and a slot free among this process's open connections,
// so two program instances on the workstation never share one.
QSet<int>& UsedSlots()
{
    static QSet<int> used;
    return used;
}
int TakeSlot()
{
    for (int s = 1; s < 100; ++s) {
        if (!UsedSlots().contains(s)) {
            UsedSlots().insert(s);
            return s;
        }
    }
    return -1;
}

QMetaType::Type TypeOfDeclared(const QByteArray& declared)
{
    const QByteArray t = declared.toUpper();
    if (t.contains("DATE") || t.contains("TIME"))
        return QMetaType::QDateTime;
    if (t.contains("BIGINT"))
        return QMetaType::LongLong;
    if (t.contains("INT") || t.contains("BIT") || t.contains("BOOL"))
        return QMetaType::Int;
    if (t.contains("CHAR") || t.contains("TEXT") || t.contains("CLOB"))
        return QMetaType::QString;
    if (t.contains("DEC") || t.contains("NUM") || t.contains("REAL") || t.contains("FLOA") ||
        t.contains("DOUB") || t.contains("MONEY"))
        return QMetaType::Double;
    if (t.contains("BLOB") || t.contains("IMAGE") || t.contains("BINARY"))
        return QMetaType::QByteArray;
    return QMetaType::UnknownType;
}

QVariant ConvertValue(const QVariant& v, QMetaType::Type type)
{
    if (v.isNull())
        return QVariant(QMetaType(type));
    switch (type) {
    case QMetaType::QDateTime: {
        if (v.typeId() == QMetaType::QDateTime)
            return v;
        const QString s = v.toString();
        QDateTime d = QDateTime::fromString(s, QLatin1String(kDateTimeFormat));
        if (!d.isValid())
            d = QDateTime::fromString(s, Qt::ISODate);
        if (!d.isValid())
            d = QDateTime(QDate::fromString(s, Qt::ISODate), QTime(0, 0));
        return d.isValid() ? QVariant(d) : v;
    }
    case QMetaType::Int:
        return v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int ? QVariant(v.toInt()) : v;
    case QMetaType::Double:
        return v.typeId() == QMetaType::QString ? v : QVariant(v.toDouble());
    default:
        return v;
    }
}

// Values from outside reach SQL as parameters; date-times are kept to the second.
QVariant BindValue(const QVariant& v, TSqlEngine engine)
{
    QDateTime dt;
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        dt = v.toDateTime();
        break;
    case QMetaType::QDate:
        dt = QDateTime(v.toDate(), QTime(0, 0));
        break;
    case QMetaType::QTime:
        dt = QDateTime(EmptyDateTime().date(), v.toTime());
        break;
    case QMetaType::Bool:
        return v.isNull() ? QVariant(QMetaType(QMetaType::Int)) : QVariant(v.toBool() ? 1 : 0);
    default:
        return v;
    }
    if (v.isNull() || !dt.isValid())
        return engine == TSqlEngine::SQLite ? QVariant(QMetaType(QMetaType::QString))
                                            : QVariant(QMetaType(QMetaType::QDateTime));
    dt.setTime(QTime(dt.time().hour(), dt.time().minute(), dt.time().second()));
    if (engine == TSqlEngine::SQLite)
        return dt.toString(QLatin1String(kDateTimeFormat));
    return dt;
}

// Runs a C++ rule's query on the SQLite handle the function was called on.
class TSqliteFunctionCall : public TSqlFunctionCall {
public:
    TSqliteFunctionCall(const TSqliteApi& api, sqlite3* db) : m_api(api), m_db(db) {}
    QVector<QVector<QVariant>> Rows(const QString& sql, const QVariantList& params) override
    {
        sqlite3_stmt* st = nullptr;
        const QByteArray text = sql.toUtf8();
        if (m_api.prepare_v2(m_db, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(m_api.errmsg(m_db));
        for (int i = 0; i < params.size(); ++i)
            m_api.Bind(st, i + 1, params[i]);
        QVector<QVector<QVariant>> rows;
        int rc;
        while ((rc = m_api.step(st)) == SQLITE_ROW) {
            QVector<QVariant> row;
            for (int c = 0; c < m_api.column_count(st); ++c) {
                switch (m_api.column_type(st, c)) {
                case SQLITE_INTEGER:
                    row << QVariant(qlonglong(m_api.column_int64(st, c)));
                    break;
                case SQLITE_FLOAT:
                    row << QVariant(m_api.column_double(st, c));
                    break;
                case SQLITE_NULL:
                    row << QVariant();
                    break;
                default:
                    row << QVariant(QString::fromUtf8(
                        reinterpret_cast<const char*>(m_api.column_text(st, c))));
                }
            }
            rows << row;
        }
        m_api.finalize(st);
        if (rc != SQLITE_DONE)
            throw std::runtime_error(m_api.errmsg(m_db));
        return rows;
    }

private:
    const TSqliteApi& m_api;
    sqlite3* m_db;
};

struct TSqliteUdf {
    const TSqlServerFunction* function;
    bool withDatabase; // called as D.dbo.fn(...): the last argument names D
};

void SqliteTrampoline(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const TSqliteApi& api = *TSqliteApi::Get();
    const auto* udf = static_cast<const TSqliteUdf*>(api.user_data(ctx));
    TSqliteFunctionCall call(api, api.context_db_handle(ctx));
    const int own = udf->withDatabase ? argc - 1 : argc;
    for (int i = 0; i < own; ++i)
        call.args << api.Value(argv[i]);
    call.database = udf->withDatabase ? api.Value(argv[argc - 1]).toString() : QStringLiteral("main");
    try {
        api.Result(ctx, udf->function->rule(call));
    } catch (const std::exception& e) {
        api.result_error(ctx, e.what(), -1);
    }
}

} // namespace

class TSqlConnectionPrivate {
public:
    TSqlConnectionParams params;
    QString connectionName;
    QString lastError;
    bool open = false;
    bool serverOnly = false; // PostgreSQL connected, but its schema is missing
    bool inTransaction = false;
    int sessionId = 0;
    int slot = -1;
    std::unique_ptr<TSqlTranslator> translator;
    std::unique_ptr<TSqlCatalogue> catalogue;
    QStringList attached; // SQLite attach names, most recently used last
    std::vector<std::unique_ptr<TSqliteUdf>> udfs;
    int udfGeneration = -1;
    QHash<QString, QString> spellings; // PostgreSQL: lower case -> defined spelling
    bool spellingsLoaded = false;
    qint64 statementCount = 0;
    QString lastStatement;
    // Statements with bound values, prepared once and run again with new values (a window read
    // of the keyed table repeats the same text with the next key): the engine parses and plans
    // them once. Keyed by the engine's text; the most recently used last.
    QHash<QString, std::shared_ptr<QSqlQuery>> prepared;
    QStringList preparedOrder;
    static constexpr int kMaxPrepared = 32;

    void ForgetPrepared()
    {
        prepared.clear();
        preparedOrder.clear();
    }
    std::shared_ptr<QSqlQuery> Prepared(const QString& sql, bool& reused);

    void Count(const QString& sql)
    {
        ++statementCount;
        lastStatement = sql;
    }

    QSqlDatabase Db() const { return QSqlDatabase::database(connectionName, false); }
    bool Pg() const { return params.engine == TSqlEngine::PostgreSQL; }
    QString File(const QString& logical) const
    {
        return QDir(params.dataFolder).filePath(logical.toUpper() + QStringLiteral(".db"));
    }

    bool Fail(const QString& text)
    {
        lastError = text;
        return false;
    }
    QString Normalised(const QSqlError& e, const QStringList& spellings = {}) const
    {
        QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
        return TSqlErrorNormaliser::Normalise(params.engine, e.nativeErrorCode(), text, spellings);
    }

    // Runs a native statement of the layer's own (no translation, no savepoint).
    bool Exec(const QString& sql, QString* error = nullptr)
    {
        QSqlQuery q(Db());
        const bool ok = q.exec(sql);
        if (!ok && error)
            *error = Normalised(q.lastError());
        return ok;
    }

    TSqlResult Run(const QString& sql, const QVariantList& params, const TSqlTranslation* tr);
    TSqlResult RunQuery(const QString& sql, const QVariantList& params, const TSqlTranslation* tr);
    QString Spelling(const QString& returned, const TSqlTranslation* tr);
    void LoadSpellings();
    bool RegisterSqliteFunctions();
    bool InstallPostgresFunctions(const QString& schema);
    bool EnsureAttached(const QStringList& logical);
    bool AttachAll();
    TSqlResult RunProcedure(const TSqlTranslation& tr, const QVariantList& params);
    bool OpenSqlite();
    bool OpenPostgres();
    bool UseSchema(const QString& logical);
    void SetUpTranslator();
};

// ---- opening -----------------------------------------------------------------------------------

bool TSqlConnectionPrivate::OpenSqlite()
{
    if (!QFileInfo(params.dataFolder).isDir())
        return Fail(QStringLiteral("La carpeta de datos '%1' no existe.").arg(params.dataFolder));
    if (!ValidDatabaseName(params.database) || !QFileInfo::exists(File(params.database)))
        return Fail(QStringLiteral("No se puede abrir la base de datos \"%1\" solicitada por el "
                                   "inicio de sesión (Cannot open database \"%1\").")
                        .arg(params.database));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(File(params.database));
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    if (!db.open())
        return Fail(Normalised(db.lastError()));
    // Only the rollback journal commits a transaction over attached files atomically.
    QString error;
    if (!Exec(QStringLiteral("PRAGMA journal_mode = DELETE"), &error))
        return Fail(error);
    if (slot < 0)
        slot = TakeSlot();
    if (slot < 0)
        return Fail(QStringLiteral("Demasiadas conexiones abiertas a la carpeta de datos."));
    sessionId = int(QCoreApplication::applicationPid() % 20000000) * 100 + slot;
    attached.clear();
    udfs.clear();
    udfGeneration = -1;
    return RegisterSqliteFunctions();
}

bool TSqlConnectionPrivate::OpenPostgres()
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    db.setHostName(params.host);
    db.setPort(params.port);
    db.setDatabaseName(params.physicalDatabase);
    db.setUserName(params.user);
    db.setPassword(params.password);
    if (!db.open()) {
        const QString text = db.lastError().text();
        if (text.contains(QLatin1String("authentication failed")) ||
            text.contains(QLatin1String("password")) ||
            text.contains(QRegularExpression(QStringLiteral("role \"[^\"]*\" does not exist"))))
            return Fail(TSqlErrorNormaliser::LoginFailed(params.user, text));
        return Fail(Normalised(db.lastError()));
    }
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT pg_backend_pid()")) || !q.next())
        return Fail(Normalised(q.lastError()));
    sessionId = q.value(0).toInt();
    serverOnly = true;
    if (!UseSchema(params.database))
        return false;
    serverOnly = false;
    return true;
}

bool TSqlConnectionPrivate::UseSchema(const QString& logical)
{
    const QString schema = TSqlTranslator::SchemaName(logical);
    QSqlQuery q(Db());
    q.prepare(QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = ?"));
    q.addBindValue(schema);
    if (!ValidDatabaseName(logical) || !q.exec() || !q.next())
        return Fail(QStringLiteral("No se puede abrir la base de datos \"%1\" solicitada por el "
                                   "inicio de sesión (Cannot open database \"%1\").")
                        .arg(logical));
    QString error;
    if (!Exec(QStringLiteral("SET search_path TO %1, public").arg(schema), &error))
        return Fail(error);
    spellings.clear();
    spellingsLoaded = false;
    return InstallPostgresFunctions(schema);
}

void TSqlConnectionPrivate::SetUpTranslator()
{
    if (!translator)
        translator = std::make_unique<TSqlTranslator>(params.engine);
    QSet<QString> functions, procedures;
    for (const TSqlServerFunction* f : TSqlServerObjects::Instance().All())
        (f->procedure ? procedures : functions).insert(f->name.toUpper());
    translator->SetServerObjects(functions, procedures);
    translator->SetDatabase(params.database);
    translator->SetSessionId(sessionId);
}

// ---- server functions --------------------------------------------------------------------------

bool TSqlConnectionPrivate::RegisterSqliteFunctions()
{
    const TSqliteApi* api = TSqliteApi::Get();
    if (!api)
        return Fail(QStringLiteral("No se puede acceder a la biblioteca de SQLite para registrar "
                                   "las funciones del servidor."));
    const QVariant handle = Db().driver()->handle();
    sqlite3* db = handle.isValid() ? *static_cast<sqlite3* const*>(handle.constData()) : nullptr;
    if (!db)
        return Fail(QStringLiteral("Conexión SQLite sin identificador."));
    for (const TSqlServerFunction* f : TSqlServerObjects::Instance().All()) {
        if (f->procedure)
            continue;
        for (bool withDatabase : {false, true}) {
            udfs.push_back(std::make_unique<TSqliteUdf>(TSqliteUdf{f, withDatabase}));
            const QByteArray name = f->name.toUtf8();
            const int rc = api->create_function_v2(db, name.constData(), f->argCount + (withDatabase ? 1 : 0),
                                                   SQLITE_UTF8, udfs.back().get(), SqliteTrampoline,
                                                   nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK)
                return Fail(QString::fromUtf8(api->errmsg(db)));
        }
    }
    udfGeneration = TSqlServerObjects::Instance().Generation();
    return true;
}

// Each schema gets every function; its comment holds the definition's fingerprint, so an
// unchanged function is not created again.
bool TSqlConnectionPrivate::InstallPostgresFunctions(const QString& schema)
{
    QHash<QString, QString> installed;
    QSqlQuery q(Db());
    q.prepare(QStringLiteral("SELECT p.proname, obj_description(p.oid, 'pg_proc') FROM pg_proc p "
                             "JOIN pg_namespace n ON n.oid = p.pronamespace WHERE n.nspname = ?"));
    q.addBindValue(schema);
    if (!q.exec())
        return Fail(Normalised(q.lastError()));
    while (q.next())
        installed.insert(q.value(0).toString(), q.value(1).toString());
    q.finish();
    QStringList statements;
    for (const TSqlServerFunction* f : TSqlServerObjects::Instance().All()) {
        if (f->pgSignature.isEmpty())
            continue;
        const QString name = f->name.toLower();
        const auto it = installed.constFind(name);
        if (it != installed.constEnd() && it.value() == f->Fingerprint())
            continue;
        if (it != installed.constEnd())
            statements << QStringLiteral("DROP FUNCTION IF EXISTS %1.%2").arg(schema, name);
        statements << f->PostgresDefinition(schema)
                   << QStringLiteral("COMMENT ON FUNCTION %1.%2 IS '%3'")
                          .arg(schema, name, f->Fingerprint());
    }
    if (statements.isEmpty())
        return true;
    QString error;
    const bool ownTransaction = !inTransaction;
    if (ownTransaction && !Exec(QStringLiteral("BEGIN"), &error))
        return Fail(error);
    // Workstations opening the same schema at once install it one after the other.
    bool ok = Exec(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('tarvelo:%1'))").arg(schema), &error);
    // A body may name tables that the schema gets later, when they are first opened.
    ok = ok && Exec(QStringLiteral("SET LOCAL check_function_bodies = off"), &error);
    for (const QString& s : statements) {
        if (!ok)
            break;
        ok = Exec(s, &error);
    }
    if (ownTransaction)
        Exec(ok ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
    return ok ? true : Fail(error);
}

// ---- attached databases (SQLite) -----------------------------------------------------------

bool TSqlConnectionPrivate::EnsureAttached(const QStringList& logical)
{
    for (const QString& name : logical) {
        const QString attachName = name.toUpper();
        if (attachName.compare(params.database, Qt::CaseInsensitive) == 0)
            continue;
        const int at = attached.indexOf(attachName);
        if (at >= 0) {
            attached.move(at, attached.size() - 1);
            continue;
        }
        if (!ValidDatabaseName(name) || !QFileInfo::exists(File(name)))
            return Fail(QStringLiteral("No se puede abrir la base de datos \"%1\" (Cannot open "
                                       "database \"%1\").").arg(name));
        if (inTransaction)
            return Fail(QStringLiteral("No se puede abrir la base de datos \"%1\" dentro de una "
                                       "transacción.").arg(name));
        QString error;
        while (attached.size() >= kMaxAttached) {
            ForgetPrepared(); // a prepared statement may name the database that goes
            if (!Exec(QStringLiteral("DETACH DATABASE \"%1\"").arg(attached.front()), &error))
                return Fail(error);
            attached.removeFirst();
        }
        QSqlQuery q(Db());
        q.prepare(QStringLiteral("ATTACH DATABASE ? AS \"%1\"").arg(attachName));
        q.addBindValue(File(name));
        if (!q.exec())
            return Fail(Normalised(q.lastError()));
        attached << attachName;
    }
    return true;
}

// A transaction cannot attach: every database of the folder is made reachable before it.
bool TSqlConnectionPrivate::AttachAll()
{
    QStringList names;
    const auto files = QDir(params.dataFolder).entryInfoList({QStringLiteral("*.db")}, QDir::Files, QDir::Name);
    for (const QFileInfo& f : files) {
        const QString name = f.completeBaseName();
        if (ValidDatabaseName(name) && name.compare(params.database, Qt::CaseInsensitive) != 0)
            names << name;
    }
    // Those already attached first, so that the limit keeps the ones in use.
    std::stable_sort(names.begin(), names.end(), [this](const QString& a, const QString& b) {
        return attached.contains(a.toUpper()) && !attached.contains(b.toUpper());
    });
    return EnsureAttached(names.mid(0, kMaxAttached));
}

// ---- running statements --------------------------------------------------------------------

TSqlResult TSqlConnectionPrivate::Run(const QString& sql, const QVariantList& params,
                                      const TSqlTranslation* tr)
{
    if (!Pg() || !inTransaction)
        return RunQuery(sql, params, tr);
    // A failed statement must not abort the transaction, as on the original server.
    QString error;
    if (!Exec(QStringLiteral("SAVEPOINT tv_statement"), &error)) {
        TSqlResult r;
        r.ok = false;
        r.error = error;
        return r;
    }
    TSqlResult r = RunQuery(sql, params, tr);
    if (!r.ok)
        Exec(QStringLiteral("ROLLBACK TO SAVEPOINT tv_statement"));
    Exec(QStringLiteral("RELEASE SAVEPOINT tv_statement"));
    return r;
}

namespace
{
// Statements after which a kept prepared statement may read something else.
bool ChangesSchema(const QString& sql)
{
    const QString first = sql.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
    return first == QLatin1String("CREATE") || first == QLatin1String("DROP") ||
           first == QLatin1String("ALTER") || first == QLatin1String("ATTACH") ||
           first == QLatin1String("DETACH");
}
} // namespace

std::shared_ptr<QSqlQuery> TSqlConnectionPrivate::Prepared(const QString& sql, bool& reused)
{
    reused = false;
    // One in use further up the stack (a statement run from inside another) is left alone.
    if (auto it = prepared.find(sql); it != prepared.end() && it.value().use_count() == 1) {
        reused = true;
        preparedOrder.removeOne(sql);
        preparedOrder << sql;
        return it.value();
    }
    auto q = std::make_shared<QSqlQuery>(Db());
    q->setForwardOnly(true);
    q->setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (!q->prepare(sql))
        return q; // the caller reports the error; nothing is kept
    // Only reads are kept: other statements are rare and may change what a kept one means.
    if (!prepared.contains(sql) &&
        sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)) {
        if (preparedOrder.size() >= kMaxPrepared)
            prepared.remove(preparedOrder.takeFirst());
        prepared.insert(sql, q);
        preparedOrder << sql;
    }
    return q;
}

TSqlResult TSqlConnectionPrivate::RunQuery(const QString& sql, const QVariantList& params,
                                           const TSqlTranslation* tr)
{
    TSqlResult r;
    std::shared_ptr<QSqlQuery> kept;
    QSqlQuery plain(Db());
    bool ok;
    if (ChangesSchema(sql))
        ForgetPrepared();
    if (params.isEmpty()) {
        plain.setForwardOnly(true);
        plain.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        ok = plain.exec(sql);
    } else {
        bool reused = false;
        kept = Prepared(sql, reused);
        auto bindAndRun = [&] {
            if (!reused && kept->lastError().type() != QSqlError::NoError)
                return false; // the prepare failed
            for (int i = 0; i < params.size(); ++i)
                kept->bindValue(i, BindValue(params[i], this->params.engine));
            return kept->exec();
        };
        ok = bindAndRun();
        if (!ok && reused && !inTransaction) {
            // A kept statement can fail where a new one would not (the table it read was
            // dropped and made again): prepare it afresh once.
            prepared.remove(sql);
            preparedOrder.removeOne(sql);
            kept = Prepared(sql, reused);
            ok = bindAndRun();
        }
    }
    QSqlQuery& q = kept ? *kept : plain;
    if (!ok) {
        QStringList spellings;
        if (tr)
            spellings = tr->selectSpellings + tr->otherSpellings;
        r.ok = false;
        r.error = Normalised(q.lastError(), spellings);
        return r;
    }
    r.rowsAffected = q.numRowsAffected();
    if (!q.isSelect())
        return r;
    const QSqlRecord rec = q.record();
    QVector<QMetaType::Type> declared(rec.count(), QMetaType::UnknownType);
    if (!Pg()) {
        const TSqliteApi* api = TSqliteApi::Get();
        const QVariant h = q.result()->handle();
        sqlite3_stmt* st = h.isValid() ? *static_cast<sqlite3_stmt* const*>(h.constData()) : nullptr;
        for (int i = 0; api && st && i < rec.count(); ++i) {
            const char* d = api->column_decltype(st, i);
            if (d)
                declared[i] = TypeOfDeclared(QByteArray(d));
        }
    }
    for (int i = 0; i < rec.count(); ++i) {
        TSqlColumn c;
        c.name = rec.fieldName(i);
        c.type = Pg() ? QMetaType::Type(rec.field(i).metaType().id()) : declared[i];
        r.columns << c;
    }
    while (q.next()) {
        QVector<QVariant> row(rec.count());
        for (int i = 0; i < rec.count(); ++i)
            row[i] = q.value(i);
        r.rows << row;
    }
    q.finish();
    // Only now: the spellings may need a query of their own, which would cut this one short.
    for (int i = 0; Pg() && i < r.columns.size(); ++i)
        r.columns[i].name = Spelling(r.columns[i].name, tr);
    // SQLite: a computed column takes the type of its values; declared ones convert theirs.
    for (int i = 0; i < r.columns.size(); ++i) {
        if (r.columns[i].type == QMetaType::UnknownType) {
            QMetaType::Type t = QMetaType::QString;
            for (const auto& row : r.rows) {
                if (!row[i].isNull()) {
                    t = QMetaType::Type(row[i].typeId());
                    break;
                }
            }
            r.columns[i].type = t;
        } else if (!Pg()) {
            for (auto& row : r.rows)
                row[i] = ConvertValue(row[i], r.columns[i].type);
        }
    }
    return r;
}

QString TSqlConnectionPrivate::Spelling(const QString& returned, const TSqlTranslation* tr)
{
    auto find = [&](const QStringList& names) {
        for (const QString& n : names)
            if (n.compare(returned, Qt::CaseInsensitive) == 0)
                return n;
        return QString();
    };
    QString s = tr ? find(tr->selectSpellings) : QString();
    if (!s.isEmpty())
        return s;
    LoadSpellings();
    s = spellings.value(returned.toLower());
    if (!s.isEmpty())
        return s;
    s = tr ? find(tr->otherSpellings) : QString();
    return s.isEmpty() ? returned : s;
}

// Table creation records each column's spelling as the column's comment.
void TSqlConnectionPrivate::LoadSpellings()
{
    if (spellingsLoaded)
        return;
    spellingsLoaded = true;
    QSqlQuery q(Db());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral(
            "SELECT col_description(a.attrelid, a.attnum) FROM pg_attribute a "
            "JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
            "WHERE n.nspname = current_schema() AND a.attnum > 0 AND NOT a.attisdropped "
            "AND col_description(a.attrelid, a.attnum) IS NOT NULL")))
        return;
    while (q.next()) {
        const QString s = q.value(0).toString().section(';', 0, 0);
        spellings.insert(s.toLower(), s);
    }
}

TSqlResult TSqlConnectionPrivate::RunProcedure(const TSqlTranslation& tr, const QVariantList& params)
{
    TSqlResult r;
    const TSqlServerFunction* f = TSqlServerObjects::Instance().Find(tr.procedure);
    if (!f || !f->rule) {
        r.ok = false;
        r.error = QStringLiteral("No existe el procedimiento '%1'.").arg(tr.procedure);
        return r;
    }
    // The arguments are expressions: SQLite works out their values.
    QVariantList args;
    if (!tr.procedureArgs.isEmpty()) {
        TSqlResult values = RunQuery("SELECT " + tr.procedureArgs.join(", "), params, nullptr);
        if (!values.ok || values.rows.isEmpty())
            return values;
        for (const QVariant& v : values.rows[0])
            args << v;
    }
    class TCall : public TSqlFunctionCall {
    public:
        explicit TCall(TSqlConnectionPrivate& d) : m_d(d) {}
        QVector<QVector<QVariant>> Rows(const QString& sql, const QVariantList& p) override
        {
            TSqlResult res = m_d.Run(sql, p, nullptr);
            if (!res.ok)
                throw std::runtime_error(res.error.toStdString());
            return res.rows;
        }

    private:
        TSqlConnectionPrivate& m_d;
    } call(*this);
    call.args = args;
    call.database = QStringLiteral("main");
    try {
        const QVariant answer = f->rule(call);
        if (answer.isValid()) {
            r.columns << TSqlColumn{QString(), QMetaType::Type(answer.typeId())};
            r.rows << QVector<QVariant>{answer};
        }
    } catch (const std::exception& e) {
        r.ok = false;
        r.error = QString::fromStdString(e.what());
    }
    return r;
}

// ---- public interface ------------------------------------------------------------------------

TSqlConnection::TSqlConnection() : d(std::make_unique<TSqlConnectionPrivate>())
{
    static int counter = 0;
    d->connectionName = QStringLiteral("tv_db_%1").arg(++counter);
}

TSqlConnection::~TSqlConnection()
{
    Close();
    if (d->slot >= 0)
        UsedSlots().remove(d->slot);
}

bool TSqlConnection::Open(const TSqlConnectionParams& params)
{
    Close();
    d->params = params;
    d->lastError.clear();
    const bool ok = params.engine == TSqlEngine::SQLite ? d->OpenSqlite() : d->OpenPostgres();
    if (!ok) {
        if (!d->serverOnly)
            Close();
        return false;
    }
    d->open = true;
    d->SetUpTranslator();
    return true;
}

void TSqlConnection::Close()
{
    d->ForgetPrepared();
    if (QSqlDatabase::contains(d->connectionName)) {
        {
            QSqlDatabase db = d->Db();
            if (d->inTransaction && db.isOpen())
                d->Exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(d->connectionName);
    }
    d->open = false;
    d->serverOnly = false;
    d->inTransaction = false;
    d->attached.clear();
    d->catalogue.reset();
    if (d->slot >= 0) {
        UsedSlots().remove(d->slot);
        d->slot = -1;
    }
}

bool TSqlConnection::IsOpen() const { return d->open; }
const TSqlConnectionParams& TSqlConnection::Params() const { return d->params; }
TSqlEngine TSqlConnection::Engine() const { return d->params.engine; }
QString TSqlConnection::DatabaseName() const { return d->params.database; }
QString TSqlConnection::LastError() const { return d->lastError; }
int TSqlConnection::SessionId() const { return d->open ? d->sessionId : 0; }
bool TSqlConnection::InTransaction() const { return d->inTransaction; }

bool TSqlConnection::DatabaseExists(const QString& name)
{
    if (!ValidDatabaseName(name))
        return false;
    if (d->params.engine == TSqlEngine::SQLite)
        return QFileInfo::exists(d->File(name));
    if (!d->open && !d->serverOnly)
        return false;
    QSqlQuery q(d->Db());
    q.prepare(QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = ?"));
    q.addBindValue(TSqlTranslator::SchemaName(name));
    return q.exec() && q.next();
}

bool TSqlConnection::CreateDatabase(const QString& name)
{
    if (!ValidDatabaseName(name))
        return d->Fail(QStringLiteral("Nombre de base de datos no válido: '%1'.").arg(name));
    if (DatabaseExists(name))
        return true;
    if (d->params.engine == TSqlEngine::SQLite) {
        const QString tmp = d->connectionName + QStringLiteral("_create");
        bool ok;
        QString error;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), tmp);
            db.setDatabaseName(d->File(name));
            ok = db.open();
            QSqlQuery q(db);
            // An empty file is a database too, but writing the header makes it one for sure.
            ok = ok && q.exec(QStringLiteral("PRAGMA user_version = 1"));
            if (!ok)
                error = db.lastError().text() + q.lastError().text();
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(tmp);
        return ok ? true : d->Fail(error);
    }
    if (!d->open && !d->serverOnly)
        return d->Fail(QStringLiteral("La conexión con el servidor no está abierta."));
    const QString schema = TSqlTranslator::SchemaName(name);
    QString error;
    if (!d->Exec(QStringLiteral("CREATE SCHEMA %1").arg(schema), &error))
        return d->Fail(error);
    return d->InstallPostgresFunctions(schema);
}

bool TSqlConnection::ChangeDatabase(const QString& name)
{
    if (d->inTransaction)
        return d->Fail(QStringLiteral("No se puede cambiar de base de datos con una transacción activa."));
    if (d->params.engine == TSqlEngine::SQLite) {
        TSqlConnectionParams p = d->params;
        p.database = name;
        return Open(p);
    }
    if (!d->open && !d->serverOnly)
        return d->Fail(QStringLiteral("La conexión con el servidor no está abierta."));
    d->ForgetPrepared();
    if (!d->UseSchema(name))
        return false;
    d->params.database = name;
    d->open = true;
    d->serverOnly = false;
    d->catalogue.reset();
    d->SetUpTranslator();
    return true;
}

TSqlResult TSqlConnection::Execute(const QString& sql, const QVariantList& params)
{
    if (!d->open) {
        TSqlResult r;
        r.ok = false;
        r.error = QStringLiteral("La conexión no está abierta.");
        return r;
    }
    if (d->params.engine == TSqlEngine::SQLite &&
        d->udfGeneration != TSqlServerObjects::Instance().Generation()) {
        d->RegisterSqliteFunctions(); // an area added its functions after this connection opened
        d->SetUpTranslator();
    }
    const TSqlTranslation tr = d->translator->Translate(sql); // a copy: a procedure may translate
    TSqlResult r;
    if (!tr.ok) {
        r.ok = false;
        r.error = tr.error;
        return r;
    }
    if (d->params.engine == TSqlEngine::SQLite && !tr.databases.isEmpty() &&
        !d->EnsureAttached(tr.databases)) {
        r.ok = false;
        r.error = d->lastError;
        return r;
    }
    d->Count(sql);
    if (!tr.procedure.isEmpty() && d->params.engine == TSqlEngine::SQLite)
        return d->RunProcedure(tr, params);
    return d->Run(tr.sql, params, &tr);
}

TSqlResult TSqlConnection::ExecuteNative(const QString& sql, const QVariantList& params)
{
    if (!d->open) {
        TSqlResult r;
        r.ok = false;
        r.error = QStringLiteral("La conexión no está abierta.");
        return r;
    }
    d->Count(sql);
    return d->Run(sql, params, nullptr);
}

bool TSqlConnection::BeginTransaction()
{
    if (!d->open)
        return d->Fail(QStringLiteral("La conexión no está abierta."));
    if (d->inTransaction)
        return d->Fail(QStringLiteral("La conexión ya tiene una transacción activa (the connection "
                                      "already has an active transaction)."));
    if (d->params.engine == TSqlEngine::SQLite && !d->AttachAll())
        return false;
    QString error;
    if (!d->Exec(QStringLiteral("BEGIN"), &error))
        return d->Fail(error);
    d->inTransaction = true;
    return true;
}

bool TSqlConnection::Commit()
{
    if (!d->inTransaction)
        return d->Fail(QStringLiteral("No hay ninguna transacción activa."));
    QString error;
    const bool ok = d->Exec(QStringLiteral("COMMIT"), &error);
    if (!ok && d->params.engine == TSqlEngine::SQLite) {
        // SQLite keeps the transaction open when COMMIT is refused (a busy reader): end it.
        d->Exec(QStringLiteral("ROLLBACK"));
    }
    d->inTransaction = false;
    return ok ? true : d->Fail(error);
}

bool TSqlConnection::Rollback()
{
    if (!d->inTransaction)
        return d->Fail(QStringLiteral("No hay ninguna transacción activa."));
    QString error;
    const bool ok = d->Exec(QStringLiteral("ROLLBACK"), &error);
    d->inTransaction = false;
    return ok ? true : d->Fail(error);
}

TSqlCatalogue& TSqlConnection::Catalogue()
{
    if (!d->catalogue)
        d->catalogue = TSqlCatalogue::Create(*this);
    return *d->catalogue;
}

TSqlTranslator& TSqlConnection::Translator()
{
    if (!d->translator)
        d->translator = std::make_unique<TSqlTranslator>(d->params.engine);
    return *d->translator;
}

QString TSqlConnection::PhysicalDatabase(const QString& logical) const
{
    if (d->translator)
        return d->translator->PhysicalDatabase(logical);
    return TSqlTranslator(d->params.engine).PhysicalDatabase(logical);
}

bool TSqlConnection::Attach(const QString& logical)
{
    if (d->params.engine == TSqlEngine::PostgreSQL)
        return DatabaseExists(logical);
    return d->open && d->EnsureAttached({logical});
}

qint64 TSqlConnection::StatementCount() const { return d->statementCount; }
QString TSqlConnection::LastStatement() const { return d->lastStatement; }

void TSqlConnection::RememberSpellings(const QStringList& names)
{
    for (const QString& n : names)
        d->spellings.insert(n.toLower(), n);
}
