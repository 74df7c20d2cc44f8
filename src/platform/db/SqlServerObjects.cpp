/*
 * Holds the registry of server functions, writes the SQL that installs them on PostgreSQL, and
 * defines the standard ones. The first call to Instance() builds the registry and fills it with
 * the standard functions; later additions go through Add, which also replaces. Each standard
 * function that has a PostgreSQL body states its rule twice, in C++ and in SQL, so a change to one
 * side has to be made in the other. The C++ rules get their arguments as variants and share the
 * date and number helpers defined here.
 */
#include "platform/db/SqlServerObjects.h"
#include "platform/db/SqlSeriesRange.h"

#include "platform/db/SqlTextFolding.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QHash>

// The body goes between $tv$ marks, so quotes inside it need no doubling, but it must not contain
// that mark itself. All seven values are filled in by one arg() call, which does not look for
// place markers in the text it inserts, so a percent sign in a body stays as written.
QString TSqlServerFunction::PostgresDefinition(const QString& schema) const
{
    // The company schema comes first so that its tables are found before others of the same name;
    // public stays behind it for shared types and functions.
    const QString camino =
        pgFixedSearchPath ? QStringLiteral("SET search_path = %1, public ").arg(schema) : QString();
    return QStringLiteral("CREATE OR REPLACE FUNCTION %1.%2%3 LANGUAGE %4 %5 %6AS $tv$%7$tv$")
        .arg(schema, name.toLower(), pgSignature, pgLanguage, pgVolatility, camino, pgBody);
}

// The statements are to be run in the order given: the view selects from the function, so that
// must exist first, and the comment with the fingerprint comes last, once there is a definition
// for it to describe.
QStringList TSqlServerFunction::PostgresStatements(const QString& schema) const
{
    const QString n = name.toLower();
    QStringList out{PostgresDefinition(schema)};
    // A relation and a function may share a name: the view is the function's rows.
    if (kind == TSqlServerObjectKind::View)
        out << QStringLiteral("CREATE OR REPLACE VIEW %1.%2 AS SELECT * FROM %1.%2()").arg(schema, n);
    out << QStringLiteral("COMMENT ON FUNCTION %1.%2 IS '%3'").arg(schema, n, Fingerprint());
    return out;
}

QString TSqlServerFunction::Fingerprint() const
{
    // Only these fields and the two marks below are hashed. A new field that alters the installed
    // definition has to be added here, or a change in it would leave the fingerprint the same and
    // look already installed.
    QString text = pgSignature + '|' + pgLanguage + '|' + pgVolatility + '|' + pgBody;
    if (!pgFixedSearchPath)
        text += QStringLiteral("|inline");
    if (kind == TSqlServerObjectKind::View)
        text += QStringLiteral("|view");
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex().left(16));
}

TSqlServerObjects& TSqlServerObjects::Instance()
{
    static TSqlServerObjects objects;
    return objects;
}

// The registry passes itself on because Instance() is still building its static object at this
// point; a registration that called Instance() again would re-enter that initialisation.
TSqlServerObjects::TSqlServerObjects() { RegisterStandardServerFunctions(*this); }

void TSqlServerObjects::Add(TSqlServerFunction f)
{
    // Raised for a replacement as well as for a new object: a replaced object keeps its address,
    // so the number is what shows that something changed.
    ++m_generation;
    for (auto& o : m_objects) {
        if (o->name.compare(f.name, Qt::CaseInsensitive) == 0) {
            *o = std::move(f); // the address stays: SQLite connections hold it
            return;
        }
    }
    // Each object has its own allocation, so when the vector grows only the owning pointers move
    // and the addresses given out by Find and All stay valid.
    m_objects.push_back(std::make_unique<TSqlServerFunction>(std::move(f)));
}

// Ignores case as Add does, so names that differ only in case are one object. Answers null for an
// unknown name; the registry keeps ownership of what it returns.
const TSqlServerFunction* TSqlServerObjects::Find(const QString& name) const
{
    for (const auto& o : m_objects)
        if (o->name.compare(name, Qt::CaseInsensitive) == 0)
            return o.get();
    return nullptr;
}

