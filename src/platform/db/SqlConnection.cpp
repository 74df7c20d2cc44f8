#include "platform/db/SqlConnection.h"
#include "platform/db/SqlTypedRows.h"

#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlEngineRules.h"
#include "platform/db/SqlErrors.h"
#include "platform/db/SqlMissingTables.h"
#include "platform/db/SqlServerObjects.h"
#include "platform/db/SqlTranslator.h"
#include "platform/db/SqliteApi.h"
#include "platform/db/SqliteServerTables.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QElapsedTimer>
#include <QThread>
#include <QSqlRecord>
#include <QSqlResult>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <type_traits>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <csignal>
#include <fcntl.h>
#include <libpq-fe.h>
#include <sys/file.h>
#include <unistd.h>

int TSqlResult::ColumnIndex(const QString& name) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

namespace {

// The version of the layer's table rules a database file or schema follows (collations of
// text and date-time columns, width checks); older ones are brought up to it when opened.
constexpr int kSchemaVersion = 2;
const char* kSchemaMark = "tarvelo-schema:2";
// SQLite's build limits the databases attached to one connection.
constexpr int kMaxAttached = 10;
const char* kDateTimeFormat = "yyyy-MM-dd hh:mm:ss";

// A statement that changes which tables and columns there are (attaching a database too): what
// was worked out or prepared for the old ones is forgotten.
bool IsDefinition(const QString& sql)
{
    // Most statements are reads: their first letter settles it without the expression.
    qsizetype i = 0;
    while (i < sql.size() && sql[i].isSpace())
        ++i;
    const char16_t first = i < sql.size() ? sql[i].toUpper().unicode() : u' ';
    if (first != u'C' && first != u'A' && first != u'D')
        return false;
    static const QRegularExpression re(QStringLiteral("^\\s*(CREATE|ALTER|DROP|ATTACH|DETACH)\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).hasMatch();
}

// Whether Qt's preparation leaves a statement's text exactly as it is. Qt rewrites every "?" and
// every ":name" it takes for a placeholder ("$1" on PostgreSQL, ":0" on SQLite), and it decides
// what is quoted text by its own reading, which is not the engine's (comments; PostgreSQL's
// escaped and dollar-quoted strings): a "?" inside a literal could change. Without either
// character anywhere the prepared text is the text given, so preparing cannot change what it does.
bool PreparingKeepsText(const QString& sql)
{
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == u'?')
            return false;
        if (c == u':' && (i == 0 || sql[i - 1] != u':') && i + 1 < n &&
            (sql[i + 1].isLetterOrNumber() || sql[i + 1] == u'_'))
            return false;
    }
    return true;
}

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

QMetaType::Type TypeOfDeclaredText(QByteArrayView declared)
{
    const QByteArray t = declared.toByteArray().toUpper();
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

// The type of a column SQLite declares none for (a computed one): that of its first value
// that is not null; text when every value is null.
QMetaType::Type TypeOfValues(const QVector<QVector<QVariant>>& rows, int column)
{
    for (const auto& row : rows)
        if (!row[column].isNull())
            return QMetaType::Type(row[column].typeId());
    return QMetaType::QString;
}

// The same, for the reads that ask it of every column of every row they type: a schema
// declares few different types, each worked out once per thread and then found by its text.
QMetaType::Type TypeOfDeclared(QByteArrayView declared)
{
    struct TKnown {
        QByteArray text;
        QMetaType::Type type;
    };
    thread_local std::vector<TKnown> known;
    for (const TKnown& k : known)
        if (k.text == declared)
            return k.type;
    const QMetaType::Type type = TypeOfDeclaredText(declared);
    constexpr size_t kMaxKnown = 64;
    if (known.size() < kMaxKnown)
        known.push_back({declared.toByteArray(), type});
    return type;
}

// A date and a time written "yyyy-MM-dd hh:mm:ss" (kDateTimeFormat: as this layer writes them,
// and as PostgreSQL writes a timestamp with no fraction of a second), read digit by digit: the
// general parser costs more than reading the row. False for any other text (the general parser
// then reads it), or a date or time that is none.
constexpr char16_t Unit(QChar c) { return c.unicode(); }
constexpr char16_t Unit(char c) { return uchar(c); }
template <typename Text> bool DateAndTimeOfOwnText(const Text& s, QDate& date, QTime& time)
{
    const auto at = [&s](int i) { return Unit(s[i]); };
    if (s.size() != 19 || at(4) != u'-' || at(7) != u'-' || at(10) != u' ' || at(13) != u':' || at(16) != u':')
        return false;
    bool ok = true;
    const auto number = [&at, &ok](int from, int digits) {
        int n = 0;
        for (int i = from; i < from + digits; ++i) {
            const char16_t c = at(i);
            ok = ok && c >= u'0' && c <= u'9';
            n = n * 10 + (c - u'0');
        }
        return n;
    };
    date = QDate(number(0, 4), number(5, 2), number(8, 2));
    time = QTime(number(11, 2), number(14, 2), number(17, 2));
    return ok && date.isValid() && time.isValid();
}

// Such a date-time as a local one (as Qt's drivers make one of a text with no zone); invalid for
// any other text.
QDateTime DateTimeOfOwnText(QStringView s)
{
    QDate date;
    QTime time;
    return DateAndTimeOfOwnText(s, date, time) ? QDateTime(date, time) : QDateTime();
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
        QDateTime d = DateTimeOfOwnText(s);
        if (!d.isValid())
            d = QDateTime::fromString(s, QLatin1String(kDateTimeFormat));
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
// SQLite's text of a date and time ("yyyy-MM-dd hh:mm:ss", whole seconds) as its 19 bytes and a
// terminator, written digit by digit for the years of four digits: Qt's formatter goes through
// the locale and the calendar for every value, and a batch binds dates by the thousand. False
// for other years, which are written as Qt writes them.
bool SqliteDateTimeBytes(const QDate& date, const QTime& time, char* t)
{
    // The date's fields at once: each of year(), month() and day() works them out afresh.
    int y = 0, m = 0, d = 0;
    date.getDate(&y, &m, &d);
    if (y < 1000 || y > 9999)
        return false;
    const auto two = [t](int at, int n) {
        t[at] = char('0' + n / 10);
        t[at + 1] = char('0' + n % 10);
    };
    two(0, y / 100);
    two(2, y % 100);
    t[4] = '-';
    two(5, m);
    t[7] = '-';
    two(8, d);
    t[10] = ' ';
    two(11, time.hour());
    t[13] = ':';
    two(14, time.minute());
    t[16] = ':';
    two(17, time.second());
    t[19] = '\0';
    return true;
}

QString SqliteDateTimeText(const QDate& date, const QTime& time)
{
    char t[20];
    if (!SqliteDateTimeBytes(date, time, t))
        return QDateTime(date, time).toString(QLatin1String(kDateTimeFormat));
    return QString::fromLatin1(t, 19);
}

// The text BindValue writes for a date, a time (on the empty date) or a date-time on SQLite (a
// valid one, of a year of four digits), as its bytes in `t` (20: the text and its terminator),
// so that a binding need not make a QString and read it back. False for any other value, whose
// text BindValue writes otherwise.
bool SqliteDateTimeBytesOf(const QVariant& v, char* t)
{
    switch (v.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime& dt = *static_cast<const QDateTime*>(v.constData());
        return !v.isNull() && dt.isValid() && SqliteDateTimeBytes(dt.date(), dt.time(), t);
    }
    case QMetaType::QDate: {
        const QDate& date = *static_cast<const QDate*>(v.constData());
        return !v.isNull() && date.isValid() && SqliteDateTimeBytes(date, QTime(0, 0), t);
    }
    case QMetaType::QTime: {
        const QTime& time = *static_cast<const QTime*>(v.constData());
        static const QDate vacia = EmptyDateTime().date();
        return !v.isNull() && time.isValid() && SqliteDateTimeBytes(vacia, time, t);
    }
    default:
        return false;
    }
}

QVariant BindValue(const QVariant& v, TSqlEngine engine)
{
    // SQLite's text of a date or a time is written from its own fields: a local date-time built
    // from them costs a time-zone lookup (a file check) each time.
    char text[20];
    if (engine == TSqlEngine::SQLite && SqliteDateTimeBytesOf(v, text))
        return QString::fromLatin1(text, 19);
    QDateTime dt;
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        dt = v.toDateTime();
        break;
    case QMetaType::QDate:
        dt = QDateTime(v.toDate(), QTime(0, 0));
        break;
    case QMetaType::QTime:
        // As a date-time on the empty date.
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
    // Whole seconds. The text is written from the date-time's own fields, and the value rebuilt
    // only when it carries milliseconds: rebuilding a local date-time costs a time-zone lookup.
    const QTime t = dt.time();
    if (engine == TSqlEngine::SQLite)
        return SqliteDateTimeText(dt.date(), t);
    if (t.msec() != 0)
        dt.setTime(QTime(t.hour(), t.minute(), t.second()));
    return dt;
}

// Whether BindValue gives `v` back as it is (no date, time or truth value to convert): such a
// value is bound without the copy.
bool BindsAsItIs(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::Bool:
        return false;
    default:
        return true;
    }
}

// Whether `v` binds exactly as `previous` did: the same type and the same value, bit for bit
// (0.0 and -0.0 are not one number here); types without a plain comparison never are.
bool SameBoundValue(const QVariant& v, const QVariant& previous)
{
    const int type = v.typeId();
    if (type != previous.typeId())
        return false;
    const bool null = v.isNull();
    if (null != previous.isNull())
        return false;
    if (null)
        return true;
    switch (type) {
    case QMetaType::Double: {
        const double a = *static_cast<const double*>(v.constData());
        const double b = *static_cast<const double*>(previous.constData());
        return std::memcmp(&a, &b, sizeof a) == 0;
    }
    case QMetaType::Int:
        return *static_cast<const int*>(v.constData()) == *static_cast<const int*>(previous.constData());
    case QMetaType::LongLong:
        return *static_cast<const qlonglong*>(v.constData()) == *static_cast<const qlonglong*>(previous.constData());
    case QMetaType::QString:
        return *static_cast<const QString*>(v.constData()) == *static_cast<const QString*>(previous.constData());
    default:
        return false;
    }
}

// Binds a value to a SQLite statement as BindValue converts it, by the rules of Qt's driver
// (`asDriver`: Execute's road) or by Bind's (the passes over rows); a date or time goes as its
// text's bytes. SQLite's answer code (SQLITE_RANGE where Bind refuses a value).
int BindSqlite(const TSqliteApi& api, sqlite3_stmt* st, int index, const QVariant& v, bool asDriver)
{
    const auto bind = [&](const QVariant& x) {
        return asDriver ? api.BindAsQtDriver(st, index, x) : api.Bind(st, index, x) ? SQLITE_OK : SQLITE_RANGE;
    };
    if (BindsAsItIs(v))
        return bind(v);
    char text[20];
    if (SqliteDateTimeBytesOf(v, text))
        return api.bind_text(st, index, text, -1, SQLITE_TRANSIENT);
    return bind(BindValue(v, TSqlEngine::SQLite));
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
        const int columns = m_api.column_count(st);
        int rc;
        while ((rc = m_api.step(st)) == SQLITE_ROW) {
            QVector<QVariant> row;
            row.reserve(columns);
            for (int c = 0; c < columns; ++c) {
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

// A prepared SQLite statement, finalized when it goes.
struct TSqliteStatement {
    const TSqliteApi* api = nullptr;
    sqlite3_stmt* st = nullptr;
    ~TSqliteStatement()
    {
        if (st)
            api->finalize(st);
    }
};

// PostgreSQL: a read's answer handed back whole, held by the driver's query that ran it or, on
// the layer's own road, libpq's result itself.
struct TPgAnswer {
    std::shared_ptr<QSqlQuery> query;
    std::shared_ptr<PGresult> result;
    explicit operator bool() const { return query || result; }
};
} // namespace

class TSqlConnectionPrivate {
public:
    TSqlConnection* self = nullptr;
    TSqlConnectionParams params;
    TSqlDateOrder dateOrder = TSqlDateOrder::DayMonth; // the SQLite collation reads it
    QHash<QString, QHash<QString, TSqlColumnInfo>> columnTypes; // table (upper) -> column (upper)
    QString connectionName;
    QString lastError;
    // The category and engine code of the last failure the engine reported (Normalised), and
    // of the one LastError() reports (Fail).
    struct TFailure {
        TSqlErrorCategory category = TSqlErrorCategory::None;
        QString code, text, message;
    };
    TFailure engineFailure, lastFailure;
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
    // PostgreSQL: the other schemas whose functions were checked at this generation.
    QSet<QString> checkedSchemas;
    int checkedGeneration = -1;
    QHash<QString, QString> spellings; // PostgreSQL: lower case -> defined spelling
    bool spellingsLoaded = false;
    // PostgreSQL: a statement's result columns as spelled, by its text: the names it returned,
    // the translation's spellings and the spellings' generation they were worked out from.
    struct TSpelledColumns {
        QStringList returned, selectSpellings, otherSpellings, spelled;
        int generation = 0;
    };
    QHash<QString, TSpelledColumns> spelledColumns;
    int spellingsGeneration = 0;
    void SpellColumns(const QString& sql, QVector<TSqlColumn>& columns, const TSqlTranslation* tr);
    qint64 statementCount = 0;
    QString lastStatement;
    int statementTimeoutMs = 0;
    // Statements with bound values, prepared once and run again with new values (a window read
    // of the keyed table repeats the same text with the next key): the engine parses and plans
    // them once. Keyed by the engine's text; the most recently used last. Room for the texts of
    // a whole document's posting (a work part's posting runs some forty, its stock movements'
    // among them, for each part): with fewer, each part prepared most of them again, and
    // PostgreSQL planned them again.
    QHash<QString, std::shared_ptr<QSqlQuery>> prepared;
    QStringList preparedOrder;
    static constexpr int kMaxPrepared = 128;
    // Reads without bound values that ran lately. One that runs again is kept prepared as well
    // (the first and last windows of a keyed table repeat the same text; parsing and planning
    // it cost as much as reading its rows); one-off texts never reach the kept ones. Only
    // texts that preparing leaves as they are (PreparingKeepsText), and never one the engine
    // refused to prepare (it runs as it is, as before).
    QStringList recentPlain;
    static constexpr int kRecentPlain = 16;
    QSet<QString> plainOnly;
    static constexpr int kPlainOnly = 64;
    // PostgreSQL: the statement being run is under the savepoint RunInSavepoint made for it.
    bool underStatementSavepoint = false;
    // PostgreSQL, inside a transaction: the statement savepoint ("tv_statement"), always the
    // newest savepoint when it stands. None: none stands; Clean: it stands and nothing ran
    // after it (a statement may run under it as it is); Dirty: a statement that succeeded ran
    // after it, so the next one needs a fresh one. Releasing the old and setting the new go
    // to the server as one text: a statement costs one exchange of its own and one for its
    // savepoint, not three.
    enum class TStatementPoint { None, Clean, Dirty };
    TStatementPoint statementPoint = TStatementPoint::None;
    TStatementFailure statementFailure = TStatementFailure::Alone;
    // Texts (as the engine runs them) that have run without failing on this connection since
    // the tables last changed: under TStatementFailure::WholeTransaction those run without a
    // savepoint; a text's first run keeps one, so that a missing table is still made and the
    // text run again.
    QSet<QString> ranBefore;
    static constexpr int kRanBefore = 1024;
    qint64 exchanges = 0;
    qint64 transactionNumber = 0;

    QHash<QString, QVector<TSqlColumn>> preparedColumns; // of the kept statements

    // SQLite: a statement that reads the schema table of each of the connection's databases,
    // run before a read whose columns come from a "*" (see FreshSqliteSchema).
    sqlite3_stmt* schemaProbe = nullptr;
    QStringList schemaProbeDatabases;

    // SQLite: the statements kept prepared, the most recently used last: Execute's with values
    // and the reads it keeps (run on the engine directly), ForEachRow's and ExecuteForRows' (a
    // window read repeats its text with new values: the engine compiles it once, not once a
    // window). One is taken out while it runs, so a statement run from inside another prepares
    // its own. Room for as many as Execute and the passes over rows kept apart before: a
    // document's posting runs a few dozen texts in turn, and fewer kept went round, each one
    // compiled again at every run.
    std::vector<std::pair<QString, sqlite3_stmt*>> keptRows;
    static constexpr size_t kMaxKeptRows = 2 * kMaxPrepared;
    // PostgreSQL: ForEachRow has the next RunQuery hand back the query that ran, its answer
    // whole in libpq's result, instead of its rows as values (see TPgAnswerRow); the RunQuery
    // takes the request, so a statement run meanwhile answers as usual.
    bool handBackAnswer = false;
    TPgAnswer answer;
    // PostgreSQL: Execute's kept statements prepared on the driver's connection by the layer
    // itself (see RunKeptPg), the most recently used last, as many as the driver's own: each
    // with the types the server gave its parameters and, once it has run, its columns.
    struct TPgKept {
        QString sql;
        QByteArray name;
        std::vector<Oid> types;
        bool columnsKnown = false;
        QVector<TSqlColumn> columns;
    };
    std::vector<TPgKept> pgKept;
    int pgKeptCounter = 0;
    std::vector<TPgKept>::iterator FindPgKept(const QString& sql)
    {
        const auto found = std::find_if(pgKept.rbegin(), pgKept.rend(), [&sql](const TPgKept& k) { return k.sql == sql; });
        return found == pgKept.rend() ? pgKept.end() : std::prev(found.base());
    }
    // Lets the named statements go on the server, in one exchange.
    void DeallocatePg(const QList<QByteArray>& names)
    {
        QStringList texts;
        for (const QByteArray& name : names)
            texts << QStringLiteral("DEALLOCATE ") + QString::fromLatin1(name);
        if (!texts.isEmpty() && Db().isOpen())
            Exec(texts.join(QLatin1String("; ")));
    }
    void ForgetPgKept(const QString& sql)
    {
        const auto it = FindPgKept(sql);
        if (it == pgKept.end())
            return;
        const QByteArray name = it->name;
        pgKept.erase(it);
        DeallocatePg({name});
    }
    // PostgreSQL: ExecuteNativeTexts has the next RunQuery send these values as parameters of
    // their own (libpq on the driver's connection) instead of quoted into the statement's text;
    // the RunQuery takes them, as it takes handBackAnswer.
    const QList<QByteArray>* outOfLine = nullptr;
    // PostgreSQL: ExecuteCopy has the next RunQuery send these blocks of rows as the COPY's data.
    const std::function<bool(QByteArray&)>* copyBlocks = nullptr;
    // The statements run so, prepared on the server under names of their own: text -> name, the
    // most recently used last. Let go (deallocated) as Qt's driver lets its own go.
    QHash<QString, QByteArray> outOfLineNames;
    QStringList outOfLineOrder;
    int outOfLineCounter = 0;
    static constexpr int kMaxOutOfLine = 16;
    // The names and declared types of a kept statement's columns, worked out the first time it
    // runs (a wide read's first row would name its dozens of columns again at every run): taken
    // again when the engine prepared the statement afresh after a change of the schema. Dropped
    // with the statement.
    struct TKeptColumns {
        int reprepares = -1;
        QVector<TSqlColumn> columns;
        std::vector<bool> known;
    };
    std::unordered_map<sqlite3_stmt*, std::shared_ptr<TKeptColumns>> keptColumns;
    std::shared_ptr<TKeptColumns> KeptColumns(sqlite3_stmt* st)
    {
        std::shared_ptr<TKeptColumns>& c = keptColumns[st];
        if (!c)
            c = std::make_shared<TKeptColumns>();
        return c;
    }
    void FinalizeKept(sqlite3_stmt* st)
    {
        keptColumns.erase(st);
        TSqliteApi::Get()->finalize(st);
    }
    // Looked for from the most recently used: a posting's texts come round within a few dozen.
    std::vector<std::pair<QString, sqlite3_stmt*>>::iterator FindKeptRows(const QString& sql)
    {
        const auto found = std::find_if(keptRows.rbegin(), keptRows.rend(),
                                        [&sql](const auto& k) { return k.first == sql; });
        return found == keptRows.rend() ? keptRows.end() : std::prev(found.base());
    }
    sqlite3_stmt* TakeKeptRows(const QString& sql)
    {
        const auto it = FindKeptRows(sql);
        if (it == keptRows.end())
            return nullptr;
        sqlite3_stmt* st = it->second;
        keptRows.erase(it);
        return st;
    }
    // Keeps a statement that has run (reset: it holds no read of the database), when `keep`,
    // letting the least recently used one go; otherwise lets it go. Reads are kept, and writes
    // their callers run again and again with new values (Execute's, and ExecuteForRows': a
    // ledger's rows written back after each posting), never a definition.
    void KeepRows(const QString& sql, sqlite3_stmt* st, bool keep)
    {
        const TSqliteApi* api = TSqliteApi::Get();
        api->reset(st);
        if (!keep) {
            FinalizeKept(st);
            return;
        }
        // One of the same text kept meanwhile (a read run from inside another) stays kept;
        // this one goes (taking the other out and not putting it back lost it unfinalized).
        if (sqlite3_stmt* other = TakeKeptRows(sql)) {
            keptRows.emplace_back(sql, other);
            FinalizeKept(st);
            return;
        }
        if (keptRows.size() >= kMaxKeptRows) {
            FinalizeKept(keptRows.front().second);
            keptRows.erase(keptRows.begin());
        }
        keptRows.emplace_back(sql, st);
    }
    void ForgetPrepared()
    {
        if (schemaProbe)
            TSqliteApi::Get()->finalize(schemaProbe);
        schemaProbe = nullptr;
        for (const auto& k : keptRows)
            FinalizeKept(k.second);
        keptRows.clear();
        prepared.clear();
        preparedOrder.clear();
        preparedColumns.clear();
        recentPlain.clear();
        plainOnly.clear();
        ranBefore.clear();
        while (!outOfLineOrder.isEmpty())
            ForgetOutOfLine(outOfLineOrder.front());
        QList<QByteArray> names;
        for (const TPgKept& k : pgKept)
            names << k.name;
        pgKept.clear();
        DeallocatePg(names);
    }
    // What was worked out for the engine and database of the connection that closed: opened
    // again, maybe on the other engine, the connection works it out afresh for its new one.
    void ForgetEngine()
    {
        translator.reset();
        catalogue.reset();
        columnTypes.clear();
        spellings.clear();
        spellingsLoaded = false;
        ++spellingsGeneration;
        checkedSchemas.clear();
        checkedGeneration = -1;
        udfs.clear(); // their SQLite handle has closed
        udfGeneration = -1;
        sqliteHandle = nullptr;
    }
    // The driver's libpq connection (PostgreSQL), or null.
    PGconn* PgConnection() const
    {
        if (!Pg())
            return nullptr;
        const QVariant h = Db().driver()->handle();
        return h.isValid() && (qstrcmp(h.typeName(), "pg_conn*") == 0 || qstrcmp(h.typeName(), "PGconn*") == 0)
                   ? *static_cast<PGconn* const*>(h.constData())
                   : nullptr;
    }
    void ForgetOutOfLine(const QString& sql)
    {
        const QByteArray name = outOfLineNames.take(sql);
        outOfLineOrder.removeOne(sql);
        if (!name.isEmpty() && Db().isOpen())
            Exec(QStringLiteral("DEALLOCATE ") + QString::fromLatin1(name));
    }
    bool KeepPlain(const QString& sql)
    {
        if (!MayKeepHere(sql) || plainOnly.contains(sql) || !PreparingKeepsText(sql))
            return false;
        if (prepared.contains(sql) || recentPlain.contains(sql) || FindKeptRows(sql) != keptRows.end() ||
            FindPgKept(sql) != pgKept.end())
            return true;
        if (recentPlain.size() >= kRecentPlain)
            recentPlain.removeFirst();
        recentPlain << sql;
        return false;
    }
    // Reads are kept, and the writes of rows a loop repeats with new values (on PostgreSQL
    // preparing is a round trip of its own; on SQLite parsing a wide INSERT costs more than
    // running it); other statements are rare and may change what a kept one means.
    static bool IsRead(const QString& sql)
    {
        return QStringView(sql).trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive);
    }
    static bool MayKeep(const QString& sql)
    {
        if (IsRead(sql))
            return true;
        const QStringView s = QStringView(sql).trimmed();
        return s.startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive) ||
               s.startsWith(QLatin1String("UPDATE"), Qt::CaseInsensitive) ||
               s.startsWith(QLatin1String("DELETE"), Qt::CaseInsensitive);
    }
    // On SQLite a part's savepoint too: a batch sets and releases one for every document, and
    // parsing the statement each time costs more than running it.
    bool MayKeepHere(const QString& sql) const
    {
        if (MayKeep(sql))
            return true;
        if (Pg())
            return false;
        const QStringView s = QStringView(sql).trimmed();
        return s.startsWith(QLatin1String("SAVEPOINT "), Qt::CaseInsensitive) ||
               s.startsWith(QLatin1String("RELEASE SAVEPOINT "), Qt::CaseInsensitive);
    }
    std::shared_ptr<QSqlQuery> Prepared(const QString& sql, bool& reused);
    void SetUpReading(QSqlQuery& q) const;
    void FreshSqliteSchema();
    void ForgetKept(const QString& sql)
    {
        prepared.remove(sql);
        preparedColumns.remove(sql);
        preparedOrder.removeOne(sql);
    }
    // After a failed statement: whether the connection can run another in its place (on
    // PostgreSQL a failure inside a transaction is undone to the statement's savepoint first).
    bool CanRunAgain()
    {
        if (!inTransaction)
            return true;
        return Pg() && underStatementSavepoint &&
               Exec(QStringLiteral("ROLLBACK TO SAVEPOINT tv_statement"));
    }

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

    // A failure whose text is the engine's last normalised one keeps its category; any other
    // text is the layer's own.
    bool Fail(const QString& text)
    {
        lastError = text;
        lastFailure = text == engineFailure.message
                          ? engineFailure
                          : TFailure{TSqlErrorCategory::Other, QString(), QString(), text};
        return false;
    }
    QString Normalised(const QSqlError& e, const QStringList& spellings = {})
    {
        return NormalisedEngine(e.nativeErrorCode(),
                                e.databaseText().isEmpty() ? e.text() : e.databaseText(), spellings);
    }
    QString NormalisedEngine(const QString& code, const QString& text, const QStringList& spellings = {})
    {
        engineFailure.category = TSqlErrorNormaliser::Categorise(params.engine, code, text);
        engineFailure.code = code;
        engineFailure.text = text.trimmed();
        engineFailure.message = TSqlErrorNormaliser::Normalise(params.engine, code, text, spellings);
        return engineFailure.message;
    }
    // A failed result with the error text and, when it is the engine's, its category.
    void FailResult(TSqlResult& r, const QString& text) const
    {
        r.ok = false;
        r.error = text;
        const bool engine = text == engineFailure.message;
        r.category = engine ? engineFailure.category : TSqlErrorCategory::Other;
        r.nativeCode = engine ? engineFailure.code : QString();
        r.nativeText = engine ? engineFailure.text : QString();
    }

    // Runs a native statement of the layer's own (no translation, no savepoint).
    bool Exec(const QString& sql, QString* error = nullptr)
    {
        CollectPipelinePg();
        ++exchanges;
        QSqlQuery q(Db());
        const bool ok = q.exec(sql);
        if (!ok && error)
            *error = Normalised(q.lastError());
        return ok;
    }

    TSqlResult Run(const QString& sql, const QVariantList& params, const TSqlTranslation* tr);
    TSqlResult RunInSavepoint(const QString& sql, const QVariantList& params,
                              const TSqlTranslation* tr);
    bool SetStatementPoint(QString& error);
    bool CommitPg();
    bool CommitAlone();
    bool Committed(bool ok, bool stillOpen, const QString& error);
    void RememberRan(const QString& sql)
    {
        if (ranBefore.size() >= kRanBefore)
            ranBefore.clear();
        ranBefore.insert(sql);
    }
    TSqlResult RunQuery(const QString& sql, const QVariantList& params, const TSqlTranslation* tr);
    std::optional<TSqlResult> RunKeptSqlite(const QString& sql, const QVariantList& params,
                                            const TSqlTranslation* tr);
    std::optional<TSqlResult> RunKeptPg(const QString& sql, const QVariantList& params,
                                        const TSqlTranslation* tr, bool handBack);
    bool PreparePg(PGconn* pg, const QString& sql, PGresult*& refused, PGresult** firstRun = nullptr);
    // Two reads in one pipeline (ForEachTranslatedRowOfTwo): while the first's rows are handed
    // over the second's answer is still the server's, and is taken before any other statement.
    std::optional<bool> ForEachOfTwoPg(const TTranslatedRead& first, const std::function<void()>& between,
                                       const TTranslatedRead& second, QString* error);
    void CollectPipelinePg();
    static void EndPipelinePg(PGconn* pg, std::vector<PGresult*>* answers = nullptr);
    static PGresult* OneResultPg(PGconn* pg);
    bool pipelineOpen = false;
    PGresult* pipelineSecond = nullptr;
    bool PgParameterTexts(const QVariantList& values, const std::vector<Oid>& types, bool utcSession,
                          std::vector<QByteArray>& texts, std::vector<const char*>& data) const;
    TSqlResult PgAnswerOf(const QString& sql, PGresult* res, const TSqlTranslation* tr, bool handBack);
    void FailStep(const TSqliteApi& api, sqlite3_stmt* st, int rc, const TSqlTranslation* tr, TSqlResult& r);
    bool RunSqliteStatement(const TSqliteApi& api, sqlite3_stmt* st, const QVariantList& params,
                            const TSqlTranslation* tr, TSqlResult& r, bool& fit);
    TSqlResult RunOutOfLine(const QString& sql, const QList<QByteArray>& values);
    TSqlResult RunCopy(const QString& sql, const std::function<bool(QByteArray&)>& nextBlock);
    TSqlResult PgFailure(PGconn* pg, PGresult* res, const TSqlTranslation* tr = nullptr);
    QVector<TSqlColumn> Columns(QSqlQuery& q, const TSqlTranslation* tr) const;
    QString Spelling(const QString& returned, const TSqlTranslation* tr);
    void LoadSpellings();
    bool RegisterSqliteFunctions();
    bool InstallPostgresFunctions(const QString& schema);
    void EnsureObjectsInOtherSchemas(const QStringList& logical);
    bool EnsureAttached(const QStringList& logical);
    bool AttachAll();
    TSqlResult RunProcedure(const TSqlTranslation& tr, const QVariantList& params);
    bool OpenSqlite();
    bool OpenPostgres();
    sqlite3* SqliteHandle() const;
    // The handle of the open SQLite connection, once asked of the driver (every statement on the
    // engine's own road asks for it; the driver's answer is a look-up of the connection by name).
    mutable sqlite3* sqliteHandle = nullptr;
    // An SQLite statement of the layer's passes over many rows (see ForEachRow).
    bool PrepareSqlite(const QString& sql, TSqliteStatement& statement);
    bool FailSqlite(int rc);
    QString SqliteFailure(int rc, const TSqlTranslation* tr = nullptr);
    bool UpgradeSqliteSchema(const QString& schema);
    bool UpgradePostgresSchema(const QString& schema);
    bool RunPostgresUpgrade(const QString& schema, QString& error);
    bool MarkNewPostgresSchema(const QString& schema);
    static QString CollationStatement(const QString& schema);
    bool UnderSchemaLock(const QString& schema, const std::function<bool(QString&)>& work);
    bool ColumnType(const QString& table, const QString& column, QString& type);
    const QHash<QString, TSqlColumnInfo>* TableColumns(const QString& table);
    void ForgetTables();
    bool EngineInTransaction() const;
    bool TakeWriteLock(QString* error);
    // The session registry of an SQLite data folder: one file per open connection.
    QString SessionFile() const;
    QString SessionText() const;
    void RegisterSession();
    bool RefreshSessionTables();
    bool UseSchema(const QString& logical);
    void SetUpTranslator();
};

// ---- opening -----------------------------------------------------------------------------------

namespace {
// Qt's SQLite connection of that name, not yet open. The library is reached first (its first
// reach sets up how it runs, which it only takes before its first connection: TSqliteApi::Get).
QSqlDatabase AddSqliteDatabase(const QString& name)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    TSqliteApi::Get();
    return db;
}
} // namespace

