#pragma once
// The text of a file the user chose to import into a memo (templates, print formats).

#include <QString>

// UTF-8 (UTF-16 with its mark), or Windows-1252 when the user confirms it is. False, after
// telling the user, when it cannot be read or the user says it is not.
bool LeerTextoImportado(const QString& Archivo, QString& Texto);
