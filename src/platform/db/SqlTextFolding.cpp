#include "platform/db/SqlTextFolding.h"

#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlEngineRules.h"
#include "platform/db/SqlServerObjects.h"
#include "platform/db/SqlTranslator.h"

#include <QCryptographicHash>
#include <QDateTime>

#include <algorithm>
#include <functional>

namespace
{

// Upper and lower accented vowels with their plain vowel; PostgreSQL's translate() gets the
// same two strings, so both engines fold alike whatever the server's locale does with lower().
const char16_t kAccented[] = u"ÁÀÂÄÉÈÊËÍÌÎÏÓÒÔÖÚÙÛÜáàâäéèêëíìîïóòôöúùûüÑÇ";
const char16_t kPlain[] = u"aaaaeeeeiiiioooouuuuaaaaeeeeiiiioooouuuuñç";

// The date style of every connection is ISO, whose text of a timestamp(0) this is; written with
// EXTRACT, which knows no session setting, so the function is truly immutable and inlined.
QString PostgresDateText()
{
    const auto part = [](const char* field, int width) {
        return QStringLiteral("lpad(CAST(CAST(floor(EXTRACT(%1 FROM p)) AS integer) AS text), %2, '0')")
            .arg(QLatin1String(field))
            .arg(width);
    };
    return QStringLiteral("SELECT ") + part("YEAR", 4) + " || '-' || " + part("MONTH", 2) +
           " || '-' || " + part("DAY", 2) + " || ' ' || " + part("HOUR", 2) + " || ':' || " +
           part("MINUTE", 2) + " || ':' || " + part("SECOND", 2);
}

// The folded expression in the engine's words: the translation of a statement that selects it
// from the table, without the statement around it.
QString NativeExpression(TSqlConnection& c, const QString& table, const QString& expression)
{
    const QString marca = QStringLiteral("tv_expresion_busqueda");
    const QString sql =
        c.Translator().Translate(QStringLiteral("SELECT ") + expression + " AS " + marca + " FROM " + table).sql;
    const int inicio = sql.indexOf(QLatin1Char(' ')) + 1;
    const int fin = sql.lastIndexOf(QStringLiteral(" AS ") + marca, -1, Qt::CaseInsensitive);
    return inicio > 0 && fin > inicio ? sql.mid(inicio, fin - inicio) : QString();
}

QString FirstValue(TSqlConnection& c, const QString& sql, const QVariantList& params = {})
{
    const TSqlResult r = c.ExecuteNative(sql, params);
    return r.ok && !r.rows.isEmpty() ? r.rows.first().value(0).toString() : QString();
}

// The schema holding pg_trgm, created in public when the database lacks it (a trusted
// extension: the database's owner may create it); empty when the server has none.
QString TrigramSchema(TSqlConnection& c)
{
    const QString pregunta = QStringLiteral(
        "SELECT n.nspname FROM pg_extension e JOIN pg_namespace n ON n.oid = e.extnamespace "
        "WHERE e.extname = 'pg_trgm'");
    QString schema = FirstValue(c, pregunta);
    if (schema.isEmpty()) {
        // Another session may create it at the same moment: ask again whatever this answers.
        c.ExecuteNative(QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm SCHEMA public"));
        schema = FirstValue(c, pregunta);
    }
    return schema;
}

} // namespace

QString SearchColumnText(const QString& column, bool isDateTime)
{
    const QString texto = isDateTime ? QString::fromLatin1(SqlTextFolding::kDateText) + '(' + column + ')'
                                     : QStringLiteral("CAST(") + column + QStringLiteral(" AS VARCHAR(MAX))");
    return QStringLiteral("ISNULL(") + texto + QStringLiteral(", '')");
}

QString FoldedSearchExpression(const QStringList& columnTexts)
{
    if (columnTexts.isEmpty())
        return {};
    return QString::fromLatin1(SqlTextFolding::kFunction) + QLatin1Char('(') +
           columnTexts.join(QStringLiteral(" + ' ' + ")) + QLatin1Char(')');
}

QString FoldedSearchIndexName(const QString& table, const QString& expression)
{
    const QByteArray huella =
        QCryptographicHash::hash(expression.toUtf8(), QCryptographicHash::Md5).toHex().left(12);
    return QStringLiteral("tvbusq_") + table.toLower().left(40) + QLatin1Char('_') + QString::fromLatin1(huella);
}

namespace
{
// PostgreSQL: whether the index of the schema is there and valid; when missing (or left
// unfinished by a build that was stopped), it is built on the table without blocking its
// writers, from the text that follows "ON table" which Keys gives (asked only then; empty: it
// cannot be built). Not on a view, nor inside a transaction, where such a build cannot run.
bool EnsurePostgresIndex(TSqlConnection& c, const QString& index, const QString& table,
                         const std::function<QString()>& Keys)
{
    const TSqlResult hay = c.ExecuteNative(
        QStringLiteral("SELECT i.indisvalid FROM pg_index i JOIN pg_class x ON x.oid = i.indexrelid "
                       "WHERE x.relname = ? AND x.relnamespace = CAST(current_schema() AS regnamespace)"),
        {index});
    if (!hay.ok)
        return false;
    if (!hay.rows.isEmpty() && hay.rows.first().value(0).toBool())
        return true;
    if (c.InTransaction())
        return false;
    if (!hay.rows.isEmpty())
        c.ExecuteNative(QStringLiteral("DROP INDEX CONCURRENTLY IF EXISTS ") + index);
    const QString tipo = FirstValue(
        c, QStringLiteral("SELECT relkind FROM pg_class WHERE relname = lower(?) AND "
                          "relnamespace = CAST(current_schema() AS regnamespace)"),
        {table});
    if (tipo != QLatin1String("r"))
        return false;
    const QString claves = Keys();
    return !claves.isEmpty() &&
           c.ExecuteNative(QStringLiteral("CREATE INDEX CONCURRENTLY IF NOT EXISTS %1 ON %2 %3").arg(index, table, claves))
               .ok;
}
} // namespace

bool EnsureFoldedSearchIndex(TSqlConnection& c, const QString& table, const QString& expression)
{
    if (c.Engine() != TSqlEngine::PostgreSQL || expression.isEmpty())
        return false;
    return EnsurePostgresIndex(c, FoldedSearchIndexName(table, expression), table, [&] {
        const QString nativa = NativeExpression(c, table, expression);
        const QString trigramas = nativa.isEmpty() ? QString() : TrigramSchema(c);
        return trigramas.isEmpty() ? QString()
                                   : QStringLiteral("USING gin ((%1) %2.gin_trgm_ops)").arg(nativa, trigramas);
    });
}

QString LowerCaseText(const QString& column) { return QStringLiteral("LOWER(CAST(%1 AS TEXT))").arg(column); }

QString LowerCaseTextAsciiFirst(const QString& column)
{
    const QString texto = QStringLiteral("CAST(") + column + QStringLiteral(" AS TEXT)");
    return QStringLiteral("(CASE WHEN OCTET_LENGTH(") + texto + QStringLiteral(") = CHAR_LENGTH(") + texto +
           QStringLiteral(") THEN LOWER(") + texto + QStringLiteral(" COLLATE ucs_basic) ELSE ") +
           LowerCaseText(column) + QStringLiteral(" END COLLATE \"default\")");
}

QString AsciiFoldProbe()
{
    return QStringLiteral("current_setting('server_encoding') = 'UTF8' AND "
                          "LOWER('ABCDEFGHIJKLMNOPQRSTUVWXYZ') = 'abcdefghijklmnopqrstuvwxyz'");
}

QString LowerCaseIndexName(const QString& table, const QString& column)
{
    return QStringLiteral("tvmin_") + table.toLower().left(30) + QLatin1Char('_') + column.toLower().left(30);
}

bool EnsureLowerCaseIndex(TSqlConnection& c, const QString& table, const QString& column, const QStringList& fields)
{
    if (c.Engine() != TSqlEngine::PostgreSQL)
        return false;
    return EnsurePostgresIndex(c, LowerCaseIndexName(table, column), table, [&] {
        const QString clave = NativeExpression(c, table, LowerCaseText(column));
        if (clave.isEmpty())
            return QString();
        // The key written as the translation writes it in a statement, so that the server
        // reads the index for it; the other fields as the table's own indexes order them.
        QStringList claves{QLatin1Char('(') + clave + QLatin1Char(')')};
        const QVector<TSqlColumnInfo> columnas = c.Catalogue().Columns(table);
        for (const QString& f : fields) {
            const auto it = std::find_if(columnas.cbegin(), columnas.cend(), [&](const TSqlColumnInfo& k) {
                return k.name.compare(f, Qt::CaseInsensitive) == 0;
            });
            if (it == columnas.cend())
                return QString();
            claves << f.toLower() + (it->nullable ? QStringLiteral(" NULLS FIRST") : QString());
        }
        return QLatin1Char('(') + claves.join(QStringLiteral(", ")) + QLatin1Char(')');
    });
}

QString FoldSearchText(const QString& text)
{
    static const QString accented = QString::fromUtf16(kAccented);
    static const QString plain = QString::fromUtf16(kPlain);
    QString folded = SqlEngineRules::Lower(text);
    for (QChar& c : folded) {
        const int i = accented.indexOf(c);
        if (i >= 0)
            c = plain.at(i);
    }
    return folded;
}

void RegisterSearchFolding(TSqlServerObjects& objects)
{
    // translate() looks each character up in the whole list of accented letters (about 20 µs
    // for a row of a few columns): a search's index hands every row it finds back to be checked
    // against this expression, so a text with no letter beyond ASCII, which holds none of them,
    // is only lowered, with the same result.
    const QString body = QStringLiteral("SELECT CASE WHEN p !~ '[^\\x01-\\x7f]' THEN lower(p)"
                                        " ELSE translate(lower(p), '%1', '%2') END")
                             .arg(QString::fromUtf16(kAccented), QString::fromUtf16(kPlain));
    TSqlServerFunction f = SqlScalarFunction(
        QString::fromLatin1(SqlTextFolding::kFunction), 1,
        [](TSqlFunctionCall& call) {
            const QVariant v = call.args.value(0);
            return v.isNull() ? QVariant() : QVariant(FoldSearchText(v.toString()));
        },
        QStringLiteral("(p text) RETURNS text"), body, QStringLiteral("sql"),
        QStringLiteral("IMMUTABLE"));
    // It reads no table: inlined into each search, not called once per row.
    f.pgFixedSearchPath = false;
    objects.Add(std::move(f));
    // SQLite keeps a date-time as this very text: the value as stored.
    TSqlServerFunction fecha = SqlScalarFunction(
        QString::fromLatin1(SqlTextFolding::kDateText), 1,
        [](TSqlFunctionCall& call) {
            const QVariant v = call.args.value(0);
            if (v.isNull())
                return QVariant();
            if (v.typeId() == QMetaType::QDateTime)
                return QVariant(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            return QVariant(v.toString());
        },
        QStringLiteral("(p timestamp) RETURNS text"), PostgresDateText(), QStringLiteral("sql"),
        QStringLiteral("IMMUTABLE"));
    fecha.pgFixedSearchPath = false;
    objects.Add(std::move(fecha));
}
