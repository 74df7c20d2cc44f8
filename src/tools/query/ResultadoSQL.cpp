/*
 * Turns a statement's result into a dataset held in memory and logs the edits made to it. Cargar
 * settles the field types and parks the rows in m_filas, and opening the dataset moves them on
 * through InternalOpen. Inserts and updates are then noted in m_pendientes, while a delete is
 * refused with an exception.
 */
#include "tools/query/ResultadoSQL.h"

#include "platform/db/dataset/ADOQuery.h"

namespace
{
bool EsMemo(const TSqlResult& r, int c)
{
    for (const auto& fila : r.rows) {
        const QString texto = fila.value(c).toString();
        if (texto.size() > 255 || texto.contains(QLatin1Char('\n')))
            return true;
    }
    return false;
}
} // namespace

TResultadoSQL::TResultadoSQL(QObject* owner) : TDataSet(owner)
{
    SetReadOnly(true);
}

void TResultadoSQL::Cargar(TSqlResult&& Resultado)
{
    Close();
    // Pending changes point at rows of the previous result, so they go with it.
    m_pendientes.clear();
    m_columnas.clear();
    for (int c = 0; c < Resultado.columns.size(); ++c) {
        TFieldType tipo = FieldTypeOf(Resultado.columns[c].type);
        if (tipo == ftString && EsMemo(Resultado, c))
            tipo = ftMemo;
        m_columnas.append(TFieldDef{Resultado.columns[c].name, tipo, 0});
    }
    m_filas = std::move(Resultado.rows);
    Open();
    // InternalOpen has moved the values out; opening again without Cargar would give the columns
    // and no rows.
    m_filas.clear();
    m_filas.squeeze();
}

QStringList TResultadoSQL::Columnas() const
{
    QStringList nombres;
    for (const TFieldDef& d : m_columnas)
        nombres << d.name;
    return nombres;
}

void TResultadoSQL::InternalOpen()
{
    DefineColumns(m_columnas);
    ReserveRows(int(m_filas.size()));
    for (auto& fila : m_filas) {
        // Short rows are padded with null values, so that each row has one value per field.
        fila.resize(m_columnas.size());
        LoadRow(std::move(fila));
    }
}

void TResultadoSQL::ApplyInsert(TRecordValues& values)
{
    m_pendientes.append(TCambioFila{{}, values, {}, true});
}

void TResultadoSQL::ApplyDelete(const TRecordValues&)
{
    throw EDatabaseError(QStringLiteral("¡Sólo se pueden modificar los registros de la consulta!"));
}

void TResultadoSQL::ApplyUpdate(const TRecordValues& oldValues, TRecordValues& newValues)
{
    const TBookmark fila = GetBookmark();
    for (TCambioFila& c : m_pendientes)
        if (c.fila == fila) {
            // antes is left alone: a value edited from 1 to 2 and then to 3 stays one change from
            // 1 to 3.
            c.despues = newValues;
            return;
        }
    m_pendientes.append(TCambioFila{oldValues, newValues, fila});
}
