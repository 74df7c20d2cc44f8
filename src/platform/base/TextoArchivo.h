#pragma once
// The text of a file as the program reads it: files written by this program are UTF-8, older
// ones, written by Windows programs, are in the ANSI code page, which for Spanish installations
// is Windows-1252.

#include <QByteArray>
#include <QString>
#include <QStringList>

// UTF-8 (with or without its byte-order mark), UTF-16 LE with its mark, and any other bytes
// (not valid UTF-8) as Windows-1252.
QString DecodificarTextoArchivo(QByteArray bytes);
// Windows-1252: Latin-1 but for the printable characters of 0x80..0x9F; the five bytes the code
// page leaves unassigned keep their own value, as the operating system's conversion does.
QString DecodificarWindows1252(const QByteArray& bytes);
// Whether the bytes are UTF-8 throughout (a byte-order mark included).
bool EsUtf8(const QByteArray& bytes);
// Where the bytes stop being UTF-8: the offset of the first byte that does not start a
// well-formed sequence (an overlong form, a surrogate or a code point beyond U+10FFFF included),
// -1 when they are UTF-8 throughout.
qsizetype PrimerByteNoUtf8(const QByteArray& bytes);
// The lines of a text, whatever ends them: CR LF, LF, or a lone CR (older Mac files). A final
// line end gives no extra line.
QStringList DividirLineas(const QString& texto);
