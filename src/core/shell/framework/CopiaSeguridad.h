#pragma once
// Full backup of a database into a file and its restore from such a file. SQLite databases
// are copied with VACUUM INTO and restored table by table inside one transaction; PostgreSQL
// schemas go through pg_dump, and pg_restore into a script that psql runs in one transaction
// with the swap of the schemas; the programs are started with an argument list and the password
// in the child's environment only. A failed or interrupted restore leaves the database as it
// was; a backup file appears under its name only once complete.
//
// Backup files are named "dbb_" + database + "_" + yyyymmddhhnnss + ".bak".

#include <QDateTime>
#include <QString>
#include <functional>

// The file or folder dialog (title, "Carpetas" or "Archivos"): the chosen path, or "" when
// cancelled. By default there is none and the operations without a path answer false.
std::function<QString(const QString& Titulo, const QString& Opcion)>& DialogoCopiaSeguridad();

// Carpeta + "/dbb_" + NombreBaseDatos + "_" + yyyymmddhhnnss + ".bak".
QString NombreArchivoCopiaSeguridad(const QString& Carpeta, const QString& NombreBaseDatos,
                                    const QDateTime& Momento);

// Backs up the database (empty: the active company's) into Carpeta (empty: asks). True when
// the backup ran; a failure raises EDatabaseError with the reason.
bool DoBackupBaseDatos(const QString& NombreBaseDatos, const QString& Carpeta);
// The file of the last backup this session took (for the caller's message).
QString UltimoArchivoCopiaSeguridad();

// Replaces the database (empty: the active company's) by the content of the backup file
// (empty: asks), even when the backup was taken from another database. True when it ran; a
// failure raises EDatabaseError with the reason.
bool DoRestoreBaseDatos(const QString& NombreBaseDatos, const QString& NombreArchivoBackup);

// Full path of a PostgreSQL client program (pg_dump, pg_restore): the PostgreSQL 15 folder
// when it holds it, otherwise the name alone (found on PATH).
QString ProgramaClientePostgreSQL(const QString& Nombre);
