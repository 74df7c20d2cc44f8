#pragma once
// Reads from C++ source the tables (and, where it can be sure, the columns) the program names,
// so that a test can hold them against the definition files.
//
// Rules:
// - Only string literals count; comments do not. The literals of one C++ statement are joined
//   into one text; a stretch of code between two of them (a variable, a call) becomes a gap,
//   as does a QString::arg place holder ("%1"). Literals joined by "+" alone join without one.
// - A table is the name after FROM, JOIN, INTO or UPDATE (SQL words in capitals, as the
//   program writes them) or after a comma of a FROM list, its qualifiers ("dbo.", a schema)
//   dropped, or the literal argument of one of the data layer's calls that take a table name, in
//   its place (first or second), or the literal given to a variable or member whose name starts
//   with "Tabla" or "Table". Right after a gap, a name counts only when its literal starts with it
//   (the gap was a prefix, such as the accounting company's schema); a name that runs into a gap or
//   a place holder is computed and is not read.
// - Program tables are written in capitals: names in lower or mixed case are the engines'
//   catalogues (sqlite_master, pg_class, information_schema...), server functions and views.
//   Neither are program tables: temporary tables (EsNombreTablaTemporal), the aliases a text
//   gives its tables, the names its WITH clause defines, SQL words.
// - Columns are read only from statements over one table in the plainest shapes, and only up
//   to the first gap: SELECT of bare columns (or COUNT/SUM/MIN/MAX/AVG of one) FROM T with
//   WHERE conditions "column op ...", GROUP BY and ORDER BY of bare columns; INSERT INTO T
//   (columns); UPDATE T SET column = ..., WHERE ...; DELETE FROM T WHERE .... What has any
//   other shape is left unread rather than guessed. The columns users add (CAMPOUSR) are
//   known only at run time, and the program's own statements name none of them.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

struct TUsoTabla {
    QString Tabla;
    int Linea = 0;        // of the statement's first literal
    QStringList Columnas; // the columns the statement surely names in this table
};

// The uses of tables in one source text.
QList<TUsoTabla> UsosDeTablas(const QString& fuente);

// The tables a definition text defines, with their columns, in capitals.
class TTablasDefinidas
{
public:
    explicit TTablasDefinidas(const QString& textoDefiniciones);
    bool Define(const QString& tabla) const;
    bool DefineColumna(const QString& tabla, const QString& columna) const;

private:
    QHash<QString, QSet<QString>> m_columnas;
};

// One message ("archivo:línea: ...") for each table the definitions do not define, except
// those of "posteriores" (areas not built yet), and for each column they do not define.
QStringList FaltasDeDefinicion(const QString& archivo, const QList<TUsoTabla>& usos,
                               const TTablasDefinidas& definidas, const QSet<QString>& posteriores);
