#pragma once
// The lines of every document of a print run, read in one statement when the run starts and
// shown one document at a time: a run of many documents reads its lines once instead of once
// per document. The rows, their fields and their order are those the lines table gives for a
// document's range.

#include "platform/db/dataset/DataSet.h"

#include <QHash>
#include <QStringList>
#include <QVector>

#include <vector>

class TXOQTable;

class TLineasDocumentos : public TDataSet
{
public:
    // Reads every row of `Lineas` (its whole range, in its index order), grouped by the values
    // of `CamposMaestros`. Raises the table's errors.
    TLineasDocumentos(TXOQTable& Lineas, const QStringList& CamposMaestros);

    // Opens on the lines of the document whose master values are `Clave` (none: no rows).
    void Mostrar(const QVariantList& Clave);

protected:
    void InternalOpen() override;

private:
    static QString Clave(const QVariantList& Valores);

    QVector<TFieldDef> m_columnas;
    QStringList m_formatos; // each field's display format
    std::vector<TRecordValues> m_filas;
    QHash<QString, std::vector<int>> m_documentos;
    const std::vector<int>* m_actual = nullptr;
};
