#pragma once
// Tables are created when first needed: a statement, keyed table or query of any area that
// names a table the database does not have yet gets it made from the table definitions
// (DATABASE.TXT and its special and complementary files) and runs again. This is how a new
// company (or a company of an older version) gets the tables of every area without a list of
// them to keep: the definitions are that list.

#include <QList>
#include <QString>
#include <QStringList>

class TSqlConnection;

// Creates the table `nombre` names, as an engine reported it missing ("T" or "DB.T"), in the
// database it belongs to: the database the statement named, the general database for the
// general database's tables, otherwise the connection's own (a company's, or the accounting
// company's when the statement runs there). False, and nothing shown, for a table the
// definitions do not have, a temporary table (their owners make those) or EMPRESA (the first
// start makes it with the first company and that company's database).
bool CrearTablaQueFalta(TSqlConnection& conexion, const QString& nombre);

// The indexes of a table the definitions declare ("Clave4"), for CrearIndicesQueFaltan.
struct TIndicesTabla {
    QString Tabla;
    QStringList Indices;
};

// Adds to each existing table of the connection's database the indexes named that the
// definitions declare and the table lacks, as the table's creation makes them (same name and
// fields, CREATE INDEX IF NOT EXISTS): a table keeps the indexes it was created with, so a
// company made before its definition gained an index has the table without it. A table that is
// not there, or that the definitions do not have, is left alone; nothing is done without the
// definition files. A failure is written to the log and the other tables go on. Whether every
// index named is there afterwards.
bool CrearIndicesQueFaltan(TSqlConnection& conexion, const QList<TIndicesTabla>& Indices);

// The text columns of a table the definitions declare ("TipoReenvioZOVENET"), for
// AmpliarColumnasDefinidas.
struct TColumnasTabla {
    QString Tabla;
    QStringList Columnas;
};

// Widens each named text column of the existing tables of the connection's database that is
// narrower than the definitions declare it (a table keeps the widths it was created with, so
// a company made before its definition widened a column has the narrower one): its rows are
// kept and longer texts accepted. A missing table or column, or one as wide or wider, is left
// alone; nothing is done without the definition files. A failure is written to the log and the
// other columns go on. Whether every column named is as wide as its definition afterwards.
bool AmpliarColumnasDefinidas(TSqlConnection& conexion, const QList<TColumnasTabla>& Columnas);

// Makes CrearTablaQueFalta the program's answer to a missing table on every connection
// (once; further calls change nothing).
void InstalarCreacionTablasAlAbrir();
