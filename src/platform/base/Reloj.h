#pragma once
// The program's "today": the system's date, unless it has been fixed. A test that takes today
// for its data and has the program take it again fails when the date changes between the two
// (a run across midnight); it fixes the date the program reads instead.

#include <QDate>

namespace Reloj
{
// Today's date: the fixed one, or the system's.
QDate Hoy();
// Fixes the date Hoy() answers; an invalid date gives it back to the system's clock.
void FijarHoy(const QDate& Fecha);
} // namespace Reloj
