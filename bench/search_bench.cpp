// The general record search over a CLIENTE of 100,000 and 1,000,000 rows, kinds Directa and
// Comprehensiva, one and three words, TOP 100 and "Todos", on SQLite and (when
// TARVELO_TEST_PG_HOST is set) PostgreSQL: the search statement built and run through the
// data layer (dialect translation, bound values, folded comparison) against the bare engine
// statement with the same condition (the engine's own lower() in place of the folding
// function, no translation) run natively on the same connection. On PostgreSQL the search
// first makes its trigram index over the folded text, as the window's first search does (its
// time is printed apart); the bare statement's lower() has no index to read. Rounds of each in
// turn (three, or fifteen after an untimed run of both for a bare statement under 20 ms); prints
// the best of each, their ratio, the median of the rounds' own ratios and the rows each returned
// (which must agree: the names carry no accents, so lower() and the folding find the same rows). An
// argument "SQLite" or "PostgreSQL" runs that engine alone.
#include "BenchCheck.h"
#include "core/dialogs/SentenciaBusqueda.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlTextFolding.h"
#include "platform/db/SqlTranslator.h"
#include "platform/db/dataset/ADOQuery.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace
{

void Llenar(TSqlConnection& c, int filas)
{
    c.ExecuteNative("DROP TABLE IF EXISTS CLIENTE");
    BenchCheck(c.Execute("CREATE TABLE CLIENTE (Codigo varchar(10) NOT NULL PRIMARY KEY, "
                         "Nombre varchar(60), Poblacion varchar(40), Saldo float)")
                   .ok,
               "create CLIENTE");
    const QString serie =
        c.Engine() == TSqlEngine::PostgreSQL
            ? QStringLiteral("SELECT g AS i FROM generate_series(1, %1) g")
            : QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                             "FROM n WHERE i < %1) SELECT i FROM n");
    const TSqlResult r = c.ExecuteNative(
        QStringLiteral("INSERT INTO CLIENTE (Codigo, Nombre, Poblacion, Saldo) SELECT ") +
        QString(c.Engine() == TSqlEngine::PostgreSQL ? "'C' || lpad(i::text, 7, '0'), "
                                                     : "'C' || substr('0000000' || i, -7, 7), ") +
        "CASE WHEN i % 97 = 0 THEN 'Jose Garcia Perez ' ELSE 'Cliente ' END || i, "
        "CASE WHEN i % 3 = 0 THEN 'Bilbao' ELSE 'Vitoria-Gasteiz' END, i * 1.5 FROM (" +
        serie.arg(filas) + ") s");
    BenchCheck(r.ok, qPrintable("fill CLIENTE: " + r.error));
    const TSqlResult n = c.Execute("SELECT COUNT(*) FROM CLIENTE");
    BenchCheckCount(n.rows.value(0).value(0).toLongLong(), filas, "rows in CLIENTE");
}

struct TCaso {
    const char* nombre;
    const char* texto;
    const char* limite;
};

