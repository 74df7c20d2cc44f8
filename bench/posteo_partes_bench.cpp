// Posting work parts: an order of 10 operations, each consuming 5 materials under lot control,
// gets 3 rounds of one part per operation (30 parts; the last operation's enter finished
// pieces), posted by the production module with and without automatic re-valuation, over a
// ledger of 100,000 and of 1,000,000 movements; against the bare inserts of the same parts,
// vouchers, movements and material parts, in the same run, on SQLite and, when
// TARVELO_TEST_PG_HOST is set, PostgreSQL. Each road runs in one transaction rolled back at its
// end, so every road finds the same ledger. Checked: the movements, material parts and
// vouchers written, and the balances the postings left against a full regeneration of every
// article they moved. Each road's best of three alternated rounds is reported. Also printed:
// the statements of the last operation's part in each round, which with re-valuation must not
// grow with the entries the order already has.
#include "FacturacionBench.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/RegistroModulos.h"
#include "platform/base/MessageSink.h"
#include "platform/base/ZonaHoraria.h"
#include "production/core/TMDProduccion.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "stock/TMDAlmacen.h"

namespace
{
using bench::Ejecutar;

constexpr int kOperaciones = 10;
constexpr int kMateriales = 5;
constexpr int kLotes = 3;
constexpr int kRondas = 3;
// Filler articles are named F0 to F1999, so neither the postings nor Saldos touch them.
constexpr int kArticulosRelleno = 2000;
constexpr int kPartes = kOperaciones * kRondas;
// Rounds of the three roads, alternated; each road's best is reported.
constexpr int kRondasMedida = 3;
// Messages (the finished pieces' lot) are answered without a screen.
THeadlessMessageSink g_mensajes;

// Material(10, 3) gives M10_3. Saldos finds the materials by their leading M, so a change of
// prefix here must be made there too.
QString Material(int operacion, int k)
{
    return QStringLiteral("M%1_%2").arg(operacion).arg(k);
}

QDateTime Dia(int d, int mes = 3, int anio = 2026)
{
    return QDateTime(QDate(anio, mes, d), QTime(0, 0));
}

// A time of day is stored as a timestamp on 1899-12-30, the same day the loaded movements use.
// Hora(3) is 08:03; the operations use minutes 1 to 10, well short of midnight, where the date
// would change.
QDateTime Hora(int minutos)
{
    return QDateTime(QDate(1899, 12, 30), QTime(8, 0)).addSecs(minutos * 60);
}

// Rows in multi-row inserts of 1,000.
void InsertarFilas(TSqlConnection& c, const QString& cabecera, const QStringList& filas)
{
    // mid() stops at the end of the list, so 2,500 rows go in as 1,000, 1,000 and 500, and an
    // empty list runs no statement.
    for (int desde = 0; desde < filas.size(); desde += 1000)
        Ejecutar(c, cabecera + filas.mid(desde, 1000).join(','));
}

// Builds the ledger that every road then finds: order 1 for article P, its operations and
// materials with their stock, and filler movements up to the requested size. It commits, unlike
// the roads, which roll back.
void Preparar(TSqlConnection& c, int Movimientos)
{
    bench::CrearTablas(c, {"PARAALMA", "ARTICULO", "MOVIMTO", "ALMACEN", "NALMACEN", "INVENT", "LINVENT", "TARIFA",
                           "UBICCION", "PARAPROD", "ORDEN", "OORDEN", "CORDEN", "PARTE", "PARTMAT", "BONO", "PARAPRIM",
                           "INCIDENC", "PARTESIG", "PROCESO", "LPEDIDOC"});
    Ejecutar(c, "INSERT INTO PARAALMA (IdRegistro, ControlAlmacenes, ControlNumeroLote, ControlVersion, "
                "ControlUbicaciones, PrefijoNLote, ContadorNLote) VALUES (1, 'NO', 'SI', 'NO', 'NO', 'L', 0)");
    Ejecutar(c, "INSERT INTO PARAPRIM (IdRegistro, ActANoControl) VALUES (1, 80)");
    BenchCheck(c.BeginTransaction(), "transacción de carga");
    QStringList articulos{QStringLiteral("('P', 'P')")}, operaciones, componentes, movimientos;
    for (int i = 0; i < kArticulosRelleno; ++i)
        articulos << QStringLiteral("('F%1', 'F%1')").arg(i);
    // Numbers run without gaps across the lot purchases and the filler; Desnudo carries on from
    // the highest one.
    int numero = 0;
    for (int o = 1; o <= kOperaciones; ++o) {
        // Operations are numbered in tens and use the same number as sequence: the third is 30 in
        // both columns. The parts refer to them as o * 10.
        operaciones << QStringLiteral("(1, %1, 'P', %1, 'Interna', 'Horas', 1000, 0, 0.01, 20, '')").arg(o * 10);
        for (int k = 1; k <= kMateriales; ++k) {
            articulos << QStringLiteral("('%1', '%1')").arg(Material(o, k));
            // The component sequence runs from 1 to 50 over the whole order: material 3 of
            // operation 2 is (2 - 1) * 5 + 3 = 8. One unit is needed per piece, so a part of 10
            // pieces consumes 10 of each material.
            componentes << QStringLiteral("(1, 'P', %1, '%2', '%2', 1, 'Pieza', %3, 'NO')")
                               .arg((o - 1) * kMateriales + k)
                               .arg(Material(o, k))
                               .arg(o * 10);
            // Each lot enters with 1,000 units, so the article's balance reads 1000, 2000, 3000
            // while each lot's stays at 1000. These figures must be right, as the check in
            // Programa compares them with regenerated ones. The three rounds take 30 units of a
            // material, so stock does not run out.
            for (int l = 1; l <= kLotes; ++l)
                movimientos << QStringLiteral("(%1, '%2', '2025-12-01 00:00:00', '1899-12-30 07:00:00', 'EC', 1000, 2, "
                                              "2000, 'L%3', %4, %5, 1000, 2)")
                                   .arg(++numero)
                                   .arg(Material(o, k))
                                   .arg(l)
                                   .arg(l * 1000)
                                   .arg(1000);
        }
    }
    // The rest of the ledger: other articles' purchases and sales over six years.
    const QDate inicio(2020, 1, 1);
    // The 50 materials with 3 lots have already used 150 numbers, so a ledger of 100,000 gets
    // 99,850 filler rows. A size of 150 or less adds none.
    for (int i = 0; numero < Movimientos; ++i) {
        // Of every four rows three are purchases of 2 units for 6 and the fourth is a sale of 1
        // unit for 3, entered with negative quantity and amount.
        const bool venta = i % 4 == 3;
        // Dates advance one day every 500 rows: i = 1250 falls on day 2, 3 January 2020. The
        // remainder by 2190 starts the span again for ledgers of more than about 1,095,000 rows.
        // The stock figure is simply i / 2000, not a running balance; Saldos does not read these
        // articles.
        movimientos << QStringLiteral("(%1, 'F%2', '%3 00:00:00', '1899-12-30 08:00:00', '%4', %5, 3, %6, '', %7, 0, "
                                      "0, 3)")
                           .arg(++numero)
                           .arg(i % kArticulosRelleno)
                           .arg(inicio.addDays((i / 500) % 2190).toString(Qt::ISODate))
                           .arg(venta ? "SV" : "EC")
                           .arg(venta ? -1 : 2)
                           .arg(venta ? -3 : 6)
                           .arg(i / kArticulosRelleno);
    }
    InsertarFilas(c, "INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ", articulos);
    InsertarFilas(c, "INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoComponente, NumeroOperacion, "
                     "TipoOperacion, UnidadTiempo, Cantidad, TiempoPreparacionPrev, TiempoEjecucionPrev, Tarifa, "
                     "OperacionPERT) VALUES ",
                  operaciones);
    InsertarFilas(c, "INSERT INTO CORDEN (NumeroOrden, CodigoArticulo, NumeroSecuencia, CodigoComponente, Descripcion, "
                     "Cantidad, Tipo, NumeroOperacion, DescuentoManual) VALUES ",
                  componentes);
    InsertarFilas(c, "INSERT INTO MOVIMTO (Numero, CodigoArticulo, Fecha, Hora, TipoMovimiento, Cantidad, Precio, "
                     "Importe, NumeroLote, StockArticulo, StockLote, StockAlmacen, PrecioMedio) VALUES ",
                  movimientos);
    Ejecutar(c, "INSERT INTO ORDEN (Numero, CodigoArticulo, Cantidad, Fecha) VALUES (1, 'P', 1000, '2026-03-01 00:00:00')");
    BenchCheck(c.Commit(), "confirmación de carga");
    c.ExecuteNative(c.Engine() == TSqlEngine::PostgreSQL ? "ANALYZE" : "ANALYZE");
}

// What one run of a road cost. The two counters are differences taken around the work, so the
// checks that follow do not enter them.
struct TMedida
{
    double Ms = 0;
    qint64 Sentencias = 0, Idas = 0;
    QList<qint64> UltimaOperacion; // statements of the last operation's part, per round
};

// The part of operation o (1..10) in round r.
QVariantList ClaveParte(int o, int r)
{
    // Operator, date, time and part number, in the order of the PARTE columns. The date tells the
    // rounds apart and the time the operations: operation 1 of round 0 is 2 March 2026 at 08:01.
    // Callers append this list to their parameters or read it by position, so its order must not
    // change.
    return {1, Dia(2 + r), Hora(o), 0};
}

// The balances of every movement of the articles the postings move.
QString Saldos(TSqlConnection& c)
{
    // Ordered by number so that two calls give comparable texts, and written with four decimals so
    // that tiny floating-point differences do not count as a mismatch.
    const TSqlResult r = c.Execute("SELECT Numero, StockArticulo, StockLote, PrecioMedio FROM MOVIMTO WHERE "
                                   "CodigoArticulo = 'P' OR CodigoArticulo LIKE 'M%' ORDER BY Numero");
    BenchCheck(r.ok, "saldos");
    QStringList t;
    for (const auto& f : r.rows)
        t << f[0].toString() + ':' + QString::number(f[1].toDouble(), 'f', 4) + ':' +
                 QString::number(f[2].toDouble(), 'f', 4) + ':' + QString::number(f[3].toDouble(), 'f', 4);
    return t.join(' ');
}

// Posts the 30 parts through the production module, checks what they wrote and undoes it. Only the
// inserting and posting are timed; the counts and the regeneration come afterwards, inside the
// same transaction, because they need the rows still there.
TMedida Programa(TXOQDatabase& db, TMDAlmacen& almacen, bool Revalorar)
{
    TSqlConnection& c = db.Conexion();
    TMDProduccion produccion(&db);
    produccion.Almacen = &almacen;
    // Preparar puts no row in PARAPROD and the UPDATE below changes existing rows only, so keep
    // this call ahead of it.
    produccion.Parametro(QStringLiteral("IdRegistro"));
    // Written before the transaction opens, so the rollback at the end does not undo it. Each call
    // sets its own value first and does not depend on the previous road.
    Ejecutar(c, "UPDATE PARAPROD SET RecalculoCosteAutomatico = ?", {Revalorar ? "SI" : "NO"});
    TMedida m;
    TTransaccion t(&db);
    const qint64 antes = c.StatementCount(), idas = c.Exchanges();
    m.Ms = Milisegundos([&] {
        for (int r = 0; r < kRondas; ++r)
            for (int o = 1; o <= kOperaciones; ++o) {
                const qint64 inicio = c.StatementCount();
                // The part is inserted with what an operator reports, without component, voucher
                // or movement numbers; ActualizarParte then finds it by the same key and posts it.
                // This insert counts in the road's time and statements, as the bare road also
                // inserts its parts.
                Ejecutar(c, "INSERT INTO PARTE (CodigoOperario, Fecha, Hora, NumeroParte, NumeroOrden, NumeroSecuencia, "
                            "CantidadTerminada, TiempoEjecucion, Tarifa, GradoAvance, PiezasContables) VALUES (?, ?, ?, ?, "
                            "1, ?, 10, 0.1, 20, '2', 'SI')",
                         ClaveParte(o, r) + QVariantList{o * 10});
                const QVariantList k = ClaveParte(o, r);
                produccion.ActualizarParte(k[0].toInt(), k[1].toDateTime(), k[2].toDateTime(), 0);
                // Adds one figure per round, three in all, for the operation that enters finished
                // pieces.
                if (o == kOperaciones)
                    m.UltimaOperacion << c.StatementCount() - inicio;
            }
    });
    m.Sentencias = c.StatementCount() - antes;
    m.Idas = c.Exchanges() - idas;
    // 30 parts of 5 materials make 150 outputs. The fixture loads no SOF or EOF movements, so
    // these counts see just what the postings wrote.
    BenchCheckCount(qint64(bench::Numero(c, "SELECT COUNT(*) FROM MOVIMTO WHERE TipoMovimiento = 'SOF'")),
                    kPartes * kMateriales, "movimientos de materiales");
    BenchCheckCount(qint64(bench::Numero(c, "SELECT COUNT(*) FROM PARTMAT")), kPartes * kMateriales,
                    "partes de materiales");
    BenchCheckCount(qint64(bench::Numero(c, "SELECT COUNT(*) FROM BONO")), kPartes, "bonos");
    BenchCheckCount(qint64(bench::Numero(c, "SELECT COUNT(*) FROM MOVIMTO WHERE TipoMovimiento = 'EOF'")), kRondas,
                    "entradas de terminadas");
    // The inserted parts name no lot, so a lot on every output shows that the posting chose one.
    BenchCheckCount(qint64(bench::Numero(c, "SELECT COUNT(*) FROM MOVIMTO WHERE TipoMovimiento = 'SOF' AND "
                                            "COALESCE(NumeroLote, '') <> ''")),
                    kPartes * kMateriales, "materiales con su lote");
    // With re-valuation the entries of earlier rounds must be brought to the price of the latest,
    // leaving one distinct price among the three.
    if (Revalorar)
        BenchCheckCount(qint64(bench::Numero(c, "SELECT COUNT(DISTINCT Precio) FROM MOVIMTO WHERE TipoMovimiento = "
                                                "'EOF'")),
                        1, "entradas a un solo precio");
    // What the postings left must be what a full regeneration of their articles gives.
    const QString dejados = Saldos(c);
    // One "article|date" line for P and each of the 50 materials, joined by line breaks. The date
    // is earlier than any movement loaded, so their whole ledger is recalculated.
    QStringList articulos{QStringLiteral("P|01/01/2000")};
    for (int o = 1; o <= kOperaciones; ++o)
        for (int k = 1; k <= kMateriales; ++k)
            articulos << Material(o, k) + QStringLiteral("|01/01/2000");
    // An empty answer is taken as success. The balances were read into dejados first, because this
    // call rewrites them.
    BenchCheck(almacen.RegeneraMovimientos(articulos.join("\r\n"), {}).isEmpty(), "regeneración completa");
    BenchCheck(Saldos(c) == dejados, "saldos iguales a los de una regeneración completa");
    // Marks the transaction as failed so that it ends in a rollback, and the next road finds no
    // parts, vouchers or outputs.
    t.Fallar();
    return m;
}

// Writes the same rows with plain inserts, with values known beforehand and no balances. A part
// takes 5 movements, 5 material parts, a voucher and the part itself, 12 inserts, and 13 in the
// last operation: 363 over the three rounds.
TMedida Desnudo(TXOQDatabase& db)
{
    TSqlConnection& c = db.Conexion();
    TMedida m;
    TTransaccion t(&db);
    const qint64 antes = c.StatementCount(), idas = c.Exchanges();
    int numero = int(bench::Numero(c, "SELECT MAX(Numero) FROM MOVIMTO"));
    m.Ms = Milisegundos([&] {
        // Both counters can start at zero because the fixture loads no BONO or PARTMAT rows and
        // every road's are rolled back.
        int bono = 0, linea = 0;
        for (int r = 0; r < kRondas; ++r)
            for (int o = 1; o <= kOperaciones; ++o) {
                const QVariantList k = ClaveParte(o, r);
                QString salida;
                for (int j = 1; j <= kMateriales; ++j) {
                    Ejecutar(c, "INSERT INTO MOVIMTO (Numero, CodigoArticulo, Fecha, Hora, TipoMovimiento, Cantidad, "
                                "Precio, Importe, NumeroDocumento, LineaDocumento, NumeroLote) VALUES (?, ?, ?, ?, 'SOF', "
                                "10, 0, 0, 1, ?, 'L1')",
                             {++numero, Material(o, j), k[1], k[2], o * 10});
                    // Uses the number just given to the movement above, so each material part
                    // points to its own output. The two inserts must stay in this order.
                    Ejecutar(c, "INSERT INTO PARTMAT (NumeroOrden, CodigoComponente, Linea, CodigoMaterial, NumeroLote, "
                                "Cantidad, Fecha, NumeroMovimiento, NumeroOperacion) VALUES (1, 'P', ?, ?, 'L1', 10, ?, ?, "
                                "?)",
                             {++linea, Material(o, j), k[1], numero, o * 10});
                    // Collects the part's five output numbers, one per line, for the
                    // NumeroMovimientoSalida column.
                    salida += QString::number(numero) + "\r\n";
                }
                int entrada = 0;
                // The assignment inside the parameter list keeps the new number for the part
                // inserted below. Braced lists are evaluated left to right, and in the other
                // operations entrada stays 0.
                if (o == kOperaciones)
                    Ejecutar(c, "INSERT INTO MOVIMTO (Numero, CodigoArticulo, Fecha, Hora, TipoMovimiento, Cantidad, "
                                "Precio, Importe, NumeroDocumento, LineaDocumento, NumeroLote) VALUES (?, 'P', ?, ?, "
                                "'EOF', 10, 1, 10, 1, ?, 'L')",
                             {entrada = ++numero, k[1], k[2], o * 10});
                // The key k supplies the four values after the voucher number, which ties the
                // voucher to its part.
                Ejecutar(c, "INSERT INTO BONO (NumeroBono, CodigoOperario, Fecha, Hora, NumeroParte, Tiempo, TipoTrabajo, "
                            "Cantidad) VALUES (?, ?, ?, ?, ?, 0.1, 'A No Control', 10)",
                         QVariantList{++bono} + k);
                // Goes last because it stores the numbers of the entry and outputs already
                // inserted.
                Ejecutar(c, "INSERT INTO PARTE (CodigoOperario, Fecha, Hora, NumeroParte, NumeroOrden, NumeroSecuencia, "
                            "CantidadTerminada, TiempoEjecucion, Tarifa, GradoAvance, PiezasContables, CodigoComponente, "
                            "NumeroOperacion, NumeroMovimientoEntrada, NumeroMovimientoSalida) VALUES (?, ?, ?, ?, 1, ?, "
                            "10, 0.1, 20, '2', 'SI', 'P', ?, ?, ?)",
                         k + QVariantList{o * 10, o * 10, entrada, salida});
            }
    });
    m.Sentencias = c.StatementCount() - antes;
    m.Idas = c.Exchanges() - idas;
    BenchCheckCount(qint64(bench::Numero(c, "SELECT COUNT(*) FROM PARTMAT")), kPartes * kMateriales,
                    "partes de materiales desnudos");
    t.Fallar();
    return m;
}

// Loads one ledger on one engine, runs the three roads over it and prints their best times. The
// load is timed apart and reported on its own.
void Medir(const TSqlConnectionParams& base, const char* motor, int Movimientos)
{
    TSesionDatos sesion;
    TSqlConnection& c = sesion.Database->Conexion();
    bench::AbrirBase(c, base, "posteo", Movimientos);
    sesion.Database->SetDatabaseName(c.DatabaseName());
    const double carga = Milisegundos([&] { Preparar(c, Movimientos); });
    TModuloDatos modulo;
    // This global and the registry entry below point to objects local to this function. Both are
    // set before any posting and cleared before the function returns, or they would be left
    // dangling.
    ModuloDatos = &modulo;
    TMDAlmacen almacen(nullptr, sesion.Database);
    TRegistroModulos::Instance().Instancia(QStringLiteral("TMDAlmacen")) = &almacen;
    // The roads alternate over rounds, each kept at its best: one pass of a few hundred
    // milliseconds swings by half on a busy machine.
    TMedida desnudo, sin, con;
    for (int ronda = 0; ronda < kRondasMedida; ++ronda) {
        // Replaces the whole measure, not just its time, so the counters printed belong to the
        // round that was fastest. Round 0 is taken unconditionally, since a new TMedida holds 0 ms
        // and nothing would beat it.
        const auto mejor = [&](TMedida& m, const TMedida& nueva) {
            if (ronda == 0 || nueva.Ms < m.Ms)
                m = nueva;
        };
        mejor(desnudo, Desnudo(*sesion.Database));
        mejor(sin, Programa(*sesion.Database, almacen, false));
        mejor(con, Programa(*sesion.Database, almacen, true));
    }
    TRegistroModulos::Instance().Instancia(QStringLiteral("TMDAlmacen")) = nullptr;
    ModuloDatos = nullptr;
    // Joins the figures of the rounds with slashes, so 40, 40 and 40 print as 40/40/40 and any
    // growth shows at a glance.
    const auto ultimas = [](const TMedida& m) {
        QStringList t;
        for (qint64 n : m.UltimaOperacion)
            t << QString::number(n);
        return t.join('/');
    };
    // Statements and exchanges are divided by the 30 parts, and the factors after x compare each
    // program road with the bare inserts.
    std::printf("%s, %d movimientos (carga %.0f ms): %d partes de %d materiales con lote: sin revalorización %.0f ms "
                "(%.1f sentencias, %.1f idas por parte) x%.2f; con revalorización %.0f ms (%.1f, %.1f) x%.2f; "
                "inserciones desnudas %.0f ms (%.1f, %.1f); sentencias del parte de la última operación por ronda: "
                "%s sin, %s con\n",
                motor, Movimientos, carga, kPartes, kMateriales, sin.Ms, double(sin.Sentencias) / kPartes,
                double(sin.Idas) / kPartes, sin.Ms / desnudo.Ms, con.Ms, double(con.Sentencias) / kPartes,
                double(con.Idas) / kPartes, con.Ms / desnudo.Ms, desnudo.Ms, double(desnudo.Sentencias) / kPartes,
                double(desnudo.Idas) / kPartes, qPrintable(ultimas(sin)), qPrintable(ultimas(con)));
    std::fflush(stdout);
    bench::BorrarBase(c);
}
} // namespace

// Arguments: the ledger sizes (100000 1000000 by default).
int main(int argc, char** argv)
{
    // As the program starts: the local zone named once, not looked up again at every date read.
    FijarZonaHorariaDelProceso();
    QCoreApplication app(argc, argv);
    RegistrarObjetosServidorVentas();
    RegistrarObjetosServidorAlmacen();
    // Installed before any posting, which may raise a message that needs an answer.
    TMensajeria::Instance().SetSink(&g_mensajes);
    TModuloDatos::DecimalesMonedaBase = 2;
    QList<int> tamanos;
    for (int i = 1; i < argc; ++i)
        tamanos << QString::fromLocal8Bit(argv[i]).toInt();
    if (tamanos.isEmpty())
        tamanos = {100000, 1000000};
    // Declared outside the loops because the folder is removed when this object is destroyed, and
    // the engines use its path until the last size is done.
    QTemporaryDir carpeta;
    for (int n : tamanos)
        for (const auto& [parametros, motor] : bench::Motores(carpeta.path()))
            Medir(parametros, motor, n);
    return 0;
}
