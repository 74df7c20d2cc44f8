// The average supplier payment period over 10,000 payable bills and 50,000 journal lines: the
// hand-computed fixture of the module's tests (five operations: three paid within the
// exercise, one of them grouped and paid through its grouping bill, one paid after it and one
// unpaid; a payment line on another account) repeated 2,000 times, with 40,000 journal lines of
// other concepts. Measured against the bare join of the bills to the parsed table of payment
// references (the join the period reads), in the same run, on SQLite and, when
// TARVELO_TEST_PG_HOST is set, PostgreSQL. The period, its ratios and totals are checked
// against the hand-computed values scaled up.
#include "FacturacionBench.h"

#include "accounting/module/TMDEfectos.h"
#include "platform/db/SqlListas.h"

#include <cmath>

namespace
{
constexpr int kGrupos = 2000;          // repetitions of the five operations: 10,000 bills
constexpr int kLineasOtras = 40000;    // journal lines of other concepts: 50,000 in all

QDateTime Dia(int a, int m, int d) { return QDateTime(QDate(a, m, d), QTime(0, 0)); }

void Cargar(TSqlConnection& c)
{
    bench::CrearTablas(c, {"PARACONT", "CONCEPTO", "RECIBIDA", "PAGO", "APUNTE", "PARAEFEC"});
    bench::Ejecutar(c, "INSERT INTO PARACONT (IdRegistro, CodigoConceptoPago) VALUES (1, 50)");
    bench::Ejecutar(c, "INSERT INTO CONCEPTO (Codigo, Descripcion, Funcion) VALUES (51, 'Pago', 'Pagos Facturas')");
    bench::Ejecutar(c, "INSERT INTO PARAEFEC (IdRegistro, RangoAgrupacionPagos) VALUES (1, '800000-899999')");
    TFilasLista facturas, efectos, lineas;
    const auto factura = [&](int n, const QDateTime& fecha, double importe, const QString& referencia) {
        facturas << QVariantList{2024, n, fecha};
        efectos << QVariantList{2024, n, 1, importe, QStringLiteral("400001"), referencia};
    };
    const auto linea = [&](const QDateTime& fecha, int concepto, const QString& documento, const QString& cuenta) {
        lineas << QVariantList{fecha.date().year(), 100 + int(lineas.size()) / 1000, 1 + int(lineas.size()) % 1000,
                               fecha, cuenta, concepto, documento};
    };
    for (int k = 0; k < kGrupos; ++k) {
        const int base = 10 * (k + 1);
        const QString agrupacion = QStringLiteral("2024/%1/1").arg(800000 + k);
        factura(base + 1, Dia(2024, 3, 1), 1000, {});
        factura(base + 2, Dia(2024, 4, 1), 500, {});
        factura(base + 3, Dia(2024, 10, 1), 2000, {});
        factura(base + 4, Dia(2024, 12, 15), 250, {});
        factura(base + 5, Dia(2024, 2, 1), 300, agrupacion);
        efectos << QVariantList{2024, 800000 + k, 1, 300.0, QStringLiteral("400001"), QString()};
        const auto ref = [](int n) { return QStringLiteral("2024/%1/1").arg(n); };
        linea(Dia(2024, 5, 15), 50, ref(base + 1), QStringLiteral("400001"));
        linea(Dia(2024, 6, 10), 51, QStringLiteral("2024/5/1, ") + ref(base + 2), QStringLiteral("400001"));
        linea(Dia(2025, 1, 20), 50, ref(base + 3), QStringLiteral("400001"));
        linea(Dia(2024, 7, 1), 50, ref(base + 4), QStringLiteral("400002"));
        linea(Dia(2024, 3, 20), 50, agrupacion, QStringLiteral("400001"));
    }
    for (int i = 0; i < kLineasOtras; ++i)
        linea(Dia(2024, 1 + i % 12, 1 + i % 28), 52, QStringLiteral("2024/%1/1").arg(10 + i % 20000),
              QStringLiteral("400001"));
    QString error;
    BenchCheck(c.BeginTransaction(), "transacción de carga");
    BenchCheck(InsertarLista(c, "recibida",
                             {{"Ejercicio", "integer"}, {"NumeroDocumento", "integer"}, {"Fecha", "timestamp"}},
                             facturas, &error),
               qPrintable(error));
    BenchCheck(InsertarLista(c, "pago",
                             {{"Ejercicio", "integer"},
                              {"NumeroEfecto", "integer"},
                              {"NumeroOrden", "integer"},
                              {"Importe", "float8"},
                              {"CodigoCuenta", "text"},
                              {"Referencia", "text"}},
                             efectos, &error),
               qPrintable(error));
    BenchCheck(InsertarLista(c, "apunte",
                             {{"Ejercicio", "integer"},
                              {"NumeroAsiento", "integer"},
                              {"NumeroApunte", "integer"},
                              {"Fecha", "timestamp"},
                              {"CodigoCuenta", "text"},
                              {"CodigoConcepto", "integer"},
                              {"NumeroDocumento", "text"}},
                             lineas, &error),
               qPrintable(error));
    BenchCheck(c.Commit(), "confirmación de carga");
    BenchCheckCount(lineas.size(), 5 * kGrupos + kLineasOtras, "apuntes cargados");
    c.ExecuteNative("ANALYZE");
}

void Medir(const TSqlConnectionParams& base, const char* motor)
{
    TXOQDatabase db;
    TSqlConnection& c = db.Conexion();
    bench::AbrirBase(c, base, "pmpbench", 0);
    Cargar(c);
    TMDEfectos efectos(&db);
    // The first run warms both roads' caches; the best of three is kept for each.
    TMDEfectos::TPeriodoMedioPago p;
    const double programa = MejorMilisegundos([&] { p = efectos.PeriodoMedioPagoProveedores(2024, 30, QDate(2010, 1, 1)); });
    BenchCheck(p.Ok, qPrintable(p.Nota));
    const auto cerca = [](double a, double b) { return std::fabs(a - b) < 1e-6 * std::max(1.0, std::fabs(b)); };
    BenchCheck(cerca(p.ImporteTotalPagosRealizados, 1800.0 * kGrupos), "importe pagado");
    BenchCheck(cerca(p.RatioOperacionesPagadas, 70400.0 / 1800), "ratio de operaciones pagadas");
    BenchCheck(cerca(p.ImporteTotalPagosPendientes, 2250.0 * kGrupos), "importe pendiente");
    BenchCheck(cerca(p.RatioOperacionesPendientesPago, 118500.0 / 2250), "ratio de operaciones pendientes");
    BenchCheck(cerca(p.PeriodoMedioPagoProveedores, 188900.0 / 4050), "periodo medio de pago");
    // The bare road: the bills joined to the parsed references the run left on the connection.
    qint64 filas = 0;
    const double desnudo = MejorMilisegundos([&] {
        filas = 0;
        for (const char* sql :
             {"SELECT C.Ejercicio, C.NumeroEfecto, C.NumeroOrden, F.Fecha, C.Importe, C.Cambio, L.Fecha FROM recibida F "
              "INNER JOIN pago C ON C.Ejercicio = F.Ejercicio AND C.NumeroEfecto = F.NumeroDocumento LEFT OUTER JOIN "
              "tv_enlaces_pago L ON L.Referencia = CAST(C.Ejercicio AS VARCHAR(6)) || '/' || CAST(C.NumeroEfecto AS "
              "VARCHAR(11)) || '/' || CAST(C.NumeroOrden AS VARCHAR(6)) AND L.CodigoCuenta = C.CodigoCuenta WHERE "
              "(C.Referencia = '' OR C.Referencia IS NULL)",
              "SELECT C.Ejercicio, C.NumeroEfecto, C.NumeroOrden, F.Fecha, C.Importe, C.Cambio, L.Fecha FROM recibida F "
              "INNER JOIN pago C ON C.Ejercicio = F.Ejercicio AND C.NumeroEfecto = F.NumeroDocumento LEFT OUTER JOIN "
              "tv_enlaces_pago L ON L.Referencia = C.Referencia AND L.CodigoCuenta = C.CodigoCuenta WHERE "
              "C.Referencia <> '' AND C.Referencia IS NOT NULL"}) {
            const TSqlResult r = c.ExecuteNative(QLatin1String(sql));
            BenchCheck(r.ok, qPrintable(r.error));
            filas += r.rows.size();
        }
    });
    BenchCheckCount(filas, 5 * kGrupos, "filas del cruce");
    bench::BorrarBase(c);
    std::printf("%s: periodo medio de %d efectos y %d apuntes %.0f ms; cruce desnudo %.0f ms; x%.2f (PMP %.2f)\n", motor,
                5 * kGrupos, 5 * kGrupos + kLineasOtras, programa, desnudo, programa / desnudo,
                p.PeriodoMedioPagoProveedores);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir carpeta;
    for (const auto& [params, motor] : bench::Motores(carpeta.path()))
        Medir(params, motor);
    return 0;
}
