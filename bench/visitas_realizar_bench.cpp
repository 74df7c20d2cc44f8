// The visits to make over 10,000 customers with 50,000 visits (five each, the last within the
// past week, every 7 days on Mondays, Wednesdays and Fridays, all of one agent): the customers of
// the ranges read with their planning columns and last visit and the next-visit rule run on each,
// against the bare set-based select of the same customers with their grouped last visits in the
// same run, on SQLite and, when TARVELO_TEST_PG_HOST is set, PostgreSQL. Checked on both roads:
// every customer read once with a last visit, and every one due within the month.
#include "FacturacionBench.h"
#include "sales/quotes/VisitasARealizar.h"

namespace
{
using bench::Ejecutar;

int kClientes = 10000; // or the first argument
constexpr int kVisitasCliente = 5;
const QDate kHoyBench(2026, 3, 11);

struct TCuentaVisitas
{
    qint64 Clientes = 0, ConVisita = 0;
    double Ms = 0;
};
TCuentaVisitas g_visitas[2];

void PrepararVisitas(TSqlConnection& c)
{
    bench::CrearTablas(c, {"PARAGENE", "PARAFACT", "MONEDA", "CLIENTE", "AGENTE", "VISITA"});
    Ejecutar(c, "INSERT INTO AGENTE (Codigo, Nombre) VALUES (1, 'Agente')");
    BenchCheck(c.BeginTransaction(), "carga");
    constexpr int kBloque = 200;
    int visita = 0;
    for (int desde = 1; desde <= kClientes; desde += kBloque) {
        QStringList cl, v;
        for (int n = desde; n < desde + kBloque && n <= kClientes; ++n) {
            cl << QStringLiteral("(%1, 'Cliente %1', 'Calle %1', '08%1', 'Pueblo', 'Provincia', '555', 1, '7', "
                                 "'L,X,V')")
                      .arg(n);
            for (int k = 0; k < kVisitasCliente; ++k)
                v << QStringLiteral("(%1, %2, '%3 10:00:00')")
                         .arg(++visita)
                         .arg(n)
                         .arg(kHoyBench.addDays(-(n % 7) - 7 * k).toString(QStringLiteral("yyyy-MM-dd")));
        }
        Ejecutar(c, "INSERT INTO CLIENTE (Codigo, Nombre, Direccion, CodigoPostal, Poblacion, Provincia, Telefono, "
                    "CodigoAgente, FrecuenciaVisita, DiasVisita) VALUES " +
                        cl.join(','));
        Ejecutar(c, "INSERT INTO VISITA (NumeroVisita, CodigoCliente, Fecha) VALUES " + v.join(','));
    }
    BenchCheck(c.Commit(), "carga");
    Ejecutar(c, "ANALYZE");
}

ParametrosVisitasARealizar OpcionesVisitas()
{
    ParametrosVisitasARealizar p;
    p.DesdeFecha = kHoyBench;
    p.HastaFecha = kHoyBench.addDays(30);
    return p;
}

double VisitasPrograma(TXOQDatabase& db)
{
    TCuentaVisitas& cuenta = g_visitas[0];
    cuenta.Ms = MejorMilisegundos([&] {
        QString error;
        const auto visitas = VisitasARealizar(db.Conexion(), OpcionesVisitas(), nullptr, kHoyBench, error);
        BenchCheck(error.isEmpty(), qPrintable("visitas: " + error));
        cuenta.Clientes = cuenta.ConVisita = visitas.size();
    });
    return cuenta.Ms;
}

// The same customers by hand with their grouped last visits, in code order.
double VisitasDesnudo(TSqlConnection& c)
{
    TCuentaVisitas& cuenta = g_visitas[1];
    cuenta.Ms = MejorMilisegundos([&] {
        const TSqlResult r =
            c.Execute("SELECT C.Codigo, C.Nombre, C.Direccion, C.CodigoPostal, C.Poblacion, C.Provincia, C.Telefono, "
                      "C.FechaProximaVisita, C.FrecuenciaVisita, C.DiasVisita, UV.Ultima FROM CLIENTE C "
                      "LEFT JOIN (SELECT CodigoCliente, MAX(Fecha) AS Ultima FROM VISITA GROUP BY CodigoCliente) UV "
                      "ON UV.CodigoCliente = C.Codigo WHERE C.Codigo >= ? AND C.Codigo <= ? AND C.CodigoAgente >= ? "
                      "AND C.CodigoAgente <= ? ORDER BY C.Codigo",
                      {0, 999999999, 0, 9999});
        BenchCheck(r.ok, qPrintable("clientes: " + r.error));
        cuenta.Clientes = r.rows.size();
        cuenta.ConVisita = 0;
        for (const auto& f : r.rows)
            cuenta.ConVisita += f.last().isNull() ? 0 : 1;
    });
    return cuenta.Ms;
}

void MedirVisitas(const TSqlConnectionParams& base, const char* motor)
{
    bench::TCaminos caminos{"bvisre", "los dos caminos no dan lo mismo", PrepararVisitas, VisitasPrograma,
                            VisitasDesnudo, [](TSqlConnection&) { return 0.0; }};
    bench::MedirCaminos(base, caminos);
    for (const TCuentaVisitas& c : g_visitas) {
        BenchCheckCount(c.Clientes, kClientes, "clientes");
        BenchCheckCount(c.ConVisita, kClientes, "clientes con visita");
    }
    std::printf("%s: visitas a realizar de %d clientes con %d visitas: programa %.1f ms, lectura desnuda %.1f ms, "
                "%.2fx\n",
                motor, kClientes, kClientes * kVisitasCliente, g_visitas[0].Ms, g_visitas[1].Ms,
                g_visitas[0].Ms / g_visitas[1].Ms);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv) { return bench::EjecutarBenchFacturacion(argc, argv, kClientes, MedirVisitas); }
