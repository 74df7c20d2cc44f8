// Customer orders from an open-order message of 1,000 and 2,000 lines (100 articles, one
// address) in a company holding 100,000 order lines and 200,000 delivery-note lines, against the
// bare statements of the same result (the customer's earlier pending lines of those articles
// finished at what was shipped or deleted set-based, the emptied orders deleted, a header per
// article and the new lines inserted, each message line linked, the states set), in the same
// run, on SQLite and, when TARVELO_TEST_PG_HOST is set, PostgreSQL. Checked on both roads: the
// customer's pending and finished lines, the sum of their quantities, the orders left and their
// states.
#include "FacturacionBench.h"
#include "edi/messages/TMDOdette.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/orders/TMDPedidos.h"

namespace
{
using bench::Ejecutar;
using bench::Numero;

int kLineasMensaje = 2000;
constexpr int kArticulos = 100;
constexpr int kPedidosFondo = 1000;    // of 100 lines: 100,000 order lines
constexpr int kAlbaranesFondo = 2000;  // of 100 lines: 200,000 delivery-note lines
constexpr int kPedidosCliente = 20;    // the first orders: customer 7's at D1, every line pending
int g_lineas = 0;

QString Articulo(int a) { return QStringLiteral("ART%1").arg(a, 3, 10, QLatin1Char('0')); }

void Preparar(TSqlConnection& c)
{
    bench::CrearTablas(c, {"PARAGENE", "PARAFACT", "SERIE", "MONEDA", "AGRPCION", "PARAODET", "DELINS", "LDELINS",
                           "CFGEDI", "CLIENTE", "DIRCCION", "ARTICULO", "CLIEARTI", "PARAALMA", "PEDIDO", "LPEDIDO",
                           "PARAPEDI", "ALBARAN", "LALBARAN", "ECOARTIC", "TARIFA", "CLIEARTR", "GACLIART", "GACLIARR",
                           "DESARTIC", "MOVIMTO", "ALMACEN", "GRANTAB", "GRANALIS", "COBRO"});
    Ejecutar(c, "INSERT INTO PARAGENE (IdRegistro, CodigoMonedaBase) VALUES (1, 1)");
    Ejecutar(c, "INSERT INTO PARAFACT (IdRegistro, Series) VALUES (1, 'NO')");
    Ejecutar(c, "INSERT INTO MONEDA (Codigo, Descripcion, Cambio, Decimales) VALUES (1, 'Euro', 1, 2)");
    Ejecutar(c, "INSERT INTO PARAALMA (IdRegistro, ControlAlmacenes, ControlVersion) VALUES (1, 'NO', 'NO')");
    Ejecutar(c, "INSERT INTO PARAPEDI (IdRegistro, Series, SituacionPedido) VALUES (1, 'NO', 'Pendiente')");
    BenchCheck(c.BeginTransaction(), "carga");
    QStringList clientes;
    for (int k = 0; k <= 50; ++k)
        clientes << QStringLiteral("(%1, 'Cliente %1', 1)").arg(k == 0 ? 7 : 100 + k);
    Ejecutar(c, "INSERT INTO CLIENTE (Codigo, Nombre, CodigoMoneda) VALUES " + clientes.join(','));
    Ejecutar(c, "INSERT INTO DIRCCION (CodigoCliente, Tipo, CodigoDireccion, Nombre, DiasTransito) "
                "VALUES (7, 'Envio', 'D1', 'Muelle', 2)");
    QStringList articulos;
    for (int a = 0; a < kArticulos; ++a)
        articulos << QStringLiteral("('%1', 'Pieza %1')").arg(Articulo(a));
    Ejecutar(c, "INSERT INTO ARTICULO (Codigo, Descripcion) VALUES " + articulos.join(','));
    // Orders 1..20 are customer 7's at D1; the others spread over other customers.
    for (int p = 1; p <= kPedidosFondo; ++p) {
        const int cliente = p <= kPedidosCliente ? 7 : 100 + p % 50;
        Ejecutar(c, "INSERT INTO PEDIDO (NumeroRegistro, CodigoCliente, CodigoDireccionEnvio, SuPedido, Estado, "
                    "CodigoMoneda, Cambio) VALUES (?, ?, 'D1', 'VIEJO', 'Pendiente', 1, 1)",
                 {p, cliente});
        QStringList l;
        for (int i = 1; i <= 100; ++i)
            l << QStringLiteral("(%1, %2, %3, '%4', 10, 'Pendiente')").arg(p).arg(i).arg(cliente).arg(Articulo(i - 1));
        Ejecutar(c, "INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoCliente, CodigoArticulo, Cantidad, Estado) VALUES " +
                        l.join(','));
    }
    // Note 1 ships 3 of each line of order 1 (those lines are finished at 3); the others ship
    // other customers' orders.
    for (int n = 1; n <= kAlbaranesFondo; ++n) {
        const int pedido = n == 1 ? 1 : kPedidosCliente + 1 + n % (kPedidosFondo - kPedidosCliente);
        const int cliente = n == 1 ? 7 : 100 + pedido % 50;
        Ejecutar(c, "INSERT INTO ALBARAN (NumeroAlbaran, CodigoCliente, CodigoDireccionEnvio) VALUES (?, ?, 'D1')",
                 {n, cliente});
        QStringList l;
        for (int i = 1; i <= 100; ++i)
            l << QStringLiteral("(%1, %2, '%3', %4, %5, %2, '')").arg(n).arg(i).arg(Articulo(i - 1)).arg(n == 1 ? 3 : 1).arg(pedido);
        Ejecutar(c, "INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Cantidad, NumeroRegistro, LineaRegistro, "
                    "UltimoEnvioAceptado) VALUES " +
                        l.join(','));
    }
    // The message: per article a run of lines in a row, as schedules come.
    Ejecutar(c, "INSERT INTO DELINS (NumeroMensaje, CodigoCliente, Tipo, FechaMensaje) VALUES ('B1', 7, 'Pedido Abierto', ?)",
             {QDateTime(QDate(2024, 5, 2), QTime(0, 0))});
    const int porArticulo = g_lineas / kArticulos;
    for (int n = 0; n < g_lineas; ++n)
        Ejecutar(c, "INSERT INTO LDELINS (NumeroMensaje, Linea, CodigoDireccionEnvio, SuPedido, CodigoArticulo, "
                    "UltimoAlbaran, FechaEntrega, Cantidad, Precio, Dto1, Dto2, Dto3, NumeroRegistro, LineaRegistro) "
                    "VALUES ('B1', ?, 'D1', 'NUEVO', ?, 0, ?, ?, 2, 0, 0, 0, 0, 0)",
                 {n + 1, Articulo(n / porArticulo), QDateTime(QDate(2024, 5, 10).addDays(n % porArticulo), QTime(0, 0)),
                  1 + n % 7});
    BenchCheck(c.Commit(), "carga");
    // A company's tables have their statistics (PostgreSQL's autovacuum keeps them): without
    // them the planner takes every table for a handful of rows and joins the orders by loops.
    c.ExecuteNative("ANALYZE");
}

double Programa(TXOQDatabase& db)
{
    TMDFacturacion facturacion(nullptr, &db);
    TMDPedidos pedidos(&db, facturacion);
    TMDOdette odette(&db);
    odette.ModuloDatosCreate();
    odette.AsignarModuloPedidos(&pedidos);
    return Milisegundos([&] { BenchCheck(odette.GenerarPedidosDeCliente("B1"), qPrintable(odette.MotivoGeneracion())); });
}

// The same result by hand, set-based where the rule allows it.
double Sentencias(TSqlConnection& c)
{
    const QString delCliente = QStringLiteral(
        " Estado = 'Pendiente' AND NumeroRegistro IN (SELECT NumeroRegistro FROM PEDIDO WHERE CodigoCliente = 7"
        " AND CodigoDireccionEnvio = 'D1') AND CodigoArticulo IN (SELECT CodigoArticulo FROM LDELINS WHERE"
        " NumeroMensaje = 'B1')");
    const QString servido = QStringLiteral(
        "(SELECT SUM(A.Cantidad) FROM LALBARAN A WHERE A.NumeroRegistro = LPEDIDO.NumeroRegistro"
        " AND A.LineaRegistro = LPEDIDO.Linea)");
    return Milisegundos([&] {
        BenchCheck(c.BeginTransaction(), "transacción");
        Ejecutar(c, "UPDATE LPEDIDO SET Cantidad = " + servido + ", Estado = 'Terminado' WHERE" + delCliente +
                        " AND " + servido + " > 0");
        Ejecutar(c, "DELETE FROM LPEDIDO WHERE" + delCliente);
        Ejecutar(c, "DELETE FROM PEDIDO WHERE CodigoCliente = 7 AND NOT EXISTS (SELECT 1 FROM LPEDIDO L"
                    " WHERE L.NumeroRegistro = PEDIDO.NumeroRegistro)");
        // The open rule looks for an order of the reference that holds the article: one order per
        // article here.
        int numero = int(Numero(c, "SELECT MAX(NumeroRegistro) FROM PEDIDO"));
        int linea = 0;
        QString articulo;
        const TSqlResult m = c.Execute("SELECT Linea, CodigoArticulo, Cantidad, Precio, FechaEntrega FROM LDELINS"
                                       " WHERE NumeroMensaje = 'B1' ORDER BY Linea");
        BenchCheck(m.ok, "mensaje");
        for (const auto& f : m.rows) {
            if (f[1].toString().trimmed() != articulo) {
                articulo = f[1].toString().trimmed();
                linea = 0;
                Ejecutar(c, "INSERT INTO PEDIDO (NumeroRegistro, CodigoCliente, CodigoDireccionEnvio, SuPedido, Estado, "
                            "CodigoMoneda, Cambio) VALUES (?, 7, 'D1', 'NUEVO', 'Pendiente', 1, 1)",
                         {++numero});
            }
            ++linea;
            const QDateTime pedida = f[4].toDateTime();
            Ejecutar(c, "INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoCliente, CodigoArticulo, Cantidad, Precio, "
                        "Importe, FechaEntregaJIT, FechaEntrega, Estado, SuLineaPedido) "
                        "VALUES (?, ?, 7, ?, ?, ?, ?, ?, ?, 'Pendiente', ?)",
                     {numero, linea, f[1], f[2], f[3], f[2].toDouble() * f[3].toDouble(), pedida, pedida.addDays(-2), f[0]});
            Ejecutar(c, "UPDATE LDELINS SET NumeroRegistro = ?, LineaRegistro = ? WHERE NumeroMensaje = 'B1' AND Linea = ?",
                     {numero, linea, f[0]});
        }
        Ejecutar(c, "UPDATE PEDIDO SET Estado = 'Terminado' WHERE NumeroRegistro = 1");
        BenchCheck(c.Commit(), "confirmación");
    });
}

// Checks both roads alike; answers the sum of the customer's line quantities.
double Comprobar(TSqlConnection& c)
{
    BenchCheckCount(qint64(Numero(c, "SELECT COUNT(*) FROM LPEDIDO WHERE CodigoCliente = 7 AND Estado = 'Pendiente'")),
                    g_lineas, "líneas nuevas");
    BenchCheckCount(qint64(Numero(c, "SELECT COUNT(*) FROM LPEDIDO WHERE CodigoCliente = 7 AND Estado = 'Terminado'"
                                     " AND Cantidad = 3")),
                    kArticulos, "líneas terminadas en lo servido");
    BenchCheckCount(qint64(Numero(c, "SELECT COUNT(*) FROM PEDIDO WHERE CodigoCliente = 7")), 1 + kArticulos,
                    "pedidos del cliente");
    BenchCheckCount(qint64(Numero(c, "SELECT COUNT(*) FROM PEDIDO WHERE CodigoCliente = 7 AND Estado = 'Pendiente'")),
                    kArticulos, "pedidos nuevos pendientes");
    BenchCheckCount(qint64(Numero(c, "SELECT COUNT(*) FROM PEDIDO WHERE NumeroRegistro = 1 AND Estado = 'Terminado'")), 1,
                    "estado del pedido servido");
    BenchCheckCount(qint64(Numero(c, "SELECT COUNT(*) FROM LDELINS WHERE NumeroRegistro > 0")), g_lineas, "enlaces");
    return Numero(c, "SELECT SUM(Cantidad) FROM LPEDIDO WHERE CodigoCliente = 7");
}

void MedirPedidosEDI(const TSqlConnectionParams& base, const char* motor)
{
    static const char* kPrefijos[] = {"bedpa", "bedpb"};
    int n = 0;
    const int total = kLineasMensaje;
    for (int lineas : {total / 2, total}) {
        g_lineas = lineas;
        bench::TCaminos caminos{kPrefijos[n++], "las cantidades no son las mismas", Preparar, Programa, Sentencias,
                                Comprobar};
        caminos.Rondas = 2;
        const bench::TMedidaCaminos m = bench::MedirCaminos(base, caminos);
        std::printf("%s: mensaje abierto de %d líneas: generación %.1f ms (%lld sentencias), sentencias desnudas %.1f ms "
                    "(%lld), %.2fx (suma %.0f)\n",
                    motor, lineas, m.Ms[0], m.Sentencias[0], m.Ms[1], m.Sentencias[1], m.Ms[0] / m.Ms[1], m.Total[0]);
        std::fflush(stdout);
    }
}
} // namespace

int main(int argc, char** argv)
{
    return bench::EjecutarBenchFacturacion(argc, argv, kLineasMensaje, MedirPedidosEDI);
}
