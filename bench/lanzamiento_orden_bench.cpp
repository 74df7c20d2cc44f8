// The launch of manufacturing orders from routings: TLanzamientoOrden under "Todos los Niveles"
// and "Ordenes Independientes" over a three-level structure (an article, N sub-assemblies used 2
// times each, 24 made pieces under each used 3 times, each piece made of 1 of a bought material:
// 1 + 49 N nodes, 8 operations on each node that makes something), every internal operation
// with a control plan of
// one characteristic and inspection reports on, against the bare inserts of the same rows (the
// headers, components, operations, reports and report lines the launch wrote, read back and
// written again one bound INSERT a row in one transaction) in the same run, on SQLite and, when
// TARVELO_TEST_PG_HOST is set, PostgreSQL. Checked: the rows of each table and the operations'
// summed quantity against what the structure gives, for both roads.
#include "FacturacionBench.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/module/RegistroModulos.h"
#include "platform/base/MessageSink.h"
#include "production/core/LanzamientoOrden.h"
#include "production/core/RespuestasCalidad.h"
#include "production/core/TMDProduccion.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "stock/TMDAlmacen.h"

namespace
{
using bench::Ejecutar;

constexpr int kPiezasConjunto = 24;
constexpr int kOperacionesNodo = 8;
// The quantities multiply down the structure: 10 of the article need 20 of each sub-assembly and
// 60 of each piece under it. They are kept as doubles because they go into the expected sum that
// Comprobar works out.
constexpr double kCantidad = 10, kPorConjunto = 2, kPorPieza = 3;
constexpr int kRondas = 5;
THeadlessMessageSink g_mensajes;

// The tables a launch writes, in the order their rows are written again.
const QStringList kTablasEscritas = {"ORDEN", "CORDEN", "OORDEN", "INSPECC", "LINSPECC"};

// Sends the rows as multi-row INSERTs of at most 500 each: 1,008 operations go as 500, 500 and 8,
// and an empty list sends nothing. The rows are pasted into the statement as they are, so the
// caller must hand over finished value lists with the quotes in place.
void InsertarFilas(TSqlConnection& c, const QString& cabecera, const QStringList& filas)
{
    for (int desde = 0; desde < filas.size(); desde += 500)
        Ejecutar(c, cabecera + filas.mid(desde, 500).join(','));
}

// The codes carry their position (S2, P2_7), so no made article turns up under two parents and
// each needs its own routing and operations. Sharing one would break the counts in Comprobar.
QString Conjunto(int i) { return QStringLiteral("S%1").arg(i); }
QString Pieza(int i, int j) { return QStringLiteral("P%1_%2").arg(i).arg(j); }

// Loads everything a launch reads and leaves the written tables empty. It runs once per database;
// Medir then reuses the load for both launch types, since it clears only the tables in
// kTablasEscritas.
void Preparar(TSqlConnection& c, int Conjuntos)
{
    bench::CrearTablas(c, {"PARAALMA", "ARTICULO", "ALMACEN", "MOVIMTO", "MONEDA", "PARAGENE", "CLIENTE", "PEDIDO",
                           "LPEDIDO", "PARAPROD", "ORDEN", "OORDEN", "CORDEN", "PARTE", "SERIE", "CODIGOOP", "PROCESO",
                           "CALENPRO", "CALENDAR", "RUTA", "COMPONEN", "OPERCION", "OPERALT", "OORDALT", "COMPOPED",
                           "OPERARIO", "PROVOPE", "PROVOPER", "INSPECC", "LINSPECC", "GCNTROL", "LGCNTROL",
                           "DOCUTRON", "BLOBTAB", "RESPDOC"});
    Ejecutar(c, "INSERT INTO PARAALMA (IdRegistro, ControlAlmacenes, ControlNumeroLote, ControlVersion, "
                "ControlUbicaciones, PrefijoNLote, ContadorNLote) VALUES (1, 'NO', 'NO', 'NO', 'NO', '', 0)");
    Ejecutar(c, "INSERT INTO PARAGENE (IdRegistro, CantidadUdAltVenta, UdAltVentaEnPedido, CodigoMonedaBase, "
                "TipoCambioInvertido) VALUES (1, 'NO', 'NO', 1, 'NO')");
    Ejecutar(c, "INSERT INTO MONEDA (Codigo, Descripcion, Cambio, Decimales) VALUES (1, 'Euro', 1, 2)");
    Ejecutar(c, "INSERT INTO GCNTROL (Codigo, Descripcion, NivelModificacion, PiezasContables, Modalidad) "
                "VALUES ('G1', 'Gama', 'B', 'SI', 'Normal')");
    // A single characteristic in the plan gives one LINSPECC row for each INSPECC row. Comprobar
    // counts on that when it expects the same number in both tables, so a second line here would
    // have to change that check too.
    Ejecutar(c, "INSERT INTO LGCNTROL (Codigo, Linea, Descripcion, Modalidad) VALUES ('G1', 1, 'Cota', 'Normal')");
    BenchCheck(c.BeginTransaction(), "transacción de carga");
    QStringList rutas, componentes, operaciones;
    // Adds one routing and its operations, numbered 10, 20 and so on up to 80. The %3 stands twice
    // in the text, and arg() fills both places with the same number, which gives descriptions such
    // as "Op 10".
    auto nodo = [&](const QString& art, const QString& ruta) {
        rutas << QStringLiteral("('%1', '%2', 'En Vigor')").arg(art, ruta);
        for (int k = 1; k <= kOperacionesNodo; ++k)
            operaciones << QStringLiteral("('%1', '%2', %3, 'OP', 'Interna', 'C1', 'Op %3', 5, 0, 8, 'G1')")
                               .arg(art, ruta)
                               .arg(k * 10);
    };
    // Adds one component line. Each arg() call fills the lowest placeholders still left, so the
    // calls have to follow the order of the numbers: parent and routing, sequence, component and
    // its routing, quantity.
    auto componente = [&](const QString& art, const QString& ruta, int seq, const QString& comp, const QString& rutaComp,
                          double cantidad) {
        componentes << QStringLiteral("('%1', '%2', %3, '%4', '%5', %6, 'Conjunto', 0)")
                           .arg(art, ruta)
                           .arg(seq)
                           .arg(comp, rutaComp)
                           .arg(cantidad);
    };
    // The root must have the same article and routing codes as the request built in Medir.
    nodo("A", "R");
    for (int i = 1; i <= Conjuntos; ++i) {
        nodo(Conjunto(i), "RS");
        componente("A", "R", i * 10, Conjunto(i), "RS", kPorConjunto);
        for (int j = 1; j <= kPiezasConjunto; ++j) {
            nodo(Pieza(i, j), "RP");
            componente(Conjunto(i), "RS", j * 10, Pieza(i, j), "RP", kPorPieza);
            // The bought material has an empty routing code and never goes through nodo, so it has
            // no operations. It still adds one component line for each piece, which is why the
            // node count exceeds the count of nodes that make something.
            componentes << QStringLiteral("('%1', 'RP', 10, 'MP', '', 1, 'Pieza', 0)").arg(Pieza(i, j));
        }
    }
    InsertarFilas(c, "INSERT INTO RUTA (CodigoArticulo, CodigoRuta, Situacion) VALUES ", rutas);
    InsertarFilas(c, "INSERT INTO COMPONEN (CodigoArticulo, CodigoRuta, NumeroSecuencia, CodigoComponente, "
                     "CodigoRutaComponente, Cantidad, Tipo, NumeroOperacion) VALUES ",
                  componentes);
    InsertarFilas(c, "INSERT INTO OPERCION (CodigoArticulo, CodigoRuta, NumeroOperacion, CodigoOperacion, "
                     "TipoOperacion, CodigoProceso, Descripcion, CodigoOperario, FactorConversionCompra, Precio, "
                     "CodigoGama) VALUES ",
                  operaciones);
    BenchCheck(c.Commit(), "confirmación de carga");
    // Run after the commit so that the planner's statistics describe the loaded rows and not empty
    // tables.
    c.ExecuteNative("ANALYZE");
}

// Runs before each road in a round, outside the timed parts, so that both start from empty tables
// and the rows read back can go in again with the same keys.
void Vaciar(TSqlConnection& c)
{
    for (const QString& t : kTablasEscritas)
        Ejecutar(c, "DELETE FROM " + t);
}

// One table's share of the bare road: the statement and the values of its rows. The values follow
// the column order of the statement, because Leer takes both from the same result.
struct TTabla
{
    QString Insert;
    QVector<QVector<QVariant>> Filas;
};

// What the launch wrote, as bound inserts of every column.
std::vector<TTabla> Leer(TSqlConnection& c)
{
    std::vector<TTabla> tablas;
    for (const QString& t : kTablasEscritas) {
        const TSqlResult r = c.Execute("SELECT * FROM " + t);
        BenchCheck(r.ok, "lectura de lo escrito");
        QStringList columnas, marcas;
        for (const TSqlColumn& col : r.columns) {
            columnas << col.name;
            marcas << QStringLiteral("?");
        }
        tablas.push_back({"INSERT INTO " + t + " (" + columnas.join(", ") + ") VALUES (" + marcas.join(", ") + ")",
                          r.rows});
    }
    return tablas;
}

// Rows and summed operation quantity a launch must leave.
void Comprobar(TSqlConnection& c, int Conjuntos, bool Independientes, const char* camino)
{
    // With 5 sub-assemblies: 1 + 5 * 25 = 126 nodes that make something, 126 + 120 = 246 nodes in
    // all, and 126 * 8 = 1,008 operations.
    const int fabricados = 1 + Conjuntos * (1 + kPiezasConjunto);
    const int nodos = fabricados + Conjuntos * kPiezasConjunto;
    const int operaciones = fabricados * kOperacionesNodo;
    // Independent orders give one header for each node that makes something; the other type puts
    // the whole structure under one. Every node but the root is a component of its parent, hence
    // nodos - 1 in both cases.
    const std::vector<std::pair<QString, int>> filas = {{"ORDEN", Independientes ? fabricados : 1},
                                                        {"CORDEN", nodos - 1},
                                                        {"OORDEN", operaciones},
                                                        {"INSPECC", operaciones},
                                                        {"LINSPECC", operaciones}};
    for (const auto& [tabla, n] : filas)
        BenchCheckCount(int(bench::Numero(c, "SELECT COUNT(*) FROM " + tabla)), n,
                        qPrintable(QStringLiteral("%1: filas de %2").arg(QLatin1String(camino), tabla)));
    // Each operation carries the quantity of its own node. With 5 sub-assemblies that is 10 for
    // the article, 5 * 20 for the sub-assemblies and 120 * 60 for the pieces, 7,310 in all, times
    // 8 operations: 58,480.
    const double cantidad =
        kOperacionesNodo * kCantidad * (1 + Conjuntos * kPorConjunto * (1 + kPiezasConjunto * kPorPieza));
    BenchCheck(std::abs(bench::Numero(c, "SELECT SUM(Cantidad) FROM OORDEN") - cantidad) < 1e-6,
               "cantidad de las operaciones");
}

// Measures one launch type on a loaded database. Each round clears the tables, times the launch,
// checks it, reads its rows back, clears again and times their plain insertion, so the bare road
// always writes what that same round's launch produced. Checking, reading and clearing stay
// outside both times.
void Medir(TSqlConnection& c, TXOQDatabase* database, const char* motor, int Conjuntos, const QString& tipo)
{
    TModuloDatos modulo;
    ModuloDatos = &modulo;
    TMDAlmacen almacen(nullptr, database);
    TRegistroModulos::Instance().Instancia(QStringLiteral("TMDAlmacen")) = &almacen;
    TMDProduccion produccion(database);
    produccion.Almacen = &almacen;
    produccion.Parametro(QStringLiteral("IdRegistro"));
    // Preparar itself inserts no PARAPROD row, and an UPDATE that matches no row raises no error,
    // so these settings take hold only if the row exists by this point. Keep this after the
    // parameter read above.
    Ejecutar(c, "UPDATE PARAPROD SET IntervaloSecuencia = 10, DiasSeguridadFEntregaOF = 0");
    const bool independientes = tipo == QLatin1String("Ordenes Independientes");

    TRondas programa, desnudo;
    qint64 sentencias = 0;
    for (int ronda = 0; ronda < kRondas; ++ronda) {
        Vaciar(c);
        TPeticionLanzamiento p;
        p.NumeroOrden = 1;
        p.TipoLanzamiento = tipo;
        p.CodigoArticulo = "A";
        p.CodigoRuta = "R";
        p.Cantidad = kCantidad;
        p.FechaOrden = QDate(2026, 3, 2);
        p.SinMensajeProgreso = true;
        TResultadoLanzamiento r;
        const qint64 antes = c.StatementCount();
        programa.Anotar(Milisegundos([&] { r = TLanzamientoOrden(produccion).Lanzar(p); }));
        // Overwritten in each round, so the printed count is that of the last launch. The
        // difference is taken before Comprobar and Leer add statements of their own.
        sentencias = c.StatementCount() - antes;
        BenchCheck(r.Lanzada && r.NuevoNumeroOrden == 1, qPrintable("lanzamiento: " + r.Motivo));
        Comprobar(c, Conjuntos, independientes, "programa");
        const std::vector<TTabla> escrito = Leer(c);
        Vaciar(c);
        // Begin and commit are inside the timed part, so the bare figure includes the cost of
        // making the rows durable as well as the inserts.
        desnudo.Anotar(Milisegundos([&] {
            BenchCheck(c.BeginTransaction(), "transacción");
            for (const TTabla& t : escrito)
                for (const auto& fila : t.Filas)
                    BenchCheck(c.Execute(t.Insert, QVariantList(fila.begin(), fila.end())).ok, "insert desnudo");
            BenchCheck(c.Commit(), "confirmación");
        }));
        Comprobar(c, Conjuntos, independientes, "desnudo");
    }
    // The registry and the global hold addresses of locals of this function. They are cleared
    // before those objects are destroyed, or they would dangle until the next call sets them
    // again.
    TRegistroModulos::Instance().Instancia(QStringLiteral("TMDAlmacen")) = nullptr;
    ModuloDatos = nullptr;
    const int fabricados = 1 + Conjuntos * (1 + kPiezasConjunto);
    const int nodos = fabricados + Conjuntos * kPiezasConjunto;
    // The first ratio compares the best time of each road, which need not come from the same
    // round; the median is printed beside it as a figure less tied to a single lucky run.
    std::printf("%s, %s, %d nodos, %d operaciones: lanzamiento %.1f ms (primera %.1f, %lld sentencias), inserts "
                "desnudos %.1f ms, x%.2f (mediana x%.2f)\n",
                motor, qPrintable(tipo), nodos, fabricados * kOperacionesNodo, programa.Mejor(), programa.Primera(),
                static_cast<long long>(sentencias), desnudo.Mejor(), programa.Mejor() / desnudo.Mejor(),
                MedianaProporcion(programa, desnudo));
    std::fflush(stdout);
}
} // namespace

