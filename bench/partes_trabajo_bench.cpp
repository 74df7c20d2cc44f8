// A window of 200 rows of the work-part grid with what it shows (operator's name, centre,
// defect and incidence descriptions, article and rates), read by the work-part service, against
// the bare select of the same PARTE rows in the same run, over 10,000 and 60,000 parts, on SQLite
// and, when TARVELO_TEST_PG_HOST is set, PostgreSQL. Two windows: the first of the whole
// selection (by operator, date and time) and one order's parts (as the order window opens it).
// Each road is checked by its row count and the service's by the names it shows. The sizes are
// the argument ("10000,60000").
#include "FacturacionBench.h"
#include "production/core/TMDProduccion.h"
#include "production/masters/PartesTrabajo.h"

#include <algorithm>
#include <vector>

namespace
{
using bench::Ejecutar;

// Default sizes, replaced as a whole when main receives an argument. Medir expects 200 rows in the
// first window and n / 500 in the order's, so sizes should be multiples of 500.
QList<int> gTamanos = {10000, 60000};
constexpr int kOperarios = 50, kOrdenes = 500, kSecuencias = 4;

// Masters go in first as multi-row inserts with literal values, then the parts in batches. Each
// order o has its own article Ao and four operations, which lets a part's order number settle its
// article as well.
void Cargar(TSqlConnection& c, int n)
{
    bench::CrearTablas(c, {"ARTICULO", "PROCESO", "OPERARIO", "TIPDEFCT", "INCIDENC", "ORDEN", "OORDEN", "PARTE"});
    BenchCheck(c.BeginTransaction(), "transacción de carga");
    QStringList operarios, articulos, ordenes, operaciones;
    // A single arg call replaces every %1 in the text, so the number serves as both code and name:
    // 7 gives (7, 'Operario 7', 12).
    for (int o = 1; o <= kOperarios; ++o)
        operarios << QStringLiteral("(%1, 'Operario %1', 12)").arg(o);
    Ejecutar(c, "INSERT INTO OPERARIO (Codigo, Nombre, TarifaHoraria) VALUES " + operarios.join(','));
    Ejecutar(c, "INSERT INTO PROCESO (Codigo, Descripcion, TarifaCTS) VALUES ('C1', 'Torno', 30), ('C2', 'Fresa', 20)");
    Ejecutar(c, "INSERT INTO TIPDEFCT (Codigo, Descripcion) VALUES (1, 'Rebaba')");
    Ejecutar(c, "INSERT INTO INCIDENC (Codigo, Descripcion) VALUES (1, 'Avería')");
    for (int o = 1; o <= kOrdenes; ++o) {
        articulos << QStringLiteral("('A%1', 'Artículo %1')").arg(o);
        ordenes << QStringLiteral("(%1, 'A%1', 100)").arg(o);
        // Sequences go in tens, 10 to 40, and the parts below use the same steps. The planned 40
        // in P/Hora is the figure Medir expects back as PHoraPrevista.
        for (int s = 1; s <= kSecuencias; ++s)
            operaciones << QStringLiteral("(%1, %2, 'A%1', %2, 'Operación %2', 'P/Hora', 40)").arg(o).arg(s * 10);
    }
    Ejecutar(c, "INSERT INTO ARTICULO (Codigo, Descripcion) VALUES " + articulos.join(','));
    Ejecutar(c, "INSERT INTO ORDEN (Numero, CodigoArticulo, Cantidad) VALUES " + ordenes.join(','));
    Ejecutar(c, "INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoComponente, NumeroOperacion, Descripcion, "
                "UnidadTiempo, TiempoEjecucionPrev) VALUES " +
                    operaciones.join(','));
    // Each row binds three values, so a full batch carries 3,000 parameters; databases cap that
    // number, which limits how far the batch can grow. The last batch may be shorter.
    for (int desde = 0; desde < n; desde += 1000) {
        QStringList partes;
        QVariantList valores;
        for (int i = desde; i < std::min(n, desde + 1000); ++i) {
            // A day holds 400 parts, one per operator and hour from 6 to 13, so operator, date and
            // time never repeat even though NumeroParte is 0 throughout. For i = 449 that is
            // operator 50 on 2 January at 06:00.
            const int dia = i / (kOperarios * 8);
            const QDateTime fecha(QDate(2026, 1, 1).addDays(dia), QTime(0, 0));
            const QDateTime hora(QDate(1899, 12, 30), QTime(6 + (i / kOperarios) % 8, 0));
            // The first arg fills both the order and its article. For i = 249 the row has order
            // 250, sequence 20, centre C2 and article A250. As 500 is a multiple of 4, 2 and 50,
            // an order's parts all share one sequence, centre and operator.
            partes << QStringLiteral("(?, ?, ?, 0, %1, %2, 'C%3', 30, 1, 1, 0.5, 'SI', 1, 'A%1')")
                          .arg(1 + i % kOrdenes)
                          .arg(10 * (1 + i % kSecuencias))
                          .arg(1 + i % 2);
            // These follow the order of the three question marks that open each row; a change to
            // one side needs the same change to the other.
            valores << 1 + i % kOperarios << fecha << hora;
        }
        Ejecutar(c,
                 "INSERT INTO PARTE (CodigoOperario, Fecha, Hora, NumeroParte, NumeroOrden, NumeroSecuencia, "
                 "CodigoProceso, CantidadTerminada, CodigoTipoDefectuosas, CodigoIncidencia, TiempoEjecucion, "
                 "PiezasContables, GradoAvance, CodigoComponente) VALUES " +
                     partes.join(','),
                 valores);
    }
    BenchCheck(c.Commit(), "confirmación de carga");
}

void Medir(const TSqlConnectionParams& base, const char* motor)
{
    constexpr int kRepeticiones = 15;
    // The bare selects ask for the service's own column list, so a field added there widens both
    // roads alike.
    const QString campos = TPartesTrabajo::Campos().join(QStringLiteral(", "));
    for (int t = 0; t < gTamanos.size(); ++t) {
        const int n = gTamanos[t];
        TXOQDatabase db;
        TSqlConnection& c = db.Conexion();
        bench::AbrirBase(c, base, "bprtb", t);
        Cargar(c, n);
        Ejecutar(c, "ANALYZE");
        TMDProduccion produccion(&db);
        TPartesTrabajo partes(&db, produccion);
        const int orden = kOrdenes / 2;
        // One case for both roads: the service takes filtro, the direct select takes bare with
        // valores bound, and both must return filas rows.
        struct TVentana
        {
            const char* nombre;
            TFiltroPartes filtro;
            QString bare;
            QVariantList valores;
            int filas;
        };
        TFiltroPartes todas, deOrden;
        deOrden.Orden = orden;
        // An order holds one part in every 500, so 10,000 parts give 20 rows and 60,000 give 120;
        // the window's limit of 200 applies from 100,000 parts on.
        const int filasOrden = std::min(200, n / kOrdenes);
        // The first window falls entirely on operator 1, who has n / 50 parts: exactly 200 with
        // 10,000 and 1,200 with 60,000.
        const TVentana ventanas[] = {
            {"primera ventana", todas,
             "SELECT " + campos +
                 " FROM PARTE WHERE CodigoOperario > 0 ORDER BY CodigoOperario, Fecha, Hora, NumeroParte LIMIT 200",
             {}, 200},
            {"partes de una orden", deOrden,
             "SELECT " + campos +
                 " FROM PARTE WHERE NumeroOrden = ? AND CodigoOperario > 0 ORDER BY CodigoOperario, Fecha, Hora, "
                 "NumeroParte LIMIT 200",
             {orden}, filasOrden},
        };
        for (const TVentana& v : ventanas) {
            double ms[2] = {1e300, 1e300};
            std::vector<double> cocientes;
            for (int r = 0; r < kRepeticiones; ++r) {
                double ronda[2] = {0, 0};
                // The checks run inside the timed block, so the service's figure includes walking
                // the rows and looking up four values in each.
                ronda[0] = Milisegundos([&] {
                    bool ok = false;
                    const QList<QVariantMap> filas = partes.Leer(v.filtro, 0, 200, &ok);
                    BenchCheck(ok, "lectura del servicio");
                    BenchCheckCount(filas.size(), v.filas, "filas del servicio");
                    for (const QVariantMap& f : filas)
                        BenchCheck(!f.value("NombreOperario").toString().isEmpty() &&
                                       !f.value("DescripcionOperacion").toString().isEmpty() &&
                                       !f.value("DescripcionArticulo").toString().isEmpty() &&
                                       f.value("PHoraPrevista").toDouble() == 40,
                                   "nombres de la fila");
                });
                ronda[1] = Milisegundos([&] {
                    const TSqlResult res = c.Execute(v.bare, v.valores);
                    BenchCheck(res.ok, "lectura directa");
                    BenchCheckCount(res.rows.size(), v.filas, "filas directas");
                });
                for (int k = 0; k < 2; ++k)
                    ms[k] = std::min(ms[k], ronda[k]);
                // The quotient is kept per round, where both roads ran one after the other, so a
                // single disturbed round moves the median little.
                cocientes.push_back(ronda[0] / ronda[1]);
            }
            std::sort(cocientes.begin(), cocientes.end());
            // With 15 rounds the sorted quotients have a true middle at index 7. The first ratio
            // divides the best times, which may come from different rounds, so the two figures can
            // differ.
            std::printf("%s: %s de %d partes: %.2f ms frente a %.2f ms (%.2fx, mediana %.2fx)\n", motor, v.nombre, n,
                        ms[0], ms[1], ms[0] / ms[1], cocientes[cocientes.size() / 2]);
            std::fflush(stdout);
        }
        // Runs once per size, after both windows, since they share the loaded database.
        bench::BorrarBase(c);
    }
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1) {
        // The argument replaces the defaults instead of adding to them. Empty pieces are skipped,
        // so "10000,,60000" gives two sizes, while text that is not a number becomes 0 and would
        // load no parts.
        gTamanos.clear();
        for (const QString& t : QString::fromLocal8Bit(argv[1]).split(QLatin1Char(','), Qt::SkipEmptyParts))
            gTamanos << t.toInt();
    }
    QTemporaryDir carpeta;
    for (const auto& [parametros, motor] : bench::Motores(carpeta.path()))
        Medir(parametros, motor);
    return 0;
}
