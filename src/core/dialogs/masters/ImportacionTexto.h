#pragma once
// What a document window puts around the record exchange's text import of its headers and
// lines (TModuloDatos::ImportarRegistros) to make it all-or-nothing: the count of the file's
// data rows, to be compared with the rows stored, and its own handlers in front of the
// datasets' post events while the import runs.

#include "platform/db/dataset/DataSet.h"

#include <QString>

// The number of data rows of a record-exchange file: its non-empty lines but the field-list
// lines that may open it (-1 when it cannot be read).
int FilasDatosImportacion(const QString& Fichero);

// Puts the import's own handlers in front of a dataset's post events for the import's length
// and gives the window's back afterwards. With Envolver the window's before-post still runs
// after the import's (a header's checks and numbering); without it the import's replaces it
// (a line's, when the window's one saves the line itself and stops the dataset's own write).
class TEventosImportacion
{
public:
    TEventosImportacion(TDataSet* DataSet, const TDataSet::TDataSetNotifyEvent& Antes,
                        const TDataSet::TDataSetNotifyEvent& Despues, bool Envolver);
    ~TEventosImportacion();
    TEventosImportacion(const TEventosImportacion&) = delete;
    TEventosImportacion& operator=(const TEventosImportacion&) = delete;

private:
    TDataSet* m_ds;
    TDataSet::TDataSetNotifyEvent m_antes, m_despues;
};
