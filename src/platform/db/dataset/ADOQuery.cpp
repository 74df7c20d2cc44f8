/*
 * Runs a statement with named parameters and writes the dataset's edits back to one table.
 * RunStatement swaps names for marks, collects the values from the list that Parameters keeps in
 * step with the text, and passes both to Run, which turns a failed result into an exception.
 * InternalOpen loads the rows into the base dataset, which later calls ApplyInsert, ApplyUpdate
 * and ApplyDelete. The last two find their row by the key values as read; an update that touches
 * no row ends in ReportConflict, whose flag makes Cancel read the row again.
 */
#include "platform/db/dataset/ADOQuery.h"

#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlTypedRows.h"

#include <QRegularExpression>

// ---------------------------------------------------------------- parameters

TParameter* TParameters::FindParam(const QString& name)
{
    for (TParameter& p : m_items)
        if (p.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

TParameter& TParameters::ParamByName(const QString& name)
{
    TParameter* p = FindParam(name);
    if (!p)
        throw EDatabaseError(QString("Parámetro '%1' no encontrado").arg(name));
    return *p;
}

// Appends without looking for an equal name, so Parameters checks first; of two equal names
// FindParam would answer the earlier.
TParameter& TParameters::AddParameter(const QString& name)
{
    m_items.push_back(TParameter{name, QVariant(), ftUnknown});
    return m_items.back();
}

void TADOQuery::TSQLStrings::SetText(const QString& text)
{
    // Both line endings are accepted: "a\r\nb" becomes the lines a and b, and Text() joins them
    // with "\n" alone.
    m_lines = text.split('\n');
    for (QString& line : m_lines)
        if (line.endsWith('\r'))
            line.chop(1);
    // Splitting an empty text gives one empty line; it is removed so that Count() is 0.
    if (text.isEmpty())
        m_lines.clear();
    if (m_changed)
        m_changed();
}

void TADOQuery::TSQLStrings::Add(const QString& line)
{
    m_lines.append(line);
    if (m_changed)
        m_changed();
}

void TADOQuery::TSQLStrings::Clear()
{
    m_lines.clear();
    if (m_changed)
        m_changed();
}

// Takes the lines only. The change callback stays, so the owning query still hears of later edits.
TADOQuery::TSQLStrings& TADOQuery::TSQLStrings::operator=(const QStringList& lines)
{
    m_lines = lines;
    if (m_changed)
        m_changed();
    return *this;
}

// ---------------------------------------------------------------- statement text

namespace
{

bool IsNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == '_';
}

// Skips a quoted part ('text', "name", [name]) or a comment starting at i; answers the index
// after it, or i when nothing is skipped there.
int SkipQuotedOrComment(const QString& s, int i)
{
    const QChar c = s[i];
    if (c == '\'' || c == '"' || c == '[') {
        const QChar close = c == '[' ? QChar(']') : c;
        int j = i + 1;
        while (j < s.size()) {
            if (s[j] == close) {
                // A doubled quote is part of the text, not its end. For 'it''s' the pair at 3 and
                // 4 is stepped over, the quote at 6 closes, and 7 is returned. A bracketed name
                // ends at the first "]".
                if (close != ']' && j + 1 < s.size() && s[j + 1] == close) {
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        // An unclosed quote runs to the end of the text, so nothing after it is read as a
        // parameter.
        return j;
    }
    if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
        int j = s.indexOf('\n', i);
        // Stops at the line break, which the caller then copies as plain text.
        return j < 0 ? int(s.size()) : j;
    }
    if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
        int j = s.indexOf("*/", i + 2);
        return j < 0 ? int(s.size()) : j + 2;
    }
    return i;
}

} // namespace

// A name is listed once for each use, because marks are bound by position: "a = :x OR b = :x"
// gives "a = ? OR b = ?" and the names x, x. `names` may be null when only the text is wanted.
QString TADOQuery::ParseParameters(const QString& sql, QStringList* names)
{
    QString out;
    out.reserve(sql.size());
    int i = 0;
    while (i < sql.size()) {
        // Quoted parts and comments are copied unchanged, so the colon in ':x' stays text.
        int skip = SkipQuotedOrComment(sql, i);
        if (skip != i) {
            out += QStringView(sql).mid(i, skip - i);
            i = skip;
            continue;
        }
        const QChar c = sql[i];
        if (c == ':' && i + 1 < sql.size() && sql[i + 1] == ':') {
            out += "::"; // a PostgreSQL cast, not a parameter
            i += 2;
            continue;
        }
        // A parameter name may carry a type prefix ("$" text, "#" number, "&" date) that stays
        // part of its name.
        const bool prefijo = i + 2 < sql.size() && (sql[i + 1] == '$' || sql[i + 1] == '#' || sql[i + 1] == '&')
                             && (sql[i + 2].isLetter() || sql[i + 2] == '_');
        const bool startsName =
            prefijo || (i + 1 < sql.size() && (sql[i + 1].isLetter() || sql[i + 1] == '_'));
        // A colon right after a name character, as in a:b, does not start a parameter.
        if (c == ':' && startsName && (i == 0 || !IsNameChar(sql[i - 1]))) {
            // The scan starts beyond the prefix, which IsNameChar refuses, while the name is cut
            // from just after the colon: ":$Nom" is listed as "$Nom".
            int j = prefijo ? i + 2 : i + 1;
            while (j < sql.size() && IsNameChar(sql[j]))
                ++j;
            if (names)
                names->append(sql.mid(i + 1, j - i - 1));
            out += '?';
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

// For "SELECT a, (SELECT MAX(b) FROM t2) FROM t1 WHERE c = 1" the inner query is blanked, only the
// outer FROM remains and the answer is t1.
QString TADOQuery::SingleTableOf(const QString& sql)
{
    // Blank out quoted parts and nested parentheses so only the top level is read.
    QString flat;
    int depth = 0;
    for (int i = 0; i < sql.size();) {
        int skip = SkipQuotedOrComment(sql, i);
        if (skip != i && sql[i] != '[') {
            flat += QString(skip - i, ' ');
            i = skip;
            continue;
        }
        if (skip != i) { // a bracketed name stays readable
            flat += depth ? QString(skip - i, ' ') : sql.mid(i, skip - i);
            i = skip;
            continue;
        }
        QChar c = sql[i++];
        // A closing parenthesis lowers the depth before it is copied and an opening one raises it
        // after, so the outermost pair stays visible around blanks. The table-hint part of the
        // tail pattern relies on that.
        if (c == ')' && depth > 0)
            --depth;
        flat += (depth == 0) ? c : QChar(' ');
        if (c == '(')
            ++depth;
    }
    // The first group is the table with its dotted qualifiers, bracketed or plain, where a later
    // part may be empty as in db..t. The second group is whatever follows it.
    static const QRegularExpression fromRx(
        R"(\bFROM\s+((?:\[[^\]]+\]|[\w#]+)(?:\.(?:\[[^\]]+\]|[\w#]*))*)\s*(.*)$)",
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // A second FROM left at the top level means more than one query, and no table is answered.
    QRegularExpressionMatch m = fromRx.match(flat);
    if (!m.hasMatch() ||
        flat.indexOf(QRegularExpression(R"(\bFROM\b)", QRegularExpression::CaseInsensitiveOption),
                     m.capturedEnd(1)) >= 0)
        return QString();
    const QString rest = m.captured(2);
    // After the table only an alias that is not a keyword, a hint list, the usual clauses and a
    // semicolon may follow. In "FROM a, b" the comma fits none of these, so the result is empty.
    static const QRegularExpression tailRx(
        R"(^(?:(?:AS\s+)?(?!(?:WHERE|ORDER|GROUP|HAVING|WITH|UNION|JOIN|INNER|LEFT|RIGHT|FULL|CROSS|OUTER)\b)\w+\s*)?(?:WITH\s*\(\s*\)\s*)?(?:(?:WHERE|ORDER|GROUP|HAVING)\b.*)?;?\s*$)",
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // UNION and JOIN are looked for separately because the clause part of the pattern accepts any
    // text after WHERE.
    if (rest.contains(
            QRegularExpression(R"(\b(UNION|JOIN)\b)", QRegularExpression::CaseInsensitiveOption)) ||
        !tailRx.match(rest).hasMatch())
        return QString();
    return m.captured(1);
}

TParameters& TADOQuery::Parameters()
{
    if (m_parametersDirty) {
        // The list is rebuilt only after the text has changed. References to parameters taken
        // before that do not survive the rebuild, and a parameter the text no longer names is
        // dropped with its value.
        m_parametersDirty = false;
        QStringList names;
        ParseParameters(m_sql.Text(), &names);
        TParameters fresh;
        for (const QString& name : names) {
            if (fresh.FindParam(name))
                continue;
            TParameter& p = fresh.AddParameter(name);
            // Names match without regard to case: value and type are carried over, while the
            // spelling follows the new text.
            if (TParameter* old = m_parameters.FindParam(name))
                p = *old, p.Name = name;
        }
        m_parameters = std::move(fresh);
    }
    return m_parameters;
}

// ---------------------------------------------------------------- running

TADOQuery::TADOQuery(QObject* owner)
    : TDataSet(owner)
{
    // Only marks the names as stale, so a statement built with many Add calls is parsed once, when
    // the parameters are next asked for.
    m_sql.m_changed = [this] { m_parametersDirty = true; };
}

// Statements of this class pass through here, so callers can take a returned result as a
// successful one.
TSqlResult TADOQuery::Run(const QString& sql, const QVariantList& params, bool read)
{
    if (!m_connection)
        DatabaseError("Falta la conexión de la consulta", Name());
    TSqlResult result = read ? ExecuteRead(*m_connection, sql, params) : m_connection->Execute(sql, params);
    if (!result.ok)
        throw EDatabaseError(result.error, result.category);
    return result;
}

TSqlResult TADOQuery::RunStatement(bool read)
{
    QStringList names;
    const QString text = ParseParameters(m_sql.Text(), &names);
    QVariantList values;
    TParameters& params = Parameters();
    // One value per mark, in the order of the marks; a name used twice is added twice.
    for (const QString& name : names)
        values.append(params.ParamByName(name).Value);
    // A named object, so that it lives until Run has returned. CommandTimeout is in seconds: 30 is
    // passed on as 30000.
    const TStatementTimeout limit(m_connection, CommandTimeout * 1000);
    return Run(text, values, read);
}

// When the statement raises, the count of the last successful run stays; before the first one it
// is -1.
int TADOQuery::ExecSQL()
{
    TSqlResult result = RunStatement();
    m_rowsAffected = int(result.rowsAffected);
    return m_rowsAffected;
}

TFieldType FieldTypeOf(QMetaType::Type type)
{
    switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
        return ftInteger;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return ftLargeint;
    case QMetaType::Double:
    case QMetaType::Float:
        return ftFloat;
    case QMetaType::QDateTime:
        return ftDateTime;
    case QMetaType::QDate:
        return ftDate;
    case QMetaType::QTime:
        return ftTime;
    case QMetaType::Bool:
        return ftBoolean;
    case QMetaType::QByteArray:
        return ftBlob;
    default:
        return ftString;
    }
}

void TADOQuery::InternalOpen()
{
    TSqlResult result = RunStatement(true);
    QVector<TFieldDef> defs;
    for (const TSqlColumn& column : result.columns)
        defs.append(TFieldDef{column.name, FieldTypeOf(column.type), 0});
    // Must come before the rows, since LoadRow places values through the column map built here.
    DefineColumns(defs);
    ReserveRows(int(result.rows.size()));
    // Rows are released as they are loaded: the dataset's copy is the only one kept.
    for (auto& row : result.rows)
        LoadRow(std::move(row));
}

// ---------------------------------------------------------------- writing back

QString TADOQuery::UpdateTable() const
{
    // A TableName set by the caller wins and is not compared with the statement.
    QString table = TableName.isEmpty() ? SingleTableOf(m_sql.Text()) : TableName;
    if (table.isEmpty())
        DatabaseError("No se pueden grabar los cambios: la consulta no lee de una única tabla",
                      Name());
    return table;
}

// The key given in KeyFields, otherwise the primary key the catalogue knows for the table.
QList<TField*> TADOQuery::KeyFieldList() const
{
    QString keys = KeyFields.trimmed();
    if (keys.isEmpty() && m_connection) {
        for (const TSqlIndexInfo& index : m_connection->Catalogue().Indexes(UpdateTable()))
            if (index.primary)
                keys = index.fields.join(';');
    }
    if (keys.isEmpty())
        DatabaseError(QString("No se pueden grabar los cambios: no se conoce la clave de la "
                              "tabla %1")
                          .arg(UpdateTable()),
                      Name());
    // A key column the statement does not select raises here, which prevents a WHERE clause that
    // lacks part of the key.
    return GetFieldList(keys);
}

void TADOQuery::AddCondition(QString& where, QVariantList& params, const QString& column,
                             const QVariant& value) const
{
    where += where.isEmpty() ? " WHERE " : " AND ";
    // In SQL "= NULL" matches no row, so a null is tested with IS NULL and binds no value. Keys
    // a=5 and b=null give " WHERE a = ? AND b IS NULL" with the single value 5.
    if (value.isNull()) {
        where += column + " IS NULL";
    } else {
        where += column + " = ?";
        params.append(value);
    }
}

namespace
{

bool SameValue(const QVariant& a, const QVariant& b)
{
    // Two nulls are the same whatever type they carry, and a null never equals a value.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b;
}

// Calculated and lookup fields have no column in the table, so they must stay out of the generated
// statements.
bool IsStored(const TField* f)
{
    return f->FieldKind() == fkData;
}

} // namespace

void TADOQuery::ApplyInsert(TRecordValues& values)
{
    const QString table = UpdateTable();
    QStringList columns, marks;
    QVariantList params;
    for (int i = 0; i < FieldCount(); ++i) {
        // Nulls are left out of the column list, which lets the table's own defaults apply.
        if (!IsStored(Fields(i)) || values[i].isNull())
            continue;
        columns.append(Fields(i)->FieldName());
        marks.append("?");
        params.append(values[i]);
    }
    if (columns.isEmpty())
        DatabaseError("No se puede grabar un registro sin ningún valor", Name());
    Run(QString("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(", "), marks.join(", ")),
        params);
}

void TADOQuery::ApplyUpdate(const TRecordValues& oldValues, TRecordValues& newValues)
{
    QList<TField*> changed;
    for (int i = 0; i < FieldCount(); ++i)
        if (IsStored(Fields(i)) && !SameValue(oldValues[i], newValues[i]))
            changed.append(Fields(i));
    // Without a changed stored field no statement is sent.
    if (changed.isEmpty())
        return;
    const QString table = UpdateTable();
    const QList<TField*> keys = KeyFieldList();
    QStringList sets;
    QVariantList params;
    // SET values go into `params` before those of the WHERE clause, because the marks are
    // positional. Changing Precio from 10 to 12 under key Id 7 gives "SET Precio = ? WHERE Id = ?
    // AND Precio = ?" with 12, 7, 10.
    for (TField* f : changed) {
        sets.append(f->FieldName() + " = ?");
        params.append(newValues[f->Index()]);
    }
    // The row is found by its key as read, and only while every changed field still holds
    // the value read: a field another user changed meanwhile makes the update touch no row.
    QString where;
    for (TField* k : keys)
        AddCondition(where, params, k->FieldName(), oldValues[k->Index()]);
    // A changed key field is already in the clause with its old value.
    for (TField* f : changed)
        if (!keys.contains(f))
            AddCondition(where, params, f->FieldName(), oldValues[f->Index()]);
    TSqlResult result = Run("UPDATE " + table + " SET " + sets.join(", ") + where, params);
    if (result.rowsAffected == 0)
        ReportConflict(table, changed, oldValues);
}

void TADOQuery::ReportConflict(const QString& table, const QList<TField*>& changed,
                               const TRecordValues& oldValues)
{
    // Set before the queries below, so that Cancel rereads the row even when one of them raises.
    m_conflict = true;
    QStringList columns;
    for (TField* f : changed)
        columns.append(f->FieldName());
    QString where;
    QVariantList params;
    for (TField* k : KeyFieldList())
        AddCondition(where, params, k->FieldName(), oldValues[k->Index()]);
    // Columns are asked for in the order of `changed`, so result column c belongs to changed[c].
    TSqlResult now = Run("SELECT " + columns.join(", ") + " FROM " + table + where, params);
    if (now.rows.isEmpty())
        throw ERegistroModificado(QString("No se puede grabar el registro: otro usuario lo ha eliminado de "
                                          "la tabla %1 desde que se leyó.")
                                      .arg(table));
    QStringList others;
    for (int c = 0; c < changed.size(); ++c) {
        TField* f = changed[c];
        QVariant current;
        try {
            // Brought to the field's own type first, so that a number the driver answers as text
            // does not count as a difference.
            current = f->Coerce(now.rows.first().value(c));
        } catch (const EDatabaseError&) {
            current = now.rows.first().value(c);
        }
        if (!SameValue(current, oldValues[f->Index()]))
            others.append(f->FieldName());
    }
    // The row may hold the old values again by now, or compare differently in the database; the
    // message then names the fields being written.
    if (others.isEmpty())
        others = columns;
    throw ERegistroModificado(
        QString("No se puede grabar el registro: otro usuario ha modificado %1 %2 "
                "de la tabla %3 desde que se leyó. Vuelva a leer el registro y repita "
                "el cambio.")
            .arg(others.size() == 1 ? "el campo" : "los campos", others.join(", "), table));
}

void TADOQuery::Cancel()
{
    // The base class goes first: it brings the dataset back to browse state, the only one in which
    // SetCurrentRowValues acts.
    TDataSet::Cancel();
    if (m_conflict && State() == dsBrowse) {
        m_conflict = false;
        RereadCurrentRow();
    }
}

// The stored fields of the current row as the table holds them now; a row another user deleted
// keeps its values (writing it reports the deletion).
void TADOQuery::RereadCurrentRow()
{
    const TRecordValues* actuales = CurrentRowValues();
    if (!actuales)
        return;
    // Works on a copy, so fields without a column keep their values and a failed read leaves the
    // row as it was.
    TRecordValues valores = *actuales;
    QList<TField*> stored;
    QStringList columns;
    for (int i = 0; i < FieldCount(); ++i)
        if (IsStored(Fields(i))) {
            stored.append(Fields(i));
            columns.append(Fields(i)->FieldName());
        }
    const QString table = UpdateTable();
    QString where;
    QVariantList params;
    for (TField* k : KeyFieldList())
        AddCondition(where, params, k->FieldName(), valores[k->Index()]);
    const TSqlResult now = Run("SELECT " + columns.join(", ") + " FROM " + table + where, params);
    if (now.rows.isEmpty())
        return;
    for (int c = 0; c < stored.size(); ++c) {
        try {
            valores[stored[c]->Index()] = stored[c]->Coerce(now.rows.first().value(c));
        } catch (const EDatabaseError&) {
            valores[stored[c]->Index()] = now.rows.first().value(c);
        }
    }
    // Recalculates the dependent fields and tells the controls; nothing is written to the
    // database.
    SetCurrentRowValues(valores);
}

void TADOQuery::ApplyDelete(const TRecordValues& values)
{
    const QString table = UpdateTable();
    QString where;
    QVariantList params;
    // Only the key is compared here, and a delete that finds no row raises nothing.
    for (TField* k : KeyFieldList())
        AddCondition(where, params, k->FieldName(), values[k->Index()]);
    Run("DELETE FROM " + table + where, params);
}
