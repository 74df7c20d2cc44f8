// The order confirmation's rows: 2,000 orders of 10 lines (20 customers, 10 articles, each
// customer with its own codes of the articles) read by the confirmation, valued with the order
// totals, against the bare statements that read the same orders and lines with the same
// look-ups and totals in the same run, on SQLite and, when TARVELO_TEST_PG_HOST is set,
// PostgreSQL. Checked on both roads: the header and line counts and the sum of the order totals.
#include "BenchSesion.h"
#include "FacturacionBench.h"
#include "sales/orders/ConfirmacionPedidos.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "stock/ReglasPendientes.h"
#include "stock/TMDAlmacen.h"

#include <QDir>
#include <QFile>

namespace
{
using bench::Ejecutar;

// Not constant, unlike the sizes beside it: main hands it to the bench runner together with the
// arguments. The load, the expected counts and the expected total are worked out from it, so they
// follow a different value.
int kPedidos = 2000;
constexpr int kLineasPedido = 10;
// The statements the server ran for the program's three readings (-1 on SQLite).
qint64 g_sentenciasServidor = -1;
constexpr int kClientes = 20;

// What one road read: rows of each kind and the sum of the order totals. Every run overwrites it,
// so after the measurement it holds the last run's figures.
struct TCuenta
{
    qint64 Cabeceras = 0, Lineas = 0;
    double Total = 0;
};
// Slot 0 is filled by the program's road and slot 1 by the hand-written one; MedirConfirmacion
// compares them.
TCuenta g_cuenta[2];

// Loads data whose results can be worked out by hand: every line has amount 10 at 21 %, and every
// look-up the lines need finds one row.
void PrepararConfirmacion(TSqlConnection& c)
{
    bench::CrearTablas(c, {"PARAGENE", "PARAFACT", "PARAPEDI", "PARAALMA", "MONEDA", "CLIENTE", "AGENTE", "FPAGO",
                           "TRANSPRT", "RESPCTA", "RESPDOC", "OPERARIO", "ARTICULO", "CLIEARTI", "GACLIART",
                           "DESARTIC", "GRANTAB", "TARIFA", "SERIE", "AGRPCION", "PEDIDO", "LPEDIDO", "ALBARAN",
                           "LALBARAN"});
    Ejecutar(c, "INSERT INTO PARAGENE (IdRegistro, CodigoMonedaBase) VALUES (1, 1)");
    Ejecutar(c, "INSERT INTO PARAPEDI (IdRegistro, Series) VALUES (1, 'NO')");
    Ejecutar(c, "INSERT INTO MONEDA (Codigo, Descripcion, Abreviatura, Cambio, Decimales) VALUES (1, 'Euro', 'EUR', 1, 2)");
    // Everything from here to the Commit goes in one transaction, so the load does not pay for a
    // commit per statement.
    BenchCheck(c.BeginTransaction(), "carga");
    for (int k = 1; k <= kClientes; ++k)
        Ejecutar(c, "INSERT INTO CLIENTE (Codigo, Nombre, CopiasPedido) VALUES (?, ?, 1)", {k, QString("Cliente %1").arg(k)});
    for (int a = 1; a <= kLineasPedido; ++a) {
        Ejecutar(c, "INSERT INTO ARTICULO (Codigo, Descripcion, Version) VALUES (?, ?, 'V')",
                 {QString("A%1").arg(a), QString("Articulo %1").arg(a)});
        // Each customer gets a code for each article, 20 x 10 = 200 rows. The join by customer and
        // article then finds one row per order line and leaves the line count unchanged.
        for (int k = 1; k <= kClientes; ++k)
            Ejecutar(c, "INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, CodigoAlternativo, VersionAlternativa) "
                        "VALUES (?, ?, ?, 'R1')",
                     {k, QString("A%1").arg(a), QString("C%1-A%2").arg(k).arg(a)});
    }
    constexpr int kBloque = 100;
    // Each turn sends 100 orders and their 1,000 lines in two statements. The inner limit on
    // kPedidos cuts the last block short: with 250 orders the third block runs from 201 to 250.
    for (int desde = 1; desde <= kPedidos; desde += kBloque) {
        QStringList p, l;
        for (int n = desde; n < desde + kBloque && n <= kPedidos; ++n) {
            // The customer is 1 + n % 20, which stays within the 1 to 20 loaded above: order 19
            // goes to customer 20 and order 20 to customer 1.
            p << QStringLiteral("(%1, '2026-03-10 00:00:00', %2, 1, 1, 'Pedido %1', 'Pendiente')").arg(n).arg(1 + n % kClientes);
            for (int i = 1; i <= kLineasPedido; ++i)
                l << QStringLiteral("(%1, %2, 'A%2', 'Articulo %2', 2, 5, 10, 21, 0, 'Pendiente')").arg(n).arg(i);
        }
        Ejecutar(c, "INSERT INTO PEDIDO (NumeroRegistro, Fecha, CodigoCliente, CodigoMoneda, Cambio, Nombre, Estado) "
                    "VALUES " + p.join(','));
        Ejecutar(c, "INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoArticulo, Descripcion, Cantidad, Precio, Importe, "
                    "PorcentajeIVA, PorcentajeRgo, Estado) VALUES " + l.join(','));
    }
    BenchCheck(c.Commit(), "carga");
}

// Covers the whole of 2026, which takes in the 10 March of every loaded order. The dates must
// select the same orders as the values bound in ConfirmacionDesnuda, or the two roads stop being
// comparable.
TSeleccionConfirmacion SeleccionBench()
{
    TSeleccionConfirmacion s;
    s.DesdeFecha = QDate(2026, 1, 1);
    s.HastaFecha = QDate(2026, 12, 31);
    return s;
}

double ConfirmacionPrograma(TXOQDatabase& db)
{
    TMDAlmacen almacen(nullptr, &db);
    // Counted as a difference: a reset would clear the other benchmarks' counts on the shared server.
    const qint64 antes = SentenciasBench(&db);
    const double ms = MejorMilisegundos([&] {
        // Built anew in each run, so its construction is part of the measured time; the stock
        // module above is made once, outside it.
        TConfirmacionPedidos confirmacion(db.Conexion(), almacen);
        TFilasConfirmacion filas;
        QString error;
        const bool leido = confirmacion.Leer(SeleccionBench(), filas, error);
        BenchCheck(leido, qPrintable("confirmación: " + error));
        TCuenta& c = g_cuenta[0];
        // Assigned whole, total included, because the lambda runs several times and the sum would
        // otherwise pile up from run to run.
        c = {filas.Cabeceras.size(), filas.Lineas.size(), 0};
        for (const QVariantMap& f : filas.Cabeceras)
            c.Total += f.value("TotalPedido").toDouble();
    });
    // A negative starting count means there is nothing to subtract from, and it is passed on as -1
    // for the printout.
    g_sentenciasServidor = antes < 0 ? -1 : SentenciasBench(&db) - antes;
    return ms;
}

// The same rows by hand: the orders with their names and totals, the lines with their article,
// the customer's codes and what is still to ship.
double ConfirmacionDesnuda(TSqlConnection& c)
{
    return MejorMilisegundos([&] {
        // The values follow the order of the question marks in the text: the first belongs to the
        // totals function in the select list, the other six to the WHERE. The upper date is 1
        // January 2027 because the condition is a strict "less than", which keeps all of 31
        // December.
        const QVariantList rango{QStringLiteral("ExcluirAnulados"), 0, 999999999, 0, 999999999,
                                 QDateTime(QDate(2026, 1, 1), QTime(0, 0)), QDateTime(QDate(2027, 1, 1), QTime(0, 0))};
        const TSqlResult p = c.Execute(
            "SELECT P.*, C.Nombre, C.CopiasPedido, C.Instrucciones, AG.Nombre, F.Descripcion, M.Descripcion, "
            "M.Abreviatura, T.Nombre, R.Nombre, RC.Nombre, RD.RealizadoPor, O.Nombre, "
            "dbo.fnTelvan_CalculaTotalesPedido(P.NumeroRegistro, ?) FROM PEDIDO P "
            "LEFT JOIN CLIENTE C ON C.Codigo = P.CodigoCliente LEFT JOIN AGENTE AG ON AG.Codigo = P.CodigoAgente "
            "LEFT JOIN FPAGO F ON F.Codigo = P.CodigoFPago LEFT JOIN MONEDA M ON M.Codigo = P.CodigoMoneda "
            "LEFT JOIN TRANSPRT T ON T.Codigo = P.CodigoTransporte LEFT JOIN TRANSPRT R ON R.Codigo = P.CodigoReexpedidor "
            "LEFT JOIN RESPCTA RC ON RC.Codigo = P.CodigoResponsableCuenta "
            "LEFT JOIN RESPDOC RD ON RD.NombreTabla = 'PEDIDO' AND RD.ClaveTabla = CAST(P.NumeroRegistro AS VARCHAR(20)) "
            "LEFT JOIN OPERARIO O ON O.Codigo = RD.RealizadoPor "
            "WHERE P.NumeroRegistro >= ? AND P.NumeroRegistro <= ? AND P.CodigoCliente >= ? AND P.CodigoCliente <= ? "
            "AND P.Fecha >= ? AND P.Fecha < ? ORDER BY P.NumeroRegistro",
            rango);
        BenchCheck(p.ok, qPrintable("pedidos: " + p.error));
        // This statement has no totals function, so mid(1) drops the first value and the remaining
        // six line up with its WHERE.
        const TSqlResult l = c.Execute(
            "SELECT L.*, AR.CodigoAlternativo, AR.Version, AR.CodigoEnvaseInterno, CA.CodigoAlternativo, "
            "CA.VersionAlternativa, " + SqlColumnaPteEnviar(TablaSinPrefijo) +
                " FROM LPEDIDO L JOIN PEDIDO P ON P.NumeroRegistro = L.NumeroRegistro "
                "LEFT JOIN ARTICULO AR ON AR.Codigo = L.CodigoArticulo "
                "LEFT JOIN CLIEARTI CA ON CA.CodigoCliente = P.CodigoCliente AND CA.CodigoArticulo = L.CodigoArticulo "
                "WHERE P.NumeroRegistro >= ? AND P.NumeroRegistro <= ? AND P.CodigoCliente >= ? AND P.CodigoCliente <= ? "
                "AND P.Fecha >= ? AND P.Fecha < ? AND L.Estado <> 'Anulado' ORDER BY L.NumeroRegistro, L.Linea",
            rango.mid(1));
        BenchCheck(l.ok, qPrintable("líneas: " + l.error));
        TCuenta& cuenta = g_cuenta[1];
        cuenta = {p.rows.size(), l.rows.size(), 0};
        // The function's column has no alias and is found by position: it must stay last in the
        // select list. Its text is then searched for the key TotalPedido.
        const int totales = p.columns.size() - 1;
        for (const auto& f : p.rows)
            cuenta.Total += TextoANumero(ValorClave(QStringLiteral("TotalPedido"), f[totales].toString()));
    });
}

void MedirConfirmacion(const TSqlConnectionParams& base, const char* motor)
{
    // The last member returns a constant, so the comparison of what the roads read is made below,
    // from g_cuenta.
    bench::TCaminos caminos{"bconf", "los dos caminos no dan lo mismo", PrepararConfirmacion, ConfirmacionPrograma, ConfirmacionDesnuda,
                            [](TSqlConnection&) { return 0.0; }};
    const bench::TMedidaCaminos m = bench::MedirCaminos(base, caminos);
    BenchCheckCount(g_cuenta[0].Cabeceras, kPedidos, "pedidos de la confirmación");
    BenchCheckCount(g_cuenta[1].Cabeceras, kPedidos, "pedidos de la lectura desnuda");
    // The cast comes before the product, so it is worked out in 64 bits: 2,000 x 10 = 20,000
    // lines.
    BenchCheckCount(g_cuenta[0].Lineas, qint64(kPedidos) * kLineasPedido, "líneas de la confirmación");
    BenchCheckCount(g_cuenta[1].Lineas, qint64(kPedidos) * kLineasPedido, "líneas de la lectura desnuda");
    // The sums are floating point, so they are compared with a margin of half a cent over the
    // whole batch.
    BenchCheck(std::abs(g_cuenta[0].Total - g_cuenta[1].Total) < 0.005, "los totales no coinciden");
    // Each line is 10 plus 21 %, 12.10; an order is 121 and 2,000 orders are 242,000. This catches
    // an error that both roads share, which the comparison above would let through.
    BenchCheck(std::abs(g_cuenta[0].Total - kPedidos * kLineasPedido * 12.1) < 0.01, "total esperado");
    std::printf("%s: confirmación de %d pedidos de %d líneas: programa %.1f ms (%lld sentencias, %lld en el "
                "servidor), lectura desnuda %.1f ms (%lld), %.2fx (total %.2f)\n",
                motor, kPedidos, kLineasPedido, m.Ms[0], m.Sentencias[0], g_sentenciasServidor, m.Ms[1],
                m.Sentencias[1], m.Ms[0] / m.Ms[1], g_cuenta[0].Total);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    // Called ahead of the runner, because all the work on the databases happens inside it.
    RegistrarObjetosServidorAlmacen();
    return bench::EjecutarBenchFacturacion(argc, argv, kPedidos, MedirConfirmacion);
}
