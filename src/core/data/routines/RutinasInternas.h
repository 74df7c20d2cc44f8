#pragma once
// Readers and writers of the program's fixed number and date format (decimal comma, no
// thousands separator when reading strictly, "dd/mm/yyyy hh:nn:ss"), shared by the routines of
// RutinasComunes.h. The machine's locale never takes part.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace rutinas
{

// A number written with a decimal comma (optional sign and exponent, blanks around allowed).
bool LeerNumero(const QString& texto, double& valor);
// A 32-bit integer (optional sign, blanks around allowed).
bool LeerEntero(const QString& texto, int& valor);
// "d/m/y" (y of 1, 2 or 4 digits; a missing year is the current one).
bool LeerFecha(const QString& texto, QDate& fecha);
// "h:n", "h:n:s" or "h:n:s.zzz".
bool LeerHora(const QString& texto, QTime& hora);
// A date, a time, or a date followed by a blank and a time.
bool LeerFechaHora(const QString& texto, QDateTime& fechaHora);

// Up to 15 significant digits, decimal comma, no exponent for ordinary magnitudes.
QString NumeroATexto(double valor);
// "dd/mm/yyyy", "dd/mm/yyyy hh:nn:ss", or "hh:nn:ss" for a time on the empty date.
QString FechaHoraATexto(const QDateTime& fechaHora);

// "'" + texto with doubled single quotes + "'".
QString LiteralSQL(const QString& texto);

} // namespace rutinas
