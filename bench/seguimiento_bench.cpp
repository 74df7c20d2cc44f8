// The order follow-up's move to one order line among 100,000 manufacturing orders, 20,000 work
// orders and 50,000 purchase-order lines: every list the window reads for the line (quote
// lines, linked and open manufacturing and work orders, purchase lines with their figures,
// delivery-note lines, the operations and units of the first orders) and the progress strips
// of its orders, against the bare statements that read the same rows, on SQLite and, when
// TARVELO_TEST_PG_HOST is set, PostgreSQL. Checked on both roads: the rows of each list.
#include "FacturacionBench.h"
#include "sales/orders/AvanceOperaciones.h"
#include "sales/orders/SeguimientoPedidos.h"
#include "stock/TMDAlmacen.h"

#include <array>

namespace
{
using bench::Ejecutar;

int kOrdenes = 100000;
constexpr int kOrdenesTrabajo = 20000;
constexpr int kLineasCompra = 50000;
// Rows per INSERT in the loading loops: the statements stay bounded and the load avoids a round
// trip for each row.
constexpr int kBloque = 500;
// The line followed: order 7777, line 1, article "A7".
constexpr int kRegistro = 7777, kLinea = 1;
const QString kPatron = QStringLiteral("%,7777/1,%");

// The rows of each list: quote lines, orders, open orders, work orders, open work orders,
// purchase lines, delivery lines, operations, units, boxes of the strips.
using TCuentas = std::array<qint64, 10>;
// Programa fills index 0 and Desnudo index 1. A repeated run overwrites its own row, and the
// comparison in Medir makes sense only after both roads have run.
TCuentas g_cuentas[2];

// Order n of article "A" + n % 1000 names lines n/1 and (n + 1)/2; orders 7777, 17777 and
// 27777 also name 7777/1. Every other order is open.
void Preparar(TSqlConnection& c)
{
    // Some of these tables get no rows and are read all the same: PARTEF is queried for each
    // linked work order and gives an empty result.
    bench::CrearTablas(c, {"PARAGENE", "MONEDA", "CLIENTE", "ARTICULO", "PEDIDO", "LPEDIDO", "OFERTA", "LOFERTA",
                           "ORDEN", "OORDEN", "CORDEN", "PARTE", "ORDENF", "UDADINT", "UDADCOM", "UDADEXT", "PARTEF",
                           "PROCESO", "CODIGOOP", "PROVEEDR", "PEDIDOC", "LPEDIDOC", "LENTRADA", "ALBARAN",
                           "LALBARAN", "OPERAUX", "COMPOAUX", "OPALTAUX"});
    Ejecutar(c, "INSERT INTO CLIENTE (Codigo, Nombre) VALUES (1, 'Cliente')");
    Ejecutar(c, "INSERT INTO PROCESO (Codigo, Abreviatura, Descripcion) VALUES ('P1', 'SOL', 'Soldadura')");
    Ejecutar(c, "INSERT INTO CODIGOOP (Codigo, Descripcion) VALUES ('OP', 'Operación')");
    BenchCheck(c.BeginTransaction(), "carga");
    QStringList articulos;
    for (int a = 0; a < 1000; ++a)
        articulos << QStringLiteral("('A%1', 'Artículo %1')").arg(a);
    Ejecutar(c, "INSERT INTO ARTICULO (Codigo, Descripcion) VALUES " + articulos.join(','));
    Ejecutar(c, "INSERT INTO PEDIDO (NumeroRegistro, CodigoCliente, Estado) VALUES (7777, 1, 'Pendiente')");
    Ejecutar(c, "INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoCliente, CodigoArticulo, Cantidad, Estado, "
                "NumeroOferta, LineaOferta) VALUES (7777, 1, 1, 'A7', 10, 'Pendiente', 1, 1)");
    Ejecutar(c, "INSERT INTO LOFERTA (NumeroOferta, Linea, CodigoArticulo, Cantidad, Estado) VALUES (1, 1, 'A7', 10, "
                "'Aceptada')");
    // Order 17777 gets "17777/1,17778/2,7777/1". The remainder 7777 comes up ten times in 100,000
    // orders and twice in 20,000 work orders, which are the linked counts Medir expects.
    const auto enlace = [](int n) {
        const QString propio = QStringLiteral("%1/1,%2/2").arg(n).arg(n + 1);
        return n % 10000 == 7777 ? propio + QStringLiteral(",7777/1") : propio;
    };
    for (int desde = 1; desde <= kOrdenes; desde += kBloque) {
        QStringList o;
        // The second bound cuts the last block short when the total is not a multiple of kBloque.
        // Article A7 falls to orders 7, 1007 and so on to 99007: 100 open orders, none of them
        // linked, because the linked ones are of article A777.
        for (int n = desde; n < desde + kBloque && n <= kOrdenes; ++n)
            o << QStringLiteral("(%1, 'A%2', 1, '%3', 'Abierta')").arg(n).arg(n % 1000).arg(enlace(n));
        Ejecutar(c, "INSERT INTO ORDEN (Numero, CodigoArticulo, CodigoCliente, NumeroPedido, Situacion) VALUES " +
                        o.join(','));
    }
    // The same numbering gives 20 open work orders of A7 (7 to 19007) and links 7777 and 17777.
    for (int desde = 1; desde <= kOrdenesTrabajo; desde += kBloque) {
        QStringList o;
        for (int n = desde; n < desde + kBloque && n <= kOrdenesTrabajo; ++n)
            o << QStringLiteral("(%1, 'A%2', 1, '%3', 'Abierta')").arg(n).arg(n % 1000).arg(enlace(n));
        Ejecutar(c, "INSERT INTO ORDENF (NumeroOrden, CodigoArticulo, CodigoCliente, NumeroPedido, Situacion) VALUES " +
                        o.join(','));
    }
    // The linked orders' operations (a sub-assembly and the article), work parts, units.
    for (int n : {7777, 17777, 27777, 37777, 47777, 57777, 67777, 77777, 87777, 97777}) {
        const QString articulo = QStringLiteral("A%1").arg(n % 1000);
        // Two levels: the article is made from SUB, and SUB from CHAPA, so the strips have a
        // sub-assembly to go through before the article itself.
        Ejecutar(c, "INSERT INTO CORDEN (NumeroOrden, CodigoArticulo, NumeroSecuencia, CodigoComponente, "
                    "NumeroOperacion) VALUES (?, ?, 1, 'SUB', 1), (?, 'SUB', 1, 'CHAPA', 1)",
                 {n, articulo, n});
        QStringList op;
        // Operations 1 to 10 belong to SUB and 11 to 20 to the article. Every linked order has the
        // same 20, so the counts do not depend on which linked order a query returns first.
        for (int s = 1; s <= 20; ++s)
            op << QStringLiteral("(%1, %2, '%3', %2, 'OP', 'P1', 'Interna')")
                      .arg(n)
                      .arg(s)
                      .arg(s <= 10 ? QStringLiteral("SUB") : articulo);
        Ejecutar(c, "INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoComponente, NumeroOperacion, "
                    "CodigoOperacion, CodigoProceso, TipoOperacion) VALUES " + op.join(','));
        Ejecutar(c, "INSERT INTO PARTE (CodigoOperario, Fecha, Hora, NumeroParte, NumeroOrden, NumeroSecuencia, "
                    "GradoAvance) VALUES (1, '2026-01-01', '2026-01-01 08:00:00', ?, ?, 1, '2')",
                 {n, n});
    }
    // Two UDADINT rows for each linked work order; these are what the bare road counts as units
    // and as boxes. The UDADCOM row is not in its count.
    for (int n : {7777, 17777}) {
        Ejecutar(c, "INSERT INTO UDADINT (NumeroOrden, Unidad, CodigoOperacion, CodigoProceso) VALUES (?, 'U1', 'OP', "
                    "'P1'), (?, 'U2', 'OP', 'P1')",
                 {n, n});
        Ejecutar(c, "INSERT INTO UDADCOM (NumeroOrden, Unidad) VALUES (?, 'C1')", {n});
    }
    for (int desde = 1; desde <= kLineasCompra; desde += kBloque) {
        QStringList l;
        for (int n = desde; n < desde + kBloque && n <= kLineasCompra; ++n) {
            // Every line is bought for an operation of an order, one in 5,000 for the line itself.
            const QString destino = n % 5000 == 0 ? QStringLiteral("PC:7777/1")
                                                  : QStringLiteral("OF:%1/%2").arg(n % kOrdenes * 2 % kOrdenes + 1).arg(n % 20 + 1);
            l << QStringLiteral("(%1, 1, 'X', '%2', 5, 2, 'Pendiente', 1)").arg(n).arg(destino);
        }
        Ejecutar(c, "INSERT INTO LPEDIDOC (NumeroPedido, Linea, CodigoArticulo, Destino, Cantidad, Precio, Estado, "
                    "CodigoProveedor) VALUES " + l.join(','));
    }
    Ejecutar(c, "INSERT INTO ALBARAN (NumeroAlbaran, CodigoCliente) VALUES (1, 1)");
    Ejecutar(c, "INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Cantidad, NumeroRegistro, LineaRegistro) "
                "VALUES (1, 1, 'A7', 4, 7777, 1), (1, 2, 'A7', 1, 7777, 2)");
    BenchCheck(c.Commit(), "carga");
}

double Programa(TXOQDatabase& db)
{
    // The objects are built outside the timed lambda, so their construction is not measured. The
    // row counts leave through g_cuentas[0], the time through the return value.
    TMDAlmacen almacen(nullptr, &db);
    TSeguimientoPedidos seguimiento(db.Conexion());
    TAvanceOperaciones avance(db.Conexion(), almacen);
    return MejorMilisegundos([&] {
        TCuentas& r = g_cuentas[0];
        // Read ahead of the other lists because their rows are used again: the first one picks the
        // order whose operations or units are listed, and all of them feed the strips.
        const TListaSeguimiento ordenes = seguimiento.OrdenesFabricacion(kRegistro, kLinea);
        const TListaSeguimiento trabajos = seguimiento.OrdenesTrabajo(kRegistro, kLinea);
        // The position in this vector is the index in TCuentas, and Desnudo numbers its queries
        // the same way; a list moved here must be moved there too.
        const QVector<TListaSeguimiento> listas = {
            seguimiento.LineasOferta(kRegistro, kLinea),
            ordenes,
            seguimiento.OrdenesFabricacionAbiertas(kRegistro, kLinea, QStringLiteral("A7")),
            trabajos,
            seguimiento.OrdenesTrabajoAbiertas(kRegistro, kLinea, QStringLiteral("A7")),
            seguimiento.LineasPedidoCompra(kRegistro, kLinea),
            seguimiento.LineasAlbaran(kRegistro, kLinea),
            seguimiento.OperacionesOrden(ordenes.Valor(0, QStringLiteral("Numero")).toInt()),
            seguimiento.UnidadesOrdenTrab(trabajos.Valor(0, QStringLiteral("NumeroOrden")).toInt())};
        for (int i = 0; i < listas.size(); ++i) {
            BenchCheck(listas[i].Error.isEmpty(), qPrintable(listas[i].Error));
            r[i] = listas[i].Filas.size();
        }
        // The strips add up into this slot, so it has to return to zero on each run of the lambda.
        r[9] = 0;
        for (int i = 0; i < ordenes.Filas.size(); ++i)
            r[9] += avance.TiraOrden(ordenes.Valor(i, QStringLiteral("Numero")).toInt(),
                                     ordenes.Valor(i, QStringLiteral("CodigoArticulo")).toString())
                        .Cajas.size();
        for (int i = 0; i < trabajos.Filas.size(); ++i)
            r[9] += avance.TiraOrdenTrab(trabajos.Valor(i, QStringLiteral("NumeroOrden")).toInt()).Cajas.size();
    });
}

// Runs one bare statement and gives only its row count; on failure the check shows the SQL along
// with the engine's error.
qint64 Filas(TSqlConnection& c, const QString& sql, const QVariantList& p)
{
    const TSqlResult r = c.Execute(sql, p);
    BenchCheck(r.ok, qPrintable(sql + " -> " + r.error));
    return r.rows.size();
}

// The same rows by bare statements: each list as one plain select, the strips as the
// operations and work parts of each linked order.
double Desnudo(TSqlConnection& c)
{
    return MejorMilisegundos([&] {
        TCuentas& r = g_cuentas[1];
        r[0] = Filas(c, "SELECT LO.* FROM LOFERTA LO JOIN LPEDIDO LP ON LP.NumeroOferta = LO.NumeroOferta AND "
                        "LP.LineaOferta = LO.Linea WHERE LP.NumeroRegistro = ? AND LP.Linea = ?",
                     {kRegistro, kLinea});
        // Kept as whole results rather than counts, since the loops below need each order's number
        // from column 0.
        const TSqlResult o = c.Execute("SELECT * FROM ORDEN WHERE ',' || NumeroPedido || ',' LIKE ?", {kPatron});
        const TSqlResult t = c.Execute("SELECT * FROM ORDENF WHERE ',' || NumeroPedido || ',' LIKE ?", {kPatron});
        BenchCheck(o.ok && t.ok, "órdenes");
        r[1] = o.rows.size();
        r[2] = Filas(c, "SELECT * FROM ORDEN WHERE ',' || NumeroPedido || ',' NOT LIKE ? AND CodigoArticulo = 'A7' "
                        "AND Situacion = 'Abierta'", {kPatron});
        r[3] = t.rows.size();
        r[4] = Filas(c, "SELECT * FROM ORDENF WHERE ',' || NumeroPedido || ',' NOT LIKE ? AND CodigoArticulo = 'A7' "
                        "AND Situacion = 'Abierta'", {kPatron});
        // The subquery builds the destinations of the linked orders' operations, such as
        // "OF:7777/9". With IN instead of a join, a purchase line counts once however many
        // operations match it.
        r[5] = Filas(c, "SELECT L.* FROM LPEDIDOC L WHERE L.Destino IN (SELECT 'OF:' || CAST(OO.NumeroOrden AS "
                        "VARCHAR(10)) || '/' || CAST(OO.NumeroSecuencia AS VARCHAR(10)) FROM OORDEN OO JOIN ORDEN O ON "
                        "O.Numero = OO.NumeroOrden WHERE ',' || O.NumeroPedido || ',' LIKE ?) OR L.Destino = ?",
                     {kPatron, QStringLiteral("PC:7777/1")});
        r[6] = Filas(c, "SELECT * FROM LALBARAN WHERE NumeroRegistro = ? AND LineaRegistro = ?", {kRegistro, kLinea});
        // Takes the first linked order, so at least one must exist; the fixture provides ten, and
        // two work orders for the next statement.
        r[7] = Filas(c, "SELECT * FROM OORDEN WHERE NumeroOrden = ?", {o.rows[0][0]});
        r[8] = Filas(c, "SELECT * FROM UDADINT WHERE NumeroOrden = ?", {t.rows[0][0]});
        r[9] = 0;
        // The component and progress rows are read for their cost alone. Only operations count as
        // boxes, limited to kMaximoCajasAvance per order.
        for (const auto& f : o.rows) {
            Filas(c, "SELECT * FROM CORDEN WHERE NumeroOrden = ?", {f[0]});
            Filas(c, "SELECT NumeroSecuencia, MAX(GradoAvance) FROM PARTE WHERE NumeroOrden = ? GROUP BY "
                     "NumeroSecuencia", {f[0]});
            r[9] += std::min<qint64>(kMaximoCajasAvance, Filas(c, "SELECT * FROM OORDEN WHERE NumeroOrden = ?", {f[0]}));
        }
        for (const auto& f : t.rows) {
            Filas(c, "SELECT Unidad, MAX(GradoAvance) FROM PARTEF WHERE NumeroOrden = ? GROUP BY Unidad", {f[0]});
            r[9] += std::min<qint64>(kMaximoCajasAvance, Filas(c, "SELECT * FROM UDADINT WHERE NumeroOrden = ?", {f[0]}));
        }
    });
}

void Medir(const TSqlConnectionParams& base, const char* motor)
{
    // The last callable is a third step with nothing to do here, so it just returns 0.0.
    bench::TCaminos caminos{"bsegu", "el seguimiento no da las mismas filas", Preparar, Programa, Desnudo,
                            [](TSqlConnection&) { return 0.0; }};
    // This call runs the load and both roads; g_cuentas holds nothing to check before it returns.
    const bench::TMedidaCaminos m = bench::MedirCaminos(base, caminos);
    // Both roads read the same rows, and the linked lists are the fixture's.
    BenchCheck(g_cuentas[0] == g_cuentas[1], "las dos vías no leen las mismas filas");
    BenchCheckCount(g_cuentas[0][1], 10, "órdenes de fabricación enlazadas");
    BenchCheckCount(g_cuentas[0][3], 2, "órdenes de trabajo enlazadas");
    BenchCheckCount(g_cuentas[0][6], 1, "líneas de albarán");
    // Ten orders with 20 operations and two work orders with 2 units: 204 boxes. The figure
    // assumes that the box limit is not below 20.
    BenchCheckCount(g_cuentas[0][9], 10 * 20 + 2 * 2, "cajas de las tiras");
    // The ratio is program over bare statements, so 1.00x means equal time and 2.00x twice as
    // long.
    std::printf("%s: movimiento del seguimiento con %d órdenes (%lld listas de compra, %lld abiertas): programa %.1f "
                "ms (%lld sentencias), sentencias desnudas %.1f ms (%lld), %.2fx\n",
                motor, kOrdenes, g_cuentas[0][5], g_cuentas[0][2], m.Ms[0], m.Sentencias[0], m.Ms[1], m.Sentencias[1],
                m.Ms[0] / m.Ms[1]);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    return bench::EjecutarBenchFacturacion(argc, argv, kOrdenes, Medir);
}
