// The customer quote listing valued in the base currency by quote with both breakdowns: 1,000
// quotes of 10 lines (a rate of 2, half of the lines accepted with an order line taking 3 of
// their 4 units, 50 customers, one agent), the 10,000 lines read with what orders took of each,
// valued and broken down, against the bare set-based select of the same rows with their grouped
// accepted sums in the same run, on SQLite and, when TARVELO_TEST_PG_HOST is set, PostgreSQL.
// Checked on both roads: the line count, the accepted quantity and the amount in the base
// currency; and the program's breakdown by state.
#include "FacturacionBench.h"
#include "sales/quotes/ListadoOfertas.h"

namespace
{
using bench::Ejecutar;

// Not a constant, since the argument can replace it. The loader and the expected totals both read
// it at run time, so they stay in step with any count.
int kOfertas = 1000; // or the first argument
// Must stay even: lines with an even number are accepted, and the checks expect exactly half of
// all lines to be so.
constexpr int kLineasOferta = 10;
constexpr int kClientesOfertas = 50;

// What one road found: the figures of its last round, with its best time. Desglose is filled only
// by the program's road.
struct TCuentaOfertas
{
    qint64 Lineas = 0;
    double Aceptada = 0, Importe = 0, Ms = 0;
    TDesgloseOfertas Desglose;
};
// Index 0 is the program, 1 the bare select. The measured functions return only their time, so
// they leave their figures here for MedirOfertas to check; each engine's run overwrites them.
TCuentaOfertas g_ofertas[2];

// Loads rows whose totals can be worked out by hand: each line is 4 × 2.5 = 10 in the quote's
// currency, so 20 at its rate of 2.
void PrepararOfertas(TSqlConnection& c)
{
    bench::CrearTablas(c, {"PARAGENE", "PARAFACT", "MONEDA", "CLIENTE", "ARTICULO", "AGENTE", "OFERTA", "LOFERTA",
                           "MOTDENOF", "PEDIDO", "LPEDIDO"});
    Ejecutar(c, "INSERT INTO PARAGENE (IdRegistro, CodigoMonedaBase, TipoCambioInvertido) VALUES (1, 1, 'NO')");
    Ejecutar(c, "INSERT INTO MONEDA (Codigo, Descripcion, Abreviatura, Cambio, Decimales) VALUES (1, 'Euro', 'EUR', 1, 2)");
    Ejecutar(c, "INSERT INTO AGENTE (Codigo, Nombre) VALUES (1, 'Agente')");
    Ejecutar(c, "INSERT INTO MOTDENOF (Codigo, Descripcion) VALUES (1, 'Precio'), (2, 'Plazo')");
    QStringList clientes;
    for (int i = 1; i <= kClientesOfertas; ++i)
        clientes << QStringLiteral("(%1, 'Cliente %1')").arg(i);
    Ejecutar(c, "INSERT INTO CLIENTE (Codigo, Nombre) VALUES " + clientes.join(','));
    BenchCheck(c.BeginTransaction(), "carga");
    constexpr int kBloque = 100;
    // Each block sends up to 100 quotes, their 1,000 lines and 500 order lines as three multi-row
    // inserts; the inner bound cuts the last block short when the count is no multiple of 100.
    for (int desde = 1; desde <= kOfertas; desde += kBloque) {
        QStringList o, l, p;
        for (int n = desde; n < desde + kBloque && n <= kOfertas; ++n) {
            // Stays within the codes 1 to 50 inserted above: quote 49 goes to customer 50, quote
            // 50 to customer 1.
            const int cliente = 1 + n % kClientesOfertas;
            // The quote carries a rate of 2 while its currency's own row says 1, so a valuation
            // using the wrong one would miss the expected amount.
            o << QStringLiteral("(%1, '2026-03-10 00:00:00', '2026-03-01 00:00:00', %2, 1, 1, 2, 'Ofertada')")
                     .arg(n)
                     .arg(cliente);
            for (int i = 1; i <= kLineasOferta; ++i) {
                const bool aceptada = i % 2 == 0;
                // The reason code 0 matches no row of MOTDENOF, which is why the bare select needs
                // an outer join there.
                l << QStringLiteral("(%1, %2, '2026-03-10 00:00:00', %3, 'A%2', 4, 2.5, 10, '%4', 0, "
                                    "'2026-04-01 00:00:00')")
                         .arg(n)
                         .arg(i)
                         .arg(cliente)
                         .arg(aceptada ? QStringLiteral("Aceptada") : QStringLiteral("Ofertada"));
                // One order line per accepted line, numbered like it, taking 3 units; offered
                // lines get none and must come out with zero accepted.
                if (aceptada)
                    p << QStringLiteral("(%1, %2, 'A%2', 3, 'Pendiente', %1, %2)").arg(n).arg(i);
            }
        }
        Ejecutar(c, "INSERT INTO OFERTA (NumeroOferta, FechaOferta, FechaSolicitud, CodigoCliente, CodigoAgente, "
                    "CodigoMoneda, Cambio, EstadoGlobal) VALUES " +
                        o.join(','));
        Ejecutar(c, "INSERT INTO LOFERTA (NumeroOferta, Linea, FechaOferta, CodigoCliente, CodigoArticulo, Cantidad, "
                    "Precio, Importe, Estado, CodigoMotivoDenegacion, FechaEntrega) VALUES " +
                        l.join(','));
        Ejecutar(c, "INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoArticulo, Cantidad, Estado, NumeroOferta, "
                    "LineaOferta) VALUES " +
                        p.join(','));
    }
    BenchCheck(c.Commit(), "carga");
    // Gives the query planner statistics on the freshly loaded tables before either road is timed.
    Ejecutar(c, "ANALYZE");
}

// Ranges wide enough to let every loaded line through, so the expected count is simply quotes ×
// 10.
ParametrosListadoOfertas OpcionesOfertasBench()
{
    ParametrosListadoOfertas p;
    p.DesdeFechaOferta = p.DesdeFechaSolicitud = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
    p.HastaFechaOferta = p.HastaFechaSolicitud = p.HastaFechaEntrega = QDateTime(QDate(2026, 12, 31), QTime(0, 0));
    // Sorts after the loaded article codes, A1 to A10, and so leaves the upper end open.
    p.HastaArticulo = QString(30, QLatin1Char('z'));
    p.Aceptadas = p.Denegadas = true;
    p.Valoracion = QStringLiteral("EnMonedaBase");
    p.Motivos = {{1, QStringLiteral("Precio")}, {2, QStringLiteral("Plazo")}};
    return p;
}

double OfertasPrograma(TXOQDatabase& db)
{
    TCuentaOfertas& cuenta = g_ofertas[0];
    cuenta.Ms = MejorMilisegundos([&] {
        QString error;
        const ParametrosListadoOfertas p = OpcionesOfertasBench();
        const auto lineas = LineasListadoOfertas(db.Conexion(), p, nullptr, error);
        BenchCheck(error.isEmpty(), qPrintable("listado: " + error));
        cuenta.Desglose = DesgloseListadoOfertas(lineas, p);
        cuenta.Lineas = lineas.size();
        // The totals restart inside the timed function; otherwise repeated rounds would pile up in
        // them.
        cuenta.Aceptada = cuenta.Importe = 0;
        for (const auto& l : lineas) {
            cuenta.Aceptada += l.CantidadAceptada;
            cuenta.Importe += l.ImporteLinea.toDouble();
        }
    });
    return cuenta.Ms;
}

// The same rows by hand: the lines with their quote, names and grouped accepted sums, in
// quote order.
double OfertasDesnudo(TSqlConnection& c)
{
    TCuentaOfertas& cuenta = g_ofertas[1];
    cuenta.Ms = MejorMilisegundos([&] {
        // Order lines are summed per quote line before the join, so a line taken by several orders
        // would still give one row. COALESCE turns the missing sum of an offered line into 0.
        const TSqlResult r = c.Execute(
            "SELECT L.*, O.Cambio, O.Nombre, C.Nombre, AG.Nombre, M.Descripcion, COALESCE(P.Aceptada, 0) "
            "FROM LOFERTA L JOIN OFERTA O ON O.NumeroOferta = L.NumeroOferta "
            "LEFT JOIN CLIENTE C ON C.Codigo = L.CodigoCliente LEFT JOIN AGENTE AG ON AG.Codigo = O.CodigoAgente "
            "LEFT JOIN MOTDENOF M ON M.Codigo = L.CodigoMotivoDenegacion "
            "LEFT JOIN (SELECT NumeroOferta, LineaOferta, SUM(Cantidad) AS Aceptada FROM LPEDIDO "
            "GROUP BY NumeroOferta, LineaOferta) P ON P.NumeroOferta = L.NumeroOferta AND P.LineaOferta = L.Linea "
            "WHERE L.FechaOferta >= ? AND L.FechaOferta <= ? ORDER BY L.NumeroOferta, L.Linea",
            {QDateTime(QDate(2026, 1, 1), QTime(0, 0)), QDateTime(QDate(2026, 12, 31), QTime(0, 0))});
        BenchCheck(r.ok, qPrintable("líneas: " + r.error));
        // The accepted sum is found by position: it must remain the last column of the select.
        const int aceptada = int(r.columns.size()) - 1, cambio = r.ColumnIndex("Cambio");
        const int importe = r.ColumnIndex("Importe");
        cuenta.Lineas = r.rows.size();
        cuenta.Aceptada = cuenta.Importe = 0;
        for (const auto& f : r.rows) {
            cuenta.Aceptada += f[aceptada].toDouble();
            cuenta.Importe += f[importe].toDouble() * f[cambio].toDouble();
        }
    });
    return cuenta.Ms;
}

void MedirOfertas(const TSqlConnectionParams& base, const char* motor)
{
    // The last function returns zero whatever the data, so the agreement of the two roads rests on
    // the checks below.
    bench::TCaminos caminos{"bclofe", "los dos caminos no dan lo mismo", PrepararOfertas, OfertasPrograma,
                            OfertasDesnudo, [](TSqlConnection&) { return 0.0; }};
    bench::MedirCaminos(base, caminos);
    const qint64 lineas = qint64(kOfertas) * kLineasOferta;
    for (const TCuentaOfertas& c : g_ofertas) {
        BenchCheckCount(c.Lineas, lineas, "líneas");
        // With 1,000 quotes: 5,000 accepted lines × 3 units = 15,000, and 10,000 lines × 20 =
        // 200,000.
        BenchCheck(std::abs(c.Aceptada - lineas / 2 * 3.0) < 1e-6, "cantidad aceptada");
        BenchCheck(std::abs(c.Importe - lineas * 20.0) < 0.005, "importe en moneda base");
    }
    // Accepted lines add 3 × 2.5 at a rate of 2, offered ones their 10 at that rate.
    const auto& estados = g_ofertas[0].Desglose.Estados;
    // The size is tested first, so the indexing is never out of range. Entry 1 holds the offered
    // lines (5,000 × 20 = 100,000) and entry 2 the accepted ones (5,000 × 15 = 75,000): the
    // breakdown counts just the units ordered, so its sum is below the listing's 200,000.
    BenchCheck(estados.size() == 4 && estados[1].Numero == lineas / 2 && estados[2].Numero == lineas / 2 &&
                   std::abs(estados[1].Importe - lineas / 2 * 20.0) < 0.005 &&
                   std::abs(estados[2].Importe - lineas / 2 * 15.0) < 0.005,
               "desglose por situaciones");
    std::printf("%s: listado de ofertas de %lld líneas valorado en moneda base con desgloses: programa %.1f ms, "
                "lectura desnuda %.1f ms, %.2fx\n",
                motor, lineas, g_ofertas[0].Ms, g_ofertas[1].Ms, g_ofertas[0].Ms / g_ofertas[1].Ms);
    // Shows this engine's result at once even when the output is piped and therefore buffered.
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv) { return bench::EjecutarBenchFacturacion(argc, argv, kOfertas, MedirOfertas); }
