/*
 * Measures the presence in a span of dates and times in two ways: TiempoSegunCalendario adds up
 * what the schedule of each date allows, TiempoSegunMarcajes pairs entries with exits. Both find
 * schedules through TContextoPresencia, which leaves the choice within a group of schedules to
 * ElegirHorario, and both take off breaks with TiempoParadaSegundos. Times of day are whole
 * seconds from midnight, and sums stay in seconds until the final conversion to hours. The pairing
 * carries its state from one clocking to the next, so the clockings must come in date and time
 * order.
 */
#include "production/attendance/MotorPresencia.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlServerObjects.h"

#include <QStringList>

#include <cmath>

namespace
{

// The parameter is a double so that 5400 s give 1.5 hours instead of a whole-number quotient.
double HorasDeSegundos(double Segundos)
{
    return Segundos / kSegundosHora;
}

// The first element of a group list as a schedule number, when it is one.
bool PrimerNumeroGrupo(const QString& Agrupacion, int& Numero)
{
    // "12,15" gives 12. An empty or non-numeric first element returns false and leaves Numero at
    // 0.
    bool ok = false;
    Numero = Agrupacion.section(QLatin1Char(','), 0, 0).trimmed().toInt(&ok);
    return ok;
}

} // namespace

// ---- Times of day ----

int SegundosDia(const QTime& Hora)
{
    // An invalid time counts as midnight, and milliseconds are dropped.
    return Hora.isValid() ? Hora.msecsSinceStartOfDay() / 1000 : 0;
}

int SegundosValor(const QVariant& Valor)
{
    // A value that yields no valid date and time gives 0, which callers cannot tell from midnight.
    const QDateTime d = SqlDateTimeArgument(Valor);
    return d.isValid() ? SegundosDia(d.time()) : 0;
}

QTime HoraDelDia(int Segundos)
{
    // Whole days are dropped: 90000 s gives 01:00 and 86400 gives 00:00.
    return QTime(0, 0).addSecs(Segundos % kSegundosDia);
}

double HorasDecimales(const QTime& Hora)
{
    return HorasDeSegundos(SegundosDia(Hora));
}

double HorasDecimales(const QDateTime& Hora)
{
    return HorasDecimales(Hora.time());
}

QDateTime DecimalAHora(double Horas)
{
    const double cifras = RedondearEntero(Horas * 10000);
    // Checked before the cast, because converting a non-finite double to an integer is undefined.
    if (!std::isfinite(cifras) || cifras < 0)
        return FechaVacia();
    // The padding keeps the hour in the first two digits: 8.5 becomes 85000, then "085000", read
    // as hour 08 and 50 hundredths, 50 * 0.6 = 30 minutes.
    const QString texto = QString::number(qint64(cifras)).rightJustified(6, QLatin1Char('0'));
    const int hora = texto.mid(0, 2).toInt();
    const int minutos = int(texto.mid(2, 2).toInt() * 0.6);
    const int segundos = int(texto.mid(4, 2).toInt() * 0.6);
    if (hora > 23)
        return FechaVacia();
    return QDateTime(FechaVacia().date(), QTime(hora, minutos, segundos));
}

// ---- Schedules ----

int TCalendarioPeriodo::NumeroHorarioDia(const QDate& Fecha) const
{
    if (!Existe)
        return 0;
    // An own entry of 0 counts as no entry, so the calendar decides.
    const int propio = Propio.value(Fecha, 0);
    return propio != 0 ? propio : Calendario.value(Fecha, 0);
}

double TCalendarioPeriodo::HorasPorTurno(const QDate& Fecha, const THorarios& Horarios) const
{
    if (!Existe)
        return 0;
    // Unlike NumeroHorarioDia, an own number whose schedule does not exist falls back to the
    // calendar here, so the two can point to different schedules for one date.
    const auto propio = Propio.constFind(Fecha);
    if (propio != Propio.constEnd() && Horarios.contains(*propio))
        return Horarios.value(*propio).NumeroHoras;
    const auto calendario = Calendario.constFind(Fecha);
    if (calendario != Calendario.constEnd() && Horarios.contains(*calendario))
        return Horarios.value(*calendario).NumeroHoras;
    return 0;
}

const THorarioPresencia* TContextoPresencia::Horario(int Numero) const
{
    // The pointer leads into Horarios and holds only while that hash is not changed.
    const auto it = Horarios.constFind(Numero);
    return it == Horarios.constEnd() ? nullptr : &*it;
}