std::vector<const TSqlServerFunction*> TSqlServerObjects::All() const
{
    std::vector<const TSqlServerFunction*> all;
    for (const auto& o : m_objects)
        all.push_back(o.get());
    return all;
}

QDateTime EmptyDateTime() { return QDateTime(QDate(1899, 12, 30), QTime(0, 0, 0)); }

QDateTime SqlDateTimeArgument(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().startOfDay();
    // Any other type, a plain number included, is not read as a date and gives an invalid
    // date-time.
    if (value.isNull() || value.typeId() != QMetaType::QString)
        return {};
    // A text read as local time asks the C library for the time zone, which checks the zone
    // file on every call: each text is read once per thread (the rows of a run share few dates).
    thread_local QHash<QString, QDateTime> leidas;
    // The untrimmed text is the key, so a repeated value is found without being trimmed or parsed.
    const QString stored = value.toString();
    const auto it = leidas.constFind(stored);
    if (it != leidas.constEnd())
        return *it;
    const QString text = stored.trimmed();
    QDateTime read;
    // A format must match the whole text, so "2024-03-05" fails the first four and is read by the
    // last one, at midnight. When none fits, read stays invalid.
    for (const char* format : {"yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd hh:mm:ss.zzz", "yyyy-MM-ddThh:mm:ss",
                               "yyyy-MM-dd hh:mm", "yyyy-MM-dd"}) {
        read = QDateTime::fromString(text, QLatin1String(format));
        if (read.isValid())
            break;
    }
    // Bounds the memory of each thread: the whole table is dropped at 4096 texts and fills again
    // from the rows that follow.
    if (leidas.size() >= 4096)
        leidas.clear();
    // Invalid readings are kept too, so a text that is no date goes through the five formats only
    // once while it stays in the table.
    leidas.insert(stored, read);
    return read;
}

// Rounds to 10 decimals and then strips: 1234.5 becomes "1234.5000000000" and then "1234.5", and 7
// becomes "7." and then "7". Zeros are stripped only after a decimal point, so those of a whole
// number stay.
QString SqlNumberText(double value)
{
    QString text = QString::number(value, 'f', 10);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // A tiny negative such as -0.00000000001 rounds to "-0.0000000000" and strips down to "-0".
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

namespace {

// The ends of a series' range (SqlSeriesRange.h, the code cut to the digit count), for
// PostgreSQL's functions; SQLite runs the C++ rule itself.
const char* kSerieDesdeBody =
    "SELECT left(p_codigo::text || '000000000', "
    "CASE WHEN p_digitos BETWEEN 4 AND 9 THEN p_digitos ELSE 9 END)::bigint";
// Nine fill digits are enough for the largest count, and left() drops the surplus: code 12 with 5
// digits makes 12999999999, cut to 12999.
const char* kSerieHastaBody =
    "SELECT left(p_codigo::text || '999999999', "
    "CASE WHEN p_digitos BETWEEN 4 AND 9 THEN p_digitos ELSE 9 END)::bigint";

// The series of a document number (SeriesOfNumber, SqlSeriesRange.h).
QVariant GetSerie(TSqlFunctionCall& call)
{
    if (call.args.value(0).isNull())
        return 0;
    bool ok = false;
    const qlonglong number = call.args.value(0).toString().trimmed().toLongLong(&ok);
    if (!ok)
        return 0;
    QList<TSeriesRow> series;
    // Table() names the database the function was called in, so the series read are that
    // company's. The table is read again at every call.
    for (const auto& row : call.Rows("SELECT Codigo, NumeroDigitos, Funcion FROM " + call.Table("SERIE")))
        series << TSeriesRow{row.value(0).toLongLong(), row.value(1).toInt(), row.value(2).toString()};
    return SeriesOfNumber(series, number, call.args.value(1).toString().trimmed());
}

// The loop makes the same choice as SeriesOfNumber: longest code first, then the lowest. The name
// serie carries no schema and is resolved through the function's fixed search_path.
const char* kGetSerieBody = R"(
DECLARE
    r record;
    best bigint := 0;
    best_len integer := -1;
    c text;
BEGIN
    IF p_numero IS NULL THEN
        RETURN 0;
    END IF;
    FOR r IN SELECT Codigo, NumeroDigitos, Funcion FROM serie LOOP
        c := r.Codigo::text;
        IF p_numero BETWEEN tv_seriedesde(r.Codigo, r.NumeroDigitos) AND tv_seriehasta(r.Codigo, r.NumeroDigitos)
           AND (coalesce(p_funcion, '') = '' OR coalesce(r.Funcion::text, '') = ''
                OR lower(left(r.Funcion::text, length(p_funcion))) = lower(p_funcion))
           AND (length(c) > best_len OR (length(c) = best_len AND r.Codigo < best)) THEN
            best := r.Codigo;
            best_len := length(c);
        END IF;
    END LOOP;
    RETURN best;
END
)";

// Element `index` (from 0) of the text cut at the separator ("|" when empty); empty when there
// is no such element.
QVariant GetToken(TSqlFunctionCall& call)
{
    // NULL text answers NULL, whereas a missing element of a real text answers an empty string.
    if (call.args.value(1).isNull())
        return QVariant();
    const int index = call.args.value(0).toInt();
    QString separator = call.args.value(2).toString();
    if (separator.isEmpty())
        separator = QStringLiteral("|");
    // Empty parts are kept and counted: in "a||c" element 1 is empty and element 2 is "c".
    const QStringList parts = call.args.value(1).toString().split(separator);
    return index >= 0 && index < parts.size() ? parts[index] : QString();
}

// PostgreSQL arrays count from 1, hence the + 1. A subscript past the end gives NULL, which
// coalesce turns into the empty string.
const char* kGetTokenBody = R"(
SELECT CASE WHEN p_texto IS NULL THEN NULL
            WHEN p_indice < 0 THEN ''
            ELSE coalesce((string_to_array(p_texto,
                     CASE WHEN coalesce(p_separador, '') = '' THEN '|' ELSE p_separador END))[p_indice + 1], '')
       END
)";

