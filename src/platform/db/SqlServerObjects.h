#pragma once
// The product's server-side functions and procedures (fnTelvan_*, spTelvan_*). Each is defined
// once here: its rule in C++, which SQLite runs as a user function registered on every
// connection (or, for a procedure, as a handler the connection calls for EXEC), and its
// PostgreSQL body, created in every schema with search_path fixed to that schema so that its
// unqualified table names read the database it is called in.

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

struct TSqlServerFunction {
    QString name;       // as the program writes it: "fnTelvan_GetSerie"
    int argCount = 0;
    bool procedure = false;
    std::function<QVariant(TSqlFunctionCall&)> rule;
    // PostgreSQL: "(p_numero bigint, p_funcion text) RETURNS integer", the language, the
    // volatility ("STABLE" for functions that only read) and the body.
    QString pgSignature;
    QString pgLanguage = QStringLiteral("plpgsql");
    QString pgVolatility = QStringLiteral("STABLE");
    QString pgBody;

    // The statement that creates it in one schema.
    QString PostgresDefinition(const QString& schema) const;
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

// The objects this layer provides: fnTelvan_GetSerie, fnTelvan_GetToken, fnTelvan_MinDATETIME.
void RegisterStandardServerFunctions(TSqlServerObjects& objects);

// The empty date of the program (a date field with no date).
QDateTime EmptyDateTime();
