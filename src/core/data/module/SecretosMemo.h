#pragma once
// Secrets kept in settings memos (Key=Value lines, possibly under "[Section]" headers): a
// password or a user at an outside service never rests in clear in the database. Their values
// are stored scrambled with the program's scrambling routine behind a marker, turned back into
// clear text only for the editor (which masks them) and for the one routine the services read
// them with. A value without the marker (typed before this protection, or imported) is read as
// it stands and scrambled at the next save.

#include <QString>
#include <QStringList>

// Marks a stored value as scrambled.
inline const QString kMarcaSecretoMemo = QStringLiteral("{XOQ}");

// The stored form of one value ("" stays "").
QString ProtegerValorSecreto(const QString& Valor);
// The clear form of a stored value (a value without the marker comes back as it is).
QString RevelarValorSecreto(const QString& Almacenado);

// The memo with the values of the keys listed (compared without regard to case, in every
// section) in stored form; other lines untouched.
QString ProtegerSecretosMemo(const QString& Memo, const QStringList& Claves);
// The memo with those values in clear (for the editor only).
QString RevelarSecretosMemo(const QString& Memo, const QStringList& Claves);
// The clear value of a key in a section of the memo ("" for no section: the first line of the
// key anywhere); "" when missing.
QString LeerSecretoMemo(const QString& Memo, const QString& Seccion, const QString& Clave);
