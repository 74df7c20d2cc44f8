#pragma once
// Registry values as the program describes them: a root key (HKEY_CURRENT_USER and the like),
// a key path, a value name and a type ("dword", "string", "binary"). They live in the
// program's own registry store (TRegistro): "dword" values as decimal numbers, "binary"
// values as upper-case hexadecimal bytes, "string" values as they are.

#include <QString>

// Reads the value described by the Name=Value lines "RootKey=", "Clave=", "NombreValor=",
// "Tipo=" and "Opciones=". Empty on failure, with a warning unless the options contain
// "Silenciosa"; another root key gives an empty result.
QString LeerValorRegistro(const QString& descripcion);
QString LeerValorRegistroClave(const QString& raiz, const QString& clave,
                               const QString& nombreValor, const QString& tipo);
// Writes a value ("dword": the number, 0 when not an integer; "binary": one byte, the
// number's low byte; anything else: the text). Another root key writes nothing.
void EscribirValorRegistro(const QString& raiz, const QString& clave, const QString& nombreValor,
                           const QString& tipo, const QString& valor);
