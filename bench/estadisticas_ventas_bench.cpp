// The sales statistics over many rows, on SQLite and, when TARVELO_TEST_PG_HOST is set,
// PostgreSQL, in the same run: the monthly invoicing statistics per customer in the base currency
// with a comparison period, over 100,000 and 200,000 invoices per period (1,000 customers, a
// rate of 2, the non-computable notes left out), against the bare bound select of the same
// invoices of both periods and a grouped sum of them per customer, month and period; and the
// delivery-note consumption at the maximum detail with prices over 100,000 and 1,000,000 lines
// (notes of 10 lines, prices 10 and 12 in turn), against the bare bound select of the same lines
// and a grouped sum per customer, article, note and price. Checked on every road: the rows, the
// grand totals of amounts (and quantities); the statements each statistic sent (one).
#include "FacturacionBench.h"
#include "sales/reports/ConsumoAlbaranes.h"
#include "sales/reports/FacturacionMensual.h"
#include "stock/ObjetosServidorPendientes.h"

namespace
{
using bench::Ejecutar;

constexpr int kClientes = 1000;
constexpr int kLineasNota = 10;
// Not constant, because main can divide both lists by ten. Each invoice size must be at least
// kClientes, or some customers would have no invoice and the row check in Mensual would stop the
// run; each line size must be a multiple of kLineasNota, or the last lines would not be created.
std::vector<int> kFacturas{100000, 200000};
std::vector<int> kLineas{100000, 1000000};

void Parametros(TSqlConnection& c)
{
    bench::CrearTablas(c, {"PARAGENE", "PARAFACT", "MONEDA", "CLIENTE", "ALBARAN", "LALBARAN",
                           "FACTURA", "AGENTE", "RESPCTA", "CENTRAL", "LCENTRAL", "GRANTAB",
                           "GRANALIS", "ARTICULO", "AGRPCION"});
    // Currency 1 is the base and the rate is not inverted, so a document's amount is multiplied by
    // its Cambio: 10 at a rate of 2 counts as 20.
    Ejecutar(c, "INSERT INTO PARAGENE (IdRegistro, CodigoMonedaBase, TipoCambioInvertido) VALUES "
                "(1, 1, 'NO')");
    Ejecutar(c, "INSERT INTO PARAFACT (IdRegistro, Series) VALUES (1, 'NO')");
    Ejecutar(c, "INSERT INTO MONEDA (Codigo, Descripcion, Abreviatura, Cambio, Decimales) VALUES "
                "(1, 'Euro', 'EUR', 1, 2)");
    QStringList v, l;
    for (int n = 1; n <= kClientes; ++n) {
        v << QStringLiteral("(%1, 'Cliente %1')").arg(n);
        // Every tenth customer belongs to a purchasing central.
        if (n % 10 == 0)
            l << QStringLiteral("(5, %1, %2)").arg(n / 10).arg(n);
    }
    Ejecutar(c, "INSERT INTO CLIENTE (Codigo, Nombre) VALUES " + v.join(','));
    Ejecutar(c, "INSERT INTO LCENTRAL (Codigo, Linea, CodigoCliente) VALUES " + l.join(','));
    Ejecutar(c, "INSERT INTO CENTRAL (Codigo, Nombre) VALUES (5, 'Central')");
}

// Invoices 1..Facturas of each year (2026, and 2025 numbered on), a gross amount of 10 at a rate
// of 2, of customers in turn, one a day around the year.
void CargarFacturas(TSqlConnection& c, int Facturas)
{
    BenchCheck(c.BeginTransaction(), "carga");
    for (int anio : {2026, 2025}) {
        // Invoice numbers stay unique over both years: with 100,000 per year, 2026 takes 1 to
        // 100,000 and 2025 takes 100,001 to 200,000.
        const int primera = anio == 2026 ? 0 : Facturas;
        // One INSERT carries up to 1,000 rows; the second condition of the inner loop cuts the
        // last batch short when the size is not a multiple of 1,000.
        for (int desde = 1; desde <= Facturas; desde += 1000) {
            QStringList f;
            for (int n = desde; n < desde + 1000 && n <= Facturas; ++n) {
                // Neither year is a leap year, so an offset of 0 to 364 stays inside it: n = 364
                // falls on 31 December and n = 365 is back on 1 January. Every invoice is thus
                // within the dates selected by Mensual.
                const QDate dia = QDate(anio, 1, 1).addDays(n % 365);
                // QString::arg replaces every occurrence of a marker, so one date fills both date
                // columns and one number fills the customer code and the name.
                f << QStringLiteral("(%1, '%2 00:00:00', '%2 00:00:00', %3, 'Cliente %3', 1, 1, 2, "
                                    "10, 10, '')")
                         .arg(primera + n)
                         .arg(dia.toString(Qt::ISODate))
                         .arg(1 + n % kClientes);
            }
            Ejecutar(c, "INSERT INTO FACTURA (NumeroFactura, Fecha, FechaFinalPeriodo, "
                        "CodigoCliente, Nombre, CodigoAgente, CodigoMoneda, Cambio, ImporteBruto, "
                        "BaseImponible1, Situacion) VALUES " +
                            f.join(','));
        }
    }
    BenchCheck(c.Commit(), "carga");
    // Run after the commit, so the planner's statistics describe the loaded rows before any road
    // is timed.
    Ejecutar(c, "ANALYZE");
}

// Notes 1..Lineas/10 of 10 lines (article A1..A10, quantity 2, prices 10 and 12 in turn, the
// amount twice the price), dated in 2026, of customers in turn, at a rate of 2, pending.
void CargarLineas(TSqlConnection& c, int Lineas)
{
    BenchCheck(c.BeginTransaction(), "carga");
    const int notas = Lineas / kLineasNota;
    // Goes by notes, not lines: 200 notes make one INSERT of 200 headers and another of 2,000
    // lines.
    for (int desde = 1; desde <= notas; desde += 200) {
        QStringList a, l;
        for (int n = desde; n < desde + 200 && n <= notas; ++n) {
            a << QStringLiteral("(%1, '%2 00:00:00', %3, 1, 2, 'Nota', '')")
                     .arg(n)
                     .arg(QDate(2026, 1, 1).addDays(n % 365).toString(Qt::ISODate))
                     .arg(1 + n % kClientes);
            // The line number is also the article's suffix, so an article appears once in each
            // note. The grouped sum in Consumo relies on this to give one group per line.
            for (int i = 1; i <= kLineasNota; ++i) {
                // Odd lines cost 10 and even ones 12; with quantity 2 the amounts are 20 and 24.
                const int precio = i % 2 ? 10 : 12;
                l << QStringLiteral("(%1, %2, 'AL', 'A%2', 'Articulo', 2, %3, 0, %4, 21, 0, 0)")
                         .arg(n)
                         .arg(i)
                         .arg(precio)
                         .arg(2 * precio);
            }
        }
        Ejecutar(c, "INSERT INTO ALBARAN (NumeroAlbaran, Fecha, CodigoCliente, CodigoMoneda, "
                    "Cambio, Nombre, CodigoAlmacenEntrada) VALUES " +
                        a.join(','));
        Ejecutar(c, "INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoAlmacenSalida, "
                    "CodigoArticulo, Descripcion, Cantidad, Precio, Dto1, Importe, PorcentajeIVA, "
                    "PorcentajeRgo, NumeroFactura) VALUES " +
                        l.join(','));
    }
    BenchCheck(c.Commit(), "carga");
    Ejecutar(c, "ANALYZE");
}

// The result of one road. Ms starts far above any real time so that the first round replaces it;
// the other figures are overwritten by every round and end up holding those of the last.
struct TCuenta {
    qint64 Filas = 0;
    double Cantidad = 0, Importe = 0, Ms = 1e18;
    qint64 Sentencias = 0;
};

// The best of three alternated rounds of each road.
void Rondas(const std::vector<std::pair<TCuenta*, std::function<void()>>>& Caminos)
{
    // Each round runs every road once, so a change in the machine's load is shared among them
    // instead of falling on one. Only the time is kept as a minimum; the readers must reset their
    // own sums, or three rounds would add up to triple totals.
    for (int ronda = 0; ronda < 3; ++ronda)
        for (const auto& [cuenta, leer] : Caminos)
            cuenta->Ms = std::min(cuenta->Ms, Milisegundos(leer));
}

// Both ratios divide the program's time by the other road's, so 2.00x means the program took twice
// as long.
void Imprimir(const char* motor, const QString& que, const TCuenta& programa,
              const TCuenta& desnudo, const TCuenta& agrupado)
{
    std::printf("%s: %s: programa %.1f ms (%lld sentencia), select desnudo %.1f ms (%.2fx), "
                "suma agrupada %.1f ms (%.2fx)\n",
                motor, qPrintable(que), programa.Ms, static_cast<long long>(programa.Sentencias),
                desnudo.Ms, programa.Ms / desnudo.Ms, agrupado.Ms, programa.Ms / agrupado.Ms);
    std::fflush(stdout);
}

void Mensual(TSqlConnection& c, TModuloDatos& Modulo, int Facturas, const char* motor)
{
    // The selection's dates include their last day, whereas the SQL roads below use a half-open
    // range up to 1 January of the next year; both cover the same invoices.
    TSeleccionFacturacionMensual s;
    s.DesdeFecha = QDate(2026, 1, 1);
    s.HastaFecha = QDate(2026, 12, 31);
    s.Comparativa = true;
    s.DesdeFechaComparativa = QDate(2025, 1, 1);
    s.HastaFechaComparativa = QDate(2025, 12, 31);
    TCuenta programa, desnudo, agrupado;
    double comparativa = 0;
    const auto leerPrograma = [&] {
        QVector<TFilaFacturacionMensual> filas;
        QString error;
        // The counter is read right before and after the call, so the difference is what the
        // statistic itself sent on this connection.
        const qint64 antes = c.StatementCount();
        BenchCheck(FilasFacturacionMensual(c, &Modulo, s, filas, error),
                   qPrintable("estadística: " + error));
        programa.Sentencias = c.StatementCount() - antes;
        programa.Filas = filas.size();
        // Both totals restart here because the reader runs once per round.
        programa.Importe = comparativa = 0;
        for (const auto& f : filas) {
            // Element 12 is read as the row's total for the whole period; the checks against 20
            // per invoice depend on that.
            programa.Importe += f.Saldos[12].ADouble();
            comparativa += f.SaldosComparativa[12].ADouble();
        }
    };
    // Bound in this order to the four markers of both SQL roads: start and end of 2026, then start
    // and end of 2025. The end is excluded, so 1 January 2026 serves as end of one period and
    // start of the other without counting a day twice.
    const QVariantList fechas{QDateTime(QDate(2026, 1, 1), QTime(0, 0)),
                              QDateTime(QDate(2027, 1, 1), QTime(0, 0)),
                              QDateTime(QDate(2025, 1, 1), QTime(0, 0)),
                              QDateTime(QDate(2026, 1, 1), QTime(0, 0))};
    // The leading 1 or 2 marks the period and is the first sort key. Columns are read by position:
    // 5 is the rate and 6 the gross amount, so a change in the select list must be followed in the
    // sum.
    const auto leerDesnudo = [&] {
        const TSqlResult r = c.Execute(
            "SELECT 1, F.NumeroFactura, F.Fecha, F.CodigoCliente, F.Nombre, F.Cambio, "
            "F.ImporteBruto FROM FACTURA F WHERE F.Fecha >= ? AND F.Fecha < ? UNION ALL "
            "SELECT 2, F.NumeroFactura, F.Fecha, F.CodigoCliente, F.Nombre, F.Cambio, "
            "F.ImporteBruto FROM FACTURA F WHERE F.Fecha >= ? AND F.Fecha < ? ORDER BY 1, 2",
            fechas);
        BenchCheck(r.ok, qPrintable("facturas: " + r.error));
        desnudo.Filas = r.rows.size();
        desnudo.Importe = 0;
        for (const auto& f : r.rows)
            desnudo.Importe += f[6].toDouble() * f[5].toDouble();
    };
    // Groups by customer within each period, without splitting by month, so it returns 2 * 1,000
    // rows whatever the number of invoices. The rate is applied inside the SUM.
    const auto leerAgrupado = [&] {
        const TSqlResult r = c.Execute(
            "SELECT 1, F.CodigoCliente, SUM(F.ImporteBruto * F.Cambio) FROM FACTURA F WHERE "
            "F.Fecha >= ? AND F.Fecha < ? GROUP BY F.CodigoCliente UNION ALL "
            "SELECT 2, F.CodigoCliente, SUM(F.ImporteBruto * F.Cambio) FROM FACTURA F WHERE "
            "F.Fecha >= ? AND F.Fecha < ? GROUP BY F.CodigoCliente",
            fechas);
        BenchCheck(r.ok, qPrintable("suma agrupada: " + r.error));
        agrupado.Filas = r.rows.size();
        agrupado.Importe = 0;
        for (const auto& f : r.rows)
            agrupado.Importe += f[2].toDouble();
    };
    Rondas({{&programa, leerPrograma}, {&desnudo, leerDesnudo}, {&agrupado, leerAgrupado}});
    // One row per customer, with the comparison period in the same row; the SQL roads return the
    // periods as separate rows, hence the factor of 2 in their counts.
    BenchCheckCount(programa.Filas, qint64(kClientes), "filas de clientes");
    BenchCheckCount(programa.Sentencias, 1, "sentencias de la estadística");
    BenchCheckCount(desnudo.Filas, qint64(2 * Facturas), "facturas");
    BenchCheckCount(agrupado.Filas, qint64(2 * kClientes), "sumas de clientes");
    // Each invoice is 10 at a rate of 2 in both periods.
    BenchCheck(std::abs(programa.Importe - 20.0 * Facturas) < 0.005, "total del período");
    BenchCheck(std::abs(comparativa - 20.0 * Facturas) < 0.005, "total de la comparativa");
    // These roads add both periods in one figure, so each invoice number counts 20 + 20: 100,000
    // invoices per period must give 4,000,000.
    for (const TCuenta* k : {&desnudo, &agrupado})
        BenchCheck(std::abs(k->Importe - 40.0 * Facturas) < 0.005, "total de ambos períodos");
    Imprimir(motor,
             QStringLiteral("facturación mensual con comparativa de %1 facturas por período")
                 .arg(Facturas),
             programa, desnudo, agrupado);
}

// Has the same shape as Mensual, but here all three roads must agree on rows, quantity and amount,
// since at this level of detail each returns one row per delivery-note line.
void Consumo(TSqlConnection& c, TModuloDatos& Modulo, int Lineas, const char* motor)
{
    TSeleccionConsumoAlbaranes s;
    s.DesdeFecha = QDate(2026, 1, 1);
    s.HastaFecha = QDate(2026, 12, 31);
    // Both options are needed for the comparison: the grouped road separates by note and by price
    // as well.
    s.MaximoNivelDetalle = s.MostrarPrecios = true;
    TCuenta programa, desnudo, agrupado;
    const auto leerPrograma = [&] {
        QVector<TFilaConsumoAlbaranes> filas;
        QString error;
        // Counts only the statements sent by the call, as the check of a single statement below
        // requires.
        const qint64 antes = c.StatementCount();
        BenchCheck(FilasConsumoAlbaranes(c, &Modulo, s, filas, error),
                   qPrintable("consumo: " + error));
        programa.Sentencias = c.StatementCount() - antes;
        programa.Filas = filas.size();
        programa.Cantidad = programa.Importe = 0;
        for (const auto& f : filas) {
            programa.Cantidad += f.Cantidad;
            programa.Importe += f.Importe.ADouble();
        }
    };
    const QVariantList fechas{QDateTime(QDate(2026, 1, 1), QTime(0, 0)),
                              QDateTime(QDate(2027, 1, 1), QTime(0, 0))};
    // The customer comes through a LEFT JOIN, so a line would be kept even without its customer.
    // Position 4 is the quantity, 5 the line's amount and 9 the note's rate, by which the amount
    // is multiplied here in C++.
    const auto leerDesnudo = [&] {
        const TSqlResult r = c.Execute(
            "SELECT L.NumeroAlbaran, L.CodigoArticulo, L.Descripcion, L.Precio, L.Cantidad, "
            "L.Importe, A.CodigoCliente, A.Nombre, A.Fecha, A.Cambio, C.Nombre FROM LALBARAN L "
            "JOIN ALBARAN A ON L.NumeroAlbaran = A.NumeroAlbaran LEFT JOIN CLIENTE C ON C.Codigo "
            "= A.CodigoCliente WHERE A.Fecha >= ? AND A.Fecha < ? ORDER BY L.NumeroAlbaran, "
            "L.Linea",
            fechas);
        BenchCheck(r.ok, qPrintable("líneas: " + r.error));
        desnudo.Filas = r.rows.size();
        desnudo.Cantidad = desnudo.Importe = 0;
        for (const auto& f : r.rows) {
            desnudo.Cantidad += f[4].toDouble();
            desnudo.Importe += f[5].toDouble() * f[9].toDouble();
        }
    };
    // Although grouped, it returns as many rows as there are lines, because no two lines of a note
    // share an article. It therefore measures the cost of grouping without any reduction in rows.
    const auto leerAgrupado = [&] {
        const TSqlResult r = c.Execute(
            "SELECT A.CodigoCliente, L.CodigoArticulo, L.NumeroAlbaran, L.Precio, "
            "SUM(L.Cantidad), SUM(L.Importe * A.Cambio) FROM LALBARAN L JOIN ALBARAN A ON "
            "L.NumeroAlbaran = A.NumeroAlbaran WHERE A.Fecha >= ? AND A.Fecha < ? GROUP BY "
            "A.CodigoCliente, L.CodigoArticulo, L.NumeroAlbaran, L.Precio",
            fechas);
        BenchCheck(r.ok, qPrintable("suma agrupada: " + r.error));
        agrupado.Filas = r.rows.size();
        agrupado.Cantidad = agrupado.Importe = 0;
        for (const auto& f : r.rows) {
            agrupado.Cantidad += f[4].toDouble();
            agrupado.Importe += f[5].toDouble();
        }
    };
    Rondas({{&programa, leerPrograma}, {&desnudo, leerDesnudo}, {&agrupado, leerAgrupado}});
    BenchCheckCount(programa.Sentencias, 1, "sentencias del consumo");
    // Each line: quantity 2, amount 20 or 24 at a rate of 2 (44 a pair of lines, doubled).
    for (const TCuenta* k : {&programa, &desnudo, &agrupado}) {
        // For 100,000 lines: 100,000 rows, a quantity of 200,000 and an amount of 4,400,000, on
        // each of the roads.
        BenchCheckCount(k->Filas, qint64(Lineas), "filas");
        BenchCheck(std::abs(k->Cantidad - 2.0 * Lineas) < 1e-6, "cantidad total");
        BenchCheck(std::abs(k->Importe - 44.0 * Lineas) < 0.005, "importe total");
    }
    Imprimir(motor,
             QStringLiteral("consumo de albaranes al máximo detalle con precios de %1 líneas")
                 .arg(Lineas),
             programa, desnudo, agrupado);
}

void Medir(const TSqlConnectionParams& base, const char* motor)
{
    TModuloDatos modulo;
    // The global pointer refers to a local object, so it is cleared at the end of the function,
    // before that object is destroyed; a return added in between would leave it dangling.
    ModuloDatos = &modulo;
    TModuloDatos::DecimalesMonedaBase = 2;
    // Runs on through both loops, so each database of this engine gets its own number: 0 and 1 for
    // the invoices, 2 and 3 for the lines.
    int n = 0;
    for (const int facturas : kFacturas) {
        // Each size gets a new database that is dropped after its measurement, so the rows of one
        // size never weigh on the next.
        TXOQDatabase db;
        bench::AbrirBase(db.Conexion(), base, "bevm", n++);
        Parametros(db.Conexion());
        CargarFacturas(db.Conexion(), facturas);
        Mensual(db.Conexion(), modulo, facturas, motor);
        bench::BorrarBase(db.Conexion());
    }
    for (const int lineas : kLineas) {
        TXOQDatabase db;
        bench::AbrirBase(db.Conexion(), base, "bevc", n++);
        Parametros(db.Conexion());
        CargarLineas(db.Conexion(), lineas);
        Consumo(db.Conexion(), modulo, lineas, motor);
        bench::BorrarBase(db.Conexion());
    }
    ModuloDatos = nullptr;
}
} // namespace

int main(int argc, char** argv)
{
    // Done before any measurement, as the statistics run inside the call at the end of main.
    RegistrarObjetosServidorPendientes();
    // "pequeño": a tenth of each size (a quick check of the roads).
    if (argc > 1 && QByteArray(argv[1]) == "pequeño") {
        // The sizes become 10,000 and 20,000 invoices and 10,000 and 100,000 lines, still enough
        // for every customer to have an invoice and for whole notes of ten lines.
        for (auto* v : {&kFacturas, &kLineas})
            for (int& x : *v)
                x /= 10;
        // With "pequeño" as the sole argument the count falls from 2 to 1, so the shared runner
        // does not take the word as an argument of its own.
        --argc;
    }
    int sinUso = 0;
    // Medir is handed over as a callback; main does not open any database itself, and the runner's
    // result becomes the exit code.
    return bench::EjecutarBenchFacturacion(argc, argv, sinUso, Medir);
}
