#pragma once
// The union of several AEB Norma 43 bank statements into one file: the first file's "0"
// records, every file's account, movement and totals records ("1", "2", "3"), and for each end
// record ("8") of the last file a new end record "88" carrying the number of records taken.
// Plain text in, plain text out: it reads nothing else, so it can be fed anything.

#include <QByteArray>
#include <QList>
#include <QStringList>

// The file's text as the lines the union reads: CR LF, LF or CR ended, the last line also
// without an end.
QStringList LineasNorma43(const QByteArray& Texto);

// The merged records of the files in their order (at least one file; none gives none).
QStringList UnirExtractosNorma43(const QList<QStringList>& Archivos);

// The merged lines as the file saved: each one ended by CR LF, as the banks write them.
QByteArray TextoNorma43(const QStringList& Lineas);
