// The launch of 20 quote lines into one order and a manufacturing order each: every line of
// its own article with an auxiliary routing of 30 operations and 30 components, the production
// routings rebuilt from them and production asked through a scripted service; against the bare
// inserts of the same rows (order header, order lines, the quote lines' state, production
// routings) in the same run, on SQLite and, when TARVELO_TEST_PG_HOST is set, PostgreSQL.
// Checked on both roads: 1 order, 20 order lines accepted from the quote, 20 routes with 600
// operations and 600 components; on the launch's road 20 requests to production, each on its
// line's route. The routing rebuilds are also timed alone, as the part of the launch they take.
#include "FacturacionBench.h"
#include "platform/base/MessageSink.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/orders/ServicioProduccion.h"
#include "sales/orders/TMDPedidos.h"
#include "sales/quotes/CopiasRuta.h"
#include "sales/quotes/LanzamientoOferta.h"
#include "sales/quotes/TMDOfertas.h"

namespace
{
using bench::Ejecutar;

// The load, both roads and the expected counts are all computed from this number, so they stay in
// step if it changes: 20 lines give 20 routes, 20 x 30 = 600 operations and as many components.
int kLineas = 20;
constexpr int kOperaciones = 30;
constexpr int kComponentes = 30;
constexpr int kOferta = 1;
// Runs of each road, the best one kept.
constexpr int kRepeticiones = 3;

// The load and the bare inserts both name the articles through this function, so they must agree.
// Two digits is a minimum width: 7 gives P07, and 100 would give P100, still distinct.
QString Articulo(int linea)
{
    return QStringLiteral("P%1").arg(linea, 2, 10, QLatin1Char('0'));
}
// The C prefix keeps the components apart from the lines' own P articles, since both go into
// ARTICULO.
QString Componente(int n)
{
    return QStringLiteral("C%1").arg(n, 2, 10, QLatin1Char('0'));
}
QString Documento(int linea)
{
    return QStringLiteral("%1/%2").arg(kOferta).arg(linea);
}

// The quote with its lines and routings, the articles, and the parameters the launch reads.
void Preparar(TSqlConnection& c)
{
    // The tables the roads write (PEDIDO, LPEDIDO, RUTA, OPERCION, COMPONEN) are created here and
    // left empty; only the parameters, the articles, the customer and the quote's side are filled.
    bench::CrearTablas(c, {"PARAGENE", "PARAPEDI", "PARAOCLI", "PARAALMA", "PARAPROD", "SERIE",
                           "MONEDA",   "CLIENTE",  "ARTICULO", "OFERTA",   "LOFERTA",  "RUTAAUX",
                           "OPERAUX",  "OPALTAUX", "COMPOAUX", "MARGNAUX", "PEDIDO",   "LPEDIDO",
                           "RUTA",     "OPERCION", "OPERALT",  "COMPONEN", "DOCUTRON", "PROCESO",
                           "TARIFA",   "MOVIMTO",  "ECOARTIC"});
    Ejecutar(c, "INSERT INTO PARAGENE (IdRegistro, CodigoMonedaBase) VALUES (1, 1)");
    Ejecutar(
        c, "INSERT INTO MONEDA (Codigo, Descripcion, Cambio, Decimales) VALUES (1, 'Euro', 1, 2)");
    Ejecutar(
        c,
        "INSERT INTO PARAPEDI (IdRegistro, Series, SituacionPedido) VALUES (1, 'NO', 'Pendiente')");
    Ejecutar(c, "INSERT INTO PARAOCLI (IdRegistro, TipoPrecio, Series) VALUES (1, 'Tarifa', 'NO')");
    Ejecutar(
        c, "INSERT INTO PARAALMA (IdRegistro, ControlAlmacenes, ControlVersion, AlmacenProduccion) "
           "VALUES (1, 'NO', 'NO', 'PROD')");
    Ejecutar(c, "INSERT INTO CLIENTE (Codigo, Nombre, CIF) VALUES (1, 'Cliente', 'B00000001')");
    // The customer's CIF above and the reference 'REF' here are repeated as literals in Desnudo's
    // order header, so a change to either has to be made in both places.
    Ejecutar(c,
             "INSERT INTO OFERTA (NumeroOferta, CodigoCliente, CodigoMoneda, Cambio, EstadoGlobal, "
             "SuReferencia) "
             "VALUES (?, 1, 1, 1, 'Ofertada', 'REF')",
             {kOferta});
    // One transaction for the whole load: 30 component articles plus 63 rows for each of 20 lines,
    // 1,290 inserts that would otherwise each be committed separately.
    BenchCheck(c.BeginTransaction(), "carga");
    // All the lines use the same 30 components, so their articles are inserted once, before the
    // loop over the lines.
    for (int n = 1; n <= kComponentes; ++n)
        Ejecutar(c, "INSERT INTO ARTICULO (Codigo, Descripcion) VALUES (?, 'Componente')",
                 {Componente(n)});
    for (int l = 1; l <= kLineas; ++l) {
        const QString articulo = Articulo(l), documento = Documento(l);
        Ejecutar(c, "INSERT INTO ARTICULO (Codigo, Descripcion) VALUES (?, 'Pieza')", {articulo});
        // The amount is written by hand as 4 x 25 = 100. Desnudo writes the same quantity, price,
        // amount and delivery date into LPEDIDO.
        Ejecutar(c,
                 "INSERT INTO LOFERTA (NumeroOferta, Linea, CodigoCliente, CodigoArticulo, "
                 "Descripcion, Cantidad, "
                 "Precio, Importe, Estado, FechaEntrega) VALUES (?, ?, 1, ?, 'Pieza', 4, 25, 100, "
                 "'Ofertada', "
                 "'2026-06-01')",
                 {kOferta, l, articulo});
        Ejecutar(c,
                 "INSERT INTO RUTAAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, Descripcion) "
                 "VALUES (?, ?, 'R1', 'Ruta de oferta')",
                 {documento, articulo});
        // Operations are numbered in tens, 10 to 300.
        for (int n = 1; n <= kOperaciones; ++n)
            Ejecutar(c,
                     "INSERT INTO OPERAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, "
                     "NumeroOperacion, "
                     "TipoOperacion, Descripcion, TiempoPreparacionPrev, TiempoEjecucionPrev, "
                     "UnidadTiempo, Precio) "
                     "VALUES (?, ?, 'R1', ?, 'Externa', 'Operación', 0.5, 0.25, 'Horas', 12)",
                     {documento, articulo, n * 10});
        // Sequences also run from 10 to 300, but every component hangs from operation 10, the
        // first one of its route.
        for (int n = 1; n <= kComponentes; ++n)
            Ejecutar(c,
                     "INSERT INTO COMPOAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, "
                     "NumeroSecuencia, "
                     "CodigoComponente, Descripcion, Cantidad, Precio, Tipo, NumeroOperacion) "
                     "VALUES (?, ?, 'R1', ?, ?, 'Componente', 2, 1.5, 'Pieza', 10)",
                     {documento, articulo, n * 10, Componente(n)});
    }
    BenchCheck(c.Commit(), "carga");
}

// Between runs, untimed: the quote open again and nothing launched.
void Deshacer(TSqlConnection& c)
{
    // Whole tables are emptied because Comprobar counts whole tables: without this, three
    // repetitions would leave three orders where one is expected. The articles and the auxiliary
    // routings stay, as every launch starts from them.
    for (const char* sql :
         {"DELETE FROM PEDIDO", "DELETE FROM LPEDIDO", "DELETE FROM RUTA", "DELETE FROM OPERCION",
          "DELETE FROM COMPONEN", "UPDATE LOFERTA SET Estado = 'Ofertada'"})
        Ejecutar(c, sql);
}

// Counters filled by the scripted production service. They are globals because its lambda captures
// nothing.
int g_peticiones = 0;
// Best time of the routing rebuilds. It leaves Programa through a global because the returned
// value is already the launch's own time; Medir prints it.
double g_msRutas = 0;
int g_rutasPedidas = 0;

double Programa(TXOQDatabase& db)
{
    // The sink lives on this stack frame, so the previous one has to be put back before returning,
    // or the messaging singleton would keep a dangling pointer.
    THeadlessMessageSink sink;
    TMessageSink* anterior = TMensajeria::Instance().Sink();
    TMensajeria::Instance().SetSink(&sink);
    // Stands in for production during this road. Each reply carries the running count, so the 20
    // requests of one launch are answered 1 to 20.
    ServicioProduccion().LanzarOrden = [](const TPeticionOrdenFabricacion& p) {
        ++g_peticiones;
        // Every line's route is called R1, so a request with an empty or different route code
        // leaves this counter short of the number of lines.
        g_rutasPedidas += p.CodigoRuta == QLatin1String("R1") ? 1 : 0;
        return TRespuestaOrdenFabricacion{g_peticiones, {}};
    };
    TMDFacturacion facturacion(nullptr, &db);
    TMDPedidos pedidos(&db, facturacion);
    TMDOfertas ofertas(&db);
    QList<int> lineas;
    for (int l = 1; l <= kLineas; ++l)
        lineas << l;
    // The part of the launch the routing rebuilds take, alone (each line's own transaction).
    TCopiasRuta copias(&db);
    g_msRutas = MejorMilisegundos(
        [&] {
            // Each repetition starts without the routes written by the one before.
            Deshacer(db.Conexion());
            for (int l = 1; l <= kLineas; ++l)
                BenchCheck(copias.CrearRutaDesdeRutaAuxiliar(kOferta, l, true).Ok, "ruta");
        },
        kRepeticiones);
    double mejor = 1e18;
    // The loop is written out here so that the clean-up, the counters' reset, the scripted answer
    // and the checks stay outside the measured call.
    for (int i = 0; i < kRepeticiones; ++i) {
        // On the first pass this also removes the routes left by the rebuilds timed above; the
        // launch must create its own.
        Deshacer(db.Conexion());
        // Reset for each run, as the checks below expect the requests of a single launch: without
        // it the second run would count 40.
        g_peticiones = g_rutasPedidas = 0;
        TLanzamientoOferta lanzamiento(&db, ofertas, pedidos);
        TRespuestasLanzamiento respuestas{QStringLiteral("NO"), QStringLiteral("NO")};
        TResultadoLanzamientoOferta resultado;
        sink.Script({QStringLiteral("SI")});
        mejor = std::min(mejor, Milisegundos([&] {
                             BenchCheck(lanzamiento.Lanzar(kOferta, lineas, respuestas, resultado),
                                        "lanzamiento");
                         }));
        BenchCheckCount(resultado.LineasPedido.size(), kLineas, "líneas de pedido del lanzamiento");
        // The warnings' own text is used as the check's label, so a failure shows what the launch
        // complained about.
        BenchCheck(resultado.Avisos.isEmpty(), qPrintable(resultado.Avisos.join(" | ")));
        BenchCheckCount(g_peticiones, kLineas, "peticiones a producción");
        BenchCheckCount(g_rutasPedidas, kLineas, "peticiones sobre la ruta de la línea");
    }
    // Both globals are put back before the local objects go. The rows of the last run stay in the
    // tables, since Deshacer runs only at the start of a repetition, and Comprobar can count them.
    ServicioProduccion().LanzarOrden = nullptr;
    TMensajeria::Instance().SetSink(anterior);
    return mejor;
}

// The same rows written by bare inserts in one transaction, one statement per row.
double Desnudo(TSqlConnection& c)
{
    double mejor = 1e18;
    for (int i = 0; i < kRepeticiones; ++i) {
        Deshacer(c);
        mejor = std::min(
            mejor, Milisegundos([&] {
                // Everything up to the commit is one transaction: the header, 63 statements for
                // each line and the quote's final state, 1,262 statements for 20 lines.
                BenchCheck(c.BeginTransaction(), "transacción");
                // The order number is fixed at 1, which works because Deshacer has just emptied
                // PEDIDO; the lines below refer to the same 1.
                Ejecutar(c,
                         "INSERT INTO PEDIDO (NumeroRegistro, Fecha, CodigoCliente, SuPedido, CIF, "
                         "CodigoMoneda, Cambio, Estado) VALUES (1, ?, 1, 'REF', 'B00000001', 1, 1, "
                         "'Pendiente')",
                         {QDateTime(QDate::currentDate(), QTime(0, 0))});
                for (int l = 1; l <= kLineas; ++l) {
                    const QString articulo = Articulo(l);
                    // The quote and line numbers are kept in the order line, linking it back to
                    // the LOFERTA row accepted just below.
                    Ejecutar(
                        c,
                        "INSERT INTO LPEDIDO (NumeroRegistro, Linea, Fecha, CodigoCliente, "
                        "CodigoArticulo, Descripcion, Cantidad, Precio, Importe, FechaEntrega, "
                        "NumeroOferta, LineaOferta, Estado) VALUES (1, ?, ?, 1, ?, 'Pieza', 4, 25, "
                        "100, '2026-06-01', ?, ?, 'Pendiente')",
                        {l, QDateTime(QDate::currentDate(), QTime(0, 0)), articulo, kOferta, l});
                    Ejecutar(c,
                             "UPDATE LOFERTA SET Estado = 'Aceptada' WHERE NumeroOferta = ? AND "
                             "Linea = ?",
                             {kOferta, l});
                    Ejecutar(c,
                             "INSERT INTO RUTA (CodigoArticulo, CodigoRuta, Descripcion) "
                             "VALUES (?, 'R1', 'Ruta de oferta')",
                             {articulo});
                    for (int n = 1; n <= kOperaciones; ++n)
                        Ejecutar(
                            c,
                            "INSERT INTO OPERCION (CodigoArticulo, CodigoRuta, NumeroOperacion, "
                            "TipoOperacion, Descripcion, TiempoPreparacionPrev, "
                            "TiempoEjecucionPrev, UnidadTiempo, Precio) VALUES (?, 'R1', ?, "
                            "'Externa', 'Operación', 0.5, 0.25, 'Horas', 12)",
                            {articulo, n * 10});
                    // Same sequence, component and operation numbers as the auxiliary rows; the
                    // description and price held in COMPOAUX are not part of this insert.
                    for (int n = 1; n <= kComponentes; ++n)
                        Ejecutar(
                            c,
                            "INSERT INTO COMPONEN (CodigoArticulo, CodigoRuta, NumeroSecuencia, "
                            "CodigoComponente, Cantidad, Tipo, NumeroOperacion) "
                            "VALUES (?, 'R1', ?, ?, 2, 'Pieza', 10)",
                            {articulo, n * 10, Componente(n)});
                }
                Ejecutar(c, "UPDATE OFERTA SET EstadoGlobal = 'Resuelta' WHERE NumeroOferta = ?",
                         {kOferta});
                BenchCheck(c.Commit(), "confirmación");
            }));
    }
    return mejor;
}

// What a road left: the rows written, checked against what the launch of 20 lines writes.
double Comprobar(TSqlConnection& c)
{
    // The table name is joined into the text because a name cannot be bound as a parameter; it
    // comes only from the literals below.
    const auto filas = [&](const char* tabla) {
        return qint64(bench::Numero(c, QStringLiteral("SELECT COUNT(*) FROM ") + tabla));
    };
    BenchCheckCount(filas("PEDIDO"), 1, "pedidos");
    BenchCheckCount(filas("LPEDIDO"), kLineas, "líneas de pedido");
    BenchCheckCount(filas("RUTA"), kLineas, "rutas");
    BenchCheckCount(filas("OPERCION"), kLineas * kOperaciones, "operaciones");
    BenchCheckCount(filas("COMPONEN"), kLineas * kComponentes, "componentes");
    // Counting accepted lines shows that the quote was updated too, which the row counts of the
    // order and the routes would not reveal.
    BenchCheckCount(
        qint64(bench::Numero(c, "SELECT COUNT(*) FROM LOFERTA WHERE Estado = 'Aceptada'")), kLineas,
        "líneas de oferta aceptadas");
    // The road's total of order lines, operations and components: 20 + 600 + 600 = 1,220. The
    // header and the routes are checked above but not added.
    return filas("LPEDIDO") + filas("OPERCION") + filas("COMPONEN");
}

void Medir(const TSqlConnectionParams& base, const char* motor)
{
    // The order of these members matters: the program's road goes before the bare one, and the
    // results below are read as index 0 for the program and 1 for the bare inserts.
    bench::TCaminos caminos{"blanz",  "los dos caminos no escriben las mismas filas",
                            Preparar, Programa,
                            Desnudo,  Comprobar,
                            {},       {}};
    const bench::TMedidaCaminos m = bench::MedirCaminos(base, caminos);
    std::printf("%s: lanzamiento de %d líneas de oferta con rutas de %d operaciones y %d "
                "componentes: programa %.1f ms, "
                "inserciones desnudas %.1f ms, %.2fx\n",
                motor, kLineas, kOperaciones, kComponentes, m.Ms[0], m.Ms[1], m.Ms[0] / m.Ms[1]);
    // Valid only after MedirCaminos, because Programa sets this time while it runs.
    std::printf("  de ellos, las %d reconstrucciones de rutas solas: %.1f ms\n", kLineas,
                g_msRutas);
    // Flushed at once, so this engine's figures are not lost in the buffer if a later run aborts.
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    return bench::EjecutarBenchFacturacion(argc, argv, kLineas, Medir);
}
