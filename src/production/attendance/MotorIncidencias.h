#pragma once
// The incidence part of the attendance engine: the rounding of clocking times to the hour
// quantum, and the hours one incidence code accounts for in a run of clockings, as stops
// ("Inicio Parada" .. "Final Parada") and as absences ("Incidencia" until the return or the end of
// the day's schedule). Values in, values out; the data module reads the rows.

#include "production/attendance/MotorPresencia.h"

// The value rounded to the quantum: unchanged for quantum 0, an empty mode, "Ninguno" or an exact
// multiple; up for "Arriba", down for any other mode.
double RedondearHoras(const QString& Modo, double Valor, double Cuanto);

// Decimal hours as seconds of the day (a value past midnight wraps round): the exact form of a
// time of day that the break rule takes.
int SegundosDeHoras(double Horas);

// A clocking of the diary with its incidence code, as the incidence walk reads it.
struct TMarcajeIncidencia {
    TMarcajePresencia Marcaje;
    int CodigoIncidencia = 0;
};

inline bool EsTipo(const TMarcajeIncidencia& m, const char* Tipo)
{
    return m.Marcaje.TipoMarcaje == QLatin1String(Tipo);
}
inline double HorasSegundos(int Segundos)
{
    return Segundos / double(kSegundosHora);
}

// What the incidence hours depend on besides the clockings.
struct TReglasIncidencia {
    THorarios Horarios;
    QString RedondeoEntradas, RedondeoIncidencias;
    double CuantificacionHoras = 0;
    // The schedule's break counts as presence and is not deducted from an absence.
    bool ParadaEsPresencia = false;
    double Multiplo = 0;

    double RedondearEntrada(double Horas) const { return RedondearHoras(RedondeoEntradas, Horas, CuantificacionHoras); }
    double RedondearIncidencia(double Horas) const
    {
        return RedondearHoras(RedondeoIncidencias, Horas, CuantificacionHoras);
    }
};

// The schedule of a day as the absences read it: the schedule stamped on the day's first entry,
// exit or incidence that has an existing one. A day without such a clocking keeps the previous
// day's band times (0 at first) and counts as a one-band day shift.
struct THorarioDiaIncidencia {
    int I1 = 0, F1 = 0, I2 = 0, F2 = 0, HIP = 0, HFP = 0;
    bool EsSimple = true, EsNocturno = false, TurnoNocturno = false;

    // Moves to the schedule of the date among Marcajes (in date, time and number order).
    void Cambiar(const THorarios& Horarios, const QList<TMarcajeIncidencia>& Marcajes, const QDate& Fecha);
};

// The hours of incidence Codigo in the clockings (all of an operator's in a range, in date, time
// and number order): stops, not rounded, plus absences, each rounded up to the multiple.
double HorasIncidencia(const TReglasIncidencia& Reglas, const QList<TMarcajeIncidencia>& Marcajes, int Codigo);
