// The resolution of overlapping work parts over a month: operators who start their next order
// a quarter of an hour before finishing the last one (so every part overlaps its neighbours
// and one operator runs two orders at once), a centre per operator, parts posted by the
// production module; the run (reading, slicing, unposting and deleting the parts, writing and
// posting their slices) against the bare road over the same rows in the same run: the
// unposting and delete of the parts read and the insert and posting of the very rows the
// resolution wrote. Each road runs in a transaction rolled back at its end, so both find the
// same parts. Checked: the pieces before and after, and the rows each road leaves. Sizes are
// the arguments (5000 20000 by default); SQLite and, with TARVELO_TEST_PG_HOST, PostgreSQL.
// Also the automatic insertion of stops for 100 operators over 30 days (six clockings a day,
// three stops) against the bare read of each day's clockings and the insert of the same stops.
#include "FacturacionBench.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/RegistroModulos.h"
#include "platform/base/MessageSink.h"
#include "production/core/TMDProduccion.h"
#include "production/masters/AccionesBonos.h"
#include "production/masters/ResolucionSolapamientos.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "stock/TMDAlmacen.h"

namespace
{
using bench::Ejecutar;

// Seven parts a day for 30 days make 210 parts per operator, the figure from which PrepararSolapes
// works out how many operators it needs.
constexpr int kPartesDia = 7;
constexpr int kDias = 30;
constexpr int kOrdenes = 40;
// Installed as the message sink in main; being at namespace scope, it outlives every measurement
// that may send a message.
THeadlessMessageSink g_mensajesSolapes;

void PrepararSolapes(TSqlConnection& c, int n)
{
    bench::CrearTablas(c, {"PARAALMA", "ARTICULO", "MOVIMTO", "ALMACEN", "NALMACEN", "PARAPROD", "ORDEN", "OORDEN",
                           "CORDEN", "PARTE", "PARTMAT", "BONO", "PARAPRIM", "INCIDENC", "PARTESIG", "PROCESO",
                           "LPEDIDOC", "OPERARIO"});
    // Warehouse, lot, version and location control are all set to NO for this fixture.
    Ejecutar(c, "INSERT INTO PARAALMA (IdRegistro, ControlAlmacenes, ControlNumeroLote, ControlVersion, "
                "ControlUbicaciones) VALUES (1, 'NO', 'NO', 'NO', 'NO')");
    Ejecutar(c, "INSERT INTO PARAPRIM (IdRegistro, ActANoControl) VALUES (1, 80)");
    Ejecutar(c, "INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('P', 'P')");
    BenchCheck(c.BeginTransaction(), "transacción de carga");
    QStringList ordenes, operaciones;
    // Four operations, 10 to 40, for each of the 40 orders. The quantity of 1,000,000 is far above
    // what the parts report: 20,000 parts of 10 pieces make 200,000 over all the orders.
    for (int o = 1; o <= kOrdenes; ++o) {
        ordenes << QStringLiteral("(%1, 'P', 1000000)").arg(o);
        // Operation 40 is each order's last: the parts report on 10 to 30 and enter nothing.
        for (int s = 10; s <= 40; s += 10)
            operaciones << QStringLiteral("(%1, %2, 'P', %2, 'Interna', 'Horas', 1000000, 0, 0.1, 'C1')").arg(o).arg(s);
    }
    Ejecutar(c, "INSERT INTO ORDEN (Numero, CodigoArticulo, Cantidad) VALUES " + ordenes.join(','));
    Ejecutar(c, "INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoComponente, NumeroOperacion, TipoOperacion, "
                "UnidadTiempo, Cantidad, TiempoPreparacionPrev, TiempoEjecucionPrev, CodigoProceso) VALUES " +
                    operaciones.join(','));
    // Rounds n / 210 up, with a minimum of one. For 5000 parts, 5209 / 210 gives 24 operators,
    // with room for 5040 parts. As no operator goes beyond 210, the day index never wraps and no
    // two parts share operator, date and hour.
    const int operarios = std::max(1, (n + kPartesDia * kDias - 1) / (kPartesDia * kDias));
    for (int desde = 0; desde < n; desde += 500) {
        QStringList filas;
        QVariantList valores;
        // Four bound values per row, so a full block of 500 rows carries 2000 parameters.
        for (int i = desde; i < std::min(n, desde + 500); ++i) {
            // Consecutive parts go to different operators, and k is the part's position within its
            // operator. With 24 operators, i = 24 is operator 1 again with k = 1: the first day,
            // at 07:15.
            const int operario = 1 + i % operarios, k = i / operarios;
            // Seven consecutive values of k share a day, and the days run from 1 to 30 March,
            // inside kMes. The seventh part starts at 13:30 and ends at 15:00, so none crosses
            // midnight.
            const QDateTime fecha(QDate(2026, 3, 1).addDays((k / kPartesDia) % kDias), QTime(0, 0));
            // 90 minutes each, the next one starting 75 minutes after it.
            const QDateTime hora(QDate(1899, 12, 30), QTime(6, 0).addSecs(75 * 60 * (k % kPartesDia)));
            // The sequence takes 10, 20 or 30 and is used again as the operation number, as in
            // OORDEN. The 1.5 is the execution time in hours, the 90 minutes that make each part
            // run 15 minutes into the next.
            filas << QStringLiteral("(?, ?, ?, 0, %1, %2, ?, 10, 1.5, 0, 'SI', '2', 'P', %2)")
                         .arg(1 + i % kOrdenes)
                         .arg(10 * (1 + i % 3));
            // The values must follow the order of the question marks: operator, date, hour and
            // process.
            valores << operario << fecha << hora << QStringLiteral("C%1").arg(operario);
        }
        Ejecutar(c,
                 "INSERT INTO PARTE (CodigoOperario, Fecha, Hora, NumeroParte, NumeroOrden, NumeroSecuencia, "
                 "CodigoProceso, CantidadTerminada, TiempoEjecucion, CodigoIncidencia, PiezasContables, GradoAvance, "
                 "CodigoComponente, NumeroOperacion) VALUES " +
                     filas.join(','),
                 valores);
    }
    BenchCheck(c.Commit(), "confirmación de carga");
}

// Total of finished pieces. Slicing the parts may change how many rows there are but must leave
// this sum as it was, which Resolucion checks.
double Piezas(TSqlConnection& c)
{
    return bench::Numero(c, "SELECT SUM(CantidadTerminada) FROM PARTE");
}

// What one road reports: its timed milliseconds and the rows of PARTE before and after it, the
// latter counted before the rollback.
struct TMedidaSolapes
{
    double Ms = 0;
    int Leidas = 0, Escritas = 0;
};

// Spans the whole of March, while the fixture's parts lie between the 1st and the 30th, so no part
// is left out by date.
const TRangoSolapamientos kMes{QDate(2026, 3, 1), QDate(2026, 3, 31), {}, QStringLiteral("zzz"), {}};

// The resolution; Filas takes the rows it wrote (for the bare road).
TMedidaSolapes Resolucion(TXOQDatabase& db, TMDProduccion& produccion, TSqlResult* Filas)
{
    TSqlConnection& c = db.Conexion();
    // Taken before the resolution touches anything, as the reference for the sum afterwards.
    const double piezas = Piezas(c);
    TMedidaSolapes m;
    TTransaccion t(&db);
    m.Leidas = int(bench::Numero(c, "SELECT COUNT(*) FROM PARTE"));
    TResolucionSolapamientos r(&db, produccion);
    // Only Resolver is timed; the counts and sums around it stay out of the figure.
    m.Ms = Milisegundos([&] { BenchCheck(r.Resolver(kMes), "resolución"); });
    m.Escritas = int(bench::Numero(c, "SELECT COUNT(*) FROM PARTE"));
    BenchCheck(std::abs(Piezas(c) - piezas) < 1e-6, "piezas antes y después");
    // The rows must be copied before Fallar, which undoes them. Their column order is that of the
    // placeholders in Desnudo's INSERT; NumeroParte is absent because that statement writes 0
    // itself.
    if (Filas)
        *Filas = c.Execute("SELECT CodigoOperario, Fecha, Hora, FechaFinal, HoraFinal, NumeroOrden, NumeroSecuencia, "
                           "CodigoProceso, CantidadTerminada, TiempoEjecucion, TiempoOperario, GradoAvance, "
                           "PiezasContables, CodigoComponente, NumeroOperacion FROM PARTE");
    // Rolls back the resolution, so that Desnudo finds the original parts again.
    t.Fallar();
    return m;
}

// Replays the result of Resolucion without its reading and slicing logic: it takes out every
// original part and puts in the rows received in Filas.
TMedidaSolapes Desnudo(TXOQDatabase& db, TMDProduccion& produccion, const TSqlResult& Filas)
{
    TSqlConnection& c = db.Conexion();
    TMedidaSolapes m;
    TTransaccion t(&db);
    // Read before the clock starts; these four columns are the key for both the unposting and the
    // delete.
    const TSqlResult leidas = c.Execute("SELECT CodigoOperario, Fecha, Hora, NumeroParte FROM PARTE");
    m.Leidas = int(leidas.rows.size());
    m.Ms = Milisegundos([&] {
        // Each part is unposted while its row still exists, and deleted only after that.
        for (const auto& f : leidas.rows) {
            BenchCheck(produccion.DesactualizarParte(f[0].toInt(), f[1].toDateTime(), f[2].toDateTime(), f[3].toInt()),
                       "desactualización");
            Ejecutar(c, "DELETE FROM PARTE WHERE CodigoOperario = ? AND Fecha = ? AND Hora = ? AND NumeroParte = ?",
                     {f[0], f[1], f[2], f[3]});
        }
        // Each row is inserted first and posted next, because the posting refers to it by
        // operator, date, hour and number 0, the values just written.
        for (const auto& f : Filas.rows) {
            Ejecutar(c,
                     "INSERT INTO PARTE (CodigoOperario, Fecha, Hora, NumeroParte, FechaFinal, HoraFinal, NumeroOrden, "
                     "NumeroSecuencia, CodigoProceso, CantidadTerminada, TiempoEjecucion, TiempoOperario, GradoAvance, "
                     "PiezasContables, CodigoComponente, NumeroOperacion) VALUES (?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                     "?, ?, ?)",
                     QVariantList(f.begin(), f.end()));
            produccion.ActualizarParte(f[0].toInt(), f[1].toDateTime(), f[2].toDateTime(), 0);
        }
    });
    m.Escritas = int(bench::Numero(c, "SELECT COUNT(*) FROM PARTE"));
    t.Fallar();
    return m;
}

