// The attendance module's hours by calendar (asked for every work part typed and every clocking
// transferred) for spans of 1 hour, 1 day and 30 days, against the bare selects of the span's
// CALENOPE, CALENDAR and HORARIO rows in the same run, on SQLite and, when TARVELO_TEST_PG_HOST
// is set, PostgreSQL. 300 operators on 10 calendars over a year, each operator with its own
// schedule one day in seven; 24 schedules (day, two-band, night with a break, automatic groups).
// Every answer is checked against the time engine run over the same rows built in C++, and the
// statements of a call are counted: the same for every span.
#include "BenchSesion.h"
#include "FacturacionBench.h"

#include "production/attendance/TMDPresencia.h"

namespace
{
constexpr int kOperarios = 300;
constexpr int kCalendarios = 10;
constexpr int kDias = 365;
constexpr int kLlamadas = 300;
constexpr int kRondas = 5;
const QDate kInicio(2027, 1, 1);

// A time of day as the timestamp columns hold it, on the fixed date 1899-12-30. The % 24 keeps
// QTime valid, since an hour of 24 would give an invalid time; it becomes 00:00 instead.
QDateTime Hora(int h, int m = 0) { return QDateTime(QDate(1899, 12, 30), QTime(h % 24, m)); }

// Schedule n (1..24): n % 4 == 0 night 22:00-06:00 with a break 02:00-02:30; 1 the two bands
// 08-13/15-18; 2 the morning 06-14; 3 an automatic group of 2 and the evening one (n + 100).
struct TFabricaHorarios {
    // The same schedules twice: keyed by number for the engine, and as rows for the HORARIO
    // insert. Agregar fills both in one call, so the expected hours and the stored ones cannot
    // drift apart.
    THorarios horarios;
    TFilasLista filas;
    // The bands come in whole hours but the break, hip to hfp, in seconds of the day. A break
    // ending at 2 * 3600 + 1800 = 9000 is stored as is in the struct and becomes 9000 / 3600 = 2
    // and 9000 % 3600 / 60 = 30, that is 02:30, in the row. An unused band or break is 0 to 0.
    void Agregar(int n, const QString& tipo, const QString& turno, int i1, int f1, int i2, int f2, const QString& grupo,
                 double horas, int hip, int hfp)
    {
        THorarioPresencia h;
        h.Numero = n, h.TipoHorario = tipo, h.TipoTurno = turno, h.Agrupacion = grupo, h.NumeroHoras = horas;
        h.HoraInicio1 = i1 * 3600, h.HoraFinal1 = f1 * 3600, h.HoraInicio2 = i2 * 3600, h.HoraFinal2 = f2 * 3600;
        h.HoraInicioParada = hip, h.HoraFinalParada = hfp;
        horarios.insert(n, h);
        // The values follow the order of the column list given to InsertarLista in Cargar; a
        // column added or moved there has to be added or moved here too.
        filas << QVariantList{n, tipo, turno, Hora(i1), Hora(f1), Hora(i2), Hora(f2), grupo, horas,
                              Hora(hip / 3600, hip % 3600 / 60), Hora(hfp / 3600, hfp % 3600 / 60)};
    }
};

// Gives 30 schedules, not 24: the six numbers with n % 4 == 3 each bring an extra evening
// schedule, 103 to 123, which no calendar day names directly because the day formulas stop at 24.
TFabricaHorarios Horarios()
{
    TFabricaHorarios f;
    for (int n = 1; n <= 24; ++n) {
        switch (n % 4) {
        // The end is smaller than the start, 22 to 6, which is how a band that crosses midnight is
        // written; the break at 02:00 therefore falls on the following day.
        case 0: f.Agregar(n, "Fijo", "Nocturno", 22, 6, 0, 0, {}, 7.5, 2 * 3600, 2 * 3600 + 1800); break;
        case 1: f.Agregar(n, "Fijo", "Diurno", 8, 13, 15, 18, {}, 8, 0, 0); break;
        case 2: f.Agregar(n, "Variable", "Diurno", 6, 14, 0, 0, {}, 8, 10 * 3600, 10 * 3600 + 900); break;
        default:
            f.Agregar(n + 100, "Fijo", "Diurno", 14, 22, 0, 0, {}, 8, 0, 0);
            // The group is a comma-separated list of schedule numbers: for n = 3 it is "2,103",
            // the morning schedule before it and the evening one just added. Its own bands stay at
            // zero.
            f.Agregar(n, "Automatico", "Diurno", 0, 0, 0, 0, QStringLiteral("%1,%2").arg(n - 1).arg(n + 100), 8, 0, 0);
        }
    }
    return f;
}

// These three formulas are the single source of the data: Cargar writes rows from them and
// ContextoEsperado rebuilds the same days without reading the database. Calendar 2 on day 6 gives
// 1 + (14 + 6) % 24 = 21.
int HorarioCalendario(int calendario, int dia) { return 1 + (calendario * 7 + dia) % 24; }
// Operator 1 has a schedule of its own on days 6, 13, 20 and so on; on day 6 HorarioPropio gives 1
// + (1 + 18) % 24 = 20, where its calendar says 21.
bool TienePropio(int operario, int dia) { return (operario + dia) % 7 == 0; }
int HorarioPropio(int operario, int dia) { return 1 + (operario + 3 * dia) % 24; }

// Loads 300 operators, 3,650 calendar days and some 15,600 own days in one transaction, so the
// load does not pay a commit for each list.
void Cargar(TSqlConnection& c, const TFabricaHorarios& h)
{
    bench::CrearTablas(c, {"PARAPRES", "HORARIO", "CALENDAR", "CALENOPE", "OPERARIO"});
    TFilasLista operarios, calendario, propios;
    for (int o = 1; o <= kOperarios; ++o)
        operarios << QVariantList{o, QStringLiteral("Operario %1").arg(o), 1 + o % kCalendarios};
    for (int k = 1; k <= kCalendarios; ++k)
        for (int d = 0; d < kDias; ++d)
            calendario << QVariantList{k, QDateTime(kInicio.addDays(d), QTime(0, 0)), HorarioCalendario(k, d)};
    for (int o = 1; o <= kOperarios; ++o)
        for (int d = 0; d < kDias; ++d)
            if (TienePropio(o, d))
                propios << QVariantList{o, QDateTime(kInicio.addDays(d), QTime(0, 0)), HorarioPropio(o, d)};
    QString error;
    BenchCheck(c.BeginTransaction(), "transacción de carga");
    BenchCheck(InsertarLista(c, "horario",
                             {{"Numero", "integer"},
                              {"TipoHorario", "text"},
                              {"TipoTurno", "text"},
                              {"HoraInicio1", "timestamp"},
                              {"HoraFinal1", "timestamp"},
                              {"HoraInicio2", "timestamp"},
                              {"HoraFinal2", "timestamp"},
                              {"Agrupacion", "text"},
                              {"NumeroHoras", "float8"},
                              {"HoraInicioParada", "timestamp"},
                              {"HoraFinalParada", "timestamp"}},
                             h.filas, &error),
               qPrintable(error));
    BenchCheck(InsertarLista(c, "operario",
                             {{"Codigo", "integer"}, {"Nombre", "text"}, {"CodigoCalendario", "integer"}}, operarios,
                             &error),
               qPrintable(error));
    BenchCheck(InsertarLista(c, "calendar", {{"Codigo", "integer"}, {"Fecha", "timestamp"}, {"NumeroHorario", "integer"}},
                             calendario, &error),
               qPrintable(error));
    BenchCheck(InsertarLista(c, "calenope",
                             {{"CodigoOperario", "integer"}, {"Fecha", "timestamp"}, {"NumeroHorario", "integer"}},
                             propios, &error),
               qPrintable(error));
    BenchCheck(c.Commit(), "confirmación de carga");
    // Refreshes the planner's statistics once the rows are committed, so that both roads are
    // planned for the loaded sizes and not for empty tables.
    c.ExecuteNative("ANALYZE");
}

// The engine's context of an operator's span built from the rules the rows were made by.
TContextoPresencia ContextoEsperado(const TFabricaHorarios& h, int operario, const QDate& desde, const QDate& hasta)
{
    TContextoPresencia c;
    c.Horarios = h.horarios;
    // Goes one day past the end of the span, the same range the bare select reads, so that
    // schedules of the day after are in the context too.
    for (QDate d = desde; d <= hasta.addDays(1); d = d.addDays(1)) {
        const int dia = int(kInicio.daysTo(d));
        // The operator's calendar, 1 + operario % kCalendarios, has to stay equal to the one
        // Cargar writes in OPERARIO. An own day goes in beside the calendar's, not in its place;
        // choosing between them is left to the engine.
        c.Calendario.Calendario.insert(d, HorarioCalendario(1 + operario % kCalendarios, dia));
        if (TienePropio(operario, dia))
            c.Calendario.Propio.insert(d, HorarioPropio(operario, dia));
    }
    return c;
}

// hi belongs to the day desde and hf to the day hasta, so equal times on consecutive days make 24
// hours.
struct TSpan {
    int operario;
    QDate desde, hasta;
    QTime hi, hf;
};

void Medir(const TSqlConnectionParams& base, const char* motor)
{
    TXOQDatabase db;
    TSqlConnection& c = db.Conexion();
    bench::AbrirBase(c, base, "presbench", 0);
    const TFabricaHorarios horarios = Horarios();
    Cargar(c, horarios);
    TMDPresencia presencia(&db);
    presencia.ModuloDatosCreate();

    // One statement with three kinds of row, told apart by the first column: 1 the operator's own
    // days, 2 the days of its calendar, 3 the calendar's code with no date. The seven parameters
    // go in that order: operator and two dates, the same again, and the operator.
    const QString desnudaCalendario = QStringLiteral(
        "SELECT 1, Fecha, NumeroHorario FROM CALENOPE WHERE CodigoOperario = ? AND Fecha BETWEEN ? AND ? "
        "UNION ALL SELECT 2, k.Fecha, k.NumeroHorario FROM OPERARIO o INNER JOIN CALENDAR k "
        "ON k.Codigo = o.CodigoCalendario WHERE o.Codigo = ? AND k.Fecha BETWEEN ? AND ? "
        "UNION ALL SELECT 3, NULL, CodigoCalendario FROM OPERARIO WHERE Codigo = ?");
    const QString desnudaHorario = QStringLiteral("SELECT * FROM HORARIO");
    const struct
    {
        const char* nombre;
        int dias; // days the span crosses midnight
        QTime hi, hf;
    } tramos[] = {{"1 hora", 0, QTime(9, 30), QTime(10, 30)},
                  {"1 día", 1, QTime(7, 0), QTime(7, 0)},
                  {"30 días", 30, QTime(10, 0), QTime(12, 0)}};
    double porDia[3] = {0, 0, 0};
    int t = 0;
    for (const auto& tramo : tramos) {
        QList<TSpan> spans;
        // 37 shares no factor with 325, nor 53 with 300, so the 300 calls start on 300 different
        // days and take each operator once. Call 10 starts on day 370 % 325 = 45 with operator 1 +
        // 530 % 300 = 231.
        for (int i = 0; i < kLlamadas; ++i) {
            // The 40 days held back must cover the longest span and the day after it: the latest
            // start is day 324, so a 30-day span reads up to day 355 of the 365 loaded.
            // ContextoEsperado does not stop at the year's end, so a longer span would expect days
            // the tables lack.
            const QDate desde = kInicio.addDays((i * 37) % (kDias - 40));
            spans << TSpan{1 + (i * 53) % kOperarios, desde, desde.addDays(tramo.dias), tramo.hi, tramo.hf};
        }
        // Worked out before the rounds, so the cost of the expected answers stays out of the
        // measured time.
        QList<double> esperadas;
        for (const TSpan& s : spans)
            esperadas << TiempoSegunCalendario(ContextoEsperado(horarios, s.operario, s.desde, s.hasta), s.desde,
                                               SegundosDia(s.hi), s.hasta, SegundosDia(s.hf));
        TRondas camino, desnudo;
        qint64 sentencias = 0;
        int filas = 0;
        for (int ronda = 0; ronda < kRondas; ++ronda) {
            const qint64 antes = c.StatementCount();
            camino.Anotar(Milisegundos([&] {
                for (int i = 0; i < spans.size(); ++i) {
                    const TSpan& s = spans[i];
                    const double horas = presencia.CalculaTiempoSegunCalendario(s.operario, s.desde, s.hi, s.hasta, s.hf);
                    // Compared exactly, with no tolerance: even a different order of adding the
                    // same hours could fail here.
                    BenchCheck(horas == esperadas[i], "horas según calendario contra el motor");
                }
            }));
            // Read before the bare selects run, as they go through the same connection and would
            // be counted too.
            sentencias = c.StatementCount() - antes;
            // Reset in each round, so the check after the loop sees the rows of one round only.
            filas = 0;
            desnudo.Anotar(Milisegundos([&] {
                for (const TSpan& s : spans) {
                    const QDateTime d(s.desde, QTime(0, 0)), h(s.hasta.addDays(1), QTime(0, 0));
                    const TSqlResult r =
                        c.ExecuteNative(desnudaCalendario, {s.operario, d, h, s.operario, d, h, s.operario});
                    const TSqlResult k = c.ExecuteNative(desnudaHorario);
                    BenchCheck(r.ok && k.ok, qPrintable(r.error + k.error));
                    filas += int(r.rows.size() + k.rows.size());
                }
            }));
        }
        // Two statements a call, 600 in all, whatever the length of the span: a read for each day
        // would show here.
        BenchCheckCount(sentencias, 2LL * kLlamadas, "sentencias de las llamadas");
        BenchCheck(filas > kLlamadas * 26, "filas del select desnudo");
        // The best round, shared among the calls and the dates each one touches: a 30-day span
        // touches 31 and the one-hour span 1.
        porDia[t] = camino.Mejor() / kLlamadas / (tramo.dias + 1);
        std::printf("%s: %d tramos de %s: %.2f ms (%.1f µs cada uno); selects desnudos %.2f ms; x%.2f (mediana x%.2f); "
                    "%lld sentencias\n",
                    motor, kLlamadas, tramo.nombre, camino.Mejor(), camino.Mejor() * 1000 / kLlamadas, desnudo.Mejor(),
                    camino.Mejor() / desnudo.Mejor(), MedianaProporcion(camino, desnudo), sentencias);
        ++t;
    }
    std::printf("%s: ms por día de tramo: 1 hora %.4f, 1 día %.4f, 30 días %.4f\n", motor, porDia[0], porDia[1],
                porDia[2]);
    bench::BorrarBase(c);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir carpeta;
    for (const auto& [params, motor] : bench::Motores(carpeta.path()))
        Medir(params, motor);
    return 0;
}
