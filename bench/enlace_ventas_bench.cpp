// The posting of sales invoices into the accounts: 1,000 invoices of 12 lines each (four sales
// accounts, one VAT rate) posted one transaction per invoice through the posting run (entry,
// lines with their balances, VAT book row and the invoice's mark), without and with analytic
// distribution by the accounts' rules. Measured against the bare inserts of the same entries,
// lines and VAT book rows, also one transaction per invoice, in the same run, on SQLite and,
// when TARVELO_TEST_PG_HOST is set, PostgreSQL. Checks the number of entries, that every entry
// balances and that the balances of each account equal the grouped sums of its lines; reports
// statements per journal line and the statements the server ran for each road (PostgreSQL).
// Runs at 1,000 and 10,000 invoices (the first argument, if given, is the list of sizes:
// "1000,10000").
#include "BenchSesion.h"
#include "FacturacionBench.h"

#include "accounting/module/ContabilizacionVentas.h"
#include "accounting/module/ObjetosServidorContabilidad.h"
#include "accounting/module/TMDContabilidad.h"
#include "platform/base/MessageSink.h"
#include "core/data/components/SesionDatos.h"
#include "sales/engine/TMDFacturacion.h"
#include "stock/TMDAlmacen.h"

namespace
{
// Both values are shared state. main sets them before it calls Medir, and the loading, the bare
// road, the checks and the printed ratios all read Facturas, so it must not change while a
// measurement is under way.
int Facturas = 1000; // the size of the run being measured
int Ronda = 0;       // which size: each has databases of its own
constexpr int kLineas = 12;
constexpr int kLineasAsiento = 6; // customer, four sales accounts, VAT
constexpr int kEjercicio = 2026;
const QString kFecha = QStringLiteral("2026-03-10 00:00:00");

QString CuentaVentas(int Linea) { return QStringLiteral("70001%1").arg(Linea % 4); }

// What the run told the user, for a run that posted fewer invoices than it was given: without a
// screen its warnings (one per invoice left out, with its number) are only recorded.
void MostrarAvisos()
{
    // The recorded messages can be read only from the headless sink. With another sink, or none,
    // the cast gives null and nothing is printed.
    const auto* sink = dynamic_cast<const THeadlessMessageSink*>(TMensajeria::Instance().Sink());
    if (!sink)
        return;
    int n = 0;
    // The counter moves only for messages whose kind is not "I", because the kind is tested first.
    // It goes on counting past ten, so the closing total covers every warning although only the
    // first ten are printed.
    for (const auto& m : sink->Shown())
        if (m.kind != QLatin1String("I") && n++ < 10)
            std::fprintf(stderr, "aviso: %s\n", qPrintable(m.text));
    std::fprintf(stderr, "avisos: %d\n", n);
}

// Loads the same data for both roads, so that their times differ by the posting and not by what
// the tables hold. Analitica changes the accounting parameters and adds the distribution rules;
// the invoices are the same either way.
void Preparar(TSqlConnection& c, bool Analitica)
{
    bench::CrearTablas(c, {"PARAGENE", "PARAFACT", "SERIE", "MONEDA", "ALBARAN", "LALBARAN", "FACTURA", "ARTICULO",
                           "CLIENTE", "AGENTE", "PARACONT", "CUENTA", "ASIENTO", "APUNTE", "SALDO", "PRESPUES",
                           "CONCEPTO", "EMITIDA", "BLOBTAB", "ANALITIC", "CCOSTE"});
    bench::Ejecutar(c, "CREATE TABLE LMASCARA (NumeroMascara SMALLINT NOT NULL, Linea SMALLINT NOT NULL, "
                       "CodigoConcepto SMALLINT, CodigoCuenta VARCHAR(10), PRIMARY KEY (NumeroMascara, Linea))");
    bench::Ejecutar(c, "INSERT INTO PARAGENE (IdRegistro, CodigoMonedaBase) VALUES (1, 1)");
    bench::Ejecutar(c, "INSERT INTO PARAFACT (IdRegistro, Series) VALUES (1, 'NO')");
    bench::Ejecutar(c, "INSERT INTO MONEDA (Codigo, Descripcion, Cambio, Decimales) VALUES (1, 'Euro', 1, 2)");
    // The six digits match the length of the account codes loaded below. The analytic counter
    // starts at 90000000, and Comprobar relies on that: it counts only the entries numbered below
    // it, so analytic entries do not upset the comparison with the number of invoices.
    bench::Ejecutar(c, QStringLiteral("INSERT INTO PARACONT (IdRegistro, DigitosCuentas, MesInicioEjercicio, "
                                      "ContabilidadAnalitica, TipoDestinoAnalitica, ContadorAnalitica, "
                                      "NumeroDiarioGeneral, NumeroDiarioAnalitica) VALUES (1, 6, 1, '%1', "
                                      "'Por Defecto', 90000000, 1, 2)")
                           .arg(Analitica ? QStringLiteral("SI") : QStringLiteral("NO")));
    const QStringList funciones = TMDContabilidad::FuncionesMascaraVentas();
    const QStringList mascara{"430000", "700000", "", "", "", "", "", "", "", "", "", "", "477021"};
    for (int i = 0; i < funciones.size(); ++i) {
        // Every function gets its concept, even one without an account in the mask. The concept's
        // code is the position plus one, the same number the mask line uses to refer to it.
        bench::Ejecutar(c, "INSERT INTO CONCEPTO (Codigo, Funcion) VALUES (?, ?)", {i + 1, funciones[i]});
        // value() gives an empty string beyond the end of the list, so functions in excess of the
        // thirteen mask entries are passed over here rather than read out of range.
        if (!mascara.value(i).isEmpty())
            bench::Ejecutar(c, "INSERT INTO LMASCARA (NumeroMascara, Linea, CodigoConcepto, CodigoCuenta) VALUES "
                               "(1, ?, ?, ?)",
                            {i + 1, i + 1, mascara[i]});
    }
    // Every account used by the mask, the customer, the articles and the analytic rules is created
    // here. The four sales accounts are added from CuentaVentas so that the codes cannot drift
    // apart.
    QStringList cuentas{"430000", "430001", "700000", "477021", "900000"};
    for (int l = 0; l < 4; ++l)
        cuentas << CuentaVentas(l);
    for (const QString& cuenta : cuentas)
        bench::Ejecutar(c, "INSERT INTO CUENTA (Codigo, Titulo) VALUES (?, 'Cuenta')", {cuenta});
    // Each sales account has a single rule that sends 100 per cent of its amount to account
    // 900000.
    if (Analitica)
        for (int l = 0; l < 4; ++l)
            bench::Ejecutar(c, "INSERT INTO ANALITIC (CodigoCuenta, CuentaAnalitica, Porcentaje, ImporteFijo, Tipo) "
                               "VALUES (?, '900000', 100, 0, 'Directo')",
                            {CuentaVentas(l)});
    // The customer has an account of its own, 430001, different from the mask's 430000. The bare
    // road writes 430001 in its customer line and in its VAT book row.
    bench::Ejecutar(c, "INSERT INTO CLIENTE (Codigo, Nombre, CuentaContable) VALUES (1, 'Cliente', '430001')");
    // One article per invoice line, A0 to A11, each with the sales account of its position. This
    // is what spreads an invoice over the four accounts.
    for (int l = 0; l < kLineas; ++l)
        bench::Ejecutar(c, "INSERT INTO ARTICULO (Codigo, Descripcion, CuentaVentas) VALUES (?, 'Articulo', ?)",
                        {QStringLiteral("A%1").arg(l), CuentaVentas(l)});
    // The whole load is one transaction; otherwise the statements would commit one by one and the
    // unmeasured preparation would take much longer at 10,000 invoices.
    BenchCheck(c.BeginTransaction(), "transacción de carga");
    // The totals agree with the delivery note lines loaded below: 12 lines of 100 make a base of
    // 1200, 21 per cent of it is 252, and the total is 1452. Change kLineas or the line amount and
    // these figures must change too.
    BenchCheck(c.ExecuteForRows("INSERT INTO FACTURA (NumeroFactura, CodigoCliente, Fecha, CodigoMoneda, Cambio, "
                                "Nombre, Origen, ImporteBruto, BaseImponible1, PorcentajeIVA1, ImporteIVA1, "
                                "TotalFactura) VALUES (?, 1, ?, 1, 1, 'Cliente', 'Nacional', 1200, 1200, 21, 252, "
                                "1452)",
                                2, Facturas,
                                [&](int i, QVariant* v) {
                                    v[0] = i + 1;
                                    v[1] = kFecha;
                                }),
               qPrintable(c.LastError()));
    BenchCheck(c.ExecuteForRows("INSERT INTO ALBARAN (NumeroAlbaran, CodigoCliente, Fecha, CodigoMoneda, Cambio) "
                                "VALUES (?, 1, ?, 1, 1)",
                                2, Facturas,
                                [&](int i, QVariant* v) {
                                    v[0] = i + 1;
                                    v[1] = kFecha;
                                }),
               qPrintable(c.LastError()));
    BenchCheck(c.ExecuteForRows("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Descripcion, Importe, "
                                "PorcentajeIVA, Cantidad, NumeroFactura) VALUES (?, ?, ?, 'Pieza', 100, 21, 1, ?)",
                                4, Facturas * kLineas,
                                [&](int i, QVariant* v) {
                                    v[0] = i / kLineas + 1;
                                    v[1] = i % kLineas + 1;
                                    v[2] = QStringLiteral("A%1").arg(i % kLineas);
                                    v[3] = i / kLineas + 1;
                                }),
               qPrintable(c.LastError()));
    BenchCheck(c.Commit(), "confirmación de carga");
}

// The bare road: the same entry, lines and VAT book row of each invoice, inserted in a
// transaction of its own as every document is kept whole (one commit per invoice).
double InsertarSinPrograma(TSqlConnection& c)
{
    // The date is bound as text, so on PostgreSQL its placeholder carries an explicit cast to
    // timestamp; elsewhere the plain placeholder is enough.
    const bool pg = c.Engine() == TSqlEngine::PostgreSQL;
    const QString fecha = pg ? QStringLiteral("?::timestamp") : QStringLiteral("?");
    return Milisegundos([&] {
        for (int f = 1; f <= Facturas; ++f) {
            BenchCheck(c.BeginTransaction(), "transacción desnuda");
            bench::Ejecutar(c, "INSERT INTO ASIENTO (Ejercicio, Numero, Fecha, NumeroDiario, Tipo) VALUES (?, ?, ?, 1, "
                               "'Normal')",
                            {kEjercicio, f, kFecha});
            BenchCheck(c.ExecuteForRows("INSERT INTO apunte (Ejercicio, NumeroAsiento, NumeroApunte, Fecha, "
                                        "NumeroDiario, Tipo, CodigoCuenta, ImporteDebe, ImporteHaber) VALUES (?, ?, ?, " +
                                            fecha + ", 1, 'Normal', ?, ?, ?)",
                                        7, kLineasAsiento,
                                        [&](int l, QVariant* v) {
                                            v[0] = kEjercicio;
                                            v[1] = f;
                                            v[2] = l + 1;
                                            v[3] = kFecha;
                                            v[4] = l == 0 ? QStringLiteral("430001")
                                                          : l == 5 ? QStringLiteral("477021") : CuentaVentas(l - 1);
                                            v[5] = l == 0 ? 1452.0 : 0.0;
                                            v[6] = l == 0 ? 0.0 : l == 5 ? 252.0 : 300.0;
                                        }),
                       qPrintable(c.LastError()));
            bench::Ejecutar(c, "INSERT INTO EMITIDA (Ejercicio, NumeroDocumento, Fecha, CodigoCuenta, NumeroAsiento, "
                               "NumeroApunte, BaseImponible1, PorcentajeIVA1, ImporteIVA1) VALUES (?, ?, ?, '430001', "
                               "?, 1, 1200, 21, 252)",
                            {kEjercicio, f, kFecha, f});
            BenchCheck(c.Commit(), "confirmación desnuda");
        }
    });
}

// Runs on the program's database after the clock has stopped and the statements have been counted,
// so its own queries weigh on neither figure.
void Comprobar(TSqlConnection& c)
{
    BenchCheckCount(int(bench::Numero(c, "SELECT COUNT(*) FROM ASIENTO WHERE Numero < 90000000")), Facturas,
                    "asientos");
    // The sums may be floating point, so a difference up to 0.001 is taken as rounding noise; a
    // real imbalance is at least one cent and is still caught.
    BenchCheckCount(int(bench::Numero(c, "SELECT COUNT(*) FROM (SELECT NumeroAsiento FROM APUNTE GROUP BY "
                                         "NumeroAsiento HAVING ABS(SUM(ImporteDebe) - SUM(ImporteHaber)) > 0.001) x")),
                    0, "asientos descuadrados");
    BenchCheckCount(int(bench::Numero(c, "SELECT COUNT(*) FROM EMITIDA")), Facturas, "libro de IVA");
    // Each row pairs an account's stored debit and credit balances (columns 1 and 2) with the sums
    // of its lines in the same year (columns 3 and 4). The inner join returns only accounts
    // present on both sides.
    const TSqlResult r = c.Execute(
        "SELECT S.CodigoCuenta, S.SaldoD13, S.SaldoH13, A.D, A.H FROM SALDO S JOIN (SELECT CodigoCuenta, "
        "SUM(ImporteDebe) AS D, SUM(ImporteHaber) AS H FROM APUNTE WHERE Ejercicio = ? GROUP BY CodigoCuenta) A "
        "ON A.CodigoCuenta = S.CodigoCuenta WHERE S.Ejercicio = ?",
        {kEjercicio, kEjercicio});
    BenchCheck(r.ok, qPrintable(r.error));
    for (const auto& f : r.rows) {
        // The grouped sum is rounded to two decimals before the exact comparison, since adding
        // thousands of amounts can leave a tiny residue.
        BenchCheck(TImporte::DeVariant(f[1]) == TImporte::DeVariant(f[3]).Redondeado(2), "debe igual a la suma");
        BenchCheck(TImporte::DeVariant(f[2]) == TImporte::DeVariant(f[4]).Redondeado(2), "haber igual a la suma");
    }
    // The customer, four sales and VAT accounts make six. Without this minimum an empty join would
    // skip the loop above and pass with nothing compared; analytic accounts may add more rows.
    BenchCheck(r.rows.size() >= 6, "saldos comprobados");
}

void Medir(const TSqlConnectionParams& base, const char* motor, bool Analitica)
{
    TXOQDatabase dbDesnuda;
    TSqlConnection& desnuda = dbDesnuda.Conexion();
    // Each round has four database numbers: round 1 uses 4 and 5 without analytics (bare, program)
    // and 6 and 7 with them, and round 2 starts at 8, so no run finds another's rows.
    bench::AbrirBase(desnuda, base, "enlacebench", Ronda * 4 + (Analitica ? 2 : 0));
    Preparar(desnuda, Analitica);
    // Reset after the loading, so that the server's count covers the inserts alone; it is read
    // again before the database is dropped.
    ReiniciarSentenciasBench(&dbDesnuda);
    // The bare road writes the same rows whether or not analytics are on. The ratio printed for
    // the analytic run therefore includes the whole cost of the distribution.
    const double inserciones = InsertarSinPrograma(desnuda);
    const qint64 servidorDesnuda = SentenciasBench(&dbDesnuda);
    bench::BorrarBase(desnuda);
    desnuda.Close();

    TXOQDatabase db;
    TSqlConnection& c = db.Conexion();
    bench::AbrirBase(c, base, "enlacebench", Ronda * 4 + (Analitica ? 3 : 1));
    Preparar(c, Analitica);
    TMDContabilidad conta(&db);
    TMDFacturacion facturacion(nullptr, &db);
    TMDAlmacen almacen(nullptr, &db);
    // The posting object works with the modules declared above it. Being declared last it is
    // destroyed first, so they outlive it.
    TContabilizacionVentas enlace(&db, conta, facturacion, &almacen);
    // Mask 1 is the one Preparar loaded. It is prepared before the counters and the clock start,
    // so its cost stays out of the figures.
    BenchCheck(enlace.PrepararMascara(1), "máscara");
    TOpcionesEnlaceVentas o;
    o.Ejercicio = kEjercicio;
    o.NumeroAsientoInicial = 1;
    o.NumeroDiario = 1;
    // The range takes in the single date of all the loaded invoices, so every one of them is due
    // for posting.
    o.DesdeFecha = QDate(2026, 1, 1);
    o.HastaFecha = QDate(2026, 12, 31);
    const qint64 antes = c.StatementCount();
    ReiniciarSentenciasBench(&db);
    int hechas = 0;
    const double posteo = Milisegundos([&] { hechas = enlace.ProcesarFacturas(o); });
    const qint64 servidor = SentenciasBench(&db);
    // Taken before the checks run, since their queries go through this same connection and would
    // be added to the count.
    const qint64 sentencias = c.StatementCount() - antes;
    if (hechas != Facturas)
        MostrarAvisos();
    BenchCheckCount(hechas, Facturas, "facturas contabilizadas");
    Comprobar(c);
    bench::BorrarBase(c);
    // Statements are divided by the six lines of each general entry, 6,000 at 1,000 invoices. The
    // divisor stays the same with analytics, so the extra analytic statements raise the figure.
    std::printf("%s%s: %d facturas de %d líneas %.0f ms (inserciones %.0f ms), x%.2f; %.1f sentencias por apunte",
                motor, Analitica ? " con analítica" : "", Facturas, kLineas, posteo, inserciones, posteo / inserciones,
                double(sentencias) / (Facturas * kLineasAsiento));
    // The server's count takes in the savepoints and transaction commands as well.
    if (servidor >= 0)
        std::printf("; servidor %lld sentencias (%.1f por factura), desnudas %lld (%.1f), x%.2f",
                    static_cast<long long>(servidor), double(servidor) / Facturas,
                    static_cast<long long>(servidorDesnuda), double(servidorDesnuda) / Facturas,
                    servidorDesnuda > 0 ? double(servidor) / double(servidorDesnuda) : 0.0);
    std::printf("\n");
    // Shows each result as soon as it is ready, even when the output is redirected and buffered,
    // as the larger sizes take a while.
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The registrations and the currency's decimals are process-wide settings, made once before
    // the first module is created in Medir.
    RegistrarObjetosServidorVentas();
    RegistrarObjetosServidorContabilidad();
    TModuloDatos::DecimalesMonedaBase = 2;
    QList<int> tamanos{1000, 10000};
    if (argc > 1) {
        tamanos.clear();
        for (const QString& t : QString::fromLocal8Bit(argv[1]).split(QLatin1Char(',')))
            tamanos << t.toInt();
    }
    // Declared outside the loop so that the folder lasts through every run; it is deleted with its
    // contents when main ends.
    QTemporaryDir carpeta;
    for (int tamano : tamanos) {
        // Size and round change together, before any measurement of that size: the size governs
        // the data loaded and the round keeps its databases apart from those of the previous size.
        Facturas = tamano;
        ++Ronda;
        for (const auto& [params, motor] : bench::Motores(carpeta.path()))
            for (bool analitica : {false, true})
                Medir(params, motor, analitica);
    }
    return 0;
}
