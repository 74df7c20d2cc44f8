// The work in progress of an article over many orders: the blocks of an article made in 200
// open orders of 25 operations (four work parts an operation), against the bare grouped select
// of the same counted sums in the same run, on SQLite and, when TARVELO_TEST_PG_HOST is set,
// PostgreSQL. The blocks are checked (every order's real and defective quantities and the work
// in progress before the next operation) and the statements counted: constant in the orders.
#include "BenchSesion.h"
#include "FacturacionBench.h"

#include "production/core/OperacionesCursoArticulo.h"
#include "production/core/TMDProduccion.h"

namespace
{
constexpr int kOperaciones = 25;
// The four parts share the operation's finished pieces equally and the first alone carries a
// defective one, so each operation adds up to Terminadas(s) finished and 1 defective.
constexpr int kPartes = 4;
constexpr int kRondas = 9;

// Parts of operation s (from 1) of an order: the earlier operations made more.
double Terminadas(int s) { return 2.0 * (kOperaciones + 1 - s); }

// Builds the rows of the three large tables in memory and hands each table over in one
// InsertarLista call, inside a single transaction. The values are positional: each QVariantList
// must keep the order of the column list given with it.
void Cargar(TSqlConnection& c, int Ordenes)
{
    bench::CrearTablas(c, {"PARAPROD", "ARTICULO", "CLIENTE", "ORDEN", "OORDEN", "PARTE", "PROCESO", "PEDIDOC",
                           "LPEDIDOC", "LENTRADA"});
    TFilasLista ordenes, operaciones, partes;
    for (int o = 1; o <= Ordenes; ++o) {
        ordenes << QVariantList{o, QStringLiteral("Orden %1").arg(o), QStringLiteral("P"), 100};
        for (int s = 1; s <= kOperaciones; ++s) {
            // The sequence is the operation number times ten, the same value the parts carry.
            // Since 10 to 250 repeat in every order, a join to PARTE needs the order number as
            // well.
            operaciones << QVariantList{o, s * 10, QStringLiteral("P"), s, QStringLiteral("Op %1").arg(s),
                                        QStringLiteral("TOR"), 100, QStringLiteral("Abierta")};
            // Part numbers do not repeat: order 1 takes 105 to 108 for its first operation and
            // ends at 204, and order 2 starts at 205. The quarters, from 12.5 pieces for operation
            // 1 down to 0.5 for operation 25, are exact in a double, and the equality checks in
            // Medir rely on that.
            for (int p = 1; p <= kPartes; ++p)
                partes << QVariantList{(o * kOperaciones + s) * kPartes + p, o, s * 10, QStringLiteral("1"),
                                       QStringLiteral("SI"), Terminadas(s) / kPartes, p == 1 ? 1.0 : 0.0, 0.0};
        }
    }
    QString error;
    BenchCheck(c.BeginTransaction(), "transacción de carga");
    BenchCheck(c.Execute("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('P', 'Pieza')").ok, "artículo");
    BenchCheck(c.Execute("INSERT INTO PROCESO (Codigo, Descripcion) VALUES ('TOR', 'Torno')").ok, "proceso");
    BenchCheck(InsertarLista(c, "orden",
                             {{"Numero", "integer"}, {"Descripcion", "text"}, {"CodigoArticulo", "text"},
                              {"Cantidad", "float8"}},
                             ordenes, &error),
               qPrintable("órdenes: " + error));
    BenchCheck(InsertarLista(c, "oorden",
                             {{"NumeroOrden", "integer"}, {"NumeroSecuencia", "integer"}, {"CodigoComponente", "text"},
                              {"NumeroOperacion", "integer"}, {"Descripcion", "text"}, {"CodigoProceso", "text"},
                              {"Cantidad", "float8"}, {"SituacionOrden", "text"}},
                             operaciones, &error),
               qPrintable("operaciones: " + error));
    BenchCheck(InsertarLista(c, "parte",
                             {{"NumeroParte", "integer"}, {"NumeroOrden", "integer"}, {"NumeroSecuencia", "integer"},
                              {"GradoAvance", "text"}, {"PiezasContables", "text"}, {"CantidadTerminada", "float8"},
                              {"CantidadDefectuosas", "float8"}, {"CantidadRecuperable", "float8"}},
                             partes, &error),
               qPrintable("partes: " + error));
    BenchCheck(c.Commit(), "confirmación de carga");
    // Gives the planner statistics of the loaded tables, so that neither road is planned as if
    // they were still empty.
    c.ExecuteNative("ANALYZE");
}

// Finds a row by its key, the order padded with zeros to eight digits and then the measure, so the
// keys of order 7 begin with 00000007. Columna counts from 1. A missing row gives -1, which none
// of the expected quantities equals, so the check that asked for it fails.
double Valor(const TOperacionesCursoArticulo& r, int Orden, const QString& Medida, int Columna)
{
    const QString clave = QStringLiteral("%1").arg(Orden, 8, 10, QLatin1Char('0')) + Medida;
    for (const auto& f : r.Filas)
        if (f.Clave == clave)
            return f.Valor[Columna - 1];
    return -1;
}

void Medir(const TSqlConnectionParams& base, const char* motor, int Ordenes)
{
    TXOQDatabase db;
    TSqlConnection& c = db.Conexion();
    bench::AbrirBase(c, base, "curbench", Ordenes);
    Cargar(c, Ordenes);
    TMDProduccion produccion(&db);

    TRondas camino, desnudo;
    TOperacionesCursoArticulo r;
    qint64 sentencias = 0;
    int filasDesnudas = 0;
    // Each round times both roads one after the other, so that a slow spell of the machine tends
    // to fall on both and the ratio suffers less than the times.
    for (int ronda = 0; ronda < kRondas; ++ronda) {
        const qint64 antes = c.StatementCount();
        camino.Anotar(Milisegundos([&] { r = OperacionesCursoArticulo(produccion, QStringLiteral("P")); }));
        // Taken before the bare select runs, so that its statement stays out of the count. The
        // figure printed is that of the last round.
        sentencias = c.StatementCount() - antes;
        desnudo.Anotar(Milisegundos([&] {
            const TSqlResult d = c.Execute(
                "SELECT P.NumeroOrden, P.NumeroSecuencia, MAX(P.GradoAvance),"
                " SUM(CASE WHEN P.PiezasContables = 'SI' THEN P.CantidadTerminada ELSE 0 END),"
                " SUM(CASE WHEN P.PiezasContables = 'SI' THEN P.CantidadDefectuosas ELSE 0 END),"
                " SUM(CASE WHEN P.PiezasContables = 'SI' THEN P.CantidadRecuperable ELSE 0 END)"
                " FROM PARTE P JOIN OORDEN A ON A.NumeroOrden = P.NumeroOrden AND A.NumeroSecuencia = P.NumeroSecuencia"
                " WHERE A.CodigoComponente = ? AND A.SituacionOrden = 'Abierta'"
                " GROUP BY P.NumeroOrden, P.NumeroSecuencia ORDER BY P.NumeroOrden, P.NumeroSecuencia",
                {QStringLiteral("P")});
            BenchCheck(d.ok, qPrintable("select desnudo: " + d.error));
            // Just the row count leaves the timed block; it is checked once after the rounds, 500
            // rows for 20 orders and 5,000 for 200.
            filasDesnudas = int(d.rows.size());
        }));
    }
    // The blocks checked from here on are those of the last round, outside the timing. The column
    // count comes first because Valor indexes up to kOperaciones without a bounds check of its
    // own.
    BenchCheck(r.Ok, qPrintable("bloques: " + r.Error));
    BenchCheckCount(r.NumOperacionesTotales, kOperaciones, "columnas de operaciones");
    BenchCheckCount(filasDesnudas, Ordenes * kOperaciones, "operaciones del select desnudo");
    namespace M = MedidasOperacionesCurso;
    // Operation 1 expects 50 pieces and operation 2 expects 48, so the work in progress between
    // them is 50 - 48 - 1 = 1, and the same holds down to operation 24. The last operation has no
    // next one and its inventory is not checked.
    for (int o = 1; o <= Ordenes; ++o)
        for (int s = 1; s <= kOperaciones; ++s) {
            BenchCheck(Valor(r, o, M::Real, s) == Terminadas(s), "cantidad real");
            BenchCheck(Valor(r, o, M::Defectuosas, s) == 1, "defectuosas");
            // Before the next operation: made here, less the next one's made and defective.
            if (s < kOperaciones)
                BenchCheck(Valor(r, o, M::Inventario, s) == Terminadas(s) - Terminadas(s + 1) - 1, "inventario");
        }
    std::printf("%s: bloques de %d órdenes de %d operaciones: %.1f ms; select agrupado desnudo %.1f ms; x%.2f "
                "(mediana x%.2f); %lld sentencias\n",
                motor, Ordenes, kOperaciones, camino.Mejor(), desnudo.Mejor(), camino.Mejor() / desnudo.Mejor(),
                MedianaProporcion(camino, desnudo), sentencias);
    bench::BorrarBase(c);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The directory is deleted with its contents when this object goes, so it has to outlive every
    // Medir that works on a base inside it.
    QTemporaryDir carpeta;
    // Two sizes: the statements must not grow with the orders.
    for (const auto& [params, motor] : bench::Motores(carpeta.path()))
        for (int ordenes : {20, 200})
            Medir(params, motor, ordenes);
    return 0;
}
