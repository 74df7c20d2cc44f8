#pragma once
// The rows an enquiry window shows, as a read-only dataset: the listing designer, the saved
// filters and the filters by value of the framework work on datasets, while the enquiries
// compute their rows themselves.

#include "platform/db/dataset/DataSet.h"

#include <functional>

class TDatosConsulta : public TDataSet
{
    Q_OBJECT
public:
    explicit TDatosConsulta(QObject* owner = nullptr);

    // Fills the rest of a row the first time it is read (values in column order).
    using TCompletarFila = std::function<void(TRecordValues& Fila)>;

    // Reopens on these columns and rows (values in column order). With Completar, each row
    // holds only what was given until it is first read (shown, filtered, listed), and then
    // Completar computes the rest: a row nobody reads costs nothing.
    void Cargar(const QVector<TFieldDef>& Columnas, const QVector<TRecordValues>& Filas,
                const TCompletarFila& Completar = {});

    // Adds rows after those loaded (an enquiry that reads its rows a block at a time), each
    // completed as the rows Cargar gave; the cursor stays on its row.
    void Agregar(const QVector<TRecordValues>& Filas);

protected:
    void InternalOpen() override;
    void CompleteRow(TRecordValues& values) override;

private:
    void CargarFila(const TRecordValues& Fila);

    QVector<TFieldDef> m_columnas;
    QVector<TRecordValues> m_filas;
    TCompletarFila m_completar;
};
