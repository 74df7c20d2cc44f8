#pragma once
// The reversible scrambling of passwords handed between this program and its sibling programs
// (on the command line, in the viewer's session file) and of the values earlier versions stored
// scrambled. It is a XOR with a key built into the program, not encryption: its only purpose
// is that a password does not appear in clear in a process list. Every program that exchanges
// scrambled texts with this one must use the same key. Secrets at rest are encrypted by the
// secrets' store instead (platform/base/AlmacenSecretos.h); this only reads their old form.

#include <QString>

class TEncriptadorXOQ
{
public:
    // Scrambles `texto`: decimal form (three digits per character) or, with `hex`, upper-case
    // hexadecimal (at least two digits per character; there is no way back from it).
    // A decimal text that could not be read back (a scrambled code of 1000 or more: any
    // character outside Latin-1) is refused: the result is false, `resultado` empty and
    // `error` says why.
    static bool Encriptar(const QString& texto, bool hex, QString& resultado,
                          QString* error = nullptr);
    // Reverses the decimal form. Groups that are not numbers count as 0; characters left
    // over after the last complete group are ignored.
    static QString Desencriptar(const QString& texto);
    // Whether `texto` survives the decimal form unchanged.
    static bool EsEncriptable(const QString& texto);

private:
    static char16_t CaracterClave(qsizetype posicion);
};

// The routines under the names the rest of the program calls. EncriptarTextoXOQ uses no state
// of the framework form, so it may run before that form exists. Opciones "HEX" selects the
// hexadecimal form. A password that cannot be scrambled is refused with a warning (unless the
// options contain "Silenciosa") and gives an empty result and false.
bool EncriptarTextoXOQ(const QString& texto, const QString& opciones, QString& resultado);
void DesencriptarTextoXOQ(const QString& texto, QString& resultado);
