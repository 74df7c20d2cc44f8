#pragma once
// Creation of the program's databases and tables from the structure lines of the definition
// files (DATABASE.TXT, .ESP, .VRT) or from a temporary-table declaration ("Tabla Temporal n").
// The framework form forwards its operations of the same names to these functions, choosing
// the connection the table belongs to (Database, DatabaseGeneral or DatabaseAlt).
//
// Tables are created through the platform catalogue, so each engine gets its own DDL (text
// columns case-insensitive, primary key TABLE_Clave1, further indexes TABLE_<name>); the
// texts of GetSQLColumnDefinition / GetScriptTabla keep the original server's dialect, for
// the scripts the program shows and exports.

#include "core/data/module/DefinicionTablas.h"

#include <QString>
#include <QStringList>
#include <functional>

class TSqlConnection;
struct TSqlTableDefinition;

// Creates the logical database NombreBD on the server of `conexion` (the SQLite file in the
// data folder, or the PostgreSQL schema). Errors are shown (kind "E") and give false.
bool CreacionBaseDatosOK(const QString& NombreBD, TSqlConnection& conexion);

// What the creation of a table needs besides the table's own connection.
struct TOpcionesCreacionTabla {
    // The general database (NOMBTTEM, CAMPOUSR); nullptr: the table's own connection.
    TSqlConnection* ConexionGeneral = nullptr;
    // Folder of DATABASE.TXT; empty: the setting PathBaseDatosGeneral.
    QString CarpetaDefiniciones;
    // Component name of the window or data module that owns a temporary table.
    QString Propietario;
    // User code and MAC address (without separators) of a temporary table's logical name;
    // null: the user logged in and this computer's address.
    QString Usuario;
    QString MAC;
    // Creates the database of company 1 when a new EMPRESA table is created (before the
    // table, outside its transaction); not called when empty.
    std::function<bool(int)> CrearBDEmpresa;
    // Writes the initial data of company 1 (CrearDatosIniciales) in the transaction that
    // creates EMPRESA and inserts the company's row; false with the reason in its second
    // argument. Not called when empty.
    std::function<bool(int, QString&)> DatosInicialesEmpresa;
    // Owners whose EMPRESA creation inserts no first company ("fGENEACTU").
    bool SinPrimeraEmpresa = false;
};

// Creates a table on `conexion`.
//  - Tabla: in: the table's name ("CLIENTE", "dbo.CLIENTE", "?XOQ1.dbo.CLIENTE"); out: the
//    physical name under which it now exists (for a declaration, the temporary table's name
//    from NOMBTTEM; the caller passes the general database's connection for declarations).
//  - ArchivoDATABASETXT: empty (the standard definition files), "main;special" file names,
//    or a temporary-table declaration.
// True when the CREATE TABLE ran, or when another connection made the same table at the same
// moment (this one's CREATE TABLE then fails on the table made: no message, the table is
// there). A persistent table that exists already is left alone (false, no message). A
// failed CREATE TABLE / CREATE INDEX shows its warning, undoes its own work (transaction
// rolled back) and gives false. A new EMPRESA (unless
// SinPrimeraEmpresa) comes with company 1: the table, the company's row and its initial data
// are written in one transaction, so a failure leaves no company and the next start tries
// again.
bool CreacionTablaOK(QString& Tabla, TSqlConnection& conexion,
                     const QString& ArchivoDATABASETXT = {}, int CodEmpresa = -1,
                     const TOpcionesCreacionTabla& opciones = {});

// The physical name ("dbo." and the NOMBTTEM name) of the temporary table `Instancia` of
// opciones.Propietario in the session of `General`, for opciones' user and MAC address (null:
// the user logged in, this computer's); the NOMBTTEM row is made when there is none. Empty
// when none can be had (the failure has been shown).
QString NombreFisicoTablaTemporal(TSqlConnection& General, int Instancia, const TOpcionesCreacionTabla& opciones = {});

// Creates a table of the standard definition files in the database NombreDataBase reached
// through `conexion` (ArchivoCfg as in CreacionTablaOK).
bool CreacionTablaSQLOk(const QString& NombreTabla, const QString& NombreDataBase,
                        const QString& ArchivoCfg, TSqlConnection& conexion,
                        const TOpcionesCreacionTabla& opciones = {});

// --- The SQL texts of a structure (original server dialect) --------------------------------

// Column definition of one structure line ("Codigo VARCHAR(10) DEFAULT ''"); empty for an
// index line or a field type without definition. `literalFechaVacia` is the empty-date text
// of date defaults (empty: the program's setting).
QString GetSQLColumnDefinition(const QString& lineaEstructura,
                               const QString& literalFechaVacia = {});
// CREATE TABLE and CREATE INDEX statements of the structure lines of one table
// (Opciones "Tabla", "Indices", "Tablas"; default "Tabla,Indices").
QString GetScriptTabla(const QStringList& EstructuraTabla,
                       const QString& Opciones = QStringLiteral("Tabla,Indices"));
// Structure lines of an existing table, read from the catalogue of `conexion`.
QString GetScriptCfgTablaFromDB(const QString& NombreTabla, TSqlConnection& conexion);

// --- Engine-neutral description --------------------------------------------------------------

// The platform's description of a table: column types, defaults, primary key and indexes
// (TABLE_<index name>) of a structure; `nombreFisico` names the table to create.
TSqlTableDefinition DefinicionSQLDeTabla(const TDefinicionTabla& definicion,
                                         const QString& nombreFisico);
// The engine statements that create a structure on `conexion` (with column defaults).
QStringList SentenciasCreacionTabla(const TDefinicionTabla& definicion, const QString& nombreFisico,
                                    TSqlConnection& conexion);