bool TSqlConnectionPrivate::OpenSqlite()
{
    if (!QFileInfo(params.dataFolder).isDir())
        return Fail(QStringLiteral("La carpeta de datos '%1' no existe.").arg(params.dataFolder));
    if (!ValidDatabaseName(params.database) || !QFileInfo::exists(File(params.database)))
        return Fail(QStringLiteral("No se puede abrir la base de datos \"%1\" solicitada por el "
                                   "inicio de sesión (Cannot open database \"%1\").")
                        .arg(params.database));
    QSqlDatabase db = AddSqliteDatabase(connectionName);
    db.setDatabaseName(File(params.database));
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(params.busyTimeoutMs));
    if (!db.open())
        return Fail(Normalised(db.lastError()));
    // Only the rollback journal commits a transaction over attached files atomically.
    QString error;
    if (!Exec(QStringLiteral("PRAGMA journal_mode = DELETE"), &error))
        return Fail(error);
    // A page cache of 32 MB (SQLite's own is 2 MB, filled as pages are read or written): a
    // batch's transaction (500 signed records of some 20 KB each) then stays in memory until
    // its commit, where with the small cache it wrote pages out midway, syncing the journal
    // first, and read the tables' pages back for the next invoice.
    if (!Exec(QStringLiteral("PRAGMA cache_size = -32768"), &error))
        return Fail(error);
    if (slot < 0)
        slot = TakeSlot();
    if (slot < 0)
        return Fail(QStringLiteral("Demasiadas conexiones abiertas a la carpeta de datos."));
    sessionId = int(QCoreApplication::applicationPid() % 20000000) * 100 + slot;
    attached.clear();
    udfs.clear();
    udfGeneration = -1;
    const TSqliteApi* api = TSqliteApi::Get();
    if (!api || !SqliteHandle())
        return Fail(QStringLiteral("No se puede acceder a la biblioteca de SQLite."));
    // Failures name their kind (a duplicate key, not any constraint): see TSqlErrorCategory.
    api->extended_result_codes(SqliteHandle(), 1);
    if (!SqlEngineRules::RegisterSqlite(*api, SqliteHandle(), &dateOrder, &error))
        return Fail(error);
    if (!RegisterSqliteFunctions() || !UpgradeSqliteSchema(QStringLiteral("main")))
        return false;
    RegisterSession();
    return true;
}

// What the session says of itself: program|client process|database|user (PostgreSQL keeps it
// as application_name; the SQLite registry as the session's file).
QString TSqlConnectionPrivate::SessionText() const
{
    QString program = params.applicationName;
    if (program.isEmpty())
        program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return QStringList{program.remove('|'), QString::number(QCoreApplication::applicationPid()),
                       params.database.toUpper(), qEnvironmentVariable("USER").remove('|')}
        .join('|');
}

QString TSqlConnectionPrivate::SessionFile() const
{
    return QDir(params.dataFolder).filePath(QStringLiteral(".sesiones/%1").arg(sessionId));
}

void TSqlConnectionPrivate::RegisterSession()
{
    QDir(params.dataFolder).mkpath(QStringLiteral(".sesiones"));
    QFile f(SessionFile());
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write((SessionText() + '|' + QDateTime::currentDateTime().toString(QLatin1String(kDateTimeFormat))).toUtf8());
}

// The registry's living sessions (their process still runs) and the folder's databases, as
// the temporary tables the translator reads for master.dbo.sysprocesses and sysdatabases.
bool TSqlConnectionPrivate::RefreshSessionTables()
{
    QString error;
    bool ok = Exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS tv_sysprocesses (spid INTEGER, hostprocess "
                                  "INTEGER, program_name TEXT, nt_username TEXT, loginame TEXT, hostname TEXT, "
                                  "dbid INTEGER, login_time DATETIME COLLATE TV_DATETIME)"),
                   &error) &&
              Exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS tv_sysdatabases (dbid INTEGER, name TEXT)"), &error) &&
              Exec(QStringLiteral("DELETE FROM temp.tv_sysprocesses"), &error) &&
              Exec(QStringLiteral("DELETE FROM temp.tv_sysdatabases"), &error);
    QStringList databases;
    for (const QFileInfo& f : QDir(params.dataFolder).entryInfoList({QStringLiteral("*.db")}, QDir::Files, QDir::Name))
        databases << f.completeBaseName().toUpper();
    QSqlQuery q(Db());
    for (int i = 0; ok && i < databases.size(); ++i) {
        q.prepare(QStringLiteral("INSERT INTO temp.tv_sysdatabases VALUES (?, ?)"));
        q.addBindValue(i + 1);
        q.addBindValue(databases[i]);
        ok = q.exec();
    }
    const QDir registry(QDir(params.dataFolder).filePath(QStringLiteral(".sesiones")));
    for (const QFileInfo& f : registry.entryInfoList(QDir::Files)) {
        if (!ok)
            break;
        QFile file(f.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QStringList v = QString::fromUtf8(file.readAll()).split('|');
        const qint64 pid = v.value(1).toLongLong();
        if (v.size() < 5 || pid <= 0 || (::kill(pid_t(pid), 0) != 0 && errno != EPERM)) {
            file.remove(); // left by a process that has ended
            continue;
        }
        q.prepare(QStringLiteral("INSERT INTO temp.tv_sysprocesses VALUES (?, ?, ?, ?, ?, '', ?, ?)"));
        for (const QVariant& x : QVariantList{f.fileName().toInt(), pid, v[0], v[3], v[3],
                                               databases.indexOf(v[2]) + 1, v[4]})
            q.addBindValue(x);
        ok = q.exec();
    }
    if (!ok && error.isEmpty())
        error = Normalised(q.lastError());
    return ok ? true : Fail(error);
}

sqlite3* TSqlConnectionPrivate::SqliteHandle() const
{
    if (sqliteHandle)
        return sqliteHandle;
    const QVariant handle = Db().driver()->handle();
    sqliteHandle = handle.isValid() ? *static_cast<sqlite3* const*>(handle.constData()) : nullptr;
    return sqliteHandle;
}

// Tables created before the layer's present rules: NOCASE text becomes TV_NOCASE, date-times
// get TV_DATETIME and texts their width check. The definitions are rewritten in place (rows
// kept as they are, longer ones included) and the indexes rebuilt in the new order.
static QString UpgradedSqliteTable(QString sql)
{
    static const QRegularExpression dateColumn(QStringLiteral("(\"(?:[^\"]|\"\")+\") DATETIME(?! COLLATE)"));
    static const QRegularExpression textColumn(
        QStringLiteral("(\"(?:[^\"]|\"\")+\") N?(?:VAR)?CHAR\\((\\d+)\\) COLLATE NOCASE"));
    sql.replace(dateColumn, QStringLiteral("\\1 DATETIME COLLATE TV_DATETIME"));
    QString out;
    int last = 0;
    for (auto it = textColumn.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        const QString name = m.captured(1);
        out += sql.mid(last, m.capturedEnd() - last);
        out += QStringLiteral(" CONSTRAINT \"%1%2\" CHECK (length(%3) <= %4)")
                   .arg(QLatin1String(SqlEngineRules::kWidthCheckPrefix),
                        name.mid(1, name.size() - 2), name,
                        m.captured(2));
        last = m.capturedEnd();
    }
    out += sql.mid(last);
    return out.replace(QLatin1String("COLLATE NOCASE"), QLatin1String("COLLATE TV_NOCASE"));
}

