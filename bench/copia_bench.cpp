// The copy of records to another company and the orphan search, on SQLite and (when
// TARVELO_TEST_PG_HOST is set) PostgreSQL:
//  - a header table of N documents (a date and a number in the key) with 10 lines each,
//    copied in each method ("Agregar/Sustituir", "Agregar", "Sustituir") into a company that
//    already holds the first half of them, through the data module's statements in one
//    transaction (what the copy window runs for each company), against the bare
//    INSERT ... SELECT of both tables into an empty company in the same run;
//  - the orphan search over M links and M attachments of an owner of M rows (1 in 100 without
//    owner), against the bare LEFT JOIN that finds the same orphans.
// Each run checks the rows it copied or found. Arguments: the number of headers (default
// 100000), "SQLite" or "PostgreSQL" to run one engine alone, and "enlaces=M" for the links of
// the orphan search (default 200000). The search prints the statements it sent.
#include "BenchCheck.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/dialogs/TfGENEBIRR.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

namespace
{

// Multiplies the header count in every line check below and is also the length of the series
// cross-joined to the headers, so data and expected counts change together.
constexpr int kLineas = 10;
// main lets no value under 100 through, so the search has at least one orphan to find.
long long kEnlaces = 200000; // or "enlaces=M"

// Builds a SELECT that yields one column, i, from 1 to n, meant to be wrapped as a derived table:
// n = 3 gives 1, 2, 3. n must be at least 1, because the SQLite form emits its seed row 1 before
// the limit is tested, while generate_series(1, 0) is empty.
QString Serie(const TSqlConnection& c, long long n)
{
    return c.Engine() == TSqlEngine::PostgreSQL
               ? QStringLiteral("SELECT g AS i FROM generate_series(1, %1) g").arg(n)
               : QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                "WHERE i < %1) SELECT i FROM n")
                     .arg(n);
}

// For text already written for the engine in use, such as what Serie returns. Statements that name
// the other company as db.dbo.table go through Sql instead. The failing statement is put in front
// of the error, since many callers share this check.
void Nativa(TSqlConnection& c, const QString& sql)
{
    const TSqlResult r = c.ExecuteNative(sql);
    BenchCheck(r.ok, qPrintable(sql + " -> " + r.error));
}

void Sql(TSqlConnection& c, const QString& sql)
{
    const TSqlResult r = c.Execute(sql);
    BenchCheck(r.ok, qPrintable(sql + " -> " + r.error));
}

// Reads the first column of the first row. A result without rows, or a NULL there, reads as 0, so
// a count that fails to come back shows up as a wrong count in the check that follows.
long long Numero(TSqlConnection& c, const QString& sql)
{
    const TSqlResult r = c.Execute(sql);
    BenchCheck(r.ok, qPrintable(sql + " -> " + r.error));
    return r.rows.value(0).value(0).toLongLong();
}

// PostgreSQL has no datetime type, so the column type is chosen by engine.
QString TipoFecha(const TSqlConnection& c)
{
    return c.Engine() == TSqlEngine::PostgreSQL ? QStringLiteral("timestamp")
                                                : QStringLiteral("datetime");
}

// The table names carry no database, so the tables land in whichever one the connection has open;
// Motor therefore calls this once per company. Both companies get the same columns in the same
// order, which the INSERT ... SELECT * statements depend on.
void CrearTablas(TSqlConnection& c)
{
    const QString p;
    const QString fecha = TipoFecha(c);
    Sql(c, "CREATE TABLE " + p + "CAB (Fecha " + fecha + " NOT NULL, Numero int NOT NULL, "
                                 "Cliente varchar(20), PRIMARY KEY (Fecha, Numero))");
    Sql(c, "CREATE TABLE " + p + "LIN (Fecha " + fecha + " NOT NULL, Numero int NOT NULL, Linea int "
                                 "NOT NULL, Articulo varchar(20), Cantidad float, "
                                 "PRIMARY KEY (Fecha, Numero, Linea))");
}

