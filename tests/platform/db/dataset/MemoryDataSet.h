#pragma once
// A dataset over rows given by the test, recording what it is asked to write back.
#include "platform/db/dataset/DataSet.h"

#include <QStringList>

class TMemoryDataSet : public TDataSet
{
public:
    QVector<TFieldDef> columns;
    QVector<TRecordValues> source;
    QStringList writes;     // "insert", "update", "delete" with the key (first field)
    int failNextWrites = 0; // the next n writes raise an error
    QString failText = "Fallo de escritura";

    // A dataset with an integer key CODIGO, a text NOMBRE and a float IMPORTE.
    static void Standard(TMemoryDataSet& ds, int rows)
    {
        ds.columns = {{"CODIGO", ftInteger, 0}, {"NOMBRE", ftString, 30}, {"IMPORTE", ftFloat, 0}};
        for (int i = 1; i <= rows; ++i)
            ds.source.append({i, QString("Nombre %1").arg(i), i * 1.5});
    }

protected:
    void InternalOpen() override
    {
        DefineColumns(columns);
        for (const TRecordValues& row : source)
            LoadRow(row);
    }
    void ApplyInsert(TRecordValues& values) override { Write("insert", values); }
    void ApplyUpdate(const TRecordValues& oldValues, TRecordValues& newValues) override
    {
        Write("update", oldValues);
    }
    void ApplyDelete(const TRecordValues& values) override { Write("delete", values); }

private:
    void Write(const QString& what, const TRecordValues& values)
    {
        if (failNextWrites > 0) {
            --failNextWrites;
            throw EDatabaseError(failText);
        }
        writes.append(what + " " + values.value(0).toString());
    }
};
