#include "production/attendance/MotorDiaOperario.h"

#include "platform/db/dataset/Field.h"

#include <algorithm>
#include <cmath>

namespace
{

// The clockings the day is made of: those of Fecha on a day shift; on a night shift twelve
// hours either side of the midnight it spans, the night imputed to the day it begins or, when
// night hours go to the day they end, to that day.
QList<TMarcajeIncidencia> MarcajesDelDia(const QList<TMarcajeIncidencia>& Marcajes, const QDate& Fecha, bool Nocturno,
                                         bool ImputarDiaSalida)
{
    QList<TMarcajeIncidencia> r;
    const int mediodia = 12 * kSegundosHora;
    const QDate desde = Nocturno && ImputarDiaSalida ? Fecha.addDays(-1) : Fecha;
    for (const TMarcajeIncidencia& m : Marcajes) {
        const QDate f = m.Marcaje.Fecha;
        const bool dentro = !Nocturno ? f == Fecha
                                      : (f == desde && m.Marcaje.Hora >= mediodia) ||
                                            (f == desde.addDays(1) && m.Marcaje.Hora < mediodia);
        if (dentro)
            r.append(m);
    }
    return r;
}

// The presence the day's pairs prove: each exit against the last entry seen, rounded, less the
// break inside the pair unless the break counts as presence.
double HorasActividad(const TReglasDia& Reglas, const THorarioPresencia& Horario, bool Nocturno,
                      const QList<TMarcajeIncidencia>& Dia)
{
    const TReglasIncidencia& r = Reglas.Incidencias;
    const int tolerancia = int(std::lround(Reglas.Tolerancia * kSegundosHora));
    bool entrada = false;
    double E = 0, RE = 0, total = 0;
    for (const TMarcajeIncidencia& m : Dia) {
        if (EsTipo(m, "Entrada")) {
            RE = HorasSegundos(m.Marcaje.Hora);
            E = r.RedondearEntrada(AplicarToleranciaEntrada(&Horario, m.Marcaje.Hora, tolerancia));
            entrada = true;
        } else if (EsTipo(m, "Salida") && entrada) {
            const double RX = HorasSegundos(m.Marcaje.Hora);
            const double X = Reglas.RedondearSalida(RX);
            if (std::fabs(RX - RE) < r.CuantificacionHoras)
                continue;
            total += E <= X ? X - E : X + 24 - E;
            if (!r.ParadaEsPresencia)
                total -= HorasSegundos(TiempoParadaSegundos(Horario.HoraInicioParada, Horario.HoraFinalParada, Nocturno,
                                                    SegundosDeHoras(E), SegundosDeHoras(X)));
        }
    }
    return total;
}

// The clockings of one date.
QList<TMarcajeIncidencia> DeLaFecha(const QList<TMarcajeIncidencia>& Marcajes, const QDate& Fecha)
{
    QList<TMarcajeIncidencia> r;
    for (const TMarcajeIncidencia& m : Marcajes)
        if (m.Marcaje.Fecha == Fecha)
            r.append(m);
    return r;
}

// One line per code met on an absence or at the end of a stop, with its hours on its date.
QList<TLineaIncidencia> ListaIncidencias(const TReglasIncidencia& Reglas, const QList<TMarcajeIncidencia>& Todos,
                                         const QList<TMarcajeIncidencia>& Dia)
{
    QList<TLineaIncidencia> lista;
    for (const TMarcajeIncidencia& m : Dia) {
        const bool ausencia = EsTipo(m, "Incidencia");
        if (!ausencia && !EsTipo(m, "Final Parada"))
            continue;
        if (std::any_of(lista.cbegin(), lista.cend(),
                        [&m](const TLineaIncidencia& l) { return l.Codigo == m.CodigoIncidencia; }))
            continue;
        lista.append({m.CodigoIncidencia, HorasIncidencia(Reglas, DeLaFecha(Todos, m.Marcaje.Fecha), m.CodigoIncidencia),
                      ausencia ? QStringLiteral("Ausencia") : QStringLiteral("Parada")});
    }
    return lista;
}

// The hours of the list credited as worked time, each code up to what its yearly maximum leaves;
// every line moves its accumulator on, credited or not.
double Imputar(const TReglasDia& Reglas, const QList<TLineaIncidencia>& Lista, TAcumuladosOperario& Acumulados)
{
    double imputadas = 0;
    for (const TLineaIncidencia& l : Lista) {
        // A code INCIDENC lacks is not imputable and has no maximum.
        const TIncidenciaDefinida d = Reglas.Codigos.value(l.Codigo);
        TAcumuladoIncidencia& a = Acumulados[l.Codigo];
        const bool cuenta =
            l.EsAusencia() || (d.Imputable ? Reglas.ContarIncImputables : Reglas.ContarIncNoImputables);
        const double margen = d.HorasMaximoAno - a.Ant - a.Post;
        if (cuenta && margen > 0)
            imputadas += std::min(margen, l.Horas);
        a.Post += l.Horas;
    }
    return imputadas;
}

} // namespace

