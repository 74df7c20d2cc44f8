#pragma once
// The ADO query of the component library over the platform connection: a statement (SQL)
// with named parameters (":Name" in the text, bound by position when it runs), opened into
// a dataset or executed. Edits of its rows are written back to the one table of its FROM
// clause (or TableName) by the key fields in KeyFields: an edit writes only the fields that
// changed and only where they still hold the values read, so another user's change is never
// overwritten (the post fails with a message and the row stays in edit state).

#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/DataSet.h"

#include <QStringList>
#include <deque>
#include <functional>

class TParameter
{
public:
    QString Name;
    QVariant Value;
    TFieldType DataType = ftUnknown;
};

class TParameters
{
public:
    int Count() const { return int(m_items.size()); }
    TParameter& Items(int index) { return m_items.at(size_t(index)); }
    TParameter& operator[](int index) { return Items(index); }
    TParameter* FindParam(const QString& name);
    // Raises when the statement has no such parameter.
    TParameter& ParamByName(const QString& name);
    QVariant ParamValues(const QString& name) { return ParamByName(name).Value; }
    void SetParamValues(const QString& name, const QVariant& value)
    {
        ParamByName(name).Value = value;
    }
    TParameter& AddParameter(const QString& name);
    void Clear() { m_items.clear(); }

private:
    std::deque<TParameter> m_items; // references stay valid as parameters are added
};

// The field type of a result column of the given Qt type (anything unknown is a string).
TFieldType FieldTypeOf(QMetaType::Type type);

class TADOQuery : public TDataSet
{
    Q_OBJECT
public:
    // The statement's lines; any change re-reads the parameter names (keeping the values of
    // names that remain).
    class TSQLStrings
    {
    public:
        QString Text() const { return m_lines.join('\n'); }
        void SetText(const QString& text);
        void Add(const QString& line);
        void Clear();
        int Count() const { return int(m_lines.size()); }
        const QString& operator[](int index) const { return m_lines.at(index); }
        const QStringList& Lines() const { return m_lines; }
        TSQLStrings& operator=(const QStringList& lines);

    private:
        friend class TADOQuery;
        QStringList m_lines;
        std::function<void()> m_changed;
    };

    explicit TADOQuery(QObject* owner = nullptr);

    TSqlConnection* Connection() const { return m_connection; }
    void SetConnection(TSqlConnection* connection) { m_connection = connection; }
    TSQLStrings& SQL() { return m_sql; }
    TParameters& Parameters();

    // Runs a statement that returns no rows; answers the rows it affected.
    int ExecSQL();
    int RowsAffected() const { return m_rowsAffected; }

    // Where edits are written: the table (empty: the one table of the FROM clause) and its
    // key fields separated by ";".
    QString TableName;
    QString KeyFields;
    // Seconds the query's own statement may run (0: no limit); a statement that runs out
    // raises the layer's time-out error.
    int CommandTimeout = 0;

    // The statement with "?" in place of each ":Name", and the names in order of use.
    static QString ParseParameters(const QString& sql, QStringList* names);
    // The one table named by the statement's FROM clause; empty for joins, several tables
    // or anything else that is not one plain table.
    static QString SingleTableOf(const QString& sql);

    // After a refused edit (another user changed the row), cancelling reads the row again, so
    // that the next edit starts from the stored values and can succeed.
    void Cancel() override;

protected:
    void InternalOpen() override;
    void ApplyInsert(TRecordValues& values) override;
    void ApplyUpdate(const TRecordValues& oldValues, TRecordValues& newValues) override;
    void ApplyDelete(const TRecordValues& values) override;

private:
    // `read`: the statement's rows fill the dataset (read straight from the engine where it can).
    TSqlResult Run(const QString& sql, const QVariantList& params, bool read = false);
    TSqlResult RunStatement(bool read = false);
    QString UpdateTable() const;
    QList<TField*> KeyFieldList() const;
    void AddCondition(QString& where, QVariantList& params, const QString& column,
                      const QVariant& value) const;
    [[noreturn]] void ReportConflict(const QString& table, const QList<TField*>& changed,
                                     const TRecordValues& oldValues);
    void RereadCurrentRow();

    TSqlConnection* m_connection = nullptr;
    TSQLStrings m_sql;
    TParameters m_parameters;
    bool m_parametersDirty = false;
    int m_rowsAffected = -1;
    bool m_conflict = false; // the current row's values are known to be stale
};