void Motor(const char* titulo, TSqlConnectionParams p, const QString& esquema)
{
    TSqlConnection c;
    if (!c.Open(p)) {
        BenchCheck(c.CreateDatabase(p.database), "create the database");
        BenchCheck(c.ChangeDatabase(p.database), "open the database");
    }
    const TCaso casos[] = {
        {"D *C0050000", "*C0050000", "100"},
        {"C 1 word TOP 100", "garcía", "100"},
        {"C 1 word Todos", "garcía", "Todos"},
        {"C 3 words TOP 100", "jose,bilbao,cliente 7", "100"},
        {"C 3 words Todos", "jose,bilbao,cliente 7", "Todos"},
    };
    for (int filas : {100000, 1000000}) {
        Llenar(c, filas);
        bool indice = false;
        for (const TCaso& caso : casos) {
            TPeticionBusqueda pet;
            pet.NombreTabla = "CLIENTE";
            pet.Campos = TCampoBusqueda::DeLineas(
                {"Codigo,ftString", "Nombre,ftString", "Poblacion,ftString", "Saldo,ftFloat"});
            pet.TodosLosCampos = {"Codigo", "Nombre", "Poblacion", "Saldo"};
            pet.CamposIndice = {"Codigo"};
            pet.TextoABuscar = QString::fromUtf8(caso.texto);
            pet.NumeroMaximo = caso.limite;
            const TSentenciaBusqueda s = ConstruirBusquedaGeneral(pet);
            BenchCheck(s.Valida, "a valid search");
            // The window's first search of the table makes the index over the folded text.
            if (!indice && !s.ExpresionPlegada.isEmpty()) {
                indice = true;
                QElapsedTimer reloj;
                reloj.start();
                const bool hecho = EnsureFoldedSearchIndex(c, "CLIENTE", s.ExpresionPlegada);
                BenchCheck(hecho == (c.Engine() == TSqlEngine::PostgreSQL), "the search index");
                if (hecho) {
                    std::printf("%-10s %8d rows  search index made in %.1f s\n", titulo, filas,
                                reloj.elapsed() / 1000.0);
                    c.ExecuteNative("ANALYZE CLIENTE");
                }
            }
            const QString sql = TADOQuery::ParseParameters(s.Sql, nullptr);
            long long filasCapa = 0, filasBare = 0;
            QString nativa = c.Translator().Translate(sql).sql;
            nativa.replace("tv_fold(", "lower(");
            const auto buscar = [&] {
                if (!s.ExpresionPlegada.isEmpty())
                    EnsureFoldedSearchIndex(c, "CLIENTE", s.ExpresionPlegada);
                const TSqlResult r = c.Execute(sql, s.Parametros);
                BenchCheck(r.ok, qPrintable("search: " + r.error));
                filasCapa = r.rows.size();
            };
            const auto desnudo = [&] {
                const TSqlResult r = c.ExecuteNative(nativa, s.Parametros);
                BenchCheck(r.ok, qPrintable("bare statement: " + r.error));
                filasBare = r.rows.size();
            };
            // Rounds of the search and the bare statement in turn: the best of each, and the
            // median of the rounds' own ratios. Three when a statement takes tens of
            // milliseconds; a statement of a millisecond is at the mercy of one late answer
            // from the server, so it gets more, each after one untimed run of both.
            buscar();
            const int rondas = Milisegundos(desnudo) < 20 ? 15 : 3;
            TRondas capa, desnuda;
            for (int ronda = 0; ronda < rondas; ++ronda) {
                capa.Anotar(Milisegundos(buscar));
                desnuda.Anotar(Milisegundos(desnudo));
            }
            BenchCheckCount(filasCapa, filasBare, "rows of the search against the bare statement");
            BenchCheck(filasCapa > 0, "the search found rows");
            std::printf("%-10s %8d rows  %-22s search %9.2f ms  bare %9.2f ms  ratio %5.2f (median "
                        "of rounds %5.2f)  "
                        "rows %lld\n",
                        titulo, filas, caso.nombre, capa.Mejor(), desnuda.Mejor(),
                        capa.Mejor() / desnuda.Mejor(), MedianaProporcion(capa, desnuda),
                        filasCapa);
        }
    }
    c.Close();
    if (p.engine == TSqlEngine::PostgreSQL) {
        TSqlConnection admin;
        p.database = "public";
        if (admin.Open(p))
            admin.ExecuteNative("DROP SCHEMA IF EXISTS " + esquema + " CASCADE");
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString solo = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    QTemporaryDir carpeta;
    TSqlConnectionParams p;
    p.engine = TSqlEngine::SQLite;
    p.dataFolder = carpeta.path();
    p.database = "XOQ1";
    if (solo.isEmpty() || solo == QLatin1String("SQLite"))
        Motor("SQLite", p, {});
    if ((solo.isEmpty() || solo == QLatin1String("PostgreSQL")) &&
        !qEnvironmentVariableIsEmpty("TARVELO_TEST_PG_HOST")) {
        TSqlConnectionParams pg;
        pg.engine = TSqlEngine::PostgreSQL;
        pg.host = qEnvironmentVariable("TARVELO_TEST_PG_HOST");
        pg.port = qEnvironmentVariable("TARVELO_TEST_PG_PORT", "5432").toInt();
        pg.user = qEnvironmentVariable("TARVELO_TEST_PG_USER");
        pg.physicalDatabase = qEnvironmentVariable("TARVELO_TEST_PG_DB");
        pg.database = QStringLiteral("bench_busqueda_%1").arg(QCoreApplication::applicationPid());
        Motor("PostgreSQL", pg, pg.database);
    }
    return 0;
}
