#pragma once
// One logical connection of the program (the general database, the model database, a
// company's database, the accounting company's) over Qt Sql, on SQLite or PostgreSQL.
// The program writes the original server's SQL dialect; every text is translated before it
// runs (see TSqlTranslator) and every error is normalised to the texts callers test for.
//
// Contract used by the dataset layer (platform/db/dataset) and everything above it:
//  - Execute() runs one statement and fetches every row before it returns, so no statement
//    keeps a lock or a cursor open while control is back with the caller.
//  - Inside an open transaction each statement runs under a savepoint, so a failed statement
//    leaves the transaction usable (as the original server did).
//  - Values from outside reach SQL as bound parameters (positional "?" in the text).

#include "platform/db/SqlErrorCategory.h"

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

class QSqlDatabase;

enum class TSqlEngine { SQLite, PostgreSQL };

struct TSqlColumn {
    QString name;                              // as defined (case kept as the table defines it)
    QMetaType::Type type = QMetaType::QString; // Qt's type of the values in this column
};

struct TSqlResult {
    bool ok = true;
    QString error;                 // normalised error text when !ok (for people to read)
    QVector<TSqlColumn> columns;   // empty for statements that return no rows
    QVector<QVector<QVariant>> rows;
    qint64 rowsAffected = -1;
    // What kind of failure it was, and the engine's own code and text (SQLite's extended result
    // code, PostgreSQL's SQLSTATE); a failure of the layer itself has no code.
    TSqlErrorCategory category = TSqlErrorCategory::None;
    QString nativeCode;
    QString nativeText;
    int ColumnIndex(const QString& name) const; // case-insensitive; -1 when absent
};

struct TSqlConnectionParams {
    TSqlEngine engine = TSqlEngine::SQLite;
    // SQLite: the folder holding one file per logical database ("<name>.db").
    QString dataFolder;
    // PostgreSQL: the server and the one physical database of the installation.
    QString host;
    int port = 5432;
    QString physicalDatabase;
    QString user;
    QString password;
    // The logical database this connection works in ("XOQGENERAL", "XOQ1"...): the SQLite
    // main file, or the PostgreSQL schema first on search_path.
    QString database;
    // The SQL date format in which the program writes date literals ("yyyy-mm-dd",
    // "dd/mm/yyyy", "mm/dd/yyyy"; empty: "dd/mm/yyyy"): tells both engines whether a literal
    // such as "05/03/2024" names the 5th of March or the 3rd of May.
    QString sqlDateFormat;
    // SQLite: how long a statement waits for another process's lock before it fails.
    int busyTimeoutMs = 10000;
    // The program named by the session in master.dbo.sysprocesses (empty: the executable's
    // name).
    QString applicationName;
    // PostgreSQL over TCP: about how many seconds a session whose other end has gone silent (a
    // machine switched off, a cable pulled) lasts: both ends probe a silent connection and drop
    // it then, and the server ends the session with its locks instead of keeping it for the
    // system's two hours.
    int silentPeerSeconds = 60;
    // PostgreSQL: the server ends the session after this many seconds without a statement (0:
    // never); for a session that keeps itself busy while its holder lives (TSqlSessionLock).
    int idleSessionSeconds = 0;
};

// The libpq connection options (Qt's form, ';' between them) of a PostgreSQL connection with
// these parameters: TCP keepalives on the program's end, and the server's own keepalives, its
// time-out of unanswered data and its idle-session time-out for the session.
QString PostgresConnectOptions(const TSqlConnectionParams& params);
// Points a Qt PostgreSQL connection at the server of these parameters, with those options.
void SetUpPostgresConnection(QSqlDatabase& db, const TSqlConnectionParams& params);

