/*
 * Answers what tables, columns, indexes and server objects a database holds, and builds and runs
 * the statements that create or change them, on SQLite or PostgreSQL. The shared part splits
 * names, runs statements through the connection and decides what is missing or too narrow; two
 * engine classes read the engine's own catalogue and write its dialect. Types travel between them
 * in the server's words, such as varchar(10), whichever engine stores them. Look-ups of columns
 * and object kinds ask the list of built-in server objects first, so a name found there hides a
 * stored table of that name.
 */
#include "platform/db/SqlCatalogue.h"

#include "platform/db/SqlConnection.h"
#include "platform/db/SqlEngineRules.h"
#include "platform/db/SqlServerObjects.h"
#include "platform/db/SqlTranslator.h"

#include <QRegularExpression>
#include <QSet>

// FromText reads this text back to the same type and sizes. PostgreSQL column comments depend on
// that round trip: the text is stored when the table is made and parsed each time its columns are
// read.
QString TSqlColumnInfo::TypeText() const
{
    // A width of 0 means none was given, so the bare type name is returned rather than
    // "varchar(0)".
    if ((type == "varchar" || type == "char" || type == "nvarchar" || type == "nchar") && size > 0)
        return QStringLiteral("%1(%2)").arg(type).arg(size);
    if ((type == "decimal" || type == "numeric") && precision > 0)
        return QStringLiteral("%1(%2,%3)").arg(type).arg(precision).arg(scale);
    return type;
}

// Spaces and case are dropped before parsing, so "Decimal(10, 2)" becomes "decimal(10,2)": type
// decimal, precision 10, scale 2. A size that is not a number turns into 0, which the rest of the
// code takes as no width.
TSqlColumnInfo TSqlColumnInfo::FromText(const QString& name, const QString& typeText)
{
    TSqlColumnInfo c;
    c.name = name;
    const QString t = QString(typeText).remove(' ').toLower();
    const int p = t.indexOf('(');
    c.type = p < 0 ? t : t.left(p);
    if (c.type == "integer")
        c.type = QStringLiteral("int");
    // chopped(1) drops the closing parenthesis, which therefore has to be the last character of
    // the type text.
    const QStringList sizes = p < 0 ? QStringList() : t.mid(p + 1).chopped(1).split(',');
    if (c.type == "decimal" || c.type == "numeric") {
        // A decimal without sizes gets 18 and 0; "decimal(10)" gets precision 10 and scale 0.
        c.precision = sizes.value(0, "18").toInt();
        c.scale = sizes.value(1, "0").toInt();
    } else if (!sizes.isEmpty()) {
        c.size = sizes.value(0).toInt();
    }
    return c;
}

// Takes one to three parts, with or without brackets. "[Ventas].dbo.[Clientes]" gives the table
// Clientes and the physical name of Ventas; "dbo.Clientes" gives just the table, since an owner
// has no counterpart here. An empty database means the connection's own one, and the callers
// choose their schema by that test.
void TSqlCatalogue::SplitName(const QString& name, QString& database, QString& table) const
{
    QStringList parts = name.split('.');
    for (QString& part : parts)
        part = part.remove('[').remove(']').trimmed();
    table = parts.back();
    database.clear();
    if (parts.size() >= 3 && !parts[0].isEmpty()) {
        const QString physical = m_connection.PhysicalDatabase(parts[0]);
        // The connection's own database, written out in full, is treated as if it had not been
        // named. Otherwise the SQLite side would try to attach it, and the statements would carry
        // a needless prefix.
        if (physical != QLatin1String("main") &&
            parts[0].compare(m_connection.DatabaseName(), Qt::CaseInsensitive) != 0)
            database = physical;
    }
}

// None tells ObjectKind to go on to the engine's own catalogue. A kind that is neither procedure
// nor view counts as a function.
TSqlObjectKind TSqlCatalogue::ServerObjectKind(const QString& bare) const
{
    const TSqlServerFunction* f = TSqlServerObjects::Instance().Find(bare);
    if (!f)
        return TSqlObjectKind::None;
    switch (f->kind) {
    case TSqlServerObjectKind::Procedure:
        return TSqlObjectKind::Procedure;
    case TSqlServerObjectKind::View:
        return TSqlObjectKind::View;
    default:
        return TSqlObjectKind::Function;
    }
}

// An empty list stands both for a name that is no server object and for one listed without
// columns; in either case Columns goes on to ask the engine.
QVector<TSqlColumnInfo> TSqlCatalogue::ServerObjectColumns(const QString& bare) const
{
    const TSqlServerFunction* f = TSqlServerObjects::Instance().Find(bare);
    return f ? f->columns : QVector<TSqlColumnInfo>();
}

// Runs the engine's statements in the order given and stops at the first failure. No transaction
// is opened here, so a caller that wants the table and its indexes to be made together or not at
// all has to open one around the call.
bool TSqlCatalogue::CreateTable(const TSqlTableDefinition& table, QString* error)
{
    for (const QString& s : CreateTableStatements(table)) {
        const TSqlResult r = m_connection.ExecuteNative(s);
        if (!r.ok) {
            if (error)
                *error = r.error;
            return false;
        }
    }
    QStringList names;
    for (const auto& c : table.columns)
        names << c.name;
    // Reached once the whole table exists, so the spellings of a table that failed are not handed
    // to the connection.
    m_connection.RememberSpellings(names);
    return true;
}

