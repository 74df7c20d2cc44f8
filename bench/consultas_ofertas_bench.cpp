// The quote query: 2,000 quotes of 10 lines (one in ten a revision of the quote before it), each
// with its totals and revision count, against the bare set-based select of the same quotes with
// the grouped sums of their line amounts and revisions in the same run, on SQLite and, when
// TARVELO_TEST_PG_HOST is set, PostgreSQL. Checked on both roads: the row count, the sum of the
// quotes' totals and the revisions counted.
#include "FacturacionBench.h"
#include "sales/quotes/ConsultaOfertas.h"

namespace
{
using bench::Ejecutar;

int kOfertas = 2000;
constexpr int kLineasOferta = 10;

struct TCuentaOfertas
{
    qint64 Ofertas = 0, Revisiones = 0;
    double Total = 0;
};
TCuentaOfertas g_cuentaOfertas[2];

void PrepararOfertas(TSqlConnection& c)
{
    bench::CrearTablas(c, {"PARAGENE", "PARAFACT", "MONEDA", "CLIENTE", "ARTICULO", "SERIE", "OFERTA", "LOFERTA"});
    Ejecutar(c, "INSERT INTO PARAGENE (IdRegistro, CodigoMonedaBase) VALUES (1, 1)");
    Ejecutar(c, "INSERT INTO PARAFACT (IdRegistro, Series) VALUES (1, 'NO')");
    Ejecutar(c, "INSERT INTO MONEDA (Codigo, Descripcion, Abreviatura, Cambio, Decimales) VALUES (1, 'Euro', 'EUR', 1, 2)");
    Ejecutar(c, "INSERT INTO CLIENTE (Codigo, Nombre) VALUES (1, 'Cliente')");
    BenchCheck(c.BeginTransaction(), "carga");
    constexpr int kBloque = 100;
    for (int desde = 1; desde <= kOfertas; desde += kBloque) {
        QStringList o, l;
        for (int n = desde; n < desde + kBloque && n <= kOfertas; ++n) {
            o << QStringLiteral("(%1, '2026-03-10 00:00:00', '2026-03-01 00:00:00', 1, 1, 1, 'Ofertada', %2)")
                     .arg(n)
                     .arg(n % 10 == 0 ? n - 1 : 0);
            for (int i = 1; i <= kLineasOferta; ++i)
                l << QStringLiteral("(%1, %2, 1, 'A%2', 4, 2.5, 10, 0, 0, 'Ofertada')").arg(n).arg(i);
        }
        Ejecutar(c, "INSERT INTO OFERTA (NumeroOferta, FechaOferta, FechaSolicitud, CodigoCliente, CodigoMoneda, "
                    "Cambio, EstadoGlobal, NumeroOfertaOrigen) VALUES " +
                        o.join(','));
        Ejecutar(c, "INSERT INTO LOFERTA (NumeroOferta, Linea, CodigoCliente, CodigoArticulo, Cantidad, Precio, "
                    "Importe, PorcentajeIVA, PorcentajeRgo, Estado) VALUES " +
                        l.join(','));
    }
    BenchCheck(c.Commit(), "carga");
    // Statistics for both roads alike: without them PostgreSQL plans the bare read's two grouped
    // joins as nested loops, a baseline no one would write.
    Ejecutar(c, "ANALYZE");
}

const QString kCondicionOfertas = QStringLiteral("O.EstadoGlobal IN (?)");

double OfertasPrograma(TXOQDatabase& db)
{
    TSqlConnection& c = db.Conexion();
    TCuentaOfertas& cuenta = g_cuentaOfertas[0];
    return MejorMilisegundos([&] {
        const TSqlResult r = c.Execute(SqlConsultaOfertas({}, kCondicionOfertas), {"Ofertada"});
        BenchCheck(r.ok, qPrintable("ofertas: " + r.error));
        QStringList campos;
        TFilasOfertas filas(r.rows.begin(), r.rows.end());
        BenchCheck(CompletarOfertas(c, {{}, kCondicionOfertas, {"Ofertada"}}, false, "EUR", campos, filas).isEmpty(),
                   "totales");
        const int total = int(campos.indexOf("TotalOferta")), revisiones = int(campos.indexOf("Revisiones"));
        cuenta = {};
        cuenta.Ofertas = filas.size();
        for (const auto& f : filas) {
            cuenta.Total += f[total].toDouble();
            cuenta.Revisiones += f[revisiones].toLongLong();
        }
    });
}

// The same quotes by hand: joined to the grouped sums of their line amounts and to their
// grouped revision counts.
double OfertasDesnudas(TSqlConnection& c)
{
    TCuentaOfertas& cuenta = g_cuentaOfertas[1];
    return MejorMilisegundos([&] {
        const TSqlResult r = c.Execute(
            "SELECT O.*, M.Abreviatura, COALESCE(R.Revisiones, 0), T.Importe FROM OFERTA O "
            "LEFT JOIN MONEDA M ON M.Codigo = O.CodigoMoneda "
            "LEFT JOIN (SELECT NumeroOfertaOrigen, COUNT(*) AS Revisiones FROM OFERTA WHERE NumeroOfertaOrigen <> 0 "
            "GROUP BY NumeroOfertaOrigen) R ON R.NumeroOfertaOrigen = O.NumeroOferta "
            "LEFT JOIN (SELECT NumeroOferta, SUM(Importe) AS Importe FROM LOFERTA GROUP BY NumeroOferta) T "
            "ON T.NumeroOferta = O.NumeroOferta WHERE O.EstadoGlobal IN (?) ORDER BY O.NumeroOferta",
            {"Ofertada"});
        BenchCheck(r.ok, qPrintable("ofertas: " + r.error));
        const int importe = int(r.columns.size()) - 1;
        cuenta = {};
        cuenta.Ofertas = r.rows.size();
        for (const auto& f : r.rows) {
            cuenta.Total += f[importe].toDouble();
            cuenta.Revisiones += f[importe - 1].toLongLong();
        }
    });
}

void MedirOfertas(const TSqlConnectionParams& base, const char* motor)
{
    bench::TCaminos caminos{"bcofe", "los dos caminos no dan lo mismo", PrepararOfertas, OfertasPrograma,
                            OfertasDesnudas, [](TSqlConnection&) { return 0.0; }};
    const bench::TMedidaCaminos m = bench::MedirCaminos(base, caminos);
    for (const TCuentaOfertas& c : g_cuentaOfertas) {
        BenchCheckCount(c.Ofertas, kOfertas, "ofertas");
        BenchCheckCount(c.Revisiones, kOfertas / 10, "revisiones");
        BenchCheck(std::abs(c.Total - kOfertas * kLineasOferta * 10.0) < 0.005, "total de las ofertas");
    }
    std::printf("%s: consulta de %d ofertas de %d líneas: programa %.1f ms, lectura desnuda %.1f ms, %.2fx\n", motor,
                kOfertas, kLineasOferta, m.Ms[0], m.Ms[1], m.Ms[0] / m.Ms[1]);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv) { return bench::EjecutarBenchFacturacion(argc, argv, kOfertas, MedirOfertas); }
