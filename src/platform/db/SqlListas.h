#pragma once
// Many rows in one statement: the helpers that keep a window or a bulk change at one statement
// per window of rows instead of one per row. On PostgreSQL every statement is a round trip, so
// a list of rows travels as bound arrays, one per column, that the server unnests side by side;
// on SQLite, where a statement costs no round trip, one statement prepared once is run for each
// row. Both in the engine's own dialect, with the table's plain name.

#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>

class TSqlConnection;

// A column of a bound list: its name and the element type of its PostgreSQL array ("text",
// "float8", "integer", "timestamp", "numeric"). "numeric" is for a decimal column that takes
// doubles: they are sent with the 15 significant digits the server keeps when it turns a double
// into a decimal, so the column stores what a "float8" array would give it, without the server
// reading each value as a double and writing and reading it again (a fifth of the server's
// insert of the invoice listing's print lines).
struct TColumnaLista
{
    QString Nombre;
    QString TipoPostgres;
};

// Whether a value is a number (an integer or floating kind): what a "numeric" column sends as
// a decimal. A column whose values are not all numbers or nulls goes as "float8", which reads
// any other value as the server reads a double.
bool NumeroLista(const QVariant& v);

// The rows of a bound list: each row holds its values in the order of the columns given.
using TFilasLista = QVector<QVariantList>;

// "?, ?, ?": the placeholders of a bound IN list of n values.
QString MarcadoresLista(int N);

// The values a bound IN list takes at most, within what either engine binds in one statement:
// a longer list goes as several statements of this many.
constexpr int kValoresPorLista = 500;

// The values of a list in the slices a bound IN list takes (kValoresPorLista each).
template <typename T> QList<QVariantList> TrozosLista(const QList<T>& Valores)
{
    QList<QVariantList> trozos;
    for (qsizetype desde = 0; desde < Valores.size(); desde += kValoresPorLista) {
        QVariantList trozo;
        for (qsizetype i = desde; i < Valores.size() && i < desde + kValoresPorLista; ++i)
            trozo << QVariant(Valores[i]);
        trozos << trozo;
    }
    return trozos;
}

// A column compared with a bound list of values: on PostgreSQL " = ANY(?::type ARRAY)" with the
// values as one array (one statement text whatever the list's length, so the server plans it
// once), elsewhere " IN (?, ...)" with a value per marker. TipoPostgres as in TColumnaLista.
struct TListaLigada
{
    QString Condicion;
    QVariantList Valores;
};
TListaLigada ListaLigada(const TSqlConnection& Conexion, const QVariantList& Valores, const QString& TipoPostgres);
// As ListaLigada, for a column by whose index the list's rows are to be found: on PostgreSQL
// " IN (SELECT unnest(?::type ARRAY))", which the planner takes as rows to look up one by one
// whatever it guesses of the statement's other conditions. Compared with = ANY() or an IN list,
// the list may instead be a filter checked against every row another condition's index finds
// (a plan kept for the statement, made without its values, takes a bound range for a narrow
// one), and a statement run for each slice of a long list then reads the whole range again
// each time.
TListaLigada ListaLigadaPorClave(const TSqlConnection& Conexion, const QVariantList& Valores,
                                 const QString& TipoPostgres);
// The slices in which a statement keyed by ListaLigadaPorClave or ListaUnidaPorClave reads a
// whole list: on PostgreSQL the list at once, one array whatever its length, so that the planner
// weighs all its keys together (a slice planned on its own, on a table without figures, is taken
// for a share of the whole table and the table is read whole for every slice); elsewhere
// TrozosLista's slices. No slice for an empty list.
QList<QVariantList> TrozosListaPorClave(const TSqlConnection& Conexion, const QVariantList& Valores);
// The rows of the FROM clause written so far kept to those whose Columna is one of a list's
// values, each listed once, for a statement with no WHERE of its own (the text goes right after
// its joins): on PostgreSQL " INNER JOIN unnest(?::type ARRAY) AS Claves(v) ON Claves.v = Columna",
// a join that the planner takes for as many rows as the array holds, figures or none; elsewhere
// " WHERE Columna IN (?, ...)". As a semi-join (ListaLigadaPorClave) the array is taken for the 200
// distinct values of a column without figures, and the rows it finds are then fetched one at a
// time; a condition of ranges on a table without figures is taken for a row or two.
TListaLigada ListaUnidaPorClave(const TSqlConnection& Conexion, const QString& Columna, const QVariantList& Valores,
                                const QString& TipoPostgres);

