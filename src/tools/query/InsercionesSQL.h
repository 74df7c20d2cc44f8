#pragma once
// What the console's insertion lists add to the last line of the statement: SQL words,
// tables with their alias (T and the table's place in the sorted list), fields of the
// selected table through that alias, and operators.

#include <QString>
#include <QStringList>

namespace InsercionesSQL
{
const QStringList& PalabrasSQL();
const QStringList& Operadores();
// "CLIENTE T12 " appended.
QString InsertarTabla(const QString& Texto, const QString& Tabla, int Posicion);
// "T12.Codigo, " appended.
QString InsertarCampo(const QString& Texto, int PosicionTabla, const QString& Campo);
// A comma ending the line dropped, then the operator and a blank.
QString InsertarOperador(const QString& Texto, const QString& Operador);
// A word of PalabrasSQL: the clause words start a new line of four blanks, the functions take
// the selected field, the others follow the line.
QString InsertarPalabra(const QString& Texto, const QString& Palabra, int PosicionTabla, const QString& Campo);
// The text with a comma standing second-to-last on its last line dropped ("T3.Codigo, " left
// by the field list before a run).
QString QuitarComaFinal(const QString& Texto);
} // namespace InsercionesSQL
