#pragma once
// What the unit grids of the work-order and template windows share: one grid showing one kind of
// unit at a time, its columns given per kind, its table reopened on the kind chosen.

#include "core/data/components/TXOQTable.h"
#include "core/grid/TXOQDBGrid.h"
#include "platform/ui/grid/DBGrid.h"

#include <QString>
#include <vector>

namespace unidadesot
{

struct TColumnaUnidad
{
    const char* Campo;
    const char* Titulo;
};

// The grid's columns replaced by Columnas (field, title).
inline void FijarColumnas(TXOQDBGrid* Rejilla, const std::vector<TColumnaUnidad>& Columnas)
{
    Rejilla->Columns.Clear();
    for (const TColumnaUnidad& c : Columnas) {
        TColumn* columna = Rejilla->Columns.Add();
        columna->FieldName = QString::fromLatin1(c.Campo);
        columna->Title.Caption = QString::fromUtf8(c.Titulo);
    }
}

// The grid's table reopened on another kind's table (open only when it was), with that kind's columns.
inline void CambiarTabla(TXOQTable* Tabla, TXOQDBGrid* Rejilla, const QString& NombreTabla,
                         const std::vector<TColumnaUnidad>& Columnas)
{
    const bool abierta = Tabla->Active();
    Tabla->Close();
    Tabla->SetTableName(NombreTabla);
    FijarColumnas(Rejilla, Columnas);
    if (abierta)
        Tabla->Open();
}

} // namespace unidadesot
