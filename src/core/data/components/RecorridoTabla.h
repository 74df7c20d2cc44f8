#pragma once
// Walking and appending to a dataset that may be the loaded window of a keyed table: the
// keyed table moves through its own window reads (the whole table, not only the rows loaded),
// any other dataset directly.
#include "core/data/components/TXOQTable.h"

class TRecorridoTabla
{
public:
    explicit TRecorridoTabla(TDataSet* ds)
        : m_ds(ds)
        , m_tabla(TablaDeDataSet(ds))
    {
    }
    // The keyed table walked; nullptr when the dataset is walked directly.
    TXOQTable* Tabla() const { return m_tabla; }
    void First() { m_tabla ? m_tabla->First() : m_ds->First(); }
    void Next() { m_tabla ? m_tabla->Next() : m_ds->Next(); }
    bool Eof() { return m_tabla ? m_tabla->Eof() : m_ds->Eof(); }
    void Append() { m_tabla ? m_tabla->Append() : m_ds->Append(); }
    void Post() { m_tabla ? m_tabla->Post() : m_ds->Post(); }
    int CamposIndice() const { return m_tabla ? m_tabla->IndexFieldCount() : 0; }
    bool Filtered() const { return m_tabla ? m_tabla->Filtered() : m_ds->Filtered(); }
    void SetFiltered(bool v) { m_tabla ? m_tabla->SetFiltered(v) : m_ds->SetFiltered(v); }

private:
    TDataSet* m_ds;
    TXOQTable* m_tabla;
};