void MedirSolapes(const TSqlConnectionParams& base, const char* motor, int n)
{
    TSesionDatos sesion;
    TSqlConnection& c = sesion.Database->Conexion();
    bench::AbrirBase(c, base, "solapes", n);
    sesion.Database->SetDatabaseName(c.DatabaseName());
    PrepararSolapes(c, n);
    // ModuloDatos and the module registry are global and receive addresses of locals here, which
    // is why both are set back to null before the function ends.
    TModuloDatos modulo;
    ModuloDatos = &modulo;
    TMDAlmacen almacen(nullptr, sesion.Database);
    TRegistroModulos::Instance().Instancia(QStringLiteral("TMDAlmacen")) = &almacen;
    TMDProduccion produccion(sesion.Database);
    produccion.Almacen = &almacen;
    // The parts posted as the shop floor posted them.
    {
        // Posts every loaded part, so that both roads have something to unpost. Unlike the roads,
        // this block does not call Fallar, as its effects must remain for them.
        TTransaccion t(sesion.Database);
        const TSqlResult k = c.Execute("SELECT CodigoOperario, Fecha, Hora FROM PARTE");
        for (const auto& f : k.rows)
            produccion.ActualizarParte(f[0].toInt(), f[1].toDateTime(), f[2].toDateTime(), 0);
    }
    // Refreshes the planner's statistics after the bulk load, before anything is timed.
    Ejecutar(c, "ANALYZE");
    TSqlResult filas;
    // The order matters: this call fills filas, which the bare road then writes.
    const TMedidaSolapes res = Resolucion(*sesion.Database, produccion, &filas);
    const TMedidaSolapes des = Desnudo(*sesion.Database, produccion, filas);
    // Both roads must leave the same number of rows, or their times would not describe the same
    // work.
    BenchCheckCount(des.Escritas, res.Escritas, "filas de los dos caminos");
    std::printf("%s: %d partes -> %d: resolución %.0f ms, desnudo %.0f ms (x%.2f)\n", motor, res.Leidas, res.Escritas,
                res.Ms, des.Ms, res.Ms / des.Ms);
    std::fflush(stdout);
    TRegistroModulos::Instance().Instancia(QStringLiteral("TMDAlmacen")) = nullptr;
    ModuloDatos = nullptr;
    bench::BorrarBase(c);
}

