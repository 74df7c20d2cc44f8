#pragma once
// The database objects whose rule is the central data module's own: fnTelvan_GetValorLista
// (the Name=Value reading of the shared routines) and vwTelvan_CalendarioLaboral (the working
// days of the company), added to the objects every company database offers.

#include <QDate>
#include <QSet>
#include <QString>

// Adds them once per program; the data module does it when it is created.
void RegistrarObjetosServidorModuloDatos();

// Holidays written in a memo of the general parameters (PARAGENE.CalendarioDiasFestivos): one
// entry per line (or separated by ";"), each beginning with a date dd/mm/yyyy; whatever follows
// the date on its line (a description) is ignored, and so is an entry that does not begin
// with a valid date.
QSet<QDate> DiasFestivosCalendario(const QString& Texto);

// The dates the calendar view offers (its working days lie between these two).
QDate PrimerDiaCalendarioLaboral();
QDate UltimoDiaCalendarioLaboral();
