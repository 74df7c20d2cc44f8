// The incidence hours of the attendance module: the roundings to the hour quantum and the hours
// of an incidence code over a range of dates.
#include "production/attendance/TMDPresencia.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"

// The leading :: calls the free function of that name. The three roundings share the hour quantum
// and differ only in the parameter that sets the way of rounding.
double TMDPresencia::RedondearEntrada(double Horas) const
{
    return ::RedondearHoras(m_parametros.RedondeoEntradas, Horas, m_parametros.CuantificacionHoras);
}

double TMDPresencia::RedondearSalida(double Horas) const
{
    return ::RedondearHoras(m_parametros.RedondeoSalidas, Horas, m_parametros.CuantificacionHoras);
}

double TMDPresencia::RedondearIncidencia(double Horas) const
{
    return ::RedondearHoras(m_parametros.RedondeoIncidencias, Horas, m_parametros.CuantificacionHoras);
}

// Fills the rules from the module's parameters. With ConHorarios false nothing is read, the result
// is true and Horarios stays as it was, for the caller to fill.
bool TMDPresencia::ReglasIncidencia(double Multiplo, TReglasIncidencia& Reglas, bool ConHorarios)
{
    Reglas.RedondeoEntradas = m_parametros.RedondeoEntradas;
    Reglas.RedondeoIncidencias = m_parametros.RedondeoIncidencias;
    Reglas.CuantificacionHoras = m_parametros.CuantificacionHoras;
    Reglas.ParadaEsPresencia = m_parametros.TiempoParadaEsPresencia == QLatin1String("SI");
    Reglas.Multiplo = Multiplo;
    return !ConHorarios || LeerHorarios(Reglas.Horarios);
}

// Both dates are included. The rows are added to Marcajes without emptying it, and Numero settles
// the order of clockings with the same date and time.
bool TMDPresencia::LeerMarcajesIncidencia(int CodigoOperario, const QDate& Desde, const QDate& Hasta,
                                          QList<TMarcajeIncidencia>& Marcajes)
{
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT Numero, Fecha, Hora, TipoMarcaje, NumeroHorario, CodigoIncidencia FROM MARCAJE "
                       "WHERE CodigoOperario = ? AND Fecha BETWEEN ? AND ? ORDER BY Fecha, Hora, Numero"),
        {CodigoOperario, InicioDia(Desde), InicioDia(Hasta)});
    if (!r.ok)
        return false;
    for (const auto& f : r.rows)
        Marcajes.append({{int(NumeroValor(f.value(0))), SqlDateTimeArgument(f.value(1)).date(),
                          SegundosValor(f.value(2)), TextoValorRecortado(f.value(3)), int(NumeroValor(f.value(4)))},
                         int(NumeroValor(f.value(5)))});
    return true;
}

// Counts one code from the clockings inside the range alone; for a single day both dates are the
// same. Invalid or reversed dates give 0 without a query, the same value as a range without hours.
double TMDPresencia::CalculaHorasIncidencia(int CodigoOperario, const QDate& DesdeFecha, const QDate& HastaFecha,
                                            int CodigoIncidencia, double MultiploIncidencias)
{
    if (!DesdeFecha.isValid() || !HastaFecha.isValid() || DesdeFecha > HastaFecha)
        return 0;
    TReglasIncidencia reglas;
    QList<TMarcajeIncidencia> marcajes;
    // A failed read counts no stops and no absences.
    if (!ReglasIncidencia(MultiploIncidencias, reglas) ||
        !LeerMarcajesIncidencia(CodigoOperario, DesdeFecha, HastaFecha, marcajes))
        return 0;
    // The schedules read into reglas and the ordered clockings are all this calculation gets; it
    // works without the run's accumulators.
    return HorasIncidencia(reglas, marcajes, CodigoIncidencia);
}
