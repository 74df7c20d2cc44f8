#pragma once
// ISO 8601 week arithmetic (weeks start on Monday; week 1 holds the year's first Thursday),
// shared by the framework form and the data modules (EDI week dates).

#include <QDate>

// Monday 1 .. Sunday 7; 0 for an invalid date.
int DiaSemana(const QDate& Fecha);
// The week number of the date (1..53); 0 for an invalid date.
int Semana(const QDate& Fecha);
// The date of ISO day DiaDeSemana (1..7) of week Semana of the ISO year Ejercicio; an invalid
// date when the week or the day does not exist.
QDate FechaSemana(int Ejercicio, int Semana, int DiaDeSemana);
// 53 when 1 January is a Thursday, or a Wednesday of a leap year; else 52.
int UltimaSemanaEjercicio(int ElEjercicio);
// The week of the date and the ISO year it belongs to (29/12/2025 is week 1 of 2026, 1/1/2021
// week 53 of 2020).
void EjercicioYSemana(const QDate& Fecha, int& ElEjercicio, int& Semana);