bool TSqlConnectionPrivate::UpgradeSqliteSchema(const QString& schema)
{
    const QString s = '"' + schema + '"';
    QSqlQuery q(Db());
    if (!q.exec(QStringLiteral("PRAGMA %1.user_version").arg(s)) || !q.next())
        return Fail(Normalised(q.lastError()));
    const int version = q.value(0).toInt();
    q.finish();
    if (version >= kSchemaVersion)
        return true;
    QVector<QPair<QString, QString>> changed;
    if (!q.exec(QStringLiteral("SELECT name, sql FROM %1.sqlite_master WHERE type = 'table' "
                               "AND sql IS NOT NULL").arg(s)))
        return Fail(Normalised(q.lastError()));
    while (q.next()) {
        const QString sql = q.value(1).toString();
        const QString upgraded = UpgradedSqliteTable(sql);
        if (upgraded != sql)
            changed << qMakePair(q.value(0).toString(), upgraded);
    }
    q.finish();
    QString error;
    bool ok = Exec(QStringLiteral("BEGIN IMMEDIATE"), &error);
    if (ok && !changed.isEmpty()) {
        int cookie = 0;
        ok = q.exec(QStringLiteral("PRAGMA %1.schema_version").arg(s)) && q.next();
        cookie = ok ? q.value(0).toInt() : 0;
        q.finish();
        ok = ok && Exec(QStringLiteral("PRAGMA writable_schema = ON"), &error);
        for (const auto& c : changed) {
            if (!ok)
                break;
            q.prepare(QStringLiteral("UPDATE %1.sqlite_master SET sql = ? WHERE type = 'table' AND name = ?").arg(s));
            q.addBindValue(c.second);
            q.addBindValue(c.first);
            ok = q.exec();
            if (!ok)
                error = Normalised(q.lastError());
        }
        ok = ok && Exec(QStringLiteral("PRAGMA %1.schema_version = %2").arg(s).arg(cookie + 1), &error);
        Exec(QStringLiteral("PRAGMA writable_schema = OFF"));
    }
    ok = ok && Exec(QStringLiteral("PRAGMA %1.user_version = %2").arg(s).arg(kSchemaVersion), &error);
    Exec(ok ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
    if (ok && !changed.isEmpty())
        ok = Exec(QStringLiteral("REINDEX"), &error);
    return ok ? true : Fail(QStringLiteral("No se han podido actualizar las tablas de la base de datos: ") + error);
}

QString PostgresConnectOptions(const TSqlConnectionParams& params)
{
    // Probing starts after half the time and three unanswered probes end it: the whole time.
    const int silent = std::max(params.silentPeerSeconds, 2);
    const int idle = silent / 2;
    const int interval = std::max((silent - idle) / 3, 1);
    QStringList server{QStringLiteral("-c tcp_keepalives_idle=%1").arg(idle),
                       QStringLiteral("-c tcp_keepalives_interval=%1").arg(interval),
                       QStringLiteral("-c tcp_keepalives_count=3"),
                       QStringLiteral("-c tcp_user_timeout=%1").arg(silent * 1000)};
    if (params.idleSessionSeconds > 0)
        server << QStringLiteral("-c idle_session_timeout=%1").arg(params.idleSessionSeconds * 1000);
    return QStringList{QStringLiteral("keepalives=1"), QStringLiteral("keepalives_idle=%1").arg(idle),
                       QStringLiteral("keepalives_interval=%1").arg(interval),
                       QStringLiteral("keepalives_count=3"),
                       QStringLiteral("options='%1'").arg(server.join(QLatin1Char(' ')))}
        .join(QLatin1Char(';'));
}

void SetUpPostgresConnection(QSqlDatabase& db, const TSqlConnectionParams& params)
{
    db.setConnectOptions(PostgresConnectOptions(params));
    db.setHostName(params.host);
    db.setPort(params.port);
    db.setDatabaseName(params.physicalDatabase);
    db.setUserName(params.user);
    db.setPassword(params.password);
}

bool TSqlConnectionPrivate::OpenPostgres()
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    SetUpPostgresConnection(db, params);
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
    q.finish();
    // citext folds case with the database's character type: it must know every letter.
    if (!q.exec(QStringLiteral("SELECT lower('ÑÁÜ') = 'ñáü'")) || !q.next() || !q.value(0).toBool())
        return Fail(QStringLiteral("La base de datos PostgreSQL \"%1\" no distingue las mayúsculas de "
                                   "todas las letras: créela en un servidor iniciado con "
                                   "initdb --lc-collate=C --lc-ctype=C.UTF-8.")
                        .arg(params.physicalDatabase));
    q.finish();
    QString error;
    if (!Exec(dateOrder == TSqlDateOrder::MonthDay ? QStringLiteral("SET DateStyle TO 'ISO, MDY'")
                                                   : QStringLiteral("SET DateStyle TO 'ISO, DMY'"),
              &error))
        return Fail(error);
    // Window queries are short: compiling a plan whose estimate looks large (a text pattern
    // over a big table) costs seconds and saves nothing. A server without JIT refuses the
    // setting, which changes nothing there.
    Exec(QStringLiteral("SET jit = off"), &error);
    serverOnly = true;
    if (!UseSchema(params.database))
        return false;
    serverOnly = false;
    return true;
}

bool TSqlConnectionPrivate::UseSchema(const QString& logical)
{
    CollectPipelinePg(); // the driver's queries below, as Exec's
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
    QSqlQuery name(Db());
    name.prepare(QStringLiteral("SELECT set_config('application_name', ?, false)"));
    name.addBindValue(SessionText().left(63));
    if (!name.exec())
        return Fail(Normalised(name.lastError()));
    spellings.clear();
    spellingsLoaded = false;
    ++spellingsGeneration;
    if (!UpgradePostgresSchema(schema) || !InstallPostgresFunctions(schema))
        return false;
    udfGeneration = TSqlServerObjects::Instance().Generation();
    return true;
}

// A schema made before the layer's present rules gets the text collation of every citext
// column and the width checks of its texts (not applied to the rows it already holds).
bool TSqlConnectionPrivate::UpgradePostgresSchema(const QString& schema)
{
    auto marked = [&](bool& yes) {
        QSqlQuery q(Db());
        // Comments are read by their index: obj_description() runs a query of its own for
        // every row, a cost that showed at every connection's opening.
        q.prepare(QStringLiteral("SELECT (SELECT d.description FROM pg_description d WHERE d.objoid = n.oid "
                                 "AND d.classoid = 'pg_namespace'::regclass AND d.objsubid = 0) "
                                 "FROM pg_namespace n WHERE n.nspname = ?"));
        q.addBindValue(schema);
        if (!q.exec() || !q.next())
            return Fail(Normalised(q.lastError()));
        yes = q.value(0).toString() == QLatin1String(kSchemaMark);
        return true;
    };
    bool done = false;
    if (!marked(done))
        return false;
    if (done)
        return true;
    return UnderSchemaLock(schema, [&](QString& error) {
        if (!marked(done))
            return false;
        if (!done && !RunPostgresUpgrade(schema, error)) {
            error.prepend(QStringLiteral("No se han podido actualizar las tablas de la base de datos: "));
            return false;
        }
        return true;
    });
}

