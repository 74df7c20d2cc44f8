// The pick forms of supplier requests and quotes: loading a supplier's 1,500 requests of 20
// lines (each line quoted by a quote line) into the request pick, and its 1,500 quotes of 20
// lines (30,000 quote lines, every fifth partly ordered) into the quote pick, against the bare
// grouped selects of the same rows, on SQLite and, when TARVELO_TEST_PG_HOST is set,
// PostgreSQL. Checked on both roads: the documents, the lines and the sums of their pending
// quantities.
#include "FacturacionBench.h"
#include "purchasing/orders/SeleccionLineasOfP.h"

#include <cmath>

namespace
{
using bench::Ejecutar;

int kDocumentos = 1500;
constexpr int kLineas = 20;

struct TCifras
{
    qint64 Documentos = 0, Lineas = 0;
    double Pendiente = 0;
};
// [road][0 requests, 1 quotes]
TCifras g_cifras[2][2];
double g_ms[2][2];

// Supplier 30's requests and quotes 1..kDocumentos: request line l asks for l + 10 and quote
// line l quotes l of it; every fifth quote line has 1 unit ordered. Supplier 31 has as many of
// each, which no load lists.
void Preparar(TSqlConnection& c)
{
    bench::CrearTablas(c, {"PARAGENE", "MONEDA", "PROVEEDR", "ARTICULO", "PEDIDOC", "LPEDIDOC", "SOLICTD", "LSOLICTD",
                           "OFERTAP", "LOFERTAP"});
    Ejecutar(c, "INSERT INTO PROVEEDR (Codigo, Nombre) VALUES (30, 'Proveedor'), (31, 'Otro')");
    BenchCheck(c.BeginTransaction(), "carga");
    int pedido = 0;
    for (int n = 1; n <= 2 * kDocumentos; ++n) {
        const int proveedor = n <= kDocumentos ? 30 : 31;
        Ejecutar(c, "INSERT INTO SOLICTD (NumeroSolicitud, Fecha, CodigoProveedor, NuestraReferencia, EstadoGlobal) "
                    "VALUES (?, '2026-03-01', ?, 'REF', 'Pendiente')",
                 {n, proveedor});
        Ejecutar(c, "INSERT INTO OFERTAP (NumeroOferta, Fecha, CodigoProveedor, NuestraReferencia, EstadoGlobal) "
                    "VALUES (?, '2026-03-05', ?, 'REF', 'Ofertada')",
                 {n, proveedor});
        QStringList solicitadas, ofertadas, pedidas;
        for (int l = 1; l <= kLineas; ++l) {
            solicitadas << QStringLiteral("(%1, %2, %3, 'A', 'Linea', %4, 'Pendiente')")
                               .arg(n)
                               .arg(l)
                               .arg(proveedor)
                               .arg(l + 10);
            ofertadas << QStringLiteral("(%1, %2, %3, 'A', 'Linea', %4, 'Ofertada', %1, %2)")
                             .arg(n)
                             .arg(l)
                             .arg(proveedor)
                             .arg(l);
            if (proveedor == 30 && l % 5 == 0)
                pedidas << QStringLiteral("(%1, 1, 30, 'A', 1, 'Pendiente', %2, %3)").arg(++pedido).arg(n).arg(l);
        }
        Ejecutar(c, "INSERT INTO LSOLICTD (NumeroSolicitud, Linea, CodigoProveedor, CodigoArticulo, Descripcion, "
                    "Cantidad, Estado) VALUES " +
                        solicitadas.join(','));
        Ejecutar(c, "INSERT INTO LOFERTAP (NumeroOferta, Linea, CodigoProveedor, CodigoArticulo, Descripcion, "
                    "Cantidad, Estado, NumeroSolicitud, LineaSolicitud) VALUES " +
                        ofertadas.join(','));
        if (!pedidas.isEmpty())
            Ejecutar(c, "INSERT INTO LPEDIDOC (NumeroPedido, Linea, CodigoProveedor, CodigoArticulo, Cantidad, Estado, "
                        "NumeroOferta, LineaOferta) VALUES " +
                            pedidas.join(','));
    }
    BenchCheck(c.Commit(), "carga");
}

double Programa(TXOQDatabase& db)
{
    for (int k = 0; k < 2; ++k) {
        TSeleccionLineasOfP s(db.Conexion(), k == 0 ? TTipoSeleccionOfP::Solicitudes : TTipoSeleccionOfP::Ofertas);
        g_ms[0][k] = MejorMilisegundos([&] {
            BenchCheck(s.Cargar(30), "carga de la selección");
            TCifras& r = g_cifras[0][k];
            r = {};
            r.Documentos = s.Documentos().size();
            r.Lineas = s.Lineas().size();
            for (const TLineaSeleccionOfP& l : s.Lineas())
                r.Pendiente += l.CantidadPendiente;
        });
    }
    return g_ms[0][0] + g_ms[0][1];
}

// The same rows by hand: the documents, and their open lines with what their derived lines
// took, grouped in the statement; the pending quantity added up in C++.
double Desnudo(TSqlConnection& c)
{
    const char* const documentos[2] = {
        "SELECT NumeroSolicitud, Fecha, NuestraReferencia, EstadoGlobal FROM SOLICTD WHERE EstadoGlobal = "
        "'Pendiente' AND CodigoProveedor = ? ORDER BY NumeroSolicitud",
        "SELECT NumeroOferta, Fecha, NuestraReferencia, EstadoGlobal FROM OFERTAP WHERE EstadoGlobal = 'Ofertada' "
        "AND CodigoProveedor = ? ORDER BY NumeroOferta"};
    const char* const lineas[2] = {
        "SELECT L.NumeroSolicitud, L.Linea, L.CodigoArticulo, L.Descripcion, L.Cantidad, L.FechaEntrega, "
        "COALESCE(SUM(T.Cantidad), 0) FROM SOLICTD D JOIN LSOLICTD L ON L.NumeroSolicitud = D.NumeroSolicitud LEFT "
        "JOIN LOFERTAP T ON T.NumeroSolicitud = L.NumeroSolicitud AND T.LineaSolicitud = L.Linea WHERE "
        "D.EstadoGlobal = 'Pendiente' AND D.CodigoProveedor = ? AND L.Estado = 'Pendiente' GROUP BY "
        "L.NumeroSolicitud, L.Linea, L.CodigoArticulo, L.Descripcion, L.Cantidad, L.FechaEntrega ORDER BY "
        "L.NumeroSolicitud, L.Linea",
        "SELECT L.NumeroOferta, L.Linea, L.CodigoArticulo, L.Descripcion, L.Cantidad, L.FechaEntrega, "
        "COALESCE(SUM(T.Cantidad), 0) FROM OFERTAP D JOIN LOFERTAP L ON L.NumeroOferta = D.NumeroOferta LEFT JOIN "
        "LPEDIDOC T ON T.NumeroOferta = L.NumeroOferta AND T.LineaOferta = L.Linea WHERE D.EstadoGlobal = "
        "'Ofertada' AND D.CodigoProveedor = ? AND L.Estado = 'Ofertada' GROUP BY L.NumeroOferta, L.Linea, "
        "L.CodigoArticulo, L.Descripcion, L.Cantidad, L.FechaEntrega ORDER BY L.NumeroOferta, L.Linea"};
    for (int k = 0; k < 2; ++k)
        g_ms[1][k] = MejorMilisegundos([&] {
            const TSqlResult d = c.Execute(QLatin1String(documentos[k]), {30});
            const TSqlResult l = c.Execute(QLatin1String(lineas[k]), {30});
            BenchCheck(d.ok && l.ok, "lectura desnuda");
            TCifras& r = g_cifras[1][k];
            r = {};
            r.Documentos = d.rows.size();
            r.Lineas = l.rows.size();
            for (const auto& f : l.rows)
                r.Pendiente += std::max(0.0, f[4].toDouble() - f[6].toDouble());
        });
    return g_ms[1][0] + g_ms[1][1];
}

void Medir(const TSqlConnectionParams& base, const char* motor)
{
    bench::TCaminos caminos{"bofp", "las selecciones no dan las mismas líneas", Preparar, Programa, Desnudo,
                            [](TSqlConnection&) { return 0.0; }};
    const bench::TMedidaCaminos m = bench::MedirCaminos(base, caminos);
    const qint64 lineas = qint64(kDocumentos) * kLineas;
    // Requests: 10 pending per line. Quotes: every line's quantity less 1 on every fifth line.
    const double pendiente[2] = {lineas * 10.0, kDocumentos * (210.0 - kLineas / 5)};
    for (const auto& camino : g_cifras)
        for (int k = 0; k < 2; ++k) {
            BenchCheckCount(camino[k].Documentos, kDocumentos, "documentos");
            BenchCheckCount(camino[k].Lineas, lineas, "líneas");
            BenchCheck(std::abs(camino[k].Pendiente - pendiente[k]) < 1e-6, "cantidad pendiente");
        }
    const char* nombres[2] = {"solicitudes", "ofertas"};
    for (int k = 0; k < 2; ++k)
        std::printf("%s: selección de %s (%d de %d líneas): programa %.1f ms, select agrupado %.1f ms, %.2fx\n", motor,
                    nombres[k], kDocumentos, kLineas, g_ms[0][k], g_ms[1][k], g_ms[0][k] / g_ms[1][k]);
    std::printf("%s: ambas selecciones: %.2fx\n", motor, m.Ms[0] / m.Ms[1]);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    return bench::EjecutarBenchFacturacion(argc, argv, kDocumentos, Medir);
}
