// Activity and time standards, and the timetables of process centres.
#include "production/core/TMDProduccion.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "production/core/TMDProduccionExt.h"

#include <cmath>

namespace
{

// The first row of a statement's answer; empty when it failed or gave none.
QVariantList PrimeraFilaEstandar(const TSqlResult& r)
{
    // Callers take value(0) of the result, which is a null QVariant for an empty list, so a failed
    // query and a missing row look the same to them.
    return r.ok && !r.rows.isEmpty() ? r.rows[0] : QVariantList();
}

const QString kCentroExterior = QStringLiteral("Exterior");

} // namespace

// Scales the base time from standard to maximum activity and keeps its unit. With a standard of
// 100, a maximum of 133 and a base of 60, "P/Hora" gives 60 * 133 / 100 = 79.8 pieces, and any
// other unit gives 100 * 60 / 133 = 45.11.
double TMDProduccion::TiempoMaximoOperacion(const QString& CodigoOperacion)
{
    // A redirected method is answered wholly by TMDProduccionExt, and nothing below runs.
    if (EsMetodoRedirigido(QStringLiteral("TiempoMaximoOperacion")))
        return TMDProduccionExt().TiempoMaximoOperacion(CodigoOperacion);
    const QVariantList fila = PrimeraFilaEstandar(Conexion().Execute(
        QStringLiteral("SELECT UnidadTiempo, TiempoBase, ActividadMaxima FROM CODIGOOP WHERE Codigo = ?"),
        {CodigoOperacion}));
    if (fila.size() < 3)
        return 0;
    const double base = NumeroValor(fila[1]), maxima = NumeroValor(fila[2]), estandar = ActividadStandard();
    // Pieces per hour rise with the activity; a time per piece falls with it.
    const double tiempo = TextoValorRecortado(fila[0]) == QLatin1String("P/Hora")
                              ? (estandar != 0 ? base * maxima / estandar : 0)
                              : (maxima != 0 ? estandar * base / maxima : 0);
    // The zero checks above cover the divisors; this one also keeps an infinite or NaN result from
    // reaching the rounding.
    return std::isfinite(tiempo) ? Redondear(2, tiempo) : 0;
}

// Gives the maximum time as a whole percentage of the planned one: 45 against a planned 60 gives
// 75. With no planned time there is nothing to divide by, and the result is 0.
double TMDProduccion::ActividadMaximaCosto(const QString& CodigoOperacion)
{
    const double previsto = NumeroValor(PrimeraFilaEstandar(
        Conexion().Execute(QStringLiteral("SELECT TiempoEjecucionPrev FROM CODIGOOP WHERE Codigo = ?"),
                           {CodigoOperacion}))
                                            .value(0));
    if (previsto == 0)
        return 0;
    return Redondear(0, TiempoMaximoOperacion(CodigoOperacion) * 100 / previsto);
}

// More activity means less time: with a standard of 100, a time of 12 at activity 120 becomes 100
// * 12 / 120 = 10. Zero activity returns the time as given, unrounded.
double TMDProduccion::GetTiempoSegunActividad(double Tiempo, double Actividad)
{
    if (Actividad == 0)
        return Tiempo;
    return Redondear(4, ActividadStandard() * Tiempo / Actividad);
}

// CfgActividad is either one of two keywords, which pick the centre's calendar day or the centre's
// own row, or the activity itself as text, so "125" gives 125.
double TMDProduccion::GetActividadCentro(const QString& CodigoProceso, const QString& CfgActividad, const QDate& Fecha)
{
    double actividad = 0;
    if (CfgActividad == QLatin1String("S/Calendario")) {
        // An invalid date skips the query and leaves the activity at 0, which the last line turns
        // into 100. When several calendars hold the day, the lowest CodigoCalendario wins.
        if (Fecha.isValid())
            actividad = NumeroValor(PrimeraFilaEstandar(
                Conexion().Execute(QStringLiteral("SELECT Actividad FROM CALENPRO WHERE CodigoProceso = ? AND "
                                                  "Fecha = ? ORDER BY CodigoCalendario LIMIT 1"),
                                   {CodigoProceso, InicioDia(Fecha)}))
                                        .value(0));
    } else if (CfgActividad == QLatin1String("S/Centro")) {
        actividad = NumeroValor(PrimeraFilaEstandar(
            Conexion().Execute(QStringLiteral("SELECT Actividad FROM PROCESO WHERE Codigo = ?"), {CodigoProceso}))
                                    .value(0));
    } else {
        actividad = TextoANumero(CfgActividad); // a fixed activity given by the caller
    }
    return actividad == 0 ? 100 : actividad;
}

