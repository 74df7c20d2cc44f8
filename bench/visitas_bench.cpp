// The customer visit query: 10,000 visits of 2,000 customers (a third without agent), each with
// its customer's and agent's names, planned visit and the customer's last visit, read by the
// query's statement and made ready for the grid, against the bare set-based select of the same
// visits joined to the grouped last visits in the same run, on SQLite and, when
// TARVELO_TEST_PG_HOST is set, PostgreSQL. Checked on both roads: the rows, the visits with an
// agent's name and the sum of the customers' last-visit days.
#include "FacturacionBench.h"
#include "platform/db/SqlServerObjects.h"
#include "sales/quotes/Visitas.h"

namespace
{
using bench::Ejecutar;

int kVisitas = 10000;
constexpr int kClientesVisitas = 2000;

struct TCuentaVisitas
{
    qint64 Filas = 0, ConAgente = 0, DiasUltima = 0;
};
TCuentaVisitas g_cuentaVisitas[2];
const QDate kOrigenVisitas(2026, 1, 1);

void PrepararVisitas(TSqlConnection& c)
{
    bench::CrearTablas(c, {"CLIENTE", "AGENTE", "VISITA"});
    Ejecutar(c, "INSERT INTO AGENTE (Codigo, Nombre) VALUES (1, 'Agente uno'), (2, 'Agente dos')");
    BenchCheck(c.BeginTransaction(), "carga");
    constexpr int kBloque = 500;
    for (int desde = 1; desde <= kClientesVisitas; desde += kBloque) {
        QStringList filas;
        for (int n = desde; n < desde + kBloque && n <= kClientesVisitas; ++n)
            filas << QStringLiteral("(%1, 'Cliente %1', '2026-06-01 00:00:00', '7', 'L')").arg(n);
        Ejecutar(c, "INSERT INTO CLIENTE (Codigo, Nombre, FechaProximaVisita, FrecuenciaVisita, DiasVisita) VALUES " +
                        filas.join(','));
    }
    for (int desde = 1; desde <= kVisitas; desde += kBloque) {
        QStringList filas;
        for (int n = desde; n < desde + kBloque && n <= kVisitas; ++n)
            filas << QStringLiteral("(%1, %2, %3, '%4', 'Motivo %1')")
                         .arg(n)
                         .arg(1 + n % kClientesVisitas)
                         .arg(n % 3 == 0 ? QStringLiteral("NULL") : QString::number(1 + n % 2))
                         .arg(kOrigenVisitas.addDays(n % 365).toString("yyyy-MM-dd 00:00:00"));
        Ejecutar(c, "INSERT INTO VISITA (NumeroVisita, CodigoCliente, CodigoAgente, Fecha, Motivo) VALUES " +
                        filas.join(','));
    }
    BenchCheck(c.Commit(), "carga");
    Ejecutar(c, "ANALYZE");
}

const QString kCondicionVisitas = QStringLiteral("(V.NumeroVisita >= ? AND V.NumeroVisita <= ?)");

void Contar(TCuentaVisitas& Cuenta, const QVector<QVector<QVariant>>& Filas, int Agente, int Ultima)
{
    Cuenta = {};
    Cuenta.Filas = Filas.size();
    for (const auto& f : Filas) {
        if (!f[Agente].toString().isEmpty())
            ++Cuenta.ConAgente;
        Cuenta.DiasUltima += kOrigenVisitas.daysTo(SqlDateTimeArgument(f[Ultima]).date());
    }
}

double VisitasPrograma(TXOQDatabase& db)
{
    TSqlConnection& c = db.Conexion();
    const QStringList campos = CamposConsultaVisitas();
    return MejorMilisegundos([&] {
        const TSqlResult r = c.Execute(SqlConsultaVisitas({}, kCondicionVisitas), {0, 999999999});
        BenchCheck(r.ok, qPrintable("visitas: " + r.error));
        QVector<QVector<QVariant>> filas = r.rows;
        NormalizarFilasVisitas(filas);
        Contar(g_cuentaVisitas[0], filas, int(campos.indexOf("NombreAgente")), int(campos.indexOf("FechaUltimaVisita")));
    });
}

// The same visits by hand: their customers and agents joined, the last visits grouped.
double VisitasDesnudas(TSqlConnection& c)
{
    return MejorMilisegundos([&] {
        const TSqlResult r = c.Execute(
            "SELECT V.*, C.Nombre, C.FechaProximaVisita, A.Nombre, U.Ultima FROM VISITA V "
            "LEFT JOIN CLIENTE C ON C.Codigo = V.CodigoCliente LEFT JOIN AGENTE A ON A.Codigo = V.CodigoAgente "
            "LEFT JOIN (SELECT CodigoCliente, MAX(Fecha) AS Ultima FROM VISITA GROUP BY CodigoCliente) U "
            "ON U.CodigoCliente = V.CodigoCliente WHERE V.NumeroVisita >= ? AND V.NumeroVisita <= ? "
            "ORDER BY V.NumeroVisita",
            {0, 999999999});
        BenchCheck(r.ok, qPrintable("visitas: " + r.error));
        const int ultima = int(r.columns.size()) - 1;
        Contar(g_cuentaVisitas[1], r.rows, ultima - 1, ultima);
    });
}

void MedirVisitas(const TSqlConnectionParams& base, const char* motor)
{
    bench::TCaminos caminos{"bvisi", "los dos caminos no dan lo mismo", PrepararVisitas, VisitasPrograma,
                            VisitasDesnudas, [](TSqlConnection&) { return 0.0; }};
    const bench::TMedidaCaminos m = bench::MedirCaminos(base, caminos);
    for (const TCuentaVisitas& c : g_cuentaVisitas) {
        BenchCheckCount(c.Filas, kVisitas, "visitas");
        BenchCheckCount(c.ConAgente, kVisitas - kVisitas / 3, "visitas con agente");
    }
    BenchCheck(g_cuentaVisitas[0].DiasUltima == g_cuentaVisitas[1].DiasUltima && g_cuentaVisitas[0].DiasUltima > 0,
               "últimas visitas");
    std::printf("%s: consulta de %d visitas: programa %.1f ms, lectura desnuda %.1f ms, %.2fx\n", motor, kVisitas,
                m.Ms[0], m.Ms[1], m.Ms[0] / m.Ms[1]);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv) { return bench::EjecutarBenchFacturacion(argc, argv, kVisitas, MedirVisitas); }