// One row of a streamed read, valid only while the row is being handed over.
class TSqlRow {
public:
    virtual ~TSqlRow() = default;
    virtual bool IsNull(int column) const = 0;
    virtual qint64 Int(int column) const = 0;    // null: 0
    virtual double Double(int column) const = 0; // null: 0
    virtual QString Text(int column) const = 0;  // null: empty
    // The number, none for a null: what IsNull and then Double answer, read in one look at the
    // value (a row that holds it as text parses it once).
    virtual std::optional<double> OptionalDouble(int column) const
    {
        return IsNull(column) ? std::nullopt : std::optional<double>(Double(column));
    }
};

// What a statement that fails inside a transaction takes with it. Alone: nothing else, the
// transaction goes on (as on the original server; PostgreSQL runs each statement under a
// savepoint for it). WholeTransaction: for a road that undoes its whole part on any failure
// (rolling back, or going back to a savepoint of its own): on PostgreSQL a statement whose
// text has run before runs without a savepoint, so it costs one exchange with the server, and
// when it fails the transaction fails until the road goes back. A text's first run keeps its
// savepoint (a missing table is still made and the statement run again).
enum class TStatementFailure { Alone, WholeTransaction };

class TSqlConnectionPrivate;
class TSqlCatalogue;
class TSqlTypedRow;
class TSqlTranslator;
struct TTranslatedRead;

class TSqlConnection {
public:
    TSqlConnection();
    ~TSqlConnection();
    TSqlConnection(const TSqlConnection&) = delete;
    TSqlConnection& operator=(const TSqlConnection&) = delete;

    // Opens the connection; false with LastError() on failure (normalised text, e.g. a failed
    // log-in contains "Login failed for user"). A missing logical database is an error here;
    // CreateDatabase() makes one.
    bool Open(const TSqlConnectionParams& params);
    void Close();
    bool IsOpen() const;
    const TSqlConnectionParams& Params() const;
    TSqlEngine Engine() const;
    QString DatabaseName() const; // the logical database
    QString LastError() const;
    // The category and the engine's code of the last failure LastError() reports.
    TSqlErrorCategory LastErrorCategory() const;
    QString LastNativeCode() const;

    // Whether a logical database exists / creating one (SQLite file or PostgreSQL schema).
    bool DatabaseExists(const QString& name);
    bool CreateDatabase(const QString& name);

    // Re-points the connection to another logical database (a company change).
    bool ChangeDatabase(const QString& name);

    // Runs one statement in the original server's dialect (translated, cached per text).
    TSqlResult Execute(const QString& sql, const QVariantList& params = {});
    // Runs one statement already in this engine's own dialect (no translation).
    TSqlResult ExecuteNative(const QString& sql, const QVariantList& params = {});
    // As ExecuteNative, each value a text (UTF-8; a null QByteArray is NULL) for a statement that
    // answers no rows. PostgreSQL gets the values apart from the text (libpq's parameters on the
    // driver's connection) instead of quoted into it: a bound list's long arrays are neither
    // quoted by the client nor read as a literal by the server. Counted, under the statement's
    // savepoint and failing as ExecuteNative does.
    TSqlResult ExecuteNativeTexts(const QString& sql, const QList<QByteArray>& values);
    // PostgreSQL: "COPY table (columns) FROM STDIN" with its rows in COPY's text form (UTF-8,
    // a tab between values, a newline after each row): the server reads each value with its
    // column's own type and writes the rows in batches, with no statement to plan. The rows come
    // in blocks: `nextBlock` fills its argument with the next whole rows and answers false when
    // there are none left; each block is sent as soon as it is made, so the server reads one
    // while the next is written. One statement, counted, under the statement's savepoint and
    // failing as ExecuteNative does; refused on another engine.
    TSqlResult ExecuteCopy(const QString& sql, const std::function<bool(QByteArray&)>& nextBlock);