int TContextoPresencia::NumeroHorario(const QDate& Fecha, int P, int U) const
{
    // A span across midnight belongs to the day it ends on when night hours go to that day.
    const bool siguiente = !PorCalendario && P > U && ImputarNocturnasDiaSalida;
    return ElegirHorario(Horarios, Calendario.NumeroHorarioDia(siguiente ? Fecha.addDays(1) : Fecha), P, U);
}

int SolapeBanda1(const THorarioPresencia& Horario, int P, int U)
{
    const int I = Horario.HoraInicio1, F = Horario.HoraFinal1, D = kSegundosDia;
    // Stays 0 when no rule holds, as for a day band and a span that lies apart from it.
    int O = 0;
    // Every rule that holds replaces the overlap: the last one wins.
    if (!Horario.EsNocturno()) {
        // For a band from 08:00 to 16:00, a span from 07:00 to 10:00 meets only the third of these
        // rules and gives 10 - 8 = 2 hours.
        if (P <= I && U >= F)
            O = F - I;
        if (P >= I && P < F && U >= F)
            O = F - P;
        if (P <= I && U > I && U <= F)
            O = U - I;
        if (P >= I && P < F && U > I && U <= F)
            O = U - P;
        return O;
    }
    if (P <= I && U >= F)
        O = (D - I) + F;
    if (P >= I && U >= F)
        O = (D - P) + F;
    if (P <= F && U >= F)
        O = F - P;
    // Narrows what the first rule set: for a band from 22:00 to 06:00 and a span from 20:00 to
    // 23:00, that rule gave 8 hours and this one leaves 1.
    if (P <= I && U >= I)
        O = U - I;
    if (P <= I && U <= F)
        O = U + (D - I);
    if (P >= I && U >= I)
        O = U - P;
    if (P >= I && U <= F)
        O = U + (D - P);
    if (P <= F && U <= F)
        O = U - P;
    // Must stay last. A span from 07:00 to 15:00 lies in the daytime gap of a 22:00 to 06:00 band,
    // yet the first rule gave it 8 hours; this one sets it back to 0.
    if (F <= P && U <= I && P <= U)
        O = 0;
    return O;
}

int ElegirHorario(const THorarios& Horarios, int HorarioDia, int P, int U)
{
    const auto dia = Horarios.constFind(HorarioDia);
    // An unknown number is returned as it came; looking up its schedule then gives null.
    if (dia == Horarios.constEnd())
        return HorarioDia;
    // Two zeros mean there are no times to compare, so the first number of the group stands in, or
    // the day's own number when the group has none.
    if (P == 0 && U == 0) {
        int primero = 0;
        return PrimerNumeroGrupo(dia->Agrupacion, primero) ? primero : HorarioDia;
    }
    if (!dia->EsAutomatico())
        return HorarioDia;
    // The result is 0 when no member overlaps the span. On a tie the earlier member stays, since
    // only a longer overlap replaces it.
    int elegido = 0, mejor = 0;
    for (const QString& elemento : dia->Agrupacion.split(QLatin1Char(','))) {
        // An empty element ends the list: in "3,5,,7" the 7 is not looked at.
        if (elemento.isEmpty())
            break;
        bool ok = false;
        const auto miembro = Horarios.constFind(elemento.trimmed().toInt(&ok));
        if (!ok || miembro == Horarios.constEnd())
            continue;
        const int O = SolapeBanda1(*miembro, P, U);
        // Twelve hours or more is no match for a band: the clockings span two shifts.
        if (O > mejor && O < kSegundosDia / 2)
            mejor = O, elegido = miembro->Numero;
    }
    return elegido;
}

// ---- Time by calendar ----

