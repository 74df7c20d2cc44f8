// +10 % on the price of 1,000 and of 5,000 supplier-operation specifications whose routing
// operations are bought from their supplier, by the specification window's percentage tool (the
// bulk-change service with the copy of each new price into its routing operation, one
// transaction), against the bare UPDATEs of the same PROVOPE and OPERCION prices in the same run,
// on SQLite and, when TARVELO_TEST_PG_HOST is set, PostgreSQL. Both roads are checked by the sum
// of the prices of both tables, worked out in the money type. The sizes are the argument
// ("1000,5000").
#include "FacturacionBench.h"
#include "production/masters/EspecificacionesOperacion.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
using bench::Ejecutar;
using bench::Numero;

QList<int> gTamanos = {1000, 5000};
constexpr double kFactor = 2;

// One decimal, so that +10 % needs no rounding at two decimals and the bare UPDATE's ROUND gives
// the money type's prices.
double PrecioInicial(int i) { return 1.0 + (i % 500) / 10.0; }

void Cargar(TSqlConnection& c, int n)
{
    bench::CrearTablas(c, {"ARTICULO", "PROVEEDR", "RUTA", "OPERCION", "PROVOPE"});
    Ejecutar(c, "INSERT INTO PROVEEDR (Codigo, Nombre) VALUES (7, 'Tratamientos')");
    BenchCheck(c.BeginTransaction(), "transacción de carga");
    for (int desde = 0; desde < n; desde += 1000) {
        QStringList articulos, rutas, operaciones, especificaciones;
        for (int i = desde; i < std::min(n, desde + 1000); ++i) {
            const QString a = QStringLiteral("'ART%1'").arg(i, 6, 10, QLatin1Char('0'));
            articulos << QStringLiteral("(%1, 'Artículo')").arg(a);
            rutas << QStringLiteral("(%1, '', 'Ruta')").arg(a);
            operaciones << QStringLiteral("(%1, '', 1, 'Externa', '7', %2, 5)").arg(a).arg(kFactor);
            // The initial price is kept in TiempoEjecucionPrev, which the change leaves alone, to
            // put it back before each run.
            especificaciones << QStringLiteral("(7, %1, '', 1, %2, %2)").arg(a).arg(PrecioInicial(i));
        }
        Ejecutar(c, "INSERT INTO ARTICULO (Codigo, Descripcion) VALUES " + articulos.join(','));
        Ejecutar(c, "INSERT INTO RUTA (CodigoArticulo, CodigoRuta, Descripcion) VALUES " + rutas.join(','));
        Ejecutar(c, "INSERT INTO OPERCION (CodigoArticulo, CodigoRuta, NumeroOperacion, TipoOperacion, CodigoProceso, "
                    "FactorConversionCompra, Precio) VALUES " +
                        operaciones.join(','));
        Ejecutar(c, "INSERT INTO PROVOPE (CodigoProveedor, CodigoArticulo, CodigoRuta, NumeroOperacion, Precio, "
                    "TiempoEjecucionPrev) VALUES " +
                        especificaciones.join(','));
    }
    BenchCheck(c.Commit(), "confirmación de carga");
}

// The sums the change must leave: each specification's price with the increase (the money
// type's result), each routing operation's that times its purchase factor.
void Comprobar(TSqlConnection& c, int n)
{
    TImporte especificaciones, rutas;
    for (int i = 0; i < n; ++i) {
        const TImporte inicial = TImporte::DeDouble(PrecioInicial(i));
        const TImporte nuevo = (inicial + inicial.Porcentaje(TImporte(10))).Redondeado(2);
        especificaciones = especificaciones + nuevo;
        rutas = rutas + TImporte::DeDouble(nuevo.ADouble() * kFactor);
    }
    const double suma = Numero(c, "SELECT SUM(Precio) FROM PROVOPE");
    const double sumaRutas = Numero(c, "SELECT SUM(Precio) FROM OPERCION");
    BenchCheck(std::abs(suma - especificaciones.ADouble()) < 1e-6,
               qPrintable(QStringLiteral("suma de especificaciones %1 en vez de %2").arg(suma).arg(especificaciones.ADouble())));
    BenchCheck(std::abs(sumaRutas - rutas.ADouble()) < 1e-6,
               qPrintable(QStringLiteral("suma de rutas %1 en vez de %2").arg(sumaRutas).arg(rutas.ADouble())));
}

void Medir(const TSqlConnectionParams& base, const char* motor)
{
    constexpr int kRepeticiones = 9;
    for (int t = 0; t < gTamanos.size(); ++t) {
        const int n = gTamanos[t];
        TXOQDatabase db;
        TSqlConnection& c = db.Conexion();
        bench::AbrirBase(c, base, "beopa", t);
        Cargar(c, n);
        TEspecificacionesOperacion especificaciones(&db);
        double ms[2] = {1e300, 1e300};
        // The shared machine's load moves single rounds: the best of each road and the median of
        // the rounds' ratios are both shown.
        std::vector<double> cocientes;
        for (int r = 0; r < kRepeticiones; ++r) {
            double ronda[2] = {0, 0};
            for (int camino = 0; camino < 2; ++camino) {
                Ejecutar(c, "UPDATE PROVOPE SET Precio = TiempoEjecucionPrev");
                Ejecutar(c, "UPDATE OPERCION SET Precio = 5");
                ronda[camino] = Milisegundos([&] {
                    if (camino == 0) {
                        QString error;
                        BenchCheckCount(especificaciones.IncrementarPrecio("", TImporte(10), 2, error), n,
                                        qPrintable("especificaciones cambiadas " + error));
                    } else {
                        BenchCheck(c.BeginTransaction(), "transacción");
                        Ejecutar(c, "UPDATE PROVOPE SET Precio = ROUND(Precio * 1.1, 2)");
                        Ejecutar(c, "UPDATE OPERCION SET Precio = (SELECT P.Precio * OPERCION.FactorConversionCompra "
                                    "FROM PROVOPE P WHERE P.CodigoArticulo = OPERCION.CodigoArticulo AND "
                                    "P.CodigoRuta = OPERCION.CodigoRuta AND P.NumeroOperacion = "
                                    "OPERCION.NumeroOperacion AND P.CodigoProveedor = 7) WHERE CodigoProceso = '7'");
                        BenchCheck(c.Commit(), "confirmación");
                    }
                });
                ms[camino] = std::min(ms[camino], ronda[camino]);
                Comprobar(c, n);
            }
            cocientes.push_back(ronda[0] / ronda[1]);
        }
        bench::BorrarBase(c);
        std::sort(cocientes.begin(), cocientes.end());
        std::printf("%s: +10 %% sobre %d especificaciones con sus rutas: %.1f ms (%.1f ms cada mil) frente a %.1f ms "
                    "(%.2fx, mediana %.2fx)\n",
                    motor, n, ms[0], ms[0] * 1000.0 / n, ms[1], ms[0] / ms[1], cocientes[cocientes.size() / 2]);
        std::fflush(stdout);
    }
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TModuloDatos::DecimalesMonedaBase = 2;
    if (argc > 1) {
        gTamanos.clear();
        for (const QString& t : QString::fromLocal8Bit(argv[1]).split(QLatin1Char(','), Qt::SkipEmptyParts))
            gTamanos << t.toInt();
    }
    QTemporaryDir carpeta;
    for (const auto& [parametros, motor] : bench::Motores(carpeta.path()))
        Medir(parametros, motor);
    return 0;
}