// The server's ISNUMERIC, for SQLite (PostgreSQL gets an expression from the translator).
QVariant IsNumeric(TSqlFunctionCall& call)
{
    const QVariant v = call.args.value(0);
    if (v.isNull())
        return 0;
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double)
        return 1;
    bool ok = false;
    const QString text = v.toString().trimmed();
    text.toDouble(&ok);
    return ok && !text.contains(QLatin1String("inf"), Qt::CaseInsensitive) &&
                   !text.contains(QLatin1String("nan"), Qt::CaseInsensitive)
               ? 1
               : 0;
}

// The date of the first argument at the time of day of the second (Hora columns hold a time
// on the empty date); no date gives NULL, no time midnight.
QVariant MergeFechaYHora(TSqlFunctionCall& call)
{
    const QDateTime date = SqlDateTimeArgument(call.args.value(0));
    if (!date.isValid())
        return QVariant();
    const QDateTime time = SqlDateTimeArgument(call.args.value(1));
    // A date of 2024-03-05 with an hour stored as 1899-12-30 14:30:00 gives 2024-03-05 14:30:00;
    // the day of the second argument is ignored.
    return QDateTime(date.date(), time.isValid() ? time.time() : QTime(0, 0));
}

} // namespace

TSqlServerFunction SqlScalarFunction(const QString& name, int argCount,
                                     std::function<QVariant(TSqlFunctionCall&)> rule,
                                     const QString& pgSignature, const QString& pgBody,
                                     const QString& pgLanguage, const QString& pgVolatility)
{
    // The kind stays Scalar and the search_path stays fixed by default; a function that reads no
    // table changes the latter afterwards.
    TSqlServerFunction f;
    f.name = name;
    f.argCount = argCount;
    f.rule = std::move(rule);
    f.pgSignature = pgSignature;
    f.pgBody = pgBody;
    f.pgLanguage = pgLanguage;
    f.pgVolatility = pgVolatility;
    return f;
}

