#pragma once
// The text of a file as the program reads it: files written by this program are UTF-8, older
// ones, written by Windows programs, are in the ANSI code page, which for Spanish installations
// is Windows-1252.

#include <QByteArray>
#include <QString>

// UTF-8 (with or without its byte-order mark), UTF-16 LE with its mark, and any other bytes
// (not valid UTF-8) as Windows-1252.
QString DecodificarTextoArchivo(QByteArray bytes);
// Windows-1252: Latin-1 but for the printable characters of 0x80..0x9F; the five bytes the code
// page leaves unassigned keep their own value, as the operating system's conversion does.
QString DecodificarWindows1252(const QByteArray& bytes);
