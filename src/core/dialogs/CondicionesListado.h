#pragma once
// The texts of the programmable listing: the condition lines the user adds, the range
// conditions of the from/to grid, the query over the physical table (with its analysis-group
// columns) and the declaration of the temporary table that sorts the caller's own rows.
//
// Every value the user types ends up inside a literal with its inner quotes doubled; field
// names come from the data's own field list, never from typed text.

#include <QString>
#include <QStringList>

// An available field of the listing.
struct TCampoListado {
    QString Nombre;
    QString Tipo;           // type name ("ftString", "ftDate", ...)
    bool Calculado = false; // calculated or look-up: not a column of the table
    bool Ordenable = true;  // neither memo, graphic, blob nor look-up
    int Tamano = 0;         // size for the temporary table's declaration
};

// One row of the from/to grid.
struct TRangoListado {
    TCampoListado Campo;
    QString Desde, Hasta;
};

namespace CondicionesListado
{
// The condition line for a field, its type, an operator of the list and a typed value; empty
// when nothing is to be added (no value, a date that is not a date). A float typed with "."
// and no "," has its first "." turned into "," (the box shows it that way too). Dates are
// written with `formatoFecha` (the program's notation: dd, mm, yyyy).
QString LineaFiltro(const TCampoListado& campo, const QString& operador, QString& valor,
                    const QString& formatoFecha);
// Adds a line to the filter memo: the previous last line gets " AND" first.
QString AgregarLinea(const QString& memo, const QString& linea);
// The range conditions: of the table's fields (in parentheses, "" when none) and of the
// calculated ones (for the dataset's own evaluation).
QString RangoPrincipal(const QList<TRangoListado>& rangos, const QString& formatoFecha);
QString RangoCalculado(const QList<TRangoListado>& rangos, const QString& formatoFecha);
// The memo in parentheses and the main range, joined by " AND "; "" when both are empty.
QString Condicion(const QString& memo, const QString& rangoPrincipal);
// The memo without blank lines, trimmed.
QString LimpiarMemo(const QString& memo);

// The query over the physical table.
struct TConsultaListado {
    QString TablaFisica;         // as the table is named in the database
    QStringList Seleccionados;   // in listing order
    QList<TCampoListado> Campos; // the available fields (to know which may sort)
    QStringList CategoriasGA;    // analysis-group categories offered as columns
    QString NombreTablaGA;       // the logical table they refer to
    QString Condicion;           // see Condicion()
    bool Clasificado = true;
};
// The ORDER BY list: among the first ten selected fields, the "GA_" ones and those that may
// sort.
QStringList OrdenConsulta(const TConsultaListado& consulta);
QString SentenciaConsulta(const TConsultaListado& consulta);

// The declaration of the temporary table that sorts the rows: the sortable fields first (the
// first ten in the key), the reading counter "ContadorAutoLP" after them, the others last.
QString DeclaracionTemporal(const QList<TCampoListado>& campos);
} // namespace CondicionesListado