namespace
{

int TiempoEnBandasDia(const THorarioPresencia& h, int hi, int hf)
{
    // Sorts hi and then hf into the stretches around I1 <= F1 <= I2 <= F2. With bands 8-13 and
    // 15-18, 7 to 16 gives 5 + 1 = 6 hours. A stretch that lies wholly before, between or after
    // the bands counts in full. A one-band schedule with I2 and F2 at 0 also works, as its second
    // band adds F2 - I2 = 0.
    const int I1 = h.HoraInicio1, F1 = h.HoraFinal1, I2 = h.HoraInicio2, F2 = h.HoraFinal2;
    if (hi <= I1) {
        if (hf <= I1)
            return hf - hi;
        if (hf <= F1)
            return hf - I1;
        if (hf <= I2)
            return F1 - I1;
        if (hf <= F2)
            return (F1 - I1) + (hf - I2);
        return (F1 - I1) + (F2 - I2);
    }
    if (hi <= F1) {
        if (hf <= F1)
            return hf - hi;
        if (hf <= I2)
            return F1 - hi;
        if (hf <= F2)
            return (F1 - hi) + (hf - I2);
        return (F1 - hi) + (F2 - I2);
    }
    if (hi <= I2) {
        if (hf <= I2)
            return hf - hi;
        if (hf <= F2)
            return hf - I2;
        return F2 - I2;
    }
    if (hi <= F2)
        return hf <= F2 ? hf - hi : F2 - hi;
    return hf - hi;
}

// Band 1 runs from I1 in the evening through midnight to F1 in the morning: only a part that
// runs from the day-time gap into the evening, or from the morning into the gap, is clipped.
int TiempoEnBandasNoche(const THorarioPresencia& h, int hi, int hf)
{
    const int I1 = h.HoraInicio1, F1 = h.HoraFinal1, D = kSegundosDia;
    if (F1 < hi && hi <= I1 && F1 < hf && hf <= I1)
        return hf - hi;
    // The end may be 86400 when the span goes on to the next date. With I1 at 22:00, a stretch
    // from 20:00 to 24:00 keeps 2 hours.
    if (F1 < hi && hi <= I1 && I1 < hf && hf <= D)
        return hf - I1;
    if (I1 < hi && hi <= D && I1 < hf && hf <= D)
        return hf - hi;
    if (hi <= F1 && hf <= F1)
        return hf - hi;
    // With F1 at 06:00, 04:00 to 10:00 keeps the 2 hours up to F1.
    if (hi <= F1 && F1 <= hf && hf < I1)
        return F1 - hi;
    return hf - hi;
}

} // namespace

int TiempoEnBandas(const THorarioPresencia& Horario, int hi, int hf)
{
    return Horario.EsNocturno() ? TiempoEnBandasNoche(Horario, hi, hf) : TiempoEnBandasDia(Horario, hi, hf);
}

int TiempoParadaSegundos(int HIP, int HFP, bool Nocturno, int HE, int HS)
{
    // Both times at 0 mean the schedule has no break.
    if (HIP == 0 && HFP == 0)
        return 0;
    const bool paradaCruza = HIP > HFP;
    if (Nocturno && HE > HS) {
        if (paradaCruza)
            return HIP >= HE && HFP <= HS ? (kSegundosDia - HIP) + HFP : 0;
        if (HIP < HE && HFP < HE) // the morning part of the span
            return HIP < HS && HFP < HS ? HFP - HIP : 0;
        if (HIP > HE && HFP > HE) // the evening part
            return HFP - HIP;
        return 0;
    }
    if (paradaCruza)
        return 0;
    // A break that is only partly inside is not deducted: one from 13:00 to 13:30 takes nothing
    // off a span from 13:15 to 18:00. A span across midnight on a day schedule also gives 0 here,
    // as its start is after its end.
    return HIP >= HE && HS >= HFP ? HFP - HIP : 0;
}

double TiempoSegunCalendario(const TContextoPresencia& Contexto, const QDate& FechaInicio, int HoraInicio,
                             const QDate& FechaFinal, int HoraFinal)
{
    // A span across midnight is given with two dates.
    if (FechaInicio > FechaFinal || (FechaInicio == FechaFinal && HoraInicio > HoraFinal))
        return 0;
    double R = 0; // seconds
    // Each date contributes its own stretch: from 22:00 on day 1 to 02:00 on day 3, day 1 has
    // 22:00 to 24:00, day 2 its schedule's hours and day 3 00:00 to 02:00.
    for (QDate D = FechaInicio; D <= FechaFinal; D = D.addDays(1)) {
        int hi = 0, hf = kSegundosDia;
        if (D != FechaInicio && D != FechaFinal) {
            // A day wholly inside the span counts its schedule's hours.
            R += Contexto.Calendario.HorasPorTurno(D, Contexto.Horarios) * kSegundosHora;
            // Leaves an empty stretch from 0 to 0, so that the bands below do not count the day a
            // second time.
            hf = 0;
        }
        if (D == FechaInicio)
            hi = HoraInicio;
        if (D == FechaFinal)
            hf = HoraFinal;
        const THorarioPresencia* h = Contexto.Horario(Contexto.NumeroHorario(D, hi, hf));
        // Without a schedule there is nothing to clip to and no break to take off, so the plain
        // stretch counts.
        if (!h) {
            R += hf >= hi ? hf - hi : (kSegundosDia - hi) + hf;
            continue;
        }
        R += Contexto.AjustarAHorario ? TiempoEnBandas(*h, hi, hf) : hf - hi;
        R -= TiempoParadaSegundos(h->HoraInicioParada, h->HoraFinalParada, h->EsNocturno(), hi, hf);
    }
    // Rounding once at the end keeps rounding errors of single dates out of the sum.
    return Redondear(2, HorasDeSegundos(R));
}

