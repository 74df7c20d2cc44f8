// The operations in progress of every open order (10 operations each, 30 work parts an order:
// 60,000 parts at 2,000 orders), with and without alternatives (one on every order's second
// operation), read by the enquiry's service with its calculated columns, against the bare grouped
// select of PARTE by operation joined to OORDEN in the same run, over 500 and 2,000 orders, on
// SQLite and, when TARVELO_TEST_PG_HOST is set, PostgreSQL. Each road is checked by the sum of
// the finished pieces it reports. The sizes are the argument ("500,2000").
#include "FacturacionBench.h"
#include "production/core/OperacionesEnCurso.h"

#include <algorithm>
#include <vector>

namespace
{
using bench::Ejecutar;

// Default sizes; main replaces the whole list when an argument is given.
QList<int> gOrdenes = {500, 2000};
constexpr int kOperaciones = 10, kPartesOrden = 30;

// Loads orders in batches of 100 and then parts in batches of 1,000, all in one transaction.
// Medir's expected rows and pieces are worked out from the same constants and patterns, so a
// change here has to be carried over there.
void Cargar(TSqlConnection& c, int ordenes)
{
    bench::CrearTablas(c, {"ARTICULO", "CLIENTE", "ORDEN", "OORDEN", "OORDALT", "PARTE"});
    BenchCheck(c.BeginTransaction(), "transacción de carga");
    for (int desde = 1; desde <= ordenes; desde += 100) {
        QStringList articulos, lista, operaciones, alternativas;
        // The upper bound cuts the last batch short: with 250 orders the third one runs from 201
        // to 250.
        for (int o = desde; o < std::min(ordenes + 1, desde + 100); ++o) {
            articulos << QStringLiteral("('A%1', 'Artículo %1')").arg(o);
            lista << QStringLiteral("(%1, 'A%1', 100, 'Abierta')").arg(o);
            for (int s = 1; s <= kOperaciones; ++s)
                operaciones << QStringLiteral("(%1, %2, 'A%1', %2, 'Operación %2', 'Horas', 0.5, 100, 'Abierta', 'C1')")
                                   .arg(o)
                                   .arg(s * 10);
            alternativas << QStringLiteral("(%1, 20, 1, 'C2', 'Alternativa', 'Horas', 0.4)").arg(o);
        }
        Ejecutar(c, "INSERT INTO ARTICULO (Codigo, Descripcion) VALUES " + articulos.join(','));
        Ejecutar(c, "INSERT INTO ORDEN (Numero, CodigoArticulo, Cantidad, Situacion) VALUES " + lista.join(','));
        Ejecutar(c, "INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoComponente, NumeroOperacion, Descripcion, "
                    "UnidadTiempo, TiempoEjecucionPrev, Cantidad, SituacionOrden, CodigoProceso) VALUES " +
                        operaciones.join(','));
        Ejecutar(c, "INSERT INTO OORDALT (NumeroOrden, NumeroSecuencia, Linea, CodigoProceso, Descripcion, "
                    "UnidadTiempo, TiempoEjecucionPrev) VALUES " +
                        alternativas.join(','));
    }
    const int n = ordenes * kPartesOrden;
    // Each part binds three values, so a full batch sends 3,000 parameters; a larger batch has to
    // stay within the engine's limit on them.
    for (int desde = 0; desde < n; desde += 1000) {
        QStringList partes;
        QVariantList valores;
        // Parts go round the orders, one each per lap, and every lap moves to the next operation.
        // In 30 laps operations 1 and 2 get five parts, 3 to 7 get four and 8 to 10 none. When the
        // number of orders is a multiple of four, an order's parts are all counted or all not:
        // with 500 orders, order 1 gets parts 0, 500, 1000 and so on, none of them counted.
        for (int i = desde; i < std::min(n, desde + 1000); ++i) {
            // Date and time together differ for every part: part 12,345 falls on 3 January 2026 at
            // second 2,345, that is 00:39:05.
            const QDateTime fecha(QDate(2026, 1, 1).addDays(i / 5000), QTime(0, 0));
            const QDateTime hora(QDate(1899, 12, 30), QTime(0, 0).addSecs(i % 5000));
            // The parts of the first seven operations of each order; every fourth not counted.
            partes << QStringLiteral("(?, ?, ?, 0, %1, %2, 'C1', 3, 1, 0.5, '%3', '%4')")
                          .arg(1 + i % ordenes)
                          .arg(10 * (1 + (i / ordenes) % 7))
                          .arg(i % 4 == 0 ? "NO" : "SI")
                          .arg(1 + i % 3);
            // Same order as the three placeholders that open each row: operator, date and time.
            valores << 1 + i % 50 << fecha << hora;
        }
        Ejecutar(c,
                 "INSERT INTO PARTE (CodigoOperario, Fecha, Hora, NumeroParte, NumeroOrden, NumeroSecuencia, "
                 "CodigoProceso, CantidadTerminada, CantidadDefectuosas, TiempoEjecucion, PiezasContables, "
                 "GradoAvance) VALUES " +
                     partes.join(','),
                 valores);
    }
    BenchCheck(c.Commit(), "confirmación de carga");
}

void Medir(const TSqlConnectionParams& base, const char* motor)
{
    constexpr int kRepeticiones = 7;
    for (int t = 0; t < gOrdenes.size(); ++t) {
        const int ordenes = gOrdenes[t];
        TXOQDatabase db;
        TSqlConnection& c = db.Conexion();
        bench::AbrirBase(c, base, "bofop", t);
        Cargar(c, ordenes);
        Ejecutar(c, "ANALYZE");
        // Three parts in four count, 3 pieces each.
        const double esperadas = 3.0 * (ordenes * kPartesOrden - (ordenes * kPartesOrden + 3) / 4);
        // The alternatives are in the table in both passes; just the selection changes, so the
        // load is shared.
        for (const bool alternativas : {false, true}) {
            TSeleccionOperacionesCurso s;
            s.Alternativas = alternativas;
            // The service returns a row for each operation, even those without parts, and one more
            // per alternative: 5,000 or 5,500 rows for 500 orders.
            const int filas = ordenes * kOperaciones + (alternativas ? ordenes : 0);
            double ms[3] = {1e300, 1e300, 1e300};
            std::vector<double> cocientes;
            for (int r = 0; r < kRepeticiones; ++r) {
                double ronda[3] = {0, 0, 0};
                // The checks and the sum are inside the timed block, as they are for the bare
                // select below.
                ronda[0] = Milisegundos([&] {
                    bool ok = false;
                    const QList<QVariantMap> l = TOperacionesEnCurso(c).Leer(s, &ok);
                    BenchCheck(ok, "lectura del servicio");
                    BenchCheckCount(l.size(), filas, "filas del servicio");
                    double suma = 0;
                    for (const QVariantMap& f : l)
                        if (f.value("Linea").toInt() == 0)
                            suma += f.value("CantidadTerminada").toDouble();
                    // With 500 orders there are 15,000 parts, 3,750 of them not counted, which
                    // leaves 11,250 by 3 pieces, 33,750. Whole numbers of this size are exact in a
                    // double, so plain equality will do.
                    BenchCheck(suma == esperadas, "piezas terminadas del servicio");
                });
                ronda[1] = Milisegundos([&] {
                    // The inner join drops the operations without parts, which would add nothing
                    // to the sum. No filter on the situation is needed because every loaded
                    // operation is open.
                    const TSqlResult res = c.Execute(
                        "SELECT OO.NumeroOrden, OO.NumeroSecuencia, SUM(CASE WHEN P.PiezasContables = 'SI' THEN "
                        "P.CantidadTerminada ELSE 0 END) FROM OORDEN OO JOIN PARTE P ON P.NumeroOrden = OO.NumeroOrden "
                        "AND P.NumeroSecuencia = OO.NumeroSecuencia GROUP BY OO.NumeroOrden, OO.NumeroSecuencia");
                    BenchCheck(res.ok, "lectura directa");
                    double suma = 0;
                    for (const auto& f : res.rows)
                        suma += f[2].toDouble();
                    BenchCheck(suma == esperadas, "piezas terminadas directas");
                });
                // The service's statement alone: what the engine costs, without the rows' maps.
                ronda[2] = Milisegundos([&] {
                    const TSentenciaOperacionesCurso st = TOperacionesEnCurso(c).Sentencia(s);
                    BenchCheck(c.Execute(st.Sql, st.Valores).ok, "sentencia del servicio");
                });
                for (int k = 0; k < 3; ++k)
                    ms[k] = std::min(ms[k], ronda[k]);
                // The ratio is taken within the round, so the median compares times measured side
                // by side, while the ratio of the best times may join two different rounds.
                cocientes.push_back(ronda[0] / ronda[1]);
            }
            std::sort(cocientes.begin(), cocientes.end());
            std::printf("%s: %d órdenes (%d partes)%s: %.2f ms frente a %.2f ms (%.2fx, mediana %.2fx); "
                        "sentencia sola %.2f ms\n",
                        motor, ordenes, ordenes * kPartesOrden, alternativas ? " con alternativas" : "", ms[0], ms[1],
                        ms[0] / ms[1], cocientes[cocientes.size() / 2], ms[2]);
            std::fflush(stdout);
        }
        bench::BorrarBase(c);
    }
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1) {
        gOrdenes.clear();
        // Empty items are skipped, so "500,,2000" gives two sizes.
        for (const QString& t : QString::fromLocal8Bit(argv[1]).split(QLatin1Char(','), Qt::SkipEmptyParts))
            gOrdenes << t.toInt();
    }
    QTemporaryDir carpeta;
    for (const auto& [parametros, motor] : bench::Motores(carpeta.path()))
        Medir(parametros, motor);
    return 0;
}
