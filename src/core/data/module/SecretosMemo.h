#pragma once
// Secrets kept in settings memos (Key=Value lines, possibly under "[Section]" headers): a
// password or a user at an outside service never rests in clear in the database. Their values
// are stored encrypted by the secrets' store (platform/base/AlmacenSecretos.h), turned back into
// clear text only for the editor (which masks them) and for the one routine the services read
// them with. A value in clear (typed before this protection, or imported) or in the old scrambled
// form of earlier versions is read as it stands and encrypted at the next save. When there is
// no key to encrypt with, the save is refused rather than the value kept in clear.

#include "platform/base/AlmacenSecretos.h"

#include <QString>
#include <QStringList>

class TSqlConnection;

// Marks a stored value as protected.
inline const QString kMarcaSecretoMemo = kMarcaSecretoCifrado;
// Marks a value of the old scrambled form (a XOR with a key the program carried), read only.
inline const QString kMarcaSecretoAntiguo = QStringLiteral("{XOQ}");

// The stored form of one value in Almacenado ("" stays ""). False, after a warning that says why
// and that the value was not kept, when it cannot be encrypted (no key can be made): a secret
// is never kept in clear instead, so the caller does not save.
bool ProtegerValorSecreto(const QString& Valor, QString& Almacenado);
// The clear form of a stored value (a value without a marker comes back as it is). A value that
// cannot be decrypted (another installation's key, altered) gives "" and a warning.
QString RevelarValorSecreto(const QString& Almacenado);

// The memo with the values of the keys listed (compared without regard to case, in every
// section) in stored form; other lines untouched. False (the warning shown, Protegido empty)
// when a value cannot be encrypted: the memo is then not to be saved.
bool ProtegerSecretosMemo(const QString& Memo, const QStringList& Claves, QString& Protegido);
// The memo with those values in clear (for the editor only); a value that cannot be decrypted
// is left in its stored form, so that saving the editor's text keeps it.
QString RevelarSecretosMemo(const QString& Memo, const QStringList& Claves);
// The clear value of a key in a section of the memo ("" for no section: the first line of the
// key anywhere); "" when missing.
QString LeerSecretoMemo(const QString& Memo, const QString& Seccion, const QString& Clave);

// The secrets of the general parameters' memos: the mail passwords (company-wide and per user)
// and the assistant's API key.
const QStringList& ClavesSecretasParametrosGenerales();

// Secrets kept in a text column of a one-row settings table (the Zove Net access key of the EDI
// parameters). Tabla and Columna are the program's own names, never outside input.
// The clear value ("" when there is no row, or after a warning when it cannot be read). A value
// found in clear, or in the old scrambled form, is re-written encrypted at this read, in the row
// that still holds it.
QString LeerSecretoColumna(TSqlConnection& Conexion, const QString& Tabla, const QString& Columna);
// Stores Claro encrypted in that column of the table's row (none is added). False, after a
// warning, when it cannot be encrypted or written; the column then keeps what it had.
bool GuardarSecretoColumna(TSqlConnection& Conexion, const QString& Tabla, const QString& Columna,
                           const QString& Claro);
