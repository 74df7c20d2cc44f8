#pragma once
// Secrets kept in settings memos (Key=Value lines, possibly under "[Section]" headers): a
// password or a user at an outside service never rests in clear in the database. Their values
// are stored encrypted by the secrets' store (platform/base/AlmacenSecretos.h), turned back into
// clear text only for the editor (which masks them) and for the one routine the services read
// them with. A value in clear (typed before this protection, or imported) or in the old scrambled
// form of earlier versions is read as it stands and encrypted at the next save.

#include "platform/base/AlmacenSecretos.h"

#include <QString>
#include <QStringList>

// Marks a stored value as protected.
inline const QString kMarcaSecretoMemo = kMarcaSecretoCifrado;
// Marks a value of the old scrambled form (a XOR with a key the program carried), read only.
inline const QString kMarcaSecretoAntiguo = QStringLiteral("{XOQ}");

// The stored form of one value ("" stays ""). When it cannot be encrypted (no key can be made)
// the value stays as it was and a warning says why.
QString ProtegerValorSecreto(const QString& Valor);
// The clear form of a stored value (a value without a marker comes back as it is). A value that
// cannot be decrypted (another installation's key, altered) gives "" and a warning.
QString RevelarValorSecreto(const QString& Almacenado);

// The memo with the values of the keys listed (compared without regard to case, in every
// section) in stored form; other lines untouched.
QString ProtegerSecretosMemo(const QString& Memo, const QStringList& Claves);
// The memo with those values in clear (for the editor only); a value that cannot be decrypted
// is left in its stored form, so that saving the editor's text keeps it.
QString RevelarSecretosMemo(const QString& Memo, const QStringList& Claves);
// The clear value of a key in a section of the memo ("" for no section: the first line of the
// key anywhere); "" when missing.
QString LeerSecretoMemo(const QString& Memo, const QString& Seccion, const QString& Clave);

// The secrets of the general parameters' memos: the mail passwords (company-wide and per user)
// and the assistant's API key.
const QStringList& ClavesSecretasParametrosGenerales();
