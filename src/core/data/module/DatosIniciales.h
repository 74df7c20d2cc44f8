#pragma once
// The data a new company starts with: the rows of the file EMPRESANUEVA.TXT of the definitions
// folder (its base currency, VAT and surcharge rates, countries, payment terms, series and the
// parameter records that name them), written when the program creates the company.
//
// File: sections headed "[TABLE]"; the first line of a section names the columns, each further
// line is a row; values separated by "|", numbers with a decimal point; lines beginning with
// ";" and empty lines are skipped. Each value is bound typed as its column's definition says.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

class TSqlConnection;
struct TOpcionesCreacionTabla;

// One table of the file and its rows (column name -> value as written).
struct TTablaDatosIniciales {
    QString Tabla;
    QStringList Columnas;
    QList<QStringList> Filas;
};

// The tables of a file's text, in the file's order. A row whose number of values differs from
// its header's is an error: Error names the line, and the answer is empty.
QList<TTablaDatosIniciales> LeerDatosIniciales(const QString& Texto, QString& Error);

// The record of defaults a one-row parameter table starts with when its owner defines one (the
// same record its window or data module writes on the first read of an empty table); the file's
// values for that table are laid over it. Each owner registers its record at start (an empty
// function takes it back); a table without one gets only the file's values.
void RegistrarRegistroInicial(const QString& Tabla, std::function<QVariantMap()> Valores);
// Writes the one row of a parameter table with these values (column name -> value, bound) when
// the table has none, as its window does on first opening; true when it wrote the row. Throws
// the engine's error text when the table cannot be read or written (the caller's transaction
// rolls back).
bool CrearRegistroInicialSiVacio(TSqlConnection& Conexion, const QString& Tabla,
                                 const QVariantMap& Valores);

// Writes the initial data into the logical database BaseDatos reached through `Conexion` (a
// connection to another database of the server names the tables "BaseDatos.dbo.TABLE"):
// creates each table of the file from the definitions when it does not exist and inserts its
// rows. All or nothing: inside the caller's transaction when one is open (the caller then rolls
// back on false), else in a transaction of its own. False, with the reason in Motivo, when the
// file cannot be read or a table or row cannot be written. `Opciones` as for the table creation
// (definitions folder, the general database of the user fields); the file is looked for in
// Opciones.CarpetaDefiniciones, or in the setting PathBaseDatosGeneral when that is empty.
bool CrearDatosIniciales(TSqlConnection& Conexion, const QString& BaseDatos, QString& Motivo,
                         const TOpcionesCreacionTabla& Opciones);
