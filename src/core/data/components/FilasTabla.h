#pragma once
// The current row of a window's table as a map of its stored fields, and values written back
// into it (only the stored fields that change), for windows whose rules take rows as maps.
#include "core/data/components/TXOQTable.h"
#include "platform/db/dataset/Field.h"

#include <QVariantMap>

inline QVariantMap FilaTabla(TXOQTable* Tabla)
{
    QVariantMap fila;
    if (!Tabla || !Tabla->Active())
        return fila;
    for (int i = 0; i < Tabla->FieldCount(); ++i)
        if (Tabla->Fields(i)->FieldKind() == fkData)
            fila.insert(Tabla->Fields(i)->FieldName(), Tabla->Fields(i)->Value());
    return fila;
}

inline void EscribirFilaTabla(TXOQTable* Tabla, const QVariantMap& Fila)
{
    for (auto it = Fila.cbegin(); it != Fila.cend(); ++it) {
        TField* f = Tabla->FindField(it.key());
        if (f && f->FieldKind() == fkData && f->Value() != it.value())
            f->SetValue(it.value());
    }
}