// Arguments: the numbers of sub-assemblies (5 10 by default: 246 nodes and 1,008 operations,
// 491 and 2,008).
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    RegistrarObjetosServidorVentas();
    RegistrarObjetosServidorAlmacen();
    TMensajeria::Instance().SetSink(&g_mensajes);
    TModuloDatos::DecimalesMonedaBase = 2;
    // Answers the question about generating inspection reports without a user. Comprobar expects
    // one report for each operation, so the answer has to be yes.
    RespuestasCalidad().GenerarInfInspOF = [](TXOQDatabase*) { return QStringLiteral("SI"); };
    QList<int> tamanos;
    // Text that is not a number becomes 0, which measures the article alone: 1 node, 8 operations
    // and no components.
    for (int i = 1; i < argc; ++i)
        tamanos << QString::fromLocal8Bit(argv[i]).toInt();
    if (tamanos.isEmpty())
        tamanos = {5, 10};
    QTemporaryDir carpeta;
    for (int n : tamanos)
        for (const auto& [parametros, motor] : bench::Motores(carpeta.path())) {
            TSesionDatos sesion;
            TSqlConnection& c = sesion.Database->Conexion();
            bench::AbrirBase(c, parametros, "lanzamientoof", n);
            // Copies the name from the connection, so it has to come after AbrirBase has opened
            // the database.
            sesion.Database->SetDatabaseName(c.DatabaseName());
            Preparar(c, n);
            for (const char* tipo : {"Todos los Niveles", "Ordenes Independientes"})
                Medir(c, sesion.Database, motor, n, QString::fromLatin1(tipo));
            bench::BorrarBase(c);
        }
    return 0;
}
