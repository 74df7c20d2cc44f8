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
    for (const TRecordValues& fila : m_filas) {
        TRecordValues valores = fila;
        valores.resize(m_columnas.size());
        if (m_completar)
            LoadRowOnDemand(std::move(valores));
        else
            LoadRow(std::move(valores));
    }
}

void TDatosConsulta::CompleteRow(TRecordValues& values)
{
    if (m_completar)
        m_completar(values);
}