constexpr int kOperariosParadas = 100;

void MedirParadas(const TSqlConnectionParams& base, const char* motor)
{
    TSesionDatos sesion;
    TSqlConnection& c = sesion.Database->Conexion();
    bench::AbrirBase(c, base, "paradas", 0);
    sesion.Database->SetDatabaseName(c.DatabaseName());
    bench::CrearTablas(c, {"OPERARIO", "MARCAJE", "PARAPRES", "INCIDENC"});
    Ejecutar(c, "INSERT INTO INCIDENC (Codigo, Descripcion) VALUES (1, 'Parada')");
    BenchCheck(c.BeginTransaction(), "transacción de carga");
    QStringList operarios;
    for (int o = 1; o <= kOperariosParadas; ++o)
        operarios << QStringLiteral("(%1, 'O%1')").arg(o);
    Ejecutar(c, "INSERT INTO OPERARIO (Codigo, Nombre) VALUES " + operarios.join(','));
    // The day leaves three stretches between entry and exit without work: 07:50 to 08:30, 12:00 to
    // 16:00 and 18:00 to 19:10. They go with the three stops per day that the check below expects.
    const QList<QPair<QTime, const char*>> dia = {{QTime(7, 50), "Entrada"},        {QTime(8, 30), "Inicio Trabajo"},
                                                  {QTime(12, 0), "Final Trabajo"},  {QTime(16, 0), "Inicio Trabajo"},
                                                  {QTime(18, 0), "Final Trabajo"},  {QTime(19, 10), "Salida"}};
    // Numbers run on across operators and end at 100 x 30 x 6 = 18,000.
    int numero = 0;
    for (int o = 1; o <= kOperariosParadas; ++o) {
        QStringList filas;
        QVariantList valores;
        for (int d = 0; d < kDias; ++d)
            for (const auto& [hora, tipo] : dia) {
                filas << QStringLiteral("(%1, %2, ?, ?, '%3', 1)").arg(++numero).arg(o).arg(QLatin1String(tipo));
                valores << QDateTime(QDate(2026, 3, 1).addDays(d), QTime(0, 0)) << QDateTime(QDate(1899, 12, 30), hora);
            }
        Ejecutar(c, "INSERT INTO MARCAJE (Numero, CodigoOperario, Fecha, Hora, TipoMarcaje, NumeroHorario) VALUES " +
                        filas.join(','),
                 valores);
    }
    BenchCheck(c.Commit(), "confirmación de carga");
    Ejecutar(c, "ANALYZE");
    // Stands in for the timetable calculation with one fixed split day, 08:00 to 13:00 and 15:00
    // to 19:00, whatever the operator or date. The service is global, so it is reset at the end of
    // the function.
    ServicioPresencia().CalcularDatosHorario = [](int, const QDate&, TDatosHorario& h) {
        h.HoraInicio1 = QTime(8, 0), h.HoraFinal1 = QTime(13, 0), h.HoraInicio2 = QTime(15, 0), h.HoraFinal2 = QTime(19, 0);
        h.EsSimple = false;
    };
    // The last number loaded. Any clocking with a higher one was written by the program, which is
    // how its stops are told apart below.
    const int antes = numero;
    TSqlResult paradas;
    double programa = 0, desnudo = 0;
    {
        TTransaccion t(sesion.Database);
        TAccionesBonos acciones(sesion.Database);
        int escritas = 0;
        programa = Milisegundos([&] {
            escritas = acciones.InsertarParadasAutomaticas({"1", QString::number(kOperariosParadas), "01/03/2026", "30/03/2026", 1});
        });
        // 100 operators, 30 days and three stops a day: 9000 clockings.
        BenchCheckCount(escritas, kOperariosParadas * kDias * 3, "paradas del programa");
        // Read before the rollback and in the column order of the bare INSERT, which can then bind
        // each row as it comes.
        paradas = c.Execute("SELECT Numero, CodigoOperario, Fecha, Hora, NumeroHorario, TipoMarcaje, CodigoIncidencia FROM "
                            "MARCAJE WHERE Numero > ? ORDER BY Numero",
                            {antes});
        // Removes the stops, so the bare road can insert them again under the same numbers and
        // reads only the loaded clockings.
        t.Fallar();
    }
    {
        TTransaccion t(sesion.Database);
        int leidos = 0;
        desnudo = Milisegundos([&] {
            // One select per operator and day, 3000 in all, with the date bound as midnight just
            // as it was stored.
            for (int o = 1; o <= kOperariosParadas; ++o)
                for (int d = 0; d < kDias; ++d)
                    leidos += int(c.Execute("SELECT Numero, Fecha, Hora, TipoMarcaje, NumeroHorario FROM MARCAJE WHERE "
                                            "CodigoOperario = ? AND Fecha = ? ORDER BY Fecha, Hora, Numero",
                                            {o, QDateTime(QDate(2026, 3, 1).addDays(d), QTime(0, 0))})
                                      .rows.size());
            for (const auto& f : paradas.rows)
                Ejecutar(c, "INSERT INTO MARCAJE (Numero, CodigoOperario, Fecha, Hora, NumeroHorario, TipoMarcaje, "
                            "CodigoIncidencia) VALUES (?, ?, ?, ?, ?, ?, ?)",
                         QVariantList(f.begin(), f.end()));
        });
        // All the reads come before the inserts, so they must find exactly the 18,000 loaded
        // clockings; a higher figure would mean that the program's stops had survived the
        // rollback.
        BenchCheckCount(leidos, antes, "marcajes leídos");
        t.Fallar();
    }
    ServicioPresencia() = {};
    std::printf("%s: paradas de %d operarios x %d días (%d marcajes escritos): programa %.0f ms, desnudo %.0f ms "
                "(x%.2f)\n",
                motor, kOperariosParadas, kDias, int(paradas.rows.size()), programa, desnudo, programa / desnudo);
    std::fflush(stdout);
    bench::BorrarBase(c);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    RegistrarObjetosServidorVentas();
    RegistrarObjetosServidorAlmacen();
    TMensajeria::Instance().SetSink(&g_mensajesSolapes);
    // Each argument is a number of parts for MedirSolapes.
    QList<int> tamanos;
    for (int i = 1; i < argc; ++i)
        tamanos << QString::fromLocal8Bit(argv[i]).toInt();
    if (tamanos.isEmpty())
        tamanos = {5000, 20000};
    // Holds the databases given by Motores and is deleted with its contents on destruction, so it
    // has to outlive both loops.
    QTemporaryDir carpeta;
    // The stops have a fixed size and run once per engine; the overlaps run for every size on
    // every engine.
    for (const auto& [parametros, motor] : bench::Motores(carpeta.path()))
        MedirParadas(parametros, motor);
    for (int n : tamanos)
        for (const auto& [parametros, motor] : bench::Motores(carpeta.path()))
            MedirSolapes(parametros, motor, n);
    return 0;
}
