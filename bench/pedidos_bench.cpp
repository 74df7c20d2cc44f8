// Customer orders: promotions applied to an order of 300 lines with 30 promotions filtered by
// customer and article, and the totals of a web basket of 1,000 lines, each against the bare
// reads and writes that give the same result, on SQLite and, when TARVELO_TEST_PG_HOST is set,
// PostgreSQL. Checked on both roads: the lines numbered 1..300, each line's promotion code, the
// sum of the line amounts; the basket's total equal to a plain sum by rate.
#include "FacturacionBench.h"
#include "sales/orders/PedidosWeb.h"
#include "sales/orders/PromocionesPedido.h"
#include "stock/TMDAlmacen.h"

#include <QDir>
#include <QFile>
#include <QMap>

#include <cmath>

namespace
{
using bench::Ejecutar;
using bench::Numero;

int kLineas = 300;
constexpr int kPromociones = 30;
constexpr int kLineasCesta = 1000;

// The program's tables, those of the sales area's file among them.
QString Articulo(int k) { return QStringLiteral("A%1").arg(k); }

// Customer 5's order 1 of kLineas lines (articles A1..A30 in turn, 4 units at 10); promotion k
// takes article Ak from customers 1..10 with a discount of k tenths of a percent; ten further
// promotions of other customers never apply.
void PrepararPedido(TSqlConnection& c)
{
    bench::CrearTablas(c, {"PARAGENE", "PARAFACT", "MONEDA", "CLIENTE", "ARTICULO", "PEDIDO", "LPEDIDO", "PROMCION", "GRANTAB",
               "GRANALIS"});
    Ejecutar(c, "INSERT INTO CLIENTE (Codigo, Nombre) VALUES (5, 'Cliente'), (50, 'Otro')");
    BenchCheck(c.BeginTransaction(), "carga");
    for (int k = 1; k <= kPromociones; ++k)
        Ejecutar(c, "INSERT INTO ARTICULO (Codigo, Descripcion) VALUES (?, ?)", {Articulo(k), Articulo(k)});
    for (int k = 1; k <= kPromociones + 10; ++k)
        Ejecutar(c,
                 "INSERT INTO PROMCION (Codigo, Situacion, Tipo, Origen, FechaInicio, FechaFinal, Comportamiento, "
                 "CantidadX, CantidadY, Descuento, Precio, FiltroObjetivos, FiltroObjetos) VALUES (?, 'Activa', "
                 "'Lineal', 'ERP', '2026-01-01', '2026-12-31', 'Acumulable', 1, 0, ?, 0, ?, ?)",
                 {k, k / 10.0, k <= kPromociones ? "Codigo=1..10" : "Codigo=40..60",
                  "Codigo=" + Articulo((k - 1) % kPromociones + 1)});
    Ejecutar(c, "INSERT INTO PEDIDO (NumeroRegistro, Fecha, CodigoCliente, CodigoMoneda, Estado) "
                "VALUES (1, '2026-03-10', 5, 1, 'Pendiente')");
    for (int i = 1; i <= kLineas; ++i)
        Ejecutar(c,
                 "INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoArticulo, Cantidad, Precio, Dto1, Dto2, Dto3, "
                 "Importe, Estado) VALUES (1, ?, ?, 4, 10, 0, 0, 0, 40, 'Pendiente')",
                 {i, Articulo((i - 1) % kPromociones + 1)});
    BenchCheck(c.Commit(), "carga");
}

double PromocionesPrograma(TXOQDatabase& db)
{
    TMDAlmacen almacen(nullptr, &db);
    TPromocionesPedido promociones(&db, almacen);
    return Milisegundos([&] { BenchCheck(promociones.AplicarPromocionesPedido(1), qPrintable(promociones.Error)); });
}

// The same result by hand: the lines and the promotions read, each line's discount found by its
// article, every line written back by one bound update.
double PromocionesDesnudo(TSqlConnection& c)
{
    // The line amount as the stock module computes it without a company open (no decimals).
    auto importeLinea = [](double cantidad, double precio, double dto3) {
        return Redondear(0, Redondear(0, cantidad * precio) * (1 - dto3 / 100));
    };
    return Milisegundos([&] {
        BenchCheck(c.BeginTransaction(), "transacción");
        const TSqlResult p = c.Execute("SELECT Codigo, Descuento, FiltroObjetos FROM PROMCION WHERE Situacion = 'Activa' "
                                       "AND Codigo <= ?",
                                       {kPromociones});
        QMap<QString, QPair<int, double>> porArticulo;
        for (const auto& f : p.rows)
            porArticulo.insert(f[2].toString().mid(7), {f[0].toInt(), f[1].toDouble()});
        const TSqlResult l = c.Execute("SELECT Linea, CodigoArticulo, Cantidad, Precio FROM LPEDIDO WHERE NumeroRegistro = 1 "
                                       "ORDER BY Linea");
        for (const auto& f : l.rows) {
            const auto promo = porArticulo.value(f[1].toString());
            const double importe = importeLinea(f[2].toDouble(), f[3].toDouble(), promo.second);
            Ejecutar(c, "UPDATE LPEDIDO SET Dto3 = ?, Importe = ?, CodigoPromocion = ? WHERE NumeroRegistro = 1 AND Linea = ?",
                     {promo.second, importe, QString::number(promo.first), f[0]});
        }
        BenchCheck(c.Commit(), "confirmación");
    });
}

double ComprobarPromociones(TSqlConnection& c)
{
    BenchCheckCount(qint64(Numero(c, "SELECT COUNT(*) FROM LPEDIDO WHERE NumeroRegistro = 1")), kLineas, "líneas");
    BenchCheckCount(qint64(Numero(c, "SELECT MAX(Linea) FROM LPEDIDO WHERE NumeroRegistro = 1")), kLineas, "numeración");
    const TSqlResult r = c.Execute("SELECT COUNT(*) FROM LPEDIDO WHERE NumeroRegistro = 1 AND CodigoPromocion = "
                                   "SUBSTR(CodigoArticulo, 2, 5)");
    BenchCheckCount(r.rows.value(0).value(0).toLongLong(), kLineas, "códigos");
    return Numero(c, "SELECT SUM(Importe) FROM LPEDIDO WHERE NumeroRegistro = 1");
}

// Basket 1 of 1,000 lines over four rate pairs, with commercial and special discounts.
void PrepararCesta(TSqlConnection& c)
{
    bench::CrearTablas(c, {"PARAGENE", "PARAFACT", "MONEDA", "CLIENTE", "ARTICULO", "PEDIWEB", "LPEDIWEB"});
    Ejecutar(c, "INSERT INTO ARTICULO (Codigo, Descripcion, MasaNeta) VALUES ('A', 'A', 0.5)");
    Ejecutar(c, "INSERT INTO PEDIWEB (NumeroRegistro, CodigoCliente, CodigoMoneda, Cambio, DtoComercial, DtoEspecial, "
                "TipoPortes) VALUES (1, 5, 1, 1, 10, 5, 'Pagados')");
    BenchCheck(c.BeginTransaction(), "carga");
    for (int i = 1; i <= kLineasCesta; ++i)
        Ejecutar(c,
                 "INSERT INTO LPEDIWEB (NumeroRegistro, Linea, CodigoArticulo, Cantidad, Importe, PorcentajeIVA, "
                 "PorcentajeRgo) VALUES (1, ?, 'A', 1, ?, ?, 0)",
                 {i, 1 + (i % 100) / 100.0, QList<int>{21, 10, 4, 0}[i % 4]});
    BenchCheck(c.Commit(), "carga");
}

double g_totalCesta[2] = {0, 0};

double CestaPrograma(TXOQDatabase& db)
{
    TMDAlmacen almacen(nullptr, &db);
    TPedidosWeb web(&db, almacen);
    // Read-only and short: the best of nine runs.
    return MejorMilisegundos([&] {
        const auto t = web.CalculaTotalesPedidoWeb(1, false);
        BenchCheck(t.has_value(), "totales de la cesta");
        g_totalCesta[0] = t->Total.ADouble();
    }, 9);
}

// The same total by hand: the lines read, summed by rate, discounted in cascade and taxed.
double CestaDesnuda(TSqlConnection& c)
{
    return MejorMilisegundos([&] {
        const TSqlResult r = c.Execute("SELECT L.Importe, L.PorcentajeIVA FROM LPEDIWEB L JOIN ARTICULO A ON "
                                       "A.Codigo = L.CodigoArticulo WHERE L.NumeroRegistro = 1");
        QMap<double, double> bases;
        for (const auto& f : r.rows)
            bases[f[1].toDouble()] += f[0].toDouble();
        double total = 0;
        for (auto b = bases.begin(); b != bases.end(); ++b) {
            double base = b.value();
            base -= std::round(base * 10) / 100.0;
            base -= std::round(base * 5) / 100.0;
            total += base + std::round(base * b.key()) / 100.0;
        }
        g_totalCesta[1] = total;
    }, 9);
}

void Medir(const TSqlConnectionParams& base, const char* motor)
{
    bench::TCaminos promociones{"bpromo", "las promociones no dan el mismo importe", PrepararPedido, PromocionesPrograma,
                                PromocionesDesnudo, ComprobarPromociones};
    const bench::TMedidaCaminos p = bench::MedirCaminos(base, promociones);
    std::printf("%s: promociones de %d líneas con %d promociones: programa %.1f ms (%lld sentencias), sentencias "
                "desnudas %.1f ms (%lld), %.2fx\n",
                motor, kLineas, kPromociones + 10, p.Ms[0], p.Sentencias[0], p.Ms[1], p.Sentencias[1], p.Ms[0] / p.Ms[1]);
    bench::TCaminos cesta{"bcesta", "la cesta no da el mismo total", PrepararCesta, CestaPrograma, CestaDesnuda,
                          [](TSqlConnection&) { return 0.0; }};
    const bench::TMedidaCaminos t = bench::MedirCaminos(base, cesta);
    BenchCheck(std::abs(g_totalCesta[0] - g_totalCesta[1]) < 0.005, "total de la cesta");
    std::printf("%s: totales de una cesta de %d líneas: programa %.2f ms, lectura desnuda %.2f ms, %.2fx (total %.2f)\n",
                motor, kLineasCesta, t.Ms[0], t.Ms[1], t.Ms[0] / t.Ms[1], g_totalCesta[0]);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    return bench::EjecutarBenchFacturacion(argc, argv, kLineas, Medir);
}
