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
// Whether bytes that are not UTF-8 show themselves to be Windows-1252: they hold printable
// characters of 0x80..0x9F that only that code page has (the euro sign, typographic quotes and
// dashes; in Latin-1 they are control characters no text holds) and none of its unassigned
// bytes. A text with only Latin-1 letters cannot be told from Latin-1 and is not recognised.
bool PareceWindows1252(const QByteArray& bytes);
// The lines of a text, whatever ends them: CR LF, LF, or a lone CR (older Mac files). A final
// line end gives no extra line.
QStringList DividirLineas(const QString& texto);
