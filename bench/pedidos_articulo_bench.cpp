// The grid of the order entry by article: one customer with 5,000 order lines of one article
// (spread over 500 orders, half of them partly shipped by two delivery-note lines each, a tenth
// of them over-shipped), loaded with their references and shipped and pending quantities,
// against the bare select of the same lines with their grouped shipped sums, in the same run, on
// SQLite and, when TARVELO_TEST_PG_HOST is set, PostgreSQL. Both roads are checked: the row
// count and the pending sum.
#include "FacturacionBench.h"
#include "sales/orders/PedidosPorArticulo.h"
#include "sales/orders/TMDPedidos.h"
#include "stock/ObjetosServidorAlmacen.h"

namespace
{
using bench::Ejecutar;

int kLineas = 5000;
constexpr int kLineasPorPedido = 10;

struct TCuentaArticulo
{
    qint64 Lineas = 0;
    double Pendiente = 0;
};
TCuentaArticulo g_cuentaArticulo[2];

// Line i: quantity 4; even lines shipped 1 + 1, every tenth shipped 3 + 3 (over-shipped).
double EnviadoLinea(int i) { return i % 10 == 0 ? 6 : i % 2 == 0 ? 2 : 0; }

void PrepararArticulo(TSqlConnection& c)
{
    bench::CrearTablas(c, {"PARAGENE", "PARAFACT", "MONEDA", "CLIENTE", "ARTICULO", "SERIE", "PEDIDO", "LPEDIDO",
                           "ALBARAN", "LALBARAN"});
    Ejecutar(c, "INSERT INTO PARAGENE (IdRegistro, CodigoMonedaBase) VALUES (1, 1)");
    Ejecutar(c, "INSERT INTO PARAFACT (IdRegistro, Series) VALUES (1, 'NO')");
    Ejecutar(c, "INSERT INTO MONEDA (Codigo, Descripcion, Abreviatura, Cambio, Decimales) VALUES (1, 'Euro', 'EUR', 1, 2)");
    Ejecutar(c, "INSERT INTO CLIENTE (Codigo, Nombre) VALUES (1, 'Cliente'), (2, 'Otro')");
    Ejecutar(c, "INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('A', 'Pieza'), ('B', 'Otra')");
    BenchCheck(c.BeginTransaction(), "carga");
    int albaran = 0;
    for (int desde = 1; desde <= kLineas; desde += 500) {
        QStringList p, l, a;
        for (int i = desde; i < desde + 500 && i <= kLineas; ++i) {
            const int pedido = 1 + (i - 1) / kLineasPorPedido;
            const int linea = 1 + (i - 1) % kLineasPorPedido;
            if (linea == 1)
                p << QStringLiteral("(%1, '2026-03-10 00:00:00', 1, 1, 1, 'Pendiente', 'REF-%1')").arg(pedido);
            l << QStringLiteral("(%1, %2, '2026-03-10 00:00:00', 1, 'A', 4, 2.5, 10, 'Pendiente', '2026-04-%3 00:00:00')")
                     .arg(pedido)
                     .arg(linea)
                     .arg(1 + i % 28, 2, 10, QLatin1Char('0'));
            const double enviado = EnviadoLinea(i);
            if (enviado > 0)
                for (int k = 0; k < 2; ++k)
                    a << QStringLiteral("(%1, 1, 'A', %2, %3, %4)").arg(++albaran).arg(enviado / 2).arg(pedido).arg(linea);
        }
        if (!p.isEmpty())
            Ejecutar(c, "INSERT INTO PEDIDO (NumeroRegistro, Fecha, CodigoCliente, CodigoMoneda, Cambio, Estado, SuPedido) "
                        "VALUES " +
                            p.join(','));
        Ejecutar(c, "INSERT INTO LPEDIDO (NumeroRegistro, Linea, Fecha, CodigoCliente, CodigoArticulo, Cantidad, Precio, "
                    "Importe, Estado, FechaEntrega) VALUES " +
                        l.join(','));
        Ejecutar(c, "INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Cantidad, NumeroRegistro, LineaRegistro) "
                    "VALUES " +
                        a.join(','));
    }
    // Lines of another article and of another customer, which the grid leaves out.
    Ejecutar(c, "INSERT INTO PEDIDO (NumeroRegistro, Fecha, CodigoCliente, Estado) VALUES (99999, '2026-03-10', 2, 'Pendiente')");
    Ejecutar(c, "INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoCliente, CodigoArticulo, Cantidad, Estado) VALUES "
                "(99999, 1, 2, 'A', 9, 'Pendiente'), (1, 99, 1, 'B', 9, 'Pendiente')");
    BenchCheck(c.Commit(), "carga");
}

double GridPrograma(TXOQDatabase& db)
{
    TMDFacturacion facturacion(nullptr, &db);
    TMDPedidos pedidos(&db, facturacion);
    TPedidosPorArticulo servicio(&db, facturacion, pedidos);
    const TFiltroPedidosArticulo filtro{QStringLiteral("A"), 1};
    TCuentaArticulo& cuenta = g_cuentaArticulo[0];
    return MejorMilisegundos([&] {
        const QList<QVariantMap> filas = servicio.Lineas(filtro);
        cuenta.Lineas = filas.size();
        cuenta.Pendiente = 0;
        for (const QVariantMap& f : filas)
            cuenta.Pendiente += f.value(QStringLiteral("CantidadPendiente")).toDouble();
    });
}

// The same lines by hand: joined to their headers and to their grouped shipped sums.
double GridDesnudo(TSqlConnection& c)
{
    TCuentaArticulo& cuenta = g_cuentaArticulo[1];
    return MejorMilisegundos([&] {
        const TSqlResult r = c.Execute(
            "SELECT L.*, P.SuPedido, COALESCE(S.Enviada, 0) FROM LPEDIDO L "
            "LEFT JOIN PEDIDO P ON P.NumeroRegistro = L.NumeroRegistro "
            "LEFT JOIN (SELECT NumeroRegistro, LineaRegistro, SUM(Cantidad) AS Enviada FROM LALBARAN "
            "GROUP BY NumeroRegistro, LineaRegistro) S ON S.NumeroRegistro = L.NumeroRegistro "
            "AND S.LineaRegistro = L.Linea WHERE L.CodigoArticulo = ? AND L.CodigoCliente = ? AND L.Estado = ? "
            "ORDER BY L.FechaEntrega, L.NumeroRegistro, L.Linea",
            {"A", 1, "Pendiente"});
        BenchCheck(r.ok, qPrintable("líneas: " + r.error));
        const int enviada = int(r.columns.size()) - 1;
        int cantidad = 0;
        for (int i = 0; i < r.columns.size(); ++i)
            if (r.columns[i].name.compare("Cantidad", Qt::CaseInsensitive) == 0)
                cantidad = i;
        cuenta.Lineas = r.rows.size();
        cuenta.Pendiente = 0;
        for (const auto& f : r.rows) {
            const double q = f[cantidad].toDouble(), e = f[enviada].toDouble();
            cuenta.Pendiente += e > q ? 0 : q - e;
        }
    });
}

void MedirArticulo(const TSqlConnectionParams& base, const char* motor)
{
    bench::TCaminos caminos{"bcpart", "los dos caminos no dan lo mismo", PrepararArticulo, GridPrograma, GridDesnudo,
                            [](TSqlConnection&) { return 0.0; }};
    const bench::TMedidaCaminos m = bench::MedirCaminos(base, caminos);
    // Pending per line: 4 unshipped, 2 when shipped 2, none when over-shipped.
    double esperado = 0;
    for (int i = 1; i <= kLineas; ++i)
        esperado += EnviadoLinea(i) > 4 ? 0 : 4 - EnviadoLinea(i);
    for (const TCuentaArticulo& c : g_cuentaArticulo) {
        BenchCheckCount(c.Lineas, kLineas, "líneas del artículo");
        BenchCheck(std::abs(c.Pendiente - esperado) < 1e-6, "cantidad pendiente");
    }
    std::printf("%s: rejilla de %d líneas de un artículo: programa %.1f ms, lectura desnuda %.1f ms, %.2fx\n", motor,
                kLineas, m.Ms[0], m.Ms[1], m.Ms[0] / m.Ms[1]);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    RegistrarObjetosServidorAlmacen();
    return bench::EjecutarBenchFacturacion(argc, argv, kLineas, MedirArticulo);
}