// Returns how many indexes it set out to make, 0 when none was missing and -1 on the first
// failure. Those made before a failure are not undone here.
int TSqlCatalogue::CreateMissingIndexes(const TSqlTableDefinition& table, QString* error)
{
    QSet<QString> present;
    for (const TSqlIndexInfo& index : Indexes(table.name))
        present.insert(index.name.toLower());
    QString db, bare;
    SplitName(table.name, db, bare);
    int made = 0;
    for (int i = 0; i < table.indexes.size(); ++i) {
        // Both sides are names of the form table_suffix: Indexes rebuilds them from the stored
        // index, IndexName from the definition. They are compared in lower case because the two
        // may be spelled differently. A change to either way of naming must be made in the other
        // too.
        if (present.contains(IndexName(bare, table, i).toLower()))
            continue;
        for (const QString& s : CreateIndexStatements(table, i)) {
            const TSqlResult r = m_connection.ExecuteNative(s);
            if (!r.ok) {
                if (error)
                    *error = r.error;
                return -1;
            }
        }
        ++made;
    }
    return made;
}

// Can be called again and again: a column that is absent, has no width or is already wide enough
// counts as done. Asking for 20 on a varchar(10) changes it, while asking for 10 on a varchar(20)
// returns true and leaves it alone, so a column is never narrowed.
bool TSqlCatalogue::WidenTextColumn(const QString& table, const QString& column, int size, QString* error)
{
    for (const TSqlColumnInfo& c : Columns(table)) {
        if (c.name.compare(column, Qt::CaseInsensitive) != 0)
            continue;
        const bool sized = c.type == "varchar" || c.type == "nvarchar" || c.type == "char" || c.type == "nchar";
        if (!sized || c.size <= 0 || c.size >= size)
            return true;
        // The copy keeps the column's stored spelling and type, so the engine's step rewrites the
        // width and nothing else, even if the caller spelled the name differently.
        TSqlColumnInfo wider = c;
        wider.size = size;
        QString e;
        const bool ok = RunTogether([&](QString& e2) { return ApplyWiderColumn(table, wider, e2); }, e);
        // Done after a failure as well, so that no definition read before or during the attempt
        // stays in use.
        m_connection.ForgetTableDefinitions();
        if (ok)
            return true;
        if (error)
            *error = e;
        return false;
    }
    return true;
}

// Makes several statements take effect as one. A transaction is opened only if none is running;
// inside a caller's transaction the work just joins it, and after a failure the caller must roll
// back, since nothing is undone here.
bool TSqlCatalogue::RunTogether(const std::function<bool(QString&)>& work, QString& error)
{
    const bool own = !m_connection.InTransaction();
    if (own && !m_connection.BeginTransaction()) {
        error = m_connection.LastError();
        return false;
    }
    bool ok = work(error);
    if (own) {
        // A failed commit is treated like failed work: its message is taken first, then the
        // transaction is rolled back so the connection is not left inside it.
        if (ok && !m_connection.Commit()) {
            error = m_connection.LastError();
            ok = false;
        }
        if (!ok)
            m_connection.Rollback();
    }
    return ok;
}

// Unnamed indexes are numbered from 2 because the primary key takes the first place as Clave1: in
// the table Clientes, the definition's index 0 is Clientes_2 and index 1 is Clientes_3. The number
// comes from the position, so inserting an unnamed index before others changes their names.
QString TSqlCatalogue::IndexName(const QString& bare, const TSqlTableDefinition& table, int index)
{
    const QString& name = table.indexes[index].name;
    return name.isEmpty() ? bare + '_' + QString::number(index + 2) : name;
}