QString TLineaIncidencia::Texto() const
{
    return QString::number(Codigo) + QLatin1Char(';') + FieldText::FormatFloat(QStringLiteral("0.#####"), Horas) +
           QLatin1Char(';') + Tipo;
}

QStringList TDiaOperario::ListaIncidencias() const
{
    QStringList r;
    for (const TLineaIncidencia& l : Incidencias)
        r << l.Texto();
    return r;
}

const THorarioPresencia* HorarioDelDia(const THorarios& Horarios, const QList<TMarcajeIncidencia>& Marcajes,
                                       const QDate& Fecha, bool& EsSalida)
{
    for (const TMarcajeIncidencia& m : Marcajes) {
        if (m.Marcaje.Fecha != Fecha)
            continue;
        EsSalida = EsTipo(m, "Salida");
        if (!EsSalida && !EsTipo(m, "Entrada") && !EsTipo(m, "Incidencia"))
            continue;
        const auto h = Horarios.constFind(m.Marcaje.NumeroHorario);
        if (h != Horarios.constEnd())
            return &*h;
    }
    EsSalida = false;
    return nullptr;
}

TDiaOperario CalcularDiaOperario(const TReglasDia& Reglas, const QList<TMarcajeIncidencia>& Marcajes,
                                 const QDate& Fecha, double HorasTurno, TAcumuladosOperario& Acumulados,
                                 const TCompletarAcumulados& Completar)
{
    TDiaOperario d;
    d.HorasTurno = HorasTurno;
    bool salida = false;
    const THorarioPresencia* h = HorarioDelDia(Reglas.Incidencias.Horarios, Marcajes, Fecha, salida);
    if (!h) {
        d.EsAusencia = true;
        d.HorasExtra = AplicarMultiplo(-HorasTurno, Reglas.MultiploHorasExtra, 0);
        return d;
    }
    d.NumeroHorario = h->Numero;
    d.CodigoGrupoAnalisis = h->GrupoAnalisis;
    // A day whose first clocking is an exit began the night before.
    d.EsNocturno = h->EsNocturno() || salida;
    const QList<TMarcajeIncidencia> dia = MarcajesDelDia(Marcajes, Fecha, d.EsNocturno, Reglas.ImputarNocturnasDiaSalida);
    const double actividad = HorasActividad(Reglas, *h, d.EsNocturno, dia);
    d.Incidencias = ListaIncidencias(Reglas.Incidencias, Marcajes, dia);
    d.HorasActividad = AplicarMultiplo(actividad, Reglas.MultiploHorasActividad, 0);
    QList<int> faltan;
    for (const TLineaIncidencia& l : d.Incidencias)
        if (!Acumulados.contains(l.Codigo))
            faltan << l.Codigo;
    if (Completar && !faltan.isEmpty())
        Completar(faltan, Acumulados);
    d.HorasImputadas = Imputar(Reglas, d.Incidencias, Acumulados);
    d.HorasPresencia = d.HorasActividad;
    d.HorasActividad += d.HorasImputadas;
    d.EsDiaConTiempoSuplementario =
        d.HorasActividad >= h->MinReqTiempoSuplementario && h->TiempoSuplementario != 0;
    if (d.EsDiaConTiempoSuplementario)
        d.HorasActividad += h->TiempoSuplementario;
    d.HorasExtra = AplicarMultiplo(d.HorasActividad - d.HorasTurno, Reglas.MultiploHorasExtra, 0);
    // A shortfall within the tolerance on a flexible schedule counts as the full shift.
    if (h->EsVariable() && d.HorasTurno > d.HorasActividad && d.HorasTurno <= d.HorasActividad + Reglas.Tolerancia)
        d.HorasActividad = d.HorasTurno;
    return d;
}

QHash<int, double> HorasIncidenciasPorCodigo(const TReglasIncidencia& Reglas, const QList<TMarcajeIncidencia>& Marcajes,
                                             const QList<int>& Codigos)
{
    QHash<int, double> r;
    for (int c : Codigos)
        r.insert(c, HorasIncidencia(Reglas, Marcajes, c));
    return r;
}
