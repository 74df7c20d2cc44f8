// The web basket list: 5,000 baskets of 10 lines, a third of them with decision events, listed
// with their totals and global states (one statement for the baskets with their latest
// decision, one for their lines added up per rate pair, the totals by the one basket totals
// rule), against the bare
// set-based select of the same rows with their grouped line amounts and latest events in the
// same run, on SQLite and, when TARVELO_TEST_PG_HOST is set, PostgreSQL. Checked on both roads:
// the row count, the decided baskets and the sum of the totals. The lists are timed first on
// tables the engine has no figures of, then once it has analysed them, then after the lists'
// statements have run six times. Then 200 baskets are accepted one transaction each (order,
// lines and decision event), timed per basket.
#include "FacturacionBench.h"
#include "platform/db/SqlEstadisticas.h"
#include "sales/orders/ConsultaPedidosWeb.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "stock/TMDAlmacen.h"

namespace
{
using bench::Ejecutar;

int kCestas = 5000;
constexpr int kLineasCesta = 10;
constexpr int kAceptadas = 200;

struct TCuentaCestas
{
    qint64 Filas = 0, Decididas = 0;
    double Total = 0, Ms = 0;
    // The first list, on tables the engine has no figures of yet (as the first day after a bulk
    // load), and the statements of one list.
    double PrimeraMs = 0;
    qint64 Sentencias = 0;
    // The best of three lists once the tables are analysed.
    double ConEstadisticasMs = 0;
    // The best and the slowest of three lists after those: PostgreSQL runs a kept statement
    // from its sixth run on with a plan made without its values when that looks no dearer.
    double PlanGuardadoMs = 0, PlanGuardadoPeorMs = 0;
};

// The best of three lists, after the first timed alone; the statements of the last; then the
// best of three once the tables the lists read are analysed.
template <typename F> void MedirLista(TSqlConnection& c, TCuentaCestas& Cuenta, F&& Listar)
{
    Cuenta.PrimeraMs = Milisegundos(Listar);
    const double mejor = std::min(Cuenta.PrimeraMs, MejorMilisegundos(Listar, 2));
    const qint64 antes = c.StatementCount();
    Listar();
    Cuenta.Sentencias = c.StatementCount() - antes;
    Cuenta.Ms = mejor;
    QList<TTablaEscrita> tablas;
    for (const char* t : {"PEDIWEB", "LPEDIWEB", "EVENTO", "ARTICULO"})
        tablas << TTablaEscrita{QString::fromLatin1(t), kFilasDesconocidas};
    BenchCheck(ActualizarEstadisticas(c, tablas), "estadísticas");
    Cuenta.ConEstadisticasMs = MejorMilisegundos(Listar, 3);
    Cuenta.PlanGuardadoMs = 1e18;
    Cuenta.PlanGuardadoPeorMs = 0;
    for (int i = 0; i < 3; ++i) {
        const double ms = Milisegundos(Listar);
        Cuenta.PlanGuardadoMs = std::min(Cuenta.PlanGuardadoMs, ms);
        Cuenta.PlanGuardadoPeorMs = std::max(Cuenta.PlanGuardadoPeorMs, ms);
    }
}
TCuentaCestas g_cestas[2];
double g_msAceptar = 0;

// The server's autovacuum visits a database once a minute: a visit between the load and a road's
// first list analyses the loaded tables (or sets their row counts) and runs beside that list,
// so one road would meet tables with figures and the other without, as the visit falls. Kept
// off on the tables the lists read, both roads' first lists meet the same tables without
// figures until the bench analyses them itself.
void SinAutovacuum(TSqlConnection& c)
{
    if (c.Engine() != TSqlEngine::PostgreSQL)
        return;
    for (const char* t : {"PEDIWEB", "LPEDIWEB", "EVENTO", "ARTICULO"})
        BenchCheck(c.ExecuteNative(QStringLiteral("ALTER TABLE %1 SET (autovacuum_enabled = false)")
                                       .arg(QLatin1String(t)))
                       .ok,
                   t);
}

void PrepararCestas(TSqlConnection& c)
{
    bench::CrearTablas(c, {"PARAGENE", "PARAFACT", "MONEDA", "CLIENTE", "ARTICULO", "SERIE", "PEDIWEB", "LPEDIWEB",
                           "EVENTO", "PEDIDO", "LPEDIDO", "PARAPEDI", "DIRCCION"});
    SinAutovacuum(c);
    Ejecutar(c, "INSERT INTO PARAGENE (IdRegistro, CodigoMonedaBase) VALUES (1, 1)");
    Ejecutar(c, "INSERT INTO PARAPEDI (IdRegistro, Series) VALUES (1, 'NO')");
    Ejecutar(c, "INSERT INTO MONEDA (Codigo, Descripcion, Abreviatura, Cambio, Decimales) VALUES (1, 'Euro', 'EUR', 1, 2)");
    Ejecutar(c, "INSERT INTO CLIENTE (Codigo, Nombre) VALUES (1, 'Cliente')");
    QStringList articulos;
    for (int i = 1; i <= kLineasCesta; ++i)
        articulos << QStringLiteral("('A%1', 'Pieza %1', 1)").arg(i);
    Ejecutar(c, "INSERT INTO ARTICULO (Codigo, Descripcion, MasaNeta) VALUES " + articulos.join(','));
    BenchCheck(c.BeginTransaction(), "carga");
    constexpr int kBloque = 100;
    for (int desde = 1; desde <= kCestas; desde += kBloque) {
        QStringList p, l, e;
        for (int n = desde; n < desde + kBloque && n <= kCestas; ++n) {
            p << QStringLiteral("(%1, '2026-04-01 00:00:00', 1, 1, 1, 'Pagado', 'Pagados', 0)").arg(n);
            for (int i = 1; i <= kLineasCesta; ++i)
                l << QStringLiteral("(%1, %2, 'A%2', 4, 2.5, 10, 0, 0)").arg(n).arg(i);
            // Every third basket decided, after an earlier event and beside another action's.
            if (n % 3 == 0)
                e << QStringLiteral("('p%1', '2026-04-02 00:00:00', '1899-12-30 09:00:00', 'CambiarEstadoPedidoWeb', "
                                    "'Pendiente', '%1')")
                         .arg(n)
                  << QStringLiteral("('d%1', '2026-04-02 00:00:00', '1899-12-30 10:00:00', 'CambiarEstadoPedidoWeb', "
                                    "'%2', '%1')")
                         .arg(n)
                         .arg(n % 2 ? "Aceptado" : "Rechazado")
                  << QStringLiteral("('o%1', '2026-04-03 00:00:00', '1899-12-30 10:00:00', 'OtraAccion', 'x', '%1')")
                         .arg(n);
        }
        Ejecutar(c, "INSERT INTO PEDIWEB (NumeroRegistro, Fecha, CodigoCliente, CodigoMoneda, Cambio, Estado, "
                    "TipoPortes, ImportePortes) VALUES " +
                        p.join(','));
        Ejecutar(c, "INSERT INTO LPEDIWEB (NumeroRegistro, Linea, CodigoArticulo, Cantidad, Precio, Importe, "
                    "PorcentajeIVA, PorcentajeRgo) VALUES " +
                        l.join(','));
        if (!e.isEmpty())
            Ejecutar(c, "INSERT INTO EVENTO (Codigo, Fecha, Hora, Accion, ParametrosAccion, ClaveParametrosAccion) "
                        "VALUES " +
                            e.join(','));
    }
    BenchCheck(c.Commit(), "carga");
}

TSeleccionPedidosWeb SeleccionCestas()
{
    TSeleccionPedidosWeb s;
    s.DesdeFecha = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
    s.HastaFecha = QDateTime(QDate(2026, 12, 31), QTime(0, 0));
    s.Aceptado = s.Rechazado = true;
    s.Orden = TSeleccionPedidosWeb::PorNumeroRegistro;
    return s;
}

double ListaPrograma(TXOQDatabase& db)
{
    TSqlConnection& c = db.Conexion();
    TCuentaCestas& cuenta = g_cestas[0];
    const TSeleccionPedidosWeb s = SeleccionCestas();
    MedirLista(c, cuenta, [&] {
        QVariantList valores;
        const TSqlResult r = c.Execute(SqlConsultaPedidosWeb(s, valores), valores);
        BenchCheck(r.ok, qPrintable("cestas: " + r.error));
        QStringList campos;
        TFilasPedidosWeb filas = r.rows;
        BenchCheck(CompletarPedidosWeb(c, s, false, "EUR", nullptr, campos, filas).isEmpty(), "totales");
        const int total = int(campos.indexOf("TotalPedido")), estado = int(campos.indexOf("EstadoGlobal"));
        cuenta.Filas = filas.size();
        cuenta.Decididas = 0;
        cuenta.Total = 0;
        for (const auto& f : filas) {
            cuenta.Total += f[total].toDouble();
            const QString e = f[estado].toString();
            cuenta.Decididas += e == "Aceptado" || e == "Rechazado";
        }
    });
    // Acceptance, one transaction per basket, of undecided baskets.
    TMDAlmacen almacen(nullptr, &db);
    TPedidosWeb cestas(&db, almacen);
    int aceptadas = 0;
    g_msAceptar = Milisegundos([&] {
        for (int n = 1; aceptadas < kAceptadas; ++n)
            if (n % 3 != 0) {
                BenchCheck(cestas.AceptarPedidoWeb(0, n), qPrintable("aceptar: " + cestas.Error));
                ++aceptadas;
            }
    });
    BenchCheckCount(qint64(bench::Numero(c, "SELECT COUNT(*) FROM LPEDIDO")), qint64(kAceptadas) * kLineasCesta,
                    "líneas de los pedidos aceptados");
    return cuenta.Ms;
}

// The same rows by hand: the baskets with their grouped line amounts and their latest event.
double ListaDesnuda(TSqlConnection& c)
{
    TCuentaCestas& cuenta = g_cestas[1];
    MedirLista(c, cuenta, [&] {
        const TSqlResult r = c.Execute(
            "SELECT W.*, M.Abreviatura, T.Importe, E.ParametrosAccion FROM PEDIWEB W "
            "LEFT JOIN MONEDA M ON M.Codigo = W.CodigoMoneda "
            "LEFT JOIN (SELECT NumeroRegistro, SUM(Importe) AS Importe FROM LPEDIWEB GROUP BY NumeroRegistro) T "
            "ON T.NumeroRegistro = W.NumeroRegistro "
            "LEFT JOIN (SELECT ClaveParametrosAccion AS Clave, MAX(Hora) AS Hora FROM EVENTO "
            "WHERE Accion = 'CambiarEstadoPedidoWeb' GROUP BY ClaveParametrosAccion) U "
            "ON U.Clave = CAST(W.NumeroRegistro AS VARCHAR(20)) "
            "LEFT JOIN EVENTO E ON E.ClaveParametrosAccion = U.Clave AND E.Hora = U.Hora "
            "AND E.Accion = 'CambiarEstadoPedidoWeb' ORDER BY W.NumeroRegistro DESC");
        BenchCheck(r.ok, qPrintable("cestas: " + r.error));
        const int importe = int(r.columns.size()) - 2, evento = int(r.columns.size()) - 1;
        cuenta.Filas = r.rows.size();
        cuenta.Decididas = 0;
        cuenta.Total = 0;
        for (const auto& f : r.rows) {
            cuenta.Total += f[importe].toDouble();
            const QString e = f[evento].toString().trimmed();
            cuenta.Decididas += e == "Aceptado" || e == "Rechazado";
        }
    });
    return cuenta.Ms;
}

void MedirCestas(const TSqlConnectionParams& base, const char* motor)
{
    bench::TCaminos caminos{"bcweb", "los dos caminos no dan lo mismo", PrepararCestas, ListaPrograma, ListaDesnuda,
                            [](TSqlConnection&) { return 0.0; }};
    bench::MedirCaminos(base, caminos);
    for (const TCuentaCestas& c : g_cestas) {
        BenchCheckCount(c.Filas, kCestas, "cestas");
        BenchCheckCount(c.Decididas, kCestas / 3, "cestas decididas");
        BenchCheck(std::abs(c.Total - kCestas * kLineasCesta * 10.0) < 0.005, "total de las cestas");
    }
    std::printf("%s: lista de %d cestas de %d líneas: programa %.1f ms, lectura desnuda %.1f ms, %.2fx\n", motor,
                kCestas, kLineasCesta, g_cestas[0].Ms, g_cestas[1].Ms, g_cestas[0].Ms / g_cestas[1].Ms);
    std::printf("%s: la primera lista, sin estadísticas de las tablas: programa %.1f ms, lectura desnuda %.1f ms, "
                "%.2fx; sentencias de una lista: programa %lld, lectura desnuda %lld\n",
                motor, g_cestas[0].PrimeraMs, g_cestas[1].PrimeraMs, g_cestas[0].PrimeraMs / g_cestas[1].PrimeraMs,
                g_cestas[0].Sentencias, g_cestas[1].Sentencias);
    std::printf("%s: con las estadísticas de las tablas: programa %.1f ms, lectura desnuda %.1f ms, %.2fx\n", motor,
                g_cestas[0].ConEstadisticasMs, g_cestas[1].ConEstadisticasMs,
                g_cestas[0].ConEstadisticasMs / g_cestas[1].ConEstadisticasMs);
    std::printf("%s: tras seis listas de la misma sentencia (el plan guardado): programa %.1f ms (la peor %.1f), "
                "lectura desnuda %.1f ms (la peor %.1f), %.2fx, la peor %.2fx\n",
                motor, g_cestas[0].PlanGuardadoMs, g_cestas[0].PlanGuardadoPeorMs, g_cestas[1].PlanGuardadoMs,
                g_cestas[1].PlanGuardadoPeorMs, g_cestas[0].PlanGuardadoMs / g_cestas[1].PlanGuardadoMs,
                g_cestas[0].PlanGuardadoPeorMs / g_cestas[1].PlanGuardadoPeorMs);
    std::printf("%s: aceptación de %d cestas: %.2f ms por cesta\n", motor, kAceptadas, g_msAceptar / kAceptadas);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    RegistrarObjetosServidorAlmacen();
    return bench::EjecutarBenchFacturacion(argc, argv, kCestas, MedirCestas);
}
