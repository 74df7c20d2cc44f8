#pragma once
// Small services of the framework form that need no window: ISO 8601 week arithmetic, the
// computer's network adapter address, help identifiers, INI section names, parameter acronyms
// and Base64 of files. The framework form forwards its operations of the same names to these
// free functions.

#include "core/data/routines/ArchivoBase64.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <stdexcept>

// ---- ISO 8601 weeks (weeks start on Monday; week 1 holds the year's first Thursday) ----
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

// ---- Other services ----
// The name of the first line of the help-identifier list (Name=Value lines) whose value is the
// integer Id; empty when none.
QString GetEntradaXOQWINMAP(const QStringList& ListaAyuda, int Id);
// The help identifier the list gives for a name (a window's caption); 0 when it has none or
// its value is not a number.
int IdAyudaDe(const QStringList& ListaAyuda, const QString& Nombre);
// Opens the program's help at the topic of a window's caption (the framework's help list);
// a missing help file or viewer is said in a warning.
void AbrirAyudaVentana(const QString& Titulo);
// The network form of a path on a mapped drive. Drives are not mapped to network shares on
// this platform, so the path comes back unchanged, as when the service fails.
QString GetUNCName(const QString& LocalPath);
// The section names of an INI-like text, each followed by CR LF.
QString GetSeccionesTexto(const QString& Texto);
// The short name of a configuration parameter: "PathBaseDatosGeneral" gives "PBDGeneral".
QString GetAcronimoParametroCfg(const QString& Parametro);
