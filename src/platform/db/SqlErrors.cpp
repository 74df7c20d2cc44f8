/*
 * Turns a failure reported by SQLite or PostgreSQL into either a message holding the words callers
 * test for, or a category they can branch on. The two public entry points trim the engine's text
 * and pass it with the code to a helper for the engine in use. The message path for SQLite looks
 * mainly at the text, while the PostgreSQL paths and both category paths look at the code first
 * and at the text only to settle what the code leaves open. The two paths do not call each other
 * and hold their own tests, so a newly supported failure usually needs adding to both.
 */
#include "platform/db/SqlErrors.h"

#include <QHash>
#include <QRegularExpression>
#include <sqlite3.h>

namespace {

// Gives an engine's name the letter case of the statement. Only the last dotted part is compared,
// so spellings must be bare names: "main.clientes" with "Clientes" listed gives "Clientes", and
// "dbo.clientes" gives "dbo.Clientes". The first match wins; without one the name comes back, less
// any "main." prefix.
QString Spelled(QString name, const QStringList& spellings)
{
    if (name.startsWith(QLatin1String("main."), Qt::CaseInsensitive))
        name = name.mid(5);
    const QString bare = name.section('.', -1);
    for (const QString& s : spellings)
        if (s.compare(bare, Qt::CaseInsensitive) == 0)
            return name.left(name.size() - bare.size()) + s;
    return name;
}

// The pattern needs the wanted part as its first group. An empty result means no match, which the
// SQLite branch uses to go on to its next test.
QString Captured(const QString& text, const char* pattern)
{
    const QRegularExpression re(QString::fromLatin1(pattern));
    const auto m = re.match(text);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString PrimaryKey(const QString& text)
{
    return QStringLiteral("Infracción de la restricción PRIMARY KEY: no se puede insertar una "
                          "clave duplicada. ") +
           text;
}
QString MissingObject(const QString& name, const QString& text)
{
    // The two-argument arg() fills both places in one pass, so a "%1" or "%2" inside the name or
    // the engine's text is left as it is. Chained arg() calls would replace it.
    return QStringLiteral("El nombre de objeto '%1' no es válido. %2").arg(name, text);
}
QString MissingColumn(const QString& name, const QString& text)
{
    return QStringLiteral("El nombre de columna '%1' no es válido. %2").arg(name, text);
}
QString Truncated(const QString& text)
{
    return QStringLiteral("String or binary data would be truncated. ") + text;
}
// Looks for the prefix anywhere in the text, so it means something only once the failure is known
// to be a CHECK one. The literal has to stay equal to kWidthCheckPrefix in SqlEngineRules.h.
bool IsWidthCheck(const QString& text)
{
    return text.contains(QLatin1String("tv_len_"), Qt::CaseInsensitive);
}
QString Timeout(const QString& text)
{
    return QStringLiteral("Tiempo de espera agotado (Timeout expired). ") + text;
}
QString Deadlock(const QString& text)
{
    return QStringLiteral("A deadlock was detected: la transacción ha sido elegida como víctima "
                          "del interbloqueo. ") +
           text;
}

QString NormaliseSqlite(const QString& code, const QString& text, const QStringList& spellings)
{
    // The low byte of an extended code is its primary code: 517 & 0xff is 5, SQLITE_BUSY. An empty
    // or non-numeric code becomes 0, which leaves the decision to the text tests.
    const int primary = code.toInt() & 0xff;
    if (text.contains(QLatin1String("UNIQUE constraint failed")) ||
        text.contains(QLatin1String("PRIMARY KEY must be unique")))
        return PrimaryKey(text);
    if (text.contains(QLatin1String("CHECK constraint failed")) && IsWidthCheck(text))
        return Truncated(text);
    // The capture runs to the next white space, so "no such table: main.clientes" yields
    // "main.clientes", which Spelled then shortens.
    QString name = Captured(text, "no such table: ([^\\s]+)");
    if (!name.isEmpty())
        return MissingObject(Spelled(name, spellings), text);
    // One pattern reads both messages, with the alternatives in a non-capturing group so that the
    // name stays group 1; the test inside then tells a function from a column.
    name = Captured(text, "no such (?:column|function): ([^\\s]+)");
    if (!name.isEmpty()) {
        if (text.contains(QLatin1String("no such function")))
            return QStringLiteral("'%1' no es un nombre de función reconocido. %2")
                .arg(Spelled(name, spellings), text);
        return MissingColumn(Spelled(name, spellings), text);
    }
    // SQLITE_INTERRUPT: only the statement time-out's deadline interrupts a statement.
    if (primary == 5 || primary == 6 || primary == 9 ||
        text.contains(QLatin1String("database is locked")) || text == QLatin1String("interrupted"))
        return Timeout(text);
    // SQLITE_NOTADB and SQLITE_CORRUPT: the file is no database, or a damaged one.
    if (primary == 26 || text.contains(QLatin1String("file is not a database")))
        return QStringLiteral("La base de datos está dañada o no es una base de datos. ") + text;
    if (primary == 11 || text.contains(QLatin1String("database disk image is malformed")))
        return QStringLiteral("La base de datos está dañada. ") + text;
    return text;
}

// The SQLSTATE alone picks the branch, except for a CHECK failure (23514), which also needs the
// width prefix. An empty or unlisted code leaves the text without added words.
QString NormalisePostgres(const QString& code, const QString& text, const QStringList& spellings)
{
    if (code == QLatin1String("23505"))
        return PrimaryKey(text);
    if (code == QLatin1String("22001") || (code == QLatin1String("23514") && IsWidthCheck(text)))
        return Truncated(text);
    if (code == QLatin1String("42P01"))
        return MissingObject(Spelled(Captured(text, "relation \"([^\"]+)\""), spellings), text);
    if (code == QLatin1String("42703")) {
        // The quotes are optional because PostgreSQL quotes a plain column name but writes a
        // qualified one bare, as in: column c.nombre does not exist. That gives "c.nombre", and
        // Spelled changes only the part after the dot.
        QString name = Captured(text, "column \"?([^\"\\s]+)\"? does not exist");
        return MissingColumn(Spelled(name, spellings), text);
    }
    // The capture stops at the opening parenthesis, leaving the argument types out of the name.
    if (code == QLatin1String("42883"))
        return QStringLiteral("'%1' no es un nombre de función reconocido. %2")
            .arg(Spelled(Captured(text, "function ([^\\s(]+)"), spellings), text);
    if (code == QLatin1String("40P01"))
        return Deadlock(text);
    if (code == QLatin1String("57014") || code == QLatin1String("55P03"))
        return Timeout(text);
    if (code == QLatin1String("28P01") || code == QLatin1String("28000"))
        return TSqlErrorNormaliser::LoginFailed(Captured(text, "user \"([^\"]+)\""), text);
    return text;
}

// SQLite's extended result codes (the connection asks for them); a primary code alone (an
// older handle) falls back to the engine's own opening words.
TSqlErrorCategory CategoriseSqlite(const QString& code, const QString& text)
{
    const int extended = code.toInt();
    const int primary = extended & 0xff;
    // Exact extended codes are tried first, as they name the kind of constraint. Anything else
    // goes on to the primary code, so 266 (a read error) is handled as 10, SQLITE_IOERR.
    switch (extended) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
        return TSqlErrorCategory::DuplicateKey;
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        return TSqlErrorCategory::ForeignKey;
    case SQLITE_CONSTRAINT_NOTNULL:
        return TSqlErrorCategory::NotNull;
    case SQLITE_CONSTRAINT_CHECK:
        // The layer's width checks ("tv_len_<column>") stand for the server's column widths.
        return IsWidthCheck(text) ? TSqlErrorCategory::Truncation : TSqlErrorCategory::Other;
    default:
        break;
    }
    switch (primary) {
    // Reached by a bare 19 or a constraint kind not listed above. The words must open the message,
    // so the same words later on, perhaps inside a value, do not count.
    case SQLITE_CONSTRAINT:
        if (text.startsWith(QLatin1String("UNIQUE constraint failed")) ||
            text.startsWith(QLatin1String("PRIMARY KEY must be unique")))
            return TSqlErrorCategory::DuplicateKey;
        if (text.startsWith(QLatin1String("FOREIGN KEY constraint failed")))
            return TSqlErrorCategory::ForeignKey;
        if (text.startsWith(QLatin1String("NOT NULL constraint failed")))
            return TSqlErrorCategory::NotNull;
        if (text.startsWith(QLatin1String("CHECK constraint failed")) && IsWidthCheck(text))
            return TSqlErrorCategory::Truncation;
        return TSqlErrorCategory::Other;
    case SQLITE_TOOBIG:
        return TSqlErrorCategory::Truncation;
    // SQLITE_INTERRUPT: only the statement time-out's deadline interrupts a statement.
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_INTERRUPT:
        return TSqlErrorCategory::Busy;
    // The database file is SQLite's server: one that can no longer be opened or read is lost.
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
        return TSqlErrorCategory::ConnectionLost;
    // A missing table or column also comes with this code and ends as Other.
    case SQLITE_ERROR:
        // The generic code: the engine's parser ends its message with these words.
        if (text.endsWith(QLatin1String("syntax error")) ||
            text.startsWith(QLatin1String("incomplete input")))
            return TSqlErrorCategory::Syntax;
        return TSqlErrorCategory::Other;
    default:
        return TSqlErrorCategory::Other;
    }
}

// PostgreSQL's SQLSTATE; a failure without one is the client library's own, which has no
// other way to say the server went away.
TSqlErrorCategory CategorisePostgres(const QString& code, const QString& text)
{
    // Built once, on the first call. It holds only codes that decide by themselves; those needing
    // the text or a prefix match follow it. Class 57 is listed code by code because it mixes
    // time-outs with shutdowns.
    static const QHash<QString, TSqlErrorCategory> byCode = {
        {QStringLiteral("23505"), TSqlErrorCategory::DuplicateKey},
        {QStringLiteral("23503"), TSqlErrorCategory::ForeignKey},
        {QStringLiteral("23502"), TSqlErrorCategory::NotNull},
        {QStringLiteral("22001"), TSqlErrorCategory::Truncation},
        {QStringLiteral("40P01"), TSqlErrorCategory::Busy}, // deadlock detected
        {QStringLiteral("40001"), TSqlErrorCategory::Busy}, // serialization failure
        {QStringLiteral("55P03"), TSqlErrorCategory::Busy}, // lock not available
        {QStringLiteral("57014"), TSqlErrorCategory::Busy}, // the statement's time-out
        {QStringLiteral("57P01"), TSqlErrorCategory::ConnectionLost}, // administrator shutdown
        {QStringLiteral("57P02"), TSqlErrorCategory::ConnectionLost}, // crash shutdown
        {QStringLiteral("57P03"), TSqlErrorCategory::ConnectionLost}, // cannot connect now
        {QStringLiteral("42601"), TSqlErrorCategory::Syntax},
    };
    const auto it = byCode.constFind(code);
    if (it != byCode.constEnd())
        return *it;
    if (code == QLatin1String("23514"))
        return IsWidthCheck(text) ? TSqlErrorCategory::Truncation : TSqlErrorCategory::Other;
    // Class 08 is SQLSTATE's connection exceptions, so the prefix covers codes such as 08001 and
    // 08006.
    if (code.startsWith(QLatin1String("08")))
        return TSqlErrorCategory::ConnectionLost;
    // The empty-code condition keeps an error that has its own SQLSTATE from being taken for a
    // lost connection because its text holds these words.
    if (code.isEmpty() && (text.contains(QLatin1String("server closed the connection")) ||
                           text.contains(QLatin1String("no connection to the server")) ||
                           text.contains(QLatin1String("terminating connection"))))
        return TSqlErrorCategory::ConnectionLost;
    return TSqlErrorCategory::Other;
}

} // namespace