// The empty destination, or holding the first half of the headers with "VIEJO" clients.
void Destino(TSqlConnection& c, const QString& db, long long n, bool mitad)
{
    // Emptying both tables first makes each mode start from the same rows, whatever the previous
    // one left.
    Sql(c, "DELETE FROM " + db + ".dbo.LIN");
    Sql(c, "DELETE FROM " + db + ".dbo.CAB");
    if (!mitad)
        return;
    // With n = 5 the half is 2, so headers 1 and 2 go in. Their key is that of the source and only
    // Cliente differs, which later tells a replaced header from one left alone.
    Sql(c, "INSERT INTO " + db + ".dbo.CAB SELECT Fecha, Numero, 'VIEJO' FROM CAB WHERE Numero <= " +
               QString::number(n / 2));
    Sql(c, "INSERT INTO " + db + ".dbo.LIN SELECT * FROM LIN WHERE Numero <= " +
               QString::number(n / 2));
}

// Runs both measurements on one engine through the frame's own connection: source and destination
// tables, the bare copy, the three copy modes, then the orphan search. It closes the connection at
// the end, so that main can call it again with another engine on the same frame.
void Motor(const char* titulo, TfGENEINIC& marco, TSqlConnectionParams p, const QString& otra,
           long long n)
{
    TSqlConnection& c = marco.Database->Conexion();
    // A failed Open is taken as a database that does not exist yet; if the cause is another, the
    // two checks inside report it.
    if (!c.Open(p)) {
        BenchCheck(c.CreateDatabase(p.database), "create the database");
        BenchCheck(c.ChangeDatabase(p.database), "open the database");
    }
    marco.Database->SetDatabaseName(p.database);
    // The result is not read here; opening the second company below is what shows that it can be
    // used.
    c.CreateDatabase(otra);
    const bool pg = c.Engine() == TSqlEngine::PostgreSQL;
    Nativa(c, "DROP TABLE IF EXISTS LIN");
    Nativa(c, "DROP TABLE IF EXISTS CAB");
    CrearTablas(c);
    {
        // The other company's tables, created on its own connection.
        TSqlConnectionParams q = p;
        // Only the database name changes, so the second company lives in the same folder or server
        // as the first.
        q.database = otra;
        TSqlConnection destino;
        BenchCheck(destino.Open(q), "open the other company");
        CrearTablas(destino);
    }
    // Header i falls i % 365 days after 1 January 2026: 1 gives 2 January, 365 gives 1 January
    // again and 366 gives 2 January. Dates repeat, but Numero is i itself, so the pair stays
    // unique as the primary key needs.
    const QString fecha = pg ? "DATE '2026-01-01' + (i % 365)"
                             : "datetime('2026-01-01', '+' || (i % 365) || ' days')";
    Nativa(c, "INSERT INTO CAB (Fecha, Numero, Cliente) SELECT " + fecha + ", i, 'NUEVO' FROM (" +
                  Serie(c, n) + ") s");
    Nativa(c, "INSERT INTO LIN (Fecha, Numero, Linea, Articulo, Cantidad) SELECT C.Fecha, "
              "C.Numero, l.i, 'ART', l.i * 1.5 FROM CAB C CROSS JOIN (" +
                  Serie(c, kLineas) + ") l");
    BenchCheckCount(Numero(c, "SELECT COUNT(*) FROM LIN"), n * kLineas, "source lines");

    TModuloDatos modulo;
    // The global points at a local object, so it has to be cleared before this function returns.
    ModuloDatos = &modulo;
    TXOQTable cab;
    cab.SetDatabaseName(p.database);
    cab.SetTableName("CAB");
    cab.Open();
    TXOQTable lin;
    lin.SetDatabaseName(p.database);
    lin.SetTableName("LIN");
    // The two columns that tie a line to its header. No master source is set; the copy below hands
    // both tables to CondicionLineasDeCabecera.
    lin.SetMasterFields("Fecha;Numero");
    lin.Open();
    BenchCheck(cab.Active() && lin.Active(), "open the tables");

    std::printf("%s, %lld headers with %lld lines\n", titulo, n, n * kLineas);
    // The bare inserts do nothing about existing keys, so they need an empty destination.
    Destino(c, otra, n, false);
    const double msBare = Milisegundos([&] {
        Sql(c, "INSERT INTO " + otra + ".dbo.CAB SELECT * FROM CAB");
        Sql(c, "INSERT INTO " + otra + ".dbo.LIN SELECT * FROM LIN");
    });
    BenchCheckCount(Numero(c, "SELECT COUNT(*) FROM " + otra + ".dbo.LIN"), n * kLineas,
                    "lines of the bare copy");
    std::printf("  bare INSERT ... SELECT of both tables:  %9.1f ms\n", msBare);

    // cabeceras is the total expected in the destination afterwards, not the number moved. With n
    // = 100000 and 50000 headers already there, the first mode ends with 100000 and no old ones,
    // "Agregar" with 100000 of which 50000 are old, and "Sustituir" with 50000, all replaced.
    struct TModo {
        const char* metodo;
        long long cabeceras;
        long long viejos;
    } modos[] = {{"Agregar/Sustituir", n, 0}, {"Agregar", n, n / 2}, {"Sustituir", n / 2, 0}};
    for (const TModo& m : modos) {
        Destino(c, otra, n, true);
        const double ms = Milisegundos([&] {
            // Headers go first, and && skips the lines when the headers fail, so the lambda
            // returns true only if both copies succeeded.
            const bool ok = EnTransaccion(marco.Database, [&] {
                return modulo.CopiarRegistros(&cab, otra, "CAB", m.metodo) &&
                       modulo.CopiarRegistros(&lin, otra, "LIN", m.metodo,
                                              modulo.CondicionLineasDeCabecera(&cab, &lin));
            });
            BenchCheck(ok, m.metodo);
        });
        BenchCheckCount(Numero(c, "SELECT COUNT(*) FROM " + otra + ".dbo.CAB"), m.cabeceras,
                        "headers copied");
        BenchCheckCount(Numero(c, "SELECT COUNT(*) FROM " + otra + ".dbo.LIN"),
                        m.cabeceras * kLineas, "lines copied");
        // The first two modes end with the same number of headers and lines; this count is what
        // tells them apart.
        BenchCheckCount(Numero(c, "SELECT COUNT(*) FROM " + otra + ".dbo.CAB WHERE Cliente = 'VIEJO'"),
                        m.viejos, "headers left as they were");
        std::printf("  copy %-18s                %9.1f ms  (x%.2f)\n", m.metodo, ms, ms / msBare);
    }
    cab.Close();
    lin.Close();

    // The orphan search.
    Nativa(c, "DROP TABLE IF EXISTS DUENO");
    Nativa(c, "DROP TABLE IF EXISTS DOCUTRON");
    Nativa(c, "DROP TABLE IF EXISTS BLOBTAB");
    Sql(c, "CREATE TABLE DUENO (Codigo varchar(20) NOT NULL PRIMARY KEY, Nombre varchar(20))");
    // Links and attachments point to their owner by table name and key text, with no foreign key,
    // which is what lets the rows below exist without an owner.
    Sql(c, "CREATE TABLE DOCUTRON (NombreTabla varchar(30) NOT NULL, ClaveTabla varchar(255) NOT "
           "NULL, Nombre varchar(30) NOT NULL, PRIMARY KEY (NombreTabla, ClaveTabla, Nombre))");
    Sql(c, "CREATE TABLE BLOBTAB (NombreTabla varchar(30) NOT NULL, ClaveTabla varchar(255) NOT "
           "NULL, IdObjeto varchar(50) NOT NULL, FechaCreacion " + TipoFecha(c) + ", PRIMARY KEY "
           "(NombreTabla, ClaveTabla, IdObjeto))");
    const QString codigo = pg ? "'D' || i" : "'D' || i";
    // Owners D100, D200 and so on are left out, while the two inserts below create a row for every
    // i.
    Nativa(c, "INSERT INTO DUENO (Codigo, Nombre) SELECT " + codigo + ", 'x' FROM (" +
                  Serie(c, kEnlaces) + ") s WHERE i % 100 <> 0");
    Nativa(c, "INSERT INTO DOCUTRON (NombreTabla, ClaveTabla, Nombre) SELECT 'DUENO', " + codigo +
                  ", 'doc' FROM (" + Serie(c, kEnlaces) + ") s");
    Nativa(c, "INSERT INTO BLOBTAB (NombreTabla, ClaveTabla, IdObjeto, FechaCreacion) SELECT "
              "'DUENO', " + codigo + ", 'obj', " + (pg ? "DATE '2026-05-01'" : "'2026-05-01'") +
                  " FROM (" + Serie(c, kEnlaces) + ") s");
    // The integer division matches the multiples of 100 in the series: 250 links would give 2
    // orphans, D100 and D200.
    const long long huerfanos = kEnlaces / 100;
    for (const char* tabla : {"DOCUTRON", "BLOBTAB"}) {
        long long bare = 0;
        const double msBareJoin = MejorMilisegundos([&] {
            // Assigned, not added up, so the count is right however many times the lambda runs.
            bare = Numero(c, QStringLiteral("SELECT COUNT(*) FROM %1 L LEFT JOIN DUENO X ON "
                                            "X.Codigo = L.ClaveTabla WHERE L.NombreTabla = "
                                            "'DUENO' AND X.Codigo IS NULL")
                                 .arg(tabla));
        });
        BenchCheckCount(bare, huerfanos, "orphans of the bare join");
        TfGENEBIRR::THuerfanos h;
        qint64 sentencias = 0;
        const double msBusqueda = MejorMilisegundos([&] {
            // The connection's counter keeps running, so the statements of one search are the
            // difference around it.
            const qint64 antes = c.StatementCount();
            // BLOBTAB gets a date earlier than the 1 May 2026 of its attachments, and all its
            // orphans are still expected; DOCUTRON has no date column and gets a null date.
            h = TfGENEBIRR::BuscarHuerfanos(tabla, QString(tabla) == QLatin1String("BLOBTAB")
                                                       ? QDate(2026, 1, 1)
                                                       : QDate());
            sentencias = c.StatementCount() - antes;
        });
        BenchCheck(h.Errores.isEmpty(), qPrintable(h.Errores.join("; ")));
        BenchCheckCount(h.Filas.size(), huerfanos, "orphans found");
        std::printf("  orphans of %-8s %lld links, bare LEFT JOIN %8.1f ms, search %8.1f ms, %lld statements  (x%.2f)\n",
                    tabla, kEnlaces, msBareJoin, msBusqueda, sentencias, msBusqueda / msBareJoin);
    }
    ModuloDatos = nullptr;
    c.Close();
}

} // namespace