// The rows of a table whose key is one of a list's values, as the first table of a FROM clause
// ("Tabla AS Alias" for what follows): on PostgreSQL the list drives the read, each of its values
// looking its row up by the key in a sub-query the planner may not merge into the join, so that
// no estimate of the statement's other conditions (a table without figures is estimated to hold a
// row or two in any range) can make the list a filter checked against every row another index
// finds; elsewhere the table itself and the list as an IN condition on the key. The values of
// Desde go where it stands in the statement, those of Condicion (" AND Alias.Clave IN (...)" or
// nothing) where it is added.
struct TTablaPorClaves
{
    QString Desde;
    QVariantList ValoresDesde;
    QString Condicion;
    QVariantList ValoresCondicion;
};
TTablaPorClaves TablaPorClaves(const TSqlConnection& Conexion, const QString& Tabla, const QString& Alias,
                               const QString& Clave, const QVariantList& Valores, const QString& TipoPostgres);

// A column that an update of a row fills when it holds NULL, and the value it takes then.
struct TColumnaSiNula
{
    QString Nombre;
    QVariant Valor;
};

// Sets the Columnas of the rows of Tabla whose Claves equal a row of the list (the key values
// first, then the columns', in each row); the SiNulas columns of those rows that hold NULL take
// their value, as a post of each row would. One statement per 5,000 rows. False with Error.
bool ActualizarDesdeLista(TSqlConnection& Conexion, const QString& Tabla, const QList<TColumnaLista>& Claves,
                          const QList<TColumnaLista>& Columnas, const TFilasLista& Filas,
                          QString* Error = nullptr, const QList<TColumnaSiNula>& SiNulas = {});

// Inserts the rows of the list into Tabla's Columnas. One statement per 5,000 rows. False with
// Error.
bool InsertarLista(TSqlConnection& Conexion, const QString& Tabla, const QList<TColumnaLista>& Columnas,
                   const TFilasLista& Filas, QString* Error = nullptr);

// The rows of a bound list read where they are held: Valor(Fila, Columna) answers a row's value
// of each column given (by their order), so that rows held otherwise are not copied into a list
// of their own to be written.
struct TFilasLeidas
{
    int Filas = 0;
    std::function<const QVariant&(int Fila, int Columna)> Valor;
};
bool InsertarLista(TSqlConnection& Conexion, const QString& Tabla, const QList<TColumnaLista>& Columnas,
                   const TFilasLeidas& Filas, QString* Error = nullptr);

// Inserts the keys of the list that Tabla lacks (the rest of each new row takes its defaults).
// One statement per 5,000 rows. False with Error.
bool InsertarClavesQueFaltan(TSqlConnection& Conexion, const QString& Tabla, const QList<TColumnaLista>& Claves,
                             const TFilasLista& Filas, QString* Error = nullptr);

// A PostgreSQL array literal of one column of the rows (texts quoted, nulls as NULL), to bind
// as one parameter.
QString ArrayPostgres(const TFilasLista& Filas, int Columna);

// Runs Trabajo under a savepoint of the transaction Conexion has open, so that when it answers
// false what it wrote is undone alone and the transaction goes on (a bulk statement refused
// before its rows are written one by one; a row of a batch that fails). Outside a transaction
// it just runs. Answers what Trabajo answered.
bool EnPuntoGuardado(TSqlConnection& Conexion, const QString& Nombre, const std::function<bool()>& Trabajo);

// The rows from which InsertarListaEntera writes a list by COPY on PostgreSQL: a COPY works out
// the defaults of the table's other columns at every run (a kept insert once), which fewer rows
// do not pay back on a wide table; from this many its batched writing does.
constexpr int kFilasCopia = 1000;
// A COPY's rows go to the server in blocks of about this many bytes (whole rows), each sent as
// soon as it is written: the server reads and stores one while the next is made.
constexpr int kBytesBloqueCopia = 32 * 1024;

// InsertarLista, all or none: when the list is refused nothing it wrote stays and the
// transaction Conexion has open goes on (a refused list may then be written row by row). On
// PostgreSQL a list of kFilasCopia rows or more goes as one COPY into the table (it must be a
// table: a COPY writes no view) when no column is "float8", each value read with its column's
// type from the text a bound array's element gives it, so the same rows are stored. A list that
// goes as one statement whose failure the connection undoes alone (PostgreSQL's COPY, or up to
// 5,000 rows, while statements fail alone) needs nothing more; any other runs under the
// savepoint Nombre (EnPuntoGuardado): SQLite writes a list row by row, and a longer list or a
// transaction whose failed statement fails it whole would keep what went before.
bool InsertarListaEntera(TSqlConnection& Conexion, const QString& Nombre, const QString& Tabla,
                         const QList<TColumnaLista>& Columnas, const TFilasLeidas& Filas, QString* Error = nullptr);
