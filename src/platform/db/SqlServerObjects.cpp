#include "platform/db/SqlServerObjects.h"

#include <QCryptographicHash>
#include <QDateTime>

QString TSqlServerFunction::PostgresDefinition(const QString& schema) const
{
    return QStringLiteral("CREATE OR REPLACE FUNCTION %1.%2%3 LANGUAGE %4 %5 "
                          "SET search_path = %1, public AS $tv$%6$tv$")
        .arg(schema, name.toLower(), pgSignature, pgLanguage, pgVolatility, pgBody);
}

QString TSqlServerFunction::Fingerprint() const
{
    const QByteArray text = (pgSignature + '|' + pgLanguage + '|' + pgVolatility + '|' + pgBody).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex().left(16));
}

TSqlServerObjects& TSqlServerObjects::Instance()
{
    static TSqlServerObjects objects;
    return objects;
}

TSqlServerObjects::TSqlServerObjects() { RegisterStandardServerFunctions(*this); }

void TSqlServerObjects::Add(TSqlServerFunction f)
{
    ++m_generation;
    for (auto& o : m_objects) {
        if (o->name.compare(f.name, Qt::CaseInsensitive) == 0) {
            *o = std::move(f); // the address stays: SQLite connections hold it
            return;
        }
    }
    m_objects.push_back(std::make_unique<TSqlServerFunction>(std::move(f)));
}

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

namespace {

// The range of document numbers of a series: the code's first D digits followed by zeros up
// to nines, D being the series' digit count when it lies between 4 and 9, else 9.
struct TSerieRange {
    qlonglong min = 0, max = 0;
};
TSerieRange SerieRange(qlonglong code, int digits)
{
    const int d = digits >= 4 && digits <= 9 ? digits : 9;
    const QString c = QString::number(code);
    return {(c + QStringLiteral("000000000")).left(d).toLongLong(),
            (c + QStringLiteral("999999999")).left(d).toLongLong()};
}

// The series of a document number: the series whose range holds it and whose function begins
// with the asked function (an empty function, asked or stored, matches any); when several do,
// the one with the longest code.
QVariant GetSerie(TSqlFunctionCall& call)
{
    if (call.args.value(0).isNull())
        return 0;
    bool ok = false;
    const qlonglong number = call.args.value(0).toString().trimmed().toLongLong(&ok);
    if (!ok)
        return 0;
    const QString function = call.args.value(1).toString().trimmed();
    qlonglong best = 0;
    int bestLength = -1;
    const auto rows =
        call.Rows("SELECT Codigo, NumeroDigitos, Funcion FROM " + call.Table("SERIE"));
    for (const auto& row : rows) {
        const qlonglong code = row.value(0).toLongLong();
        const TSerieRange range = SerieRange(code, row.value(1).toInt());
        const QString stored = row.value(2).toString();
        const bool functionOk = function.isEmpty() || stored.isEmpty() ||
                                stored.startsWith(function, Qt::CaseInsensitive);
        if (number < range.min || number > range.max || !functionOk)
            continue;
        const int length = QString::number(code).size();
        if (length > bestLength || (length == bestLength && code < best)) {
            best = code;
            bestLength = length;
        }
    }
    return best;
}

const char* kGetSerieBody = R"(
DECLARE
    r record;
    best bigint := 0;
    best_len integer := -1;
    d integer;
    c text;
BEGIN
    IF p_numero IS NULL THEN
        RETURN 0;
    END IF;
    FOR r IN SELECT Codigo, NumeroDigitos, Funcion FROM serie LOOP
        d := CASE WHEN r.NumeroDigitos BETWEEN 4 AND 9 THEN r.NumeroDigitos ELSE 9 END;
        c := r.Codigo::text;
        IF p_numero BETWEEN left(c || '000000000', d)::bigint AND left(c || '999999999', d)::bigint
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
    if (call.args.value(1).isNull())
        return QVariant();
    const int index = call.args.value(0).toInt();
    QString separator = call.args.value(2).toString();
    if (separator.isEmpty())
        separator = QStringLiteral("|");
    const QStringList parts = call.args.value(1).toString().split(separator);
    return index >= 0 && index < parts.size() ? parts[index] : QString();
}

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

} // namespace

void RegisterStandardServerFunctions(TSqlServerObjects& objects)
{
    TSqlServerFunction serie;
    serie.name = QStringLiteral("fnTelvan_GetSerie");
    serie.argCount = 2;
    serie.rule = GetSerie;
    serie.pgSignature = QStringLiteral("(p_numero bigint, p_funcion text) RETURNS integer");
    serie.pgBody = QString::fromUtf8(kGetSerieBody);
    objects.Add(serie);

    TSqlServerFunction token;
    token.name = QStringLiteral("fnTelvan_GetToken");
    token.argCount = 3;
    token.rule = GetToken;
    token.pgSignature =
        QStringLiteral("(p_indice integer, p_texto text, p_separador text) RETURNS text");
    token.pgLanguage = QStringLiteral("sql");
    token.pgVolatility = QStringLiteral("IMMUTABLE");
    token.pgBody = QString::fromUtf8(kGetTokenBody);
    objects.Add(token);

    TSqlServerFunction minDate;
    minDate.name = QStringLiteral("fnTelvan_MinDATETIME");
    minDate.argCount = 0;
    minDate.rule = [](TSqlFunctionCall&) { return QVariant(EmptyDateTime()); };
    minDate.pgSignature = QStringLiteral("() RETURNS timestamp(0)");
    minDate.pgLanguage = QStringLiteral("sql");
    minDate.pgVolatility = QStringLiteral("IMMUTABLE");
    minDate.pgBody = QStringLiteral("SELECT TIMESTAMP '1899-12-30 00:00:00'");
    objects.Add(minDate);

    TSqlServerFunction isNumeric; // SQLite only: no PostgreSQL signature
    isNumeric.name = QStringLiteral("tv_isnumeric");
    isNumeric.argCount = 1;
    isNumeric.rule = IsNumeric;
    objects.Add(isNumeric);
}
