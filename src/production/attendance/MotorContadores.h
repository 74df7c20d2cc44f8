#pragma once
// The counters of the attendance engine: the formula language of calculated and conditional
// counters, and the presence within a band of the schedule. The counter array belongs to the
// caller: index n is counter n, 100 to 105 the day's standard figures and 200 + n the day's
// absence hours of incidence n. A reference outside the array reads 0; nothing writes outside it.

#include "production/attendance/MotorIncidencias.h"

#include <QVector>

using TArrayContadores = QVector<double>;

// The size the counter array has at least, and the last incidence code that has a slot.
constexpr int kContadores = 1000;
constexpr int kPrimeraIncidencia = 200;
constexpr int kUltimaIncidencia = kContadores - kPrimeraIncidencia - 1;

// The value of an arithmetic formula: operands ("2,5", "C12", "I7") and operators ("+", "-",
// "*" or "x", "/") from left to right without precedence; a failed division gives 0, an operand
// that cannot be read repeats the previous one.
double ProcesarExpresion(const QString& Expresion, const TArrayContadores& Contadores);
// Whether a condition holds: comparisons (">=", "<=", "<>", ">", "<", "=") of two formulas joined
// by "Y"/"AND" (loosest) and "O"/"OR". A text without a comparison is false.
bool EvaluarExpresion(const QString& Expresion, const TArrayContadores& Contadores);

// Hours of presence in the band Desde..Hasta (seconds of the day; a band whose end is not after
// its start runs past midnight) on Fecha, from the entries, exits and incidences of Fecha and
// Fecha + 1 in date and time order.
double HorasPresenciaBanda(int Desde, int Hasta, const QDate& Fecha, const QList<TMarcajeIncidencia>& Marcajes);

// Whether a list of schedule numbers ("3,5"; empty: every schedule) takes the schedule.
bool HorarioAplicable(const QString& HorariosAplicables, int Horario);
