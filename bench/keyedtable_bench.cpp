// Timing of the keyed table (windowed reads over a two-field key) against the bare indexed
// query that returns the same rows through Qt Sql, on SQLite and, when TARVELO_TEST_PG_HOST is
// set, on PostgreSQL. Peak memory is printed at 100,000 and at 1,000,000 rows: the table keeps
// one window, so it must not grow with the table's size.
#include "BenchCheck.h"
#include "BenchSesion.h"
#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQQuery.h"
#include "core/data/components/TXOQTable.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlEngineRules.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <vector>

namespace
{

const QString kColumnas = QStringLiteral("Serie, Numero, Texto, Importe");
constexpr int kPorSerie = 100000;
constexpr int kLote = 500; // rows per INSERT statement while filling
constexpr int kVeces = 15; // each figure is the best of this many runs (the machine is shared)


long PicoMemoriaKB()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

QString Serie(int fila)
{
    return QStringLiteral("S%1").arg(fila / kPorSerie, 2, 10, QLatin1Char('0'));
}

void CrearTabla(TSqlConnection& c)
{
    TSqlTableDefinition def;
    def.name = QStringLiteral("GRANDE");
    def.columns << TSqlColumnInfo::FromText("Serie", "varchar(5)")
                << TSqlColumnInfo::FromText("Numero", "int")
                << TSqlColumnInfo::FromText("Texto", "varchar(40)")
                << TSqlColumnInfo::FromText("Importe", "float");
    def.primaryKey = QStringList{"Serie", "Numero"};
    QString error;
    if (!c.Catalogue().CreateTable(def, &error))
        qFatal("CreateTable: %s", qPrintable(error));
}

// One transaction, and one multi-row INSERT prepared once and bound per batch (through Qt
// Sql directly: the layer prepares each statement it runs, which is the slow part of a fill).
void Llenar(QSqlDatabase& db, bool pg, int desde, int hasta)
{
    QStringList valores;
    for (int i = 0; i < kLote; ++i)
        valores << QStringLiteral("(?, ?, ?, ?)");
    if (!db.transaction())
        qFatal("fill: no transaction");
    QSqlQuery q(db);
    if (!q.prepare("INSERT INTO GRANDE (" + kColumnas + ") VALUES " + valores.join(',')))
        qFatal("fill: prepare failed: %s", qPrintable(q.lastError().text()));
    for (int inicio = desde; inicio < hasta; inicio += kLote) {
        for (int i = inicio; i < inicio + kLote; ++i) {
            q.addBindValue(Serie(i));
            q.addBindValue(i % kPorSerie);
            q.addBindValue(QStringLiteral("Texto de la fila %1").arg(i));
            q.addBindValue(i * 1.25);
        }
        if (!q.exec())
            qFatal("fill: %s", qPrintable(q.lastError().text()));
    }
    if (!db.commit())
        qFatal("fill: commit failed");
    QSqlQuery(db).exec(pg ? "ANALYZE grande" : "ANALYZE");
    QSqlQuery n(db);
    BenchCheck(n.exec("SELECT COUNT(*) FROM GRANDE") && n.next(), "count the filled rows");
    BenchCheckCount(n.value(0).toLongLong(), hasta, "rows in the table after the fill");
}

// The key values written into the text, as the table writes its window conditions (QPSQL's
// prepared form of a row-value comparison runs far slower than the plain statement). The
// values are the benchmark's own; quotes are doubled all the same. PostgreSQL keeps text
// columns as citext: a text literal would not compare on the key's index.
QString ConValores(QString sql, const QVariantList& p, bool pg)
{
    for (const QVariant& v : p) {
        const QString literal =
            v.typeId() == QMetaType::QString
                ? "'" + v.toString().replace("'", "''") + (pg ? "'::public.citext" : "'")
                : QString::number(v.toLongLong());
        sql.replace(sql.indexOf('?'), 1, literal);
    }
    return sql;
}

// The bare query: reads every row it returns, as the table does with a window; it must return
// as many as the table held.
double Bare(QSqlDatabase& db, int filas, const QString& plantilla, const QVariantList& p,
            int veces)
{
    const QString sql = ConValores(plantilla, p, db.driverName() == "QPSQL");
    double mejor = 1e18;
    for (int vez = 0; vez < veces; ++vez)
        mejor = std::min(mejor, Milisegundos([&] {
                             QSqlQuery q(db);
                             q.setForwardOnly(true);
                             if (!q.exec(sql))
                                 qFatal("bare: %s", qPrintable(sql));
                             QString texto;
                             int n = 0;
                             for (; q.next(); ++n)
                                 for (int i = 0; i < 4; ++i)
                                     texto += q.value(i).toString();
                             if (qEnvironmentVariableIsSet("BENCH_DEBUG"))
                                 std::printf("    bare %d rows: %s\n", n, qPrintable(sql));
                             BenchCheckCount(n, filas, "rows of the bare query");
                         }));
    return mejor;
}

QString Limite(const QString& where, const QString& orden, int filas)
{
    return "SELECT " + kColumnas + " FROM GRANDE " + where + " ORDER BY " + orden + " LIMIT " +
           QString::number(filas);
}

// One measured operation: the table's best time, and the bare query of the same rows.
struct TMedida {
    explicit TMedida(const char* nombre)
        : que(nombre)
    {
    }
    const char* que;
    double ms = 1e18;
    qint64 sentencias = 0;
    QString sql;
    QVariantList parametros;
    int filas = 0; // rows the table held after the operation (the bare query reads as many)
};

// Times `operacion` on the table, and keeps the bare query of the rows it left loaded.
void Tomar(TMedida& m, TSqlConnection& c, const std::function<void()>& operacion,
           const QString& sql, const QVariantList& parametros = {})
{
    const qint64 antes = c.StatementCount();
    m.ms = std::min(m.ms, Milisegundos(operacion));
    if (qEnvironmentVariableIsSet("BENCH_DEBUG"))
        std::printf("    last statement: %s\n", qPrintable(c.LastStatement()));
    m.sentencias = c.StatementCount() - antes;
    m.sql = sql;
    m.parametros = parametros;
}

// Fails loudly when the table is not on the row the operation had to reach.
void Comprobar(TXOQTable& t, int fila, const char* que)
{
    const QString serie = t.FieldByName("Serie")->AsString();
    const int numero = t.FieldByName("Numero")->AsInteger();
    if (serie != Serie(fila) || numero != fila % kPorSerie)
        qFatal("%s: on %s/%d instead of row %d", que, qPrintable(serie), numero, fila);
}

// Open, 20 forward crossings, FindKey in the middle, Prior across a boundary, Last.
void Secuencia(TXOQDatabase& database, int filas, std::vector<TMedida>& m)
{
    const QString asc = "Serie, Numero";
    const QString desc = "Serie DESC, Numero DESC";
    TSqlConnection& c = database.Conexion();
    TXOQTable t(database.parent());
    t.SetDatabaseName(database.DatabaseName());
    t.SetTableName("GRANDE");

    Tomar(
        m[0], c, [&] { t.Open(); }, Limite("", asc, 50));
    BenchCheck(t.RecordCount() > 0, "open read a window");
    BenchCheckCount(t.FieldByName("Numero")->AsInteger(), 0, "first row's Numero");
    m[0].filas = t.RecordCount();
    m[0].sql = Limite("", asc, t.RecordCount());
    if (t.RecordCount() != 50)
        qFatal("open: %d rows instead of 50", t.RecordCount());
    Comprobar(t, 0, "open");

    // The rows walked through, read by one bare query.
    int recorridas = 1;
    Tomar(
        m[1], c,
        [&] {
            for (int cruces = 0; cruces < 20; ++recorridas) {
                const qint64 n = c.StatementCount();
                t.Next();
                cruces += c.StatementCount() != n;
            }
        },
        QString());
    // Walked in key order from the first row: the current row is the walk's last.
    BenchCheckCount(t.FieldByName("Numero")->AsInteger(), recorridas - 1, "row reached by Next");
    m[1].filas = recorridas;
    m[1].sql = Limite("", asc, recorridas);
    Comprobar(t, recorridas - 1, "Next");

    const int medio = filas / 2;
    const QVariantList clave{Serie(medio), medio % kPorSerie};
    Tomar(
        m[2], c,
        [&] {
            if (!t.FindKey(clave))
                qFatal("FindKey failed");
        },
        QString(), clave);
    BenchCheck(t.FieldByName("Serie")->AsString() == clave[0].toString() &&
                   t.FieldByName("Numero")->AsInteger() == clave[1].toInt(),
               "FindKey's row");
    m[2].filas = t.RecordCount();
    m[2].sql = Limite("WHERE (Serie, Numero) >= (?, ?)", asc, t.RecordCount());
    Comprobar(t, medio, "FindKey");

    // Prior from the key until the table reads the window before it.
    Tomar(
        m[3], c,
        [&] {
            for (const qint64 n = c.StatementCount(); c.StatementCount() == n && !t.Bof();)
                t.Prior();
        },
        QString(), clave);
    BenchCheck(!t.Bof(), "Prior crossed into the window before the key");
    m[3].filas = t.RecordCount();
    m[3].sql = Limite("WHERE (Serie, Numero) < (?, ?)", desc, t.RecordCount());
    Comprobar(t, medio - 1, "Prior");

    Tomar(
        m[4], c, [&] { t.Last(); }, QString());
    BenchCheck(t.FieldByName("Serie")->AsString() == Serie(filas - 1) &&
                   t.FieldByName("Numero")->AsInteger() == (filas - 1) % kPorSerie,
               "Last's row");
    m[4].filas = t.RecordCount();
    m[4].sql = Limite("", desc, t.RecordCount());
    Comprobar(t, filas - 1, "Last");
    t.Close();
}

void Medir(TXOQDatabase& database, QSqlDatabase& bare, int filas)
{
    std::vector<TMedida> m;
    for (const char* que : {"open and first window", "20 Next window crossings",
                            "FindKey in the middle", "Prior across a boundary", "Last"})
        m.emplace_back(que);
    // The table's run and the bare queries alternate, so that both sides see the same load
    // of a shared machine; each bare query runs three times a round (its best is warm).
    std::vector<double> b(m.size(), 1e18);
    for (int vez = 0; vez < kVeces; ++vez) {
        Secuencia(database, filas, m);
        for (size_t i = 0; i < m.size(); ++i)
            b[i] = std::min(b[i], Bare(bare, m[i].filas, m[i].sql, m[i].parametros, 3));
    }
    std::printf(" %d rows\n", filas);
    for (size_t i = 0; i < m.size(); ++i)
        std::printf("  %-26s %8.3f ms  bare %8.3f ms  ratio %5.2f  (%lld statements)\n", m[i].que,
                    m[i].ms, b[i], m[i].ms / b[i], static_cast<long long>(m[i].sentencias));
    std::printf("  peak memory (ru_maxrss)    %ld KB\n", PicoMemoriaKB());
}

QSqlDatabase Bare(const TSqlConnectionParams& p, const QString& esquema)
{
    QSqlDatabase db;
    if (p.engine == TSqlEngine::SQLite) {
        db = QSqlDatabase::addDatabase("QSQLITE", "bench_bare");
        db.setDatabaseName(QDir(p.dataFolder).filePath(p.database.toUpper() + ".db"));
    } else {
        db = QSqlDatabase::addDatabase("QPSQL", "bench_bare");
        db.setHostName(p.host);
        db.setPort(p.port);
        db.setUserName(p.user);
        db.setPassword(p.password);
        db.setDatabaseName(p.physicalDatabase);
    }
    if (!db.open())
        qFatal("bare open failed");
    if (p.engine == TSqlEngine::SQLite) {
        // The table's text key is declared with the program's collation: a bare handle
        // without it could neither fill the table nor read its index.
        static const TSqlDateOrder orden = TSqlDateOrder::DayMonth;
        const TSqliteApi* api = TSqliteApi::Get();
        QString error;
        BenchCheck(api && SqlEngineRules::RegisterSqlite(
                              *api, *static_cast<sqlite3* const*>(db.driver()->handle().constData()),
                              &orden, &error),
                   "the bare SQLite handle takes the program's collations");
    }
    if (p.engine == TSqlEngine::PostgreSQL)
        QSqlQuery(db).exec("SET search_path TO " + esquema + ", public"); // citext's operators
    return db;
}

void Motor(const char* nombre, bool pg)
{
    QTemporaryDir carpeta;
    const QString base = pg ? QStringLiteral("tvbench%1").arg(QCoreApplication::applicationPid()) : QStringLiteral("EMP01");
    // The tables bind to the connections of the program's data session.
    TSesionDatos sesion;
    TXOQDatabase* database = AbrirSesionBench(sesion, carpeta.path(), pg, base);
    TSqlConnection& c = database->Conexion();
    CrearTabla(c);
    std::printf("%s\n", nombre);
    {
        QSqlDatabase bare = Bare(c.Params(), base.toLower());
        double ms = Milisegundos([&] { Llenar(bare, pg, 0, 100000); });
        std::printf(" fill 100,000 rows: %.0f ms\n", ms);
        Medir(*database, bare, 100000);
        ms = Milisegundos([&] { Llenar(bare, pg, 100000, 1000000); });
        std::printf(" fill to 1,000,000 rows: %.0f ms\n", ms);
        Medir(*database, bare, 1000000);
        bare.close();
    }
    QSqlDatabase::removeDatabase("bench_bare");
    if (pg) {
        c.ExecuteNative("SET client_min_messages TO warning");
        c.ExecuteNative("DROP SCHEMA IF EXISTS " + base.toLower() + " CASCADE");
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    Motor("SQLite", false);
    if (!qEnvironmentVariableIsEmpty("TARVELO_TEST_PG_HOST"))
        Motor("PostgreSQL", true);
    return 0;
}
