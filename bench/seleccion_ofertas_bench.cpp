// The choice of quote lines for an order: loading a customer with 500 quotes of 20 lines (a
// fifth of the lines partly in orders) into the selection, against the bare statements that
// read the same quotes, lines and quantities in orders, on SQLite and, when TARVELO_TEST_PG_HOST
// is set, PostgreSQL. Checked on both roads: 500 quotes, 10,000 lines, the sum of the quoted
// quantities and of the quantities in orders.
#include "FacturacionBench.h"
#include "sales/orders/SeleccionOfertas.h"
#include "stock/TMDAlmacen.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <cmath>

namespace
{
using bench::Ejecutar;

int kOfertas = 500;
constexpr int kLineasOferta = 20;

struct TCifrasCarga
{
    qint64 Ofertas = 0, Lineas = 0;
    double Cantidad = 0, Aceptada = 0;
};
TCifrasCarga g_cifras[2];

// Customer 5's quotes 1..kOfertas, all offered, and as many of customer 6; every fifth line of
// customer 5 has two order lines of 1 unit.
void Preparar(TSqlConnection& c)
{
    bench::CrearTablas(c, {"PARAGENE", "MONEDA", "CLIENTE", "ARTICULO", "PEDIDO", "LPEDIDO", "OFERTA", "LOFERTA"});
    Ejecutar(c, "INSERT INTO CLIENTE (Codigo, Nombre) VALUES (5, 'Cliente'), (6, 'Otro')");
    BenchCheck(c.BeginTransaction(), "carga");
    int pedido = 0;
    for (int n = 1; n <= 2 * kOfertas; ++n) {
        const int cliente = n <= kOfertas ? 5 : 6;
        Ejecutar(c, "INSERT INTO OFERTA (NumeroOferta, FechaOferta, CodigoCliente, SuReferencia, EstadoGlobal) "
                    "VALUES (?, '2026-03-01', ?, 'REF', 'Ofertada')",
                 {n, cliente});
        QStringList lineas, pedidos;
        for (int l = 1; l <= kLineasOferta; ++l) {
            lineas << QStringLiteral("(%1, %2, %3, 'A', 'Linea', %4, 'Ofertada')").arg(n).arg(l).arg(cliente).arg(l);
            if (cliente == 5 && l % 5 == 0) {
                ++pedido;
                pedidos << QStringLiteral("(%1, 1, 'A', 1, 'Pendiente', %2, %3), (%1, 2, 'A', 1, 'Pendiente', %2, %3)")
                               .arg(pedido)
                               .arg(n)
                               .arg(l);
            }
        }
        Ejecutar(c, "INSERT INTO LOFERTA (NumeroOferta, Linea, CodigoCliente, CodigoArticulo, Descripcion, Cantidad, "
                    "Estado) VALUES " +
                        lineas.join(','));
        if (!pedidos.isEmpty())
            Ejecutar(c, "INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoArticulo, Cantidad, Estado, NumeroOferta, "
                        "LineaOferta) VALUES " +
                            pedidos.join(','));
    }
    BenchCheck(c.Commit(), "carga");
}

double Programa(TXOQDatabase& db)
{
    TMDAlmacen almacen(nullptr, &db);
    TSeleccionOfertas seleccion(&db, almacen);
    return MejorMilisegundos([&] {
        BenchCheck(seleccion.Cargar(5), "carga de la selección");
        TCifrasCarga& r = g_cifras[0];
        r = {};
        r.Ofertas = seleccion.Ofertas().size();
        r.Lineas = seleccion.Lineas().size();
        for (const TLineaSeleccionOferta& l : seleccion.Lineas()) {
            r.Cantidad += l.Cantidad;
            r.Aceptada += l.CantidadAceptada;
        }
    }, 5);
}

// The same rows by hand: the quotes, their lines and the order lines of the customer's quotes,
// added up per quote line in C++.
double Desnudo(TSqlConnection& c)
{
    return MejorMilisegundos([&] {
        const TSqlResult o = c.Execute("SELECT * FROM OFERTA WHERE EstadoGlobal = 'Ofertada' AND CodigoCliente = ? "
                                       "ORDER BY NumeroOferta, FechaOferta",
                                       {5});
        const TSqlResult l = c.Execute("SELECT L.NumeroOferta, L.Linea, L.CodigoArticulo, L.Descripcion, L.Cantidad, "
                                       "L.FechaEntrega, L.Estado FROM LOFERTA L JOIN OFERTA O ON O.NumeroOferta = "
                                       "L.NumeroOferta WHERE O.EstadoGlobal = 'Ofertada' AND O.CodigoCliente = ? AND "
                                       "L.Estado = 'Ofertada' ORDER BY L.NumeroOferta, L.Linea",
                                       {5});
        const TSqlResult p = c.Execute("SELECT P.NumeroOferta, P.LineaOferta, P.Cantidad FROM LPEDIDO P JOIN OFERTA O "
                                       "ON O.NumeroOferta = P.NumeroOferta WHERE O.CodigoCliente = ?",
                                       {5});
        BenchCheck(o.ok && l.ok && p.ok, "lectura desnuda");
        QHash<qint64, double> aceptada;
        for (const auto& f : p.rows)
            aceptada[f[0].toLongLong() * 100000 + f[1].toLongLong()] += f[2].toDouble();
        TCifrasCarga& r = g_cifras[1];
        r = {};
        r.Ofertas = o.rows.size();
        r.Lineas = l.rows.size();
        for (const auto& f : l.rows) {
            r.Cantidad += f[4].toDouble();
            r.Aceptada += aceptada.value(f[0].toLongLong() * 100000 + f[1].toLongLong());
        }
    }, 5);
}

void Medir(const TSqlConnectionParams& base, const char* motor)
{
    bench::TCaminos caminos{"bofer", "la selección no da las mismas líneas", Preparar, Programa, Desnudo,
                            [](TSqlConnection&) { return 0.0; }};
    const bench::TMedidaCaminos m = bench::MedirCaminos(base, caminos);
    for (const TCifrasCarga& r : g_cifras) {
        BenchCheckCount(r.Ofertas, kOfertas, "ofertas");
        BenchCheckCount(r.Lineas, qint64(kOfertas) * kLineasOferta, "líneas");
        BenchCheck(std::abs(r.Cantidad - kOfertas * 210.0) < 1e-6, "cantidad ofertada");
        BenchCheck(std::abs(r.Aceptada - kOfertas * 8.0) < 1e-6, "cantidad en pedidos");
    }
    std::printf("%s: selección de %d ofertas de %d líneas: programa %.1f ms, sentencias desnudas %.1f ms, %.2fx\n",
                motor, kOfertas, kLineasOferta, m.Ms[0], m.Ms[1], m.Ms[0] / m.Ms[1]);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    return bench::EjecutarBenchFacturacion(argc, argv, kOfertas, Medir);
}
