/*
 * Cargar keeps the columns and rows it is given and reopens the dataset, which InternalOpen then
 * fills from those kept values.
 */
#include "stock/DatosConsulta.h"

TDatosConsulta::TDatosConsulta(QObject* owner) : TDataSet(owner)
{
    SetReadOnly(true);
}

void TDatosConsulta::Cargar(const QVector<TFieldDef>& Columnas, const QVector<TRecordValues>& Filas)
{
    Close();
    m_columnas = Columnas;
    m_filas = Filas;
    Open();
}

void TDatosConsulta::InternalOpen()
{
    DefineColumns(m_columnas);
    ReserveRows(int(m_filas.size()));
    for (const TRecordValues& fila : m_filas)
        LoadRow(fila);
}
