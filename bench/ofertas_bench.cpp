// Opening a customer quote of 200 lines, each with an auxiliary routing: the routings brought in
// step with the lines, the lines, their calculated fields (routing flag, margin and denial
// texts) and the quote's totals, against the
// bare select of the same lines in the same run, on SQLite and, when TARVELO_TEST_PG_HOST is
// set, PostgreSQL. Checked on both roads: 200 lines and their amount; on the program's road
// also 200 routing flags, the totals' subtotal and a repair that found nothing to change. Then
// a line inserted before the quote's first: every line and the document keys of its routings
// (header, operation, component) move on by one, against the bare set-based statements that
// move the same rows (two UPDATEs per table, through the same temporary offset).
#include "BenchSesion.h"
#include "FacturacionBench.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/quotes/LineasOferta.h"
#include "sales/quotes/RutaAuxiliar.h"
#include "sales/quotes/TMDOfertas.h"

#include <QElapsedTimer>
#include <cmath>

namespace
{
using bench::Ejecutar;

int kLineas = 200;
constexpr int kOferta = 7;

struct TCifrasApertura
{
    qint64 Lineas = 0, Rutas = 0, Reparaciones = 0;
    double Importe = 0, Subtotal = 0;
};
TCifrasApertura g_cifras[2];

// Quote 7 with kLineas lines of amount 1.5 each, every one with its routing header; other
// quotes' routings alongside (70/1..) so that the key match is exercised.
void Preparar(TSqlConnection& c)
{
    bench::CrearTablas(c, {"PARAGENE", "PARAFACT", "SERIE", "MONEDA", "CLIENTE", "ARTICULO", "OFERTA", "LOFERTA",
                           "PARAOCLI", "RUTAAUX", "OPERAUX", "COMPOAUX", "OPALTAUX", "MARGEN", "MOTDENOF", "BLOBTAB",
                           "MARGNAUX", "PEDIDO", "LPEDIDO"});
    Ejecutar(c, "INSERT INTO PARAGENE (IdRegistro, CodigoMonedaBase) VALUES (1, 1)");
    Ejecutar(c, "INSERT INTO MONEDA (Codigo, Descripcion, Cambio, Decimales) VALUES (1, 'Euro', 1, 2)");
    Ejecutar(c, "INSERT INTO PARAOCLI (IdRegistro, RutasAuxiliaresActivadas) VALUES (1, 'SI')");
    Ejecutar(c, "INSERT INTO MARGEN (CodigoMargen, Descripcion) VALUES ('M1', 'Margen')");
    Ejecutar(c, "INSERT INTO CLIENTE (Codigo, Nombre) VALUES (1, 'Cliente')");
    Ejecutar(c, "INSERT INTO OFERTA (NumeroOferta, CodigoCliente, CodigoMoneda, Cambio) VALUES (?, 1, 1, 1)", {kOferta});
    BenchCheck(c.BeginTransaction(), "carga");
    for (int l = 1; l <= kLineas; ++l) {
        Ejecutar(c, "INSERT INTO LOFERTA (NumeroOferta, Linea, CodigoCliente, CodigoArticulo, Descripcion, Cantidad, "
                    "Precio, Importe, PorcentajeIVA, CodigoMargen, Estado) VALUES (?, ?, 1, 'A', 'Linea', 1, 1.5, 1.5, "
                    "21, 'M1', 'Ofertada')",
                 {kOferta, l});
        Ejecutar(c, "INSERT INTO RUTAAUX (NumeroDocumento, CodigoArticulo, CodigoRuta) VALUES (?, 'A', ''), (?, 'A', '')",
                 {QStringLiteral("%1/%2").arg(kOferta).arg(l), QStringLiteral("%1/%2").arg(kOferta * 10).arg(l)});
        Ejecutar(c, "INSERT INTO OPERAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, NumeroOperacion) VALUES "
                    "(?, 'A', '', 10), (?, 'A', '', 10)",
                 {QStringLiteral("%1/%2").arg(kOferta).arg(l), QStringLiteral("%1/%2").arg(kOferta * 10).arg(l)});
        Ejecutar(c, "INSERT INTO COMPOAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, NumeroSecuencia) VALUES "
                    "(?, 'A', '', 10)",
                 {QStringLiteral("%1/%2").arg(kOferta).arg(l)});
    }
    BenchCheck(c.Commit(), "carga");
}

double Programa(TXOQDatabase& db)
{
    TMDFacturacion facturacion(nullptr, &db);
    TMDOfertas ofertas(&db);
    TLineasOferta lineas(&db, facturacion, ofertas);
    TRutaAuxiliar ruta(&db);
    return MejorMilisegundos([&] {
        bool cambios = true;
        QString error;
        BenchCheck(ruta.RepararRutasOferta(kOferta, cambios, error), "reparación");
        const TSqlResult r =
            db.Conexion().Execute("SELECT * FROM LOFERTA WHERE NumeroOferta = ? ORDER BY Linea", {kOferta});
        BenchCheck(r.ok, "líneas");
        const QHash<int, TCamposLineaOferta> campos = lineas.CamposCalculados(kOferta, 1, kLineas);
        TTotalesOferta totales;
        BenchCheck(ofertas.CalculaTotalesOferta(kOferta, false, totales), "totales");
        TCifrasApertura& c = g_cifras[0];
        c = {};
        c.Lineas = r.rows.size();
        const int importe = r.ColumnIndex("Importe");
        for (const auto& f : r.rows)
            c.Importe += f[importe].toDouble();
        for (const TCamposLineaOferta& f : campos)
            c.Rutas += f.TieneRutaAuxiliar == QLatin1String("SI") && f.DescripcionMargen == QLatin1String("Margen");
        c.Subtotal = totales[kSubtotalOferta];
        c.Reparaciones += cambios;
    }, 25);
}

double Desnudo(TSqlConnection& c)
{
    return MejorMilisegundos([&] {
        const TSqlResult r = c.Execute("SELECT * FROM LOFERTA WHERE NumeroOferta = ? ORDER BY Linea", {kOferta});
        BenchCheck(r.ok, "lectura desnuda");
        TCifrasApertura& x = g_cifras[1];
        x = {};
        x.Lineas = r.rows.size();
        const int importe = r.ColumnIndex("Importe");
        for (const auto& f : r.rows)
            x.Importe += f[importe].toDouble();
    }, 25);
}

void Medir(const TSqlConnectionParams& base, const char* motor)
{
    bench::TCaminos caminos{"bofta", "las dos lecturas no dan las mismas líneas", Preparar, Programa, Desnudo,
                            [](TSqlConnection&) { return 0.0; }};
    const bench::TMedidaCaminos m = bench::MedirCaminos(base, caminos);
    for (const TCifrasApertura& r : g_cifras) {
        BenchCheckCount(r.Lineas, kLineas, "líneas");
        BenchCheck(std::abs(r.Importe - kLineas * 1.5) < 1e-6, "importe de las líneas");
    }
    BenchCheckCount(g_cifras[0].Rutas, kLineas, "líneas con ruta y margen");
    BenchCheckCount(g_cifras[0].Reparaciones, 0, "rutas cambiadas al mostrar");
    BenchCheck(std::abs(g_cifras[0].Subtotal - kLineas * 1.5) < 1e-6, "subtotal");
    std::printf("%s: apertura de una oferta de %d líneas con rutas: programa %.2f ms, select desnudo %.2f ms, %.2fx\n",
                motor, kLineas, m.Ms[0], m.Ms[1], m.Ms[0] / m.Ms[1]);
    std::fflush(stdout);
}
// ---- Inserting a line ----

qint64 g_sentenciasInsercion = -1;

double InsercionPrograma(TXOQDatabase& db)
{
    TMDFacturacion facturacion(nullptr, &db);
    TMDOfertas ofertas(&db);
    TLineasOferta lineas(&db, facturacion, ofertas);
    // Counted as a difference: a reset would clear the other benchmarks' counts on the shared server.
    const qint64 antes = SentenciasBench(&db);
    QElapsedTimer reloj;
    reloj.start();
    TResultadoLineaOferta r;
    BenchCheck(lineas.InsertarLineaAntes(kOferta, 1, r), qPrintable("inserción: " + r.Error));
    const double ms = reloj.nsecsElapsed() / 1e6;
    g_sentenciasInsercion = antes < 0 ? -1 : SentenciasBench(&db) - antes;
    return ms;
}

double InsercionDesnuda(TSqlConnection& c)
{
    const QString prefijo = QStringLiteral("%1/").arg(kOferta);
    QElapsedTimer reloj;
    reloj.start();
    BenchCheck(c.BeginTransaction(), "transacción");
    Ejecutar(c, "UPDATE LOFERTA SET Linea = Linea + 10000 WHERE NumeroOferta = ? AND Linea >= 1 AND Linea < 9000",
             {kOferta});
    Ejecutar(c, "UPDATE LOFERTA SET Linea = Linea - 9999 WHERE NumeroOferta = ? AND Linea >= 10000", {kOferta});
    for (const char* t : {"RUTAAUX", "OPERAUX", "COMPOAUX"}) {
        Ejecutar(c, QStringLiteral("UPDATE %1 SET NumeroDocumento = ? || CAST(CAST(SUBSTR(NumeroDocumento, ?) AS "
                                   "INTEGER) + 10001 AS VARCHAR(10)) WHERE NumeroDocumento LIKE ?")
                        .arg(QLatin1String(t)),
                 {prefijo, prefijo.size() + 1, prefijo + '%'});
        Ejecutar(c, QStringLiteral("UPDATE %1 SET NumeroDocumento = ? || CAST(CAST(SUBSTR(NumeroDocumento, ?) AS "
                                   "INTEGER) - 10000 AS VARCHAR(10)) WHERE NumeroDocumento LIKE ?")
                        .arg(QLatin1String(t)),
                 {prefijo, prefijo.size() + 1, prefijo + '%'});
    }
    BenchCheck(c.Commit(), "confirmación");
    return reloj.nsecsElapsed() / 1e6;
}

// The lines and keys after the move: the sum of the quote's line numbers and of the lines of
// its routing keys, and the other quote's keys left as they were.
double ComprobarInsercion(TSqlConnection& c)
{
    double total = 0;
    const TSqlResult l = c.Execute("SELECT SUM(Linea) FROM LOFERTA WHERE NumeroOferta = ?", {kOferta});
    BenchCheck(l.ok && !l.rows.isEmpty(), "líneas movidas");
    total += l.rows[0][0].toDouble();
    for (const char* t : {"RUTAAUX", "OPERAUX", "COMPOAUX"}) {
        const TSqlResult r = c.Execute(QStringLiteral("SELECT NumeroDocumento FROM %1").arg(QLatin1String(t)));
        BenchCheck(r.ok, t);
        for (const auto& f : r.rows) {
            const QStringList partes = f[0].toString().trimmed().split(QLatin1Char('/'));
            total += partes.value(0).toInt() == kOferta ? partes.value(1).toDouble() : 1e6;
        }
    }
    return total;
}

void MedirInsercion(const TSqlConnectionParams& base, const char* motor)
{
    bench::TCaminos caminos{"bofti", "las dos inserciones no dejan lo mismo", Preparar, InsercionPrograma,
                            InsercionDesnuda, ComprobarInsercion};
    caminos.Rondas = 3;
    const bench::TMedidaCaminos m = bench::MedirCaminos(base, caminos);
    // Lines 2 to kLineas + 1, each in LOFERTA and three routing tables; the other quote's keys
    // in RUTAAUX and OPERAUX.
    const double lineas = double(kLineas) * (kLineas + 3) / 2;
    BenchCheck(std::abs(m.Total[0] - (4 * lineas + 2e6 * kLineas)) < 0.005, "líneas y claves movidas");
    std::printf("%s: inserción antes de la primera de %d líneas con rutas: programa %.2f ms (%lld sentencias, %lld en "
                "el servidor), desnudo %.2f ms (%lld), %.2fx\n",
                motor, kLineas, m.Ms[0], m.Sentencias[0], g_sentenciasInsercion, m.Ms[1], m.Sentencias[1],
                m.Ms[0] / m.Ms[1]);
    std::fflush(stdout);
}

void MedirTodo(const TSqlConnectionParams& base, const char* motor)
{
    Medir(base, motor);
    MedirInsercion(base, motor);
}
} // namespace

int main(int argc, char** argv)
{
    return bench::EjecutarBenchFacturacion(argc, argv, kLineas, MedirTodo);
}
