#pragma once
// The attendance time engine: schedules, calendars and clockings as plain values, and the rules
// that turn them into a day's schedule and into hours. Times of day are whole seconds from
// midnight (0 to 86400, the end of the day), so band and break comparisons are exact; decimal
// hours appear only at the edges. The data module reads the rows and hands them over; nothing
// here touches a database.

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QTime>
#include <QVariant>

constexpr int kSegundosDia = 86400;
constexpr int kSegundosHora = 3600;

// ---- Times of day ----
// The seconds from midnight of a time of day (milliseconds dropped; an invalid time is 0).
int SegundosDia(const QTime& Hora);
// The same of a stored time-of-day column (a date-time on the empty date, or its text).
int SegundosValor(const QVariant& Valor);
// The time of day of a number of seconds (86400 is 00:00).
QTime HoraDelDia(int Segundos);
// Hours + minutes / 60 + seconds / 3600; milliseconds are ignored.
double HorasDecimales(const QDateTime& Hora);
double HorasDecimales(const QTime& Hora);
// Decimal hours as a time of day through the six digits of hours x 10000: two of hours, two of
// hundredths of an hour and two of ten-thousandths, each of the last two pairs x 0.6 truncated.
// 0 (the empty date at 00:00) when the hour is above 23 or negative.
QDateTime DecimalAHora(double Horas);

// ---- Schedules ----
// A row of HORARIO.
struct THorarioPresencia {
    int Numero = 0;
    QString TipoHorario, TipoTurno, Agrupacion, GrupoAnalisis;
    int HoraInicio1 = 0, HoraFinal1 = 0, HoraInicio2 = 0, HoraFinal2 = 0;
    int HoraInicioParada = 0, HoraFinalParada = 0;
    double NumeroHoras = 0, TiempoSuplementario = 0, MinReqTiempoSuplementario = 0;

    bool EsNocturno() const { return TipoTurno == QLatin1String("Nocturno"); }
    bool EsVariable() const { return TipoHorario == QLatin1String("Variable"); }
    bool EsAutomatico() const { return TipoHorario == QLatin1String("Automatico"); }
};
using THorarios = QHash<int, THorarioPresencia>;

// Where an operator's (or a calendar's) day schedules come from over a span of dates.
struct TCalendarioPeriodo {
    // False for an operator that does not exist: every day then has schedule 0.
    bool Existe = true;
    QHash<QDate, int> Propio;     // CALENOPE of the operator
    QHash<QDate, int> Calendario; // CALENDAR of the operator's (or the given) calendar

    // The operator's own entry when it is not 0, else the calendar's, else 0.
    int NumeroHorarioDia(const QDate& Fecha) const;
    // NumeroHoras of the own entry's schedule when that schedule exists, else of the calendar's.
    double HorasPorTurno(const QDate& Fecha, const THorarios& Horarios) const;
};

// What every rule of a call works with: the schedules, the calendar of the span and the
// parameters that bear on them.
struct TContextoPresencia {
    THorarios Horarios;
    TCalendarioPeriodo Calendario;
    // A calendar's schedule (not an operator's): no date shift for night spans.
    bool PorCalendario = false;
    // PARAPRES.ImputarNocturnasDiaSalida is "SI".
    bool ImputarNocturnasDiaSalida = false;
    // PARAPRES.AjusteTiempoAHorario is not "NO".
    bool AjustarAHorario = true;
    // PARAPRES.ToleranciaHorarioEntrada, in seconds.
    int Tolerancia = 0;

    const THorarioPresencia* Horario(int Numero) const;
    // The schedule of the day for a span of clockings P..U (both 0: no clockings).
    int NumeroHorario(const QDate& Fecha, int P, int U) const;
};

// The overlap, in seconds, of a span of clockings with band 1 of a schedule.
int SolapeBanda1(const THorarioPresencia& Horario, int P, int U);
// The schedule chosen from the day schedule for a span of clockings P..U.
int ElegirHorario(const THorarios& Horarios, int HorarioDia, int P, int U);

// ---- Time by calendar ----
// The seconds of [hi, hf] within one day that the schedule's bands count.
int TiempoEnBandas(const THorarioPresencia& Horario, int hi, int hf);
// The seconds of the break HIP..HFP that lie within the span HE..HS; 0 when the break lies
// only partly inside.
int TiempoParadaSegundos(int HIP, int HFP, bool Nocturno, int HE, int HS);
// Hours worked from FechaInicio at HoraInicio to FechaFinal at HoraFinal, 2 decimals.
double TiempoSegunCalendario(const TContextoPresencia& Contexto, const QDate& FechaInicio, int HoraInicio,
                             const QDate& FechaFinal, int HoraFinal);

// ---- Time by clockings ----
// A clocking of the diary as the pairing reads it.
struct TMarcajePresencia {
    int Numero = 0;
    QDate Fecha;
    int Hora = 0;
    QString TipoMarcaje;
    int NumeroHorario = 0;
};
// The entry in decimal hours, moved back to the start of its band when it lies after the start
// by no more than the tolerance (none on a "Variable" schedule or without one).
double AplicarToleranciaEntrada(const THorarioPresencia* Horario, int HoraEntrada, int Tolerancia);
// Hours rounded to a multiple: down from Direccion on, up below it; a negative value to the
// lower multiple; unchanged for multiple 0.
double AplicarMultiplo(double Horas, double Multiplo, double Direccion);
// Hours of presence proved by the clockings (in date, time and number order) between the two
// moments, 2 decimals.
double TiempoSegunMarcajes(const TContextoPresencia& Contexto, const QList<TMarcajePresencia>& Marcajes,
                           const QDate& FechaInicio, int HoraInicio, const QDate& FechaFinal, int HoraFinal);
