// An article's structure read level by level: the cost simulation of a structure of about
// 1,000 items (three levels of assemblies with two operations each), the explosion of one of
// almost 10,000 nodes, and the availability of that largest structure, each against the bare
// reads of the same rows in the same run (the COMPONEN and OPERCION rows of each level by one
// bound list; for the availability, those levels and the set-based figures of its articles),
// at two sizes, on SQLite and, when TARVELO_TEST_PG_HOST is set, PostgreSQL. Checked: the item
// counts, the rows' article figures and the CostoTotal worked out by hand.
#include "BenchSesion.h"
#include "FacturacionBench.h"

#include "platform/db/SqlListas.h"
#include "production/core/DisponibilidadComponentes.h"
#include "production/core/TMDProduccion.h"
#include "production/masters/SimulacionCostos.h"
#include "stock/TMDAlmacen.h"

namespace
{
// Rounds for each measurement. Within a round the measured path and its bare reads run one after
// the other, so a slow spell of the machine tends to touch both sides of a ratio.
constexpr int kRondas = 5;

// A structure of three levels under P: Anchos[0] assemblies, Anchos[1] sub-assemblies under
// each, Anchos[2] parts of kind "Pieza" under each of those; every quantity 1 and every such
// part's PrecioStandard 2, so materials cost 2 each. Each article with components gets two
// internal operations of 1 hour at rate 10.
struct TForma
{
    // Widths of the three levels from the top down: {5, 5, 8} gives 5 assemblies, 25
    // sub-assemblies and 200 parts.
    int Anchos[3];
    bool Operaciones;
    // The leading 1 is P itself. Cargar gives each position in the tree its own code, so articles
    // and nodes are the same number: {5, 5, 8} gives 1 + 5 + 25 + 200 = 231.
    int Articulos() const { return 1 + Anchos[0] + Anchos[0] * Anchos[1] + Anchos[0] * Anchos[1] * Anchos[2]; }
    int Conjuntos() const { return 1 + Anchos[0] + Anchos[0] * Anchos[1]; }
    // Each operation counts as an item beside the articles: {5, 5, 8} with operations has 231 + 2
    // * 31 = 293.
    int Items() const { return Articulos() + (Operaciones ? 2 * Conjuntos() : 0); }
    // Only the last level carries a price, and P has operations like the assemblies below it. {5,
    // 5, 8} costs 2 * 200 = 400 in materials and 20 * 31 = 620 in operations, 1020 in all.
    double CostoTotal() const
    {
        return 2.0 * Anchos[0] * Anchos[1] * Anchos[2] + (Operaciones ? 2 * 10.0 * Conjuntos() : 0);
    }
};

// Builds the rows in memory, one level at a time from P, then writes them in a single transaction,
// so the structure is either loaded whole or not at all. The values of each row stand in the order
// of the column list given to InsertarLista below; change both together.
void Cargar(TSqlConnection& c, const TForma& f)
{
    bench::CrearTablas(c, {"PARAPROD", "PARAGENE", "MONEDA", "PARAALMA", "ARTICULO", "MOVIMTO", "ALMACEN", "NALMACEN",
                           "RUTA", "COMPONEN", "OPERCION", "OPERALT", "PROCESO", "OPERARIO", "CODIGOOP", "PROVEEDR",
                           "PROVOPE", "PROVOPER", "PEDIDO", "LPEDIDO", "PEDIDOC", "LPEDIDOC", "LENTRADA", "LALBARAN",
                           "ORDEN", "OORDEN", "CORDEN", "PARTE", "ORDENF", "UDADINT", "UDADCOM", "PARTEF", "COMPOPED"});
    TFilasLista articulos, componentes, operaciones;
    QStringList nivel = {QStringLiteral("P")};
    // The description repeats the code, here and for every child, which is what Medir compares in
    // the availability rows. P has price 0, as the assemblies do.
    articulos << QVariantList{QStringLiteral("P"), QStringLiteral("P"), 0.0};
    for (int n = 0; n < 3; ++n) {
        QStringList siguiente;
        for (const QString& padre : nivel) {
            if (f.Operaciones)
                for (int o : {10, 20})
                    operaciones << QVariantList{padre, QStringLiteral(""), o, QStringLiteral("Interna"), QStringLiteral("TOR"),
                                                QStringLiteral("Horas"), 1.0};
            for (int i = 1; i <= f.Anchos[n]; ++i) {
                // A child's code is its parent's plus its position, so P.2.3 is the third
                // component of P.2. No code appears twice, and no article hangs from two parents.
                const QString hijo = padre + QLatin1Char('.') + QString::number(i);
                articulos << QVariantList{hijo, hijo, n == 2 ? 2.0 : 0.0};
                componentes << QVariantList{padre, QStringLiteral(""), i * 10, hijo, QStringLiteral(""), 1.0,
                                            n == 2 ? QStringLiteral("Pieza") : QStringLiteral("Conjunto")};
                siguiente << hijo;
            }
        }
        // After the last pass this holds the parts, which no further pass visits: they get neither
        // components nor operations.
        nivel = siguiente;
    }
    QString error;
    BenchCheck(c.BeginTransaction(), "transacción de carga");
    bench::Ejecutar(c, "INSERT INTO PARAGENE (IdRegistro, CodigoMonedaBase) VALUES (1, 1)");
    bench::Ejecutar(c, "INSERT INTO MONEDA (Codigo, Descripcion, Cambio, Decimales) VALUES (1, 'Euro', 1, 2)");
    bench::Ejecutar(c, "INSERT INTO PARAALMA (IdRegistro, ControlAlmacenes, ControlNumeroLote, ControlVersion, "
                       "ControlUbicaciones, PrefijoNLote, ContadorNLote) VALUES (1, 'NO', 'NO', 'NO', 'NO', '', 0)");
    bench::Ejecutar(c, "INSERT INTO PROCESO (Codigo, Descripcion, Abreviatura, TarifaCTS, TarifaCVS) "
                       "VALUES ('TOR', 'Torno', 'TOR', 10, 10)");
    bench::Ejecutar(c, "INSERT INTO RUTA (CodigoArticulo, CodigoRuta, Descripcion) VALUES ('P', '', 'P')");
    BenchCheck(InsertarLista(c, "articulo",
                             {{"Codigo", "text"}, {"Descripcion", "text"}, {"PrecioStandard", "float8"}}, articulos,
                             &error),
               qPrintable("artículos: " + error));
    BenchCheck(InsertarLista(c, "componen",
                             {{"CodigoArticulo", "text"}, {"CodigoRuta", "text"}, {"NumeroSecuencia", "integer"},
                              {"CodigoComponente", "text"}, {"CodigoRutaComponente", "text"}, {"Cantidad", "float8"},
                              {"Tipo", "text"}},
                             componentes, &error),
               qPrintable("componentes: " + error));
    // A shape without operations leaves this list empty, and the insertion is skipped.
    if (!operaciones.isEmpty())
        BenchCheck(InsertarLista(c, "opercion",
                                 {{"CodigoArticulo", "text"}, {"CodigoRuta", "text"}, {"NumeroOperacion", "integer"},
                                  {"TipoOperacion", "text"}, {"CodigoProceso", "text"}, {"UnidadTiempo", "text"},
                                  {"TiempoEjecucionPrev", "float8"}},
                                 operaciones, &error),
                   qPrintable("operaciones: " + error));
    BenchCheck(c.Commit(), "confirmación de carga");
    // Gathers the planner's statistics once the rows are committed, so that the timed queries are
    // planned for the loaded sizes.
    c.ExecuteNative("ANALYZE");
}

// The bare reads: each level's COMPONEN and OPERCION rows by one bound list; the articles met.
QStringList LecturaDesnuda(TSqlConnection& c, int& Filas)
{
    // P is counted and listed before any read, since it is no one's component and no query below
    // returns it.
    QStringList nivel = {QStringLiteral("P")}, todos = nivel;
    Filas = 1;
    // The parts' level is read too, and its empty answer is what ends the loop. This relies on a
    // structure without cycles; an article reached by two paths would be listed and read twice.
    while (!nivel.isEmpty()) {
        QStringList siguiente;
        // A level can hold thousands of codes (9,200 in the largest shape), so it is read in
        // pieces, each with as many markers as it has values. The same piece is bound to both
        // queries.
        for (const QVariantList& trozo : TrozosLista(nivel)) {
            const QString lista = MarcadoresLista(int(trozo.size()));
            const TSqlResult r = c.Execute("SELECT CodigoArticulo, CodigoRuta, CodigoComponente, CodigoRutaComponente, "
                                           "NumeroSecuencia, Cantidad, Tipo FROM COMPONEN WHERE CodigoArticulo IN (" +
                                               lista + ") ORDER BY NumeroSecuencia",
                                           trozo);
            BenchCheck(r.ok, qPrintable("componentes: " + r.error));
            const TSqlResult o = c.Execute("SELECT * FROM OPERCION WHERE CodigoArticulo IN (" + lista +
                                               ") ORDER BY NumeroOperacion",
                                           trozo);
            BenchCheck(o.ok, qPrintable("operaciones: " + o.error));
            Filas += int(r.rows.size() + o.rows.size());
            for (const auto& f : r.rows)
                siguiente << f[2].toString();
        }
        todos += siguiente;
        nivel = siguiente;
    }
    return todos;
}

// Prints two ratios: best time over best time, which may come from different rounds, and the
// median of the ratios taken round by round, which one lucky round hardly moves.
void Informe(const char* motor, const char* que, int items, const TRondas& camino, const TRondas& desnudo)
{
    std::printf("%s: %s de %d elementos: %.1f ms; lectura desnuda %.1f ms; x%.2f (mediana x%.2f)\n", motor, que, items,
                camino.Mejor(), desnudo.Mejor(), camino.Mejor() / desnudo.Mejor(), MedianaProporcion(camino, desnudo));
}

// Each shape gets a database of its own, loaded, measured and dropped before the next. The first
// is timed through Simular, the second through Estructura and CalcularDisponibilidad. Results are
// checked after the rounds, outside the timed calls, on what the last round left.
void Medir(const TSqlConnectionParams& base, const char* motor, const TForma& simulada, const TForma& explotada)
{
    for (const TForma* f : {&simulada, &explotada}) {
        TXOQDatabase db;
        TSqlConnection& c = db.Conexion();
        bench::AbrirBase(c, base, "estbench", f->Items());
        Cargar(c, *f);
        // These objects hold pointers to one another and to db. Declared in this order, they are
        // destroyed in reverse, each before those it was given.
        TMDAlmacen almacen(nullptr, &db);
        TMDProduccion produccion(&db);
        produccion.Almacen = &almacen;
        TSimulacionCostos motorCostos(&db, &almacen, &produccion);
        TOpcionesSimulacion o;
        o.CodigoArticulo = QStringLiteral("P");
        o.Unidades = 1;
        o.Actividad = 100;
        // Takes the price that Cargar stored, on which the hand-worked CostoTotal rests.
        o.Precio = TPrecioMaterial::PrecioStandard;
        o.Operaciones = f->Operaciones;
        TRondas camino, desnudo, disponibilidad, desnudoDisponibilidad;
        int filas = 0;
        QStringList articulos;
        // Compares addresses, not contents: the loop runs over pointers to the two parameters, so
        // this tells which one is in turn.
        if (f == &simulada) {
            TResultadoSimulacion r;
            for (int ronda = 0; ronda < kRondas; ++ronda) {
                camino.Anotar(Milisegundos([&] { r = motorCostos.Simular(o); }));
                desnudo.Anotar(Milisegundos([&] { articulos = LecturaDesnuda(c, filas); }));
            }
            BenchCheck(r.Error.isEmpty(), qPrintable("simulación: " + r.Error));
            BenchCheckCount(r.Arbol.Count(), f->Items(), "elementos de la simulación");
            // Compared with a tolerance because the total is a sum of doubles; for {10, 10, 8} it
            // must be 1600 + 2220 = 3820.
            BenchCheck(std::abs(r.Totales.CostoTotal - f->CostoTotal()) < 1e-6, "CostoTotal");
            Informe(motor, "simulación", r.Arbol.Count(), camino, desnudo);
            bench::BorrarBase(c);
            continue;
        }
        TEstructuraExplosionada e;
        TResultadoDisponibilidad d;
        for (int ronda = 0; ronda < kRondas; ++ronda) {
            camino.Anotar(Milisegundos([&] { e = motorCostos.Estructura(o); }));
            desnudo.Anotar(Milisegundos([&] { articulos = LecturaDesnuda(c, filas); }));
            disponibilidad.Anotar(
                Milisegundos([&] { d = CalcularDisponibilidad(almacen, "P", "", "1", true); }));
            // The baseline for availability reads the levels again and then asks for the articles'
            // figures in slices of kValoresPorLista; mid shortens the last slice when fewer
            // remain.
            desnudoDisponibilidad.Anotar(Milisegundos([&] {
                articulos = LecturaDesnuda(c, filas);
                for (int i = 0; i < articulos.size(); i += kValoresPorLista)
                    almacen.CifrasArticulos(articulos.mid(i, kValoresPorLista));
            }));
        }
        BenchCheck(e.Error.isEmpty() && !e.Interrumpida, qPrintable("explosión: " + e.Error));
        BenchCheckCount(e.Arbol.Count(), f->Items(), "nodos de la explosión");
        BenchCheckCount(articulos.size(), f->Articulos(), "artículos de la lectura desnuda");
        BenchCheckCount(d.Filas.size(), f->Articulos(), "filas de disponibilidad");
        // With every quantity 1 and one unit asked for, the need multiplied down the levels stays
        // 1 and must equal the row's own quantity.
        for (const TFilaDisponibilidad& x : d.Filas)
            BenchCheck(x.CantidadNecesaria == x.Cantidad && x.DescripcionArticulo == x.CodigoArticulo,
                       "cifras de disponibilidad");
        Informe(motor, "explosión", e.Arbol.Count(), camino, desnudo);
        Informe(motor, "disponibilidad", int(d.Filas.size()), disponibilidad, desnudoDisponibilidad);
        bench::BorrarBase(c);
    }
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Declared before the loop so that the directory, removed on destruction, outlasts every
    // measurement.
    QTemporaryDir carpeta;
    // Two sizes each: the cost per item must not grow with the structure.
    const TForma simuladas[] = {{{5, 5, 8}, true}, {{10, 10, 8}, true}};
    // Without operations the items are just the articles: 1 + 10 + 200 + 2,200 = 2,411 and 1 + 20
    // + 400 + 9,200 = 9,621.
    const TForma explotadas[] = {{{10, 20, 11}, false}, {{20, 20, 23}, false}};
    for (const auto& [params, motor] : bench::Motores(carpeta.path()))
        for (int i = 0; i < 2; ++i)
            Medir(params, motor, simuladas[i], explotadas[i]);
    return 0;
}
