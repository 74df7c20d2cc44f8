#pragma once
// The text of a file as the program reads it: files written by this program are UTF-8, older
// ones, written by Windows programs, are in the ANSI code page, which for Spanish installations
// is Windows-1252.

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

// UTF-8 (with or without its byte-order mark), UTF-16 LE with its mark, and any other bytes
// (not valid UTF-8) as Windows-1252.
QString DecodificarTextoArchivo(QByteArray bytes);
// Windows-1252: Latin-1 but for the printable characters of 0x80..0x9F; the five bytes the code
// page leaves unassigned keep their own value, as the operating system's conversion does.
QString DecodificarWindows1252(const QByteArray& bytes);
// The text in Windows-1252, as DecodificarWindows1252 reads it back; a character the code page
// lacks becomes "?" (one for each character, whatever its length in UTF-16).
QByteArray CodificarWindows1252(const QString& texto);
// The same written at Destino (room for one byte a UTF-16 unit of the text); the bytes written.
qsizetype CodificarWindows1252(QStringView texto, char* Destino);
// Where the bytes stop being UTF-8: the offset of the first byte that does not start a
// well-formed sequence (an overlong form, a surrogate or a code point beyond U+10FFFF included),
// -1 when they are UTF-8 throughout.
qsizetype PrimerByteNoUtf8(const QByteArray& bytes);
// Where bytes stop being UTF-8, as the user is told: the line (from 1, whatever ends the lines
// before it), the byte within it (from 1) and its value; Linea 0 when they are UTF-8 throughout.
struct TLugarNoUtf8 {
    int Linea = 0;
    qsizetype Byte = 0;
    unsigned char Valor = 0;
};
TLugarNoUtf8 LugarNoUtf8(const QByteArray& bytes);
// The lines of a text, whatever ends them: CR LF, LF, or a lone CR (older Mac files). A final
// line end gives no extra line.
QStringList DividirLineas(const QString& texto);

// The lines of a file read one at a time, whatever ends them (as DividirLineas splits them),
// holding no more than the line being read: a file of any size is read in the memory of its
// longest line. A UTF-8 byte-order mark opening the file is left out.
class TLectorLineas
{
public:
    explicit TLectorLineas(QIODevice& Dispositivo);
    // The next line without its end; false at the end of the file or when it cannot be read
    // (the device's error then tells).
    bool Siguiente(QByteArray& Linea);
    // The number of the line last read, from 1.
    int Numero() const { return m_numero; }

private:
    bool Llenar();

    QIODevice& m_dispositivo;
    QByteArray m_trozo;
    qsizetype m_pos = 0;
    int m_numero = 0;
    bool m_inicio = true;
    bool m_trasCR = false; // the last line ended in CR: an LF after it is the same line end
};