    // Passes over many rows. A read whose rows are handed over one at a time as they come,
    // their values typed as the engine gives them (SQLite: straight from the engine, no
    // QVariant per value, no copy of the whole answer; PostgreSQL: texts and numbers straight from
    // the driver's answer, no QVariant for them); `row` answers false to stop early. And
    // one statement prepared once and run for each of `count` rows, `bind` filling the
    // `parameters` values of row i; it stops at the first failure. Both in this engine's own
    // dialect. False with LastError() when a statement fails. SQLite runs the rows in the
    // engine (one statement counted); PostgreSQL sends each row (one counted per row): a list
    // of rows for PostgreSQL goes as bound arrays (platform/db/SqlListas.h).
    // `columns`, when given, is called once before the rows (also when there are none) with a
    // row whose columns alone may be read (SqlTypedRows.h), named as the statement runs (on
    // SQLite after its first step); not when the statement fails to prepare.
    bool ForEachRow(const QString& sql, const QVariantList& params,
                    const std::function<bool(const TSqlRow&)>& row,
                    const std::function<void(const TSqlRow&)>& columns = {});
    bool ExecuteForRows(const QString& sql, int parameters, int count,
                        const std::function<void(int row, QVariant* values)>& bind);

    // SQLite takes the write lock of the connection's own database when it begins (waiting the
    // busy time-out), before the first read, so two processes doing read-then-write on it wait
    // for each other instead of failing. A failed
    // Commit leaves the transaction open when the engine keeps it (a lock still held by another
    // process, a deferred constraint): the caller may fix the cause and commit again, or roll
    // back. InTransaction() says which.
    bool BeginTransaction();
    bool Commit();
    bool Rollback();
    bool InTransaction() const;
    // How many transactions have begun on this connection: what a caller read inside one may
    // be kept while InTransaction() holds and this number stays the same.
    qint64 TransactionNumber() const;
    // Whether an open transaction already keeps every other session from writing the rows of
    // the connection's own database (SQLite: its write lock is taken as it begins), so that a
    // row needs no lock of its own to be read and written in turn; PostgreSQL locks rows as
    // they are written (a caller locks one by writing it first).
    bool TransactionLocksOwnDatabase() const;

    // The server session id: pg_backend_pid() on PostgreSQL; on SQLite a number unique among
    // the program's open connections to the data folder.
    int SessionId() const;

