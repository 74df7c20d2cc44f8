// The schedule services of the attendance module: the schedule of a day, its theoretical hours,
// the schedule data stamped on the diary and the re-stamping of a clocking pair.
#include "production/attendance/TMDPresencia.h"

#include "core/data/components/Transaccion.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"

namespace
{

// A schedule's figures into the day's data.
void RellenarDatosHorario(const THorarioPresencia& h, bool EsSalida, TDatosHorario& Datos)
{
    Datos.CodigoGrupoAnalisis = h.GrupoAnalisis;
    // A day whose first clocking is an exit began the day before: a night shift.
    Datos.EsNocturno = h.EsNocturno() || EsSalida;
    // A second start of 0 stands for a schedule of a single stretch. Its second pair of times is
    // still filled in below, so EsSimple is what tells whether they count.
    Datos.EsSimple = h.HoraInicio2 == 0;
    Datos.TiempoSuplementario = h.TiempoSuplementario;
    Datos.MinReq = h.MinReqTiempoSuplementario;
    Datos.HoraInicio1 = HoraDelDia(h.HoraInicio1);
    Datos.HoraFinal1 = HoraDelDia(h.HoraFinal1);
    Datos.HoraInicio2 = HoraDelDia(h.HoraInicio2);
    Datos.HoraFinal2 = HoraDelDia(h.HoraFinal2);
    Datos.HoraInicioParada = HoraDelDia(h.HoraInicioParada);
    Datos.HoraFinalParada = HoraDelDia(h.HoraFinalParada);
    Datos.EsVariable = h.EsVariable();
}

} // namespace

// Reads a context for this one day and asks it for the schedule that fits the two clockings; 0
// means the context could not be read. Since each call reads again, work over many pairs shares
// one context instead, as TraspasaLecturasOperario does.
int TMDPresencia::CalculaNumeroHorario(int CodigoOperario, const QDate& Fecha, const QTime& HoraPrimerMarcaje,
                                       const QTime& HoraUltimoMarcaje)
{
    TContextoPresencia c;
    if (!Contexto(CodigoOperario, false, Fecha, Fecha, c))
        return 0;
    return c.NumeroHorario(Fecha, SegundosDia(HoraPrimerMarcaje), SegundosDia(HoraUltimoMarcaje));
}

// The true passed to Contexto makes it take the code as a calendar's and not as an operator's.
int TMDPresencia::CalculaNumeroHorarioCalendario(int CodigoCalendario, const QDate& Fecha,
                                                 const QTime& HoraPrimerMarcaje, const QTime& HoraUltimoMarcaje)
{
    TContextoPresencia c;
    if (!Contexto(CodigoCalendario, true, Fecha, Fecha, c))
        return 0;
    return c.NumeroHorario(Fecha, SegundosDia(HoraPrimerMarcaje), SegundosDia(HoraUltimoMarcaje));
}

// A failed read gives 0 hours, with no other sign to the caller.
double TMDPresencia::HorasPorTurno(int CodigoOperario, const QDate& Fecha)
{
    TContextoPresencia c;
    return Contexto(CodigoOperario, false, Fecha, Fecha, c) ? c.Calendario.HorasPorTurno(Fecha, c.Horarios) : 0;
}

double TMDPresencia::HorasPorTurnoCalendario(int CodigoCalendario, const QDate& Fecha)
{
    TContextoPresencia c;
    return Contexto(CodigoCalendario, true, Fecha, Fecha, c) ? c.Calendario.HorasPorTurno(Fecha, c.Horarios) : 0;
}

// The data come from the first clocking of the day whose schedule number is a defined one. They
// are reset first, so a failed read leaves no figures of an earlier day.
void TMDPresencia::CalcularDatosHorario(int CodigoOperario, const QDate& Fecha, TDatosHorario& Datos)
{
    Datos.Reiniciar();
    THorarios horarios;
    QList<TMarcajePresencia> marcajes;
    if (!LeerHorarios(horarios) || !LeerMarcajes(CodigoOperario, Fecha, Fecha, marcajes))
        return;
    for (const TMarcajePresencia& m : marcajes) {
        const bool salida = m.TipoMarcaje == QLatin1String("Salida");
        // Clockings of other kinds, such as the start and end of work, have no say in the day's
        // schedule.
        if (!salida && m.TipoMarcaje != QLatin1String("Entrada") && m.TipoMarcaje != QLatin1String("Incidencia"))
            continue;
        // The number is kept even when no such schedule is defined. With clockings numbered 7,
        // undefined, and 3, defined, 7 is set first and then replaced by 3 with its figures. If
        // neither is defined, the last number stays beside the reset figures.
        Datos.NumeroHorario = m.NumeroHorario;
        const auto h = horarios.constFind(m.NumeroHorario);
        if (h != horarios.constEnd()) {
            RellenarDatosHorario(*h, salida, Datos);
            return;
        }
    }
}

// Takes the number of the clocking that closes a pair, finds its entry, works the schedule out
// again from both times and stamps it on the two rows. It returns false when the clocking or an
// entry before it is not found.
bool TMDPresencia::ReasignarHorarios(int NumeroMarcaje)
{
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT CodigoOperario, Fecha, Hora FROM MARCAJE WHERE Numero = ?"), {NumeroMarcaje});
    if (!r.ok || r.rows.isEmpty())
        return false;
    const int operario = int(NumeroValor(r.rows[0].value(0)));
    const QDate fecha = SqlDateTimeArgument(r.rows[0].value(1)).date();
    const int salida = SegundosValor(r.rows[0].value(2));
    // The entry the clocking closes: the nearest one back within the horizon, itself first.
    QList<TMarcajePresencia> marcajes;
    // With a DiasHorizonte of 1 and a clocking on 10 March, the diary is read from 8 March on.
    if (!LeerMarcajes(operario, fecha.addDays(-(m_parametros.DiasHorizonte + 1)), fecha, marcajes))
        return false;
    // The first walk finds the clocking itself and the second goes on back from there to an entry,
    // so entries later on the same day are not taken. Both count on the list being in time order;
    // an empty list starts at -1 and ends as not found.
    int i = int(marcajes.size()) - 1;
    while (i >= 0 && marcajes[i].Numero != NumeroMarcaje)
        --i;
    while (i >= 0 && marcajes[i].TipoMarcaje != QLatin1String("Entrada"))
        --i;
    if (i < 0)
        return false;
    const TMarcajePresencia& entrada = marcajes[i];
    // The schedule is looked up for the entry's date: a shift from 22:00 on the 9th to 6:00 on the
    // 10th gets a schedule of the 9th.
    const int horario = CalculaNumeroHorario(operario, entrada.Fecha, HoraDelDia(entrada.Hora), HoraDelDia(salida));
    // Both clockings of the pair carry the same schedule, or neither changes.
    TTransaccion t(m_db);
    const QString sql = QStringLiteral("UPDATE MARCAJE SET NumeroHorario = ? WHERE Numero = ?");
    if (!Conexion().Execute(sql, {horario, entrada.Numero}).ok) {
        MensajeAviso(QStringLiteral("¡No ha sido posible asignar el horario al marcaje de Entrada!"));
        return t.Fallar();
    }
    // A failure here also undoes the entry's update made just before.
    if (!Conexion().Execute(sql, {horario, NumeroMarcaje}).ok) {
        MensajeAviso(QStringLiteral("¡No ha sido posible asignar el horario al marcaje de Salida!"));
        return t.Fallar();
    }
    return t.Confirmar();
}
