// The order-line and order queries: 2,000 orders of 10 lines (half of the lines partly shipped),
// the order-line query over 10,000 of the lines with what was shipped and is pending of each,
// and the order query over the 2,000 orders with their totals, against the bare set-based
// selects of the same rows with their grouped sums in the same run, on SQLite and, when
// TARVELO_TEST_PG_HOST is set, PostgreSQL. Checked on both roads: the row counts, the pending
// quantity and the sum of the order totals. Then the closing of the lines of a tenth of the
// orders (each order one transaction: its lines "Terminado" when shipped, else "Anulado", and
// its state), against the bare statements of the same transactions (an order's lines by one
// UPDATE, its state by another).
#include "BenchSesion.h"
#include "FacturacionBench.h"
#include "sales/orders/ConsultaPedidos.h"
#include "stock/ObjetosServidorAlmacen.h"

#include <QElapsedTimer>

namespace
{
using bench::Ejecutar;

// Not constexpr like its neighbours; main hands it to the runner together with argc and argv. It
// has to stay at or above kPedidosLineas, because the order-line check expects orders 1 to 1,000
// to exist.
int kPedidos = 2000;
constexpr int kLineasPedido = 10;
constexpr int kPedidosLineas = 1000; // the orders of the order-line query: 10,000 lines

// What one road read and how long each of its two queries took. The counts and sums are checked in
// MedirConsultas, and the times are kept apart there because the two queries are printed
// separately.
struct TCuenta
{
    qint64 Lineas = 0, Pedidos = 0;
    double Pendiente = 0, Total = 0;
    double MsLineas = 0, MsPedidos = 0;
};
// Index 0 is the program's road and 1 the bare one. The next engine measured overwrites both.
TCuenta g_cuenta[2];

// Loads the data for both the query and the closing benchmarks. Each line is 4 units at 2.5,
// amount 10, and each even line has 1 unit shipped, so an order is worth 100 and has 5 * 4 + 5 * 3
// = 35 units pending. The expected values further down depend on these figures.
void PrepararConsultas(TSqlConnection& c)
{
    bench::CrearTablas(c, {"PARAGENE", "PARAFACT", "MONEDA", "CLIENTE", "ARTICULO", "SERIE", "PEDIDO", "LPEDIDO",
                           "ALBARAN", "LALBARAN", "LPEDIDOC"});
    Ejecutar(c, "INSERT INTO PARAGENE (IdRegistro, CodigoMonedaBase) VALUES (1, 1)");
    Ejecutar(c, "INSERT INTO PARAFACT (IdRegistro, Series) VALUES (1, 'NO')");
    Ejecutar(c, "INSERT INTO MONEDA (Codigo, Descripcion, Abreviatura, Cambio, Decimales) VALUES (1, 'Euro', 'EUR', 1, 2)");
    Ejecutar(c, "INSERT INTO CLIENTE (Codigo, Nombre) VALUES (1, 'Cliente')");
    BenchCheck(c.BeginTransaction(), "carga");
    constexpr int kBloque = 100;
    int albaran = 0;
    for (int desde = 1; desde <= kPedidos; desde += kBloque) {
        QStringList p, l, a;
        // A full block gives three INSERTs of 100 orders, 1,000 lines and 500 shipments; the
        // second condition cuts the last block when kPedidos is not a multiple of 100.
        for (int n = desde; n < desde + kBloque && n <= kPedidos; ++n) {
            p << QStringLiteral("(%1, '2026-03-10 00:00:00', 1, 1, 1, 'Pendiente')").arg(n);
            for (int i = 1; i <= kLineasPedido; ++i) {
                l << QStringLiteral("(%1, %2, '2026-03-10 00:00:00', 1, 'A%2', 4, 2.5, 10, 0, 0, 'Pendiente')")
                         .arg(n)
                         .arg(i);
                if (i % 2 == 0)
                    a << QStringLiteral("(%1, 1, 'A%2', 1, %3, %2)").arg(++albaran).arg(i).arg(n);
            }
        }
        Ejecutar(c, "INSERT INTO PEDIDO (NumeroRegistro, Fecha, CodigoCliente, CodigoMoneda, Cambio, Estado) VALUES " +
                        p.join(','));
        Ejecutar(c, "INSERT INTO LPEDIDO (NumeroRegistro, Linea, Fecha, CodigoCliente, CodigoArticulo, Cantidad, "
                    "Precio, Importe, PorcentajeIVA, PorcentajeRgo, Estado) VALUES " +
                        l.join(','));
        Ejecutar(c, "INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Cantidad, NumeroRegistro, "
                    "LineaRegistro) VALUES " +
                        a.join(','));
    }
    BenchCheck(c.Commit(), "carga");
}

// Shared by both roads so that they read the same rows; both ends are inclusive, and the query
// using it must alias LPEDIDO as L.
const QString kCondicionLineas = QStringLiteral("L.NumeroRegistro >= ? AND L.NumeroRegistro <= ?");

double ConsultasPrograma(TXOQDatabase& db)
{
    TSqlConnection& c = db.Conexion();
    TCuenta& cuenta = g_cuenta[0];
    // The measured body covers the SQL, the copy of the rows and their completion, since the
    // program's pending quantity is read from the completed rows.
    cuenta.MsLineas = MejorMilisegundos([&] {
        const TSqlResult r = c.Execute(SqlConsultaLineasPedido({}, kCondicionLineas), {1, kPedidosLineas});
        BenchCheck(r.ok, qPrintable("líneas: " + r.error));
        QStringList campos;
        TFilasPedidos filas(r.rows.begin(), r.rows.end());
        CompletarLineasPedido(campos, filas);
        // Looked up after the completion, which is what leaves the column names in campos.
        const int pendiente = int(campos.indexOf("CantidadPendiente"));
        cuenta.Lineas = filas.size();
        // Zeroed inside the measured body, so that repeating it does not add up the sums of
        // several runs.
        cuenta.Pendiente = 0;
        for (const auto& f : filas)
            cuenta.Pendiente += f[pendiente].toDouble();
    });
    cuenta.MsPedidos = MejorMilisegundos([&] {
        const TSqlResult r = c.Execute(SqlConsultaPedidos({}, QStringLiteral("P.Estado IN (?)")), {"Pendiente"});
        BenchCheck(r.ok, qPrintable("pedidos: " + r.error));
        QStringList campos;
        TFilasPedidos filas(r.rows.begin(), r.rows.end());
        // Takes the same condition and value as the query above, so that the totals belong to the
        // orders just read; an empty return counts as success.
        BenchCheck(CompletarPedidos(c, {{}, QStringLiteral("P.Estado IN (?)"), {"Pendiente"}}, false, false, "EUR",
                                    campos, filas)
                       .isEmpty(),
                   "totales");
        const int total = int(campos.indexOf("TotalPedido"));
        cuenta.Pedidos = filas.size();
        cuenta.Total = 0;
        for (const auto& f : filas)
            cuenta.Total += f[total].toDouble();
    });
    return cuenta.MsLineas + cuenta.MsPedidos;
}

// The same rows by hand: the lines joined to their grouped shipped sums, the orders to their
// grouped line amounts.
double ConsultasDesnudas(TSqlConnection& c)
{
    TCuenta& cuenta = g_cuenta[1];
    cuenta.MsLineas = MejorMilisegundos([&] {
        // Shipments are summed per order line before the join, so several shipments of a line
        // could not multiply its row. Odd lines have none, hence the COALESCE to 0.
        const TSqlResult r = c.Execute(
            "SELECT L.*, C.Nombre, P.SuPedido, P.Nombre, P.Cambio, M.Decimales, COALESCE(S.Enviada, 0) "
            "FROM LPEDIDO L JOIN PEDIDO P ON P.NumeroRegistro = L.NumeroRegistro "
            "LEFT JOIN CLIENTE C ON C.Codigo = L.CodigoCliente LEFT JOIN MONEDA M ON M.Codigo = P.CodigoMoneda "
            "LEFT JOIN (SELECT NumeroRegistro, LineaRegistro, SUM(Cantidad) AS Enviada FROM LALBARAN "
            "GROUP BY NumeroRegistro, LineaRegistro) S ON S.NumeroRegistro = L.NumeroRegistro "
            "AND S.LineaRegistro = L.Linea WHERE " + kCondicionLineas,
            {1, kPedidosLineas});
        BenchCheck(r.ok, qPrintable("líneas: " + r.error));
        // Position of the shipped sum, which the SELECT puts last; the ordered quantity is found
        // by name below.
        const int cantidad = int(r.columns.size()) - 1;
        int columnaCantidad = 0;
        // L.* leaves the position to the table's definition, and PostgreSQL returns unquoted names
        // in lower case, so the search is by name and ignores case.
        for (int i = 0; i < r.columns.size(); ++i)
            if (r.columns[i].name.compare("Cantidad", Qt::CaseInsensitive) == 0)
                columnaCantidad = i;
        cuenta.Lineas = r.rows.size();
        cuenta.Pendiente = 0;
        // Shipping more than was ordered counts as nothing pending, not as a negative that would
        // offset other lines. Here it gives 4 - 0 = 4 or 4 - 1 = 3.
        for (const auto& f : r.rows)
            cuenta.Pendiente += std::max(0.0, f[columnaCantidad].toDouble() - f[cantidad].toDouble());
    });
    cuenta.MsPedidos = MejorMilisegundos([&] {
        const TSqlResult r = c.Execute("SELECT P.*, M.Abreviatura, T.Importe FROM PEDIDO P "
                                       "LEFT JOIN MONEDA M ON M.Codigo = P.CodigoMoneda "
                                       "LEFT JOIN (SELECT NumeroRegistro, SUM(Importe) AS Importe FROM LPEDIDO "
                                       "GROUP BY NumeroRegistro) T ON T.NumeroRegistro = P.NumeroRegistro "
                                       "WHERE P.Estado IN (?) ORDER BY P.NumeroRegistro",
                                       {"Pendiente"});
        BenchCheck(r.ok, qPrintable("pedidos: " + r.error));
        const int importe = int(r.columns.size()) - 1;
        cuenta.Pedidos = r.rows.size();
        cuenta.Total = 0;
        for (const auto& f : r.rows)
            cuenta.Total += f[importe].toDouble();
    });
    return cuenta.MsLineas + cuenta.MsPedidos;
}

void MedirConsultas(const TSqlConnectionParams& base, const char* motor)
{
    // The last function gives 0 for either road because the queries leave nothing in the database
    // to compare; the results are checked from g_cuenta below.
    bench::TCaminos caminos{"bcped", "los dos caminos no dan lo mismo", PrepararConsultas, ConsultasPrograma,
                            ConsultasDesnudas, [](TSqlConnection&) { return 0.0; }};
    // Fills g_cuenta through the two roads, so it has to come before the checks. Its own times are
    // not used, as they join both queries in one figure.
    bench::MedirCaminos(base, caminos);
    for (const TCuenta& c : g_cuenta) {
        BenchCheckCount(c.Lineas, qint64(kPedidosLineas) * kLineasPedido, "líneas");
        BenchCheckCount(c.Pedidos, kPedidos, "pedidos");
        // 1,000 orders * 35 units = 35,000 pending.
        BenchCheck(std::abs(c.Pendiente - kPedidosLineas * (5 * 4 + 5 * 3)) < 1e-6, "cantidad pendiente");
        // 2,000 orders * 10 lines * 10 = 200,000, compared within half a cent because the sum is a
        // double.
        BenchCheck(std::abs(c.Total - kPedidos * kLineasPedido * 10.0) < 0.005, "total de los pedidos");
    }
    std::printf("%s: consulta de %d líneas: programa %.1f ms, lectura desnuda %.1f ms, %.2fx\n", motor,
                kPedidosLineas * kLineasPedido, g_cuenta[0].MsLineas, g_cuenta[1].MsLineas,
                g_cuenta[0].MsLineas / g_cuenta[1].MsLineas);
    std::printf("%s: consulta de %d pedidos de %d líneas: programa %.1f ms, lectura desnuda %.1f ms, %.2fx\n", motor,
                kPedidos, kLineasPedido, g_cuenta[0].MsPedidos, g_cuenta[1].MsPedidos,
                g_cuenta[0].MsPedidos / g_cuenta[1].MsPedidos);
    std::fflush(stdout);
}
// ---- Closing ----

int PedidosCierre() { return std::max(1, kPedidos / 10); }

// -1 means that there is no count, which CierrePrograma keeps when SentenciasBench gives a
// negative number.
qint64 g_sentenciasServidor[2] = {-1, -1};

// Every line of the first tenth of the orders; the even lines had 1 unit shipped.
QVector<TLineaACerrar> LineasCierre()
{
    QVector<TLineaACerrar> lineas;
    // The shipped quantity must agree with what PrepararConsultas loaded, since it decides the
    // closing state: {3, 4, 1.0} is a shipped line, {3, 5, 0.0} one with nothing shipped.
    for (int n = 1; n <= PedidosCierre(); ++n)
        for (int i = 1; i <= kLineasPedido; ++i)
            lineas << TLineaACerrar{n, i, i % 2 == 0 ? 1.0 : 0.0};
    return lineas;
}

// Timed in a single pass, unlike the queries: a second one would find the lines already closed.
// The list of lines is built before the clock starts.
double CierrePrograma(TXOQDatabase& db)
{
    const QVector<TLineaACerrar> lineas = LineasCierre();
    // Counted as a difference: a reset would clear the other benchmarks' counts on the shared server.
    const qint64 antes = SentenciasBench(&db);
    QElapsedTimer reloj;
    reloj.start();
    // Sets the state of one order; a failure goes back as false with its text in error.
    const TResultadoCierre r = CerrarLineasPedido(&db, lineas, [&db](qint64 pedido, QString& error) {
        const TSqlResult u =
            db.Conexion().Execute("UPDATE PEDIDO SET Estado = 'Terminado' WHERE NumeroRegistro = ?", {pedido});
        error = u.error;
        return u.ok;
    });
    // Read before the statement count and the checks, to keep them out of the time.
    const double ms = reloj.nsecsElapsed() / 1e6;
    g_sentenciasServidor[0] = antes < 0 ? -1 : SentenciasBench(&db) - antes;
    BenchCheckCount(r.Cerradas, qint64(PedidosCierre()) * kLineasPedido, "líneas cerradas");
    BenchCheck(r.Fallos.isEmpty(), "cierre sin fallos");
    return ms;
}

// One transaction per order, as on the program's road, so that both pay for the same number of
// commits.
double CierreDesnudo(TSqlConnection& c)
{
    QElapsedTimer reloj;
    reloj.start();
    for (int n = 1; n <= PedidosCierre(); ++n) {
        BenchCheck(c.BeginTransaction(), "transacción");
        // The even lines are the ones with a shipment. The Observaciones text has to match the one
        // ComprobarCierre filters by, or the lines would not be counted.
        Ejecutar(c, "UPDATE LPEDIDO SET Estado = CASE WHEN Linea IN (2, 4, 6, 8, 10) THEN 'Terminado' ELSE 'Anulado' END, "
                    "Observaciones = 'Anulación automática de pedido' WHERE NumeroRegistro = ? AND Linea IN "
                    "(1, 2, 3, 4, 5, 6, 7, 8, 9, 10)",
                 {n});
        Ejecutar(c, "UPDATE PEDIDO SET Estado = 'Terminado' WHERE NumeroRegistro = ?", {n});
        BenchCheck(c.Commit(), "confirmación");
    }
    return reloj.nsecsElapsed() / 1e6;
}

// Sums up the closed state in one number: 1 per cancelled line, 2 per finished line and 1000 per
// finished order. An order closed as expected gives 5 * 1 + 5 * 2 + 1000 = 1015.
double ComprobarCierre(TSqlConnection& c)
{
    const TSqlResult r = c.Execute(
        "SELECT (SELECT SUM(CASE Estado WHEN 'Anulado' THEN 1 WHEN 'Terminado' THEN 2 ELSE 0 END) FROM LPEDIDO "
        "WHERE Observaciones = 'Anulación automática de pedido'), "
        "(SELECT COUNT(*) FROM PEDIDO WHERE Estado = 'Terminado')");
    BenchCheck(r.ok && !r.rows.isEmpty(), "comprobación del cierre");
    return r.rows[0][0].toDouble() + 1000 * r.rows[0][1].toDouble();
}

void MedirCierre(const TSqlConnectionParams& base, const char* motor)
{
    bench::TCaminos caminos{"bcier", "los dos cierres no dejan lo mismo", PrepararConsultas, CierrePrograma,
                            CierreDesnudo, ComprobarCierre};
    const bench::TMedidaCaminos m = bench::MedirCaminos(base, caminos);
    // With 200 orders: 200 * 15 + 1000 * 200 = 203,000.
    BenchCheck(std::abs(m.Total[0] - (PedidosCierre() * (5 * 1 + 5 * 2) + 1000.0 * PedidosCierre())) < 0.005,
               "líneas y pedidos cerrados");
    std::printf("%s: cierre de %d pedidos de %d líneas: programa %.1f ms (%lld sentencias, %lld en el servidor), "
                "desnudo %.1f ms (%lld), %.2fx\n",
                motor, PedidosCierre(), kLineasPedido, m.Ms[0], m.Sentencias[0], g_sentenciasServidor[0], m.Ms[1],
                m.Sentencias[1], m.Ms[0] / m.Ms[1]);
    std::fflush(stdout);
}

// Run for an engine: the queries expect every order still 'Pendiente', and the closing loads its
// own data through PrepararConsultas.
void Medir(const TSqlConnectionParams& base, const char* motor)
{
    MedirConsultas(base, motor);
    MedirCierre(base, motor);
}
} // namespace

int main(int argc, char** argv)
{
    // Done before the runner starts, so the registration is in place when the first base is
    // prepared.
    RegistrarObjetosServidorAlmacen();
    return bench::EjecutarBenchFacturacion(argc, argv, kPedidos, Medir);
}