namespace {

// Doubles inner quotes, as SQL requires of a quoted identifier: a"b becomes "a""b".
QString Quote(const QString& name) { return '"' + QString(name).replace('"', "\"\"") + '"'; }

// The engine's type of a column described in the server's words.
struct TTypeMap {
    QString sqlite;
    QString postgres;
    // Marks a type that takes the engine's text collation when the column is created.
    bool text = false;
    // Read on the SQLite side, where a date column takes a collation of its own; PostgreSQL has a
    // real timestamp type.
    bool date = false;
};

// Text longer than its column is refused on both engines (citext has no width of its own).
QString WidthCheck(const TSqlColumnInfo& c, const QString& quotedName, const QString& constraintName)
{
    const bool sized = c.type == "varchar" || c.type == "nvarchar" || c.type == "char" || c.type == "nchar";
    if (!sized || c.size <= 0)
        return QString();
    // The leading space lets the result be appended to a column definition as it is. For Codigo
    // varchar(10) the check reads length("Codigo") <= 10 on SQLite. The widening step there finds
    // this very text with a pattern, so its wording and that pattern have to change together.
    return QStringLiteral(" CONSTRAINT %1 CHECK (length(%2) <= %3)").arg(constraintName, quotedName).arg(c.size);
}
// The constraint's name is derived from the column alone, so the PostgreSQL widening step can drop
// it by name without looking it up.
QString WidthCheckName(const QString& column)
{
    return QLatin1String(SqlEngineRules::kWidthCheckPrefix) + column;
}
// Gives the SQLite type first and the PostgreSQL type second. An unknown type gives empty texts,
// and the callers then write the column's own type text instead.
TTypeMap MapType(const TSqlColumnInfo& c)
{
    const QString t = c.type;
    // SQLite gets INT, not INTEGER: a single key column declared INTEGER becomes an alias of the
    // rowid, with no index of its own, while INT makes an ordinary key.
    if (t == "int" || t == "integer")
        return {"INT", "integer"};
    if (t == "smallint" || t == "tinyint" || t == "bit")
        return {t.toUpper(), "smallint"};
    if (t == "bigint")
        return {"BIGINT", "bigint"};
    // A text type without a width is declared as 255 characters on SQLite, but gets no check,
    // because WidthCheck needs a width above 0.
    if (t == "varchar" || t == "nvarchar" || t == "char" || t == "nchar")
        return {QStringLiteral("VARCHAR(%1)").arg(c.size > 0 ? c.size : 255), "citext", true};
    if (t == "text" || t == "ntext")
        return {"TEXT", "citext", true};
    if (t == "datetime" || t == "smalldatetime" || t == "date")
        return {"DATETIME", "timestamp(0)", false, true};
    if (t == "decimal" || t == "numeric" || t == "money") {
        // Money has fixed sizes, so it becomes DECIMAL(19,4) whatever the column says; a decimal
        // without a precision gets 18.
        const int p = t == "money" ? 19 : (c.precision > 0 ? c.precision : 18);
        const int s = t == "money" ? 4 : c.scale;
        return {QStringLiteral("DECIMAL(%1,%2)").arg(p).arg(s), QStringLiteral("numeric(%1,%2)").arg(p).arg(s)};
    }
    if (t == "float" || t == "real")
        return {"FLOAT", "double precision"};
    if (t == "image" || t == "varbinary" || t == "binary")
        return {"BLOB", "bytea"};
    return {};
}

// The part after the last underscore: "Clientes_2" gives "2", and a name without an underscore is
// returned whole. Indexes puts the table's name, as the caller spelled it, in front again.
QString Suffix(const QString& indexName)
{
    const int p = indexName.lastIndexOf('_');
    return p < 0 ? indexName : indexName.mid(p + 1);
}

// ---- SQLite ----------------------------------------------------------------------------------

class TSqliteCatalogue : public TSqlCatalogue {
public:
    using TSqlCatalogue::TSqlCatalogue;

    QVector<TSqlColumnInfo> Columns(const QString& table) override
    {
        QString db, bare;
        SplitName(table, db, bare);
        QVector<TSqlColumnInfo> cols = ServerObjectColumns(bare);
        // A server object's columns are final. An empty result also comes back when the other
        // database cannot be attached, so callers can't tell that from a missing table.
        if (!cols.isEmpty() || (!db.isEmpty() && !m_connection.Attach(db)))
            return cols;
        const TSqlResult r = m_connection.ExecuteNative(
            QStringLiteral("PRAGMA %1.table_info(%2)").arg(Quote(db.isEmpty() ? "main" : db), Quote(bare)));
        for (const auto& row : r.rows) {
            TSqlColumnInfo c = TSqlColumnInfo::FromText(row[1].toString(), Declared(row[2].toString()));
            // In table_info, field 3 is the NOT NULL flag and field 5 the column's place in the
            // key, 0 when outside it. Key columns count as not nullable even when declared without
            // NOT NULL, which SQLite permits.
            c.nullable = row[3].toInt() == 0 && row[5].toInt() == 0;
            cols << c;
        }
        return cols;
    }

    QVector<TSqlIndexInfo> Indexes(const QString& table) override
    {
        QString db, bare;
        SplitName(table, db, bare);
        QVector<TSqlIndexInfo> out;
        if (!db.isEmpty() && !m_connection.Attach(db))
            return out;
        const QString schema = Quote(db.isEmpty() ? "main" : db);
        const TSqlResult list = m_connection.ExecuteNative(
            QStringLiteral("PRAGMA %1.index_list(%2)").arg(schema, Quote(bare)));
        for (const auto& row : list.rows) {
            TSqlIndexInfo index;
            const QString physical = row[1].toString();
            index.unique = row[2].toInt() != 0;
            // The origin "pk" marks the index SQLite made for the primary key. Its own name is an
            // automatic one, so the reported name is set to table_Clave1 further down instead of
            // being derived from it.
            index.primary = row[3].toString() == QLatin1String("pk");
            const TSqlResult info = m_connection.ExecuteNative(
                QStringLiteral("PRAGMA %1.index_info(%2)").arg(schema, Quote(physical)));
            for (const auto& f : info.rows)
                index.fields << f[2].toString();
            index.name = bare + '_' + (index.primary ? QStringLiteral("Clave1") : Suffix(physical));
            out << index;
        }
        if (std::none_of(out.begin(), out.end(), [](const TSqlIndexInfo& i) { return i.primary; }))
            AddRowidKey(schema, bare, out);
        // The primary key comes first and the others follow by name, compared as text: Clientes_10
        // stands before Clientes_2.
        std::stable_sort(out.begin(), out.end(), [](const TSqlIndexInfo& a, const TSqlIndexInfo& b) {
            return a.primary != b.primary ? a.primary : a.name < b.name;
        });
        return out;
    }