int main(int argc, char** argv)
{
    // Has to be set before QApplication is built, which is when Qt picks its platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    long long n = 100000;
    QString solo;
    // A plain number counts as n only above 1, so that half of it is at least one header. Anything
    // else that does not start with "enlaces=" is taken as the engine name.
    for (int i = 1; i < argc; ++i) {
        bool numero = false;
        const QString argumento = QString::fromLocal8Bit(argv[i]);
        const long long v = argumento.toLongLong(&numero);
        if (argumento.startsWith(QLatin1String("enlaces=")))
            kEnlaces = std::max(100LL, argumento.mid(8).toLongLong());
        else if (numero && v > 1)
            n = v;
        else
            solo = QString::fromLocal8Bit(argv[i]);
    }
    // Declared before the frame, so it is destroyed after it and the folder outlives the frame's
    // database objects.
    QTemporaryDir carpeta;
    TfGENEINIC marco;
    if (solo.isEmpty() || solo == QLatin1String("SQLite")) {
        TSqlConnectionParams p;
        p.engine = TSqlEngine::SQLite;
        p.dataFolder = carpeta.path();
        p.database = "XOQ1";
        Motor("SQLite", marco, p, "XOQ2", n);
    }
    if ((solo.isEmpty() || solo == QLatin1String("PostgreSQL")) &&
        !qEnvironmentVariableIsEmpty("TARVELO_TEST_PG_HOST")) {
        TSqlConnectionParams pg;
        pg.engine = TSqlEngine::PostgreSQL;
        pg.host = qEnvironmentVariable("TARVELO_TEST_PG_HOST");
        pg.port = qEnvironmentVariable("TARVELO_TEST_PG_PORT", "5432").toInt();
        pg.user = qEnvironmentVariable("TARVELO_TEST_PG_USER");
        pg.physicalDatabase = qEnvironmentVariable("TARVELO_TEST_PG_DB");
        // The process id in both names keeps simultaneous runs on one server apart.
        const qint64 pid = QCoreApplication::applicationPid();
        pg.database = QStringLiteral("bench_copia_%1").arg(pid);
        Motor("PostgreSQL", marco, pg, QStringLiteral("bench_copia_b_%1").arg(pid), n);
        // Motor has closed its connection, so a new one drops the two schemas, one per company.
        // The second name must match the one passed to Motor.
        TSqlConnection limpieza;
        if (limpieza.Open(pg)) {
            limpieza.ExecuteNative("DROP SCHEMA IF EXISTS " + pg.database + " CASCADE");
            limpieza.ExecuteNative(QStringLiteral("DROP SCHEMA IF EXISTS bench_copia_b_%1 CASCADE").arg(pid));
        }
    }
    return 0;
}