// Work on a schema inside a transaction (the caller's, or one of its own) holding the schema's
// lock, so that workstations opening the same schema at once do it one after the other.
bool TSqlConnectionPrivate::UnderSchemaLock(const QString& schema, const std::function<bool(QString&)>& work)
{
    QString error;
    const bool ownTransaction = !inTransaction;
    if (ownTransaction && !Exec(QStringLiteral("BEGIN"), &error))
        return Fail(error);
    bool ok = Exec(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('tarvelo:%1'))").arg(schema), &error);
    ok = ok && work(error);
    if (ownTransaction)
        Exec(ok ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
    return ok ? true : Fail(error.isEmpty() ? lastError : error);
}

// The text collation every citext column of the schema uses, made when missing.
QString TSqlConnectionPrivate::CollationStatement(const QString& schema)
{
    return QStringLiteral("DO $tv$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_collation c JOIN pg_namespace n "
                          "ON n.oid = c.collnamespace WHERE n.nspname = '%1' AND c.collname = '%2') THEN "
                          "EXECUTE format('CREATE COLLATION %1.%2 (LC_COLLATE = ''C'', LC_CTYPE = %L)', "
                          "(SELECT datctype FROM pg_database WHERE datname = current_database())); "
                          "END IF; END $tv$")
        .arg(schema, QLatin1String(SqlEngineRules::kPgTextCollation));
}

// A schema just made holds no table: it needs its collation and the mark of the present rules,
// not the scan of every column of the server's catalogue that an older schema needs. Nor can it
// hold the collation already, so the collation is made at once rather than through the block
// of server code that checks for it first (compiled by the server at every run).
bool TSqlConnectionPrivate::MarkNewPostgresSchema(const QString& schema)
{
    QSqlQuery q(Db());
    if (!q.exec(QStringLiteral("SELECT quote_literal(datctype) FROM pg_database "
                               "WHERE datname = current_database()")) ||
        !q.next())
        return Fail(Normalised(q.lastError()));
    const QString ctype = q.value(0).toString();
    q.finish();
    QString error;
    if (!Exec(QStringLiteral("CREATE COLLATION %1.%2 (LC_COLLATE = 'C', LC_CTYPE = %3)")
                  .arg(schema, QLatin1String(SqlEngineRules::kPgTextCollation), ctype),
              &error) ||
        !Exec(QStringLiteral("COMMENT ON SCHEMA %1 IS '%2'").arg(schema, QLatin1String(kSchemaMark)), &error))
        return Fail(error);
    return true;
}

bool TSqlConnectionPrivate::RunPostgresUpgrade(const QString& schema, QString& error)
{
    const QString collation = QLatin1String(SqlEngineRules::kPgTextCollation);
    QStringList statements{CollationStatement(schema)};
    QSqlQuery q(Db());
    q.prepare(QStringLiteral(
        "SELECT c.relname, a.attname, t.typname, col_description(a.attrelid, a.attnum), "
        "coalesce(co.collname, ''), EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conrelid = c.oid "
        "AND k.conname = 'tv_len_' || a.attname) FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
        "JOIN pg_namespace n ON n.oid = c.relnamespace JOIN pg_type t ON t.oid = a.atttypid "
        "LEFT JOIN pg_collation co ON co.oid = a.attcollation "
        "WHERE n.nspname = ? AND c.relkind = 'r' AND a.attnum > 0 AND NOT a.attisdropped"));
    q.addBindValue(schema);
    if (!q.exec()) {
        error = Normalised(q.lastError());
        return false;
    }
    static const QRegularExpression width(QStringLiteral("^n?(?:var)?char\\((\\d+)\\)$"));
    while (q.next()) {
        const QString table = schema + '.' + q.value(0).toString(), column = q.value(1).toString();
        if (q.value(2).toString() == QLatin1String("citext") && q.value(4).toString() != collation)
            statements << QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE citext COLLATE %3.%4")
                              .arg(table, column, schema, collation);
        const auto m = width.match(q.value(3).toString().section(';', 1, 1).toLower());
        if (m.hasMatch() && !q.value(5).toBool())
            statements << QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2%3 CHECK (length(%3) <= %4) NOT VALID")
                              .arg(table, QLatin1String(SqlEngineRules::kWidthCheckPrefix), column, m.captured(1));
    }
    q.finish();
    statements << QStringLiteral("COMMENT ON SCHEMA %1 IS '%2'").arg(schema, QLatin1String(kSchemaMark));
    for (const QString& st : statements)
        if (!Exec(st, &error))
            return false;
    return true;
}

void TSqlConnectionPrivate::SetUpTranslator()
{
    if (!translator)
        translator = std::make_unique<TSqlTranslator>(params.engine);
    QSet<QString> functions, procedures, views;
    for (const TSqlServerFunction* f : TSqlServerObjects::Instance().All()) {
        if (f->kind == TSqlServerObjectKind::Procedure)
            procedures.insert(f->name.toUpper());
        else if (f->kind == TSqlServerObjectKind::View)
            views.insert(f->name.toUpper());
        else
            functions.insert(f->name.toUpper());
        for (const TSqlColumnInfo& c : f->columns) // PostgreSQL answers them in lower case
            spellings.insert(c.name.toLower(), c.name);
        ++spellingsGeneration;
    }
    translator->SetServerObjects(functions, procedures);
    translator->SetServerViews(views);
    translator->SetDatabase(params.database);
    translator->SetSessionId(sessionId);
    columnTypes.clear();
    translator->SetColumnTypes([this](const QString& table, const QString& column, QString& type) {
        return ColumnType(table, column, type);
    });
}

// The catalogue's answer, kept per table; the layer's own look-ups are not the caller's
// statements, so they leave the statement count alone. Null for a table not (yet) there.
const QHash<QString, TSqlColumnInfo>* TSqlConnectionPrivate::TableColumns(const QString& table)
{
    const QString key = table.toUpper();
    auto it = columnTypes.constFind(key);
    if (it == columnTypes.constEnd()) {
        const qint64 count = statementCount;
        const QString last = lastStatement;
        QHash<QString, TSqlColumnInfo> columns;
        for (const TSqlColumnInfo& c : self->Catalogue().Columns(table))
            columns.insert(c.name.toUpper(), c);
        statementCount = count;
        lastStatement = last;
        if (columns.isEmpty())
            return nullptr; // not kept: the table may be created later
        it = columnTypes.insert(key, columns);
    }
    return &*it;
}

bool TSqlConnectionPrivate::ColumnType(const QString& table, const QString& column, QString& type)
{
    const QHash<QString, TSqlColumnInfo>* columns = TableColumns(table);
    if (!columns)
        return false;
    type = columns->value(column.toUpper()).type;
    return true;
}

// A statement that creates, alters or drops changes what the translations were worked out for.
void TSqlConnectionPrivate::ForgetTables()
{
    columnTypes.clear();
    if (translator)
        translator->ClearCache();
}

// The transaction's own database is locked for writing at once (waiting the busy time-out),
// as BEGIN IMMEDIATE would, so that two processes doing read-then-write wait for each other
// instead of failing; BEGIN IMMEDIATE itself would lock every attached file of the folder and
// stop the program's other connections from writing theirs. Rewriting the header's own value
// is the write that takes the lock.
bool TSqlConnectionPrivate::TakeWriteLock(QString* error)
{
    QSqlQuery q(Db());
    if (!q.exec(QStringLiteral("PRAGMA main.user_version")) || !q.next()) {
        *error = Normalised(q.lastError());
        return false;
    }
    const int version = q.value(0).toInt();
    q.finish();
    return Exec(QStringLiteral("PRAGMA main.user_version = %1").arg(version), error);
}

bool TSqlConnectionPrivate::EngineInTransaction() const
{
    if (Pg())
        return false; // a failed COMMIT always ends PostgreSQL's transaction
    const TSqliteApi* api = TSqliteApi::Get();
    return api && SqliteHandle() && api->get_autocommit(SqliteHandle()) == 0;
}

// ---- server functions --------------------------------------------------------------------------

bool TSqlConnectionPrivate::RegisterSqliteFunctions()
{
    const TSqliteApi* api = TSqliteApi::Get();
    if (!api)
        return Fail(QStringLiteral("No se puede acceder a la biblioteca de SQLite para registrar "
                                   "las funciones del servidor."));
    sqlite3* db = SqliteHandle();
    if (!db)
        return Fail(QStringLiteral("Conexión SQLite sin identificador."));
    const TSqliteCallFactory makeCall = [api](sqlite3* h) -> std::unique_ptr<TSqlFunctionCall> {
        return std::make_unique<TSqliteFunctionCall>(*api, h);
    };
    for (const TSqlServerFunction* f : TSqlServerObjects::Instance().All()) {
        QString error;
        if (f->ReturnsRows() && !RegisterSqliteServerTable(db, f, makeCall, &error))
            return Fail(error);
        if (f->kind != TSqlServerObjectKind::Scalar)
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
    QStringList names;
    for (const TSqlServerFunction* f : TSqlServerObjects::Instance().All())
        if (!f->pgSignature.isEmpty())
            names << f->name.toLower();
    QHash<QString, QString> installed;
    CollectPipelinePg(); // the driver's query below, as Exec's
    QSqlQuery q(Db());
    // Only the layer's own functions, looked up by name: the server's index on function names
    // answers at once, where a scan of every function of every schema grew with the server's
    // catalogue and showed at every connection's opening.
    q.prepare(QStringLiteral("SELECT p.proname, (SELECT d.description FROM pg_description d "
                             "WHERE d.objoid = p.oid AND d.classoid = 'pg_proc'::regclass AND d.objsubid = 0) "
                             "FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace WHERE n.nspname = ? "
                             "AND p.proname = ANY (string_to_array(?, ',')::name[])"));
    q.addBindValue(schema);
    q.addBindValue(names.join(QLatin1Char(',')));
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
        // CASCADE: a view over the function goes with it and is made again.
        if (it != installed.constEnd())
            statements << QStringLiteral("DROP FUNCTION IF EXISTS %1.%2 CASCADE").arg(schema, name);
        statements << f->PostgresStatements(schema);
    }
    if (statements.isEmpty())
        return true;
    return UnderSchemaLock(schema, [&](QString& error) {
        // A body may name tables that the schema gets later, when they are first opened.
        bool ok = Exec(QStringLiteral("SET LOCAL check_function_bodies = off"), &error);
        for (const QString& s : statements)
            ok = ok && Exec(s, &error);
        return ok;
    });
}

// A call qualified by another company's database (D.dbo.fnTelvan_X) needs the functions in
// D's schema, which may not have been opened since the program gained them.
void TSqlConnectionPrivate::EnsureObjectsInOtherSchemas(const QStringList& logical)
{
    const int generation = TSqlServerObjects::Instance().Generation();
    if (checkedGeneration != generation) {
        checkedSchemas.clear();
        checkedGeneration = generation;
    }
    for (const QString& name : logical) {
        const QString schema = TSqlTranslator::SchemaName(name);
        if (inTransaction || checkedSchemas.contains(schema) || !ValidDatabaseName(name))
            continue;
        CollectPipelinePg(); // the driver's query below, as Exec's
        QSqlQuery q(Db());
        q.prepare(QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = ?"));
        q.addBindValue(schema);
        const bool exists = q.exec() && q.next();
        q.finish();
        if (exists)
            InstallPostgresFunctions(schema); // a failure shows as the statement's own error
        checkedSchemas.insert(schema);
    }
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
        if (!UpgradeSqliteSchema(attachName))
            return false;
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

namespace {
// The statement time-out on SQLite, for as long as it lives: the engine asks every thousand
// steps of a statement whether to go on.
class TSqliteDeadline
{
public:
    TSqliteDeadline(sqlite3* handle, qint64 milliseconds)
        : m_api(milliseconds > 0 ? TSqliteApi::Get() : nullptr), m_handle(handle),
          m_milliseconds(milliseconds)
    {
        m_started.start();
        if (m_api && m_handle)
            m_api->progress_handler(m_handle, 1000, Passed, this);
    }
    ~TSqliteDeadline()
    {
        if (m_api && m_handle)
            m_api->progress_handler(m_handle, 0, nullptr, nullptr);
    }
    TSqliteDeadline(const TSqliteDeadline&) = delete;
    TSqliteDeadline& operator=(const TSqliteDeadline&) = delete;

private:
    // Non-zero interrupts the statement.
    static int Passed(void* deadline)
    {
        const auto* d = static_cast<const TSqliteDeadline*>(deadline);
        return d->m_started.elapsed() >= d->m_milliseconds ? 1 : 0;
    }

    const TSqliteApi* m_api;
    sqlite3* m_handle;
    qint64 m_milliseconds;
    QElapsedTimer m_started;
};
} // namespace

TSqlResult TSqlConnectionPrivate::Run(const QString& sql, const QVariantList& params,
                                      const TSqlTranslation* tr)
{
    if (statementTimeoutMs <= 0)
        return RunInSavepoint(sql, params, tr);
    if (Pg()) {
        // A whole number of milliseconds: nothing from outside reaches this text.
        Exec(QStringLiteral("SET statement_timeout = %1").arg(statementTimeoutMs));
        TSqlResult r = RunInSavepoint(sql, params, tr);
        Exec(QStringLiteral("SET statement_timeout = 0"));
        return r;
    }
    TSqliteDeadline deadline(SqliteHandle(), statementTimeoutMs);
    return RunInSavepoint(sql, params, tr);
}

namespace {
enum class TCallersSavepoint { None, Sets, Ends };

// Whether a statement is the caller's own savepoint command: one that sets a savepoint, or one
// that goes back to or releases one (and with it every savepoint set after it).
TCallersSavepoint CallersSavepoint(const QString& sql)
{
    static const QRegularExpression ends(
        QStringLiteral("^\\s*(RELEASE|ROLLBACK(\\s+(WORK|TRANSACTION))?\\s+TO)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    if (QStringView(sql).trimmed().startsWith(QLatin1String("SAVEPOINT"), Qt::CaseInsensitive))
        return TCallersSavepoint::Sets;
    return ends.match(sql).hasMatch() ? TCallersSavepoint::Ends : TCallersSavepoint::None;
}
} // namespace

TSqlResult TSqlConnectionPrivate::RunInSavepoint(const QString& sql, const QVariantList& params,
                                                 const TSqlTranslation* tr)
{
    // Only PostgreSQL's transaction asks what the statement does with savepoints (a pattern
    // matched against its text, for every statement).
    if (!Pg() || !inTransaction)
        return RunQuery(sql, params, tr);
    const TCallersSavepoint own = CallersSavepoint(sql);
    if (own == TCallersSavepoint::Sets) {
        // A caller's SAVEPOINT runs bare, on top of no statement savepoint: releasing ours
        // later would release the caller's too (RELEASE takes every savepoint set after the one
        // it names), and going back to or releasing the caller's takes ours with it.
        if (statementPoint != TStatementPoint::None) {
            QString error;
            if (!Exec(QStringLiteral("RELEASE SAVEPOINT tv_statement"), &error)) {
                TSqlResult r;
                FailResult(r, error);
                return r;
            }
            statementPoint = TStatementPoint::None;
        }
        return RunQuery(sql, params, tr);
    }
    // A road that undoes its whole part on any failure needs no savepoint for a text that has
    // run before: a failure there fails the transaction, which the road goes back from itself.
    if (statementFailure == TStatementFailure::WholeTransaction && own == TCallersSavepoint::None &&
        !TStatementsFailAlone::Active() && ranBefore.contains(sql)) {
        TSqlResult r = RunQuery(sql, params, tr);
        if (r.ok && statementPoint == TStatementPoint::Clean)
            statementPoint = TStatementPoint::Dirty;
        return r;
    }
    // A failed statement must not abort the transaction, as on the original server.
    QString error;
    if (!SetStatementPoint(error)) {
        // A transaction a road let fail takes no savepoint: going back to the road's own is
        // what ends that, and it runs as it is.
        if (own == TCallersSavepoint::Ends) {
            TSqlResult r = RunQuery(sql, params, tr);
            if (r.ok)
                statementPoint = TStatementPoint::None;
            return r;
        }
        TSqlResult r;
        FailResult(r, error);
        return r;
    }
    const bool outer = std::exchange(underStatementSavepoint, true);
    TSqlResult r = RunQuery(sql, params, tr);
    underStatementSavepoint = outer;
    if (!r.ok) {
        // Going back keeps the savepoint, with nothing after it.
        Exec(QStringLiteral("ROLLBACK TO SAVEPOINT tv_statement"));
        return r;
    }
    // Going back to or releasing a caller's savepoint (set under ours) has ended ours too.
    statementPoint = own == TCallersSavepoint::None ? TStatementPoint::Dirty : TStatementPoint::None;
    if (own == TCallersSavepoint::None)
        RememberRan(sql);
    return r;
}

// A statement savepoint with nothing after it, in one exchange: the one standing when it is
// still clean, or the old one released and a new one set.
bool TSqlConnectionPrivate::SetStatementPoint(QString& error)
{
    if (statementPoint == TStatementPoint::Clean)
        return true;
    const bool ok = Exec(statementPoint == TStatementPoint::Dirty
                             ? QStringLiteral("RELEASE SAVEPOINT tv_statement; SAVEPOINT tv_statement")
                             : QStringLiteral("SAVEPOINT tv_statement"),
                         &error);
    if (ok)
        statementPoint = TStatementPoint::Clean;
    return ok;
}

// Every row of a statement is read (RunQuery keeps them all). SQLite's driver steps the engine
// as the rows are asked for. PostgreSQL's takes the whole answer as one result: forward-only, Qt
// asks libpq for single-row mode and takes every row as a result of its own, each with its own
// copy of the columns' description (the stock enquiry's benchmark spent 29% fewer instructions
// in moving to the next row, both engines' rows counted, once PostgreSQL's were one result).
void TSqlConnectionPrivate::SetUpReading(QSqlQuery& q) const
{
    q.setForwardOnly(!Pg());
    q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
}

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
    SetUpReading(*q);
    if (Pg())
        ++exchanges; // PostgreSQL prepares on the server
    if (!q->prepare(sql))
        return q; // the caller reports the error; nothing is kept
    if (!prepared.contains(sql) && MayKeepHere(sql)) {
        if (preparedOrder.size() >= kMaxPrepared) {
            preparedColumns.remove(preparedOrder.front());
            prepared.remove(preparedOrder.takeFirst());
        }
        prepared.insert(sql, q);
        preparedOrder << sql;
    }
    return q;
}

// SQLite prepares a statement again by itself when it finds, as it runs, that another
// connection changed a table. Qt's SQLite driver sizes its row to the columns the statement had
// before running it: a "*" that now names more columns writes past that row (a crash). Before
// such a read the connection reads its schema table, which brings its picture of the tables up
// to date (the new statement is then prepared for the columns there are); when it had changed,
// the kept statements, prepared for the old columns, are let go.
void TSqlConnectionPrivate::FreshSqliteSchema()
{
    const TSqliteApi* api = TSqliteApi::Get();
    sqlite3* handle = SqliteHandle();
    if (!api || !handle)
        return;
    QStringList databases{QStringLiteral("main")};
    databases += attached;
    if (schemaProbe && schemaProbeDatabases != databases) {
        api->finalize(schemaProbe);
        schemaProbe = nullptr;
    }
    if (!schemaProbe) {
        QStringList reads;
        for (const QString& name : databases)
            reads << QStringLiteral("SELECT 1 FROM \"%1\".sqlite_master LIMIT 0").arg(name);
        const QByteArray text = reads.join(QLatin1String(" UNION ALL ")).toUtf8();
        if (api->prepare_v2(handle, text.constData(), int(text.size()), &schemaProbe, nullptr) !=
            SQLITE_OK) {
            api->finalize(schemaProbe);
            schemaProbe = nullptr;
            return; // the read itself reports what is wrong
        }
        schemaProbeDatabases = databases;
    }
    while (api->step(schemaProbe) == SQLITE_ROW) {
    }
    api->reset(schemaProbe);
    if (api->stmt_status(schemaProbe, SQLITE_STMTSTATUS_REPREPARE, 1) > 0) {
        sqlite3_stmt* probe = std::exchange(schemaProbe, nullptr);
        ForgetPrepared();
        schemaProbe = probe;
    }
}

TSqlResult TSqlConnectionPrivate::RunQuery(const QString& sql, const QVariantList& params,
                                           const TSqlTranslation* tr)
{
    CollectPipelinePg();
    if (const QList<QByteArray>* values = std::exchange(outOfLine, nullptr))
        return RunOutOfLine(sql, *values);
    if (const auto* blocks = std::exchange(copyBlocks, nullptr))
        return RunCopy(sql, *blocks);
    TSqlResult r;
    std::shared_ptr<QSqlQuery> kept;
    std::shared_ptr<QSqlQuery> plain;
    const bool handBack = std::exchange(handBackAnswer, false) && Pg();
    bool ok;
    if (IsDefinition(sql))
        ForgetPrepared();
    else if (!Pg() && sql.contains(u'*') && IsRead(sql))
        FreshSqliteSchema();
    auto runPlain = [&] {
        plain = std::make_shared<QSqlQuery>(Db());
        SetUpReading(*plain);
        ++exchanges;
        return plain->exec(sql);
    };
    const bool keep = !params.isEmpty() || KeepPlain(sql);
    if (keep && !Pg())
        if (std::optional<TSqlResult> direct = RunKeptSqlite(sql, params, tr))
            return std::move(*direct);
    if (keep && Pg())
        if (std::optional<TSqlResult> direct = RunKeptPg(sql, params, tr, handBack))
            return std::move(*direct);
    if (!keep) {
        ok = runPlain();
    } else {
        bool reused = false;
        kept = Prepared(sql, reused);
        const bool prepareFailed = !reused && kept->lastError().type() != QSqlError::NoError;
        auto bindAndRun = [&] {
            if (!reused && kept->lastError().type() != QSqlError::NoError)
                return false; // the prepare failed
            for (int i = 0; i < params.size(); ++i)
                kept->bindValue(i, BindValue(params[i], this->params.engine));
            ++exchanges;
            return kept->exec();
        };
        ok = bindAndRun();
        if (!ok && params.isEmpty() && prepareFailed && CanRunAgain()) {
            // A text the server runs but will not prepare (several statements in one): it
            // runs as it is, now and from now on.
            ForgetKept(sql);
            kept.reset();
            if (plainOnly.size() >= kPlainOnly)
                plainOnly.clear();
            plainOnly.insert(sql);
            ok = runPlain();
        } else if (!ok && reused && CanRunAgain()) {
            // A kept statement can fail where a new one would not (the table it read was
            // dropped and made again, or PostgreSQL's plan of it no longer gives the columns
            // the table has now): prepare it afresh once.
            ForgetKept(sql);
            kept = Prepared(sql, reused);
            ok = bindAndRun();
        }
    }
    QSqlQuery& q = kept ? *kept : *plain;
    const auto failed = [&](const QSqlError& error) {
        TSqlResult f;
        QStringList spellings;
        if (tr)
            spellings = tr->selectSpellings + tr->otherSpellings;
        FailResult(f, Normalised(error, spellings));
        return f;
    };
    if (!ok)
        return failed(q.lastError());
    if (!q.isSelect()) {
        r.rowsAffected = q.numRowsAffected();
        return r;
    }
    // PostgreSQL's whole answer counts its rows as affected; a read there has always said none.
    r.rowsAffected = Pg() ? 0 : q.numRowsAffected();
    // A kept statement's columns are worked out once. SQLite prepares it again by itself when a
    // table changes: a different count of columns is worked out afresh. PostgreSQL refuses to
    // run it once its result would change, and it is prepared afresh, its columns forgotten.
    const bool keptColumns = kept && prepared.value(sql) == kept;
    const auto known = keptColumns ? preparedColumns.constFind(sql) : preparedColumns.cend();
    if (known != preparedColumns.cend() && (Pg() || known->size() == q.record().count())) {
        r.columns = *known;
    } else {
        r.columns = Columns(q, tr);
        if (keptColumns)
            preparedColumns.insert(sql, r.columns);
    }
    const int columns = int(r.columns.size());
    if (handBack) {
        answer.query = kept ? kept : plain; // the caller reads its rows and finishes it
    } else {
        while (q.next()) {
            QVector<QVariant> row(columns);
            for (int i = 0; i < columns; ++i)
                row[i] = q.value(i);
            r.rows << row;
        }
        // SQLite's rows come step by step: one that fails (the time-out) fails the read, whose
        // rows so far are no answer. PostgreSQL's answer came whole, or its exec failed.
        const QSqlError stopped = q.lastError();
        q.finish();
        if (stopped.type() != QSqlError::NoError)
            return failed(stopped);
    }
    // Only now: the spellings may need a query of their own, which would cut this one short.
    if (Pg())
        SpellColumns(sql, r.columns, tr);
    // SQLite: a computed column takes the type of its values; declared ones convert theirs.
    for (int i = 0; i < r.columns.size(); ++i) {
        if (r.columns[i].type == QMetaType::UnknownType) {
            r.columns[i].type = TypeOfValues(r.rows, i);
        } else if (!Pg()) {
            // The rows of a column often repeat one value (an order's lines share their dates):
            // a text is converted once, since a date-time costs a time-zone look-up.
            QVariant texto, convertido;
            for (auto& row : r.rows) {
                if (row[i].typeId() == QMetaType::QString && texto.typeId() == QMetaType::QString &&
                    row[i].isNull() == texto.isNull() && row[i].toString() == texto.toString()) {
                    row[i] = convertido;
                    continue;
                }
                texto = row[i];
                row[i] = convertido = ConvertValue(row[i], r.columns[i].type);
            }
        }
    }
    return r;
}

namespace {
// PostgreSQL's driver asks the server for the name of the table of each column whose table it
// has not met yet on the connection, a round trip each, unless the query reads forward only (it
// then may not run another). The columns are their names and types alone: the record is taken as
// a forward-only query's, which the driver makes the same but for the tables' names.
QSqlRecord NamesAndTypes(QSqlQuery& q)
{
    const bool forwardOnly = q.isForwardOnly();
    q.setForwardOnly(true);
    QSqlRecord rec = q.record();
    q.setForwardOnly(forwardOnly);
    return rec;
}
} // namespace

// The names of a run statement's columns and their declared types (SQLite; PostgreSQL's
// driver types them itself), before any row is read.
QVector<TSqlColumn> TSqlConnectionPrivate::Columns(QSqlQuery& q, const TSqlTranslation* tr) const
{
    const QSqlRecord rec = Pg() ? NamesAndTypes(q) : q.record();
    QVector<QMetaType::Type> declared(rec.count(), QMetaType::UnknownType);
    if (!Pg()) {
        const TSqliteApi* api = TSqliteApi::Get();
        const QVariant h = q.result()->handle();
        sqlite3_stmt* st = h.isValid() ? *static_cast<sqlite3_stmt* const*>(h.constData()) : nullptr;
        for (int i = 0; api && st && i < rec.count(); ++i) {
            const char* d = api->column_decltype(st, i);
            if (d)
                declared[i] = TypeOfDeclared(QByteArrayView(d));
        }
    }
    for (int i = 0; tr && !Pg() && i < tr->dateColumns.size(); ++i)
        if (tr->dateColumns[i] < declared.size())
            declared[tr->dateColumns[i]] = QMetaType::QDateTime;
    QVector<TSqlColumn> columns;
    for (int i = 0; i < rec.count(); ++i) {
        TSqlColumn c;
        c.name = rec.fieldName(i);
        c.type = Pg() ? QMetaType::Type(rec.field(i).metaType().id()) : declared[i];
        columns << c;
    }
    return columns;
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
    CollectPipelinePg(); // the driver's query below, as Exec's
    QSqlQuery q(Db());
    q.setForwardOnly(true);
    // The comments of the schema's columns straight from the comments' index, table by table.
    // The schema's tables and views are found through their dependencies on the schema (a
    // composite type's columns through its type): the server has no index of tables by schema,
    // and a scan of every table or comment of the server grew with the other schemas' tables
    // and with the dead rows that dropped ones leave until the server cleans them up.
    ++exchanges;
    if (!q.exec(QStringLiteral(
            "SELECT d.description FROM pg_depend r "
            "LEFT JOIN pg_type t ON r.classid = 'pg_type'::regclass AND t.oid = r.objid "
            "JOIN pg_description d ON d.objoid = (CASE WHEN r.classid = 'pg_class'::regclass "
            "THEN r.objid ELSE t.typrelid END) AND d.classoid = 'pg_class'::regclass AND d.objsubid > 0 "
            "WHERE r.refclassid = 'pg_namespace'::regclass AND r.refobjsubid = 0 "
            "AND r.refobjid = (SELECT n.oid FROM pg_namespace n WHERE n.nspname = current_schema()) "
            "AND r.classid IN ('pg_class'::regclass, 'pg_type'::regclass)")))
        return;
    while (q.next()) {
        const QString s = q.value(0).toString().section(';', 0, 0);
        spellings.insert(s.toLower(), s);
    }
    ++spellingsGeneration;
}

// A statement returns the same names every time it runs: they are spelled once for its text
// (another table behind it returns other names, another translation or new spellings give
// other spellings: worked out afresh).
void TSqlConnectionPrivate::SpellColumns(const QString& sql, QVector<TSqlColumn>& columns, const TSqlTranslation* tr)
{
    QStringList returned;
    returned.reserve(columns.size());
    for (const TSqlColumn& c : std::as_const(columns))
        returned << c.name;
    const QStringList select = tr ? tr->selectSpellings : QStringList();
    const QStringList other = tr ? tr->otherSpellings : QStringList();
    const auto it = spellingsLoaded ? spelledColumns.constFind(sql) : spelledColumns.cend();
    if (it != spelledColumns.cend() && it->generation == spellingsGeneration && it->returned == returned &&
        it->selectSpellings == select && it->otherSpellings == other) {
        for (int i = 0; i < columns.size(); ++i)
            columns[i].name = it->spelled.at(i);
        return;
    }
    TSpelledColumns spelled{returned, select, other, {}, 0};
    for (TSqlColumn& c : columns) {
        c.name = Spelling(c.name, tr);
        spelled.spelled << c.name;
    }
    spelled.generation = spellingsGeneration; // the spellings may have been loaded meanwhile
    if (spelledColumns.size() >= kMaxPrepared)
        spelledColumns.clear();
    spelledColumns.insert(sql, spelled);
}

TSqlResult TSqlConnectionPrivate::RunProcedure(const TSqlTranslation& tr, const QVariantList& params)
{
    TSqlResult r;
    const TSqlServerFunction* f = TSqlServerObjects::Instance().Find(tr.procedure);
    if (!f || !f->rule) {
        r.ok = false;
        r.error = QStringLiteral("No existe el procedimiento '%1'.").arg(tr.procedure);
        r.category = TSqlErrorCategory::Other;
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
            if (!res.ok) {
                failed = res; // the statement's own category reaches the caller
                throw std::runtime_error(res.error.toStdString());
            }
            return res.rows;
        }
        std::optional<TSqlResult> failed;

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
        if (call.failed)
            return *call.failed;
        r.ok = false;
        r.error = QString::fromStdString(e.what());
        r.category = TSqlErrorCategory::Other;
    }
    return r;
}

// ---- public interface ------------------------------------------------------------------------

TSqlConnection::TSqlConnection() : d(std::make_unique<TSqlConnectionPrivate>())
{
    d->self = this;
    // Connections are made on worker threads too; a shared name would replace a live one.
    static std::atomic<int> counter{0};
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
    d->dateOrder = DateOrderOfFormat(params.sqlDateFormat);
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
    if (d->open && d->params.engine == TSqlEngine::SQLite)
        QFile::remove(d->SessionFile());
    d->open = false;
    d->serverOnly = false;
    d->inTransaction = false;
    d->statementPoint = TSqlConnectionPrivate::TStatementPoint::None;
    d->attached.clear();
    d->ForgetEngine();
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
TSqlErrorCategory TSqlConnection::LastErrorCategory() const
{
    return d->lastError.isEmpty() ? TSqlErrorCategory::None : d->lastFailure.category;
}
QString TSqlConnection::LastNativeCode() const { return d->lastError.isEmpty() ? QString() : d->lastFailure.code; }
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
    d->CollectPipelinePg(); // the driver's query below, as Exec's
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
            // The file exists for its owner alone before SQLite writes to it (SQLite would make
            // it readable by all; its journals take the database file's mode).
            QFile archivo(d->File(name));
            if (!archivo.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner))
                return d->Fail(QStringLiteral("No se puede crear el archivo de la base de datos '%1': %2")
                                   .arg(name, archivo.errorString()));
            archivo.close();
            QSqlDatabase db = AddSqliteDatabase(tmp);
            db.setDatabaseName(d->File(name));
            ok = db.open();
            QSqlQuery q(db);
            // An empty file is a database too, but writing the header makes it one for sure.
            ok = ok && q.exec(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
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
    return d->MarkNewPostgresSchema(schema) && d->InstallPostgresFunctions(schema);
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

namespace {

TMissingTableHandler missingTableHandler;
thread_local int keepMissingTables = 0;
// The handler's own statements never create a table in their turn.
thread_local bool creatingMissingTable = false;

// Asks the program's handler for a missing table, unless creation is held off or the handler
// is already at work (its own statements never create a table in their turn).
bool AskMissingTableHandler(TSqlConnection& connection, const QString& table)
{
    if (!missingTableHandler || keepMissingTables > 0 || creatingMissingTable || table.isEmpty())
        return false;
    creatingMissingTable = true;
    bool created = false;
    try {
        created = missingTableHandler(connection, table);
    } catch (...) {
        creatingMissingTable = false;
        throw;
    }
    creatingMissingTable = false;
    return created;
}

// The table a failed statement's `error` says is missing, made by the handler; `made` holds
// the tables one statement has already been given, so a statement that misses the same table
// again (it was made elsewhere than where the statement looks) is not run a third time.
bool CreateTableOfError(TSqlConnection& connection, const QString& error, QStringList& made)
{
    const QString table = TSqlErrorNormaliser::MissingObjectName(error);
    if (table.isEmpty() || made.contains(table, Qt::CaseInsensitive))
        return false;
    made << table;
    return AskMissingTableHandler(connection, table);
}

} // namespace

bool CreateMissingTable(TSqlConnection& connection, const QString& table)
{
    return AskMissingTableHandler(connection, table);
}

void SetMissingTableHandler(TMissingTableHandler handler)
{
    missingTableHandler = std::move(handler);
}

TKeepMissingTables::TKeepMissingTables()
{
    ++keepMissingTables;
}

TKeepMissingTables::~TKeepMissingTables()
{
    --keepMissingTables;
}

bool TKeepMissingTables::Active()
{
    return keepMissingTables > 0;
}

TSqlResult TSqlConnection::Execute(const QString& sql, const QVariantList& params)
{
    return ExecuteTranslated(sql, params, false);
}

TSqlResult TSqlConnection::ExecuteTranslated(const QString& sql, const QVariantList& params, bool handBack)
{
    if (!d->open) {
        TSqlResult r;
        r.ok = false;
        r.error = QStringLiteral("La conexión no está abierta.");
        r.category = TSqlErrorCategory::ConnectionLost;
        return r;
    }
    if (d->udfGeneration != TSqlServerObjects::Instance().Generation()) {
        // An area added its objects after this connection opened.
        if (d->params.engine == TSqlEngine::SQLite)
            d->RegisterSqliteFunctions();
        else if (!d->inTransaction &&
                 d->InstallPostgresFunctions(TSqlTranslator::SchemaName(d->params.database)))
            d->udfGeneration = TSqlServerObjects::Instance().Generation();
        d->SetUpTranslator();
    }
    const TSqlTranslation tr = d->translator->Translate(sql); // a copy: a procedure may translate
    TSqlResult r;
    if (!tr.ok) {
        r.ok = false;
        r.error = tr.error;
        r.category = TSqlErrorCategory::Syntax; // the statement could not be read
        return r;
    }
    if (d->Pg() && !tr.databases.isEmpty())
        d->EnsureObjectsInOtherSchemas(tr.databases);
    if (d->params.engine == TSqlEngine::SQLite && !tr.databases.isEmpty() &&
        !d->EnsureAttached(tr.databases)) {
        d->FailResult(r, d->lastError);
        return r;
    }
    if (tr.sessionTables && !d->RefreshSessionTables()) {
        d->FailResult(r, d->lastError);
        return r;
    }
    d->Count(sql);
    if (!tr.procedure.isEmpty() && d->params.engine == TSqlEngine::SQLite)
        return d->RunProcedure(tr, params);
    // The request is taken by the statement's own run (the layer's savepoints go apart).
    const auto run = [&] {
        d->handBackAnswer = handBack;
        TSqlResult result = d->Run(tr.sql, params, &tr);
        d->handBackAnswer = false;
        return result;
    };
    r = run();
    QStringList made;
    while (!r.ok && CreateTableOfError(*this, r.error, made))
        r = run();
    if (IsDefinition(sql))
        d->ForgetTables();
    return r;
}

namespace {
// "?" markers outside quotes as PostgreSQL's numbered parameters, as Qt's driver numbers them.
QByteArray NumberedParameters(const QString& sql)
{
    QString out;
    out.reserve(sql.size() + 64);
    QChar quote;
    int n = 0;
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'?') {
            out += QLatin1Char('$') + QString::number(++n);
            continue;
        }
        out += c;
    }
    return out.toUtf8();
}

// The values of ExecuteNativeTexts as the driver binds them, each quoted into the text.
QVariantList DriversTexts(const QList<QByteArray>& values)
{
    QVariantList texts;
    for (const QByteArray& v : values)
        texts << (v.isNull() ? QString() : QString::fromUtf8(v));
    return texts;
}
} // namespace

// The values go apart from the text, each a text the server reads as its parameter's type: the
// client quotes none of them and the server reads no long literal. Prepared once per text under
// a name of its own, as the driver keeps its statements; a failure is put as the driver puts it
// (libpq's message and the SQLSTATE), so that it is normalised the same.
TSqlResult TSqlConnectionPrivate::RunOutOfLine(const QString& sql, const QList<QByteArray>& values)
{
    PGconn* pg = PgConnection();
    if (!pg || PQtransactionStatus(pg) == PQTRANS_ACTIVE) // not reachable by libpq now
        return RunQuery(sql, DriversTexts(values), nullptr);
    const int n = int(values.size());
    std::vector<const char*> data(static_cast<size_t>(n));
    std::vector<int> lengths(static_cast<size_t>(n)), formats(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
        data[size_t(i)] = values[i].isNull() ? nullptr : values[i].constData();
        lengths[size_t(i)] = int(values[i].size());
    }
    TSqlResult r;
    const auto failed = [&](PGresult* res) { return PgFailure(pg, res); };
    // False with the server's answer in refused.
    const auto prepare = [&](QByteArray& name, PGresult*& refused) {
        name = "tv_list_" + QByteArray::number(++outOfLineCounter);
        ++exchanges;
        refused = PQprepare(pg, name.constData(), NumberedParameters(sql).constData(), n, nullptr);
        if (PQresultStatus(refused) != PGRES_COMMAND_OK)
            return false;
        PQclear(std::exchange(refused, nullptr));
        if (outOfLineOrder.size() >= kMaxOutOfLine)
            ForgetOutOfLine(outOfLineOrder.front());
        outOfLineNames.insert(sql, name);
        outOfLineOrder << sql;
        return true;
    };
    PGresult* refused = nullptr;
    QByteArray name = outOfLineNames.value(sql);
    const bool reused = !name.isEmpty();
    if (reused) {
        outOfLineOrder.removeOne(sql);
        outOfLineOrder << sql;
    } else if (!prepare(name, refused)) {
        return failed(refused);
    }
    const auto run = [&] {
        ++exchanges;
        return PQexecPrepared(pg, name.constData(), n, data.data(), lengths.data(), formats.data(), 0);
    };
    PGresult* res = run();
    if (PQresultStatus(res) != PGRES_COMMAND_OK && PQresultStatus(res) != PGRES_TUPLES_OK && reused &&
        CanRunAgain()) {
        // A kept statement can fail where a new one would not: prepared afresh once.
        PQclear(res);
        ForgetOutOfLine(sql);
        if (!prepare(name, refused))
            return failed(refused);
        res = run();
    }
    if (PQresultStatus(res) != PGRES_COMMAND_OK && PQresultStatus(res) != PGRES_TUPLES_OK) {
        // A value the server cannot read as its parameter's type (a data exception, SQLSTATE
        // class 22): the driver's statement, the value quoted into its text, fails with a
        // message of its own (where in the text), so that statement is run for it. Told by the
        // code, not by the message's context, which the server writes in its own language.
        const char* code = PQresultErrorField(res, PG_DIAG_SQLSTATE);
        if (code && std::strncmp(code, "22", 2) == 0 && CanRunAgain()) {
            PQclear(res);
            return RunQuery(sql, DriversTexts(values), nullptr);
        }
        return failed(res);
    }
    r.rowsAffected = QByteArray(PQcmdTuples(res)).toInt();
    PQclear(res);
    return r;
}

// A failure of libpq's own statements put as the driver puts it (libpq's message and the
// SQLSTATE), so that it is normalised the same. Clears res.
TSqlResult TSqlConnectionPrivate::PgFailure(PGconn* pg, PGresult* res, const TSqlTranslation* tr)
{
    TSqlResult r;
    const QString code = res ? QString::fromLatin1(PQresultErrorField(res, PG_DIAG_SQLSTATE)) : QString();
    QString text = QString::fromUtf8(PQerrorMessage(pg));
    if (res)
        text += QStringLiteral("(%1)").arg(code);
    if (text.isEmpty())
        text = QStringLiteral("QPSQL: Unable to create query");
    FailResult(r, NormalisedEngine(code, text, tr ? tr->selectSpellings + tr->otherSpellings : QStringList()));
    PQclear(res);
    return r;
}

// The COPY's text, then its rows block by block, then the server's answer (every result libpq
// has for it read, so the connection is ready for the next statement).
TSqlResult TSqlConnectionPrivate::RunCopy(const QString& sql, const std::function<bool(QByteArray&)>& nextBlock)
{
    PGconn* pg = PgConnection();
    TSqlResult r;
    if (!pg || PQtransactionStatus(pg) == PQTRANS_ACTIVE) {
        FailResult(r, QStringLiteral("QPSQL: Unable to copy rows"));
        return r;
    }
    ++exchanges;
    PGresult* res = PQexec(pg, sql.toUtf8().constData());
    if (PQresultStatus(res) != PGRES_COPY_IN)
        return PgFailure(pg, res);
    PQclear(res);
    // libpq sends what it holds once it is over a few kilobytes, so the server reads a block
    // while the next one is made. A failure to send (the server may have refused a row already:
    // libpq then holds its error) ends the COPY, and the result below answers why.
    bool sent = true;
    QByteArray block;
    while (sent && nextBlock(block))
        sent = block.isEmpty() || PQputCopyData(pg, block.constData(), int(block.size())) == 1;
    PQputCopyEnd(pg, sent ? nullptr : "the rows could not be sent");
    res = PQgetResult(pg);
    for (PGresult* mas = PQgetResult(pg); mas; mas = PQgetResult(pg))
        PQclear(mas);
    if (PQresultStatus(res) != PGRES_COMMAND_OK)
        return PgFailure(pg, res);
    r.rowsAffected = QByteArray(PQcmdTuples(res)).toInt();
    PQclear(res);
    return r;
}

TSqlResult TSqlConnection::ExecuteCopy(const QString& sql, const std::function<bool(QByteArray&)>& nextBlock)
{
    if (!d->open || !d->Pg()) {
        TSqlResult r;
        d->FailResult(r, QStringLiteral("COPY is PostgreSQL's alone"));
        return r;
    }
    d->Count(sql);
    d->copyBlocks = &nextBlock;
    TSqlResult r = d->Run(sql, {}, nullptr);
    d->copyBlocks = nullptr;
    return r;
}

TSqlResult TSqlConnection::ExecuteNativeTexts(const QString& sql, const QList<QByteArray>& values)
{
    if (!d->open || !d->Pg())
        return ExecuteNative(sql, DriversTexts(values));
    d->Count(sql);
    d->outOfLine = &values;
    TSqlResult r = d->Run(sql, {}, nullptr);
    d->outOfLine = nullptr;
    return r;
}

TSqlResult TSqlConnection::ExecuteNative(const QString& sql, const QVariantList& params)
{
    if (!d->open) {
        TSqlResult r;
        r.ok = false;
        r.error = QStringLiteral("La conexión no está abierta.");
        r.category = TSqlErrorCategory::ConnectionLost;
        return r;
    }
    d->Count(sql);
    TSqlResult r = d->Run(sql, params, nullptr);
    if (IsDefinition(sql))
        d->ForgetTables();
    return r;
}

// ---- passes over many rows ------------------------------------------------------------------

namespace {
// An engine's UTF-8 text as a QString. A text of ASCII alone (most of a company's names,
// references and codes) is its own Latin-1, which Qt widens without decoding UTF-8. A null or
// empty text goes through fromUtf8 as before (null stays null, empty stays empty).
QString TextoDeUtf8(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    if (n == 0)
        return QString::fromUtf8(bytes);
    unsigned char alto = 0;
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t ocho = 0;
        std::memcpy(&ocho, p + i, sizeof ocho);
        if (ocho & 0x8080808080808080ull)
            return QString::fromUtf8(bytes);
    }
    for (; i < n; ++i)
        alto |= p[i];
    return alto & 0x80 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

// A row of a SQLite statement read straight from the engine.
class TSqliteRow : public TSqlTypedRow
{
public:
    TSqliteRow(const TSqliteApi& api, sqlite3_stmt* st,
               std::shared_ptr<TSqlConnectionPrivate::TKeptColumns> kept = nullptr)
        : m_api(api), m_st(st), m_kept(std::move(kept))
    {
    }
    bool IsNull(int c) const override { return m_api.column_type(m_st, c) == SQLITE_NULL; }
    qint64 Int(int c) const override { return m_api.column_int64(m_st, c); }
    double Double(int c) const override { return m_api.column_double(m_st, c); }
    std::optional<double> OptionalDouble(int c) const override
    {
        if (m_api.column_type(m_st, c) == SQLITE_NULL)
            return std::nullopt;
        return m_api.column_double(m_st, c);
    }
    QString Text(int c) const override
    {
        return TextoDeUtf8(QByteArrayView(reinterpret_cast<const char*>(m_api.column_text(m_st, c))));
    }
    // The engine's value as Qt's driver hands it over, then converted as Execute converts it.
    // A column's declared type is looked up once, and a text repeated in a column (the lines of
    // a document share their dates and states) converted once: a date-time costs a time-zone
    // look-up, any text an allocation.
    QVariant Value(int c) const override
    {
        TColumna& columna = Columna(c);
        // Made only where a value goes on to the conversion: most values return before it.
        const auto convertido = [&](const QVariant& v) {
            return columna.tipo == QMetaType::UnknownType ? v : ConvertValue(v, columna.tipo);
        };
        switch (m_api.column_type(m_st, c)) {
        case SQLITE_NULL:
            if (columna.tipo != QMetaType::UnknownType)
                return QVariant(QMetaType(columna.tipo));
            return convertido(QVariant(QMetaType::fromType<QString>()));
        case SQLITE_INTEGER:
            // What ConvertValue makes of the driver's 64-bit integer, without the generic
            // conversion.
            if (columna.tipo == QMetaType::Int)
                return QVariant(int(m_api.column_int64(m_st, c)));
            if (columna.tipo == QMetaType::Double)
                return QVariant(double(m_api.column_int64(m_st, c)));
            return convertido(QVariant(qlonglong(m_api.column_int64(m_st, c))));
        case SQLITE_FLOAT:
            if (columna.tipo == QMetaType::Double || columna.tipo == QMetaType::UnknownType)
                return QVariant(m_api.column_double(m_st, c));
            return convertido(QVariant(m_api.column_double(m_st, c)));
        case SQLITE_BLOB: {
            const char* datos = static_cast<const char*>(m_api.column_blob(m_st, c));
            return convertido(QVariant(QByteArray(datos, m_api.column_bytes(m_st, c))));
        }
        default: {
            const char* utf8 = reinterpret_cast<const char*>(m_api.column_text(m_st, c));
            const QByteArrayView bytes(utf8, m_api.column_bytes(m_st, c));
            if (columna.hayTexto && bytes == columna.texto)
                return columna.convertido;
            QString texto = TextoDeUtf8(bytes);
            columna.hayTexto = true;
            // Kept in the storage of the text before: most texts of a column differ.
            columna.texto.resize(bytes.size());
            std::memcpy(columna.texto.data(), bytes.data(), size_t(bytes.size()));
            // A text of a text column is its own value (what ConvertValue answers for it).
            const bool propio = columna.tipo == QMetaType::UnknownType ||
                                (columna.tipo == QMetaType::QString && !texto.isNull());
            // Moved, not shared: a shared text's count is an atomic step each way.
            columna.convertido = propio ? QVariant(std::move(texto)) : ConvertValue(texto, columna.tipo);
            return columna.convertido;
        }
        }
    }
    int ColumnCount() const override { return m_api.column_count(m_st); }
    // Every column of the statement, as Column names and types each.
    QVector<TSqlColumn> Columns() const
    {
        QVector<TSqlColumn> columns(ColumnCount());
        for (int c = 0; c < columns.size(); ++c)
            columns[c] = Column(c);
        return columns;
    }
    // A column's values typed as `type` instead of by its declared type (a computed date).
    void TypeAs(int c, QMetaType::Type type) const { Columna(c).tipo = type; }
    TSqlColumn Column(int c) const override
    {
        if (!m_kept)
            return ColumnaLeida(c);
        TSqlConnectionPrivate::TKeptColumns& k = *m_kept;
        const int reprepares = m_api.stmt_status(m_st, SQLITE_STMTSTATUS_REPREPARE, 0);
        const int n = m_api.column_count(m_st);
        if (k.reprepares != reprepares || k.columns.size() != n) {
            k.reprepares = reprepares;
            k.columns = QVector<TSqlColumn>(n);
            k.known.assign(size_t(n), false);
        }
        if (c < 0 || c >= n)
            return ColumnaLeida(c);
        if (!k.known[size_t(c)]) {
            k.columns[c] = ColumnaLeida(c);
            k.known[size_t(c)] = true;
        }
        return k.columns[c];
    }

private:
    struct TColumna {
        bool conocida = false;
        QMetaType::Type tipo = QMetaType::UnknownType;
        bool hayTexto = false;
        QByteArray texto;
        QVariant convertido;
    };
    TSqlColumn ColumnaLeida(int c) const
    {
        TSqlColumn columna;
        // Qt's driver drops the double quotes of a name.
        columna.name = QString::fromUtf8(m_api.column_name(m_st, c)).remove(u'"');
        columna.type = Columna(c).tipo;
        return columna;
    }
    // The column with its declared type worked out, once for the names and the values alike.
    TColumna& Columna(int c) const
    {
        if (c >= m_columnas.size())
            m_columnas.resize(std::max(c + 1, m_api.column_count(m_st)));
        TColumna& columna = m_columnas[c];
        if (!columna.conocida) {
            const char* declarado = m_api.column_decltype(m_st, c);
            columna.tipo = declarado ? TypeOfDeclared(QByteArrayView(declarado)) : QMetaType::UnknownType;
            columna.conocida = true;
        }
        return columna;
    }
    const TSqliteApi& m_api;
    sqlite3_stmt* m_st;
    std::shared_ptr<TSqlConnectionPrivate::TKeptColumns> m_kept;
    mutable QVector<TColumna> m_columnas;
};

// A row's values as Execute gives them, each made in its place (no empty value made first and
// replaced).
QVector<QVariant> ValuesOf(const TSqlTypedRow& row, int columns)
{
    QVector<QVariant> values;
    values.reserve(columns);
    for (int i = 0; i < columns; ++i)
        values.emplace_back(row.Value(i));
    return values;
}

// SQLite: a column of no declared type takes the type of its values.
void TypeByValues(TSqlResult& r)
{
    for (int i = 0; i < r.columns.size(); ++i)
        if (r.columns[i].type == QMetaType::UnknownType)
            r.columns[i].type = TypeOfValues(r.rows, i);
}

// A row of an answer already read whole (PostgreSQL).
class TResultRow : public TSqlTypedRow
{
public:
    TResultRow(const QVector<QVariant>& row, const QVector<TSqlColumn>& columns) : m_row(row), m_columns(columns) {}
    bool IsNull(int c) const override { return m_row[c].isNull(); }
    qint64 Int(int c) const override { return m_row[c].toLongLong(); }
    double Double(int c) const override { return m_row[c].toDouble(); }
    QString Text(int c) const override { return m_row[c].toString(); }
    QVariant Value(int c) const override { return m_row[c]; }
    int ColumnCount() const override { return int(m_columns.size()); }
    TSqlColumn Column(int c) const override { return m_columns[c]; }

private:
    const QVector<QVariant>& m_row;
    const QVector<TSqlColumn>& m_columns;
};

// The type Qt's PostgreSQL driver gives a column of the server's type `oid`.
QMetaType::Type DriversPgType(Oid oid)
{
    switch (oid) {
    case 16: // bool
        return QMetaType::Bool;
    case 20: // int8
        return QMetaType::LongLong;
    case 21: // int2
    case 23: // int4
    case 2278: // the driver's "oid" (void)
    case 24: // regproc
    case 28: // xid
    case 29: // cid
        return QMetaType::Int;
    case 1700: // numeric
    case 700: // float4
    case 701: // float8
        return QMetaType::Double;
    case 702: // abstime
    case 703: // reltime
    case 1082: // date
        return QMetaType::QDate;
    case 1083: // time
    case 1266: // timetz
        return QMetaType::QTime;
    case 1114: // timestamp
    case 1184: // timestamptz
        return QMetaType::QDateTime;
    case 17: // bytea
        return QMetaType::QByteArray;
    default:
        return QMetaType::QString;
    }
}

// A value of an answer as Qt's driver makes it from its text (numbers the low-precision way the
// layer reads them), a null as a null of the column's type.
QVariant DriversPgValue(const PGresult* res, int row, int c, QMetaType::Type type)
{
    if (PQgetisnull(res, row, c))
        return QVariant(QMetaType(type));
    const char* val = PQgetvalue(res, row, c);
    switch (type) {
    case QMetaType::Bool:
        return QVariant(bool(val[0] == 't'));
    case QMetaType::QString:
        return QString::fromUtf8(val);
    case QMetaType::LongLong:
        if (val[0] == '-')
            return QByteArray::fromRawData(val, qstrlen(val)).toLongLong();
        return QByteArray::fromRawData(val, qstrlen(val)).toULongLong();
    case QMetaType::Int:
        return std::atoi(val);
    case QMetaType::Double: {
        if (qstricmp(val, "NaN") == 0)
            return qQNaN();
        if (qstricmp(val, "Infinity") == 0)
            return qInf();
        if (qstricmp(val, "-Infinity") == 0)
            return -qInf();
        double d = 0;
        const char* end = val + qstrlen(val);
        const auto [stop, ec] = std::from_chars(val, end, d);
        return ec == std::errc() && stop != val ? QVariant(d) : QVariant();
    }
    case QMetaType::QDate:
        return QVariant(QDate::fromString(QString::fromLatin1(val), Qt::ISODate));
    case QMetaType::QTime:
        return QVariant(QTime::fromString(QString::fromLatin1(val), Qt::ISODate));
    case QMetaType::QDateTime:
        return QVariant(QDateTime::fromString(QString::fromLatin1(val), Qt::ISODate).toLocalTime());
    case QMetaType::QByteArray: {
        size_t length = 0;
        unsigned char* data = PQunescapeBytea(reinterpret_cast<const unsigned char*>(val), &length);
        const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(length));
        PQfreemem(data);
        return QVariant(bytes);
    }
    default:
        return QVariant();
    }
}

// A row of PostgreSQL's answer as Qt's driver holds it, whole in libpq's result: a text, a
// whole number or a double is taken straight from the answer's text, as the driver converts
// it; anything else (a date, a number asked as a text, a text asked as a number) is the
// driver's own value, converted as TResultRow converts it. A window of the stock enquiry took
// 40% fewer instructions once its values, asked for or not, were no longer made variants first.
class TPgAnswerRow : public TSqlTypedRow
{
public:
    TPgAnswerRow(const TPgAnswer& answer, const QVector<TSqlColumn>& columns)
        : m_q(answer.query.get()), m_result(answer.result.get()), m_columns(columns)
    {
        // The driver's handle, named as the compiler names libpq's type.
        const QVariant h = m_q ? m_q->result()->handle() : QVariant();
        if (h.isValid() && (qstrcmp(h.typeName(), "pg_result*") == 0 || qstrcmp(h.typeName(), "PGresult*") == 0))
            m_result = *static_cast<PGresult* const*>(h.constData());
        m_rows = m_result ? PQntuples(m_result) : std::max(m_q->size(), 0);
    }
    int Rows() const { return m_rows; }
    void At(int row) { m_row = row; }

    bool IsNull(int c) const override
    {
        if (!m_result || Kind(c) == TKind::Other)
            return Value(c).isNull();
        if (PQgetisnull(m_result, m_row, c))
            return true;
        // A number the driver reads its own way ("NaN") is null as its value is.
        double d;
        return Kind(c) == TKind::Double && !Number(c, d) && Value(c).isNull();
    }
    std::optional<double> OptionalDouble(int c) const override
    {
        double d;
        if (m_result && Kind(c) == TKind::Double) {
            const int length = PQgetlength(m_result, m_row, c);
            if (length == 0 && PQgetisnull(m_result, m_row, c))
                return std::nullopt;
            if (ParsedSpan(PQgetvalue(m_result, m_row, c), length, d))
                return d;
        }
        return TSqlTypedRow::OptionalDouble(c);
    }
    qint64 Int(int c) const override
    {
        qint64 v;
        return Whole(c, v) ? v : Value(c).toLongLong();
    }
    double Double(int c) const override
    {
        qint64 w;
        double d;
        if (Whole(c, w))
            return double(w);
        return Number(c, d) ? d : Value(c).toDouble();
    }
    QString Text(int c) const override
    {
        if (!m_result || Kind(c) != TKind::Text)
            return Value(c).toString();
        if (PQgetisnull(m_result, m_row, c))
            return QString();
        return QString::fromUtf8(PQgetvalue(m_result, m_row, c), PQgetlength(m_result, m_row, c));
    }
    // A text, an int or a double made as the driver makes it (a null as a null of the column's
    // type); anything else, or a number the driver reads its own way, from the driver.
    QVariant Value(int c) const override
    {
        const TKind k = m_result ? Kind(c) : TKind::Other;
        if (k == TKind::Text || k == TKind::Int || k == TKind::Double) {
            if (PQgetisnull(m_result, m_row, c))
                return QVariant(QMetaType(m_columns[c].type));
            if (k == TKind::Text)
                return QString::fromUtf8(PQgetvalue(m_result, m_row, c), PQgetlength(m_result, m_row, c));
            qint64 w;
            double d;
            if (k == TKind::Int && Whole(c, w))
                return QVariant(int(w));
            if (k == TKind::Double && Number(c, d))
                return QVariant(d);
        }
        if (!m_result)
            return DriverValue(c);
        // The driver's conversion (a date's text parsed and made local) is a function of the
        // value's text alone: a column's value spelt as in the row before (a note's date on each
        // of its lines) is the value made then.
        if (m_last.size() != m_columns.size())
            m_last.resize(m_columns.size());
        TLast& last = m_last[c];
        const bool null = PQgetisnull(m_result, m_row, c);
        const QByteArrayView text(PQgetvalue(m_result, m_row, c), PQgetlength(m_result, m_row, c));
        if (last.made && last.null == null && QByteArrayView(last.text) == text)
            return last.value;
        last.value = MadeValue(c);
        last.text = text.toByteArray();
        last.null = null;
        last.made = true;
        return last.value;
    }
    QTime TimeOfDay(int c) const override
    {
        QDate date;
        QTime time;
        return OwnDateTime(c, date, time) ? time : TSqlTypedRow::TimeOfDay(c);
    }
    QDate Date(int c) const override
    {
        QDate date;
        QTime time;
        return OwnDateTime(c, date, time) ? date : TSqlTypedRow::Date(c);
    }
    int ColumnCount() const override { return int(m_columns.size()); }
    TSqlColumn Column(int c) const override { return m_columns[c]; }

private:
    // Without the driver's query (the layer's own road), made as the driver makes it.
    QVariant DriverValue(int c) const
    {
        if (!m_q)
            return DriversPgValue(m_result, m_row, c, m_columns[c].type);
        if (m_q->at() != m_row)
            m_q->seek(m_row);
        return m_q->value(c);
    }
    // A timestamp of whole seconds, read from its text, made as the driver makes it (a local
    // date-time, with no look-up of the text's form); anything else the driver's.
    QVariant MadeValue(int c) const
    {
        QDate date;
        QTime time;
        return OwnDateTime(c, date, time) ? QVariant(QDateTime(date, time)) : DriverValue(c);
    }
    // A date-time column's value that is not null, when its text is written as this layer writes
    // one (the server writes a timestamp of whole seconds so): its date and time.
    bool OwnDateTime(int c, QDate& date, QTime& time) const
    {
        return m_result && m_columns[c].type == QMetaType::QDateTime && !PQgetisnull(m_result, m_row, c) &&
               DateAndTimeOfOwnText(QByteArrayView(PQgetvalue(m_result, m_row, c), PQgetlength(m_result, m_row, c)),
                                    date, time);
    }
    // The value the driver last made for a column, and the text it was made from.
    struct TLast {
        bool made = false;
        bool null = false;
        QByteArray text;
        QVariant value;
    };
    enum class TKind { Text, Int, LongLong, Double, Other };
    // The column's type as the driver decodes it (the columns' types are the driver's).
    TKind Kind(int c) const
    {
        switch (m_columns[c].type) {
        case QMetaType::QString:
            return TKind::Text;
        case QMetaType::Int:
            return TKind::Int;
        case QMetaType::LongLong:
            return TKind::LongLong;
        case QMetaType::Double:
            return TKind::Double;
        default:
            return TKind::Other;
        }
    }
    // The value's text read as a number of the type asked (a null is 0), when all of it is one
    // written in digits: "NaN", "Infinity" and the like are the driver's to read.
    // A null's text is empty: a value with text is not null, and its null flag is not asked.
    template <typename T>
    bool Parsed(int c, T& v) const
    {
        v = 0;
        const int length = PQgetlength(m_result, m_row, c);
        return length == 0 ? bool(PQgetisnull(m_result, m_row, c))
                           : ParsedSpan(PQgetvalue(m_result, m_row, c), length, v);
    }
    // The same for a value's text of that length that is not null.
    template <typename T>
    static bool ParsedSpan(const char* text, int length, T& v)
    {
        const char* end = text + length;
        const char* digits = text + (text != end && *text == '-');
        if (digits == end || (!std::isdigit(uchar(*digits)) && *digits != '.'))
            return false;
        if constexpr (std::is_same_v<T, double>)
            if (ShortDecimal(digits, end, v)) {
                v = digits == text ? v : -v;
                return true;
            }
        // A whole number of up to 18 digits cannot overflow: read digit by digit, as from_chars
        // reads it (the column's numbers are read by the hundred thousand).
        if constexpr (std::is_same_v<T, qint64>)
            if (end - digits <= 18) {
                qint64 m = 0;
                for (const char* p = digits; p != end; ++p) {
                    const unsigned cifra = unsigned(uchar(*p)) - '0';
                    if (cifra > 9)
                        return false;
                    m = m * 10 + cifra;
                }
                v = digits == text ? m : -m;
                return true;
            }
        const auto [stop, ec] = std::from_chars(text, end, v);
        return ec == std::errc() && stop == end;
    }
    // A decimal with no sign nor exponent of at most 15 digits, less the trailing zeros of its
    // decimals: the whole number M they spell over 10^k for its k decimals. Both are exact doubles
    // and the division rounds once, to the nearest, so it is the double from_chars reads the text
    // as, at a fraction of the cost ("21.00000000" is 21 / 1; a decimal column's amounts are read
    // by the hundred thousand). Anything else is from_chars' to read.
    static bool ShortDecimal(const char* p, const char* end, double& v)
    {
        static constexpr double kPotencias[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        const char* punto = std::find(p, end, '.');
        if (punto != end)
            while (end[-1] == '0')
                --end;
        const int decimales = punto == end ? 0 : int(end - punto - 1);
        const int cifras = int(end - p) - (punto != end);
        if (cifras == 0 || cifras > 15)
            return false;
        std::uint64_t m = 0;
        for (; p != end; ++p) {
            if (p == punto)
                continue;
            const unsigned cifra = unsigned(uchar(*p)) - '0';
            if (cifra > 9)
                return false;
            m = m * 10 + cifra;
        }
        v = double(m) / kPotencias[decimales];
        return true;
    }
    // A whole-number column's value, when it is one the driver reads the same way: an int
    // column's number beyond an int (an oid) is the driver's to convert.
    bool Whole(int c, qint64& v) const
    {
        const TKind k = m_result ? Kind(c) : TKind::Other;
        return (k == TKind::Int || k == TKind::LongLong) && Parsed(c, v) &&
               (k == TKind::LongLong || (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()));
    }
    // A double or decimal column's value. Read once: a caller asks whether it is null, then for it.
    bool Number(int c, double& d) const
    {
        if (!m_result || Kind(c) != TKind::Double)
            return false;
        if (m_number.row != m_row || m_number.column != c) {
            m_number.row = m_row;
            m_number.column = c;
            m_number.ok = Parsed(c, m_number.value);
        }
        d = m_number.value;
        return m_number.ok;
    }

    QSqlQuery* m_q;
    PGresult* m_result;
    const QVector<TSqlColumn>& m_columns;
    int m_rows = 0;
    int m_row = 0;
    mutable QVector<TLast> m_last;
    // The number last read from the answer's text, and where.
    struct TNumber {
        int row = -1, column = -1;
        bool ok = false;
        double value = 0;
    };
    mutable TNumber m_number;
};

// Hands the rows of PostgreSQL's answer held whole by the driver over to `row` (which answers
// false to stop), then finishes the answer.
template <typename F> void HandOverAnswer(const TPgAnswer& answer, const QVector<TSqlColumn>& columns, const F& row)
{
    const auto finish = qScopeGuard([&] {
        if (answer.query)
            answer.query->finish();
    });
    TPgAnswerRow current(answer, columns);
    for (int i = 0; i < current.Rows(); ++i) {
        current.At(i);
        if (!row(current))
            break;
    }
}

} // namespace

namespace {
// SQLite's statement of a text prepared on the connection's handle: SQLITE_OK, or the engine's
// code. SQLite prepares the first statement of a text and leaves the rest unread: a text of
// several is refused (`several`), as Execute refuses it, instead of running only its first.
int PrepareOne(const TSqliteApi& api, sqlite3* handle, const QString& sql, sqlite3_stmt*& st, bool& several)
{
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    st = nullptr;
    const int rc = api.prepare_v2(handle, text.constData(), int(text.size()), &st, &tail);
    several = rc == SQLITE_OK && tail &&
              !QByteArrayView(tail, text.constData() + text.size() - tail).trimmed().isEmpty();
    if (rc == SQLITE_OK && !several)
        return SQLITE_OK;
    api.finalize(std::exchange(st, nullptr));
    return several ? SQLITE_MISUSE : rc;
}
} // namespace

// SQLite's own statement, prepared on the connection's handle; false with the error kept.
bool TSqlConnectionPrivate::PrepareSqlite(const QString& sql, TSqliteStatement& s)
{
    s.api = TSqliteApi::Get();
    sqlite3* handle = SqliteHandle();
    if (!s.api || !handle)
        return Fail(QStringLiteral("No se puede acceder a la biblioteca de SQLite."));
    bool several = false;
    const int rc = PrepareOne(*s.api, handle, sql, s.st, several);
    if (several)
        return Fail(QStringLiteral("No se pueden ejecutar varias sentencias a la vez."));
    return rc == SQLITE_OK || FailSqlite(rc);
}

namespace {
// The server's types a value's text is read as here (pg_type's oids).
enum TPgOid : Oid {
    kPgInt8 = 20, kPgInt2 = 21, kPgInt4 = 23, kPgText = 25, kPgFloat4 = 700, kPgFloat8 = 701,
    kPgBpchar = 1042, kPgVarchar = 1043, kPgTimestamp = 1114, kPgTimestampTz = 1184, kPgNumeric = 1700
};

// A whole number the driver writes as a bare constant, as the text its parameter's type reads
// as the same value the server made of the constant: the number's own digits, for a number or
// text parameter it fits (a smaller whole number type's overflow is the driver's to word).
bool WholeNumberText(qint64 v, bool beyondInt64, Oid type, QByteArray& text)
{
    switch (type) {
    case kPgInt2:
        if (beyondInt64 || v < std::numeric_limits<qint16>::min() || v > std::numeric_limits<qint16>::max())
            return false;
        break;
    case kPgInt4:
        if (beyondInt64 || v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
            return false;
        break;
    case kPgInt8:
        if (beyondInt64)
            return false;
        break;
    case kPgNumeric:
    case kPgFloat4:
    case kPgFloat8:
    case kPgText:
    case kPgVarchar:
    case kPgBpchar:
        break;
    default:
        return false;
    }
    if (!beyondInt64)
        text = QByteArray::number(v);
    return true;
}

// A double as the driver writes it (its shortest text, the infinities and NaN quoted): quoted,
// or a decimal for a number parameter, the server reads the same number; a whole one is a whole
// number's constant.
bool DoubleText(const QVariant& v, Oid type, QByteArray& text)
{
    const double d = v.toDouble();
    if (qIsNaN(d) || qIsInf(d)) {
        text = qIsNaN(d) ? QByteArrayLiteral("NaN") : d < 0 ? QByteArrayLiteral("-Infinity") : QByteArrayLiteral("Infinity");
        return true;
    }
    text = v.toString().toLatin1();
    const char* begin = text.constData();
    const char* end = begin + text.size();
    const char* digits = begin + (begin != end && *begin == '-');
    if (digits != end && std::all_of(digits, end, [](char ch) { return ch >= '0' && ch <= '9'; })) {
        qint64 whole = 0;
        const auto [stop, ec] = std::from_chars(begin, end, whole);
        if (ec != std::errc() || stop != end)
            return false;
        return WholeNumberText(whole, false, type, text); // "-0" is the constant 0
    }
    return type == kPgNumeric || type == kPgFloat4 || type == kPgFloat8;
}

// A date-time as the driver writes it (a UTC time stamp with time zone), for a parameter that
// reads the same instant from the text: one with time zone, or one without it when the session's
// zone is UTC (the server takes the zone's wall time, which the text's fields are).
bool DateTimeText(const QDateTime& local, Oid type, bool utcSession, QByteArray& text)
{
    if (type != kPgTimestampTz && !(type == kPgTimestamp && utcSession))
        return false;
    const QDateTime dt = local.toUTC();
    const QDate date = dt.date();
    const QTime time = dt.time();
    if (date.year() < 1000 || date.year() > 9999)
        return false;
    char out[32];
    const int n = std::snprintf(out, sizeof out, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", date.year(), date.month(),
                                date.day(), time.hour(), time.minute(), time.second(), time.msec());
    text = QByteArray(out, n);
    return true;
}

// The text a parameter of the server's type `type` takes for `v` (bound as BindValue makes it),
// read by the server as the same value it reads from the driver's EXECUTE: a quoted literal's
// own text, or the text of a constant the parameter's type reads alike; false when none is
// (the driver's road runs the statement). `null` for an SQL NULL.
bool PgParameterText(const QVariant& v, Oid type, bool utcSession, QByteArray& text, bool& null)
{
    null = NullForQtDriver(v);
    if (null)
        return true;
    switch (v.typeId()) {
    case QMetaType::QString: {
        const QString& s = *static_cast<const QString*>(v.constData());
        text = s.toUtf8();
        return !text.contains('\0'); // the driver's text would end there
    }
    case QMetaType::QByteArray: {
        const QByteArray& b = *static_cast<const QByteArray*>(v.constData());
        text = QByteArrayLiteral("\\x") + b.toHex();
        return true;
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
        return WholeNumberText(v.toLongLong(), false, type, text);
    case QMetaType::UInt:
    case QMetaType::ULongLong: {
        const qulonglong u = v.toULongLong();
        const bool beyond = u > qulonglong(std::numeric_limits<qint64>::max());
        if (beyond)
            text = QByteArray::number(u);
        return WholeNumberText(beyond ? 0 : qint64(u), beyond, type, text);
    }
    case QMetaType::Double:
        return DoubleText(v, type, text);
    case QMetaType::QDateTime:
        return DateTimeText(*static_cast<const QDateTime*>(v.constData()), type, utcSession, text);
    default:
        return false;
    }
}

bool UtcZone(const char* zone)
{
    static const char* const kUtc[] = {"UTC", "Etc/UTC", "GMT", "Etc/GMT", "UCT", "Etc/UCT"};
    return zone && std::any_of(std::begin(kUtc), std::end(kUtc), [zone](const char* z) { return qstrcmp(z, zone) == 0; });
}

bool PgSucceeded(const PGresult* res)
{
    return PQresultStatus(res) == PGRES_COMMAND_OK || PQresultStatus(res) == PGRES_TUPLES_OK;
}
} // namespace

// A kept statement of Execute's prepared by the layer, with its parameters' types (false with the
// server's answer in refused). The least recently used one goes when the list is full. With
// firstRun (a statement without values), its first run goes in the same exchange and its answer
// there.
bool TSqlConnectionPrivate::PreparePg(PGconn* pg, const QString& sql, PGresult*& refused, PGresult** firstRun)
{
    TPgKept k;
    k.sql = sql;
    k.name = "tv_kept_" + QByteArray::number(++pgKeptCounter);
    // The preparing and the question for the parameters' types go in one exchange.
    std::vector<PGresult*> answers;
    ++exchanges;
    if (PQenterPipelineMode(pg) == 1 &&
        PQsendPrepare(pg, k.name.constData(), NumberedParameters(sql).constData(), 0, nullptr) == 1 &&
        PQsendDescribePrepared(pg, k.name.constData()) == 1 &&
        (!firstRun || PQsendQueryPrepared(pg, k.name.constData(), 0, nullptr, nullptr, nullptr, 0) == 1) &&
        PQpipelineSync(pg) == 1)
        EndPipelinePg(pg, &answers);
    else
        PQexitPipelineMode(pg);
    const auto clear = qScopeGuard([&] {
        for (PGresult* res : answers)
            PQclear(res);
    });
    if (answers.size() != (firstRun ? 3u : 2u) || PQresultStatus(answers[0]) != PGRES_COMMAND_OK) {
        refused = answers.empty() ? nullptr : std::exchange(answers[0], nullptr);
        return false;
    }
    if (PQresultStatus(answers[1]) != PGRES_COMMAND_OK) {
        refused = std::exchange(answers[1], nullptr);
        DeallocatePg({k.name});
        return false;
    }
    for (int i = 0; i < PQnparams(answers[1]); ++i)
        k.types.push_back(PQparamtype(answers[1], i));
    if (pgKept.size() >= size_t(kMaxPrepared))
        ForgetPgKept(pgKept.front().sql);
    pgKept.push_back(std::move(k));
    if (firstRun)
        *firstRun = std::exchange(answers[2], nullptr);
    return true;
}

// A statement's answer as the driver's road gives it: rows affected by a write; a read's columns
// (worked out once for the kept statement), its rows made as the driver makes them, or the whole
// answer handed back.
TSqlResult TSqlConnectionPrivate::PgAnswerOf(const QString& sql, PGresult* res, const TSqlTranslation* tr,
                                             bool handBack)
{
    TSqlResult r;
    if (PQresultStatus(res) != PGRES_TUPLES_OK) {
        r.rowsAffected = QByteArray(PQcmdTuples(res)).toInt();
        PQclear(res);
        return r;
    }
    TPgKept& k = *FindPgKept(sql);
    if (!k.columnsKnown) {
        for (int i = 0; i < PQnfields(res); ++i)
            k.columns.push_back({QString::fromUtf8(PQfname(res, i)), DriversPgType(PQftype(res, i))});
        k.columnsKnown = true;
    }
    r.columns = k.columns;
    if (handBack) {
        answer.result = std::shared_ptr<PGresult>(res, PQclear); // the caller reads its rows
    } else {
        const int columns = int(r.columns.size());
        for (int row = 0; row < PQntuples(res); ++row) {
            QVector<QVariant> values(columns);
            for (int i = 0; i < columns; ++i)
                values[i] = DriversPgValue(res, row, i, r.columns[i].type);
            r.rows << values;
        }
        PQclear(res);
    }
    SpellColumns(sql, r.columns, tr);
    return r;
}

// A kept statement's values as the texts libpq sends apart from it, each as the server reads it
// as its parameter's type (a null: no text); false when they are not as many as its parameters or
// one cannot be written so (the driver's road is then to run it).
bool TSqlConnectionPrivate::PgParameterTexts(const QVariantList& values, const std::vector<Oid>& types,
                                             bool utcSession, std::vector<QByteArray>& texts,
                                             std::vector<const char*>& data) const
{
    if (types.size() != size_t(values.size()))
        return false;
    texts.resize(types.size());
    data.resize(types.size());
    for (size_t i = 0; i < types.size(); ++i) {
        const QVariant& given = values[qsizetype(i)];
        const QVariant v = BindsAsItIs(given) ? given : BindValue(given, params.engine);
        bool null = false;
        if (!PgParameterText(v, types[i], utcSession, texts[i], null))
            return false;
        data[i] = null ? nullptr : texts[i].constData();
    }
    return true;
}

// Execute's kept statements on PostgreSQL (those with values, and the reads it keeps) run on
// libpq directly: prepared once under a name of the layer's own, each value sent apart from the
// text as the text the server reads as the value the driver's EXECUTE quotes into its own (no
// statement text written and parsed for every run), the answer as the driver's road gives it,
// failures worded as the driver words them. None when the driver's road is to run it: a first
// preparing the server refuses (that road words the failure, makes a missing table, runs a text
// of several statements as it is), a value it alone can give the same, values not as many as the
// statement's markers, or a value the server cannot read as its parameter's type (the driver's
// failure says where in its text).
std::optional<TSqlResult> TSqlConnectionPrivate::RunKeptPg(const QString& sql, const QVariantList& params,
                                                          const TSqlTranslation* tr, bool handBack)
{
    PGconn* pg = PgConnection();
    if (!pg || PQtransactionStatus(pg) == PQTRANS_ACTIVE || !MayKeep(sql) ||
        qstrcmp(PQparameterStatus(pg, "standard_conforming_strings"), "on") != 0)
        return std::nullopt;
    const bool utcSession = UtcZone(PQparameterStatus(pg, "TimeZone"));
    const int n = int(params.size());
    std::vector<QByteArray> texts(static_cast<size_t>(n));
    std::vector<const char*> data(static_cast<size_t>(n));
    // The kept statement, prepared when it is not yet, at the back of the list.
    // A read without values is kept from its second run on (KeepPlain): outside a transaction
    // its preparing takes its run along, so that run costs no exchange more than a plain one.
    PGresult* first = nullptr;
    const bool runAlong = n == 0 && !inTransaction && IsRead(sql);
    const auto prepared = [&](std::optional<TSqlResult>& failure) {
        PGresult* refused = nullptr;
        if (PreparePg(pg, sql, refused, runAlong ? &first : nullptr))
            return true;
        if (CanRunAgain())
            PQclear(refused);
        else
            failure = PgFailure(pg, refused, tr);
        return false;
    };
    const auto run = [&]() -> PGresult* {
        const TPgKept& k = pgKept.back();
        if (first) {
            // A failed run taken along goes to the driver's road, which runs it again (a read,
            // outside a transaction) and words its failure as ever.
            PGresult* along = std::exchange(first, nullptr);
            if (k.types.empty() && PgSucceeded(along))
                return along;
            PQclear(along);
            return nullptr;
        }
        if (!PgParameterTexts(params, k.types, utcSession, texts, data))
            return nullptr;
        ++exchanges;
        return PQexecPrepared(pg, k.name.constData(), n, data.data(), nullptr, nullptr, 0);
    };
    std::optional<TSqlResult> failure;
    const auto found = FindPgKept(sql);
    const bool reused = found != pgKept.end();
    if (reused)
        std::rotate(found, std::next(found), pgKept.end());
    else if (!prepared(failure))
        return failure;
    PGresult* res = run();
    if (!res)
        return std::nullopt;
    if (!PgSucceeded(res) && reused && CanRunAgain()) {
        // A kept statement can fail where a new one would not (PostgreSQL's plan of it no
        // longer gives the columns the table has now): prepared afresh once.
        PQclear(res);
        ForgetPgKept(sql);
        if (!prepared(failure))
            return failure;
        if (!(res = run()))
            return std::nullopt;
    }
    if (!PgSucceeded(res)) {
        const char* code = PQresultErrorField(res, PG_DIAG_SQLSTATE);
        if (code && std::strncmp(code, "22", 2) == 0 && CanRunAgain()) {
            PQclear(res);
            return std::nullopt;
        }
        return PgFailure(pg, res, tr);
    }
    return PgAnswerOf(sql, res, tr, handBack);
}

// Execute's kept statements on SQLite (those with values, and the reads it keeps) run on the
// engine directly, kept with the passes' own: each value bound once as Qt's driver binds it (no
// placeholder's name made for it), the answer as the driver's road gives it (the same values and
// types, column names, rows affected and failures; a kept statement that fails is prepared afresh
// and run once more outside a transaction). None when the driver's road is to run it: the library
// out of reach, a first preparing the engine refuses (that road words the failure, or runs a text
// of several statements as it is), or values not as many as the statement's markers.
std::optional<TSqlResult> TSqlConnectionPrivate::RunKeptSqlite(const QString& sql, const QVariantList& params,
                                                             const TSqlTranslation* tr)
{
    const TSqliteApi* api = TSqliteApi::Get();
    sqlite3* handle = SqliteHandle();
    if (!api || !handle)
        return std::nullopt;
    const bool keep = MayKeepHere(sql);
    bool several = false;
    sqlite3_stmt* st = TakeKeptRows(sql);
    const bool reused = st != nullptr;
    if (!st && PrepareOne(*api, handle, sql, st, several) != SQLITE_OK)
        return std::nullopt;
    if (api->bind_parameter_count(st) != params.size()) {
        KeepRows(sql, st, keep);
        return std::nullopt;
    }
    TSqlResult r;
    bool fit = true;
    if (!RunSqliteStatement(*api, st, params, tr, r, fit) && reused && !inTransaction) {
        // A kept statement can fail where a new one would not (the table it read was dropped
        // and made again): prepared afresh once. A read that fails once its rows came is not
        // run again, as on the driver's road.
        FinalizeKept(st);
        r = TSqlResult();
        const int rc = PrepareOne(*api, handle, sql, st, several);
        if (rc != SQLITE_OK) {
            FailResult(r, SqliteFailure(rc, tr));
            return r;
        }
        fit = true;
        RunSqliteStatement(*api, st, params, tr, r, fit);
    }
    if (fit)
        KeepRows(sql, st, keep);
    else
        FinalizeKept(st);
    return r;
}

// Binds the values as Qt's driver binds them and runs the statement to its end, its answer (or
// its failure, worded as the driver words it) in `r`; false when it failed before its first row
// (a failure after it is in `r` alone). `fit` goes false when the engine refused a value: the
// driver lets such a statement go.
bool TSqlConnectionPrivate::RunSqliteStatement(const TSqliteApi& api, sqlite3_stmt* st, const QVariantList& params,
                                               const TSqlTranslation* tr, TSqlResult& r, bool& fit)
{
    ++exchanges;
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        const int rc = BindSqlite(api, st, i + 1, v, true);
        if (rc != SQLITE_OK) {
            fit = false;
            FailResult(r, SqliteFailure(rc, tr));
            return false;
        }
    }
    int rc = api.step(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        FailStep(api, st, rc, tr, r);
        return false;
    }
    // A read's too: the rows the last write changed, as the driver answers it.
    r.rowsAffected = api.changes(SqliteHandle());
    if (api.column_count(st) == 0)
        return true;
    const TSqliteRow current(api, st, KeptColumns(st));
    r.columns = current.Columns();
    const int columns = int(r.columns.size());
    for (const int c : tr ? tr->dateColumns : QList<int>())
        if (c < columns) {
            r.columns[c].type = QMetaType::QDateTime;
            current.TypeAs(c, QMetaType::QDateTime);
        }
    for (; rc == SQLITE_ROW; rc = api.step(st))
        r.rows.push_back(ValuesOf(current, columns));
    if (rc != SQLITE_DONE)
        FailStep(api, st, rc, tr, r);
    else
        TypeByValues(r);
    return true;
}

// A failed step as the statement's whole answer (the rows read before it are no answer: a read
// cut short is not the read), worded as the driver words it: a generic failure and a refused
// constraint after the reset, which gives their specific text; any other before.
void TSqlConnectionPrivate::FailStep(const TSqliteApi& api, sqlite3_stmt* st, int rc, const TSqlTranslation* tr,
                                     TSqlResult& r)
{
    if (rc == SQLITE_ERROR || rc == SQLITE_CONSTRAINT)
        rc = api.reset(st);
    r = TSqlResult();
    FailResult(r, SqliteFailure(rc, tr));
    api.reset(st);
}

bool TSqlConnectionPrivate::FailSqlite(int rc)
{
    return Fail(SqliteFailure(rc));
}

// SQLite's failure of code `rc` as Qt's driver reports it (the code and the connection's text),
// normalised.
QString TSqlConnectionPrivate::SqliteFailure(int rc, const TSqlTranslation* tr)
{
    const char* text = TSqliteApi::Get()->errmsg(SqliteHandle());
    return NormalisedEngine(QString::number(rc), QString::fromUtf8(text),
                            tr ? tr->selectSpellings + tr->otherSpellings : QStringList());
}

bool TSqlConnection::ForEachRow(const QString& sql, const QVariantList& params,
                                const std::function<bool(const TSqlRow&)>& row,
                                const std::function<void(const TSqlRow&)>& columns)
{
    if (!d->open)
        return d->Fail(QStringLiteral("La conexión no está abierta."));
    d->Count(sql);
    QStringList made;
    if (d->Pg()) {
        // The rows are read from the answer the query that ran holds, once it has run (a
        // statement run from a row's handling is no part of it).
        const auto run = [&] {
            d->handBackAnswer = true;
            TSqlResult r = d->Run(sql, params, nullptr);
            d->handBackAnswer = false;
            return r;
        };
        TSqlResult r = run();
        while (!r.ok && CreateTableOfError(*this, r.error, made))
            r = run();
        const TPgAnswer answer = std::exchange(d->answer, {});
        if (!r.ok)
            return d->Fail(r.error);
        if (columns)
            columns(TResultRow({}, r.columns));
        if (answer)
            HandOverAnswer(answer, r.columns, row);
        return true; // no answer: no read, no rows
    }
    TSqliteStatement s;
    s.api = TSqliteApi::Get();
    s.st = d->TakeKeptRows(sql);
    bool prepared = s.st || d->PrepareSqlite(sql, s);
    while (!prepared && CreateTableOfError(*this, d->lastError, made))
        prepared = d->PrepareSqlite(sql, s);
    if (!prepared)
        return false;
    // However the read ends, its statement goes back to the kept ones.
    const auto keep = qScopeGuard([&] { d->KeepRows(sql, std::exchange(s.st, nullptr), d->IsRead(sql)); });
    for (int i = 0; i < params.size(); ++i)
        if (BindSqlite(*s.api, s.st, i + 1, params[i], false) != SQLITE_OK)
            return d->FailSqlite(SQLITE_RANGE);
    TSqliteDeadline deadline(d->SqliteHandle(), d->statementTimeoutMs);
    const TSqliteRow current(*s.api, s.st, d->KeptColumns(s.st));
    // The columns are named after the first step: the engine prepares the statement afresh
    // there when another connection has changed the schema since it was prepared (kept, or
    // prepared on the schema this connection knew), and a * takes in a column added meanwhile,
    // also in an answer of no rows.
    int rc = s.api->step(s.st);
    if (columns)
        columns(current);
    for (; rc == SQLITE_ROW; rc = s.api->step(s.st))
        if (!row(current))
            return true;
    return rc == SQLITE_DONE || d->FailSqlite(rc);
}

bool TSqlConnection::ExecuteForRows(const QString& sql, int parameters, int count,
                                    const std::function<void(int, QVariant*)>& bind)
{
    if (!d->open)
        return d->Fail(QStringLiteral("La conexión no está abierta."));
    d->Count(sql);
    QVariantList values(parameters);
    if (d->Pg()) {
        // Kept prepared by the connection after the first row; each row is a round trip of
        // its own, counted as a statement.
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                d->Count(sql);
            bind(i, values.data());
            const TSqlResult r = d->Run(sql, values, nullptr);
            if (!r.ok)
                return d->Fail(r.error);
        }
        return true;
    }
    // The statement is kept prepared for the next call of the same text: compiling a wide
    // update costs more than writing a few rows with it.
    TSqliteStatement s;
    s.api = TSqliteApi::Get();
    s.st = d->TakeKeptRows(sql);
    if (!s.st && !d->PrepareSqlite(sql, s))
        return false;
    const auto keep = qScopeGuard([&] { d->KeepRows(sql, std::exchange(s.st, nullptr), !IsDefinition(sql)); });
    TSqliteDeadline deadline(d->SqliteHandle(), d->statementTimeoutMs);
    // SQLite keeps a statement's bindings across its resets: a value equal to the one the
    // previous row bound in the same place is not converted and bound again (a kept statement's
    // first row binds every value).
    QVariantList bound(parameters);
    for (int i = 0; i < count; ++i) {
        bind(i, values.data());
        for (int k = 0; k < parameters; ++k) {
            if (i > 0 && SameBoundValue(values[k], bound[k]))
                continue;
            const QVariant& v = values[k];
            if (BindSqlite(*s.api, s.st, k + 1, v, false) != SQLITE_OK)
                return d->FailSqlite(SQLITE_RANGE);
            bound[k] = v;
        }
        const int rc = s.api->step(s.st);
        s.api->reset(s.st);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW)
            return d->FailSqlite(rc);
    }
    return true;
}

// Whether a statement in the original dialect reads straight from SQLite's engine: what only
// Execute sets up (procedures, the session tables, computed dates) goes through Execute. Other
// databases the statement names are attached here as Execute attaches them; one that cannot be
// (inside a transaction that has not got it) leaves the statement to Execute, which words why.
bool TSqlConnection::ReadsFromEngine(const QString& sql)
{
    if (d->params.engine != TSqlEngine::SQLite)
        return false;
    const TSqlTranslation& tr = Translator().Translate(sql);
    if (!tr.ok || !tr.procedure.isEmpty() || tr.sessionTables || !tr.dateColumns.isEmpty())
        return false;
    // A copy: attaching may drop prepared statements and translate again.
    const QStringList databases = tr.databases;
    return databases.isEmpty() || d->EnsureAttached(databases);
}

TSqlResult ExecuteRead(TSqlConnection& connection, const QString& sql, const QVariantList& params)
{
    if (!connection.ReadsFromEngine(sql))
        return connection.Execute(sql, params);
    // A copy: the translation cache may be cut while the rows are read.
    const QString native = connection.Translator().Translate(sql).sql;
    // Anything but a plain read (a definition, a write) has Execute's care of it.
    if (!TSqlConnectionPrivate::IsRead(native))
        return connection.Execute(sql, params);
    TSqlResult r;
    bool prepared = false;
    const bool ok = connection.ForEachRow(
        native, params,
        [&](const TSqlRow& f) {
            r.rows.push_back(ValuesOf(static_cast<const TSqlTypedRow&>(f), int(r.columns.size())));
            return true;
        },
        [&](const TSqlRow& f) {
            prepared = true;
            const auto& cabecera = static_cast<const TSqlTypedRow&>(f);
            for (int i = 0; i < cabecera.ColumnCount(); ++i)
                r.columns << cabecera.Column(i);
        });
    // A statement the engine would not prepare goes through Execute, which may set up what it
    // lacks (a table made on first use, functions added since) and words the failure.
    if (!prepared)
        return connection.Execute(sql, params);
    if (!ok) {
        TSqlResult fallo;
        fallo.ok = false;
        fallo.error = connection.LastError();
        fallo.category = connection.LastErrorCategory();
        fallo.nativeCode = connection.LastNativeCode();
        return fallo;
    }
    TypeByValues(r);
    return r;
}

bool ForEachTranslatedRow(TSqlConnection& connection, const QString& sql, const QVariantList& params,
                          const std::function<bool(const TSqlTypedRow&)>& row, QString* error)
{
    if (connection.ReadsFromEngine(sql)) {
        // A copy: a statement run while the rows are handed over may translate others.
        const QString native = connection.Translator().Translate(sql).sql;
        bool handed = false;
        const bool ok = connection.ForEachRow(native, params, [&](const TSqlRow& f) {
            handed = true;
            return row(static_cast<const TSqlTypedRow&>(f));
        });
        if (ok || handed) {
            if (!ok && error)
                *error = connection.LastError();
            return ok;
        }
    }
    // PostgreSQL's rows are read from the answer the driver holds whole (TPgAnswerRow), as
    // Execute would give them (the same columns, names and values), without a variant made of
    // every value first.
    const bool pg = connection.Engine() == TSqlEngine::PostgreSQL;
    const TSqlResult r = connection.ExecuteTranslated(sql, params, pg);
    const TPgAnswer answer = std::exchange(connection.d->answer, {});
    if (!r.ok) {
        if (error)
            *error = r.error;
        return false;
    }
    if (answer) {
        HandOverAnswer(answer, r.columns, row);
        return true;
    }
    for (const QVector<QVariant>& values : r.rows)
        if (!row(TResultRow(values, r.columns)))
            break;
    return true;
}

namespace {
// The two reads as two calls of ForEachTranslatedRow.
bool ReadOneAfterOther(TSqlConnection& connection, const TTranslatedRead& first, const std::function<void()>& between,
                       const TTranslatedRead& second, QString* error)
{
    if (!ForEachTranslatedRow(connection, first.sql, first.params, first.row, error))
        return false;
    if (between)
        between();
    return ForEachTranslatedRow(connection, second.sql, second.params, second.row, error);
}
} // namespace

bool ForEachTranslatedRowOfTwo(TSqlConnection& connection, const TTranslatedRead& first,
                               const std::function<void()>& between, const TTranslatedRead& second, QString* error)
{
    if (const std::optional<bool> done = connection.d->ForEachOfTwoPg(first, between, second, error))
        return *done;
    return ReadOneAfterOther(connection, first, between, second, error);
}

// The next statement's answer in an open pipeline: a read has one result, then none (anything
// else, or none at all when the connection is lost: no answer).
PGresult* TSqlConnectionPrivate::OneResultPg(PGconn* pg)
{
    PGresult* res = PQgetResult(pg);
    if (res)
        if (PGresult* more = PQgetResult(pg)) {
            PQclear(more);
            PQclear(std::exchange(res, nullptr));
        }
    return res;
}

// Every answer of the open pipeline read up to its end, kept in `answers` (dropped without it), and
// the connection out of pipeline mode. Each statement's results end with none; two nones in a
// row: the connection is lost.
void TSqlConnectionPrivate::EndPipelinePg(PGconn* pg, std::vector<PGresult*>* answers)
{
    bool ended = false;
    for (PGresult* res = PQgetResult(pg);; res = PQgetResult(pg)) {
        if (!res) {
            if (std::exchange(ended, true))
                break;
            continue;
        }
        ended = false;
        if (PQresultStatus(res) == PGRES_PIPELINE_SYNC) {
            PQclear(res);
            break;
        }
        if (answers)
            answers->push_back(res);
        else
            PQclear(res);
    }
    PQexitPipelineMode(pg);
}

// The second read's whole answer taken from the open pipeline (none when the connection was
// lost), and the pipeline ended: before any other statement runs on the connection.
void TSqlConnectionPrivate::CollectPipelinePg()
{
    if (!pipelineOpen)
        return;
    pipelineOpen = false;
    PGconn* pg = PgConnection();
    if (!pg)
        return;
    pipelineSecond = OneResultPg(pg);
    EndPipelinePg(pg);
}

// Two reads outside a transaction sent together, both kept statements of Execute's (prepared
// first when they are not yet): the server runs the second while the first's rows are handed
// over, and the socket is emptied into libpq's buffer now and then meanwhile, so the server is not
// held back by a full socket. None when this road does not apply (nothing has run then). A read
// that fails here is run again on ForEachTranslatedRow's road, which words its failure as ever
// (or makes a missing table, or prepares a changed statement afresh): both are reads outside a
// transaction, and a failed one handed no row over. The first's failure stops the second there
// (the server skips it in the pipeline). Counted as the reads they are, in one exchange.
std::optional<bool> TSqlConnectionPrivate::ForEachOfTwoPg(const TTranslatedRead& first,
                                                          const std::function<void()>& between,
                                                          const TTranslatedRead& second, QString* error)
{
    PGconn* pg = PgConnection();
    if (!open || !pg || inTransaction || statementTimeoutMs > 0 || pipelineOpen || pipelineSecond ||
        udfGeneration != TSqlServerObjects::Instance().Generation() || PQtransactionStatus(pg) != PQTRANS_IDLE ||
        qstrcmp(PQparameterStatus(pg, "standard_conforming_strings"), "on") != 0)
        return std::nullopt;
    const bool utcSession = UtcZone(PQparameterStatus(pg, "TimeZone"));
    struct TRead {
        const QString& sql;
        const QVariantList& params;
        TSqlTranslation tr; // a copy: a statement run while rows are handed over may translate others
        QByteArray name;
        std::vector<QByteArray> texts;
        std::vector<const char*> data;
    };
    TRead reads[2] = {{first.sql, first.params, translator->Translate(first.sql), {}, {}, {}},
                      {second.sql, second.params, translator->Translate(second.sql), {}, {}, {}}};
    for (TRead& r : reads) {
        const TSqlTranslation& tr = r.tr;
        if (!tr.ok || !tr.databases.isEmpty() || tr.sessionTables || !tr.procedure.isEmpty() || !IsRead(tr.sql) ||
            IsDefinition(tr.sql) || (r.params.isEmpty() && FindPgKept(tr.sql) == pgKept.end()))
            return std::nullopt;
    }
    // Each kept statement prepared when it is not yet, both at the back of the list.
    for (TRead& r : reads) {
        auto found = FindPgKept(r.tr.sql);
        if (found != pgKept.end()) {
            std::rotate(found, std::next(found), pgKept.end());
        } else {
            PGresult* refused = nullptr;
            if (!PreparePg(pg, r.tr.sql, refused)) {
                PQclear(refused);
                return std::nullopt;
            }
        }
    }
    for (TRead& r : reads) {
        const auto k = FindPgKept(r.tr.sql);
        if (k == pgKept.end() || !PgParameterTexts(r.params, k->types, utcSession, r.texts, r.data))
            return std::nullopt;
        r.name = k->name;
    }
    ++exchanges;
    bool sent = PQenterPipelineMode(pg) == 1;
    for (const TRead& r : reads)
        sent = sent && PQsendQueryPrepared(pg, r.name.constData(), int(r.data.size()), r.data.data(), nullptr,
                                           nullptr, 0) == 1;
    sent = PQpipelineSync(pg) == 1 && sent;
    PGresult* res = sent ? OneResultPg(pg) : nullptr;
    if (!res || PQresultStatus(res) != PGRES_TUPLES_OK) {
        PQclear(res);
        EndPipelinePg(pg);
        return ReadOneAfterOther(*self, first, between, second, error);
    }
    pipelineOpen = true;
    // However the rows' handing over ends, the pipeline is ended with it.
    const auto collect = qScopeGuard([this] {
        CollectPipelinePg();
        PQclear(std::exchange(pipelineSecond, nullptr));
    });
    Count(first.sql);
    {
        // A column whose spelling is sought on the server (a statement of its own) waits for the
        // pipeline's end.
        for (int i = 0; i < PQnfields(res) && pipelineOpen && !spellingsLoaded; ++i) {
            const QString name = QString::fromUtf8(PQfname(res, i));
            if (std::none_of(reads[0].tr.selectSpellings.cbegin(), reads[0].tr.selectSpellings.cend(),
                             [&name](const QString& s) { return s.compare(name, Qt::CaseInsensitive) == 0; }))
                CollectPipelinePg();
        }
        const TSqlResult r = PgAnswerOf(reads[0].tr.sql, res, &reads[0].tr, true);
        const TPgAnswer answer = std::exchange(this->answer, {});
        int handed = 0;
        HandOverAnswer(answer, r.columns, [&](const TSqlTypedRow& row) {
            // A socket's room is far less than an answer of many rows.
            if (pipelineOpen && ++handed % 1024 == 0)
                PQconsumeInput(pg);
            return first.row(row);
        });
    }
    if (between)
        between();
    CollectPipelinePg();
    res = std::exchange(pipelineSecond, nullptr);
    if (!res || PQresultStatus(res) != PGRES_TUPLES_OK || FindPgKept(reads[1].tr.sql) == pgKept.end()) {
        PQclear(res);
        return ForEachTranslatedRow(*self, second.sql, second.params, second.row, error);
    }
    Count(second.sql);
    const TSqlResult r = PgAnswerOf(reads[1].tr.sql, res, &reads[1].tr, true);
    const TPgAnswer answer = std::exchange(this->answer, {});
    HandOverAnswer(answer, r.columns, second.row);
    return true;
}

namespace {

// SQLite keeps no queue of the writers waiting for a database: each one tries again after a
// pause, and a workstation posting one document after another takes the lock again the moment
// it commits, ahead of one that has been waiting for seconds. The writers of one database take
// their turn through a lock file beside it, held only while waiting for the database's write
// lock: the writer that just committed then waits behind the one already waiting.
class TWriterTurn {
public:
    // Waits for the turn while `waited` is under `milliseconds`; without it (the file cannot be
    // made, or the time is up) the writer goes on without a turn, as before there were turns.
    TWriterTurn(const QString& file, const QElapsedTimer& waited, int milliseconds)
    {
        m_descriptor = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        for (int pause = 1; m_descriptor >= 0 && ::flock(m_descriptor, LOCK_EX | LOCK_NB) != 0;
             pause = std::min(pause * 2, 10)) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || waited.elapsed() >= milliseconds) {
                ::close(m_descriptor);
                m_descriptor = -1;
                return;
            }
            QThread::msleep(pause);
        }
    }
    ~TWriterTurn()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor); // closing ends the turn
    }
    TWriterTurn(const TWriterTurn&) = delete;
    TWriterTurn& operator=(const TWriterTurn&) = delete;

