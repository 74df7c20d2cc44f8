/*
 * Keeps a copy of the columns and rows it is given and loads them into the dataset base class at
 * each opening. CargarFila loads a row plainly or on demand, depending on whether there is a
 * completion function, and CompleteRow later runs that function. Agregar extends the kept rows as
 * well as the loaded ones, so a reopening gives them all.
 */
#include "core/dialogs/DatosConsulta.h"

TDatosConsulta::TDatosConsulta(QObject* owner) : TDataSet(owner)
{
    SetReadOnly(true);
}

void TDatosConsulta::Cargar(const QVector<TFieldDef>& Columnas, const QVector<TRecordValues>& Filas,
                            const TCompletarFila& Completar)
{
    Close();
    m_columnas = Columnas;
    m_filas = Filas;
    m_completar = Completar;
    Open();
}

void TDatosConsulta::InternalOpen()
{
    DefineColumns(m_columnas);
    ReserveRows(int(m_filas.size()));
    for (const TRecordValues& fila : m_filas)
        CargarFila(fila);
}

void TDatosConsulta::CargarFila(const TRecordValues& Fila)
{
    TRecordValues valores = Fila;
    // With 5 columns, a row of 2 values gets 3 empty ones for the completion to fill.
    valores.resize(m_columnas.size());
    if (m_completar)
        LoadRowOnDemand(std::move(valores));
    else
        LoadRow(std::move(valores));
}

void TDatosConsulta::Agregar(const QVector<TRecordValues>& Filas)
{
    if (Filas.isEmpty())
        return;
    m_filas += Filas;
    // While closed, keeping the rows is enough: the next opening loads them.
    if (!Active())
        return;
    for (const TRecordValues& fila : Filas)
        CargarFila(fila);
    // Rows shown through a filter are chosen again (the cursor goes to the first); without one
    // the rows added follow those shown.
    if (Filtered())
        Refilter();
    else
        DataEvent(deDataSetChange);
}

void TDatosConsulta::CompleteRow(TRecordValues& values)
{
    if (m_completar)
        m_completar(values);
}