    // An empty list succeeds without a statement. Inside a caller's transaction a failure leaves
    // the earlier deletions pending, for the caller to roll back.
    bool EmptyTables(const QStringList& tables) override
    {
        // SQLite empties a table deleted without condition at once; one transaction spares a
        // disk flush per table.
        const bool own = tables.size() > 1 && !m_connection.InTransaction();
        if (own && !m_connection.BeginTransaction())
            return false;
        for (const QString& t : tables)
            if (!m_connection.Execute(QStringLiteral("DELETE FROM ") + t).ok) {
                if (own)
                    m_connection.Rollback();
                return false;
            }
        return !own || m_connection.Commit();
    }

    // Gives no condition for this engine; the PostgreSQL class is the one that supplies a test.
    QString MayHoldRowsCondition(const QString&) override { return {}; }

    TSqlObjectKind ObjectKind(const QString& name) override
    {
        QString db, bare;
        SplitName(name, db, bare);
        const TSqlObjectKind server = ServerObjectKind(bare);
        if (server != TSqlObjectKind::None)
            return server;
        if (!db.isEmpty() && !m_connection.Attach(db))
            return TSqlObjectKind::None;
        // The name is matched without regard to case, as SQLite itself resolves table names, so
        // any spelling of an existing table or view is found.
        const TSqlResult r = m_connection.ExecuteNative(
            QStringLiteral("SELECT type FROM %1.sqlite_master WHERE type IN ('table', 'view') "
                           "AND name = ? COLLATE NOCASE")
                .arg(Quote(db.isEmpty() ? "main" : db)),
            {bare});
        if (r.rows.isEmpty())
            return TSqlObjectKind::None;
        return r.rows[0][0].toString() == QLatin1String("view") ? TSqlObjectKind::View
                                                               : TSqlObjectKind::Table;
    }

    QStringList CreateTableStatements(const TSqlTableDefinition& t) override
    {
        QString db, bare;
        SplitName(t.name, db, bare);
        // The other database has to be attached before the statements run, because they name it as
        // a schema.
        if (!db.isEmpty())
            m_connection.Attach(db);
        const QString prefix = db.isEmpty() ? QString() : Quote(db) + '.';
        QStringList defs;
        for (const auto& c : t.columns) {
            const TTypeMap m = MapType(c);
            QString def = Quote(c.name) + ' ' + (m.sqlite.isEmpty() ? c.TypeText().toUpper() : m.sqlite);
            if (m.text)
                def += QStringLiteral(" COLLATE ") + QLatin1String(SqlEngineRules::kTextCollation);
            if (m.date)
                def += QStringLiteral(" COLLATE ") + QLatin1String(SqlEngineRules::kDateCollation);
            // Key columns are declared NOT NULL explicitly, since SQLite would otherwise accept
            // NULL in most primary keys.
            if (t.primaryKey.contains(c.name, Qt::CaseInsensitive) || !c.nullable)
                def += QStringLiteral(" NOT NULL");
            def += WidthCheck(c, Quote(c.name), Quote(WidthCheckName(c.name)));
            defs << def;
        }
        if (!t.primaryKey.isEmpty())
            defs << QStringLiteral("CONSTRAINT %1 PRIMARY KEY (%2)")
                        .arg(Quote(bare + "_Clave1"), QuotedList(t.primaryKey));
        // The table's statement goes first because the indexes refer to it. They are written
        // without IF NOT EXISTS: on a new table a name already taken should show as an error.
        QStringList out{QStringLiteral("CREATE TABLE %1%2 (%3)").arg(prefix, Quote(bare), defs.join(", "))};
        for (int i = 0; i < t.indexes.size(); ++i)
            out << IndexStatement(t, i, false);
        return out;
    }