private:
    int m_descriptor = -1;
};

} // namespace

bool TSqlConnection::BeginTransaction()
{
    if (!d->open)
        return d->Fail(QStringLiteral("La conexión no está abierta."));
    if (d->inTransaction)
        return d->Fail(QStringLiteral("La conexión ya tiene una transacción activa (the connection "
                                      "already has an active transaction)."));
    ++d->transactionNumber;
    if (d->params.engine == TSqlEngine::SQLite && !d->AttachAll())
        return false;
    QString error;
    if (d->params.engine != TSqlEngine::SQLite) {
        // The first statement's savepoint goes with the BEGIN.
        d->statementPoint = TSqlConnectionPrivate::TStatementPoint::None;
        if (!d->Exec(QStringLiteral("BEGIN; SAVEPOINT tv_statement"), &error))
            return d->Fail(error);
        d->inTransaction = true;
        d->statementPoint = TSqlConnectionPrivate::TStatementPoint::Clean;
        return true;
    }
    // Taking the write lock reads the file first: when another process holds the write lock
    // then, SQLite answers "locked" at once instead of waiting (waiting could deadlock), so the
    // whole begin is tried again until the busy time-out has passed.
    QElapsedTimer waited;
    waited.start();
    const TWriterTurn turn(d->File(d->params.database) + QStringLiteral(".turno"), waited,
                           d->params.busyTimeoutMs);
    for (int pause = 1;; pause = std::min(pause * 2, 5)) {
        if (!d->Exec(QStringLiteral("BEGIN"), &error))
            return d->Fail(error);
        if (d->TakeWriteLock(&error)) {
            d->inTransaction = true;
            return true;
        }
        d->Exec(QStringLiteral("ROLLBACK"));
        const bool locked = error.contains(QLatin1String("locked"), Qt::CaseInsensitive) ||
                            error.contains(QLatin1String("busy"), Qt::CaseInsensitive);
        if (!locked || waited.elapsed() >= d->params.busyTimeoutMs)
            return d->Fail(error);
        QThread::msleep(pause);
    }
}

