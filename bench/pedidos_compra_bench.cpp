// A purchase order of 500 lines: its supplier changed (the header's supplier and date given to
// every line) and the whole order deleted by the order window's services, against the bare
// statements of the same result in the same run, on SQLite and, when TARVELO_TEST_PG_HOST is
// set, PostgreSQL. Checked on both roads: the lines carrying the new supplier, then no line and
// no header left.
#include "FacturacionBench.h"
#include "purchasing/orders/CabeceraPedidoC.h"
#include "purchasing/orders/EliminacionPedidoC.h"
#include "purchasing/orders/LineasPedidoC.h"
#include "purchasing/orders/TMDCompras.h"
#include "purchasing/orders/TotalesPedidoC.h"
#include "stock/TMDAlmacen.h"

#include <algorithm>
#include <memory>

namespace
{
using bench::Ejecutar;
using bench::Numero;

// The same value sizes the inserted order and gives the count expected after the supplier change,
// so the two cannot drift apart.
int kLineas = 500;

// Empties both tables and rebuilds order 1, so every timed pass starts from the same rows whatever
// the previous pass left. The supplier written here is 30, which Medir does not use as a new
// supplier, so a line left unchanged cannot be counted as changed.
void PrepararPedido(TSqlConnection& c)
{
    Ejecutar(c, "DELETE FROM LPEDIDOC");
    Ejecutar(c, "DELETE FROM PEDIDOC");
    Ejecutar(c, "INSERT INTO PEDIDOC (NumeroPedido, Fecha, CodigoProveedor, CodigoMoneda, Cambio, Estado) "
                "VALUES (1, '2026-03-10 00:00:00', 30, 1, 1, 'Pendiente')");
    QStringList l;
    for (int i = 1; i <= kLineas; ++i)
        l << QStringLiteral("(1, %1, 30, 'A%1', 2, 5, 10, 21, 0, 'Pendiente')").arg(i);
    Ejecutar(c, "INSERT INTO LPEDIDOC (NumeroPedido, Linea, CodigoProveedor, CodigoArticulo, Cantidad, Precio, Importe, "
                "PorcentajeIVA, PorcentajeRgo, Estado) VALUES " + l.join(','));
}

void Comprobar(TSqlConnection& c, int Proveedor)
{
    BenchCheckCount(qint64(Numero(c, "SELECT COUNT(*) FROM LPEDIDOC WHERE NumeroPedido = 1 AND CodigoProveedor = ?",
                                  {Proveedor})),
                    kLineas, "líneas con el proveedor nuevo");
}

void ComprobarBorrado(TSqlConnection& c)
{
    // The counts have no order filter: PrepararPedido leaves order 1 alone in both tables, so any
    // remaining row belongs to it.
    BenchCheckCount(qint64(Numero(c, "SELECT COUNT(*) FROM LPEDIDOC")), 0, "líneas que quedan");
    BenchCheckCount(qint64(Numero(c, "SELECT COUNT(*) FROM PEDIDOC")), 0, "cabeceras que quedan");
}

// Each road on a database of its own, both alternating over the repetitions so that they see
// the same load; the best time of each.
void Medir(const TSqlConnectionParams& base, const char* motor)
{
    constexpr int kRepeticiones = 7;
    // First index: 0 is the services' road, 1 the bare statements. Second index: 0 is the supplier
    // change, 1 the deletion. The huge start value makes the first measured time win the minimum.
    double ms[2][2] = {{1e300, 1e300}, {1e300, 1e300}};
    // Members are destroyed in reverse order, so the services go before the modules and the
    // database whose pointers or references they were given. Keep db first and each service after
    // what it is built from.
    struct TCamino
    {
        std::unique_ptr<TXOQDatabase> db;
        std::unique_ptr<TMDCompras> compras;
        std::unique_ptr<TMDAlmacen> almacen;
        std::unique_ptr<TCabeceraPedidoC> cabecera;
        std::unique_ptr<TLineasPedidoC> lineas;
        std::unique_ptr<TEliminacionPedidoC> eliminacion;
    } caminos[2];
    for (int camino = 0; camino < 2; ++camino) {
        TCamino& k = caminos[camino];
        k.db = std::make_unique<TXOQDatabase>();
        bench::AbrirBase(k.db->Conexion(), base, "bpedc", camino);
        bench::CrearTablas(k.db->Conexion(), {"PARAGENE", "PARACCOM", "MONEDA", "PROVEEDR", "PEDIDOC", "LPEDIDOC",
                                              "LSOLIMAT", "SOLIMAT", "BLOBTAB"});
        k.compras = std::make_unique<TMDCompras>(k.db.get());
        k.almacen = std::make_unique<TMDAlmacen>(nullptr, k.db.get());
        k.cabecera = std::make_unique<TCabeceraPedidoC>(k.db.get(), *k.compras);
        k.lineas = std::make_unique<TLineasPedidoC>(k.db.get(), *k.compras, *k.almacen);
        k.eliminacion = std::make_unique<TEliminacionPedidoC>(k.db.get(), *k.lineas);
    }
    for (int r = 0; r < kRepeticiones; ++r)
        for (int camino = 0; camino < 2; ++camino) {
            TCamino& k = caminos[camino];
            TSqlConnection& c = k.db->Conexion();
            PrepararPedido(c);
            // Repetitions 0 to 6 give suppliers 31 to 37, so each one changes the lines from 30 to
            // a different value.
            const int proveedor = 31 + r;
            const QDateTime fecha(QDate(2026, 4, 1), QTime(0, 0));
            ms[camino][0] = std::min(ms[camino][0], Milisegundos([&] {
                // Beginning and committing are timed on both roads, so the ratio compares the work
                // between them under the same transaction cost.
                BenchCheck(c.BeginTransaction(), "transacción");
                if (camino == 0) {
                    QString error;
                    BenchCheck(k.cabecera->ReasignarLineas(1, proveedor, fecha, error), "reasignación");
                } else {
                    BenchCheck(c.Execute("UPDATE LPEDIDOC SET CodigoProveedor = ?, Fecha = ? WHERE NumeroPedido = ?",
                                         {proveedor, fecha, 1})
                                   .ok,
                               "update desnudo");
                }
                BenchCheck(c.Commit(), "confirmación");
            }));
            // Checked outside the timed block, and before the deletion, which removes the lines
            // being counted.
            Comprobar(c, proveedor);
            ms[camino][1] = std::min(ms[camino][1], Milisegundos([&] {
                if (camino == 0) {
                    QStringList avisos;
                    QString error;
                    // Borrar is called with no transaction opened around it here, while the bare
                    // road wraps its own two deletes in one.
                    BenchCheck(k.eliminacion->Borrar(1, avisos, error), qPrintable("eliminación: " + error));
                } else {
                    BenchCheck(c.BeginTransaction(), "transacción");
                    Ejecutar(c, "DELETE FROM LPEDIDOC WHERE NumeroPedido = 1");
                    Ejecutar(c, "DELETE FROM PEDIDOC WHERE NumeroPedido = 1");
                    BenchCheck(c.Commit(), "confirmación");
                }
            }));
            ComprobarBorrado(c);
        }
    // The databases are dropped once both roads have finished, while the connections in caminos
    // still exist.
    for (TCamino& k : caminos)
        bench::BorrarBase(k.db->Conexion());
    // Each ratio divides the services' best time by the bare one: 6 ms against 3 ms prints as
    // 2.00x.
    std::printf("%s: pedido de %d líneas: cambio de proveedor %.2f ms frente a %.2f ms (%.2fx); eliminación %.2f ms "
                "frente a %.2f ms (%.2fx)\n",
                motor, kLineas, ms[0][0], ms[1][0], ms[0][0] / ms[1][0], ms[0][1], ms[1][1], ms[0][1] / ms[1][1]);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    // Done before the bench starts, since Medir builds the purchasing services.
    RegistrarObjetosServidorCompras();
    return bench::EjecutarBenchFacturacion(argc, argv, kLineas, Medir);
}