void RegisterStandardServerFunctions(TSqlServerObjects& objects)
{
    const QString sql = QStringLiteral("sql"), immutable = QStringLiteral("IMMUTABLE");
    // The "sql" functions here read no table: without a fixed search_path PostgreSQL inlines them
    // into the calling statement instead of calling each with its own settings (the sales totals
    // write their 24 figures through tv_numerotexto, the series look-up tests every series).
    const auto inlined = [](TSqlServerFunction f) {
        // Changes its own copy. The setting is part of the fingerprint, so switching it makes the
        // function count as a changed definition.
        f.pgFixedSearchPath = false;
        return f;
    };
    const auto rangeEnd = [](bool from) {
        // Captured by value, because the rule is kept in the registry long after this function has
        // returned.
        return [from](TSqlFunctionCall& call) -> QVariant {
            if (call.args.value(0).isNull())
                return QVariant();
            // The default cuts a long code, as left() does in the SQL bodies. A NULL digit count
            // becomes 0 here and so numbers with 9, which is also where the SQL CASE ends up.
            const TSeriesRange r = SeriesRange(call.args.value(0).toLongLong(), call.args.value(1).toInt());
            return from ? r.from : r.to;
        };
    };
    objects.Add(inlined(SqlScalarFunction(QStringLiteral("tv_seriedesde"), 2, rangeEnd(true),
                                          QStringLiteral("(p_codigo bigint, p_digitos integer) RETURNS bigint"),
                                          QString::fromUtf8(kSerieDesdeBody), sql, immutable)));
    objects.Add(inlined(SqlScalarFunction(QStringLiteral("tv_seriehasta"), 2, rangeEnd(false),
                                          QStringLiteral("(p_codigo bigint, p_digitos integer) RETURNS bigint"),
                                          QString::fromUtf8(kSerieHastaBody), sql, immutable)));
    // Not inlined: it reads the series table and needs the search_path of its own schema. It takes
    // the default language and volatility, plpgsql and STABLE.
    objects.Add(SqlScalarFunction(QStringLiteral("fnTelvan_GetSerie"), 2, GetSerie,
                                  QStringLiteral("(p_numero bigint, p_funcion text) RETURNS integer"),
                                  QString::fromUtf8(kGetSerieBody)));
    objects.Add(inlined(SqlScalarFunction(
        QStringLiteral("fnTelvan_GetToken"), 3, GetToken,
        QStringLiteral("(p_indice integer, p_texto text, p_separador text) RETURNS text"),
        QString::fromUtf8(kGetTokenBody), sql, immutable)));
    // The literal in the SQL body has to stay equal to EmptyDateTime(), or the two engines would
    // disagree on the empty date.
    objects.Add(inlined(SqlScalarFunction(
        QStringLiteral("fnTelvan_MinDATETIME"), 0, [](TSqlFunctionCall&) { return QVariant(EmptyDateTime()); },
        QStringLiteral("() RETURNS timestamp(0)"), QStringLiteral("SELECT TIMESTAMP '1899-12-30 00:00:00'"), sql,
        immutable)));
    objects.Add(inlined(SqlScalarFunction(
        QStringLiteral("fnTelvan_MergeFechaYHora"), 2, MergeFechaYHora,
        QStringLiteral("(p_fecha timestamp, p_hora timestamp) RETURNS timestamp(0)"),
        QStringLiteral("SELECT (p_fecha::date + coalesce(p_hora::time, TIME '00:00'))::timestamp(0)"), sql,
        immutable)));
    // round(..., 10) leaves exactly ten decimals, so the inner rtrim stops at the point at the
    // latest: 100 becomes 100.0000000000, then "100." and then "100", the text SqlNumberText
    // writes.
    objects.Add(inlined(SqlScalarFunction(
        QStringLiteral("tv_numerotexto"), 1,
        [](TSqlFunctionCall& call) {
            const QVariant v = call.args.value(0);
            return v.isNull() ? QVariant() : QVariant(SqlNumberText(v.toDouble()));
        },
        QStringLiteral("(p double precision) RETURNS text"),
        QStringLiteral("SELECT CASE WHEN p IS NULL THEN NULL "
                       "ELSE CASE WHEN round(p::numeric, 10) = 0 THEN '0' "
                       "ELSE rtrim(rtrim(round(p::numeric, 10)::text, '0'), '.') END END"),
        sql, immutable)));
    // SQLite only: no PostgreSQL signature (the translator writes PostgreSQL's own expression).
    objects.Add(SqlScalarFunction(QStringLiteral("tv_isnumeric"), 1, IsNumeric, QString(), QString()));
    RegisterSearchFolding(objects);
}