bool TSqlConnection::Commit()
{
    if (!d->inTransaction)
        return d->Fail(QStringLiteral("No hay ninguna transacción activa."));
    return d->Pg() ? d->CommitPg() : d->CommitAlone();
}

// The COMMIT sent alone; a failed one may leave SQLite's transaction open, never PostgreSQL's.
bool TSqlConnectionPrivate::CommitAlone()
{
    QString error;
    const bool ok = Exec(QStringLiteral("COMMIT"), &error);
    return Committed(ok, !ok && EngineInTransaction(), error);
}

// The transaction's state once its COMMIT has been answered.
bool TSqlConnectionPrivate::Committed(bool ok, bool stillOpen, const QString& error)
{
    inTransaction = stillOpen;
    statementPoint = TStatementPoint::None;
    return ok ? true : Fail(error);
}

// Deferred constraints are checked while a failure still leaves the transaction open for a
// retry. A sound transaction sends its statement savepoint, the check and the COMMIT in one
// exchange: a check that fails stops the text there, and going back to the savepoint leaves
// the transaction as it was; a COMMIT that fails has ended it.
bool TSqlConnectionPrivate::CommitPg()
{
    PGconn* pg = PgConnection();
    QString error;
    if (statementTimeoutMs > 0 || !pg || PQtransactionStatus(pg) != PQTRANS_INTRANS) {
        const TSqlResult check = Run(QStringLiteral("SET CONSTRAINTS ALL IMMEDIATE"), {}, nullptr);
        return check.ok ? CommitAlone() : Fail(check.error);
    }
    const QString point = statementPoint == TStatementPoint::Clean ? QString()
                          : statementPoint == TStatementPoint::Dirty
                              ? QStringLiteral("RELEASE SAVEPOINT tv_statement; SAVEPOINT tv_statement; ")
                              : QStringLiteral("SAVEPOINT tv_statement; ");
    // libpq's own call: it answers the failure of any statement of the text (the driver, only
    // the first one's).
    ++exchanges;
    PGresult* res = PQexec(pg, (point + QStringLiteral("SET CONSTRAINTS ALL IMMEDIATE; COMMIT")).toUtf8().constData());
    const bool ok = PQresultStatus(res) == PGRES_COMMAND_OK;
    if (ok)
        PQclear(res);
    else
        error = PgFailure(pg, res).error;
    if (!ok && PQtransactionStatus(pg) == PQTRANS_INERROR) {
        statementPoint = TStatementPoint::Clean;
        if (!Exec(QStringLiteral("ROLLBACK TO SAVEPOINT tv_statement")))
            statementPoint = TStatementPoint::None;
        return Fail(error);
    }
    return Committed(ok, !ok && PQtransactionStatus(pg) == PQTRANS_INTRANS, error);
}