    QStringList CreateIndexStatements(const TSqlTableDefinition& t, int index) override
    {
        return {IndexStatement(t, index, true)};
    }

protected:
    // The table's definition is rewritten in place, as the engine documents for changes that
    // leave the stored rows valid (a wider text keeps every row within its check): its
    // declared width and its check, then the schema's version moved on so that every
    // connection reads the new definition.
    bool ApplyWiderColumn(const QString& table, const TSqlColumnInfo& wider, QString& error) override
    {
        QString db, bare;
        SplitName(table, db, bare);
        if (!db.isEmpty() && !m_connection.Attach(db)) {
            error = m_connection.LastError();
            return false;
        }
        const QString schema = Quote(db.isEmpty() ? "main" : db);
        const TSqlResult r = m_connection.ExecuteNative(
            QStringLiteral("SELECT name, sql FROM %1.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE")
                .arg(schema),
            {bare});
        // A failed query is an error, but a table that is not there counts as success with nothing
        // to widen.
        if (!r.ok || r.rows.isEmpty()) {
            error = r.error;
            return r.ok;
        }
        const QString column = QRegularExpression::escape(Quote(wider.name));
        // The inner call changes the declared type, the outer one the check. Widening Codigo from
        // 10 to 20 turns "Codigo" VARCHAR(10) into VARCHAR(20), and then length("Codigo") <= 10
        // into <= 20. A column without a check keeps just the first change.
        const QString sql = WithWidth(
            WithWidth(r.rows[0][1].toString(), column + QStringLiteral("\\s+N?(?:VAR)?CHAR\\s*\\((\\d+)\\)"), wider.size),
            QStringLiteral("CHECK\\s*\\(\\s*length\\(") + column + QStringLiteral("\\)\\s*<=\\s*(\\d+)\\s*\\)"),
            wider.size);
        if (sql == r.rows[0][1].toString())
            return true;
        // Read before anything is written, because the new version is this number plus one.
        const TSqlResult cookie = m_connection.ExecuteNative(QStringLiteral("PRAGMA %1.schema_version").arg(schema));
        if (!cookie.ok || cookie.rows.isEmpty()) {
            error = cookie.error;
            return false;
        }
        TSqlResult w = m_connection.ExecuteNative(QStringLiteral("PRAGMA writable_schema = ON"));
        if (w.ok)
            w = m_connection.ExecuteNative(
                QStringLiteral("UPDATE %1.sqlite_master SET sql = ? WHERE type = 'table' AND name = ?").arg(schema),
                {sql, r.rows[0][0]});
        if (w.ok)
            w = m_connection.ExecuteNative(QStringLiteral("PRAGMA %1.schema_version = %2")
                                               .arg(schema)
                                               .arg(cookie.rows[0][0].toLongLong() + 1));
        // Runs even when a step above failed, so the connection is not left with a writable
        // schema. Its result is not kept, and the error reported stays that of the failed step.
        m_connection.ExecuteNative(QStringLiteral("PRAGMA writable_schema = OFF"));
        error = w.error;
        return w.ok;
    }

private:
    // The text with the number of the pattern's first group made `size` (case-insensitive).
    static QString WithWidth(QString text, const QString& pattern, int size)
    {
        const QRegularExpression re(pattern, QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = re.match(text);
        // Only the first match is changed; text without a match comes back as it was, which the
        // caller sees as nothing to do.
        if (m.hasMatch())
            text.replace(m.capturedStart(1), m.capturedLength(1), QString::number(size));
        return text;
    }
    QString IndexStatement(const TSqlTableDefinition& t, int i, bool ifMissing)
    {
        QString db, bare;
        SplitName(t.name, db, bare);
        const QString prefix = db.isEmpty() ? QString() : Quote(db) + '.';
        const TSqlIndexInfo& index = t.indexes[i];
        // SQLite takes the database prefix on the index's name, not on the table after ON: CREATE
        // INDEX "otra"."Clientes_2" ON "Clientes" (...).
        return QStringLiteral("CREATE %1INDEX %2%3%4 ON %5 (%6)")
                   .arg(index.unique ? "UNIQUE " : "", ifMissing ? "IF NOT EXISTS " : "", prefix,
                        Quote(IndexName(bare, t, i)), Quote(bare), QuotedList(index.fields)) +
               (index.condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + index.condition);
    }
    static QString QuotedList(const QStringList& names)
    {
        QStringList q;
        for (const QString& n : names)
            q << Quote(n);
        return q.join(", ");
    }
    // The engine's declared types back in the server's words.
    static QString Declared(const QString& declared)
    {
        // Only these two need translating. Other declared types, such as VARCHAR(10) or DATETIME,
        // already read as the server's words once FromText puts them in lower case.
        const QString t = declared.toUpper();
        if (t == "BLOB")
            return QStringLiteral("image");
        if (t == "INTEGER")
            return QStringLiteral("int");
        return declared;
    }
    // A table whose key is SQLite's rowid has no index for it: its key comes from table_info.
    void AddRowidKey(const QString& schema, const QString& bare, QVector<TSqlIndexInfo>& out)
    {
        const TSqlResult r = m_connection.ExecuteNative(
            QStringLiteral("PRAGMA %1.table_info(%2)").arg(schema, Quote(bare)));
        QVector<QPair<int, QString>> keys;
        // Field 5 is the column's place in the key, counted from 1. Sorting by it gives the fields
        // in key order, which may differ from their order in the table. A table without a key adds
        // nothing.
        for (const auto& row : r.rows)
            if (row[5].toInt() > 0)
                keys << qMakePair(row[5].toInt(), row[1].toString());
        if (keys.isEmpty())
            return;
        std::sort(keys.begin(), keys.end());
        TSqlIndexInfo pk;
        pk.name = bare + QStringLiteral("_Clave1");
        pk.primary = pk.unique = true;
        for (const auto& k : keys)
            pk.fields << k.second;
        out << pk;
    }
};

// ---- PostgreSQL ------------------------------------------------------------------------------

// Names are created unquoted (lower case); each column's comment keeps its spelling and its type
// in the server's words ("Codigo;varchar(10)"), which citext alone would lose.
class TPostgresCatalogue : public TSqlCatalogue {
public:
    using TSqlCatalogue::TSqlCatalogue;

