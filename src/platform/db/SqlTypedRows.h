#pragma once
// Streamed reads whose values come typed as a plain read (TSqlConnection::Execute) types them,
// for passes over many rows that keep the values to write them back.

#include "platform/db/SqlConnection.h"

#include <QDateTime>

#include <functional>

// One row of such a read, valid only while it is being handed over.
class TSqlTypedRow : public TSqlRow {
public:
    // The value as Execute would give it: on SQLite typed by the column's declared type (a
    // date-time text as a date-time), a null typed too.
    virtual QVariant Value(int column) const = 0;
    // The time of day of a date-time column's value, as Value(column).toDateTime().time() gives
    // it (a null: an invalid time). A row that can read it from the answer's text does, without
    // making the date-time: a local one costs a look-up of the time zone.
    virtual QTime TimeOfDay(int column) const { return Value(column).toDateTime().time(); }
    // Its date alike, as Value(column).toDateTime().date() gives it (a null: an invalid date).
    virtual QDate Date(int column) const { return Value(column).toDateTime().date(); }
    // The statement's columns: how many, and each one's name and type as Execute names and
    // types them (on SQLite a column of no declared type is UnknownType: Execute takes the type
    // of its first value that is not null).
    virtual int ColumnCount() const = 0;
    virtual TSqlColumn Column(int column) const = 0;
};

// A read in the original server's dialect (translated, cached per text) handed over row by row.
// SQLite streams it from the engine (no copy of the whole answer, no value through Qt's
// driver; the other databases it names attached first, as Execute attaches them); what only
// Execute sets up (procedures, the session tables, computed dates, a database that cannot be
// attached inside the transaction, a statement the engine refuses before its first row) is read
// through Execute, its rows then handed over in turn. PostgreSQL runs it as Execute does and hands its rows over from the
// answer the driver holds (texts, whole numbers and doubles straight from it, no variant made of
// every value first). `row` answers false to stop early. False with `error` when the statement
// fails.
bool ForEachTranslatedRow(TSqlConnection& connection, const QString& sql, const QVariantList& params,
                          const std::function<bool(const TSqlTypedRow&)>& row, QString* error = nullptr);

// One read of ForEachTranslatedRowOfTwo: its text in the original dialect, its values, and what
// takes its rows (answering false to stop early).
struct TTranslatedRead {
    const QString& sql;
    const QVariantList& params;
    const std::function<bool(const TSqlTypedRow&)>& row;
};

// Two reads in the original dialect one after the other, as ForEachTranslatedRow reads each: the
// first's rows to `first.row`; when it succeeded, `between` (when given), then the second's rows.
// On PostgreSQL, outside a transaction, both go to the server in one exchange (libpq's pipeline)
// and the server runs the second while the first's rows and `between` are worked through (the two
// share the server's implicit transaction, so its read locks on their tables last until the
// second's answer is taken); a statement run from inside them takes the second's answer whole
// first. False with `error` when a read fails, worded as ForEachTranslatedRow words it (the
// first's failure: the second is not run).
bool ForEachTranslatedRowOfTwo(TSqlConnection& connection, const TTranslatedRead& first,
                               const std::function<void()>& between, const TTranslatedRead& second,
                               QString* error = nullptr);

// Execute's answer to a read in the original dialect (the same columns, names, types, values
// and failure), its rows taken on SQLite straight from the engine where ForEachTranslatedRow
// streams them: no value through Qt's driver, no second pass converting them. Anything else,
// a statement the engine will not prepare and PostgreSQL go through Execute. rowsAffected is
// not given.
TSqlResult ExecuteRead(TSqlConnection& connection, const QString& sql, const QVariantList& params);
