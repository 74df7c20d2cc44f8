// Purchase-order totals: 1,000 orders of 10 lines (two VAT rates, a trade discount) totalled by
// the purchasing module's many-orders road (the calculation behind
// fnTelvan_CalculaTotalesPedidoProveedor, its rows read for the whole batch at once), against
// the bare grouped select of their lines by order and rate pair (taxes added in C++) in the same run, on SQLite and, when
// TARVELO_TEST_PG_HOST is set, PostgreSQL. Checked on both roads: the number of orders and the
// sum of TotalPedido.
#include "FacturacionBench.h"
#include "purchasing/orders/TMDCompras.h"

#include <cmath>

namespace
{
using bench::Ejecutar;

int kPedidos = 1000;
constexpr int kLineasPedido = 10;

struct TCuenta
{
    qint64 Pedidos = 0;
    double Total = 0;
};
TCuenta g_cuenta[2];

void PrepararTotales(TSqlConnection& c)
{
    bench::CrearTablas(c, {"PARAGENE", "MONEDA", "PROVEEDR", "PEDIDOC", "LPEDIDOC"});
    Ejecutar(c, "INSERT INTO PARAGENE (IdRegistro, CodigoMonedaBase) VALUES (1, 1)");
    Ejecutar(c, "INSERT INTO MONEDA (Codigo, Descripcion, Abreviatura, Cambio, Decimales) VALUES (1, 'Euro', 'EUR', 1, 2)");
    Ejecutar(c, "INSERT INTO PROVEEDR (Codigo, Nombre) VALUES (30, 'Proveedor')");
    BenchCheck(c.BeginTransaction(), "carga");
    constexpr int kBloque = 100;
    for (int desde = 1; desde <= kPedidos; desde += kBloque) {
        QStringList p, l;
        for (int n = desde; n < desde + kBloque && n <= kPedidos; ++n) {
            p << QStringLiteral("(%1, '2026-03-10 00:00:00', 30, 1, 1, 10, 'Pendiente')").arg(n);
            for (int i = 1; i <= kLineasPedido; ++i)
                l << QStringLiteral("(%1, %2, 30, 'A%2', 2, 5, 10, %3, 0, 'Pendiente')").arg(n).arg(i).arg(i <= 5 ? 21 : 10);
        }
        Ejecutar(c, "INSERT INTO PEDIDOC (NumeroPedido, Fecha, CodigoProveedor, CodigoMoneda, Cambio, DtoComercial, "
                    "Estado) VALUES " + p.join(','));
        Ejecutar(c, "INSERT INTO LPEDIDOC (NumeroPedido, Linea, CodigoProveedor, CodigoArticulo, Cantidad, Precio, "
                    "Importe, PorcentajeIVA, PorcentajeRgo, Estado) VALUES " + l.join(','));
    }
    BenchCheck(c.Commit(), "carga");
}

// The purchasing module's totals of the whole batch: its headers and lines in two statements,
// each order through the one purchase totals calculation.
double TotalesPrograma(TXOQDatabase& db)
{
    TMDCompras compras(&db);
    return MejorMilisegundos([&] {
        TTotalesPedidosC r;
        QString error;
        BenchCheck(compras.CalculaTotalesPedidos(QStringLiteral("P.NumeroPedido BETWEEN ? AND ?"), {1, kPedidos}, {}, r,
                                                 error),
                   qPrintable("totales: " + error));
        BenchCheck(r.Errores.isEmpty(), "pedidos sin totales");
        TCuenta& c = g_cuenta[0];
        c = {r.Totales.size(), 0};
        for (const TTotalesPedidoC& t : r.Totales)
            c.Total += t.TotalPedido.ADouble();
    });
}

// The lines summed by order and rate pair, discounted and taxed here.
double TotalesDesnudos(TSqlConnection& c)
{
    return MejorMilisegundos([&] {
        const TSqlResult r = c.Execute(
            "SELECT L.NumeroPedido, L.PorcentajeIVA, L.PorcentajeRgo, SUM(L.Importe), MAX(P.DtoComercial) "
            "FROM LPEDIDOC L JOIN PEDIDOC P ON P.NumeroPedido = L.NumeroPedido "
            "GROUP BY L.NumeroPedido, L.PorcentajeIVA, L.PorcentajeRgo ORDER BY L.NumeroPedido");
        BenchCheck(r.ok, qPrintable("líneas: " + r.error));
        TCuenta& cuenta = g_cuenta[1];
        cuenta = {0, 0};
        qint64 anterior = -1;
        for (const auto& f : r.rows) {
            if (f[0].toLongLong() != anterior)
                ++cuenta.Pedidos, anterior = f[0].toLongLong();
            const double base = f[3].toDouble() - std::round(f[3].toDouble() * f[4].toDouble()) / 100;
            cuenta.Total += base + std::round(base * (f[1].toDouble() + f[2].toDouble())) / 100;
        }
    });
}

void MedirTotales(const TSqlConnectionParams& base, const char* motor)
{
    bench::TCaminos caminos{"bcomp", "los dos caminos no dan lo mismo", PrepararTotales, TotalesPrograma,
                            TotalesDesnudos, [](TSqlConnection&) { return 0.0; }};
    const bench::TMedidaCaminos m = bench::MedirCaminos(base, caminos);
    BenchCheckCount(g_cuenta[0].Pedidos, kPedidos, "pedidos totalizados");
    BenchCheckCount(g_cuenta[1].Pedidos, kPedidos, "pedidos de la lectura desnuda");
    BenchCheck(std::abs(g_cuenta[0].Total - g_cuenta[1].Total) < 0.005, "los totales no coinciden");
    // Each order: 50 at 21 % and 50 at 10 %, less 10 %: 45 + 9.45 + 45 + 4.5.
    BenchCheck(std::abs(g_cuenta[0].Total - kPedidos * 103.95) < 0.01, "total esperado");
    std::printf("%s: totales de %d pedidos de %d líneas: módulo %.1f ms (%lld sentencias), select agrupado "
                "%.1f ms (%lld), %.2fx (suma de TotalPedido %.2f)\n",
                motor, kPedidos, kLineasPedido, m.Ms[0], m.Sentencias[0], m.Ms[1], m.Sentencias[1], m.Ms[0] / m.Ms[1],
                g_cuenta[0].Total);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    RegistrarObjetosServidorCompras();
    return bench::EjecutarBenchFacturacion(argc, argv, kPedidos, MedirTotales);
}