    // --- Added by the layer itself (not part of the first contract) ---------------------------
    // Catalogue questions (indexes, columns, object kinds) and table creation on this engine.
    TSqlCatalogue& Catalogue();
    // The translator of this connection (cached per text).
    TSqlTranslator& Translator();
    // Characters a text column of a table holds, as the catalogue gives it (kept per table,
    // without counting as the caller's statements); 0 for a column without a width (a memo, a
    // number) or one the table does not have.
    int ColumnWidth(const QString& table, const QString& column);
    // A text the program composes for a column (a description, a remark or a reference made
    // of other data) cut to the column's width, so that the row is written; a user's own
    // typing is not passed through here and stays refused when too long.
    QString CutToColumnWidth(const QString& table, const QString& column, const QString& text);
    // The name under which a logical database is reached by native SQL on this connection:
    // SQLite's attach name ("main" for its own database), PostgreSQL's schema.
    QString PhysicalDatabase(const QString& logical) const;
    // SQLite: makes another logical database reachable under its own name (ATTACH; done on
    // demand by Execute, and for every database of the folder when a transaction begins).
    // PostgreSQL: true when the schema exists.
    bool Attach(const QString& logical);
    // PostgreSQL keeps names in lower case: these spellings are given back to result columns
    // (the table creation helper records them; SQLite keeps them itself).
    void RememberSpellings(const QStringList& names);
    // A table's definition was changed in place, not by a statement that says so (CREATE,
    // ALTER, DROP): what was worked out from the tables' definitions is read again.
    void ForgetTableDefinitions();
    // Statements that reached the engine through Execute/ExecuteNative since the connection
    // was built (the savepoints this class wraps them in are not counted), and the text of the
    // last one as the caller gave it: lets callers measure the cost of an operation.
    qint64 StatementCount() const;
    QString LastStatement() const;
    // The longest each following statement may run, in milliseconds (0: no limit). A statement
    // that runs out fails with the time-out text of TSqlErrorNormaliser ("Timeout expired"):
    // PostgreSQL's statement_timeout for that statement only, on SQLite a progress handler
    // that interrupts it at the deadline. Callers set it around their statement and put the
    // previous value back (see TStatementTimeout).
    void SetStatementTimeout(int milliseconds);
    int StatementTimeout() const;
    // What a failed statement inside a transaction takes with it (Alone unless set; see
    // TStatementFailure and TStatementFailureScope).
    void SetStatementFailure(TStatementFailure failure);
    TStatementFailure StatementFailure() const;
    // Exchanges with the engine since the connection was built, the layer's own included
    // (savepoints, preparing, look-ups): on PostgreSQL each is a round trip to the server.
    qint64 Exchanges() const;

private:
    // Execute's road. On PostgreSQL, HandBack leaves a read's answer whole in the driver's
    // result, for its rows to be read from there (ForEachTranslatedRow) instead of as variants.
    TSqlResult ExecuteTranslated(const QString& sql, const QVariantList& params, bool handBack);
    friend bool ForEachTranslatedRow(TSqlConnection&, const QString&, const QVariantList&,
                                     const std::function<bool(const TSqlTypedRow&)>&, QString*);
    friend bool ForEachTranslatedRowOfTwo(TSqlConnection&, const TTranslatedRead&, const std::function<void()>&,
                                          const TTranslatedRead&, QString*);
    // Whether a read in the original dialect is read straight from SQLite's engine
    // (SqlTypedRows.h), the other databases it names attached first.
    bool ReadsFromEngine(const QString& sql);
    friend TSqlResult ExecuteRead(TSqlConnection&, const QString&, const QVariantList&);

    std::unique_ptr<TSqlConnectionPrivate> d;
};

// Sets a connection's statement time-out for one scope and puts the previous one back.
class TStatementTimeout {
public:
    TStatementTimeout(TSqlConnection* connection, int milliseconds)
        : m_connection(connection), m_previous(connection ? connection->StatementTimeout() : 0)
    {
        if (m_connection)
            m_connection->SetStatementTimeout(milliseconds);
    }
    ~TStatementTimeout()
    {
        if (m_connection)
            m_connection->SetStatementTimeout(m_previous);
    }
    TStatementTimeout(const TStatementTimeout&) = delete;
    TStatementTimeout& operator=(const TStatementTimeout&) = delete;

private:
    TSqlConnection* m_connection;
    int m_previous;
};

// Sets what a failed statement takes with it for one scope and puts the previous rule back: a
// road that undoes its part on any failure runs WholeTransaction.
class TStatementFailureScope {
public:
    TStatementFailureScope(TSqlConnection& connection, TStatementFailure failure)
        : m_connection(connection), m_previous(connection.StatementFailure())
    {
        m_connection.SetStatementFailure(failure);
    }
    ~TStatementFailureScope() { m_connection.SetStatementFailure(m_previous); }
    TStatementFailureScope(const TStatementFailureScope&) = delete;
    TStatementFailureScope& operator=(const TStatementFailureScope&) = delete;

private:
    TSqlConnection& m_connection;
    TStatementFailure m_previous;
};

// While one lives, the statements of this thread fail alone on every connection, whatever
// rule the road set: a step that recovers from a failed statement (a number another
// workstation took, tried again under the next one) holds one around that statement.
class TStatementsFailAlone {
public:
    TStatementsFailAlone();
    ~TStatementsFailAlone();
    TStatementsFailAlone(const TStatementsFailAlone&) = delete;
    TStatementsFailAlone& operator=(const TStatementsFailAlone&) = delete;
    static bool Active();
};
