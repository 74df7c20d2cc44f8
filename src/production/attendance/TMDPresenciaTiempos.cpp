// Hours between two moments by the calendar's schedules and by the clocking diary.
#include "production/attendance/TMDPresencia.h"

#include <cmath>

// Only the dates are checked for order; the times go on as seconds of the day. A zero can also
// mean that the operator's context could not be read, so it does not prove that no time was
// worked.
double TMDPresencia::CalculaTiempoSegunCalendario(int CodigoOperario, const QDate& FechaInicio,
                                                  const QTime& HoraInicio, const QDate& FechaFinal,
                                                  const QTime& HoraFinal)
{
    if (FechaInicio > FechaFinal)
        return 0;
    TContextoPresencia c;
    if (!Contexto(CodigoOperario, false, FechaInicio, FechaFinal, c))
        return 0;
    return TiempoSegunCalendario(c, FechaInicio, SegundosDia(HoraInicio), FechaFinal, SegundosDia(HoraFinal));
}

double TMDPresencia::CalculaTiempoCalendario(int CodigoCalendario, const QDate& FechaInicio, const QTime& HoraInicio,
                                             const QDate& FechaFinal, const QTime& HoraFinal)
{
    if (FechaInicio > FechaFinal)
        return 0;
    TContextoPresencia c;
    // The true tells Contexto that the code is a calendar's; the operator versions pass false. The
    // calculation afterwards is the same.
    if (!Contexto(CodigoCalendario, true, FechaInicio, FechaFinal, c))
        return 0;
    return TiempoSegunCalendario(c, FechaInicio, SegundosDia(HoraInicio), FechaFinal, SegundosDia(HoraFinal));
}

double TMDPresencia::TiempoParada(const QTime& HoraInicioParada, const QTime& HoraFinalParada,
                                  const QString& TipoTurno, const QTime& HoraEntrada, const QTime& HoraSalida)
{
    // The sum is done in seconds and turned into hours at the end; the double divisor keeps the
    // fraction, so 1800 seconds give 0.5. Any shift type other than the exact text "Nocturno"
    // counts as not nocturnal.
    return TiempoParadaSegundos(SegundosDia(HoraInicioParada), SegundosDia(HoraFinalParada),
                                TipoTurno == QLatin1String("Nocturno"), SegundosDia(HoraEntrada),
                                SegundosDia(HoraSalida)) /
           double(kSegundosHora);
}

double TMDPresencia::CalculaTiempoSegunMarcajes(int CodigoOperario, const QDate& FechaInicio, const QTime& HoraInicio,
                                                const QDate& FechaFinal, const QTime& HoraFinal)
{
    if (FechaInicio > FechaFinal)
        return 0;
    TContextoPresencia c;
    QList<TMarcajePresencia> marcajes;
    // The clockings are read only once the context is there, and failing to read either gives 0.
    if (!Contexto(CodigoOperario, false, FechaInicio, FechaFinal, c) ||
        !LeerMarcajes(CodigoOperario, FechaInicio, FechaFinal, marcajes))
        return 0;
    return TiempoSegunMarcajes(c, marcajes, FechaInicio, SegundosDia(HoraInicio), FechaFinal, SegundosDia(HoraFinal));
}

double TMDPresencia::AplicarToleranciaEntrada(int NumeroHorario, const QTime& HoraEntrada,
                                              double ToleranciaHorarioEntrada)
{
    THorarios horarios;
    // Without schedules the entry time comes back in decimal hours with no tolerance applied.
    if (!LeerHorarios(horarios))
        return ::HorasDecimales(HoraEntrada);
    const auto h = horarios.constFind(NumeroHorario);
    // The leading :: picks the free function rather than this member of the same name. An unknown
    // schedule is passed as a null pointer. The tolerance comes in hours and is rounded to whole
    // seconds: 0.25 becomes 900.
    return ::AplicarToleranciaEntrada(h == horarios.constEnd() ? nullptr : &*h, SegundosDia(HoraEntrada),
                                      int(std::lround(ToleranciaHorarioEntrada * kSegundosHora)));
}
