#pragma once
// The program's registry: the values it reads (screen DPI, system version) and writes (embedded
// browser level, PDF printer settings) under key paths such as
// "HKEY_CURRENT_USER\Software\Tarvelo", kept in an INI file whose sections are the key paths.
// Key paths are compared without regard to case; "\" and "/" both separate their parts.

#include <QString>

class TRegistro {
public:
    // The value `nombre` of key `clave`; `porDefecto` when the key or the value is missing.
    // An empty name is the key's default value.
    static QString LeerValor(const QString& clave, const QString& nombre,
                             const QString& porDefecto);
    // Writes the value, creating the key (and the file and its folder) when missing.
    static bool EscribirValor(const QString& clave, const QString& nombre, const QString& valor);
    // True when the key has values or subkeys.
    static bool ExisteClave(const QString& clave);

    // The file behind the registry: by default "Tarvelo/registro.ini" in the user's
    // configuration folder. An empty name restores the default (tests use a temporary file).
    static QString Archivo();
    static void EstablecerArchivo(const QString& archivo);

    // "HKEY_CURRENT_USER\\Control Panel\\" -> "HKEY_CURRENT_USER\Control Panel".
    static QString NormalizarClave(const QString& clave);
};
