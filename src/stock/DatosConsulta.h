#pragma once
// The rows an enquiry window shows, as a read-only dataset: the listing designer, the saved
// filters and the filters by value of the framework work on datasets, while the enquiries
// compute their rows themselves.

#include "platform/db/dataset/DataSet.h"

class TDatosConsulta : public TDataSet
{
    Q_OBJECT
public:
    explicit TDatosConsulta(QObject* owner = nullptr);

    // Reopens on these columns and rows (values in column order).
    void Cargar(const QVector<TFieldDef>& Columnas, const QVector<TRecordValues>& Filas);

protected:
    void InternalOpen() override;

private:
    QVector<TFieldDef> m_columnas;
    QVector<TRecordValues> m_filas;
};
