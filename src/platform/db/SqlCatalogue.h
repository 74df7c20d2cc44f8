#pragma once
// Catalogue questions in the original server's shape, one implementation per engine: the
// indexes of a table with their fields in key order (the primary key named TABLE_Clave1, the
// others TABLE_N), its columns with the server's type names (int, smallint, varchar, text,
// datetime, decimal...), whether an object exists and its kind; and the creation of a table
// from such a description (text columns compare without regard to case on both engines).

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>

class TSqlConnection;

struct TSqlColumnInfo {
    QString name;
    QString type; // the server's word, lower case: "int", "varchar", "decimal", "datetime"...
    int size = 0; // characters of varchar/char
    int precision = 0;
    int scale = 0;
    bool nullable = true;

    // "varchar(30)", "decimal(12,2)", "int"
    QString TypeText() const;
    // Reads "varchar(30)", "DECIMAL(12, 2)", "int"... into type, size, precision and scale.
    static TSqlColumnInfo FromText(const QString& name, const QString& typeText);
};

struct TSqlIndexInfo {
    QString name;       // TABLE_Clave1 for the primary key, TABLE_N for the others
    QStringList fields; // in key order, spelled as the table defines them
    bool unique = false;
    bool primary = false;
    // A partial index: only the rows meeting this condition (column names as defined); empty
    // for all rows.
    QString condition;
};

enum class TSqlObjectKind { None, Table, View, Function, Procedure };

struct TSqlTableDefinition {
    QString name; // "T", "dbo.T" or "DB.dbo.T"
    QVector<TSqlColumnInfo> columns;
    QStringList primaryKey;
    QVector<TSqlIndexInfo> indexes; // name optional (TABLE_2, TABLE_3... when empty)
    // Percent of each table page the engine fills with new rows, the rest kept for the new
    // versions of rows updated in place (10-100; 0: the engine's default). Only PostgreSQL
    // has it: a table whose unindexed columns are rewritten in bulk keeps its indexes
    // untouched when the new version fits in the same page.
    int fillFactor = 0;
};

class TSqlCatalogue {
public:
    virtual ~TSqlCatalogue() = default;
    static std::unique_ptr<TSqlCatalogue> Create(TSqlConnection& connection);

    // `table` may be "T", "dbo.T" or "DB.dbo.T". Primary key first, then the others by name.
    virtual QVector<TSqlIndexInfo> Indexes(const QString& table) = 0;
    virtual QVector<TSqlColumnInfo> Columns(const QString& table) = 0;
    virtual TSqlObjectKind ObjectKind(const QString& name) = 0;
    bool TableExists(const QString& name) { return ObjectKind(name) == TSqlObjectKind::Table; }

    // The engine's statements that create the table and its indexes.
    virtual QStringList CreateTableStatements(const TSqlTableDefinition& table) = 0;
    // Runs them; false with the normalised error.
    bool CreateTable(const TSqlTableDefinition& table, QString* error = nullptr);
    // The engine's statements that add the table's index number `index` of the definition to
    // the existing table, as CreateTableStatements makes it (same name and fields), when no
    // index of that name is there (CREATE INDEX IF NOT EXISTS).
    virtual QStringList CreateIndexStatements(const TSqlTableDefinition& table, int index) = 0;
    // Adds to the existing table the indexes of the definition it lacks (by name): a table
    // keeps the indexes it was created with, and a definition that gains one applies it only
    // to the tables created after. How many were made; -1 on a failure, with the normalised
    // error (those made before it stay).
    int CreateMissingIndexes(const TSqlTableDefinition& table, QString* error = nullptr);
    // Widens a text column of the existing table to `size` characters when it is narrower: its
    // declared width and its width check change, its rows and indexes stay. A definition that
    // widens a column so reaches the tables made before it. True when the column is that wide
    // now (or was already, or is not a text of a width, or the table or column is not there);
    // false with the normalised error, the column as it was.
    bool WidenTextColumn(const QString& table, const QString& column, int size, QString* error = nullptr);
    // Removes every row of the tables ("dbo.T" names) without changing their definition, so
    // the statements kept for them stay prepared. PostgreSQL truncates them together (one
    // statement, no dead rows left to the next insert); SQLite deletes them, in one
    // transaction when none is open. False with LastError() of the connection.
    virtual bool EmptyTables(const QStringList& tables) = 0;
    // A condition (program dialect) true whenever the table may hold rows and false when it
    // surely holds none, also when it is missing, worked out without reading it: PostgreSQL
    // asks the size of its file (a row written, even not yet committed, has given it a page;
    // a table emptied by deleting its rows keeps its pages until vacuumed, and counts as
    // holding rows). Empty where the engine has no such test (SQLite).
    virtual QString MayHoldRowsCondition(const QString& table) = 0;

protected:
    explicit TSqlCatalogue(TSqlConnection& connection) : m_connection(connection) {}
    // Gives the existing column (`wider` is it with its new width) that width and width check.
    virtual bool ApplyWiderColumn(const QString& table, const TSqlColumnInfo& wider, QString& error) = 0;
    // Runs the statements in one transaction (the caller's when one is open).
    bool RunTogether(const std::function<bool(QString&)>& work, QString& error);
    // Splits "DB.dbo.T" / "dbo.T" / "T" into the physical database (empty for the
    // connection's own) and the bare table name.
    void SplitName(const QString& name, QString& database, QString& table) const;
    // The name the definition's index number `index` gets (TABLE_2, TABLE_3... when unnamed).
    static QString IndexName(const QString& bare, const TSqlTableDefinition& table, int index);
    TSqlObjectKind ServerObjectKind(const QString& bare) const;
    // The result columns of a table-valued function or view of the product (none otherwise).
    QVector<TSqlColumnInfo> ServerObjectColumns(const QString& bare) const;
    TSqlConnection& m_connection;
};
