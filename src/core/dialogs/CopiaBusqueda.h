#pragma once
// The client-side copy of a search result: the rows of a query, kept after the query is
// closed, that the search grid browses and sorts by one column without going back to the
// server.

#include "platform/db/dataset/DataSet.h"


class TCopiaBusqueda : public TDataSet
{
    Q_OBJECT
public:
    explicit TCopiaBusqueda(QObject* owner = nullptr);

    // Takes the columns and rows of an open dataset and opens on them.
    void CargarDe(TDataSet* Origen);
    // Sorts the rows by one field (empty: the order they came in) and goes to the first row.
    void Ordenar(const QString& Campo, bool Descendente);
    // The field the rows are sorted by ("" when none) and the direction.
    QString CampoOrden() const { return m_campoOrden; }
    bool OrdenDescendente() const { return m_descendente; }

protected:
    void InternalOpen() override;

private:
    QVector<TFieldDef> m_columnas;
    QVector<TRecordValues> m_filas;
    QString m_campoOrden;
    bool m_descendente = false;
};
