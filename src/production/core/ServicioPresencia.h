#pragma once
// What production and the shop floor ask of attendance: the hours a span is worth by the
// operator's calendar, and the schedule stamped on the operator's clocking diary for a day.
// Attendance is built on production, so it cannot be called directly: its registration installs
// these answers. Unset, a span counts 0 hours and a day has no schedule.
#include <QDate>
#include <QString>
#include <QTime>

#include <functional>

// The schedule of a day as stamped on the clocking diary. The band times keep the caller's
// values until a schedule is found; everything else starts at its default.
struct TDatosHorario {
    int NumeroHorario = 0;
    QString CodigoGrupoAnalisis;
    bool EsSimple = true;
    bool EsNocturno = false;
    bool EsVariable = false;
    double TiempoSuplementario = 0;
    double MinReq = 0;
    QTime HoraInicio1, HoraFinal1, HoraInicio2, HoraFinal2;
    QTime HoraInicioParada, HoraFinalParada;

    // Everything but the four band times back to its default.
    void Reiniciar()
    {
        TDatosHorario d;
        d.HoraInicio1 = HoraInicio1, d.HoraFinal1 = HoraFinal1, d.HoraInicio2 = HoraInicio2, d.HoraFinal2 = HoraFinal2;
        *this = d;
    }
};

struct TServicioPresencia {
    // Hours worked between two moments by the operator's calendar, 2 decimals.
    std::function<double(int CodigoOperario, const QDate& FechaInicio, const QTime& HoraInicio,
                         const QDate& FechaFinal, const QTime& HoraFinal)>
        CalculaTiempoSegunCalendario;
    std::function<void(int CodigoOperario, const QDate& Fecha, TDatosHorario& Datos)> CalcularDatosHorario;
    // Turns the stop clockings from one number to another into production records.
    std::function<bool(int NumeroMarcajeInicio, int NumeroMarcajeFinal, const QString& Parametros)>
        TraspasarMarcajeAProduccion;
};

// The program-wide answers (one per process, read-only once the areas are registered).
inline TServicioPresencia& ServicioPresencia()
{
    static TServicioPresencia servicio;
    return servicio;
}

inline double CalculaTiempoSegunCalendario(int CodigoOperario, const QDate& FechaInicio, const QTime& HoraInicio,
                                           const QDate& FechaFinal, const QTime& HoraFinal)
{
    const auto& f = ServicioPresencia().CalculaTiempoSegunCalendario;
    return f ? f(CodigoOperario, FechaInicio, HoraInicio, FechaFinal, HoraFinal) : 0.0;
}

inline void CalcularDatosHorario(int CodigoOperario, const QDate& Fecha, TDatosHorario& Datos)
{
    const auto& f = ServicioPresencia().CalcularDatosHorario;
    if (f) {
        f(CodigoOperario, Fecha, Datos);
        return;
    }
    Datos.Reiniciar();
}
