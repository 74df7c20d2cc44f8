// A statistical attendance run: the accumulators prepared from each operator's clockings of the
// year so far, then every operator's day after day, against the bare read of the same clockings
// and incidence codes in the same run, on SQLite and, when TARVELO_TEST_PG_HOST is set,
// PostgreSQL, for 50 and 200 operators. Each operator clocks about six times a day for 250 days,
// with absences and stops of 40 incidence codes; one in five works nights. The year's activity
// total is checked against the pure engine run over the same rows built in C++.
#include "BenchSesion.h"
#include "FacturacionBench.h"

#include "production/attendance/TMDPresencia.h"

namespace
{
// Day offsets run from 0 to 249, but a night shift begun on day 249 ends with clockings dated day
// 250.
constexpr int kDias = 250;
constexpr int kInicioRun = 150; // the days before it are the year so far
constexpr int kCodigos = 40;
const QDate kEnero(2027, 1, 1);

// Times of day travel as full timestamps on 30 December 1899, the zero day of the Delphi date
// scale, while FechaDia carries the date at midnight; a clocking needs both.
QDateTime Hora(int h, int m = 0) { return QDateTime(QDate(1899, 12, 30), QTime(h, m)); }
QDateTime FechaDia(int d) { return QDateTime(kEnero.addDays(d), QTime(0, 0)); }
bool Nocturno(int o) { return o % 5 == 0; }
// Gives a code from 1 to 40 that moves on by one each day, so an operator meets every code within
// 40 days. Operator 3 on day 20: (21 + 20) % 40 = 1, plus 1 is code 2.
int Codigo(int o, int d) { return 1 + (o * 7 + d) % kCodigos; }

// dia is an offset from kEnero and may be the day after the shift began. codigo is 0 on the
// entries and exits, which carry no incidence.
struct TClocking {
    int dia, h, m;
    const char* tipo;
    int codigo;
};

// One operator's clockings of a day: day shift 08:00-16:00 with an hour's absence and a stop;
// night shift 22:00-06:00 with a stop.
QList<TClocking> Dia(int o, int d)
{
    const int c = Codigo(o, d);
    // The last three clockings of a night shift fall after midnight and carry d + 1. A calendar
    // date of a night operator therefore holds the end of one shift and the start of the next,
    // which is why the calculations below look at neighbouring days too.
    if (Nocturno(o))
        return {{d, 22, 0, "Entrada", 0}, {d, 23, 0, "Inicio Parada", c}, {d, 23, 30, "Final Parada", c},
                {d + 1, 2, 0, "Incidencia", c}, {d + 1, 3, 0, "Entrada", 0}, {d + 1, 6, 0, "Salida", 0}};
    return {{d, 8, 0, "Entrada", 0},         {d, 10, 0, "Incidencia", c}, {d, 11, 0, "Entrada", 0},
            {d, 12, 0, "Inicio Parada", c},  {d, 12, 30, "Final Parada", c}, {d, 16, 0, "Salida", 0}};
}

// Every clocking goes both into the rows for MARCAJE and into Esperados, so the database road and
// the pure engine work from identical data. Dia returns its clockings in time order and the days
// ascend, so each operator's list is chronological.
void Cargar(TSqlConnection& c, TSqlConnection& general, int Operarios, QHash<int, QList<TMarcajeIncidencia>>& Esperados)
{
    bench::CrearTablas(c, {"PARAPRES", "HORARIO", "CALENDAR", "CALENOPE", "OPERARIO", "MARCAJE", "INCIDENC", "NOMBTTEM"},
                       &general);
    TFilasLista horarios{{1, "Fijo", "Diurno", Hora(8), Hora(16), Hora(0), Hora(0), 8.0},
                         {2, "Fijo", "Nocturno", Hora(22), Hora(6), Hora(0), Hora(0), 8.0}};
    TFilasLista operarios, calendario, marcajes, incidencias;
    // The third value is the calendar: 2 for night operators, 1 for the others. Calendar k assigns
    // schedule k to every date, so it agrees with the schedule number written on each clocking.
    for (int o = 1; o <= Operarios; ++o)
        operarios << QVariantList{o, QStringLiteral("Operario %1").arg(o), Nocturno(o) ? 2 : 1};
    // The calendars reach day 251, past the last clocking on day 250, so the days around the end
    // of the run have a schedule as well.
    for (int k = 1; k <= 2; ++k)
        for (int d = 0; d <= kDias + 1; ++d)
            calendario << QVariantList{k, FechaDia(d), k};
    // Odd codes are chargeable and each has a yearly maximum of 60 hours. ActividadEsperada
    // repeats both rules by hand; change them in both places or the totals part.
    for (int i = 1; i <= kCodigos; ++i)
        incidencias << QVariantList{i, QStringLiteral("Incidencia %1").arg(i), i % 2 ? "SI" : "NO", 60.0};
    int numero = 0;
    for (int o = 1; o <= Operarios; ++o)
        for (int d = 0; d < kDias; ++d)
            for (const TClocking& m : Dia(o, d)) {
                const int horario = Nocturno(o) ? 2 : 1;
                marcajes << QVariantList{++numero, o, FechaDia(m.dia), Hora(m.h, m.m), m.tipo, horario, m.codigo};
                // The engine takes the time as seconds since midnight: 23:30 becomes 23 * 3600 +
                // 30 * 60 = 84600.
                Esperados[o].append({{numero, kEnero.addDays(m.dia), m.h * 3600 + m.m * 60, QString::fromLatin1(m.tipo),
                                      horario},
                                     m.codigo});
            }
    QString error;
    BenchCheck(c.BeginTransaction(), "transacción de carga");
    BenchCheck(InsertarLista(c, "horario",
                             {{"Numero", "integer"}, {"TipoHorario", "text"}, {"TipoTurno", "text"},
                              {"HoraInicio1", "timestamp"}, {"HoraFinal1", "timestamp"}, {"HoraInicio2", "timestamp"},
                              {"HoraFinal2", "timestamp"}, {"NumeroHoras", "float8"}},
                             horarios, &error),
               qPrintable(error));
    BenchCheck(InsertarLista(c, "operario", {{"Codigo", "integer"}, {"Nombre", "text"}, {"CodigoCalendario", "integer"}},
                             operarios, &error),
               qPrintable(error));
    BenchCheck(InsertarLista(c, "calendar", {{"Codigo", "integer"}, {"Fecha", "timestamp"}, {"NumeroHorario", "integer"}},
                             calendario, &error),
               qPrintable(error));
    BenchCheck(InsertarLista(c, "incidenc",
                             {{"Codigo", "integer"}, {"Descripcion", "text"}, {"Imputable", "text"},
                              {"HorasMaximoAno", "float8"}},
                             incidencias, &error),
               qPrintable(error));
    BenchCheck(InsertarLista(c, "marcaje",
                             {{"Numero", "integer"}, {"CodigoOperario", "integer"}, {"Fecha", "timestamp"},
                              {"Hora", "timestamp"}, {"TipoMarcaje", "text"}, {"NumeroHorario", "integer"},
                              {"CodigoIncidencia", "integer"}},
                             marcajes, &error),
               qPrintable(error));
    BenchCheck(c.Commit(), "confirmación de carga");
    // Refreshes the planner's statistics once the rows are committed, so both timed roads query
    // tables whose sizes the engine knows.
    c.ExecuteNative("ANALYZE");
}

// The run's activity total by the pure engine over the rows as built.
double ActividadEsperada(const QHash<int, QList<TMarcajeIncidencia>>& Esperados, int Operarios)
{
    // The rules mirror what Cargar stores: the same two schedules, the same codes, and the 0.25
    // multiple that Medir passes to the attendance module.
    TReglasDia reglas;
    reglas.Incidencias.Multiplo = 0.25;
    THorarioPresencia dia, noche;
    dia.Numero = 1, dia.TipoHorario = "Fijo", dia.TipoTurno = "Diurno", dia.HoraInicio1 = 8 * 3600;
    dia.HoraFinal1 = 16 * 3600, dia.NumeroHoras = 8;
    // Copies the day schedule and changes what differs. The end, 6 * 3600, is lower than the
    // start, 22 * 3600, because the shift crosses midnight.
    noche = dia, noche.Numero = 2, noche.TipoTurno = "Nocturno", noche.HoraInicio1 = 22 * 3600, noche.HoraFinal1 = 6 * 3600;
    reglas.Incidencias.Horarios.insert(1, dia);
    reglas.Incidencias.Horarios.insert(2, noche);
    for (int i = 1; i <= kCodigos; ++i)
        reglas.Codigos.insert(i, {QString(), i % 2 == 1, 60});
    double total = 0;
    for (int o = 1; o <= Operarios; ++o) {
        // On a const QHash the index operator returns a value, not a reference; binding it to a
        // const reference keeps that list alive for the whole iteration.
        const QList<TMarcajeIncidencia>& todos = Esperados[o];
        TAcumuladosOperario acumulados;
        // Only clockings dated before day 150 count as the year so far. The early hours of a night
        // shift begun on day 149 are dated day 150 and stay out.
        QList<TMarcajeIncidencia> antes;
        for (const TMarcajeIncidencia& m : todos)
            if (m.Marcaje.Fecha < kEnero.addDays(kInicioRun))
                antes << m;
        for (int c = 1; c <= kCodigos; ++c)
            acumulados.insert(c, {HorasIncidencia(reglas.Incidencias, antes, c), 0});
        // The days run in date order with one set of accumulators per operator, the same order as
        // the measured loop in Medir.
        for (int d = kInicioRun; d < kDias; ++d) {
            const QDate f = kEnero.addDays(d);
            // Three dates are needed: a night shift begun on f ends on the next day, and the shift
            // begun the day before leaves its exit on f.
            QList<TMarcajeIncidencia> ventana;
            for (const TMarcajeIncidencia& m : todos)
                if (m.Marcaje.Fecha >= f.addDays(-1) && m.Marcaje.Fecha <= f.addDays(1))
                    ventana << m;
            total += CalcularDiaOperario(reglas, ventana, f, 8, acumulados).HorasActividad;
        }
    }
    return total;
}

void Medir(const TSqlConnectionParams& base, const char* motor, int Operarios)
{
    TSesionDatos sesion;
    TSqlConnection& c = sesion.Database->Conexion();
    TSqlConnection& general = sesion.DatabaseGeneral->Conexion();
    // The two databases get different numbers, 101 and 100 for 50 operators, 401 and 400 for 200,
    // so no pair collides with another.
    bench::AbrirBase(c, base, "estpbench", Operarios * 2 + 1);
    bench::AbrirBase(general, base, "estpbench", Operarios * 2);
    sesion.Database->SetDatabaseName(c.DatabaseName());
    sesion.DatabaseGeneral->SetDatabaseName(general.DatabaseName());
    QHash<int, QList<TMarcajeIncidencia>> esperados;
    Cargar(c, general, Operarios, esperados);
    // Worked out before the clock starts, so the engine's own check costs nothing in the printed
    // times.
    const double esperada = ActividadEsperada(esperados, Operarios);
    TMDPresencia presencia(sesion.Database);
    presencia.ModuloDatosCreate();

    double actividad = 0;
    // The timing covers the whole run: preparing the accumulators for operators 1 to Operarios,
    // every day of each operator, and the closing call. The accumulators must be prepared before
    // the first day is asked for.
    const double camino = Milisegundos([&] {
        BenchCheck(presencia.InicializarCalculoEstadistico(1, Operarios, kEnero.addDays(kInicioRun), 0.25),
                   "inicializar el cálculo");
        for (int o = 1; o <= Operarios; ++o)
            for (int d = kInicioRun; d < kDias; ++d)
                actividad += presencia.CalculaHorasOperario(o, kEnero.addDays(d), 0, 0, 0, 0.25).HorasActividad;
        presencia.FinalizarCalculoEstadistico();
    });
    BenchCheck(std::fabs(actividad - esperada) < 1e-6, "actividad del año contra el motor");

    // Bare: each operator's clockings of the year so far, then each day's clockings and the
    // incidence codes.
    const QString sqlMarcajes = QStringLiteral(
        "SELECT Numero, Fecha, Hora, TipoMarcaje, NumeroHorario, CodigoIncidencia FROM MARCAJE "
        "WHERE CodigoOperario = ? AND Fecha BETWEEN ? AND ? ORDER BY Fecha, Hora, Numero");
    qint64 filas = 0;
    const double desnudo = Milisegundos([&] {
        for (int o = 1; o <= Operarios; ++o) {
            const TSqlResult r = c.Execute(sqlMarcajes, {o, FechaDia(0), FechaDia(kInicioRun - 1)});
            BenchCheck(r.ok, qPrintable(r.error));
            filas += r.rows.size();
            // Repeats per day a three-date window, both ends included, and a full read of the
            // incidence codes.
            for (int d = kInicioRun; d < kDias; ++d) {
                const TSqlResult m = c.Execute(sqlMarcajes, {o, FechaDia(d - 1), FechaDia(d + 1)});
                const TSqlResult i = c.Execute(QStringLiteral("SELECT Codigo, Descripcion, Imputable, HorasMaximoAno FROM INCIDENC"));
                BenchCheck(m.ok && i.ok, qPrintable(m.error + i.error));
                filas += m.rows.size() + i.rows.size();
            }
        }
    });
    // The 40 incidence rows per day alone reach this figure exactly, 200,000 for 50 operators, so
    // the strict comparison also demands clocking rows.
    BenchCheck(filas > qint64(Operarios) * (kDias - kInicioRun) * 40, "filas leídas");
    const int dias = Operarios * (kDias - kInicioRun);
    std::printf("%s: %d operarios, %d días: cálculo %.0f ms (%.1f µs por día); lectura desnuda %.0f ms; x%.2f; "
                "actividad %.2f h\n",
                motor, Operarios, dias, camino, camino * 1000 / dias, desnudo, camino / desnudo, actividad);
    bench::BorrarBase(c);
    bench::BorrarBase(general);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The directory is deleted when this object is destroyed, so it has to outlive the loop that
    // uses its path.
    QTemporaryDir carpeta;
    for (const auto& [params, motor] : bench::Motores(carpeta.path()))
        for (int operarios : {50, 200})
            Medir(params, motor, operarios);
    return 0;
}
