// The customer order listing valued in the base currency, in each classification: 1,000 orders of 10 lines
// (half of the lines partly shipped, 50 customers, one agent and account manager, a rate of 2),
// the 10,000 lines read with what was shipped and is pending of each, valued and ordered, against
// the bare set-based select of the same rows with their grouped shipped sums in the same run, on
// SQLite and, when TARVELO_TEST_PG_HOST is set, PostgreSQL. Checked on both roads: the line
// count, the pending quantity and the total amount in the base currency.
#include "FacturacionBench.h"
#include "sales/orders/ListadoPedidos.h"
#include "stock/ObjetosServidorAlmacen.h"

namespace
{
using bench::Ejecutar;

// The load and the expected totals in MedirListado are both computed from this value, so another
// order count needs no other change.
int kPedidos = 1000; // or the first argument
// The pending quantity check in MedirListado counts five untouched and five partly shipped lines
// per order, so it holds only while this is 10.
constexpr int kLineasPedido = 10;
constexpr int kClientes = 50;

// Each classification with the order the bare read sorts its rows in.
const std::pair<const char*, const char*> kClasificaciones[] = {
    {"PorRegistro", "L.NumeroRegistro, L.Linea"},
    {"PorCliente", "L.CodigoCliente, L.NumeroRegistro, L.Linea"},
    {"PorAgente", "P.CodigoAgente, L.NumeroRegistro, L.Linea"},
    {"PorResponsableCuenta", "P.CodigoResponsableCuenta, L.NumeroRegistro, L.Linea"},
    {"PorArticulo", "L.CodigoArticulo, L.FechaEntrega, L.NumeroRegistro, L.Linea"},
    {"PorFechaEntrega", "L.FechaEntrega, L.NumeroRegistro, L.Linea"},
};
// Must match the entries of kClasificaciones: it bounds the loops that index that table and sizes
// g_listado, so a larger number would read past the table and a smaller one would leave
// classifications unmeasured.
constexpr int kNumeroClasificaciones = 6;

// What one road read in one classification, with its time. The sums are checked against figures
// worked out from the load, so both roads are held to the same result and not just to each other.
struct TCuentaListado
{
    qint64 Lineas = 0;
    double Pendiente = 0, Importe = 0, Ms = 0;
};
// Per road and classification.
TCuentaListado g_listado[2][kNumeroClasificaciones];

// Fills the database that both roads read. Every order and line has the same date, quantity and
// price, so the expected totals are plain multiples of the order count.
void PrepararListado(TSqlConnection& c)
{
    bench::CrearTablas(c, {"PARAGENE", "PARAFACT", "MONEDA", "CLIENTE", "ARTICULO", "SERIE", "PEDIDO", "LPEDIDO",
                           "ALBARAN", "LALBARAN", "AGENTE", "RESPCTA", "TRANSPRT"});
    Ejecutar(c, "INSERT INTO PARAGENE (IdRegistro, CodigoMonedaBase, TipoCambioInvertido) VALUES (1, 1, 'NO')");
    Ejecutar(c, "INSERT INTO PARAFACT (IdRegistro, Series) VALUES (1, 'NO')");
    // The base currency has rate 1 while the orders below carry rate 2 in that same currency, so
    // an amount left unconverted shows up as half the expected total.
    Ejecutar(c, "INSERT INTO MONEDA (Codigo, Descripcion, Abreviatura, Cambio, Decimales) VALUES (1, 'Euro', 'EUR', 1, 2)");
    Ejecutar(c, "INSERT INTO AGENTE (Codigo, Nombre) VALUES (1, 'Agente')");
    Ejecutar(c, "INSERT INTO RESPCTA (Codigo, Nombre) VALUES (1, 'Responsable')");
    QStringList clientes;
    for (int i = 1; i <= kClientes; ++i)
        clientes << QStringLiteral("(%1, 'Cliente %1')").arg(i);
    Ejecutar(c, "INSERT INTO CLIENTE (Codigo, Nombre) VALUES " + clientes.join(','));
    BenchCheck(c.BeginTransaction(), "carga");
    constexpr int kBloque = 100;
    // Runs on across the blocks, giving every shipped row a delivery note number of its own.
    int albaran = 0;
    // A block puts 100 orders, their 1,000 lines and 500 shipped rows into three statements. The
    // second condition of the inner loop cuts the last block short when kPedidos is not a multiple
    // of 100.
    for (int desde = 1; desde <= kPedidos; desde += kBloque) {
        QStringList p, l, a;
        for (int n = desde; n < desde + kBloque && n <= kPedidos; ++n) {
            // Spreads the orders over codes 1 to 50: order 49 goes to customer 50 and order 50 to
            // customer 1.
            const int cliente = 1 + n % kClientes;
            p << QStringLiteral("(%1, '2026-03-10 00:00:00', %2, 1, 1, 1, 2, 'Pendiente')").arg(n).arg(cliente);
            for (int i = 1; i <= kLineasPedido; ++i) {
                // The article is named after the line number, so the whole load uses only A1 to
                // A10 and the article order has many ties to settle by record and line. Each line
                // is 4 units at 2.5, an amount of 10.
                l << QStringLiteral("(%1, %2, '2026-03-10 00:00:00', %3, 'A%2', 4, 2.5, 10, 0, 0, 'Pendiente', "
                                    "'2026-04-01 00:00:00')")
                         .arg(n)
                         .arg(i)
                         .arg(cliente);
                // Even lines get one unit shipped of their 4, leaving 3 pending. Odd lines get no
                // shipped row at all, so the listing also has to cope with lines that have no
                // shipments.
                if (i % 2 == 0)
                    a << QStringLiteral("(%1, 1, 'A%2', 1, %3, %2)").arg(++albaran).arg(i).arg(n);
            }
        }
        Ejecutar(c, "INSERT INTO PEDIDO (NumeroRegistro, Fecha, CodigoCliente, CodigoAgente, CodigoResponsableCuenta, "
                    "CodigoMoneda, Cambio, Estado) VALUES " +
                        p.join(','));
        Ejecutar(c, "INSERT INTO LPEDIDO (NumeroRegistro, Linea, Fecha, CodigoCliente, CodigoArticulo, Cantidad, "
                    "Precio, Importe, PorcentajeIVA, PorcentajeRgo, Estado, FechaEntrega) VALUES " +
                        l.join(','));
        Ejecutar(c, "INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Cantidad, NumeroRegistro, "
                    "LineaRegistro) VALUES " +
                        a.join(','));
    }
    BenchCheck(c.Commit(), "carga");
    // Statistics as a database in use has them: without them PostgreSQL joins the grouped
    // shipped sums row by row.
    Ejecutar(c, "ANALYZE");
}

// Selection wide enough to take in every loaded line, so that only the classification changes from
// one measurement to the next.
ParametrosListadoPedidos OpcionesBench(const char* Clasificacion)
{
    ParametrosListadoPedidos p;
    p.DesdeFechaRegistro = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
    p.HastaFechaRegistro = QDateTime(QDate(2026, 12, 31), QTime(0, 0));
    p.HastaFechaEntrega = p.HastaFechaRegistro;
    // Thirty z characters sort after every loaded article code, which all begin with A, so the
    // upper bound excludes none.
    p.HastaArticulo = QString(30, QLatin1Char('z'));
    p.Clasificacion = QLatin1String(Clasificacion);
    p.Valoracion = QStringLiteral("EnMonedaBase");
    return p;
}

// Runs the program's listing once per classification and leaves the counts in row 0 of g_listado
// for MedirListado to check. The value returned is the sum of the times over the six
// classifications.
double ListadoPrograma(TXOQDatabase& db)
{
    double total = 0;
    for (int k = 0; k < kNumeroClasificaciones; ++k) {
        TCuentaListado& cuenta = g_listado[0][k];
        cuenta.Ms = MejorMilisegundos([&] {
            QString error;
            const auto lineas =
                LineasListadoPedidos(db.Conexion(), OpcionesBench(kClasificaciones[k].first), nullptr, nullptr, error);
            BenchCheck(error.isEmpty(), qPrintable("listado: " + error));
            cuenta.Lineas = lineas.size();
            // Reset inside the timed function, so that running it again does not add to the sums
            // of the run before.
            cuenta.Pendiente = cuenta.Importe = 0;
            for (const auto& l : lineas) {
                cuenta.Pendiente += l.CantidadPendiente;
                cuenta.Importe += l.ImporteLinea.toDouble();
            }
        });
        total += cuenta.Ms;
    }
    return total;
}

// The same rows by hand: the lines with their order, names and grouped shipped sums, in the
// order of the classification.
double ListadoDesnudo(TSqlConnection& c)
{
    double total = 0;
    for (int k = 0; k < kNumeroClasificaciones; ++k) {
        TCuentaListado& cuenta = g_listado[1][k];
        cuenta.Ms = MejorMilisegundos([&] {
            // The shipped rows are grouped before the join, so a line with several shipments would
            // still come out once and its amount would not be counted twice. The left join keeps
            // lines with nothing shipped, and COALESCE turns their missing sum into 0.
            const TSqlResult r = c.Execute(
                "SELECT L.*, P.SuPedido, P.Cambio, C.Nombre, AG.Nombre, R.Nombre, T.Nombre, M.Decimales, "
                "COALESCE(S.Enviada, 0) FROM LPEDIDO L JOIN PEDIDO P ON P.NumeroRegistro = L.NumeroRegistro "
                "LEFT JOIN CLIENTE C ON C.Codigo = L.CodigoCliente LEFT JOIN AGENTE AG ON AG.Codigo = P.CodigoAgente "
                "LEFT JOIN RESPCTA R ON R.Codigo = P.CodigoResponsableCuenta "
                "LEFT JOIN TRANSPRT T ON T.Codigo = P.CodigoTransporte LEFT JOIN MONEDA M ON M.Codigo = P.CodigoMoneda "
                "LEFT JOIN (SELECT NumeroRegistro, LineaRegistro, SUM(Cantidad) AS Enviada FROM LALBARAN "
                "GROUP BY NumeroRegistro, LineaRegistro) S ON S.NumeroRegistro = L.NumeroRegistro "
                "AND S.LineaRegistro = L.Linea WHERE L.Fecha >= ? AND L.Fecha <= ? AND L.Estado IN (?, ?) "
                "ORDER BY " + QLatin1String(kClasificaciones[k].second),
                {QDateTime(QDate(2026, 1, 1), QTime(0, 0)), QDateTime(QDate(2026, 12, 31), QTime(0, 0)), "Previsto",
                 "Pendiente"});
            BenchCheck(r.ok, qPrintable("líneas: " + r.error));
            // The shipped sum has no alias in the select, so it is found by its place as the last
            // column. Any column added after it would break this.
            const int enviada = int(r.columns.size()) - 1, cambio = r.ColumnIndex("Cambio");
            const int cantidad = r.ColumnIndex("Cantidad"), importe = r.ColumnIndex("Importe");
            cuenta.Lineas = r.rows.size();
            cuenta.Pendiente = cuenta.Importe = 0;
            for (const auto& f : r.rows) {
                // Pending never goes below zero, so an over-shipped line would count as 0 instead
                // of lowering the total. Here it gives 4 - 0 = 4 or 4 - 1 = 3.
                cuenta.Pendiente += std::max(0.0, f[cantidad].toDouble() - f[enviada].toDouble());
                // The line amount is in the order's currency and is multiplied by the order's
                // rate: 10 * 2 = 20.
                cuenta.Importe += f[importe].toDouble() * f[cambio].toDouble();
            }
        });
        total += cuenta.Ms;
    }
    return total;
}

void MedirListado(const TSqlConnectionParams& base, const char* motor)
{
    // The last function stands for a step this bench does not need, and so returns zero time.
    bench::TCaminos caminos{"bclped", "los dos caminos no dan lo mismo", PrepararListado, ListadoPrograma,
                            ListadoDesnudo, [](TSqlConnection&) { return 0.0; }};
    bench::MedirCaminos(base, caminos);
    for (int k = 0; k < kNumeroClasificaciones; ++k) {
        // Row 0 is the program and row 1 the bare read; both must pass the same three checks.
        for (const auto& camino : g_listado) {
            const TCuentaListado& c = camino[k];
            BenchCheckCount(c.Lineas, qint64(kPedidos) * kLineasPedido, "líneas");
            // Each order leaves 5 * 4 + 5 * 3 = 35 units pending, which is 35,000 for 1,000
            // orders.
            BenchCheck(std::abs(c.Pendiente - kPedidos * (5 * 4 + 5 * 3)) < 1e-6, "cantidad pendiente");
            // Ten lines of 20 in the base currency make 200 per order, or 200,000 for 1,000
            // orders.
            BenchCheck(std::abs(c.Importe - kPedidos * kLineasPedido * 20.0) < 0.005, "importe en moneda base");
        }
        std::printf("%s: listado de pedidos de %d líneas valorado en moneda base, %s: programa %.1f ms, "
                    "lectura desnuda %.1f ms, %.2fx\n",
                    motor, kPedidos * kLineasPedido, kClasificaciones[k].first, g_listado[0][k].Ms, g_listado[1][k].Ms,
                    g_listado[0][k].Ms / g_listado[1][k].Ms);
    }
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    // The registration comes first, before any database work starts in the call below.
    RegistrarObjetosServidorAlmacen();
    return bench::EjecutarBenchFacturacion(argc, argv, kPedidos, MedirListado);
}
