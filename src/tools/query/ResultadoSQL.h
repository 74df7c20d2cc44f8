#pragma once
// The rows of a user's statement as a dataset: the grids, exports, prints, filters and the row
// clipboard of the program work on datasets. Editable when data modification is on; an edited
// row is kept here with its values as read, so that the changes can be written back to their
// table in one go (TMDConsultas::GuardarCambios).

#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/DataSet.h"

class TResultadoSQL : public TDataSet
{
    Q_OBJECT
public:
    explicit TResultadoSQL(QObject* owner = nullptr);

    // A row changed in the grid: its values as read and as they stand now (field order). A row
    // added (Nueva: typed or imported) has no values as read; edited again afterwards, the edit
    // is a change of its own that follows it.
    struct TCambioFila {
        TRecordValues antes;
        TRecordValues despues;
        TBookmark fila; // the row itself: two rows may hold the same values
        bool Nueva = false;
    };

    // Reopens on the result's columns and rows (the rows are moved out of it). A text column
    // whose values hold a line break or more than 255 characters is a memo field.
    void Cargar(TSqlResult&& Resultado);
    QStringList Columnas() const;
    // The edits and new rows not yet written back, in the order made, one per row edited (a row
    // edited twice keeps its first values).
    const QVector<TCambioFila>& Pendientes() const { return m_pendientes; }
    void OlvidarPendientes() { m_pendientes.clear(); }

protected:
    void InternalOpen() override;
    void ApplyInsert(TRecordValues& values) override;
    void ApplyUpdate(const TRecordValues& oldValues, TRecordValues& newValues) override;
    void ApplyDelete(const TRecordValues& values) override;

private:
    QVector<TFieldDef> m_columnas;
    QVector<TRecordValues> m_filas;
    QVector<TCambioFila> m_pendientes;
};
