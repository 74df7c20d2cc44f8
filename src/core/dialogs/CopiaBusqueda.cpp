/*
 * Copies the columns and rows of another dataset into lists of its own and serves them as a
 * dataset. CargarDe fills the lists and Ordenar rearranges the rows; both close and reopen the
 * dataset, because InternalOpen is where the lists are loaded into the base class. The lists
 * outlive a Close, and a change to them shows only after a reopening.
 */
#include "core/dialogs/CopiaBusqueda.h"

#include "platform/db/dataset/Field.h"

#include <algorithm>

TCopiaBusqueda::TCopiaBusqueda(QObject* owner) : TDataSet(owner)
{
    SetReadOnly(true);
}

void TCopiaBusqueda::CargarDe(TDataSet* Origen)
{
    Close();
    m_columnas.clear();
    m_filas.clear();
    m_campoOrden.clear();
    for (int i = 0; i < Origen->FieldCount(); ++i) {
        const TField* f = Origen->Fields(i);
        m_columnas.append({f->FieldName(), f->DataType(), f->Size()});
    }
    const int filas = Origen->RecordCount();
    m_filas.reserve(filas);
    for (int fila = 0; fila < filas; ++fila) {
        TRecordValues valores(m_columnas.size());
        for (int c = 0; c < m_columnas.size(); ++c)
            valores[c] = Origen->RowValue(fila, c);
        m_filas.append(valores);
    }
    Open();
}

void TCopiaBusqueda::Ordenar(const QString& Campo, bool Descendente)
{
    int columna = -1;
    for (int i = 0; i < m_columnas.size(); ++i)
        if (m_columnas[i].name.compare(Campo, Qt::CaseInsensitive) == 0)
            columna = i;
    // An unknown field leaves rows, order and cursor as they were.
    if (columna < 0)
        return;
    // Stable, so equal values keep their previous order: sorting by B and then by A leaves the
    // ties of A ordered by B.
    std::stable_sort(m_filas.begin(), m_filas.end(),
                     [columna, Descendente](const TRecordValues& a, const TRecordValues& b) {
                         const QPartialOrdering o = QVariant::compare(a[columna], b[columna]);
                         return Descendente ? o == QPartialOrdering::Greater
                                            : o == QPartialOrdering::Less;
                     });
    m_campoOrden = m_columnas[columna].name;
    m_descendente = Descendente;
    Close();
    Open();
    First();
}

void TCopiaBusqueda::InternalOpen()
{
    DefineColumns(m_columnas);
    ReserveRows(m_filas.size());
    for (const TRecordValues& fila : m_filas)
        LoadRow(fila);
}
