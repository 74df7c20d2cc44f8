// The stock ledger's regeneration after a back-dated movement: an article with 100,000
// movements among other articles' rows gets a purchase dated before all of them, and every one
// of its movements is rewritten. Measured against one bare window-function pass over the same
// rows (all fetched) and against the row-by-row regeneration, on SQLite and, when
// TARVELO_TEST_PG_HOST is set, PostgreSQL.
#include "BenchCheck.h"
#include "core/data/module/CreacionBaseDatos.h"
#include "platform/db/SqlConnection.h"
#include "stock/LibroMovimientos.h"
#include "stock/OraculoRegeneracion.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cmath>

namespace
{
// The generator gives two of every three rows to article A, so kOtros has to stay at half of
// kMovimientos: 150,000 rows then hold exactly 100,000 of A, the count Medir checks after each
// regeneration.
constexpr int kMovimientos = 100000;
constexpr int kOtros = 50000;
constexpr int kPorDia = 100;

// One MOVIMTO row as generated. Fecha carries the day at midnight and hora the time of day on the
// fixed date 1899-12-30, so ordering needs both columns.
struct TFilaBench
{
    int numero;
    QString articulo;
    QDateTime fecha, hora;
    QString tipo;
    double cantidad, precio;
};

// Rows come out in chronological order with numbers rising alongside, which Recalcular relies on
// because it walks the list without sorting. The data is a pure function of the index, so both
// engines get the same rows.
QVector<TFilaBench> Generar()
{
    QVector<TFilaBench> filas;
    const QDate inicio(2020, 1, 1);
    for (int i = 0; i < kMovimientos + kOtros; ++i) {
        // Interleaves the articles: indexes 0 and 1 belong to A, 2 to B2, 3 and 4 to A, 5 to B5.
        const bool propio = i % 3 != 2;
        const int n = filas.size();
        // Every fourth row is a sale at price zero. Row 3, for example, sells 4 units, while row 1
        // buys 2 at 2.25.
        const bool venta = n % 4 == 3;
        filas.push_back({n + 1, propio ? QStringLiteral("A") : QStringLiteral("B%1").arg(i % 7),
                         QDateTime(inicio.addDays(n / kPorDia), QTime(0, 0)),
                         QDateTime(QDate(1899, 12, 30), QTime(8, 0)).addSecs((n % kPorDia) * 10),
                         venta ? QStringLiteral("SV") : QStringLiteral("EC"),
                         double(1 + n % 7), venta ? 0.0 : 2.0 + (n % 13) / 4.0});
    }
    return filas;
}

// Inserts everything in one transaction, leaving StockArticulo and PrecioMedio out of the column
// list; the regeneration has to supply them.
void Cargar(TSqlConnection& c, const QVector<TFilaBench>& filas)
{
    BenchCheck(c.BeginTransaction(), "transacción de carga");
    const bool pg = c.Engine() == TSqlEngine::PostgreSQL;
    // Each statement carries up to 1,000 rows of 8 parameters, so 8,000 bound values. A larger
    // batch must still fit the engine's parameter limit.
    for (int desde = 0; desde < filas.size(); desde += 1000) {
        QStringList valores;
        QVariantList p;
        for (int i = desde; i < std::min<int>(filas.size(), desde + 1000); ++i) {
            const TFilaBench& f = filas[i];
            // The casts state the numeric and timestamp types to PostgreSQL. Both variants must
            // keep the same eight placeholders, in the order in which p is filled below.
            valores << (pg ? QStringLiteral("(?::integer, ?, ?::timestamp, ?::timestamp, ?, 'W1', ?::float8,"
                                            " ?::float8, ?::float8, '', '', '', 'SI')")
                           : QStringLiteral("(?, ?, ?, ?, ?, 'W1', ?, ?, ?, '', '', '', 'SI')"));
            p << f.numero << f.articulo << f.fecha.toString("yyyy-MM-dd hh:mm:ss")
              << f.hora.toString("yyyy-MM-dd hh:mm:ss") << f.tipo << f.cantidad << f.precio
              << f.precio * f.cantidad;
        }
        const TSqlResult r = c.ExecuteNative(
            "INSERT INTO MOVIMTO (Numero, CodigoArticulo, Fecha, Hora, TipoMovimiento, CodigoAlmacen,"
            " Cantidad, Precio, Importe, NumeroLote, Version, Ubicacion, Auto) VALUES " +
                valores.join(','),
            p);
        BenchCheck(r.ok, qPrintable(r.error));
    }
    BenchCheck(c.Commit(), "confirmación de carga");
    // Refreshes the planner's statistics after the bulk load, so that plans are chosen for the
    // table's real size.
    c.ExecuteNative(pg ? "ANALYZE movimto" : "ANALYZE");
}

// An independent recomputation of article A's stock and average price (purchases and sales
// only), with the back-dated purchase first.
void Recalcular(const QVector<TFilaBench>& filas, double& stock, double& media)
{
    // Starts from the state left by the back-dated purchase, 10 units at 3, which is absent from
    // filas. These values must match the row Medir inserts.
    stock = 10;
    media = 3;
    for (const TFilaBench& f : filas) {
        if (f.articulo != QLatin1String("A"))
            continue;
        if (f.tipo == QLatin1String("SV")) {
            stock -= f.cantidad;
        } else {
            // The first purchase, 1 unit at 2, gives (10 * 3 + 1 * 2) / 11 = 2.909. Coming from
            // negative stock the average restarts at the purchase price, and a purchase that
            // leaves no positive stock keeps the old average, which also avoids dividing by zero.
            // Sales never change it.
            if (stock + f.cantidad > 0)
                media = stock < 0 ? f.precio : (stock * media + f.precio * f.cantidad) / (stock + f.cantidad);
            stock += f.cantidad;
        }
    }
}

// The commit belongs to the measured work, since callers time this whole function. Returns the
// number of rows written.
int Regenerar(TSqlConnection& c, const TPuntoRegeneracion& punto, bool oraculo)
{
    BenchCheck(c.BeginTransaction(), "transacción");
    QString error;
    int escritas = 0;
    if (oraculo)
        escritas = oraculo::Regenerar(c, punto, TControlStock(), 2);
    else
        BenchCheck(RegenerarLibro(c, punto, TControlStock(), 2, &error, &escritas), qPrintable(error));
    BenchCheck(c.Commit(), "confirmación");
    return escritas;
}

// The steps depend on each other: the first regeneration gives every row a balance, the late
// purchase then makes them all stale, and the timed run has to rewrite them. The row-by-row run
// comes last, over the same rows and from the same point.
void Medir(TSqlConnection& c, const char* motor, bool conOraculo)
{
    TOpcionesCreacionTabla opciones;
    opciones.CarpetaDefiniciones = QStringLiteral(TARVELO_BENCH_DEFINICIONES);
    QString tabla = QStringLiteral("MOVIMTO");
    BenchCheck(CreacionTablaOK(tabla, c, {}, -1, opciones), "crear MOVIMTO");
    const QVector<TFilaBench> filas = Generar();
    Cargar(c, filas);
    TPuntoRegeneracion todo;
    todo.articulo = QStringLiteral("A");
    // Earlier than any generated row, so the whole ledger of A is covered.
    todo.fecha = QDate(2000, 1, 1);
    BenchCheckCount(Regenerar(c, todo, false), kMovimientos, "filas de la primera regeneración");

    // The back-dated purchase: 10 units at 3, before every other movement.
    const int numero = filas.size() + 1;
    const QDateTime antes(QDate(2019, 12, 31), QTime(0, 0));
    const TSqlResult ins = c.Execute(
        "INSERT INTO MOVIMTO (Numero, CodigoArticulo, Fecha, Hora, TipoMovimiento, CodigoAlmacen,"
        " Cantidad, Precio, Importe, Auto) VALUES (?, 'A', ?, ?, 'EC', 'W1', 10, 3, 30, 'SI')",
        {numero, antes, QDateTime(QDate(1899, 12, 30), QTime(9, 0))});
    BenchCheck(ins.ok, qPrintable(ins.error));
    TPuntoRegeneracion punto;
    punto.articulo = QStringLiteral("A");
    punto.fecha = antes.date();
    // 09:00 in seconds, the same time as the inserted row; date, time and number together must
    // identify that purchase.
    punto.hora = THoraMovimiento(9 * 3600);
    punto.numeroActual = numero;

    int escritas = 0;
    const double conjunto = Milisegundos([&] { escritas = Regenerar(c, punto, false); });
    BenchCheckCount(escritas, kMovimientos + 1, "filas reescritas");
    double stock = 0, media = 0;
    Recalcular(filas, stock, media);
    // The late purchase has the highest number but the earliest date, so this picks the last
    // generated movement of A, whose balances accumulate all the others.
    const TSqlResult ultimo = c.Execute(
        "SELECT TOP 1 StockArticulo, PrecioMedio FROM MOVIMTO WHERE CodigoArticulo = 'A'"
        " ORDER BY Fecha DESC, Hora DESC, Numero DESC");
    BenchCheck(ultimo.ok && !ultimo.rows.isEmpty(), "última fila");
    BenchCheck(std::fabs(ultimo.rows[0][0].toDouble() - stock) < 1e-6, "stock recalculado");
    // Recalcular carries the average unrounded and it is rounded only here, hence a wider
    // tolerance than for the stock.
    BenchCheck(std::fabs(ultimo.rows[0][1].toDouble() - RedondearLibro(media)) < 1e-4, "precio medio recalculado");
    const TSqlResult nulos = c.Execute("SELECT COUNT(*) FROM MOVIMTO WHERE CodigoArticulo = 'A'"
                                       " AND StockArticulo IS NULL");
    BenchCheckCount(nulos.rows[0][0].toLongLong(), 0, "filas sin saldo");

    // The bare pass: the running stock as one window function, every row fetched.
    long long leidas = 0;
    const double ventana = MejorMilisegundos([&] {
        // Ending the order with Numero leaves no ties, so each row gets its own running sum.
        const TSqlResult r = c.ExecuteNative(
            "SELECT Numero, SUM(CASE WHEN TipoMovimiento = 'SV' THEN -Cantidad ELSE Cantidad END)"
            " OVER (ORDER BY Fecha, Hora, Numero) FROM MOVIMTO WHERE CodigoArticulo = ?",
            {QStringLiteral("A")});
        BenchCheck(r.ok, qPrintable(r.error));
        leidas = r.rows.size();
    });
    BenchCheckCount(leidas, kMovimientos + 1, "filas de la pasada de ventana");
    std::printf("%s: regeneración de %d filas %.0f ms; pasada de ventana %.0f ms (x%.2f)", motor,
                escritas, conjunto, ventana, conjunto / ventana);
    if (conOraculo) {
        const double filaAFila = Milisegundos([&] {
            BenchCheckCount(Regenerar(c, punto, true), kMovimientos + 1, "filas fila a fila");
        });
        const TSqlResult despues = c.Execute(
            "SELECT TOP 1 StockArticulo, PrecioMedio FROM MOVIMTO WHERE CodigoArticulo = 'A'"
            " ORDER BY Fecha DESC, Hora DESC, Numero DESC");
        // Compared exactly, without tolerance: both regenerations must store identical final
        // values.
        BenchCheck(despues.rows[0] == ultimo.rows[0], "fila a fila da lo mismo");
        std::printf("; fila a fila %.0f ms (conjunto x%.3f)", filaAFila, conjunto / filaAFila);
    }
    std::printf("\n");
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bool conOraculo = !app.arguments().contains(QStringLiteral("--sin-oraculo"));
    // Declared outside the inner block, so the SQLite connection closes before the folder is
    // deleted.
    QTemporaryDir carpeta;
    {
        TSqlConnection c;
        TSqlConnectionParams p;
        p.dataFolder = carpeta.path();
        p.database = QStringLiteral("XOQBENCH");
        if (!c.Open(p)) {
            BenchCheck(c.CreateDatabase(p.database), "crear la base SQLite");
            BenchCheck(c.ChangeDatabase(p.database), "abrir la base SQLite");
        }
        Medir(c, "SQLite", conOraculo);
    }
    if (qEnvironmentVariableIsEmpty("TARVELO_TEST_PG_HOST"))
        return 0;
    TSqlConnection c;
    TSqlConnectionParams p;
    p.engine = TSqlEngine::PostgreSQL;
    p.host = qEnvironmentVariable("TARVELO_TEST_PG_HOST");
    p.port = qEnvironmentVariable("TARVELO_TEST_PG_PORT", "5432").toInt();
    p.user = qEnvironmentVariable("TARVELO_TEST_PG_USER");
    p.physicalDatabase = qEnvironmentVariable("TARVELO_TEST_PG_DB");
    // The process id keeps simultaneous runs from sharing a schema.
    p.database = QStringLiteral("stockbench%1").arg(QCoreApplication::applicationPid());
    if (!c.Open(p)) {
        BenchCheck(c.CreateDatabase(p.database), "crear el esquema PostgreSQL");
        BenchCheck(c.ChangeDatabase(p.database), "abrir el esquema PostgreSQL");
    }
    Medir(c, "PostgreSQL", conOraculo);
    c.ExecuteNative("DROP SCHEMA " + p.database + " CASCADE");
    return 0;
}