// ---- Time by clockings ----

double AplicarToleranciaEntrada(const THorarioPresencia* Horario, int HoraEntrada, int Tolerancia)
{
    const double A = HorasDeSegundos(HoraEntrada);
    // Without a schedule, or on a variable one, there is no fixed start to forgive lateness
    // against.
    if (!Horario || Horario->EsVariable())
        return A;
    const THorarioPresencia& h = *Horario;
    if (h.HoraInicio1 == 0 && h.HoraFinal1 == 0 && h.HoraInicio2 == 0 && h.HoraFinal2 == 0)
        return A;
    // With a start at 08:00 and a tolerance of 300 s, an entry at 08:04 becomes 8.0 hours while
    // one at 08:06 stays 8.1. Earlier entries are left as they are.
    if (HoraEntrada > h.HoraInicio1 && HoraEntrada <= h.HoraFinal1)
        return HoraEntrada <= h.HoraInicio1 + Tolerancia ? HorasDeSegundos(h.HoraInicio1) : A;
    if (HoraEntrada > h.HoraInicio2 && HoraEntrada <= h.HoraFinal2)
        return HoraEntrada <= h.HoraInicio2 + Tolerancia ? HorasDeSegundos(h.HoraInicio2) : A;
    return A;
}

double AplicarMultiplo(double Horas, double Multiplo, double Direccion)
{
    if (Multiplo == 0)
        return Horas;
    // Negative hours go away from zero: with a multiple of 0.25, -1.1 is -4.4 - 0.499 = -4.899,
    // rounded to -5, and gives -1.25. An exact -1 gives -4.499, hence -4, and stays -1.
    if (Horas < 0)
        return Multiplo * RedondearEntero(Horas / Multiplo - 0.499);
    // Truncation goes toward Direccion. With a multiple of 0.25, 1.1 hours are 4.4 multiples:
    // direction 0 gives 4, 1 hour; direction 24 has b = 96, and 96 + trunc(-91.6) = 5 gives 1.25.
    const double b = RedondearEntero(Direccion / Multiplo);
    return Multiplo * (b + std::trunc(Horas / Multiplo - b));
}