// Exterior is set before any return, so callers can rely on it even without a calendar. An empty
// optional means no calendar was found, which keeps that case apart from a calendar numbered 0.
std::optional<int> TMDProduccion::CalendarioCentro(const QString& CodigoProceso, bool& Exterior)
{
    // Work done outside follows the calendar the parameters name for it; it has no centre row.
    Exterior = CodigoProceso == kCentroExterior;
    const QVariant calendario =
        Exterior ? Parametro(QStringLiteral("CodigoCalendarioPExternos"))
                 : PrimeraFilaEstandar(Conexion().Execute(QStringLiteral("SELECT CodigoCalendario FROM PROCESO "
                                                                         "WHERE Codigo = ?"),
                                                          {CodigoProceso}))
                       .value(0);
    if (calendario.isNull())
        return std::nullopt;
    return int(NumeroValor(calendario));
}

// Returns 0 when there is no calendar or the date is invalid.
int TMDProduccion::NumeroHorarioProceso(const QString& CodigoProceso, const QDate& Fecha)
{
    bool exterior = false;
    const std::optional<int> calendario = CalendarioCentro(CodigoProceso, exterior);
    if (!calendario || !Fecha.isValid())
        return 0;
    const QVariant dia = InicioDia(Fecha);
    // The centre's own day first (-1 or none: no day of its own), then its calendar's.
    if (!exterior) {
        const QVariant propio = PrimeraFilaEstandar(
            Conexion().Execute(QStringLiteral("SELECT NumeroHorario FROM CALENPRO WHERE CodigoProceso = ? AND "
                                              "CodigoCalendario = ? AND Fecha = ?"),
                               {CodigoProceso, *calendario, dia}))
                                    .value(0);
        // Only -1 or a missing value passes on to the calendar. If the calendar says 3, an own day
        // of 5 gives 5, one of -1 gives 3, and one of 0 gives 0 without asking the calendar.
        if (!propio.isNull() && int(NumeroValor(propio)) != -1)
            return int(NumeroValor(propio));
    }
    return int(NumeroValor(PrimeraFilaEstandar(
        Conexion().Execute(QStringLiteral("SELECT NumeroHorario FROM CALENDAR WHERE Codigo = ? AND Fecha = ?"),
                           {*calendario, dia}))
                               .value(0)));
}

// Asks only whether a row exists for the day, not which timetable it holds. It can therefore be
// true while NumeroHorarioProceso gives 0, as when the day's row carries timetable 0.
bool TMDProduccion::HayCalendarioProceso(const QString& CodigoProceso, const QDate& Fecha)
{
    bool exterior = false;
    const std::optional<int> calendario = CalendarioCentro(CodigoProceso, exterior);
    if (!calendario || !Fecha.isValid())
        return false;
    const QVariant dia = InicioDia(Fecha);
    // Either table is enough for a centre, hence the UNION ALL, which binds calendar and day once
    // for each half. Outside work has no days of its own, so only CALENDAR is asked.
    const TSqlResult r =
        exterior
            ? Conexion().Execute(QStringLiteral("SELECT 1 FROM CALENDAR WHERE Codigo = ? AND Fecha = ?"),
                                 {*calendario, dia})
            : Conexion().Execute(QStringLiteral("SELECT 1 FROM CALENPRO WHERE CodigoProceso = ? AND CodigoCalendario "
                                                "= ? AND Fecha = ? UNION ALL SELECT 1 FROM CALENDAR WHERE Codigo = ? "
                                                "AND Fecha = ?"),
                                 {CodigoProceso, *calendario, dia, *calendario, dia});
    return r.ok && !r.rows.isEmpty();
}
