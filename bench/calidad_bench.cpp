// The quality data module's two questions over many rows, each against the bare set-based
// select of the same answer in the same run, on SQLite and, when TARVELO_TEST_PG_HOST is set,
// PostgreSQL:
//   - the pending inspections of a manufactured lot (the delivery-note entry asks it for every
//     line of a lot) over 1,000,000 stock movements and 200,000 inspection reports, asked for
//     400 lots (half of them with a pending report): the bare select is the lot's first "EOF"
//     movement with a pending report of its order, searched by the reports' document index;
//   - a supplier's rating over 10,000 receipts of 5 lines (a third with line reports, a third
//     with receipt reports, a third with none): the bare select computes the weighted points and
//     their count in one grouped statement.
// Both answers are checked against the values the fixture was built to give, and the statements
// each question sends are counted: one for a lot, two for a rating, whatever the rows.
#include "BenchSesion.h"
#include "FacturacionBench.h"

#include "quality/TMDCalidad.h"

namespace
{
constexpr int kMovimientos = 1000000;
constexpr int kInformesOF = 150000;  // with the receipts' reports about 200,000 reports
constexpr int kLotes = 1000;         // lots of the EOF movements
constexpr int kPreguntas = 400;      // lots asked
constexpr int kRecepciones = 10000;
constexpr int kLineas = 5;
constexpr int kRondas = 5;

QDateTime Dia(int m, int d) { return QDateTime(QDate(2027, m, d), QTime(0, 0)); }

// Movement i: one in ten an "EOF" entry of order i / 10 for lot i % kLotes of article "A"; the
// rest sales of other articles. Order n has the reports "OF:n/10" and "OF:n/20": pending only at
// sequence 20 of the orders of even lots that are multiples of 7 (n < kInformesOF / 2).
bool OrdenPendiente(int orden) { return orden % 7 == 0 && orden % kLotes % 2 == 0 && orden < kInformesOF / 2; }

QString Lote(int i) { return QStringLiteral("L%1").arg(i % kLotes, 4, 10, QLatin1Char('0')); }

// Receipt r (from 1): lines 1..5 of quantity 1 (line 5 of quantity 0 when r is even); reports:
// r % 3 == 0 a report of each line with points (r + line) % 120 (line 5 too), r % 3 == 1 two
// receipt reports of points r % 50 and 0, r % 3 == 2 none.
int PuntosLinea(int r, int l) { return (r + l) % 120; }

void Cargar(TSqlConnection& c)
{
    bench::CrearTablas(c, {"PARACALI", "MOVIMTO", "INSPECC", "ENTRADA", "LENTRADA"});
    bench::Ejecutar(c, "INSERT INTO PARACALI (IdRegistro, NivelCategoriaProveedorA, NivelCategoriaProveedorB, "
                       "NivelCategoriaProveedorC, NivelCategoriaProveedorD) VALUES (1, 90, 80, 70, 60)");
    TFilasLista movimientos, informes, entradas, lineas;
    for (int i = 0; i < kMovimientos; ++i) {
        const bool eof = i % 10 == 0;
        movimientos << QVariantList{i + 1, eof ? QStringLiteral("A") : QStringLiteral("S%1").arg(i % 997),
                                    eof ? Lote(i / 10) : QString(), eof ? QStringLiteral("EOF") : QStringLiteral("SV"),
                                    eof ? i / 10 : i % 5000};
    }
    int informe = 0;
    for (int n = 0; n < kInformesOF / 2; ++n)
        for (int s : {10, 20})
            informes << QVariantList{++informe, QStringLiteral("OF:%1/%2").arg(n).arg(s),
                                     s == 20 && OrdenPendiente(n) ? QStringLiteral("Pendiente") : QStringLiteral("Terminado"),
                                     0};
    for (int r = 1; r <= kRecepciones; ++r) {
        entradas << QVariantList{r, 30, Dia(1 + r % 12, 1 + r % 28)};
        for (int l = 1; l <= kLineas; ++l)
            lineas << QVariantList{r, l, 30, l == kLineas && r % 2 == 0 ? 0.0 : 1.0};
        if (r % 3 == 0)
            for (int l = 1; l <= kLineas; ++l)
                informes << QVariantList{++informe, QStringLiteral("%1/%2").arg(r).arg(l), QStringLiteral("Terminado"),
                                         PuntosLinea(r, l)};
        else if (r % 3 == 1)
            for (int p : {r % 50, 0})
                informes << QVariantList{++informe, QString::number(r), QStringLiteral("Terminado"), p};
    }
    QString error;
    BenchCheck(c.BeginTransaction(), "transacción de carga");
    BenchCheck(InsertarLista(c, "movimto",
                             {{"Numero", "integer"},
                              {"CodigoArticulo", "text"},
                              {"NumeroLote", "text"},
                              {"TipoMovimiento", "text"},
                              {"NumeroDocumento", "integer"}},
                             movimientos, &error),
               qPrintable(error));
    BenchCheck(InsertarLista(c, "inspecc",
                             {{"NumeroInforme", "integer"},
                              {"NumeroDocumento", "text"},
                              {"Estado", "text"},
                              {"PuntosDemerito", "integer"}},
                             informes, &error),
               qPrintable(error));
    BenchCheck(InsertarLista(c, "entrada",
                             {{"NumeroRegistro", "integer"}, {"CodigoProveedor", "integer"}, {"Fecha", "timestamp"}},
                             entradas, &error),
               qPrintable(error));
    BenchCheck(InsertarLista(c, "lentrada",
                             {{"NumeroRegistro", "integer"},
                              {"Linea", "integer"},
                              {"CodigoProveedor", "integer"},
                              {"Cantidad", "float8"}},
                             lineas, &error),
               qPrintable(error));
    BenchCheck(c.Commit(), "confirmación de carga");
    BenchCheckCount(informes.size(), kInformesOF + kRecepciones / 3 * kLineas + (kRecepciones + 2) / 3 * 2,
                    "informes cargados");
    c.ExecuteNative("ANALYZE");
}

// Whether one of the lot's orders (L, L + kLotes, ...) has a pending report.
bool LotePendiente(int lote)
{
    for (int orden = lote; orden < kMovimientos / 10; orden += kLotes)
        if (OrdenPendiente(orden))
            return true;
    return false;
}

// A computed link compared by the reports' document index, as the module compares it.
QString Texto(TSqlConnection& c, const QString& x)
{
    return c.Engine() == TSqlEngine::PostgreSQL ? "(" + x + ")::citext" : x;
}

// The lot's "EOF" movements with a pending report of their order, the first one: a semi-join,
// which both engines plan as a search of the reports' index for each movement (as a plain join
// PostgreSQL reckoned a range over the index at a fixed share of the table and scanned the
// reports once for each of the lot's movements).
QString SentenciaPendientesDesnuda(TSqlConnection& c)
{
    const QString orden = "'OF:' || CAST(M.NumeroDocumento AS VARCHAR(20))";
    return "SELECT M.NumeroDocumento FROM MOVIMTO M WHERE M.CodigoArticulo = ? AND M.NumeroLote = ? "
           "AND M.TipoMovimiento = 'EOF' AND EXISTS (SELECT 1 FROM INSPECC I WHERE I.NumeroDocumento >= " +
           Texto(c, orden + " || '/'") + " AND I.NumeroDocumento < " + Texto(c, orden + " || '0'") +
           " AND I.Estado = 'Pendiente') LIMIT 1";
}

// T and W of the rating in one grouped statement: each positive line's reports (or 0 points)
// for receipts with line reports, the receipt's reports for those with them, else each positive
// line at 0 points; 0 points weigh 1, and points count up to 100.
QString SentenciaValoracionDesnuda(TSqlConnection& c)
{
    const QString t = "CAST(R.NumeroRegistro AS VARCHAR(20))";
    return "WITH R AS (SELECT NumeroRegistro FROM ENTRADA WHERE CodigoProveedor = 30 AND Fecha >= ? AND Fecha <= ?), "
           "K AS (SELECT R.NumeroRegistro, CASE WHEN EXISTS (SELECT 1 FROM INSPECC I WHERE I.NumeroDocumento >= " +
           Texto(c, t + " || '/'") + " AND I.NumeroDocumento < " + Texto(c, t + " || '0'") +
           ") THEN 1 WHEN EXISTS (SELECT 1 FROM INSPECC I WHERE I.NumeroDocumento = " + Texto(c, t) +
           ") THEN 2 ELSE 3 END AS Modo FROM R), "
           "P AS (SELECT COALESCE(I.PuntosDemerito, 0) AS Puntos FROM K JOIN LENTRADA L ON L.NumeroRegistro = "
           "K.NumeroRegistro AND L.Cantidad > 0 LEFT JOIN INSPECC I ON I.NumeroDocumento = " +
           Texto(c, "CAST(K.NumeroRegistro AS VARCHAR(20)) || '/' || CAST(L.Linea AS VARCHAR(20))") +
           " WHERE K.Modo = 1 UNION ALL SELECT COALESCE(I.PuntosDemerito, 0) FROM K JOIN INSPECC I ON I.NumeroDocumento = " +
           Texto(c, "CAST(K.NumeroRegistro AS VARCHAR(20))") +
           " WHERE K.Modo = 2 UNION ALL SELECT 0 FROM K JOIN LENTRADA L ON L.NumeroRegistro = K.NumeroRegistro AND "
           "L.Cantidad > 0 WHERE K.Modo = 3) "
           "SELECT COUNT(*), SUM(CASE WHEN Puntos <= 1 THEN 1 WHEN Puntos >= 100 THEN 100 ELSE Puntos END) FROM P";
}

// The index the fixture was built to give: counted in C++ from the rules of its construction.
double IndiceEsperado()
{
    qint64 t = 0, w = 0;
    const auto contar = [&](int puntos) {
        ++t;
        w += puntos <= 1 ? 1 : std::min(puntos, 100);
    };
    for (int r = 1; r <= kRecepciones; ++r) {
        const int positivas = r % 2 == 0 ? kLineas - 1 : kLineas;
        if (r % 3 == 0)
            for (int l = 1; l <= positivas; ++l)
                contar(PuntosLinea(r, l));
        else if (r % 3 == 1)
            for (int p : {r % 50, 0})
                contar(p);
        else
            for (int l = 1; l <= positivas; ++l)
                contar(0);
    }
    return 101.0 - double(w) / double(t);
}

void Medir(const TSqlConnectionParams& base, const char* motor)
{
    TXOQDatabase db;
    TSqlConnection& c = db.Conexion();
    bench::AbrirBase(c, base, "calbench", 0);
    Cargar(c);
    TMDCalidad calidad(&db);
    calidad.ModuloDatosCreate();

    // ---- Pending inspections of 400 lots ----
    QList<int> lotes;
    int pendientesEsperados = 0;
    for (int k = 0; k < kPreguntas; ++k) {
        lotes << (k * 7919) % kLotes;
        pendientesEsperados += LotePendiente(lotes.last());
    }
    const QString desnudaPendientes = SentenciaPendientesDesnuda(c);
    TRondas caminoP, baseP;
    int pendientes = 0, pendientesDesnudos = 0;
    qint64 sentencias = 0, sentenciasServidor = 0;
    for (int ronda = 0; ronda < kRondas; ++ronda) {
        pendientes = 0;
        ReiniciarSentenciasBench(&db);
        const qint64 antes = c.StatementCount();
        caminoP.Anotar(Milisegundos([&] {
            for (int lote : lotes)
                pendientes += calidad.TieneInspeccionesPendientes("A", Lote(lote));
        }));
        sentencias = c.StatementCount() - antes;
        sentenciasServidor = SentenciasBench(&db);
        pendientesDesnudos = 0;
        baseP.Anotar(Milisegundos([&] {
            for (int lote : lotes) {
                const TSqlResult r = c.ExecuteNative(desnudaPendientes, {QStringLiteral("A"), Lote(lote)});
                BenchCheck(r.ok, qPrintable(r.error));
                pendientesDesnudos += !r.rows.isEmpty();
            }
        }));
    }
    BenchCheckCount(pendientes, pendientesEsperados, "lotes con inspecciones pendientes");
    BenchCheckCount(pendientesDesnudos, pendientesEsperados, "lotes pendientes del select desnudo");
    BenchCheckCount(sentencias, kPreguntas, "sentencias de las preguntas de lotes");
    std::printf("%s: inspecciones pendientes de %d lotes (%d con) sobre %d movimientos: %.1f ms; select desnudo "
                "%.1f ms; x%.2f (mediana x%.2f); %lld sentencias (%lld en el servidor)\n",
                motor, kPreguntas, pendientes, kMovimientos, caminoP.Mejor(), baseP.Mejor(),
                caminoP.Mejor() / baseP.Mejor(), MedianaProporcion(caminoP, baseP), sentencias, sentenciasServidor);

    // ---- Rating of a supplier over 10,000 receipts ----
    const QDateTime desde = Dia(1, 1), hasta(QDate(2027, 12, 31), QTime(23, 59, 59));
    const QString desnudaValoracion = SentenciaValoracionDesnuda(c);
    TRondas caminoV, baseV;
    double iqs = 0, iqsDesnudo = 0;
    QString categoria;
    for (int ronda = 0; ronda < kRondas; ++ronda) {
        ReiniciarSentenciasBench(&db);
        const qint64 antes = c.StatementCount();
        caminoV.Anotar(Milisegundos([&] { categoria = calidad.CategoriaProveedor(30, desde, hasta, iqs); }));
        sentencias = c.StatementCount() - antes;
        sentenciasServidor = SentenciasBench(&db);
        baseV.Anotar(Milisegundos([&] {
            const TSqlResult r = c.ExecuteNative(desnudaValoracion, {desde, hasta});
            BenchCheck(r.ok && !r.rows.isEmpty(), qPrintable(r.error));
            iqsDesnudo = 101.0 - r.rows[0][1].toDouble() / r.rows[0][0].toDouble();
        }));
    }
    const double esperado = IndiceEsperado();
    BenchCheck(std::fabs(iqs - esperado) < 1e-9, "índice de calidad del proveedor");
    BenchCheck(std::fabs(iqsDesnudo - esperado) < 1e-9, "índice del select desnudo");
    BenchCheck(categoria == TMDCalidad::CategoriaDeIndice(esperado, {90, 80, 70, 60}), "categoría del proveedor");
    BenchCheck(sentencias <= 2, "sentencias de la valoración");
    std::printf("%s: valoración de %d recepciones de %d líneas: %.1f ms; select agrupado desnudo %.1f ms; x%.2f "
                "(mediana x%.2f); IQS %.4f (%s); %lld sentencias (%lld en el servidor)\n",
                motor, kRecepciones, kLineas, caminoV.Mejor(), baseV.Mejor(), caminoV.Mejor() / baseV.Mejor(),
                MedianaProporcion(caminoV, baseV), iqs, qPrintable(categoria), sentencias, sentenciasServidor);
    bench::BorrarBase(c);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir carpeta;
    for (const auto& [params, motor] : bench::Motores(carpeta.path()))
        Medir(params, motor);
    return 0;
}
