#pragma once
// The operator's day of the attendance engine: presence, activity, the incidences of the day
// credited up to their yearly maximum, the shift and the overtime, from the day's clockings, the
// schedules and the incidence accumulators of the year. Values in, values out.

#include "production/attendance/MotorIncidencias.h"

#include <QStringList>

#include <functional>

// An incidence code of INCIDENC.
struct TIncidenciaDefinida {
    QString Descripcion;
    bool Imputable = false;
    double HorasMaximoAno = 0;
};
using TIncidenciasDefinidas = QHash<int, TIncidenciaDefinida>;

// A line of the day's incidence list: the code, its hours on the day and "Ausencia" or "Parada".
struct TLineaIncidencia {
    int Codigo = 0;
    double Horas = 0;
    QString Tipo;

    bool EsAusencia() const { return Tipo == QLatin1String("Ausencia"); }
    // "code;hours;kind", the hours in the program's fixed notation (up to five decimals).
    QString Texto() const;
};

// The hours of an incidence an operator used in the year: before the run and in the run so far.
struct TAcumuladoIncidencia {
    double Ant = 0, Post = 0;
};
using TAcumuladosOperario = QHash<int, TAcumuladoIncidencia>;

struct TReglasDia {
    TReglasIncidencia Incidencias; // its Multiplo is the incidences' multiple
    TIncidenciasDefinidas Codigos;
    QString RedondeoSalidas;
    double Tolerancia = 0, MultiploHorasExtra = 0, MultiploHorasActividad = 0;
    bool ContarIncImputables = false, ContarIncNoImputables = false;
    bool ImputarNocturnasDiaSalida = false;

    double RedondearSalida(double Horas) const
    {
        return RedondearHoras(RedondeoSalidas, Horas, Incidencias.CuantificacionHoras);
    }
};

struct TDiaOperario {
    double HorasPresencia = 0, HorasImputadas = 0, HorasActividad = 0, HorasTurno = 0, HorasExtra = 0;
    int NumeroHorario = 0;
    QString CodigoGrupoAnalisis;
    bool EsNocturno = false, EsAusencia = false, EsDiaConTiempoSuplementario = false;
    QList<TLineaIncidencia> Incidencias;

    QStringList ListaIncidencias() const;
};

// The schedule stamped on the day's first entry, exit or incidence that has an existing one;
// null when none. EsSalida tells the clocking was an exit (the day began the night before).
const THorarioPresencia* HorarioDelDia(const THorarios& Horarios, const QList<TMarcajeIncidencia>& Marcajes,
                                       const QDate& Fecha, bool& EsSalida);

// The operator's day on Fecha from its clockings of Fecha - 1 to Fecha + 1 (in date, time and
// number order) and the shift's hours. Every line of the day's list moves the code's
// accumulator on. Completar, when given, is handed the codes of the list that have no
// accumulator before any is credited, to add theirs.
using TCompletarAcumulados = std::function<void(const QList<int>& Codigos, TAcumuladosOperario& Acumulados)>;
TDiaOperario CalcularDiaOperario(const TReglasDia& Reglas, const QList<TMarcajeIncidencia>& Marcajes,
                                 const QDate& Fecha, double HorasTurno, TAcumuladosOperario& Acumulados,
                                 const TCompletarAcumulados& Completar = {});

// The hours of each code (stops and absences) in a year's clockings of one operator.
QHash<int, double> HorasIncidenciasPorCodigo(const TReglasIncidencia& Reglas, const QList<TMarcajeIncidencia>& Marcajes,
                                             const QList<int>& Codigos);
