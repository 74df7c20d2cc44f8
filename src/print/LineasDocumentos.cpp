/*
 * Copies a lines table into memory and serves it back as a dataset narrowed to one document. The
 * constructor stores columns, formats and rows and files row numbers under their master values;
 * Mostrar picks one of those lists and reopens, and InternalOpen loads the rows it names.
 */
#include "print/LineasDocumentos.h"

#include "core/data/components/TXOQTable.h"
#include "platform/db/dataset/Field.h"

TLineasDocumentos::TLineasDocumentos(TXOQTable& Lineas, const QStringList& CamposMaestros)
{
    Lineas.Mostrar100Percent = true;
    // An open table may still be narrowed to one document, so its range is lifted before the walk.
    if (Lineas.DataSet()->Active())
        Lineas.CancelRange();
    else
        Lineas.Open();
    TDataSet* ds = Lineas.DataSet();
    QVector<int> maestros;
    for (const QString& c : CamposMaestros)
        if (const TField* f = ds->FindField(c))
            maestros << f->Index();
    for (int i = 0; i < ds->FieldCount(); ++i) {
        const TField* f = ds->Fields(i);
        m_columnas.append(TFieldDef{f->FieldName(), f->DataType(), f->Size()});
        m_formatos << f->DisplayFormat;
    }
    QVariantList clave;
    for (Lineas.First(); !Lineas.Eof(); Lineas.Next()) {
        const TRecordValues* valores = ds->ActiveValues();
        if (!valores)
            continue;
        clave.clear();
        for (int m : maestros)
            clave << valores->value(m);
        m_documentos[Clave(clave)].push_back(int(m_filas.size()));
        m_filas.push_back(*valores);
    }
    SetReadOnly(true);
}

QString TLineasDocumentos::Clave(const QVariantList& Valores)
{
    // Compared as the range's condition compares the key's values: by their text.
    QStringList textos;
    for (const QVariant& v : Valores)
        textos << v.toString();
    // The separator keeps neighbouring values apart: "1", "23" and "12", "3" would otherwise share
    // a key.
    return textos.join(QChar(0x1f));
}

void TLineasDocumentos::Mostrar(const QVariantList& Clave)
{
    // InternalOpen reads m_actual, so the list is changed between Close and Open.
    Close();
    const auto it = m_documentos.constFind(TLineasDocumentos::Clave(Clave));
    m_actual = it == m_documentos.constEnd() ? nullptr : &*it;
    Open();
}

void TLineasDocumentos::InternalOpen()
{
    DefineColumns(m_columnas);
    for (int i = 0; i < FieldCount() && i < m_formatos.size(); ++i)
        Fields(i)->DisplayFormat = m_formatos[i];
    if (!m_actual)
        return;
    ReserveRows(int(m_actual->size()));
    for (int fila : *m_actual)
        LoadRow(m_filas[size_t(fila)]);
}