bool TSqlConnection::Rollback()
{
    if (!d->inTransaction)
        return d->Fail(QStringLiteral("No hay ninguna transacción activa."));
    QString error;
    const bool ok = d->Exec(QStringLiteral("ROLLBACK"), &error);
    d->inTransaction = false;
    d->statementPoint = TSqlConnectionPrivate::TStatementPoint::None;
    return ok ? true : d->Fail(error);
}

TSqlCatalogue& TSqlConnection::Catalogue()
{
    if (!d->catalogue)
        d->catalogue = TSqlCatalogue::Create(*this);
    return *d->catalogue;
}

int TSqlConnection::ColumnWidth(const QString& table, const QString& column)
{
    const QHash<QString, TSqlColumnInfo>* columns = d->TableColumns(table);
    if (!columns)
        return 0;
    const TSqlColumnInfo c = columns->value(column.toUpper());
    return c.type.contains(QLatin1String("char")) ? c.size : 0;
}

QString TSqlConnection::CutToColumnWidth(const QString& table, const QString& column, const QString& text)
{
    const int width = ColumnWidth(table, column);
    return width > 0 && text.size() > width ? text.left(width) : text;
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
    ++d->spellingsGeneration;
}

void TSqlConnection::ForgetTableDefinitions()
{
    d->ForgetTables();
}

void TSqlConnection::SetStatementTimeout(int milliseconds)
{
    d->statementTimeoutMs = qMax(0, milliseconds);
}

int TSqlConnection::StatementTimeout() const
{
    return d->statementTimeoutMs;
}

void TSqlConnection::SetStatementFailure(TStatementFailure failure)
{
    d->statementFailure = failure;
}

TStatementFailure TSqlConnection::StatementFailure() const
{
    return d->statementFailure;
}

qint64 TSqlConnection::TransactionNumber() const
{
    return d->transactionNumber;
}

bool TSqlConnection::TransactionLocksOwnDatabase() const
{
    return d->inTransaction && d->params.engine == TSqlEngine::SQLite;
}

qint64 TSqlConnection::Exchanges() const
{
    return d->exchanges;
}

namespace {
thread_local int statementsFailAlone = 0;
} // namespace

TStatementsFailAlone::TStatementsFailAlone()
{
    ++statementsFailAlone;
}

TStatementsFailAlone::~TStatementsFailAlone()
{
    --statementsFailAlone;
}

bool TStatementsFailAlone::Active()
{
    return statementsFailAlone > 0;
}
