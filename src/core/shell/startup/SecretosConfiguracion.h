#pragma once
// Passwords kept in the configuration file (the database server's, the certificate store's):
// encrypted by the secrets' store. A value still in the old scrambled form of earlier versions
// is read and encrypted in the file there and then, so that it rests scrambled no longer.

#include <QString>

class TIniFile;

// The clear value of the secret Clave of Seccion ("" when missing). A value that cannot be read
// back (another installation's key, altered) is reported with a warning and comes back empty.
QString LeerSecretoConfiguracion(TIniFile& Ini, const QString& Seccion, const QString& Clave);
// Writes Claro encrypted under Clave. False, with a warning, when it cannot be encrypted (the
// file is then left as it was).
bool GuardarSecretoConfiguracion(TIniFile& Ini, const QString& Seccion, const QString& Clave,
                                 const QString& Claro);
