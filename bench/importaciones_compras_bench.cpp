// Purchase-order imports: the list of work-order units not yet bought, over 200,000 purchase
// lines (1,000 of 2,000 units already named by a line), and the customer-order pick's load of a
// customer with 2,000 pending lines (what is still to ship and what purchase lines already ask
// for, by one statement), each against its bare select (the same rows written by hand,
// set-based) in the same run, on SQLite and, when
// TARVELO_TEST_PG_HOST is set, PostgreSQL. Checked: the rows each road gives.
#include "FacturacionBench.h"
#include "purchasing/orders/ImportacionPedidoC.h"
#include "purchasing/orders/LineasPedidoC.h"
#include "purchasing/orders/SeleccionPedidosCliente.h"
#include "purchasing/orders/TMDCompras.h"
#include "purchasing/orders/TMDOfProveedor.h"
#include "stock/TMDAlmacen.h"

namespace
{
using bench::Ejecutar;

// Read at run time by the fill loop and by main, so it is no constexpr like the sizes below. The
// rows that matter take the first 3,000 purchase lines (2,000 for the customer, 1,000 for units),
// so a smaller value adds no filler and leaves those 3,000.
int kLineasCompra = 200000;
// Keep the units per order even. The load buys the even ones and the check expects half: with 11
// units, 5 would be bought and 6 left, 1,200 in all against the 1,100 expected.
constexpr int kOrdenes = 200, kUnidadesOrden = 10;      // 2,000 units, half bought
constexpr int kPedidosCliente = 100, kLineasCliente = 20; // 2,000 pending customer lines

// Joins ready-made value tuples after a header that must end in VALUES. The text goes in as it
// stands, with no binding, so quotes inside a value would have to be doubled by the caller. An
// empty list runs no statement.
void Insertar(TSqlConnection& c, const QString& Cabecera, const QStringList& Filas)
{
    // Bounds the length of a statement: 200,000 purchase lines go in as 400 inserts, and mid()
    // cuts the last block short when the rows run out.
    constexpr int kBloque = 500;
    for (qsizetype i = 0; i < Filas.size(); i += kBloque)
        Ejecutar(c, Cabecera + Filas.mid(i, kBloque).join(','));
}

void Preparar(TSqlConnection& c)
{
    bench::CrearTablas(c, {"PARAGENE", "ARTICULO", "CLIENTE", "PEDIDO", "LPEDIDO", "LALBARAN", "PEDIDOC", "LPEDIDOC",
                           "UDADCOM", "ORDENF"});
    Ejecutar(c, "INSERT INTO PARAGENE (IdRegistro, CodigoMonedaBase) VALUES (1, 1)");
    Ejecutar(c, "INSERT INTO CLIENTE (Codigo, Nombre) VALUES (7, 'Cliente')");
    // One transaction around the whole load, so that the hundreds of inserts don't pay for a
    // commit each.
    BenchCheck(c.BeginTransaction(), "carga");
    QStringList ordenes, unidades, pedidos, lineas, compras;
    for (int o = 1; o <= kOrdenes; ++o) {
        ordenes << QStringLiteral("(%1, 'Abierta')").arg(o);
        // Unit names repeat from order to order (U1 to U10), so a unit is known by its order and
        // its name together.
        for (int u = 1; u <= kUnidadesOrden; ++u)
            unidades << QStringLiteral("(%1, 'U%2', 'A', 'Unidad', 2, 30)").arg(o).arg(u);
    }
    for (int p = 1; p <= kPedidosCliente; ++p) {
        pedidos << QStringLiteral("(%1, 7, 'Pendiente')").arg(p);
        for (int l = 1; l <= kLineasCliente; ++l)
            lineas << QStringLiteral("(%1, %2, 7, 'A', 'Art', 5, 'Pendiente', '2026-04-01 00:00:00')").arg(p).arg(l);
    }
    // Every line of the customer asks one unit already; the even units are bought; the rest
    // are other destinations.
    int n = 0;
    for (int p = 1; p <= kPedidosCliente; ++p)
        for (int l = 1; l <= kLineasCliente; ++l)
            compras << QStringLiteral("(%1, 1, 30, 1, 'Pendiente', 'PC:%2/%3')").arg(++n).arg(p).arg(l);
    // Must match the key the bare select builds, such as 'UC:3/U4'. The line asks 1 of the unit's
    // 2, yet that select takes a unit as bought once a line names it, whatever the quantity.
    for (int o = 1; o <= kOrdenes; ++o)
        for (int u = 2; u <= kUnidadesOrden; u += 2)
            compras << QStringLiteral("(%1, 1, 30, 1, 'Pendiente', 'UC:%2/U%3')").arg(++n).arg(o).arg(u);
    // Filler with 977 different destinations and neither prefix, so it matches no unit or customer
    // line: number 3001 gets 'Obra 70'.
    while (n < kLineasCompra) {
        ++n;
        compras << QStringLiteral("(%1, 1, 30, 1, 'Pendiente', 'Obra %2')").arg(n).arg(n % 977);
    }
    Insertar(c, "INSERT INTO ORDENF (NumeroOrden, Situacion) VALUES ", ordenes);
    Insertar(c, "INSERT INTO UDADCOM (NumeroOrden, Unidad, CodigoArticulo, Descripcion, Cantidad, CodigoProveedor) VALUES ",
             unidades);
    Insertar(c, "INSERT INTO PEDIDO (NumeroRegistro, CodigoCliente, Estado) VALUES ", pedidos);
    Insertar(c, "INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoCliente, CodigoArticulo, Descripcion, Cantidad, Estado, "
                "FechaEntrega) VALUES ",
             lineas);
    Insertar(c, "INSERT INTO LPEDIDOC (NumeroPedido, Linea, CodigoProveedor, Cantidad, Estado, Destino) VALUES ", compras);
    BenchCheck(c.Commit(), "carga");
    // Gives the PostgreSQL planner statistics of the rows just loaded; without them it could pick
    // its plans from default guesses and distort both timings.
    if (c.Engine() == TSqlEngine::PostgreSQL)
        c.ExecuteNative("ANALYZE");
}

// Runs once per engine. The load comes before the modules are built, and the modules are declared
// in the order they need one another, so they are destroyed before what they were given.
void Medir(const TSqlConnectionParams& base, const char* motor)
{
    TXOQDatabase db;
    TSqlConnection& c = db.Conexion();
    bench::AbrirBase(c, base, "bimpc", 0);
    Preparar(c);
    TMDCompras compras(&db);
    TMDAlmacen almacen(nullptr, &db);
    TLineasPedidoC lineas(&db, compras, almacen);
    TMDOfProveedor ofertas(&db);
    TImportacionPedidoC importacion(&db, compras, almacen, lineas, ofertas);
    TSeleccionPedidosCliente seleccion(c);

    // The timed lambdas assign these, so repeated runs leave the count of the last one and not a
    // sum.
    qsizetype unidades = 0, unidadesDesnudas = 0, pendientes = 0, pendientesDesnudas = 0;
    const double msUnidades = MejorMilisegundos([&] { unidades = importacion.UnidadesOrden("UC", "", "").size(); });
    const double msUnidadesDesnudas = MejorMilisegundos([&] {
        // Anti-join: a unit without a purchase line gets a null Destino and stays. Unidad is text,
        // so U10 sorts before U2.
        const TSqlResult r = c.Execute(
            "SELECT U.NumeroOrden, U.Unidad, U.CodigoArticulo, U.Descripcion, U.Cantidad, U.CodigoProveedor FROM UDADCOM U "
            "JOIN ORDENF O ON O.NumeroOrden = U.NumeroOrden LEFT JOIN LPEDIDOC X ON X.Destino = 'UC:' || U.NumeroOrden || "
            "'/' || U.Unidad WHERE O.Situacion = 'Abierta' AND X.Destino IS NULL ORDER BY U.NumeroOrden DESC, U.Unidad");
        BenchCheck(r.ok, qPrintable(r.error));
        unidadesDesnudas = r.rows.size();
    });
    const double msPick = MejorMilisegundos([&] { pendientes = seleccion.LineasPendientes(7).size(); });
    // The same rows written by hand, set-based: the shipped and the asked-for quantities each
    // summed once, grouped, and joined to the customer's pending lines.
    const double msPickDesnudo = MejorMilisegundos([&] {
        // Both sums are grouped before the join. Joined raw, a line with 2 shipments and 3
        // purchase lines would give 6 rows and inflated sums.
        const TSqlResult r = c.Execute(
            "SELECT L.NumeroRegistro, L.Linea, L.Cantidad, COALESCE(E.Enviada, 0), L.CodigoArticulo, L.Descripcion, "
            "L.DescripcionAmpliada, L.FechaEntrega, L.SuLineaPedido, L.Version, COALESCE(C.Pedida, 0) FROM LPEDIDO L "
            "JOIN PEDIDO P ON P.NumeroRegistro = L.NumeroRegistro "
            "LEFT JOIN (SELECT NumeroRegistro, LineaRegistro, SUM(Cantidad) AS Enviada FROM LALBARAN "
            "GROUP BY NumeroRegistro, LineaRegistro) E ON E.NumeroRegistro = L.NumeroRegistro AND E.LineaRegistro = L.Linea "
            "LEFT JOIN (SELECT Destino, SUM(Cantidad) AS Pedida FROM LPEDIDOC WHERE Destino LIKE 'PC:%' GROUP BY Destino) C "
            "ON C.Destino = 'PC:' || L.NumeroRegistro || '/' || L.Linea "
            "WHERE L.Estado = 'Pendiente' AND P.Estado = 'Pendiente' AND P.CodigoCliente = ? "
            "ORDER BY L.NumeroRegistro, L.FechaEntrega, L.Linea",
            {7});
        BenchCheck(r.ok, qPrintable(r.error));
        // Reset inside the lambda, because the loop below adds to it and the lambda may run more
        // than once.
        pendientesDesnudas = 0;
        // Columns 2, 3 and 10 are ordered, shipped and asked for; a change to the select list
        // moves them. Here 5 - 1 and 5 - 0 are both above zero, as no delivery note is loaded.
        for (const auto& f : r.rows)
            if (f[2].toDouble() - f[10].toDouble() > 0 && f[2].toDouble() - f[3].toDouble() > 0)
                ++pendientesDesnudas;
    });
    BenchCheckCount(unidades, kOrdenes * kUnidadesOrden / 2, "unidades ofrecidas");
    BenchCheckCount(unidadesDesnudas, kOrdenes * kUnidadesOrden / 2, "unidades de la lectura desnuda");
    BenchCheckCount(pendientes, kPedidosCliente * kLineasCliente, "líneas ofrecidas");
    BenchCheckCount(pendientesDesnudas, kPedidosCliente * kLineasCliente, "líneas de la lectura desnuda");
    std::printf("%s: unidades sin comprar entre %d líneas de compra: %.1f ms, select desnudo %.1f ms, %.2fx\n", motor,
                kLineasCompra, msUnidades, msUnidadesDesnudas, msUnidades / msUnidadesDesnudas);
    std::printf("%s: selección de %d líneas pendientes del cliente: %.1f ms, select desnudo %.1f ms, %.2fx\n", motor,
                int(pendientes), msPick, msPickDesnudo, msPick / msPickDesnudo);
    std::fflush(stdout);
    bench::BorrarBase(c);
}
} // namespace

int main(int argc, char** argv)
{
    RegistrarObjetosServidorCompras();
    return bench::EjecutarBenchFacturacion(argc, argv, kLineasCompra, Medir);
}
