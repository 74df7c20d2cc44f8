/*
 * Adds up the hours that one incidence code accounts for in an ordered run of clockings.
 * HorasIncidencia sums two separate walks: HorasParadas pairs the starts and ends of stops, and
 * TAusencias follows each absence to the next clocking or to the end of the schedule. For each
 * absence the schedule of its date is loaded first, then the hours are counted band by band and
 * the break is taken off. The rounding helpers and the conversion to seconds serve other callers
 * too.
 */
#include "production/attendance/MotorIncidencias.h"

#include <cmath>

namespace
{

// The walk of the absences of one code: each absence's hours and the span it counted last.
class TAusencias
{
public:
    TAusencias(const TReglasIncidencia& Reglas, const QList<TMarcajeIncidencia>& Todos, int Codigo)
        : r(Reglas), todos(Todos), codigo(Codigo)
    {
        for (const TMarcajeIncidencia& m : Todos)
            if (EsTipo(m, "Entrada") || EsTipo(m, "Salida") || EsTipo(m, "Incidencia"))
                lista.append(&m);
    }

    double Total()
    {
        double total = 0;
        int i = 0;
        while ((i = Siguiente(i)) >= 0) {
            const TMarcajeIncidencia& a = *lista[i];
            // Must come before Ausencia, which reads its bands and break from dia.
            dia.Cambiar(r.Horarios, todos, a.Marcaje.Fecha);
            const TMarcajeIncidencia* vuelta = i + 1 < lista.size() ? lista[i + 1] : nullptr;
            total += Ausencia(a, vuelta);
            if (!vuelta)
                break;
            // Go on after the clocking just looked at: a later time of its date or a later date.
            int j = i + 2;
            // After an absence at 10:00 and a return at 12:00, a further clocking at 12:00 is
            // passed over and the search goes on with the one at 13:00.
            while (j < lista.size() && lista[j]->Marcaje.Fecha == vuelta->Marcaje.Fecha &&
                   lista[j]->Marcaje.Hora <= vuelta->Marcaje.Hora)
                ++j;
            i = j;
        }
        return total;
    }

private:
    // The first absence of the code from index i on; -1 when none.
    int Siguiente(int i) const
    {
        for (; i < lista.size(); ++i)
            if (EsTipo(*lista[i], "Incidencia") && lista[i]->CodigoIncidencia == codigo)
                return i;
        return -1;
    }

    // The direction 24 makes AplicarMultiplo round up below 24 hours: with a multiple of 0.25, 1.1
    // hours become 1.25.
    double AM(double h) const { return AplicarMultiplo(h, r.Multiplo, 24); }

    // The hours of one absence, less the break within the span it counted last.
    double Ausencia(const TMarcajeIncidencia& a, const TMarcajeIncidencia* Vuelta) const
    {
        // Only an entry closes an absence; without a next clocking the schedule's end closes it.
        if (Vuelta && !EsTipo(*Vuelta, "Entrada"))
            return 0;
        const double P = r.RedondearIncidencia(HorasSegundos(a.Marcaje.Hora));
        const double Q = Vuelta ? r.RedondearEntrada(HorasSegundos(Vuelta->Marcaje.Hora)) : 0;
        const bool mismoDia = Vuelta && Vuelta->Marcaje.Fecha == a.Marcaje.Fecha;
        const bool diaSiguiente = Vuelta && Vuelta->Marcaje.Fecha == a.Marcaje.Fecha.addDays(1);
        const double I2 = HorasSegundos(dia.I2), F1 = HorasSegundos(dia.F1), F2 = HorasSegundos(dia.F2);
        double h = 0, desde = 0, hasta = 0;
        // The hours add up but the span is overwritten, so where two bands are counted the order
        // of the calls decides which one the break is checked against.
        auto tramo = [&](double Horas, double Desde, double Hasta) {
            h += Horas;
            desde = Desde, hasta = Hasta;
        };
        if (dia.EsNocturno) {
            // The absence begins in the evening part of the night. With F1 at 6, one from 22 to 2
            // the next day gives 2 + 24 - 22 = 4 hours; with a return after noon it runs to F1, 6
            // + 24 - 22 = 8.
            if (P >= 12) {
                if (mismoDia)
                    tramo(AM(Q - P), P, Q);
                else if (diaSiguiente && Q < 12)
                    tramo(AM(Q + 24 - P), P, Q);
                else
                    tramo(AM(F1 + 24 - P), P, F1);
            } else if (mismoDia && Q < 12) {
                tramo(AM(Q - P), P, Q);
            } else if (!Vuelta || F1 > P) {
                tramo(AM(F1 - P), P, F1);
            }
        } else if (dia.EsSimple || P >= I2) {
            const double fin = dia.EsSimple ? F1 : F2;
            if (mismoDia)
                tramo(AM(Q - P), P, Q);
            else if (!dia.EsSimple || fin >= P)
                tramo(AM(fin - P), P, fin);
        } else if (!mismoDia) {
            // With bands 8-13 and 15-18, an absence from 10 without a return that day counts (13 -
            // 10) + (18 - 15) = 6 hours. The break is checked against the first band when there is
            // a later return, else against the second.
            if (Vuelta) {
                tramo(AM(F2 - I2), I2, F2);
                tramo(AM(F1 - P), P, F1);
            } else {
                tramo(AM(F1 - P), P, F1);
                tramo(AM(F2 - I2), I2, F2);
            }
        } else if (Q <= F1) {
            tramo(AM(Q - P), P, Q);
        } else if (Q < I2) {
            tramo(AM(F1 - P), P, F1);
        } else {
            // The gap between the bands is left out: from 10 to 16 in the same bands gives (16 -
            // 15) + (13 - 10) = 4 hours.
            tramo(AM(Q - I2), I2, Q);
            tramo(AM(F1 - P), P, F1);
        }
        if (h == 0 || r.ParadaEsPresencia)
            return h;
        // Takes the schedule's own night flag, not EsNocturno, which a first clocking that is an
        // exit also sets.
        return h - HorasSegundos(TiempoParadaSegundos(dia.HIP, dia.HFP, dia.TurnoNocturno, SegundosDeHoras(desde),
                                              SegundosDeHoras(hasta)));
    }

