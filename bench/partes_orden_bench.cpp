// A window of the work-order work-part grid (TPartesTrabajoOT::Leer: 200 parts of an order with
// the names of their operator, order, unit, centre, operation, incident and analysis group in one
// statement) over 10,000 and 60,000 parts, against the bare select of the same 200 PARTEF rows,
// in the same run, on SQLite and, when TARVELO_TEST_PG_HOST is set, PostgreSQL. Checked: the 200
// rows shown with every name, and one statement per window.
#include "BenchSesion.h"
#include "FacturacionBench.h"

#include "core/data/module/DatosIniciales.h"
#include "production/workorders/ParametrosFabricacion.h"
#include "production/workorders/PartesTrabajoOT.h"
#include "production/workorders/TMDFabricacion.h"

namespace
{
// Medir centres the window in the order, so a load needs at least 2,000 parts for the offset not
// to go negative: 2000 / 10 / 2 - 100 = 0.
constexpr int kVentana = 200;
constexpr int kOrdenes = 10; // order 7 holds a tenth of the parts
constexpr int kRondas = 9;

// A part's codes all come from remainders of its index p, so a row can be worked out by hand and
// each code has its master row. Part 6 gets operator 7, order 7, unit I1, process P0, operation
// OP1, incident 3 and group G0. Changing a modulus here means changing the matching master rows
// too, or the name checks in Medir fail.
void Cargar(TSqlConnection& c, int Partes)
{
    bench::CrearTablas(c, {"PARAFABR", "ORDENF", "UDADINT", "PARTEF", "OPERARIO", "PROCESO", "CODIGOOP", "INCIDENC",
                           "GRANALIS"});
    CrearRegistroInicialSiVacio(c, "PARAFABR", ValoresParametrosFabricacionPorDefecto());
    TFilasLista ordenes, unidades, partes, operarios;
    for (int o = 1; o <= kOrdenes; ++o) {
        ordenes << QVariantList{o, QStringLiteral("Orden %1").arg(o)};
        // The codes I0 to I4 repeat in every order, so a unit is identified by order and code
        // together; a lookup by code alone would match ten rows.
        for (int u = 0; u < 5; ++u)
            unidades << QVariantList{o, QStringLiteral("I%1").arg(u), QStringLiteral("Unidad %1").arg(u)};
    }
    for (int op = 1; op <= 50; ++op)
        operarios << QVariantList{op, QStringLiteral("Operario %1").arg(op)};
    // There are 500 parts a day, one a minute from midnight, so no two share both date and time: p
    // = 1234 falls on 3 January at 03:54. That leaves no ties in the bare select's ORDER BY, and
    // its OFFSET picks the same rows in each round. The time of day travels as a timestamp on 30
    // December 1899, apart from the date.
    for (int p = 0; p < Partes; ++p)
        partes << QVariantList{1 + p % 50,
                               QDateTime(QDate(2026, 1, 1).addDays(p / 500), QTime(0, 0)),
                               QDateTime(QDate(1899, 12, 30), QTime(0, 0).addSecs(p % 500 * 60)),
                               1 + p % kOrdenes,
                               QStringLiteral("I%1").arg(p % 5),
                               QStringLiteral("P%1").arg(p % 3),
                               QStringLiteral("OP%1").arg(p % 5),
                               1 + p % 4,
                               QStringLiteral("G%1").arg(p % 2)};
    QString error;
    // One transaction covers the bulk inserts and the single ones below, so the load does not pay
    // for a commit per statement.
    BenchCheck(c.BeginTransaction(), "transacción de carga");
    BenchCheck(InsertarLista(c, "ordenf", {{"NumeroOrden", "integer"}, {"Descripcion", "text"}}, ordenes, &error),
               qPrintable(error));
    BenchCheck(InsertarLista(c, "udadint", {{"NumeroOrden", "integer"}, {"Unidad", "text"}, {"Descripcion", "text"}},
                             unidades, &error),
               qPrintable(error));
    BenchCheck(InsertarLista(c, "operario", {{"Codigo", "integer"}, {"Nombre", "text"}}, operarios, &error),
               qPrintable(error));
    // The values in each row of partes are positional and must keep the order of this column list.
    BenchCheck(InsertarLista(c, "partef",
                             {{"CodigoOperario", "integer"},
                              {"Fecha", "timestamp"},
                              {"Hora", "timestamp"},
                              {"NumeroOrden", "integer"},
                              {"Unidad", "text"},
                              {"CodigoProceso", "text"},
                              {"CodigoOperacion", "text"},
                              {"CodigoIncidencia", "integer"},
                              {"GrupoAnalisis", "text"}},
                             partes, &error),
               qPrintable(error));
    // One loop fills four small masters, and the conditions cut each to the codes the parts use:
    // OP0 to OP4, P0 to P2, incidents 1 to 4 (there is no 0) and G0 to G1.
    for (int i = 0; i < 5; ++i) {
        c.Execute("INSERT INTO CODIGOOP (Codigo, Descripcion) VALUES (?, ?)",
                  {QStringLiteral("OP%1").arg(i), QStringLiteral("Operación %1").arg(i)});
        if (i < 3)
            c.Execute("INSERT INTO PROCESO (Codigo, Descripcion) VALUES (?, ?)",
                      {QStringLiteral("P%1").arg(i), QStringLiteral("Proceso %1").arg(i)});
        if (i >= 1)
            c.Execute("INSERT INTO INCIDENC (Codigo, Descripcion) VALUES (?, ?)",
                      {i, QStringLiteral("Incidencia %1").arg(i)});
        if (i < 2)
            c.Execute("INSERT INTO GRANALIS (Codigo, Descripcion) VALUES (?, ?)",
                      {QStringLiteral("G%1").arg(i), QStringLiteral("Grupo %1").arg(i)});
    }
    BenchCheck(c.Commit(), "confirmación de carga");
    // The planner's statistics are gathered once the rows are in, so both roads are planned for
    // the loaded sizes and not for empty tables.
    c.ExecuteNative("ANALYZE");
}

// Loads a database of its own for one size, then alternates the service and the bare select in
// each round, so that a slow spell of the machine falls on both. The rows and the statement count
// checked afterwards are those of the last round.
double Medir(const TSqlConnectionParams& base, const char* motor, int Partes)
{
    TXOQDatabase db;
    TSqlConnection& c = db.Conexion();
    bench::AbrirBase(c, base, "partesot", Partes / 1000);
    Cargar(c, Partes);
    TMDFabricacion fabricacion(&db);
    TPartesTrabajoOT partes(fabricacion);
    const int orden = 7;
    // With 10,000 parts the order has 1,000 and the window starts at 400; with 60,000 it has 6,000
    // and starts at 2900. Both roads take this same offset, so they skip the same number of rows.
    const int desde = Partes / kOrdenes / 2 - kVentana / 2; // a window in the middle of the order
    TRondas camino, desnudo;
    QList<QVariantMap> filas;
    qint64 sentencias = 0;
    for (int ronda = 0; ronda < kRondas; ++ronda) {
        // The difference is taken before the bare select runs on the same connection; read any
        // later, it would count that statement too.
        const qint64 antes = c.StatementCount();
        camino.Anotar(Milisegundos([&] { filas = partes.Leer({.NumeroOrden = orden}, desde, kVentana); }));
        sentencias = c.StatementCount() - antes;
        desnudo.Anotar(Milisegundos([&] {
            const TSqlResult r = c.Execute(
                "SELECT * FROM PARTEF WHERE NumeroOrden = ? ORDER BY NumeroOrden, Unidad, CodigoOperario, Fecha, "
                "Hora LIMIT ? OFFSET ?",
                {orden, kVentana, desde});
            BenchCheck(r.ok, qPrintable(r.error));
            BenchCheckCount(r.rows.size(), kVentana, "filas del select desnudo");
        }));
    }
    BenchCheckCount(filas.size(), kVentana, "filas de la ventana");
    BenchCheckCount(sentencias, 1, "sentencias por ventana");
    // The operator's name is compared exactly against the row's own code, which would catch a join
    // to the wrong operator. The other names are checked by prefix, enough to show that a master
    // row was found. "Orden 7" is written out and has to change along with orden.
    for (const QVariantMap& f : filas) {
        const int op = f["CodigoOperario"].toInt();
        BenchCheck(f["NumeroOrden"].toInt() == orden && f["DescripcionOrden"] == QStringLiteral("Orden 7") &&
                       f["NombreOperario"] == QStringLiteral("Operario %1").arg(op) &&
                       f["DescripcionUnidad"].toString().startsWith("Unidad ") &&
                       f["DescripcionProceso"].toString().startsWith("Proceso ") &&
                       f["DescripcionOperacion"].toString().startsWith("Operación ") &&
                       f["DescripcionIncidencia"].toString().startsWith("Incidencia ") &&
                       f["DescripcionGrupoAnalisis"].toString().startsWith("Grupo "),
                   "nombres de la fila");
    }
    // This ratio sets the best time of each road against the other, and the two may come from
    // different rounds; the median printed beside it is taken from both sets of rounds.
    const double x = camino.Mejor() / desnudo.Mejor();
    std::printf("%s: ventana de %d partes con sus nombres sobre %d partes: %.2f ms; select desnudo %.2f ms; x%.2f "
                "(mediana x%.2f); %lld sentencia\n",
                motor, kVentana, Partes, camino.Mejor(), desnudo.Mejor(), x, MedianaProporcion(camino, desnudo),
                sentencias);
    bench::BorrarBase(c);
    return x;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The directory is deleted when this object is destroyed, so it has to outlive the loop that
    // works with databases under its path.
    QTemporaryDir carpeta;
    for (const auto& [params, motor] : bench::Motores(carpeta.path()))
        for (int partes : {10000, 60000})
            Medir(params, motor, partes);
    return 0;
}
