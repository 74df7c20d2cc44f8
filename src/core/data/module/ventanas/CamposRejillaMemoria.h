#pragma once
// The fields of a window's in-memory dataset given as one table: each field's name, type and
// size, and the title of the grid column that shows it (none: the field is kept but not shown).

#include "core/data/module/RutinasRejilla.h"
#include "platform/db/dataset/DataSet.h"

#include <QVector>

#include <cstddef>

struct TCampoRejillaMemoria {
    const char* Campo;
    const char* Titulo; // nullptr: no column
    TFieldType Tipo;
    int Largo;
};

template <std::size_t N> QVector<TFieldDef> DefinicionCamposMemoria(const TCampoRejillaMemoria (&Campos)[N])
{
    QVector<TFieldDef> d;
    for (const TCampoRejillaMemoria& c : Campos)
        d.append({QLatin1String(c.Campo), c.Tipo, c.Largo});
    return d;
}

template <std::size_t N> QVector<TColumnaRejilla> ColumnasCamposMemoria(const TCampoRejillaMemoria (&Campos)[N])
{
    QVector<TColumnaRejilla> columnas;
    for (const TCampoRejillaMemoria& c : Campos)
        if (c.Titulo)
            columnas.append({QLatin1String(c.Campo), QString::fromUtf8(c.Titulo)});
    return columnas;
}

// The position of a field in the table; -1 when it is not there.
template <std::size_t N> int IndiceCampoMemoria(const TCampoRejillaMemoria (&Campos)[N], const QString& Campo)
{
    for (std::size_t i = 0; i < N; ++i)
        if (Campo == QLatin1String(Campos[i].Campo))
            return int(i);
    return -1;
}