    QVector<TSqlColumnInfo> Columns(const QString& table) override
    {
        QString db, bare;
        SplitName(table, db, bare);
        QVector<TSqlColumnInfo> cols = ServerObjectColumns(bare);
        if (!cols.isEmpty())
            return cols;
        // Positive attribute numbers leave out the system columns, and the attisdropped test
        // leaves out deleted columns, which PostgreSQL keeps in its catalogue.
        const TSqlResult r = m_connection.ExecuteNative(
            QStringLiteral(
                "SELECT a.attname, format_type(a.atttypid, a.atttypmod), a.attnotnull, "
                "col_description(a.attrelid, a.attnum) FROM pg_attribute a "
                "JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
                "WHERE n.oid = %1 AND c.relname = lower(?) AND a.attnum > 0 "
                "AND NOT a.attisdropped ORDER BY a.attnum")
                .arg(SchemaOid(db)),
            {bare});
        for (const auto& row : r.rows) {
            const QString comment = row[3].toString();
            // The comment "Codigo;varchar(10)" gives the name Codigo and the type varchar(10).
            // Without a comment the folded name and the engine's type are used: a citext column
            // then reads as text with no width, so WidenTextColumn leaves it alone.
            const QString name = comment.isEmpty() ? row[0].toString() : comment.section(';', 0, 0);
            const QString type = comment.section(';', 1, 1);
            TSqlColumnInfo c = TSqlColumnInfo::FromText(name, type.isEmpty() ? ServerType(row[1].toString()) : type);
            c.nullable = !row[2].toBool();
            cols << c;
        }
        return cols;
    }

    // Only the indexes over columns, as the definitions make them: an index over an expression
    // (a search's folded text, a lower-cased code) serves the statements written for it alone.
    QVector<TSqlIndexInfo> Indexes(const QString& table) override
    {
        QString db, bare;
        SplitName(table, db, bare);
        // Maps folded names to the spelling kept in the column comments, so that index fields are
        // reported as the table's definition wrote them.
        QHash<QString, QString> spelled;
        for (const auto& c : Columns(table))
            spelled.insert(c.name.toLower(), c.name);
        const TSqlResult r = m_connection.ExecuteNative(
            QStringLiteral(
                "SELECT i.relname, ix.indisunique, ix.indisprimary, a.attname, "
                "obj_description(i.oid, 'pg_class') "
                "FROM pg_index ix JOIN pg_class t ON t.oid = ix.indrelid "
                "JOIN pg_class i ON i.oid = ix.indexrelid "
                "JOIN pg_namespace n ON n.oid = t.relnamespace "
                "JOIN LATERAL unnest(ix.indkey::smallint[]) WITH ORDINALITY AS k(attnum, ord) ON true "
                "JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum = k.attnum "
                "WHERE n.oid = %1 AND t.relname = lower(?) AND ix.indexprs IS NULL "
                "ORDER BY ix.indisprimary DESC, i.relname, k.ord")
                .arg(SchemaOid(db)),
            {bare});
        QVector<TSqlIndexInfo> out;
        QString current;
        for (const auto& row : r.rows) {
            // The query gives one row per index field, sorted so that the rows of an index follow
            // one another in key order. A change of name therefore starts a new index, and the
            // ORDER BY is what keeps its fields together.
            if (row[0].toString() != current) {
                current = row[0].toString();
                TSqlIndexInfo index;
                index.unique = row[1].toBool();
                index.primary = row[2].toBool();
                // The name as created is kept in the index's comment (PostgreSQL folds it).
                const QString spelledName = row[4].toString();
                index.name = bare + '_'
                             + (index.primary ? QStringLiteral("Clave1")
                                              : Suffix(spelledName.isEmpty() ? current : spelledName));
                out << index;
            }
            const QString field = row[3].toString();
            out.back().fields << spelled.value(field, field);
        }
        return out;
    }

    // One TRUNCATE names all the tables, so either all are emptied or none is. An empty list
    // returns early, because TRUNCATE without a table is not valid SQL.
    bool EmptyTables(const QStringList& tables) override
    {
        return tables.isEmpty() ||
               m_connection.Execute(QStringLiteral("TRUNCATE TABLE ") + tables.join(QStringLiteral(", "))).ok;
    }

