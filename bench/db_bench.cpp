// Timing of the database layer against bare Qt Sql on the same SQLite data:
//  - a statement's text result over 100,000 rows (EjecutarSentenciaSQL),
//  - the translator's cached path (the same statement in the server's dialect, run again),
// each as a ratio to a bare QSqlQuery that reads the same rows.
#include "BenchCheck.h"
#include "core/data/module/TModuloDatos.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// The fill and every row check use this one value, so changing it keeps them in agreement.
constexpr int kFilas = 100000;


// All rows go in within one transaction; otherwise SQLite would commit each insert by itself and
// the fill would be far slower. Row 0 becomes 0, "Nombre 0", 0, which main looks for at the start
// of the result text.
void Llenar(TSqlConnection& c)
{
    BenchCheck(c.Execute("CREATE TABLE FILAS (Id int NOT NULL PRIMARY KEY, Nombre varchar(40), "
                         "Importe float)").ok,
               "create the table");
    BenchCheck(c.BeginTransaction(), "begin the fill");
    for (int i = 0; i < kFilas; ++i)
        BenchCheck(c.Execute("INSERT INTO FILAS (Id, Nombre, Importe) VALUES (?, ?, ?)",
                             {i, QStringLiteral("Nombre %1").arg(i), i * 1.25})
                       .ok,
                   "insert a row");
    BenchCheck(c.Commit(), "commit the fill");
    const TSqlResult n = c.Execute("SELECT COUNT(*) FROM FILAS");
    BenchCheckCount(n.rows.value(0).value(0).toLongLong(), kFilas, "rows in the table");
}

// Gives the base time of the ratios: a separate, named Qt connection reads the same file and joins
// the fields into text, so the cost of building strings is included. It relies on Llenar having
// committed.
double BareQtSql(const QString& archivo, const QString& sql)
{
    auto db = QSqlDatabase::addDatabase("QSQLITE", "bench_bare");
    db.setDatabaseName(archivo);
    BenchCheck(db.open(), "open the database file with Qt Sql");
    const double ms = MejorMilisegundos([&] {
        QSqlQuery q(db);
        // Forward-only reading spares Qt from keeping the rows already passed.
        q.setForwardOnly(true);
        BenchCheck(q.exec(sql), "bare query");
        QString texto;
        int filas = 0;
        for (; q.next(); ++filas)
            texto += q.value(0).toString() + '|' + q.value(1).toString() + '|'
                     + q.value(2).toString() + "\r\n";
        BenchCheckCount(filas, kFilas, "rows read by the bare query");
    });
    db.close();
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir carpeta;

    TfGENEINIC marco;
    TSqlConnectionParams p;
    p.dataFolder = carpeta.path();
    p.database = "XOQ1";
    TSqlConnection& c = marco.Database->Conexion();
    // Open names the data folder; a missing database is then created in it.
    if (!c.Open(p)) {
        BenchCheck(c.CreateDatabase("XOQ1"), "create the database");
        BenchCheck(c.ChangeDatabase("XOQ1"), "open the database");
    }
    marco.Database->SetDatabaseName("XOQ1");
    Llenar(c);
    TModuloDatos modulo;

    const QString bare = "SELECT Id, Nombre, Importe FROM FILAS ORDER BY Id";
    // TOP 100 PERCENT, dbo. and NOLOCK are server syntax that SQLite does not accept, so this text
    // has to be translated; it asks for the same rows in the same order as the bare one.
    const QString servidor = "SELECT TOP 100 PERCENT Id, Nombre, Importe FROM dbo.FILAS WITH (NOLOCK) ORDER BY Id";
    // The file behind the database opened above, which the bare connection opens directly.
    const QString archivo = carpeta.filePath("XOQ1.db");

    const double msBare = BareQtSql(archivo, bare);
    const double msTexto = MejorMilisegundos([&] {
        const QString texto = modulo.EjecutarSentenciaSQL(servidor, "Database");
        // The separators stand between rows and not after the last: 100,000 rows have 99,999 of
        // them, hence the + 1.
        BenchCheckCount(texto.count(QStringLiteral("\r\n")) + 1, kFilas, "lines of the result text");
        BenchCheck(texto.startsWith("0|Nombre 0|0"), "first line of the result text");
    });
    // This road returns rows and builds no text, yet it is divided by the same bare time, which
    // does include the text.
    const double msTraducido = MejorMilisegundos([&] {
        const TSqlResult r = c.Execute(servidor);
        BenchCheck(r.ok, "the translated statement");
        BenchCheckCount(r.rows.size(), kFilas, "rows of the translated statement");
    });

    std::printf("bare QSqlQuery, %d rows as text:        %8.1f ms\n", kFilas, msBare);
    std::printf("EjecutarSentenciaSQL result text:      %8.1f ms  (x%.2f)\n", msTexto, msTexto / msBare);
    std::printf("TSqlConnection::Execute, cached text:  %8.1f ms  (x%.2f)\n", msTraducido,
                msTraducido / msBare);
    return 0;
}