QString SqlErrorCategoryName(TSqlErrorCategory category)
{
    // There is no default label, so a compiler that checks enum switches can point out a new
    // category without a name here.
    switch (category) {
    case TSqlErrorCategory::None: return QStringLiteral("None");
    case TSqlErrorCategory::DuplicateKey: return QStringLiteral("DuplicateKey");
    case TSqlErrorCategory::ForeignKey: return QStringLiteral("ForeignKey");
    case TSqlErrorCategory::NotNull: return QStringLiteral("NotNull");
    case TSqlErrorCategory::Truncation: return QStringLiteral("Truncation");
    case TSqlErrorCategory::Busy: return QStringLiteral("Busy");
    case TSqlErrorCategory::ConnectionLost: return QStringLiteral("ConnectionLost");
    case TSqlErrorCategory::Syntax: return QStringLiteral("Syntax");
    case TSqlErrorCategory::Other: break;
    }
    return QStringLiteral("Other");
}

// Call it only for a failure: neither helper returns None, and an empty code with unknown text
// gives Other. Trimming matters, as the SQLite helper compares the start and end of the text.
TSqlErrorCategory TSqlErrorNormaliser::Categorise(TSqlEngine engine, const QString& code,
                                                   const QString& text)
{
    const QString t = text.trimmed();
    return engine == TSqlEngine::SQLite ? CategoriseSqlite(code, t) : CategorisePostgres(code, t);
}

QString TSqlErrorNormaliser::Normalise(TSqlEngine engine, const QString& code, const QString& text,
                                       const QStringList& spellings)
{
    const QString t = text.trimmed();
    return engine == TSqlEngine::SQLite ? NormaliseSqlite(code, t, spellings)
                                        : NormalisePostgres(code, t, spellings);
}

// Reads back the wording that MissingObject writes, so the two must change together. The anchor
// accepts that wording only at the start, not within engine text further on. The name has the
// spelling Normalise gave it.
QString TSqlErrorNormaliser::MissingObjectName(const QString& normalised)
{
    static const QRegularExpression re(QStringLiteral("^El nombre de objeto '([^']+)' no es válido"));
    const auto m = re.match(normalised);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString TSqlErrorNormaliser::LoginFailed(const QString& user, const QString& text)
{
    return QStringLiteral("Login failed for user '%1'. %2").arg(user, text.trimmed());
}
