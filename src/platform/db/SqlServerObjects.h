#pragma once
// The product's server-side objects: scalar and table-valued functions (fnTelvan_*), views
// (vwTelvan_*) and procedures (spTelvan_*). Each is defined once, by the area that owns it, with
// one rule in C++ and a PostgreSQL body written against the same cases:
//  - SQLite runs the C++ rule: a scalar function as a user function registered on every
//    connection, a table-valued function or a view as an eponymous virtual table whose hidden
//    columns take the arguments, a procedure as a handler the connection calls for EXEC.
//  - PostgreSQL gets the body as a function created in every company schema with search_path
//    fixed to that schema (a view is a view over a set-returning function of the same name).
// Either way the object reads the tables of the database it is called in: D.dbo.fnTelvan_X(...)
// reads D's tables (on SQLite the database reaches the rule as TSqlFunctionCall::database).
//
// Adding an object: build a TSqlServerFunction (name, kind, argCount, the rule or the rows and
// columns, the PostgreSQL signature and body) and TSqlServerObjects::Instance().Add() it before
// the statements that call it run; open connections take it on their next statement.
// Conventions every rule keeps:
//  - an argument written `default` reaches the rule (and the PostgreSQL body) as NULL, which
//    stands for the parameter's default;
//  - numbers answered as numbers stay numbers (so that per-row comparisons and sums work); a
//    number written into a text answer uses SqlNumberText ("." decimal point, no grouping), and
//    the PostgreSQL body tv_numerotexto(), which writes the same text.

#include "platform/db/SqlCatalogue.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

// What a C++ rule sees of the call.
class TSqlFunctionCall {
public:
    virtual ~TSqlFunctionCall() = default;
    QVariantList args;
    // The SQLite schema of the database the function was called in ("main" or an attach name).
    QString database;
    // A table of that database, to be written into the rule's SQL (SQLite dialect).
    QString Table(const QString& name) const { return '"' + database + "\"." + name; }
    // Runs a query (SQLite dialect, "?" parameters) and returns its rows.
    virtual QVector<QVector<QVariant>> Rows(const QString& sql, const QVariantList& params = {}) = 0;
};

enum class TSqlServerObjectKind { Scalar, TableValued, View, Procedure };

struct TSqlServerFunction {
    QString name;       // as the program writes it: "fnTelvan_GetSerie"
    TSqlServerObjectKind kind = TSqlServerObjectKind::Scalar;
    int argCount = 0;   // arguments as called (none for a view)
    // Scalar functions and procedures: the answer (a procedure's, when valid, is one row).
    std::function<QVariant(TSqlFunctionCall&)> rule;
    // Table-valued functions and views: the result's columns (server types: "datetime",
    // "varchar(20)"...) and its rows, each with one value per column.
    QVector<TSqlColumnInfo> columns;
    std::function<QVector<QVector<QVariant>>(TSqlFunctionCall&)> rows;
    // PostgreSQL: "(p_numero bigint, p_funcion text) RETURNS integer" (a table-valued function
    // or a view: "... RETURNS TABLE (fecha timestamp(0))", its text columns of the tables' text
    // type, public.citext, so that they compare as the tables' do), the language, the volatility
    // ("STABLE" for functions that only read) and the body. No signature: SQLite only.
    QString pgSignature;
    QString pgLanguage = QStringLiteral("plpgsql");
    QString pgVolatility = QStringLiteral("STABLE");
    QString pgBody;
    // The body runs with search_path fixed to its schema, so that it reads that company's
    // tables. A function that reads no table goes without: PostgreSQL then inlines a "sql"
    // body into the calling statement instead of calling it row by row.
    bool pgFixedSearchPath = true;

    bool ReturnsRows() const
    {
        return kind == TSqlServerObjectKind::TableValued || kind == TSqlServerObjectKind::View;
    }
    // The statement that creates its function in one schema.
    QString PostgresDefinition(const QString& schema) const;
    // Every statement that installs it in one schema: the function, the view over it, and the
    // fingerprint kept as the function's comment.
    QStringList PostgresStatements(const QString& schema) const;
    // A short fingerprint of the definition, kept as the function's comment so that a changed
    // definition is installed again.
    QString Fingerprint() const;
};

class TSqlServerObjects {
public:
    static TSqlServerObjects& Instance();
    // Adds (or replaces, by name) one object. Areas add theirs before opening connections.
    void Add(TSqlServerFunction f);
    const TSqlServerFunction* Find(const QString& name) const;
    std::vector<const TSqlServerFunction*> All() const;
    int Generation() const { return m_generation; }

private:
    TSqlServerObjects();
    std::vector<std::unique_ptr<TSqlServerFunction>> m_objects;
    int m_generation = 0;
};

// A scalar function: its C++ rule, and its PostgreSQL signature and body ("sql" or "plpgsql";
// "IMMUTABLE" when it reads no table, "STABLE" when it does).
TSqlServerFunction SqlScalarFunction(const QString& name, int argCount,
                                     std::function<QVariant(TSqlFunctionCall&)> rule,
                                     const QString& pgSignature, const QString& pgBody,
                                     const QString& pgLanguage = QStringLiteral("plpgsql"),
                                     const QString& pgVolatility = QStringLiteral("STABLE"));

// The objects this layer provides: fnTelvan_GetSerie, fnTelvan_GetToken, fnTelvan_MinDATETIME,
// fnTelvan_MergeFechaYHora, and the helpers tv_isnumeric, tv_numerotexto, tv_fold and the ends of a
// series' range (tv_seriedesde, tv_seriehasta).
void RegisterStandardServerFunctions(TSqlServerObjects& objects);

// The empty date of the program (a date field with no date).
QDateTime EmptyDateTime();

// A date-time argument of a rule as SQLite hands it over (stored text) or as a QDateTime;
// invalid when it is neither.
QDateTime SqlDateTimeArgument(const QVariant& value);

// The one text form of a number inside a text answer: "." decimal point, no grouping, no
// exponent, no trailing zeros ("1234.5", "-0.25", "7").
QString SqlNumberText(double value);