namespace
{

// An item of the pairing: a clocking, or the span's own start ("Inicio") or end ("Final").
struct TItemPresencia {
    QDate Fecha;
    int Hora = 0;
    bool Entrada = false;
    int NumeroHorario = 0;
};

QList<TItemPresencia> ItemsPresencia(const TContextoPresencia& c, const QList<TMarcajePresencia>& Marcajes,
                                     const QDate& FechaInicio, int HoraInicio, const QDate& FechaFinal,
                                     int HoraFinal)
{
    QList<TItemPresencia> items;
    for (const TMarcajePresencia& m : Marcajes) {
        const bool entrada = m.TipoMarcaje == QLatin1String("Entrada");
        if (!entrada && m.TipoMarcaje != QLatin1String("Salida"))
            continue;
        // Both ends of the span are included, so a clocking exactly at its start or end is kept.
        if (m.Fecha < FechaInicio || m.Fecha > FechaFinal || (m.Fecha == FechaInicio && m.Hora < HoraInicio) ||
            (m.Fecha == FechaFinal && m.Hora > HoraFinal))
            continue;
        items.append({m.Fecha, m.Hora, entrada, m.NumeroHorario});
    }
    // Passing the same time twice keeps the date as it is, since NumeroHorario moves to the next
    // day only for P > U.
    const TItemPresencia inicio{FechaInicio, HoraInicio, true, c.NumeroHorario(FechaInicio, HoraInicio, HoraInicio)};
    const TItemPresencia fin{FechaFinal, HoraFinal, false, c.NumeroHorario(FechaFinal, HoraFinal, HoraFinal)};
    // No clocking: in all along. A first exit: already in at the start; a last entry: still in
    // at the end.
    if (items.isEmpty())
        return {inicio, fin};
    // After these two steps the list begins with an entry and ends with an exit, so presence at
    // either end of the span is not lost.
    if (!items.first().Entrada)
        items.prepend(inicio);
    if (items.last().Entrada)
        items.append(fin);
    return items;
}

// The running state of the pairing.
struct TPareo {
    // Suma holds the day or night in progress, Total what is already closed.
    double Total = 0, Suma = 0; // seconds
    bool Abierta = false;
    int Entrada = 0; // seconds
    // Set while Suma belongs to a night shift that began on an earlier date.
    bool Arrastre = false;
};

void EntradaPareo(const TContextoPresencia& c, const THorarioPresencia* h, int Hora, TPareo& p)
{
    int E = Hora;
    if (h && !h->EsNocturno() && !h->EsVariable()) {
        // Time before the first band or in the gap does not count: with bands 8-13 and 15-18, an
        // entry at 07:45 moves to 08:00 and one at 14:00 to 15:00.
        if (E < h->HoraInicio1)
            E = h->HoraInicio1;
        else if (E > h->HoraFinal1 && E < h->HoraInicio2)
            E = h->HoraInicio2;
    }
    // The tolerance answers in decimal hours; lround brings back the exact second. A second entry
    // without an exit between overwrites the first.
    p.Entrada = int(std::lround(AplicarToleranciaEntrada(h, E, c.Tolerancia) * kSegundosHora));
    p.Abierta = true;
}

void SalidaPareo(const THorarioPresencia* h, int Hora, TPareo& p)
{
    // An exit without an open entry adds nothing, so a repeated exit is not counted twice.
    if (!p.Abierta)
        return;
    int X = Hora;
    // Matches the shift of early entries. An entry at 07:00 and an exit at 07:30 both move to
    // 08:00 and give 0; an exit left at 07:30 would look like one on the next day.
    if (h && !h->EsNocturno() && X < h->HoraInicio1)
        X = h->HoraInicio1;
    const int E = p.Entrada;
    // An exit earlier in the day than the entry lies past midnight: 22:00 to 06:00 gives (86400 -
    // 79200) + 21600 = 28800 s, 8 hours.
    p.Suma += E <= X ? X - E : (kSegundosDia - E) + X;
    if (h)
        p.Suma -= TiempoParadaSegundos(h->HoraInicioParada, h->HoraFinalParada, h->EsNocturno(), E, X);
    p.Abierta = false;
}

} // namespace

double TiempoSegunMarcajes(const TContextoPresencia& Contexto, const QList<TMarcajePresencia>& Marcajes,
                           const QDate& FechaInicio, int HoraInicio, const QDate& FechaFinal, int HoraFinal)
{
    const QList<TItemPresencia> items =
        ItemsPresencia(Contexto, Marcajes, FechaInicio, HoraInicio, FechaFinal, HoraFinal);
    TPareo p;
    for (QDate D = FechaInicio; D <= FechaFinal; D = D.addDays(1)) {
        bool noche = false; // the day ends inside a night shift that began this evening
        for (const TItemPresencia& item : items) {
            if (item.Fecha != D)
                continue;
            if (p.Arrastre && item.Hora > kSegundosDia / 2) {
                // Past noon the night carried from the day before is over.
                p.Abierta = false;
                p.Total += p.Suma, p.Suma = 0, p.Arrastre = false;
            }
            const THorarioPresencia* h = Contexto.Horario(item.NumeroHorario);
            // A clocking whose schedule is unknown leaves the answer of the one before it.
            if (h)
                noche = h->EsNocturno() && item.Hora > kSegundosDia / 2;
            if (item.Entrada)
                EntradaPareo(Contexto, h, item.Hora, p);
            else
                SalidaPareo(h, item.Hora, p);
        }
        // A finished day is closed here; the seconds of a night stay in Suma until its morning
        // exits have been added.
        if (!noche)
            p.Total += p.Suma, p.Suma = 0;
        else
            p.Arrastre = true;
    }
    // Suma is added because a night that began on the last date has not been moved to Total.
    return Redondear(2, HorasDeSegundos(p.Total + p.Suma));
}