    QString MayHoldRowsCondition(const QString& table) override
    {
        // to_regclass answers null for a missing table, and its name is read as the
        // statements' unquoted names are (the schema the search path gives when none).
        QString db, bare;
        SplitName(table, db, bare);
        const QString name = (db.isEmpty() ? QString() : db.toLower() + '.') + bare.toLower();
        // Tests the size of the table's file, which needs no read of its rows. Size 0 means no
        // rows, but a larger one proves nothing: rows deleted earlier can leave the file its size.
        // A missing table counts as 0, so the condition is false.
        return QStringLiteral("COALESCE(pg_relation_size(to_regclass('%1')), 0) > 0").arg(name);
    }

    TSqlObjectKind ObjectKind(const QString& name) override
    {
        QString db, bare;
        SplitName(name, db, bare);
        const TSqlObjectKind server = ServerObjectKind(bare);
        if (server != TSqlObjectKind::None)
            return server;
        const TSqlResult r = m_connection.ExecuteNative(
            QStringLiteral("SELECT c.relkind::text FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                           "WHERE n.oid = %1 AND c.relname = lower(?) AND c.relkind IN ('r', 'v', 'p') "
                           "UNION ALL SELECT 'f' FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                           "WHERE n.oid = %1 AND p.proname = lower(?)")
                .arg(SchemaOid(db)),
            {bare, bare});
        if (r.rows.isEmpty())
            return TSqlObjectKind::None;
        const QString kind = r.rows[0][0].toString();
        if (kind == QLatin1String("v"))
            return TSqlObjectKind::View;
        // PostgreSQL's answer does not separate the two kinds here, so the name decides: a routine
        // starting with "sp", in any case, is a procedure.
        if (kind == QLatin1String("f"))
            return bare.startsWith(QLatin1String("sp"), Qt::CaseInsensitive) ? TSqlObjectKind::Procedure
                                                                            : TSqlObjectKind::Function;
        return TSqlObjectKind::Table;
    }

    QStringList CreateTableStatements(const TSqlTableDefinition& t) override
    {
        QString db, bare;
        SplitName(t.name, db, bare);
        // The schema is always written out, so the table does not depend on the search path of the
        // moment.
        const QString schema = db.isEmpty() ? TSqlTranslator::SchemaName(m_connection.DatabaseName()) : db;
        const QString table = schema + '.' + bare.toLower();
        QStringList defs, comments;
        for (const auto& c : t.columns) {
            const TTypeMap m = MapType(c);
            QString def = c.name.toLower() + ' ' + (m.postgres.isEmpty() ? c.TypeText() : m.postgres);
            if (m.text)
                def += QStringLiteral(" COLLATE %1.%2").arg(schema, QLatin1String(SqlEngineRules::kPgTextCollation));
            if (t.primaryKey.contains(c.name, Qt::CaseInsensitive) || !c.nullable)
                def += QStringLiteral(" NOT NULL");
            def += WidthCheck(c, c.name.toLower(), WidthCheckName(c.name).toLower());
            defs << def;
            // The type is stored as the definition gives it, not as MapType turned it: a tinyint
            // column is created as smallint, yet reads back as tinyint.
            comments << QStringLiteral("COMMENT ON COLUMN %1.%2 IS '%3;%4'")
                            .arg(table, c.name.toLower(), QString(c.name).replace('\'', "''"), c.TypeText());
        }
        if (!t.primaryKey.isEmpty())
            defs << QStringLiteral("CONSTRAINT %1_clave1 PRIMARY KEY (%2)")
                        .arg(bare.toLower(), t.primaryKey.join(", ").toLower());
        QString storage;
        // PostgreSQL accepts fill factors from 10 to 100; any other value leaves the clause out,
        // and the server's default applies.
        if (t.fillFactor >= 10 && t.fillFactor <= 100)
            storage = QStringLiteral(" WITH (fillfactor = %1)").arg(t.fillFactor);
        QStringList out{QStringLiteral("CREATE TABLE %1 (%2)%3").arg(table, defs.join(", "), storage)};
        for (int i = 0; i < t.indexes.size(); ++i) {
            // IndexStatements returns exactly two texts, the index and its comment. The comment is
            // held back with those of the columns, to run after everything it names exists.
            const QStringList index = IndexStatements(t, i, false);
            out << index.first();
            comments << index.last();
        }
        // The comments (each column's own spelling and type, each index's name) go to the server
        // as one text: one round trip instead of one per column.
        out << comments.join(QStringLiteral(";\n"));
        return out;
    }

    QStringList CreateIndexStatements(const TSqlTableDefinition& t, int index) override
    {
        return IndexStatements(t, index, true);
    }

protected:
    // citext has no width of its own: the width is the column's check and, for the program's
    // reading of the table, its comment.
    bool ApplyWiderColumn(const QString& table, const TSqlColumnInfo& wider, QString& error) override
    {
        QString db, bare;
        SplitName(table, db, bare);
        const QString schema = db.isEmpty() ? TSqlTranslator::SchemaName(m_connection.DatabaseName()) : db;
        const QString name = schema + '.' + bare.toLower();
        const QString column = wider.name.toLower();
        const QString check = WidthCheckName(wider.name).toLower();
        // The order matters: the new check has the old one's name, so the old one must go first.
        // IF EXISTS lets a table without the check pass. RunTogether runs the three in one
        // transaction, so a failure brings the old width back and other sessions never see the
        // column unchecked.
        for (const QString& st :
             {QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT IF EXISTS %2").arg(name, check),
              QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 CHECK (length(%3) <= %4)")
                  .arg(name, check, column)
                  .arg(wider.size),
              QStringLiteral("COMMENT ON COLUMN %1.%2 IS '%3;%4'")
                  .arg(name, column, QString(wider.name).replace('\'', "''"), wider.TypeText())}) {
            const TSqlResult r = m_connection.ExecuteNative(st);
            if (!r.ok) {
                error = r.error;
                return false;
            }
        }
        return true;
    }

private:
    // The index's statement and the comment that keeps its name as spelled.
    QStringList IndexStatements(const TSqlTableDefinition& t, int i, bool ifMissing)
    {
        QString db, bare;
        SplitName(t.name, db, bare);
        const QString schema = db.isEmpty() ? TSqlTranslator::SchemaName(m_connection.DatabaseName()) : db;
        const TSqlIndexInfo& index = t.indexes[i];
        const QString name = IndexName(bare, t, i);
        // PostgreSQL does not take a schema on the new index's name, as the index goes into its
        // table's schema; COMMENT ON INDEX does need it, so there the name is qualified.
        return {QStringLiteral("CREATE %1INDEX %2%3 ON %4.%5 (%6)")
                        .arg(index.unique ? "UNIQUE " : "", ifMissing ? "IF NOT EXISTS " : "", name.toLower(), schema,
                             bare.toLower(), IndexFields(t, index.fields)) +
                    (index.condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + index.condition.toLower()),
                QStringLiteral("COMMENT ON INDEX %1.%2 IS '%3'")
                    .arg(schema, name.toLower(), QString(name).replace('\'', "''"))};
    }
    // NULL is the lowest value in the program's order (as on the original server and SQLite):
    // a field that can hold NULL keeps its NULLs first in the index, so that an ORDER BY ...
    // NULLS FIRST reads the index instead of sorting.
    static QString IndexFields(const TSqlTableDefinition& t, const QStringList& fields)
    {
        QStringList out;
        for (const QString& f : fields) {
            // A field is taken as nullable unless it belongs to the key or its column says
            // otherwise. With the key Codigo and a nullable Fecha, the fields Codigo, Fecha give
            // "codigo, fecha NULLS FIRST".
            bool nullable = !t.primaryKey.contains(f, Qt::CaseInsensitive);
            for (const auto& c : t.columns)
                if (c.name.compare(f, Qt::CaseInsensitive) == 0)
                    nullable = nullable && c.nullable;
            out << f.toLower() + (nullable ? QStringLiteral(" NULLS FIRST") : QString());
        }
        return out.join(", ");
    }
    // The schema's oid as a value known before the catalogue is read: the look-up of a table or
    // routine by name then takes the name and the schema together from the catalogue's index,
    // instead of visiting the table of that name in every schema (every company's schema has
    // the same tables). NULL, and so no row, when there is no such schema.
    QString SchemaOid(const QString& db) const
    {
        // Returns SQL text to be placed in a query, not a value. to_regnamespace reads its
        // argument as an identifier, so quote_ident is needed for names with unusual characters.
        return QStringLiteral("to_regnamespace(quote_ident(%1))::oid")
            .arg(db.isEmpty() ? QStringLiteral("current_schema()") : '\'' + db.toLower() + '\'');
    }
    static QString ServerType(const QString& pg)
    {
        static const QList<QPair<QString, QString>> map = {
            {"integer", "int"},          {"smallint", "smallint"}, {"bigint", "bigint"},
            {"citext", "text"},          {"text", "text"},         {"timestamp", "datetime"},
            {"double precision", "float"}, {"real", "real"},       {"bytea", "image"},
            {"boolean", "bit"},          {"date", "datetime"}};
        // Must be tested before "character", which is a prefix of it: "character varying(10)"
        // becomes "varchar(10)", whereas the later test would give "char varying(10)".
        if (pg.startsWith(QLatin1String("character varying")))
            return QString(pg).replace(QLatin1String("character varying"), QLatin1String("varchar"));
        if (pg.startsWith(QLatin1String("character")))
            return QString(pg).replace(QLatin1String("character"), QLatin1String("char"));
        if (pg.startsWith(QLatin1String("numeric")))
            return QString(pg).replace(QLatin1String("numeric"), QLatin1String("decimal"));
        for (const auto& m : map)
            if (pg.startsWith(m.first))
                return m.second;
        return pg;
    }
};

} // namespace

// The one place where the engine picks the class; any engine other than PostgreSQL gets the SQLite
// catalogue. The caller owns the result.
std::unique_ptr<TSqlCatalogue> TSqlCatalogue::Create(TSqlConnection& connection)
{
    if (connection.Engine() == TSqlEngine::PostgreSQL)
        return std::unique_ptr<TSqlCatalogue>(new TPostgresCatalogue(connection));
    return std::unique_ptr<TSqlCatalogue>(new TSqliteCatalogue(connection));
}
