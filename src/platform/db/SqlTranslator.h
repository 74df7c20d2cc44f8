#pragma once
// Translates the original server's SQL dialect into SQLite's or PostgreSQL's. The program's
// texts, and the filters and queries users type, are written in that dialect; each distinct
// text is translated once and cached. String literals are never touched. A construct that has
// no translation is an error naming the statement, never a silent change.

#include "platform/db/SqlConnection.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

struct TSqlTranslation {
    bool ok = true;
    QString sql;   // the statement in the engine's dialect
    QString error; // readable reason, with the statement, when !ok
    // Logical databases named by three-part names other than the connection's own (SQLite
    // attaches them before the statement runs; PostgreSQL makes sure their schemas have the
    // product's functions).
    QStringList databases;
    // Identifiers as the statement spells them: the select list first, then the rest. The
    // PostgreSQL connection gives result columns these spellings back.
    QStringList selectSpellings;
    QStringList otherSpellings;
    // EXEC of one of the product's procedures: its name and its arguments in the engine's
    // dialect (SQLite runs a C++ handler; PostgreSQL's text is in `sql`).
    QString procedure;
    QStringList procedureArgs;
    // Result columns (by position) that hold date-times computed by the statement (DATEADD,
    // GETDATE, date + n...): SQLite gives them as texts, the connection turns them into dates.
    QList<int> dateColumns;
    // SQLite: the statement reads the connected sessions (master.dbo.sysprocesses and
    // sysdatabases), which the connection fills from its session registry first.
    bool sessionTables = false;
    // A table the statement names was missing when it was translated: the translation may
    // change once the table exists, so it is not kept.
    bool provisional = false;
};

class TSqlTranslator {
public:
    explicit TSqlTranslator(TSqlEngine engine);

    TSqlEngine Engine() const { return m_engine; }
    // The connection's own logical database: three-part names that name it stay local.
    void SetDatabase(const QString& name);
    // SQLite answers @@spid with the connection's session id (a constant of the connection).
    void SetSessionId(int id);
    // Names of the product's server functions and procedures (fnTelvan_*, spTelvan_*), so
    // that a call in another database (D.dbo.fnTelvan_X) reaches that database's tables.
    void SetServerObjects(const QSet<QString>& functionsUpper, const QSet<QString>& proceduresUpper);
    // The server's type word of a column ("varchar", "datetime", "int"...; empty when the table
    // has no such column); false when the table does not exist. With it "+" between text
    // columns joins texts and a date column plus a number adds days.
    using TColumnTypes = std::function<bool(const QString& table, const QString& column, QString& type)>;
    void SetColumnTypes(TColumnTypes columnTypes);
    // Forgets the translations (the tables they were worked out for have changed).
    void ClearCache() { m_cache.clear(); }
    // The product's views: on SQLite, D.dbo.vwTelvan_X (another database) becomes a call of
    // the view's virtual table with D, which reads D's tables.
    void SetServerViews(const QSet<QString>& viewsUpper);

    // Cached; the reference stays valid until the next Set* call.
    const TSqlTranslation& Translate(const QString& sql);
    TSqlTranslation TranslateUncached(const QString& sql) const;

    // The physical name under which a logical database is reached from this connection:
    // SQLite's attach name ("main" for its own) or PostgreSQL's schema (lower case).
    QString PhysicalDatabase(const QString& logical) const;

    static QString SchemaName(const QString& logical) { return logical.toLower(); }

private:
    TSqlEngine m_engine;
    QString m_database;
    int m_sessionId = 0;
    QSet<QString> m_functions;
    QSet<QString> m_procedures;
    TColumnTypes m_columnTypes;
    QSet<QString> m_views;
    QHash<QString, TSqlTranslation> m_cache;
    TSqlTranslation m_last; // a provisional translation, valid until the next call

    friend class TSqlRewriter;
};