    const TReglasIncidencia& r;
    const QList<TMarcajeIncidencia>& todos;
    const int codigo;
    QList<const TMarcajeIncidencia*> lista;
    mutable THorarioDiaIncidencia dia;
};

// The hours of the code's stops: each start to the next end of the code, across midnight too.
double HorasParadas(const QList<TMarcajeIncidencia>& Marcajes, int Codigo)
{
    double total = 0;
    bool abierta = false;
    double inicio = 0;
    // A repeated start moves the beginning, an end without a start is ignored and a stop left open
    // counts nothing. From 23:00 to 01:00 gives 1 + 24 - 23 = 2 hours.
    for (const TMarcajeIncidencia& m : Marcajes) {
        if (m.CodigoIncidencia != Codigo)
            continue;
        const double h = HorasSegundos(m.Marcaje.Hora);
        if (EsTipo(m, "Inicio Parada")) {
            abierta = true;
            inicio = h;
        } else if (EsTipo(m, "Final Parada") && abierta) {
            total += inicio <= h ? h - inicio : h + 24 - inicio;
            abierta = false;
        }
    }
    return total;
}

} // namespace

int SegundosDeHoras(double Horas)
{
    const long s = std::lround(Horas * kSegundosHora);
    // The second modulo brings negative values into the day: -0.5 hours is -1800 s and becomes
    // 84600, while 25 hours become 3600.
    return int(((s % kSegundosDia) + kSegundosDia) % kSegundosDia);
}

double RedondearHoras(const QString& Modo, double Valor, double Cuanto)
{
    if (Cuanto == 0 || Modo.isEmpty() || Modo == QLatin1String("Ninguno"))
        return Valor;
    const double cociente = Valor / Cuanto;
    const double n = std::isfinite(cociente) ? std::trunc(cociente) : 0;
    // An exact multiple must leave here, or "Arriba" would push it one quantum up. With a quantum
    // of 0.25, 8.1 has n = 32 and gives 8.25 for "Arriba" and 8 otherwise.
    if (Valor - Cuanto * n == 0)
        return Valor;
    return Modo == QLatin1String("Arriba") ? Cuanto * (n + 1) : Cuanto * n;
}

void THorarioDiaIncidencia::Cambiar(const THorarios& Horarios, const QList<TMarcajeIncidencia>& Marcajes,
                                    const QDate& Fecha)
{
    // Cleared before the search so that a date without a usable clocking does not inherit the
    // flags or the break of the date before.
    EsSimple = true, EsNocturno = false, TurnoNocturno = false;
    HIP = HFP = 0;
    for (const TMarcajeIncidencia& m : Marcajes) {
        if (m.Marcaje.Fecha != Fecha)
            continue;
        const bool salida = EsTipo(m, "Salida");
        if (!salida && !EsTipo(m, "Entrada") && !EsTipo(m, "Incidencia"))
            continue;
        const auto h = Horarios.constFind(m.Marcaje.NumeroHorario);
        if (h == Horarios.constEnd())
            continue;
        I1 = h->HoraInicio1, F1 = h->HoraFinal1, I2 = h->HoraInicio2, F2 = h->HoraFinal2;
        HIP = h->HoraInicioParada, HFP = h->HoraFinalParada;
        // A second band that starts at 0 means there is none.
        EsSimple = h->HoraInicio2 == 0;
        // A day whose first clocking is an exit began the day before: a night shift.
        EsNocturno = h->EsNocturno() || salida;
        TurnoNocturno = h->EsNocturno();
        return;
    }
}

double HorasIncidencia(const TReglasIncidencia& Reglas, const QList<TMarcajeIncidencia>& Marcajes, int Codigo)
{
    // No clocking is counted twice: the stops read only "Inicio Parada" and "Final Parada", the
    // absences start only at "Incidencia".
    return HorasParadas(Marcajes, Codigo) + TAusencias(Reglas, Marcajes, Codigo).Total();
}
