#include "DbEngineFixture.h"
#include "support/ModoArchivo.h"

#include "platform/db/SqlListas.h"
#include "platform/db/SqlServerObjects.h"
#include "platform/db/SqlTranslator.h"
#include "platform/db/SqlTypedRows.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <future>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace {

class SqlConnectionTest : public TDbEngineTest {};

TEST_P(SqlConnectionTest, ExecuteFetchesRowsWithTheirTypesAndSpelling)
{
    CreateClientes();
    const TSqlResult r = Exec("SELECT * FROM dbo.CLIENTE ORDER BY Codigo");
    ASSERT_EQ(r.rows.size(), 4);
    ASSERT_EQ(r.columns.size(), 5);
    EXPECT_EQ(r.columns[0].name, "Codigo");
    EXPECT_EQ(r.columns[1].name, "Nombre");
    EXPECT_EQ(r.columns[2].type, QMetaType::QDateTime);
    EXPECT_EQ(r.ColumnIndex("importe"), 3);
    EXPECT_EQ(r.rows[0][0].toInt(), 1);
    EXPECT_EQ(r.rows[0][2].toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30)));
    EXPECT_DOUBLE_EQ(r.rows[0][3].toDouble(), 12.5);
    EXPECT_TRUE(r.rows[1][4].isNull());
    const TSqlResult alias = Exec("SELECT Codigo AS NumeroCliente, COUNT(*) AS Total FROM CLIENTE "
                                  "GROUP BY Codigo");
    EXPECT_EQ(alias.columns[0].name, "NumeroCliente");
    EXPECT_EQ(alias.columns[1].name, "Total");
}

// A statement run again answers its columns as spelled now: the same text over a table made
// again with its columns spelt otherwise, or with other columns, gives the new spellings.
TEST_P(SqlConnectionTest, TheSameStatementAnswersTheColumnsAsTheTableIsNow)
{
    const auto nombres = [&](const char* sql) {
        const TSqlResult r = c->Execute(QString::fromLatin1(sql));
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        QStringList n;
        for (const auto& col : r.columns)
            n << col.name;
        return n;
    };
    const struct {
        QStringList columnas;
    } tablas[] = {{{"ImporteTotal", "Nota"}}, {{"IMPORTETOTAL", "Nota"}}, {{"ImporteTotal", "Nota", "Otra"}}};
    for (const auto& t : tablas) {
        SCOPED_TRACE(t.columnas.join(',').toStdString());
        c->Execute("DROP TABLE IF EXISTS GRAFIAS");
        TSqlTableDefinition d;
        d.name = "GRAFIAS";
        for (const QString& n : t.columnas)
            d.columns << TSqlColumnInfo::FromText(n, "int");
        QString error;
        ASSERT_TRUE(c->Catalogue().CreateTable(d, &error)) << qPrintable(error);
        for (int vez = 0; vez < 2; ++vez)
            EXPECT_EQ(nombres("SELECT * FROM GRAFIAS"), t.columnas);
    }
    // A column another session adds is answered too, by the statement kept.
    TSqlConnection otra;
    ASSERT_TRUE(otra.Open(Params(m_main))) << qPrintable(otra.LastError());
    ASSERT_TRUE(otra.ExecuteNative("ALTER TABLE GRAFIAS ADD COLUMN Cuarta INT").ok);
    otra.Close();
    EXPECT_EQ(nombres("SELECT * FROM GRAFIAS").size(), 4);
    EXPECT_EQ(nombres("SELECT * FROM GRAFIAS").size(), 4);
}

// Another session of the database reads the columns' spellings from what their creation left:
// the tables' and the views' columns, not those of another database's tables. On PostgreSQL that
// read is an exchange of the session's own, counted with the others.
TEST_P(SqlConnectionTest, AnotherSessionAnswersTheColumnsAsTheyWereCreated)
{
    CreateClientes();
    Exec("CREATE VIEW VistaClientes AS SELECT Codigo, Nombre FROM CLIENTE");
    const QString other = DatabaseName("XOQ2");
    TSqlConnection creator;
    OpenOrCreate(creator, other);
    QString error;
    TSqlTableDefinition t;
    t.name = "OTRA";
    t.columns = {TSqlColumnInfo::FromText("ImporteTotal", "int")};
    ASSERT_TRUE(creator.Catalogue().CreateTable(t, &error)) << qPrintable(error);
    creator.Close();

    TSqlConnection second;
    ASSERT_TRUE(second.Open(Params(m_main))) << qPrintable(second.LastError());
    qint64 antes = second.Exchanges();
    const TSqlResult r = second.Execute("SELECT * FROM CLIENTE");
    const qint64 primera = second.Exchanges() - antes;
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    QStringList names;
    for (const auto& col : r.columns)
        names << col.name;
    EXPECT_EQ(names, QStringList({"Codigo", "Nombre", "Fecha", "Importe", "Notas"}));
    antes = second.Exchanges();
    const TSqlResult view = second.Execute("SELECT * FROM VistaClientes");
    // Another statement's first run, with the spellings already read.
    EXPECT_EQ(primera, second.Exchanges() - antes + (second.Engine() == TSqlEngine::PostgreSQL ? 1 : 0));
    ASSERT_TRUE(view.ok) << qPrintable(view.error);
    ASSERT_EQ(view.columns.size(), 2);
    EXPECT_EQ(view.columns[1].name, "Nombre");
    const TSqlResult alias = second.ExecuteNative("SELECT 1 AS importetotal");
    ASSERT_TRUE(alias.ok) << qPrintable(alias.error);
    EXPECT_EQ(alias.columns[0].name.toLower(), "importetotal");
    EXPECT_NE(alias.columns[0].name, "ImporteTotal");
}

TEST_P(SqlConnectionTest, DateTimesAreKeptToTheSecond)
{
    CreateClientes();
    const QDateTime withMs(QDate(2024, 5, 6), QTime(7, 8, 9, 700));
    Exec("UPDATE CLIENTE SET Fecha = ? WHERE Codigo = 1", {withMs});
    EXPECT_EQ(Value("SELECT Fecha FROM CLIENTE WHERE Codigo = 1").toDateTime(),
              QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM CLIENTE WHERE Fecha = ?",
                    {QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9))})
                  .toInt(),
              1);
}

// A date alone is its midnight; a time alone is that time on the empty date (1899-12-30).
TEST_P(SqlConnectionTest, DatesAndTimesAloneAreStoredAsDateTimes)
{
    CreateClientes();
    Exec("UPDATE CLIENTE SET Fecha = ? WHERE Codigo = 1", {QDate(2024, 5, 6)});
    Exec("UPDATE CLIENTE SET Fecha = ? WHERE Codigo = 2", {QTime(7, 8, 9, 700)});
    EXPECT_EQ(Value("SELECT Fecha FROM CLIENTE WHERE Codigo = 1").toDateTime(),
              QDateTime(QDate(2024, 5, 6), QTime(0, 0)));
    EXPECT_EQ(Value("SELECT Fecha FROM CLIENTE WHERE Codigo = 2").toDateTime(),
              QDateTime(QDate(1899, 12, 30), QTime(7, 8, 9)));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM CLIENTE WHERE Fecha = ?", {QTime(7, 8, 9)}).toInt(), 1);
}

// Dates bound as they are written and read back whatever their digits: a statement's and a
// per-row run's, leading zeros, the empty date, the last second of the last year of four
// digits, a year of three digits.
TEST_P(SqlConnectionTest, BoundDateTimesReadBackAsTheyWere)
{
    CreateClientes();
    const QList<QDateTime> fechas = {QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)),
                                     QDateTime(QDate(1899, 12, 30), QTime(0, 0)),
                                     QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)),
                                     QDateTime(QDate(1000, 1, 1), QTime(10, 0, 1)),
                                     QDateTime(QDate(999, 11, 9), QTime(12, 30, 45))};
    for (const QDateTime& f : fechas) {
        Exec("UPDATE CLIENTE SET Fecha = ? WHERE Codigo = 1", {f});
        EXPECT_EQ(Value("SELECT Fecha FROM CLIENTE WHERE Codigo = 1").toDateTime(), f) << qPrintable(f.toString());
        EXPECT_EQ(Value("SELECT COUNT(*) FROM CLIENTE WHERE Codigo = 1 AND Fecha = ?", {f}).toInt(), 1)
            << qPrintable(f.toString());
    }
    ASSERT_TRUE(c->BeginTransaction());
    ASSERT_TRUE(c->ExecuteForRows("UPDATE CLIENTE SET Fecha = ? WHERE Codigo = ?", 2, 4, [&](int i, QVariant* v) {
        v[0] = i == 3 ? QVariant(fechas[0].date()) : QVariant(fechas[i]);
        v[1] = i + 1;
    })) << qPrintable(c->LastError());
    ASSERT_TRUE(c->Commit());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Value("SELECT Fecha FROM CLIENTE WHERE Codigo = ?", {i + 1}).toDateTime(),
                  i == 3 ? QDateTime(fechas[0].date(), QTime(0, 0)) : fechas[i])
            << i;
}

// The translated statements give the original server's answers on real data.
TEST_P(SqlConnectionTest, TranslatedConstructsGiveTheServersResults)
{
    CreateClientes();
    struct {
        const char* sql;
        QVariant expected;
    } cases[] = {
        {"SELECT TOP 1 Nombre FROM CLIENTE WITH (NOLOCK) ORDER BY Codigo DESC", "Delta"},
        {"SELECT COUNT(*) FROM (SELECT TOP 50 PERCENT Codigo FROM CLIENTE ORDER BY Codigo) AS C", 2},
        {"SELECT COUNT(*) FROM (SELECT TOP 30 PERCENT Codigo FROM CLIENTE) AS C", 2},
        {"SELECT MAX(F) FROM (SELECT TOP 2 Codigo AS F FROM [CLIENTE] ORDER BY Codigo) AS C", 2},
        {"SELECT ISNULL(Notas, 'nada') + '/' + CAST(Codigo AS VARCHAR) FROM CLIENTE WHERE Codigo = 2",
         "nada/2"},
        {"SELECT LEN(Nombre + '  ') FROM CLIENTE WHERE Codigo = 2", 5},
        {"SELECT CHARINDEX('R', Nombre) FROM CLIENTE WHERE Codigo = 3", 4},
        {"SELECT CHARINDEX('a', Nombre, 3) FROM CLIENTE WHERE Codigo = 2", 3},
        {"SELECT CHARINDEX('a', Nombre, 4) FROM CLIENTE WHERE Codigo = 2", 0},
        {"SELECT SUBSTRING(Nombre, 2, 3) FROM CLIENTE WHERE Codigo = 2", "rav"},
        {"SELECT CONVERT(VARCHAR(10), Fecha, 103) + ' ' + CONVERT(VARCHAR(8), Fecha, 14) "
         "FROM CLIENTE WHERE Codigo = 1",
         "05/03/2024 10:20:30"},
        {"SELECT CONVERT(VARCHAR(8), Fecha, 112) FROM CLIENTE WHERE Codigo = 1", "20240305"},
        {"SELECT CONVERT(VARCHAR(19), Fecha, 120) FROM CLIENTE WHERE Codigo = 1", "2024-03-05 10:20:30"},
        {"SELECT CONVERT(VARCHAR(10), DATEADD(month, 1, Fecha), 103) FROM CLIENTE WHERE Codigo = 1",
         "05/04/2024"},
        {"SELECT CONVERT(VARCHAR(10), DATEADD(day, -5, Fecha), 23) FROM CLIENTE WHERE Codigo = 1",
         "2024-02-29"},
        {"SELECT DATEDIFF(day, '2024-01-30 23:00:00', Fecha) FROM CLIENTE WHERE Codigo = 2", 1},
        {"SELECT DATEDIFF(month, Fecha, '2024-03-01') FROM CLIENTE WHERE Codigo = 3", 3},
        {"SELECT DATEDIFF(year, Fecha, '2024-01-01') FROM CLIENTE WHERE Codigo = 3", 1},
        {"SELECT DATEDIFF(minute, Fecha, '2024-03-05 11:00:00') FROM CLIENTE WHERE Codigo = 1", 40},
        {"SELECT DATEPART(dw, Fecha) FROM CLIENTE WHERE Codigo = 1", 3}, // a Tuesday
        {"SELECT YEAR(Fecha) * 100 + MONTH(Fecha) FROM CLIENTE WHERE Codigo = 3", 202312},
        {"SELECT ISNUMERIC('12.5') + ISNUMERIC('12a') + ISNUMERIC(Nombre) FROM CLIENTE WHERE Codigo = 1", 1},
        {"SELECT COUNT(*) FROM CLIENTE WHERE DATEADD(day, 1, Fecha) > GETDATE()", 0},
        {"SELECT CAST(Importe AS INT) FROM CLIENTE WHERE Codigo = 2", 7},
    };
    for (const auto& c : cases) {
        const QVariant v = Value(c.sql);
        if (c.expected.typeId() == QMetaType::Int)
            EXPECT_EQ(v.toInt(), c.expected.toInt()) << c.sql;
        else
            EXPECT_EQ(v.toString(), c.expected.toString()) << c.sql;
    }
}

TEST_P(SqlConnectionTest, ServerSessionIdAndStatementsWithoutFrom)
{
    CreateClientes();
    EXPECT_EQ(Value("SELECT @@spid").toInt(), c->SessionId());
    Exec("DELETE CLIENTE WHERE Codigo = ?", {4});
    EXPECT_EQ(Value("SELECT COUNT(*) FROM CLIENTE").toInt(), 3);
}

TEST_P(SqlConnectionTest, UpdateFromJoinsAnotherTable)
{
    CreateClientes();
    CreateClientes(nullptr, "CLIENTE2");
    Exec("UPDATE CLIENTE2 SET Nombre = 'x'");
    Exec("UPDATE A SET A.Nombre = B.Nombre FROM CLIENTE A INNER JOIN CLIENTE2 B ON B.Codigo = A.Codigo "
         "WHERE A.Codigo <= 2");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM CLIENTE WHERE Nombre = 'x'").toInt(), 2);
}

TEST_P(SqlConnectionTest, ThreePartNamesReachAnotherLogicalDatabase)
{
    const QString other = DatabaseName("XOQGENERAL");
    TSqlConnection general;
    OpenOrCreate(general, other);
    CreateClientes(&general, "USUARIO");
    EXPECT_EQ(Value("SELECT Nombre FROM " + other + ".dbo.USUARIO WHERE Codigo = 2").toString(), "Bravo");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM " + other + "..USUARIO").toInt(), 4);
    CreateClientes();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM " + m_main + ".dbo.CLIENTE").toInt(), 4);
}

// The same connection closed and opened again on the other engine speaks the new one: names
// qualified by the database, the catalogue's answer and the translated constructs.
TEST_P(SqlConnectionTest, AConnectionOpenedAgainOnTheOtherEngineSpeaksIt)
{
    if (!Pg())
        return; // it takes both engines; the PostgreSQL run has them
    TSqlConnectionParams sqlite = Params(m_main);
    sqlite.engine = TSqlEngine::SQLite;
    const TSqlConnectionParams engines[] = {sqlite, Params(m_main), sqlite};
    TSqlConnection both;
    for (const TSqlConnectionParams& p : engines) {
        const char* engine = p.engine == TSqlEngine::SQLite ? "SQLite" : "PostgreSQL";
        if (!both.Open(p)) {
            ASSERT_TRUE(both.CreateDatabase(m_main)) << engine << ": " << qPrintable(both.LastError());
            ASSERT_TRUE(both.ChangeDatabase(m_main)) << engine << ": " << qPrintable(both.LastError());
        }
        EXPECT_EQ(both.Engine(), p.engine);
        if (!both.Catalogue().TableExists("CLIENTE"))
            CreateClientes(&both);
        const TSqlResult r = both.Execute("SELECT TOP 1 COUNT(*), MAX(LEN(ISNULL(Notas, ''))) FROM " + m_main +
                                          ".dbo.CLIENTE WHERE Nombre LIKE 'b%'");
        ASSERT_TRUE(r.ok) << engine << ": " << qPrintable(r.error);
        EXPECT_EQ(r.rows[0][0].toInt(), 1) << engine;
        both.Close();
    }
}

TEST_P(SqlConnectionTest, TextComparisonIgnoresCaseButCodeRangesKeepByteOrder)
{
    CreateClientes();
    EXPECT_EQ(Value("SELECT Codigo FROM CLIENTE WHERE Nombre = 'abc'").toInt(), 1);
    EXPECT_EQ(Value("SELECT Codigo FROM CLIENTE WHERE Nombre = ?", {"CHARLIE"}).toInt(), 3);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM CLIENTE WHERE Nombre LIKE 'b%'").toInt(), 1);
    const TSqlResult ordered = Exec("SELECT Nombre FROM CLIENTE ORDER BY Nombre");
    EXPECT_EQ(ordered.rows[0][0].toString(), "ABC");
    EXPECT_EQ(ordered.rows[2][0].toString(), "charlie");

    TSqlTableDefinition t;
    t.name = "DOCUMENTO";
    t.columns = {TSqlColumnInfo::FromText("Clave", "varchar(20)")};
    t.primaryKey = {"Clave"};
    ASSERT_TRUE(c->Catalogue().CreateTable(t));
    for (const char* k : {"123/0", "123/5", "123/9999", "1234/1", "ABC"})
        Exec("INSERT INTO DOCUMENTO (Clave) VALUES (?)", {k});
    EXPECT_EQ(Value("SELECT COUNT(*) FROM DOCUMENTO WHERE Clave BETWEEN '123/0' AND '123/9999'").toInt(), 3);
    const TSqlResult dup = c->Execute("INSERT INTO DOCUMENTO (Clave) VALUES ('abc')");
    EXPECT_FALSE(dup.ok);
    EXPECT_TRUE(dup.error.contains("PRIMARY KEY")) << qPrintable(dup.error);
}

TEST_P(SqlConnectionTest, ErrorsCarryTheTextsCallersTestFor)
{
    CreateClientes();
    const TSqlResult dup = c->Execute("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (1, 'x')");
    EXPECT_FALSE(dup.ok);
    EXPECT_TRUE(dup.error.contains("PRIMARY KEY")) << qPrintable(dup.error);
    const TSqlResult table = c->Execute("SELECT * FROM NOEXISTE");
    EXPECT_TRUE(table.error.startsWith("El nombre de objeto 'NOEXISTE' no es válido")) << qPrintable(table.error);
    const TSqlResult column = c->Execute("SELECT Inventado FROM CLIENTE");
    EXPECT_TRUE(column.error.startsWith("El nombre de columna 'Inventado' no es válido"))
        << qPrintable(column.error);
    const TSqlResult untranslatable = c->Execute("SELECT CONVERT(VARCHAR(10), Fecha, 7) FROM CLIENTE");
    EXPECT_TRUE(untranslatable.error.contains("CONVERT(VARCHAR(10), Fecha, 7)")) << qPrintable(untranslatable.error);
}

TEST_P(SqlConnectionTest, MissingDatabaseIsNotALoginFailure)
{
    TSqlConnection other;
    EXPECT_FALSE(other.Open(Params(DatabaseName("NOEXISTE"))));
    EXPECT_TRUE(other.LastError().contains("Cannot open database")) << qPrintable(other.LastError());
    EXPECT_FALSE(other.LastError().contains("Login failed for user"));
}

// A database file, and the journal of a transaction on it, are readable by their owner alone.
TEST_P(SqlConnectionTest, NewDatabaseFilesAreTheOwnersAlone)
{
    if (Pg())
        return; // a PostgreSQL database is no file of the folder
    EXPECT_EQ(ModoArchivo(m_folder.File("XOQ1.db")), 0600);
    Exec("CREATE TABLE T (A INTEGER)");
    ASSERT_TRUE(c->BeginTransaction()) << qPrintable(c->LastError());
    Exec("INSERT INTO T (A) VALUES (1)");
    EXPECT_EQ(ModoArchivo(m_folder.File("XOQ1.db-journal")), 0600);
    ASSERT_TRUE(c->Commit());
}

// A file that is no database is refused as damaged, and opening it leaves it as it was.
TEST_P(SqlConnectionTest, DamagedDatabaseFileIsRefusedAndLeftAlone)
{
    if (Pg())
        return; // a PostgreSQL database is no file of the folder
    QByteArray basura(4096, '\0');
    for (int i = 0; i < basura.size(); ++i)
        basura[i] = char((i * 7919 + 13) % 251);
    {
        QFile f(m_folder.File("DANADA.db"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(basura);
    }
    TSqlConnection other;
    EXPECT_FALSE(other.Open(Params("DANADA")));
    EXPECT_TRUE(other.LastError().startsWith("La base de datos está dañada"))
        << qPrintable(other.LastError());
    QFile f(m_folder.File("DANADA.db"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), basura);
}

TEST_P(SqlConnectionTest, FailedStatementLeavesTheTransactionUsable)
{
    CreateClientes();
    ASSERT_TRUE(c->BeginTransaction());
    Exec("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (10, 'a')");
    EXPECT_FALSE(c->Execute("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (10, 'b')").ok);
    Exec("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (11, 'c')");
    EXPECT_FALSE(c->BeginTransaction());
    EXPECT_TRUE(c->LastError().contains("already has an active transaction"));
    ASSERT_TRUE(c->Commit()) << qPrintable(c->LastError());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM CLIENTE WHERE Codigo >= 10").toInt(), 2);

    ASSERT_TRUE(c->BeginTransaction());
    Exec("DELETE FROM CLIENTE");
    ASSERT_TRUE(c->Rollback());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM CLIENTE").toInt(), 6);
}

// A writer that waits for another one, posting one transaction after another, gets its turn
// once the transaction under way ends, instead of losing to the next one of the busy writer
// until it stops (SQLite keeps no queue of its own; PostgreSQL's row lock does).
TEST_P(SqlConnectionTest, AWaitingWriterGetsItsTurnAfterTheTransactionUnderWay)
{
    CreateClientes();
    // The waiting writer is seen waiting from the busy one's transaction: on PostgreSQL its
    // session blocked by another one, on SQLite its turn file held while it waits for the lock.
    const int waiterPid = Pg() ? Value("SELECT pg_backend_pid()").toInt() : 0;
    const QString turnFile = QDir(m_folder.Path()).filePath(m_main.toUpper() + ".db.turno");
    const auto waiterIsWaiting = [&](TSqlConnection& busy) {
        if (Pg())
            return busy.ExecuteNative("SELECT cardinality(pg_blocking_pids(?)) > 0", {waiterPid})
                .rows.value(0).value(0).toBool();
        const int fd = ::open(QFile::encodeName(turnFile).constData(), O_RDWR | O_CLOEXEC);
        const bool held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        if (fd >= 0)
            ::close(fd);
        return held;
    };
    std::atomic<bool> stop{false};
    std::atomic<bool> asking{false};
    std::atomic<bool> holding{false};
    std::atomic<int> posted{0};
    std::atomic<int> wentBy{0};
    auto busy = std::async(std::launch::async, [&]() -> QString {
        TSqlConnection other;
        if (!other.Open(Params(m_main)))
            return other.LastError();
        bool waiterQueued = false;
        while (!stop) {
            if (!other.BeginTransaction())
                return other.LastError();
            const TSqlResult r = other.Execute("UPDATE CLIENTE SET Importe = Importe + 1 WHERE Codigo = 1");
            if (!r.ok)
                return r.error;
            // Whether the waiting writer's work is in: counted in the order the database gave
            // the lock, not in the order the threads happened to run.
            const bool waiterIn = other.Execute("SELECT Importe FROM CLIENTE WHERE Codigo = 1")
                                      .rows.value(0).value(0).toDouble() >= 1000;
            bool queuedNow = false;
            if (asking && !waiterIn && !waiterQueued) {
                // This transaction keeps the lock until the other writer is waiting for it.
                holding = true;
                QElapsedTimer deadline;
                deadline.start();
                while (!waiterIsWaiting(other)) {
                    if (stop || deadline.elapsed() > 120000)
                        return "the other writer never waited in the lock's queue";
                    QThread::msleep(5);
                }
                queuedNow = true;
            } else {
                QThread::msleep(20);
            }
            if (!other.Commit())
                return other.LastError();
            ++posted;
            if (waiterQueued && !waiterIn)
                ++wentBy;
            waiterQueued = waiterQueued || queuedNow;
        }
        return QString();
    });
    // A failed assertion below still ends the busy writer, whose end the test then waits for.
    const std::shared_ptr<void> stopOnExit(nullptr, [&stop](void*) { stop = true; });
    // Polled with the busy writer's end in view: a failure there ends the wait with its message.
    const auto busyWent = [&busy]() {
        return busy.wait_for(std::chrono::milliseconds(5)) == std::future_status::ready;
    };
    while (posted < 3)
        if (busyWent())
            FAIL() << qPrintable(busy.get());
    asking = true;
    while (!holding)
        if (busyWent())
            FAIL() << qPrintable(busy.get());
    ASSERT_TRUE(c->BeginTransaction()) << qPrintable(c->LastError());
    Exec("UPDATE CLIENTE SET Importe = Importe + 1000 WHERE Codigo = 1");
    ASSERT_TRUE(c->Commit()) << qPrintable(c->LastError());
    const int after = posted;
    while (posted < after + 2 && !busyWent()) // the busy writer goes on after it
        ;
    stop = true;
    EXPECT_EQ(busy.get(), QString());
    // Counted from the moment the waiting writer is in the queue. SQLite's turn lets no one
    // ahead of it; PostgreSQL lets a newcomer that finds the row free (the waiter woken but not
    // yet run) take it, so there the count is the server's own race and stays small.
    EXPECT_LE(wentBy, Pg() ? 5 : 0) << "the waiting writer lost to the busy one's next transactions";
    EXPECT_DOUBLE_EQ(Value("SELECT Importe FROM CLIENTE WHERE Codigo = 1").toDouble(), 12.5 + posted + 1000);
}

// A caller's own savepoint outlives the statements after it: going back to it after one of them
// fails undoes only what followed it, and the failed statement leaves the transaction usable.
TEST_P(SqlConnectionTest, CallersSavepointUndoesOnlyTheWorkAfterIt)
{
    CreateClientes();
    ASSERT_TRUE(c->BeginTransaction());
    Exec("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (10, 'antes')");
    ASSERT_TRUE(c->ExecuteNative("SAVEPOINT tv_prueba").ok);
    Exec("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (11, 'despues')");
    EXPECT_FALSE(c->Execute("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (10, 'repetido')").ok);
    TSqlResult r = c->ExecuteNative("ROLLBACK TO SAVEPOINT tv_prueba");
    EXPECT_TRUE(r.ok) << qPrintable(r.error);
    r = c->ExecuteNative("RELEASE SAVEPOINT tv_prueba");
    EXPECT_TRUE(r.ok) << qPrintable(r.error);
    // One that does not exist fails alone, and the work goes on.
    EXPECT_FALSE(c->ExecuteNative("ROLLBACK TO SAVEPOINT tv_ninguno").ok);
    Exec("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (12, 'luego')");
    ASSERT_TRUE(c->Commit()) << qPrintable(c->LastError());
    const TSqlResult filas = Exec("SELECT Codigo FROM CLIENTE WHERE Codigo >= 10 ORDER BY Codigo");
    std::vector<int> codigos;
    for (const QVector<QVariant>& fila : filas.rows)
        codigos.push_back(fila.value(0).toInt());
    EXPECT_EQ(codigos, std::vector<int>({10, 12}));
}

// What a statement inside a transaction costs in exchanges with the engine: on PostgreSQL one of
// its own and one for the savepoint that lets it fail alone (the old one released and a new one
// set together); where a road undoes its whole part on any failure, one for a text that has run
// before. A failure then fails the transaction until the road goes back to its own savepoint.
TEST_P(SqlConnectionTest, AStatementInATransactionCostsAtMostTwoExchanges)
{
    CreateClientes();
    const QString insertar = "INSERT INTO CLIENTE (Codigo, Nombre) VALUES (?, ?)";
    ASSERT_TRUE(c->BeginTransaction());
    Exec(insertar, {100, "primero"}); // prepared once
    qint64 antes = c->Exchanges();
    for (int i = 101; i < 151; ++i)
        Exec(insertar, {i, "uno"});
    EXPECT_LE(c->Exchanges() - antes, 2 * 50);
    EXPECT_FALSE(c->Execute(insertar, {120, "repetido"}).ok);
    Exec(insertar, {151, "sigue"});
    {
        TStatementFailureScope todaLaParte(*c, TStatementFailure::WholeTransaction);
        ASSERT_TRUE(c->ExecuteNative("SAVEPOINT tv_parte").ok);
        antes = c->Exchanges();
        for (int i = 200; i < 250; ++i)
            Exec(insertar, {i, "dos"});
        EXPECT_LE(c->Exchanges() - antes, 50 + 1);
        // A step that recovers from a failed statement asks for it to fail alone.
        {
            TStatementsFailAlone sola;
            EXPECT_FALSE(c->Execute(insertar, {200, "repetido"}).ok);
        }
        Exec(insertar, {250, "tras el fallo"});
        EXPECT_FALSE(c->Execute(insertar, {201, "repetido"}).ok);
        if (Pg()) { // the transaction failed with it: only going back goes on
            EXPECT_FALSE(c->Execute(insertar, {251, "no"}).ok);
        }
        ASSERT_TRUE(c->ExecuteNative("ROLLBACK TO SAVEPOINT tv_parte").ok);
        ASSERT_TRUE(c->ExecuteNative("RELEASE SAVEPOINT tv_parte").ok);
    }
    Exec(insertar, {252, "después"});
    ASSERT_TRUE(c->Commit()) << qPrintable(c->LastError());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM CLIENTE WHERE Codigo >= 100").toInt(), 53);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM CLIENTE WHERE Codigo >= 200").toInt(), 1);
}

// Inside a transaction every statement runs under a savepoint on PostgreSQL: those are not
// counted, a failed statement is, and the text kept is the caller's, not the translation.
TEST_P(SqlConnectionTest, CountsEachStatementOnceAndKeepsItsText)
{
    CreateClientes();
    const qint64 before = c->StatementCount();
    ASSERT_TRUE(c->BeginTransaction());
    const QString top = "SELECT TOP 1 Nombre FROM CLIENTE ORDER BY Codigo";
    Exec(top);
    EXPECT_EQ(c->LastStatement(), top);
    EXPECT_FALSE(c->Execute("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (1, 'x')").ok);
    EXPECT_TRUE(c->ExecuteNative("SELECT 1").ok);
    ASSERT_TRUE(c->Rollback());
    EXPECT_EQ(c->StatementCount() - before, 3);
    EXPECT_EQ(c->LastStatement(), "SELECT 1");
}

// A read without values that runs again may be kept prepared: it still sees the rows and the
// columns another connection added since.
TEST_P(SqlConnectionTest, RepeatedReadSeesRowsAndColumnsAddedByAnotherConnection)
{
    CreateClientes();
    const QString todos = "SELECT * FROM CLIENTE ORDER BY Codigo";
    const TSqlResult primera = Exec(todos);
    ASSERT_EQ(Exec(todos).rows.size(), primera.rows.size());
    TSqlConnection otra;
    OpenOrCreate(otra, m_main);
    ASSERT_TRUE(otra.Execute("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (99, 'Nuevo')").ok);
    ASSERT_TRUE(otra.ExecuteNative("ALTER TABLE CLIENTE ADD COLUMN Zona varchar(10)").ok)
        << qPrintable(otra.LastError());
    ASSERT_TRUE(otra.Execute("UPDATE CLIENTE SET Zona = 'Norte' WHERE Codigo = 99").ok);
    for (int vez = 0; vez < 2; ++vez) {
        const TSqlResult r = Exec(todos);
        ASSERT_EQ(r.rows.size(), primera.rows.size() + 1);
        ASSERT_EQ(r.columns.size(), primera.columns.size() + 1);
        EXPECT_EQ(r.columns.back().name.toLower(), "zona");
        EXPECT_EQ(r.rows.back().back().toString(), "Norte");
        EXPECT_EQ(r.rows.back()[1].toString(), "Nuevo");
    }
}

// A read that runs again may be kept prepared; a "?" or ":name" inside its literals or comments
// must still mean what it says (preparing could take it for a placeholder), however the engine
// quotes the text, on every run.
TEST_P(SqlConnectionTest, RepeatedReadsKeepTheMarksInsideTheirLiterals)
{
    CreateClientes();
    for (const auto& [codigo, nombre] : {std::pair{10, "Que?"}, {11, "Qu'e?"}, {12, "a:b"}})
        Exec("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (?, ?)", {codigo, nombre});
    struct TCaso {
        const char* condicion;
        int codigo;
        bool soloPostgres; // PostgreSQL's own quoting, run as it stands
    };
    const TCaso casos[] = {
        {"Nombre = 'Que?'", 10, false},
        {"Nombre = 'a:b'", 12, false},
        {"Nombre = 'Qu''e?'", 11, false},
        {"/* it's */ Nombre = 'Que?'", 10, false},
        {"Nombre = E'Qu\\'e?'", 11, true},
        {"Nombre = $$Que?$$", 10, true},
        {"Nombre = $t$a:b$t$", 12, true},
        {"Nombre = E'a\\':b' OR Nombre = 'a:b'", 12, true},
    };
    for (const TCaso& caso : casos) {
        if (caso.soloPostgres && !Pg())
            continue;
        const QString sql = QStringLiteral("SELECT Codigo FROM CLIENTE WHERE %1").arg(caso.condicion);
        for (int vez = 0; vez < 8; ++vez) {
            // Native text and, in the program's own dialect, the translated one, in turns.
            const bool nativo = caso.soloPostgres || vez % 2 == 0;
            const TSqlResult r = nativo ? c->ExecuteNative(sql) : c->Execute(sql);
            ASSERT_TRUE(r.ok) << qPrintable(sql) << " -> " << qPrintable(r.error);
            ASSERT_EQ(r.rows.size(), 1) << qPrintable(sql) << " (run " << vez + 1 << ')';
            EXPECT_EQ(r.rows[0][0].toInt(), caso.codigo) << qPrintable(sql);
        }
        // With a bound value beside the literal, the value goes where its mark is.
        const QString conValor = sql + QStringLiteral(" AND Codigo > ?");
        for (int vez = 0; vez < 3 && !caso.soloPostgres; ++vez) {
            const TSqlResult r = c->Execute(conValor, {caso.codigo - 1});
            ASSERT_TRUE(r.ok) << qPrintable(conValor) << " -> " << qPrintable(r.error);
            ASSERT_EQ(r.rows.size(), 1) << qPrintable(conValor);
            EXPECT_EQ(r.rows[0][0].toInt(), caso.codigo) << qPrintable(conValor);
        }
    }
}

// A kept read whose table another connection changed is prepared afresh, also inside a
// transaction (on PostgreSQL the failed run is undone to its savepoint): the transaction goes on.
TEST_P(SqlConnectionTest, KeptReadOfAChangedTableRunsInsideATransaction)
{
    CreateClientes();
    const QString sinValores = "SELECT * FROM CLIENTE ORDER BY Codigo";
    const QString conValor = "SELECT * FROM CLIENTE WHERE Codigo > ? ORDER BY Codigo";
    for (int vez = 0; vez < 3; ++vez) {
        Exec(sinValores);
        Exec(conValor, {0});
    }
    TSqlConnection otra;
    OpenOrCreate(otra, m_main);
    ASSERT_TRUE(otra.ExecuteNative("ALTER TABLE CLIENTE ADD COLUMN Zona varchar(10)").ok)
        << qPrintable(otra.LastError());
    otra.Close();
    ASSERT_TRUE(c->BeginTransaction()) << qPrintable(c->LastError());
    EXPECT_EQ(Exec(sinValores).columns.size(), 6);
    EXPECT_EQ(Exec(conValor, {0}).columns.size(), 6);
    Exec("INSERT INTO CLIENTE (Codigo, Nombre, Zona) VALUES (20, 'Sur', 'S')");
    ASSERT_TRUE(c->Commit()) << qPrintable(c->LastError());
    const TSqlResult r = Exec(conValor, {19});
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.rows[0].back().toString(), "S");
}

// The passes over many rows: a streamed read gives each row's values as the engine keeps them
// (nulls as null) and can stop early; a statement run once per row writes every row, and a
// failing row stops the pass with the engine's error in the connection's words.
TEST_P(SqlConnectionTest, PassesOverManyRowsReadAndWriteEachRow)
{
    CreateClientes();
    QStringList leidas;
    ASSERT_TRUE(c->ForEachRow("SELECT Codigo, Nombre, Importe, Notas FROM CLIENTE"
                              " WHERE Codigo >= ? ORDER BY Codigo",
                              {2}, [&](const TSqlRow& row) {
                                  leidas << QStringLiteral("%1|%2|%3|%4")
                                                .arg(row.Int(0))
                                                .arg(row.Text(1))
                                                .arg(row.Double(2))
                                                .arg(row.IsNull(3) ? "null" : row.Text(3));
                                  return true;
                              }))
        << qPrintable(c->LastError());
    EXPECT_EQ(leidas, QStringList({"2|Bravo|7.25|null", "3|charlie|0|tres", "4|Delta|100|"}));
    int vistas = 0;
    ASSERT_TRUE(c->ForEachRow("SELECT Codigo FROM CLIENTE", {}, [&](const TSqlRow&) {
        return ++vistas < 2;
    }));
    EXPECT_EQ(vistas, 2);

    ASSERT_TRUE(c->BeginTransaction());
    ASSERT_TRUE(c->ExecuteForRows("UPDATE CLIENTE SET Importe = ?, Notas = ? WHERE Codigo = ?", 3, 4,
                                  [](int i, QVariant* v) {
                                      v[0] = 1.5 * i;
                                      v[1] = i == 2 ? QVariant() : QVariant(QString("n%1").arg(i));
                                      v[2] = i + 1;
                                  }))
        << qPrintable(c->LastError());
    ASSERT_TRUE(c->Commit());
    EXPECT_DOUBLE_EQ(Value("SELECT Importe FROM CLIENTE WHERE Codigo = 4").toDouble(), 4.5);
    EXPECT_TRUE(Value("SELECT Notas FROM CLIENTE WHERE Codigo = 3").isNull());
    EXPECT_EQ(Value("SELECT Notas FROM CLIENTE WHERE Codigo = 2").toString(), "n1");

    // Each row binds what it gives, whether it repeats the row before or not: the same value,
    // a null after a value and back, a number of another type, a zero of the other sign.
    const QVector<QVector<QVariant>> filas = {
        {7.0, QString("a"), 1},
        {7.0, QString("a"), 2},
        {QVariant(), QVariant(), 3},
        {-0.0, QString("a"), 4},
        {QVariant(), QString("b"), 1},
    };
    ASSERT_TRUE(c->BeginTransaction());
    ASSERT_TRUE(c->ExecuteForRows("UPDATE CLIENTE SET Importe = ?, Notas = ? WHERE Codigo = ?", 3,
                                  int(filas.size()), [&](int i, QVariant* v) {
                                      for (int k = 0; k < 3; ++k)
                                          v[k] = filas[i][k];
                                  }))
        << qPrintable(c->LastError());
    ASSERT_TRUE(c->Commit());
    QStringList escritas;
    ASSERT_TRUE(c->ForEachRow("SELECT Codigo, Importe, Notas FROM CLIENTE WHERE Codigo <= 4 ORDER BY Codigo", {},
                              [&](const TSqlRow& f) {
                                  escritas << QStringLiteral("%1|%2|%3")
                                                  .arg(f.Int(0))
                                                  .arg(f.IsNull(1) ? "null" : QString::number(f.Double(1)))
                                                  .arg(f.IsNull(2) ? "null" : f.Text(2));
                                  return true;
                              }));
    EXPECT_EQ(escritas, QStringList({"1|null|b", "2|7|a", "3|null|null", "4|0|a"}));

    ASSERT_TRUE(c->BeginTransaction());
    EXPECT_FALSE(c->ExecuteForRows("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (?, 'x')", 1, 3,
                                   [](int i, QVariant* v) { v[0] = 5 - i * 2; }));
    EXPECT_TRUE(c->LastError().contains("PRIMARY KEY")) << qPrintable(c->LastError());
    ASSERT_TRUE(c->Rollback());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM CLIENTE").toInt(), 4);
    EXPECT_FALSE(c->ForEachRow("SELECT Inventado FROM CLIENTE", {}, [](const TSqlRow&) { return true; }));
    EXPECT_TRUE(c->LastError().startsWith("El nombre de columna")) << qPrintable(c->LastError());
}

// A statement run for many rows is kept for its next run of the same text: each run writes its
// own values in every row, also after a run that a taken key stopped, after another connection
// added a column to the table, and after the table was dropped and made again.
TEST_P(SqlConnectionTest, AStatementRunForManyRowsRunsAgainWithItsOwnValues)
{
    CreateClientes();
    const auto escribir = [&](int desde, int filas) {
        return c->ExecuteForRows("INSERT INTO CLIENTE (Codigo, Nombre, Notas) VALUES (?, ?, ?)", 3, filas,
                                 [&](int i, QVariant* v) {
                                     v[0] = desde + i;
                                     v[1] = QStringLiteral("n%1").arg(desde + i);
                                     v[2] = i % 2 ? QVariant() : QVariant(QStringLiteral("x%1").arg(desde));
                                 });
    };
    const auto escritas = [&] {
        QStringList t;
        for (const auto& f : Exec("SELECT Codigo, Nombre, Notas FROM CLIENTE WHERE Codigo >= 10 ORDER BY Codigo").rows)
            t << f[0].toString() + '|' + f[1].toString() + '|' + (f[2].isNull() ? QStringLiteral("null") : f[2].toString());
        return t.join(' ');
    };
    ASSERT_TRUE(c->BeginTransaction());
    ASSERT_TRUE(escribir(10, 3)) << qPrintable(c->LastError());
    ASSERT_TRUE(c->Commit()) << qPrintable(c->LastError());
    ASSERT_TRUE(c->BeginTransaction());
    EXPECT_FALSE(escribir(12, 2));
    EXPECT_TRUE(c->LastError().contains("PRIMARY KEY")) << qPrintable(c->LastError());
    ASSERT_TRUE(c->Rollback());
    ASSERT_TRUE(c->BeginTransaction());
    ASSERT_TRUE(escribir(20, 2)) << qPrintable(c->LastError());
    ASSERT_TRUE(c->Commit()) << qPrintable(c->LastError());
    EXPECT_EQ(escritas(), "10|n10|x10 11|n11|null 12|n12|x10 20|n20|x20 21|n21|null");

    TSqlConnection otra;
    OpenOrCreate(otra, m_main);
    ASSERT_TRUE(otra.ExecuteNative("ALTER TABLE CLIENTE ADD COLUMN Zona varchar(10)").ok)
        << qPrintable(otra.LastError());
    otra.Close();
    ASSERT_TRUE(escribir(30, 1)) << qPrintable(c->LastError());
    EXPECT_EQ(Value("SELECT Nombre FROM CLIENTE WHERE Codigo = 30").toString(), "n30");

    Exec("DROP TABLE CLIENTE");
    CreateClientes();
    ASSERT_TRUE(escribir(40, 2)) << qPrintable(c->LastError());
    EXPECT_EQ(escritas(), "40|n40|x40 41|n41|null");
}

// Bound texts are stored whole and checked by their length in characters, whether a statement
// runs once or for many rows: empty, accented, at the column's limit and over it; on SQLite a
// text holding a NUL keeps what follows it (PostgreSQL refuses such a text).
TEST_P(SqlConnectionTest, BoundTextsAreStoredWholeAndCheckedByTheirLength)
{
    CreateClientes();
    const QString limite = QString(29, QChar(0x00F1)) + QStringLiteral("€"); // 30 characters, 61 bytes
    const QStringList textos = {QString(), QStringLiteral("Peñíscola «€»"), limite, QStringLiteral("x")};
    ASSERT_TRUE(c->BeginTransaction());
    ASSERT_TRUE(c->ExecuteForRows("INSERT INTO CLIENTE (Codigo, Nombre, Notas) VALUES (?, ?, ?)", 3,
                                  int(textos.size()), [&](int i, QVariant* v) {
                                      v[0] = 10 + i;
                                      v[1] = textos[i].isNull() ? QStringLiteral("") : textos[i];
                                      v[2] = textos[i].repeated(3);
                                  }))
        << qPrintable(c->LastError());
    ASSERT_TRUE(c->Commit());
    for (int i = 0; i < textos.size(); ++i) {
        EXPECT_EQ(Value("SELECT Nombre FROM CLIENTE WHERE Codigo = ?", {10 + i}).toString(), textos[i]) << i;
        EXPECT_EQ(Value("SELECT Notas FROM CLIENTE WHERE Codigo = ?", {10 + i}).toString(), textos[i].repeated(3)) << i;
    }
    EXPECT_EQ(Value("SELECT COUNT(*) FROM CLIENTE WHERE Nombre = ?", {limite}).toInt(), 1);
    const QString largo = limite + QStringLiteral("x");
    EXPECT_FALSE(c->Execute("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (20, ?)", {largo}).ok);
    ASSERT_TRUE(c->BeginTransaction());
    EXPECT_FALSE(c->ExecuteForRows("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (?, ?)", 2, 2, [&](int i, QVariant* v) {
        v[0] = 21 + i;
        v[1] = i == 0 ? limite : largo;
    }));
    ASSERT_TRUE(c->Rollback());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM CLIENTE WHERE Codigo >= 20").toInt(), 0);
    if (c->Engine() != TSqlEngine::SQLite)
        return;
    const QString conNulo = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    ASSERT_TRUE(c->BeginTransaction());
    ASSERT_TRUE(c->ExecuteForRows("INSERT INTO CLIENTE (Codigo, Nombre, Notas) VALUES (30, ?, ?)", 2, 1,
                                  [&](int, QVariant* v) { v[0] = v[1] = conNulo; }))
        << qPrintable(c->LastError());
    ASSERT_TRUE(c->Commit());
    const TSqlResult bytes = c->ExecuteNative("SELECT length(CAST(Notas AS BLOB)) FROM CLIENTE WHERE Codigo = 30");
    ASSERT_TRUE(bytes.ok && !bytes.rows.isEmpty()) << qPrintable(bytes.error);
    EXPECT_EQ(bytes.rows[0][0].toInt(), 3);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM CLIENTE WHERE Notas = ?", {conNulo}).toInt(), 1);
}

// A read hands over every row with the values written, whether PostgreSQL's driver takes them
// row by row or as one answer: nulls, decimals, accented texts and dates, in one small answer and
// in one of many rows, also while each row runs another statement on the same connection.
TEST_P(SqlConnectionTest, ReadsGiveEveryRowAsWrittenWhileOtherStatementsRun)
{
    CreateClientes();
    const QDateTime fecha(QDate(2025, 2, 28), QTime(23, 59, 58));
    ASSERT_TRUE(c->BeginTransaction());
    ASSERT_TRUE(c->ExecuteForRows("INSERT INTO CLIENTE (Codigo, Nombre, Fecha, Importe, Notas) VALUES (?, ?, ?, ?, ?)",
                                  5, 600, [&](int i, QVariant* v) {
                                      v[0] = 10 + i;
                                      v[1] = QStringLiteral("Peñíscola Ñandú %1").arg(i);
                                      v[2] = i % 3 == 0 ? QVariant() : QVariant(fecha.addDays(i));
                                      v[3] = i % 4 == 0 ? QVariant() : QVariant(i + 0.25);
                                      v[4] = i % 5 == 0 ? QVariant() : QVariant(QStringLiteral("línea %1 «€»").arg(i));
                                  }))
        << qPrintable(c->LastError());
    ASSERT_TRUE(c->Commit());
    const auto escrita = [&](int i) {
        return QStringLiteral("%1|Peñíscola Ñandú %2|%3|%4|%5")
            .arg(10 + i)
            .arg(i)
            .arg(i % 3 == 0 ? QStringLiteral("null") : fecha.addDays(i).toString(Qt::ISODate))
            .arg(i % 4 == 0 ? QStringLiteral("null") : QString::number(i + 0.25))
            .arg(i % 5 == 0 ? QStringLiteral("null") : QStringLiteral("línea %1 «€»").arg(i));
    };
    const auto texto = [](const QVector<QVariant>& f) {
        return QStringLiteral("%1|%2|%3|%4|%5")
            .arg(f[0].toInt())
            .arg(f[1].toString())
            .arg(f[2].isNull() ? QStringLiteral("null") : f[2].toDateTime().toString(Qt::ISODate))
            .arg(f[3].isNull() ? QStringLiteral("null") : QString::number(f[3].toDouble()))
            .arg(f[4].isNull() ? QStringLiteral("null") : f[4].toString());
    };
    const QString sql = QStringLiteral("SELECT Codigo, Nombre, Fecha, Importe, Notas FROM CLIENTE"
                                       " WHERE Codigo >= ? AND Codigo < ? ORDER BY Codigo");
    for (const int filas : {1, 50, 600}) {
        SCOPED_TRACE(filas);
        const QVariantList rango{10, 10 + filas};
        QStringList esperadas;
        for (int i = 0; i < filas; ++i)
            esperadas << escrita(i);
        const TSqlResult r = c->Execute(sql, rango);
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
        QStringList leidas;
        for (const QVector<QVariant>& f : r.rows)
            leidas << texto(f);
        EXPECT_EQ(leidas, esperadas);
        EXPECT_EQ(r.columns[2].type, QMetaType::QDateTime);
        // Each row handed over asks the connection for another statement's answer.
        QStringList pasadas;
        ASSERT_TRUE(c->ForEachRow(sql, rango, [&](const TSqlRow& f) {
            const TSqlResult otro = c->Execute(QStringLiteral("SELECT Nombre FROM CLIENTE WHERE Codigo = ?"), {f.Int(0)});
            EXPECT_TRUE(otro.ok && otro.rows.size() == 1 && otro.rows[0][0].toString() == f.Text(1));
            QVector<QVariant> fila;
            for (int i = 0; i < 5; ++i)
                fila << static_cast<const TSqlTypedRow&>(f).Value(i);
            pasadas << texto(fila);
            return true;
        })) << qPrintable(c->LastError());
        EXPECT_EQ(pasadas, esperadas);
    }
}

// A typed streamed read in the original dialect gives every value, null and column as a plain
// read gives them (dates as dates, repeated dates too, in a row after a null or a different one
// and in two columns of a row, computed columns typed by their values;
// on PostgreSQL, read from the driver's answer, the columns' names as spelt), counts one
// statement, lets each row run another statement, stops early when asked, and reports a
// failing statement in the connection's words.
TEST_P(SqlConnectionTest, TypedStreamedReadGivesWhatExecuteGives)
{
    CreateClientes();
    ASSERT_TRUE(c->Execute("INSERT INTO CLIENTE (Codigo, Nombre, Fecha, Importe) VALUES (5, 'Eco', ?, 3)",
                           {QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30))})
                    .ok);
    const QDateTime eco(QDate(2024, 3, 5), QTime(10, 20, 30));
    for (const QVariantList& fila : {QVariantList{6, QVariant()}, QVariantList{7, eco}, QVariantList{8, eco.addSecs(1)},
                                     QVariantList{9, eco.addSecs(1)}, QVariantList{10, eco}})
        ASSERT_TRUE(c->Execute("INSERT INTO CLIENTE (Codigo, Nombre, Fecha) VALUES (?, 'Otro', ?)", fila).ok);
    const struct {
        const char* sql;
        QVariantList valores;
    } casos[] = {
        {"SELECT * FROM CLIENTE ORDER BY Codigo", {}},
        {"SELECT Fecha, Codigo, Fecha AS Otra FROM CLIENTE ORDER BY Codigo", {}},
        {"SELECT Codigo, Fecha, Importe * 2 AS Doble, Notas, NULL AS Nada FROM CLIENTE WHERE Codigo >= ? "
         "ORDER BY Fecha, Codigo",
         {2}},
        {"SELECT Nombre FROM CLIENTE WHERE Codigo > 10", {}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.sql);
        const TSqlResult esperado = c->Execute(caso.sql, caso.valores);
        ASSERT_TRUE(esperado.ok) << qPrintable(esperado.error);
        QVector<TSqlColumn> columnas;
        QList<QVector<QVariant>> filas;
        QString error;
        const qint64 antes = c->StatementCount();
        qint64 otras = 0;
        ASSERT_TRUE(ForEachTranslatedRow(*c, caso.sql, caso.valores, [&](const TSqlTypedRow& f) {
            if (columnas.isEmpty())
                for (int i = 0; i < f.ColumnCount(); ++i)
                    columnas << f.Column(i);
            QVector<QVariant> fila;
            for (int i = 0; i < f.ColumnCount(); ++i)
                fila << f.Value(i);
            filas << fila;
            EXPECT_EQ(c->Execute("SELECT COUNT(*) FROM CLIENTE").rows.value(0).value(0).toInt(), 10);
            ++otras;
            return true;
        }, &error)) << qPrintable(error);
        EXPECT_EQ(c->StatementCount() - antes, 1 + otras);
        ASSERT_EQ(filas.size(), esperado.rows.size());
        for (int i = 0; i < columnas.size(); ++i) {
            EXPECT_EQ(columnas[i].name.toLower(), esperado.columns[i].name.toLower());
            if (Pg()) {
                EXPECT_EQ(columnas[i].name, esperado.columns[i].name);
            }
            if (columnas[i].type != QMetaType::UnknownType) {
                EXPECT_EQ(columnas[i].type, esperado.columns[i].type) << i;
            }
        }
        for (int r = 0; r < filas.size(); ++r)
            for (int i = 0; i < filas[r].size(); ++i) {
                const QVariant& v = filas[r][i];
                const QVariant& e = esperado.rows[r][i];
                EXPECT_EQ(v.typeId(), e.typeId()) << r << "," << i;
                EXPECT_EQ(v.isNull(), e.isNull()) << r << "," << i;
                EXPECT_EQ(v, e) << r << "," << i;
            }
    }
    int vistas = 0;
    EXPECT_TRUE(ForEachTranslatedRow(*c, "SELECT Codigo FROM CLIENTE", {}, [&](const TSqlTypedRow&) {
        return ++vistas < 2;
    }));
    EXPECT_EQ(vistas, 2);
    QString error;
    EXPECT_FALSE(ForEachTranslatedRow(*c, "SELECT Inventado FROM CLIENTE", {}, [](const TSqlTypedRow&) { return true; },
                                      &error));
    EXPECT_TRUE(error.startsWith("El nombre de columna")) << qPrintable(error);
}

// Two reads in turn give what each gives read alone, one after the other: the same rows, the
// step between them only after the first succeeded, the first's failure (at its preparing or at
// its run) stopping the second, the second's failure after the first's rows, each worded as the
// read alone words it. Answers of thousands of rows (more than a socket holds), a statement run
// from inside the first's rows, a first read stopped early; outside a transaction and inside one,
// which goes on after a failed read; the connection usable after every case. On PostgreSQL,
// outside a transaction, two kept reads go to the server in one exchange.
TEST_P(SqlConnectionTest, TwoReadsInTurnGiveWhatEachGivesAlone)
{
    CreateClientes();
    ASSERT_TRUE(c->BeginTransaction());
    for (int desde = 10; desde < 3010; desde += 500) {
        QStringList filas;
        for (int i = desde; i < desde + 500; ++i)
            filas << QStringLiteral("(%1, 'N%1', %2, '%3')").arg(i).arg(i % 97).arg(QString(200, QChar('a' + i % 26)));
        ASSERT_TRUE(c->Execute("INSERT INTO CLIENTE (Codigo, Nombre, Importe, Notas) VALUES " + filas.join(',')).ok);
    }
    ASSERT_TRUE(c->Commit());
    const QString todas = QStringLiteral("SELECT Codigo, Nombre, Fecha, Importe, Notas FROM CLIENTE WHERE Codigo >= ?");
    const QString otras = QStringLiteral("SELECT Codigo, Fecha, Notas FROM CLIENTE WHERE Importe < ? ORDER BY Codigo");
    const QString sinValores = QStringLiteral("SELECT Codigo, Nombre FROM CLIENTE ORDER BY Nombre");
    const QString inventada = QStringLiteral("SELECT Inventado FROM CLIENTE WHERE Codigo > ?");
    // PostgreSQL fails it as it runs (a division by zero); SQLite answers a null.
    const QString entreCero = QStringLiteral("SELECT Codigo, 10 / (Codigo - ?) AS Cociente FROM CLIENTE WHERE Codigo >= ?");
    const struct {
        const char* nombre;
        QString primera;
        QVariantList v1;
        QString segunda;
        QVariantList v2;
        int pararEn = 0;         // the first's rows stopped after so many
        bool otraDentro = false; // a statement run from inside the first's rows
    } casos[] = {
        {"both right", todas, {1}, otras, {50}},
        {"a second without values", todas, {3000}, sinValores, {}},
        {"a first without values", sinValores, {}, todas, {5}},
        {"the first stopped early", todas, {1}, otras, {20}, 2},
        {"a statement from the first's rows", todas, {1}, otras, {30}, 0, true},
        {"the first fails at its preparing", inventada, {0}, otras, {50}},
        {"the first fails as it runs", entreCero, {3, 1}, otras, {50}},
        {"the second fails at its preparing", todas, {1}, inventada, {0}},
        {"the second fails as it runs", todas, {1}, entreCero, {3, 1}},
    };
    struct TLectura {
        bool ok = false;
        QString error;
        QStringList primeras, segundas;
        int entre = 0; // where among the rows the step between came
        bool operator==(const TLectura&) const = default;
    };
    const auto texto = [](const TSqlTypedRow& f) {
        QStringList v;
        for (int i = 0; i < f.ColumnCount(); ++i)
            v << f.Column(i).name + '=' + (f.IsNull(i) ? QStringLiteral("<null>") : f.Value(i).toString());
        return v.join('|');
    };
    const auto leer = [&](const auto& caso, bool juntas) {
        TLectura l;
        l.entre = -1;
        const std::function<bool(const TSqlTypedRow&)> primera = [&](const TSqlTypedRow& f) {
            l.primeras << texto(f);
            if (caso.otraDentro && l.primeras.size() % 500 == 1)
                EXPECT_EQ(c->Execute("SELECT COUNT(*) FROM CLIENTE WHERE Codigo < ?", {10}).rows.value(0).value(0).toInt(), 4);
            return caso.pararEn == 0 || l.primeras.size() < caso.pararEn;
        };
        const std::function<bool(const TSqlTypedRow&)> segunda = [&](const TSqlTypedRow& f) {
            l.segundas << texto(f);
            return true;
        };
        const auto entre = [&] { l.entre = int(l.primeras.size()); };
        if (juntas) {
            l.ok = ForEachTranslatedRowOfTwo(*c, {caso.primera, caso.v1, primera}, entre, {caso.segunda, caso.v2, segunda},
                                             &l.error);
        } else {
            l.ok = ForEachTranslatedRow(*c, caso.primera, caso.v1, primera, &l.error);
            if (l.ok) {
                entre();
                l.ok = ForEachTranslatedRow(*c, caso.segunda, caso.v2, segunda, &l.error);
            }
        }
        // The driver names each statement it prepares anew, and a failure quotes the name.
        l.error.replace(QRegularExpression(QStringLiteral("qpsqlpstmt_\\w+")), QStringLiteral("qpsqlpstmt"));
        return l;
    };
    for (const bool enTransaccion : {false, true}) {
        SCOPED_TRACE(enTransaccion ? "inside a transaction" : "outside a transaction");
        if (enTransaccion) {
            ASSERT_TRUE(c->BeginTransaction());
            ASSERT_TRUE(c->Execute("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (?, 'Marca')", {5000}).ok);
        }
        for (const auto& caso : casos) {
            SCOPED_TRACE(caso.nombre);
            // The pair first, so that it prepares its statements itself, then kept.
            for (int vez = 0; vez < 2; ++vez) {
                const TLectura juntas = leer(caso, true);
                const TLectura solas = leer(caso, false);
                EXPECT_EQ(juntas.ok, solas.ok) << vez;
                EXPECT_EQ(juntas.error, solas.error) << vez;
                EXPECT_EQ(juntas.primeras.size(), solas.primeras.size()) << vez;
                EXPECT_EQ(juntas.segundas.size(), solas.segundas.size()) << vez;
                EXPECT_TRUE(juntas == solas) << vez;
                EXPECT_EQ(c->Execute("SELECT COUNT(*) FROM CLIENTE WHERE Codigo >= ?", {10}).rows.value(0).value(0).toInt(),
                          enTransaccion ? 3001 : 3000);
            }
        }
        // What failing reads, kept or not, did to the connection.
        const TLectura bien = leer(casos[0], true);
        EXPECT_TRUE(bien.ok) << qPrintable(bien.error);
        EXPECT_EQ(bien.primeras.size(), 3004 + (enTransaccion ? 1 : 0));
        EXPECT_EQ(bien.entre, bien.primeras.size());
        if (Pg() && !enTransaccion) {
            const qint64 antes = c->Exchanges();
            const qint64 sentencias = c->StatementCount();
            EXPECT_TRUE(leer(casos[0], true).ok);
            EXPECT_EQ(c->Exchanges() - antes, 1);
            EXPECT_EQ(c->StatementCount() - sentencias, 2);
        }
        if (enTransaccion) {
            EXPECT_TRUE(c->InTransaction());
            ASSERT_TRUE(c->Commit()) << qPrintable(c->LastError());
            EXPECT_EQ(c->Execute("SELECT Nombre FROM CLIENTE WHERE Codigo = ?", {5000}).rows.value(0).value(0).toString(),
                      QStringLiteral("Marca"));
        }
    }
}

// What the connection is asked from inside the first of two reads in turn it answers as it does
// outside them: which databases exist, a function of another logical database that has lost it
// (put back there by the statement that names it), a read of that database.
TEST_P(SqlConnectionTest, TwoReadsInTurnLeaveTheConnectionWholeForTheFirstsRows)
{
    CreateClientes();
    const QString other = DatabaseName("XOQPAREJA");
    {
        TSqlConnection general;
        OpenOrCreate(general, other);
        CreateClientes(&general, "USUARIO");
        // A function of the layer's missing there: a statement that names that database puts it back.
        if (Pg())
            ASSERT_TRUE(general.ExecuteNative("DROP FUNCTION " + TSqlTranslator::SchemaName(other) + ".fntelvan_gettoken").ok)
                << qPrintable(general.LastError());
    }
    const QString primera = QStringLiteral("SELECT Codigo FROM CLIENTE WHERE Codigo >= ? ORDER BY Codigo");
    const QString segunda = QStringLiteral("SELECT Codigo FROM CLIENTE WHERE Codigo < ? ORDER BY Codigo");
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        int filas = 0, segundas = 0;
        bool existe = false, existeMain = false;
        int otras = -1;
        const std::function<bool(const TSqlTypedRow&)> fila = [&](const TSqlTypedRow&) {
            if (filas++ == 0) {
                existe = c->DatabaseExists(other);
                existeMain = c->DatabaseExists(m_main);
                const TSqlResult r = c->Execute("SELECT " + other + ".dbo.fnTelvan_GetToken(0, 'ADMIN|PC1', '|')");
                EXPECT_TRUE(r.ok) << qPrintable(r.error);
                EXPECT_EQ(r.rows.value(0).value(0).toString(), QStringLiteral("ADMIN"));
                otras = c->Execute("SELECT COUNT(*) FROM " + other + ".dbo.USUARIO").rows.value(0).value(0).toInt();
            }
            return true;
        };
        const std::function<bool(const TSqlTypedRow&)> otra = [&](const TSqlTypedRow&) {
            ++segundas;
            return true;
        };
        QString error;
        EXPECT_TRUE(ForEachTranslatedRowOfTwo(*c, {primera, {1}, fila}, {}, {segunda, {100}, otra}, &error))
            << qPrintable(error);
        EXPECT_EQ(filas, 4);
        EXPECT_EQ(segundas, 4);
        EXPECT_TRUE(existe);
        EXPECT_TRUE(existeMain);
        EXPECT_EQ(otras, 4);
        EXPECT_EQ(Value("SELECT COUNT(*) FROM CLIENTE").toInt(), 4);
    }
}

// A read taken for a dataset gives exactly what Execute gives: the same columns (names and
// types, computed ones typed by their values, a column of nulls only as text, and the columns of
// an answer with no rows), the same values; and fails as Execute fails, in the same words and
// category, a text of several statements included (SQLite would run only its first).
TEST_P(SqlConnectionTest, ReadForADataSetGivesWhatExecuteGives)
{
    CreateClientes();
    const struct {
        const char* sql;
        QVariantList valores;
    } casos[] = {
        {"SELECT * FROM CLIENTE ORDER BY Codigo", {}},
        {"SELECT Codigo, Fecha, Importe * 2 AS Doble, Notas, NULL AS Nada "
         "FROM CLIENTE WHERE Codigo >= ? ORDER BY Fecha, Codigo",
         {2}},
        {"SELECT Nombre, Importe * 2 AS Doble FROM CLIENTE WHERE Codigo > ?", {10}},
        {"SELECT COUNT(*) AS Cuantos, SUM(Importe) AS Total FROM CLIENTE", {}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.sql);
        const TSqlResult esperado = c->Execute(caso.sql, caso.valores);
        ASSERT_TRUE(esperado.ok) << qPrintable(esperado.error);
        const TSqlResult leido = ExecuteRead(*c, caso.sql, caso.valores);
        ASSERT_TRUE(leido.ok) << qPrintable(leido.error);
        ASSERT_EQ(leido.columns.size(), esperado.columns.size());
        for (int i = 0; i < leido.columns.size(); ++i) {
            EXPECT_EQ(leido.columns[i].name, esperado.columns[i].name) << i;
            EXPECT_EQ(leido.columns[i].type, esperado.columns[i].type) << i;
        }
        ASSERT_EQ(leido.rows.size(), esperado.rows.size());
        for (int r = 0; r < leido.rows.size(); ++r)
            for (int i = 0; i < leido.rows[r].size(); ++i) {
                const QVariant& v = leido.rows[r][i];
                const QVariant& e = esperado.rows[r][i];
                EXPECT_EQ(v.typeId(), e.typeId()) << r << "," << i;
                EXPECT_EQ(v.isNull(), e.isNull()) << r << "," << i;
                EXPECT_EQ(v, e) << r << "," << i;
            }
    }
    for (const char* sql : {"SELECT Inventado FROM CLIENTE", "SELECT Codigo FROM CLIENTE; DELETE FROM CLIENTE"}) {
        SCOPED_TRACE(sql);
        // PostgreSQL runs a text of several statements whole, through Execute alike.
        if (c->Engine() == TSqlEngine::PostgreSQL && QByteArray(sql).contains(';'))
            continue;
        const TSqlResult esperado = c->Execute(sql);
        const TSqlResult leido = ExecuteRead(*c, sql, {});
        EXPECT_FALSE(leido.ok);
        EXPECT_EQ(leido.ok, esperado.ok);
        EXPECT_EQ(leido.error, esperado.error);
        EXPECT_EQ(leido.category, esperado.category);
    }
    EXPECT_EQ(Value("SELECT COUNT(*) FROM CLIENTE").toInt(), 4);
}

// A table of a whole-number key "Id" and one more column.
// A table keyed by an int Id, with these columns (name and type) after it.
void CrearTablaConId(TSqlConnection& c, const char* Tabla, std::initializer_list<std::pair<const char*, const char*>> Columnas)
{
    TSqlTableDefinition t;
    t.name = Tabla;
    t.columns = {TSqlColumnInfo::FromText("Id", "int")};
    for (const auto& [columna, tipo] : Columnas)
        t.columns << TSqlColumnInfo::FromText(columna, tipo);
    t.primaryKey = {"Id"};
    QString error;
    ASSERT_TRUE(c.Catalogue().CreateTable(t, &error)) << qPrintable(error);
}

void CrearTablaConId(TSqlConnection& c, const char* Tabla, const char* Columna, const char* Tipo)
{
    CrearTablaConId(c, Tabla, {{Columna, Tipo}});
}

// Values bound to a statement run again and again (as a posting runs its inserts and reads) are
// stored and read back as they were bound, on both engines: a null text and an empty one, a text
// beyond ASCII, whole numbers of 32 and 64 bits, doubles to the last bit, a truth value, byte
// arrays (a null one is NULL), and a null in each typed column, read typed as the column.
TEST_P(SqlConnectionTest, KeptStatementsStoreAndReadEachValueAsBound)
{
    CrearTablaConId(*c, "VALORES",
                    {{"Texto", "varchar(40)"}, {"Entero", "int"}, {"Grande", "bigint"}, {"Doble", "float"},
                     {"Datos", "image"}, {"Fecha", "datetime"}});
    const QStringList columnas = {"Texto", "Entero", "Grande", "Doble", "Datos", "Fecha"};
    const QByteArray bytes("\0\x01\xfe\xff", 4);
    struct TCaso {
        const char* nombre;
        int columna; // in `columnas`
        QVariant valor;
        QVariant leido; // invalid: read back as a null of the column's type
    } casos[] = {
        {"null text", 0, QString(), {}},
        {"empty text", 0, QString(""), QString("")},
        {"text beyond ASCII", 0, QString::fromUtf8("Ñandú € \xF0\x9F\x98\x80 ü"), QString::fromUtf8("Ñandú € \xF0\x9F\x98\x80 ü")},
        {"whole number", 1, 42, 42},
        {"negative whole number", 1, -2147483647 - 1, -2147483647 - 1},
        {"truth value", 1, true, 1},
        {"null whole number", 1, QVariant(QMetaType(QMetaType::Int)), {}},
        {"null of no type", 1, QVariant(), {}},
        {"64-bit number", 2, qlonglong(1) << 40 | 3, qlonglong(1) << 40 | 3},
        {"negative 64-bit number", 2, -(qlonglong(1) << 53) - 1, -(qlonglong(1) << 53) - 1},
        {"null 64-bit number", 2, QVariant(QMetaType(QMetaType::LongLong)), {}},
        {"double", 3, 0.1 + 0.2, 0.1 + 0.2},
        {"tiny double", 3, -1.5e-300, -1.5e-300},
        {"null double", 3, QVariant(QMetaType(QMetaType::Double)), {}},
        {"bytes", 4, bytes, bytes},
        {"null bytes", 4, QByteArray(), {}},
        {"date and time", 5, QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58)), QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58))},
        {"null date and time", 5, QDateTime(), {}},
    };
    const QString insert = "INSERT INTO VALORES (Id, Texto, Entero, Grande, Doble, Datos, Fecha) VALUES (?, ?, ?, ?, ?, ?, ?)";
    const QString lectura = "SELECT Texto, Entero, Grande, Doble, Datos, Fecha FROM VALORES WHERE Id = ?";
    const QMetaType::Type tipos[] = {QMetaType::QString, QMetaType::Int,        QMetaType::LongLong,
                                     QMetaType::Double,  QMetaType::QByteArray, QMetaType::QDateTime};
    for (int id = 0; id < int(std::size(casos)); ++id) {
        const TCaso& caso = casos[id];
        SCOPED_TRACE(caso.nombre);
        QVariantList valores = {id, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()};
        valores[caso.columna + 1] = caso.valor;
        const TSqlResult escrito = c->Execute(insert, valores);
        ASSERT_TRUE(escrito.ok) << qPrintable(escrito.error);
        EXPECT_EQ(escrito.rowsAffected, 1);
        const TSqlResult r = c->Execute(lectura, {id});
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
        ASSERT_EQ(r.rows.size(), 1);
        ASSERT_EQ(r.columns.size(), columnas.size());
        for (int i = 0; i < columnas.size(); ++i) {
            EXPECT_EQ(r.columns[i].name, columnas[i]);
            EXPECT_EQ(r.columns[i].type, tipos[i]) << i;
            const QVariant& v = r.rows[0][i];
            const QVariant esperado = i == caso.columna ? caso.leido : QVariant();
            // PostgreSQL's driver gives a bigint that is not negative as an unsigned number.
            const bool sinSigno = Pg() && tipos[i] == QMetaType::LongLong && !v.isNull() && v.toLongLong() >= 0;
            EXPECT_EQ(v.typeId(), sinSigno ? int(QMetaType::ULongLong) : int(tipos[i])) << i;
            EXPECT_EQ(v.isNull(), !esperado.isValid()) << i;
            if (esperado.isValid()) {
                EXPECT_EQ(v, esperado) << i;
            }
            if (esperado.typeId() == QMetaType::QString) {
                EXPECT_FALSE(v.toString().isNull()) << i;
            }
        }
        const QString nulo = QStringLiteral("SELECT COUNT(*) FROM VALORES WHERE Id = ? AND %1 IS NULL").arg(columnas[caso.columna]);
        EXPECT_EQ(Value(nulo, {id}).toInt(), caso.leido.isValid() ? 0 : 1);
    }
    // An empty byte array is no NULL.
    const int vacio = int(std::size(casos));
    ASSERT_TRUE(c->Execute(insert, {vacio, QVariant(), QVariant(), QVariant(), QVariant(), QByteArray(""), QVariant()}).ok);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM VALORES WHERE Id = ? AND Datos IS NULL", {vacio}).toInt(), 0);
    EXPECT_TRUE(Value("SELECT Datos FROM VALORES WHERE Id = ?", {vacio}).toByteArray().isEmpty());
    // A computed column takes the type of its values; one of dates is a date-time.
    const TSqlResult calculado =
        c->Execute("SELECT Entero + 1 AS Siguiente, DATEADD(day, 1, Fecha) AS Manana FROM VALORES WHERE Id = ?", {16});
    ASSERT_TRUE(calculado.ok) << qPrintable(calculado.error);
    ASSERT_EQ(calculado.rows.size(), 1);
    EXPECT_EQ(calculado.columns[0].name, "Siguiente");
    EXPECT_EQ(calculado.columns[1].name, "Manana");
    EXPECT_EQ(calculado.columns[1].type, QMetaType::QDateTime);
    EXPECT_EQ(calculado.rows[0][1].toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(23, 59, 58)));
}

// The roads a value is bound by: a statement run again (Execute), a pass over rows
// (ExecuteForRows writing, ForEachRow reading), and none, the value written in the text itself.
enum TCamino { Ejecutar, Pasada, Literal };

// How many rows a read of one count finds, the values bound by Execute or by ForEachRow.
int Contar(TSqlConnection& c, TCamino camino, const QString& sql, const QVariantList& valores)
{
    if (camino == Ejecutar) {
        const TSqlResult r = c.Execute(sql, valores);
        EXPECT_TRUE(r.ok && r.rows.size() == 1) << qPrintable(r.error);
        return r.rows.isEmpty() ? -1 : r.rows[0][0].toInt();
    }
    int n = -1;
    EXPECT_TRUE(c.ForEachRow(sql, valores, [&](const TSqlRow& fila) {
        n = int(fila.Int(0));
        return true;
    })) << qPrintable(c.LastError());
    return n;
}

// Inserts one row by the road given: its values bound by Execute, by a pass over rows, or
// written in the text (`literales`, the values as the statement's text spells them).
void Insertar(TSqlConnection& c, TCamino camino, const QString& tabla, const QStringList& columnas,
              const QVariantList& valores, const QStringList& literales)
{
    const QString inicio = QStringLiteral("INSERT INTO %1 (%2) VALUES (").arg(tabla, columnas.join(", "));
    if (camino == Literal) {
        const TSqlResult r = c.Execute(inicio + literales.join(", ") + ")");
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
        return;
    }
    QStringList marcas;
    for (int i = 0; i < columnas.size(); ++i)
        marcas << "?";
    const QString sql = inicio + marcas.join(", ") + ")";
    if (camino == Ejecutar) {
        const TSqlResult r = c.Execute(sql, valores);
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
        return;
    }
    ASSERT_TRUE(c.BeginTransaction());
    ASSERT_TRUE(c.ExecuteForRows(sql, int(valores.size()), 1, [&](int, QVariant* v) {
        for (int i = 0; i < valores.size(); ++i)
            v[i] = valores[i];
    })) << qPrintable(c.LastError());
    ASSERT_TRUE(c.Commit());
}

// A text stores the same bytes whether it is bound by Execute, by a pass over rows or written in
// the statement's own text (which the engine reads itself), and each bound road finds all three
// rows by it: plain ASCII short and long (beyond any small buffer), beyond ASCII, empty, NULL; a
// plain text also by its other case.
TEST_P(SqlConnectionTest, BoundTextsStoreAndFindTheBytesTheirLiteralStores)
{
    CrearTablaConId(*c, "TEXTOS", {{"Caso", "int"}, {"Texto", "varchar(300)"}});
    const QVariant nulo = QVariant(QMetaType(QMetaType::QString));
    const QVariantList textos = {QStringLiteral("ABC-123/x y_z"),
                                 QString(127, u'a'),
                                 QString(128, u'B'),
                                 QString(260, u'c'),
                                 QString::fromUtf8("Ñandú € \xF0\x9F\x98\x80 ü"),
                                 QStringLiteral("caf") + QChar(0x00E9),
                                 QString(""),
                                 nulo};
    const QString bytes = Pg() ? "SELECT Id, encode(convert_to(Texto, 'UTF8'), 'hex'), Texto IS NULL FROM TEXTOS "
                                 "WHERE Caso = %1 ORDER BY Id"
                               : "SELECT Id, lower(hex(Texto)), Texto IS NULL FROM TEXTOS WHERE Caso = %1 ORDER BY Id";
    for (int k = 0; k < textos.size(); ++k) {
        const QVariant& t = textos[k];
        const QString texto = t.toString();
        SCOPED_TRACE(qPrintable(QStringLiteral("case %1: %2").arg(k).arg(texto.left(20))));
        const QString literal = t.isNull() ? QStringLiteral("NULL") : "'" + texto + "'";
        for (TCamino camino : {Ejecutar, Pasada, Literal})
            Insertar(*c, camino, "TEXTOS", {"Id", "Caso", "Texto"}, {k * 3 + camino, k, t},
                     {QString::number(k * 3 + camino), QString::number(k), literal});
        const TSqlResult r = c->ExecuteNative(bytes.arg(k));
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
        ASSERT_EQ(r.rows.size(), 3);
        for (const auto& fila : r.rows) {
            EXPECT_EQ(fila[2].toBool(), t.isNull()) << fila[0].toInt();
            if (!t.isNull()) {
                EXPECT_EQ(fila[1].toString(), QString::fromLatin1(texto.toUtf8().toHex())) << fila[0].toInt();
            }
        }
        for (TCamino camino : {Ejecutar, Pasada}) {
            SCOPED_TRACE(camino == Ejecutar ? "Execute" : "ForEachRow");
            const QString sql = "SELECT COUNT(*) FROM TEXTOS WHERE Caso = ? AND Texto = ?";
            EXPECT_EQ(Contar(*c, camino, sql, {k, t}), t.isNull() ? 0 : 3);
            EXPECT_EQ(Contar(*c, camino, "SELECT COUNT(*) FROM TEXTOS WHERE Caso = ? AND Texto IS NULL", {k}),
                      t.isNull() ? 3 : 0);
            const bool ascii = std::all_of(texto.begin(), texto.end(), [](QChar ch) { return ch.unicode() < 0x80; });
            if (ascii && !texto.isEmpty()) {
                EXPECT_EQ(Contar(*c, camino, sql, {k, texto.toUpper()}), 3);
                EXPECT_EQ(Contar(*c, camino, sql, {k, texto.toLower()}), 3);
            }
        }
    }
}

// A date, a time, a date-time, or a text in any form the engines read as a date-time, bound by
// Execute or by a pass over rows, compares with stored date-times as the instant it names,
// whichever side of the comparison it stands on; and a date-time bound by either road stores
// what its literal stores.
TEST_P(SqlConnectionTest, BoundDatesCompareAsTheInstantTheyNameOnEitherSide)
{
    CrearTablaConId(*c, "FECHAS", {{"Fecha", "datetime"}});
    const QDateTime dia(QDate(2024, 2, 29), QTime(23, 59, 58));
    const QDateTime medianoche(dia.date(), QTime(0, 0));
    const QDateTime hora(QDate(1899, 12, 30), QTime(7, 8, 9));
    // Stored, each by one road: the second before, the instant itself, the second after, its
    // midnight (a date alone) and a time alone.
    const QList<QDateTime> guardadas = {dia.addSecs(-1), dia, dia.addSecs(1), medianoche, hora};
    Insertar(*c, Ejecutar, "FECHAS", {"Id", "Fecha"}, {1, guardadas[0]}, {});
    Insertar(*c, Pasada, "FECHAS", {"Id", "Fecha"}, {2, guardadas[1]}, {});
    Insertar(*c, Literal, "FECHAS", {"Id", "Fecha"}, {}, {"3", "'2024-02-29 23:59:59'"});
    Insertar(*c, Ejecutar, "FECHAS", {"Id", "Fecha"}, {4, dia.date()}, {});
    Insertar(*c, Pasada, "FECHAS", {"Id", "Fecha"}, {5, hora.time()}, {});
    for (TCamino camino : {Ejecutar, Pasada})
        Insertar(*c, camino, "FECHAS", {"Id", "Fecha"}, {10 + camino, dia}, {});
    Insertar(*c, Literal, "FECHAS", {"Id", "Fecha"}, {}, {"12", "'2024-02-29 23:59:58'"});
    const TSqlResult tres = c->Execute("SELECT Fecha FROM FECHAS WHERE Id >= 10 ORDER BY Id");
    ASSERT_TRUE(tres.ok && tres.rows.size() == 3) << qPrintable(tres.error);
    for (const auto& fila : tres.rows)
        EXPECT_EQ(fila[0].toDateTime(), dia);
    if (!Pg()) {
        const TSqlResult texto = c->ExecuteNative("SELECT COUNT(DISTINCT hex(Fecha)), MIN(typeof(Fecha)) FROM FECHAS WHERE Id >= 10");
        ASSERT_TRUE(texto.ok && texto.rows.size() == 1) << qPrintable(texto.error);
        EXPECT_EQ(texto.rows[0][0].toInt(), 1);
        EXPECT_EQ(texto.rows[0][1].toString(), "text");
    }
    ASSERT_TRUE(c->Execute("DELETE FROM FECHAS WHERE Id >= 10").ok);
    struct TCaso {
        QVariant valor;
        QDateTime instante;
    } casos[] = {
        {dia, dia},
        {QDateTime(dia.date(), QTime(23, 59, 58, 700)), dia},
        {dia.date(), medianoche},
        {hora.time(), hora},
        {QTime(7, 8, 9, 400), hora},
        {QStringLiteral("2024-02-29 23:59:58"), dia},
        {QStringLiteral("2024-02-29T23:59:58"), dia},
        {QStringLiteral("2024-02-29 23:59:58.000"), dia},
        {QStringLiteral("2024-02-29 23:59:57.5"), dia.addSecs(-1).addMSecs(500)},
        {QStringLiteral("2024-02-29"), medianoche},
        {QStringLiteral("20240229 23:59:58"), dia},
        {QStringLiteral("29/02/2024 23:59:58"), dia},
        {QStringLiteral("2024-02-29 23:59"), QDateTime(dia.date(), QTime(23, 59))},
        {QStringLiteral("1899-12-30 07:08:09"), hora},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(qPrintable(caso.valor.toString()));
        int iguales = 0, antes = 0, despues = 0;
        for (const QDateTime& g : guardadas) {
            iguales += g == caso.instante;
            antes += g < caso.instante;
            despues += g > caso.instante;
        }
        for (TCamino camino : {Ejecutar, Pasada}) {
            SCOPED_TRACE(camino == Ejecutar ? "Execute" : "ForEachRow");
            EXPECT_EQ(Contar(*c, camino, "SELECT COUNT(*) FROM FECHAS WHERE Fecha = ?", {caso.valor}), iguales);
            EXPECT_EQ(Contar(*c, camino, "SELECT COUNT(*) FROM FECHAS WHERE ? = Fecha", {caso.valor}), iguales);
            EXPECT_EQ(Contar(*c, camino, "SELECT COUNT(*) FROM FECHAS WHERE Fecha < ?", {caso.valor}), antes);
            EXPECT_EQ(Contar(*c, camino, "SELECT COUNT(*) FROM FECHAS WHERE ? > Fecha", {caso.valor}), antes);
            EXPECT_EQ(Contar(*c, camino, "SELECT COUNT(*) FROM FECHAS WHERE Fecha > ?", {caso.valor}), despues);
            EXPECT_EQ(Contar(*c, camino, "SELECT COUNT(*) FROM FECHAS WHERE ? < Fecha", {caso.valor}), despues);
        }
    }
}

// PostgreSQL: a kept read (one with values) answers every type of the server as a plain read
// does, which Qt's driver reads: the same column type, the same value's type, null or not and
// value, a date-time's zone, a double to the bit.
TEST_P(SqlConnectionTest, KeptReadsAnswerEachTypeAsPlainReads)
{
    if (!Pg())
        return; // the server's own types
    const char* expresiones[] = {
        "TIMESTAMP '2024-02-29 23:59:58'", "TIMESTAMP '2024-02-29 23:59:58.123'",
        "TIMESTAMPTZ '2024-02-29 23:59:58.5+02'", "CAST(NULL AS timestamp)", "DATE '2024-02-29'",
        "CAST(NULL AS date)", "TIME '23:59:58.25'", "TIMETZ '10:00:00+02'", "true", "false",
        "CAST(NULL AS boolean)", "CAST(12 AS smallint)", "CAST(-7 AS int)", "CAST(NULL AS int)",
        "CAST(9223372036854775807 AS bigint)", "CAST(-9223372036854775808 AS bigint)", "CAST(0 AS bigint)",
        "CAST(NULL AS bigint)", "CAST(4000000000 AS oid)", "CAST(0.1 AS real)", "CAST(0.1 AS float8) + 0.2",
        "CAST(-0.0 AS float8)", "CAST(5e-324 AS float8)", "CAST('Infinity' AS float8)", "CAST('-Infinity' AS float8)",
        "CAST('NaN' AS float8)", "CAST('NaN' AS numeric)", "CAST(123.4500 AS numeric(10, 4))",
        "CAST(12345678901234567890.12345 AS numeric)", "CAST(NULL AS numeric)", "CAST('\\x00ff41' AS bytea)",
        "CAST('' AS bytea)", "CAST(NULL AS bytea)", "CAST('Ñandú € 😀' AS text)", "CAST('' AS text)",
        "CAST(NULL AS text)", "CAST('Abc' AS citext)", "CAST('x' AS varchar(3))", "INTERVAL '1 day 02:00'",
        "CAST('a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11' AS uuid)",
    };
    for (const char* e : expresiones) {
        SCOPED_TRACE(e);
        const TSqlResult plana = c->ExecuteNative(QStringLiteral("SELECT %1 AS v").arg(QString::fromUtf8(e)));
        const TSqlResult guardada = c->ExecuteNative(QStringLiteral("SELECT %1 AS v WHERE 1 = ?").arg(QString::fromUtf8(e)), {1});
        ASSERT_TRUE(plana.ok) << qPrintable(plana.error);
        ASSERT_TRUE(guardada.ok) << qPrintable(guardada.error);
        ASSERT_EQ(plana.rows.size(), 1);
        ASSERT_EQ(guardada.rows.size(), 1);
        EXPECT_EQ(guardada.columns[0].name, plana.columns[0].name);
        EXPECT_EQ(guardada.columns[0].type, plana.columns[0].type);
        const QVariant& a = plana.rows[0][0];
        const QVariant& b = guardada.rows[0][0];
        EXPECT_EQ(b.typeId(), a.typeId());
        EXPECT_EQ(b.isNull(), a.isNull());
        if (a.typeId() == QMetaType::Double) {
            const double x = a.toDouble(), y = b.toDouble();
            EXPECT_EQ(std::memcmp(&x, &y, sizeof x), 0) << x << " " << y;
        } else {
            EXPECT_EQ(b, a);
        }
        if (a.typeId() == QMetaType::QDateTime) {
            EXPECT_EQ(b.toDateTime().timeSpec(), a.toDateTime().timeSpec());
            EXPECT_EQ(b.toDateTime().offsetFromUtc(), a.toDateTime().offsetFromUtc());
        }
    }
}

// A read without values is kept from its second run on: that run, its preparing with it, costs
// the exchanges of any later one, and every run answers alike; one that fails fails alike each time.
TEST_P(SqlConnectionTest, AReadWithoutValuesKeptAtItsSecondRunCostsNoExchangeMore)
{
    const QString lectura = QStringLiteral("SELECT 1 AS v UNION ALL SELECT 2 ORDER BY 1");
    QList<qint64> idas;
    QList<int> tipos;
    for (int vez = 0; vez < 3; ++vez) {
        SCOPED_TRACE(vez);
        const qint64 antes = c->Exchanges();
        const TSqlResult r = c->ExecuteNative(lectura);
        idas << c->Exchanges() - antes;
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
        ASSERT_EQ(r.rows.size(), 2);
        EXPECT_EQ(r.columns[0].name, "v");
        EXPECT_EQ(r.rows[0][0].toInt(), 1);
        EXPECT_EQ(r.rows[1][0].toInt(), 2);
        tipos << r.rows[0][0].typeId() << int(r.columns[0].type);
    }
    EXPECT_EQ(tipos.mid(2, 2), tipos.mid(0, 2));
    EXPECT_EQ(tipos.mid(4, 2), tipos.mid(0, 2));
    // (The first run also reads the connection's spellings once.)
    EXPECT_LE(idas[1], idas[0]);
    EXPECT_EQ(idas[1], idas[2]);
    if (!Pg())
        return;
    ASSERT_TRUE(c->ExecuteNative("CREATE FUNCTION tv_prueba_falla() RETURNS int AS $$ BEGIN RAISE EXCEPTION "
                                 "'no va'; END $$ LANGUAGE plpgsql")
                    .ok);
    QStringList errores;
    for (int vez = 0; vez < 3; ++vez) {
        const TSqlResult r = c->ExecuteNative("SELECT tv_prueba_falla() AS v");
        EXPECT_FALSE(r.ok);
        errores << r.error;
    }
    EXPECT_TRUE(errores[0].contains("no va")) << qPrintable(errores[0]);
    EXPECT_EQ(errores[1], errores[0]);
    EXPECT_EQ(errores[2], errores[0]);
    const TSqlResult sigue = c->ExecuteNative(lectura);
    ASSERT_TRUE(sigue.ok) << qPrintable(sigue.error);
    EXPECT_EQ(sigue.rows.size(), 2);
}

// PostgreSQL: a kept write stores every value as the server reads it from the driver's statement,
// whatever the column's type: a double in a whole number column rounded, -0 as 0, whole numbers
// and doubles in text columns, date-times in UTC, NULL for null values. A value the column's
// type cannot read fails with its code in a transaction, which goes on and commits.
TEST_P(SqlConnectionTest, KeptWritesStoreEachValueAsTheServerReadsTheDriversOwn)
{
    if (!Pg())
        return; // the server's own types
    ASSERT_TRUE(c->ExecuteNative("CREATE TABLE tv_valores (id int PRIMARY KEY, i2 smallint, i4 int, i8 bigint, "
                                 "nu numeric, f8 float8, f4 real, tx text, ci citext, vc varchar(30), by bytea, "
                                 "ts timestamp(0), tz timestamptz, dt date)")
                    .ok);
    const QString cienCeros = QStringLiteral("-0.") + QString(299, u'0') + QStringLiteral("15");
    struct TCaso {
        const char* columna;
        QVariant valor;
        const char* leido; // null: NULL
    } casos[] = {
        {"i2", 42, "42"},
        {"i4", 12.5, "13"},
        {"i4", -0.0, "0"},
        {"i4", QString("77"), "77"},
        {"i4", QVariant(), nullptr},
        {"i4", QVariant(QMetaType(QMetaType::Int)), nullptr},
        {"i8", -(qlonglong(1) << 53) - 1, "-9007199254740993"},
        {"i8", 1e15, "1000000000000000"},
        {"i8", 2147483648.0, "2147483648"},
        {"nu", 0.1 + 0.2, "0.30000000000000004"},
        {"nu", 1e20, "100000000000000000000"},
        {"nu", std::numeric_limits<qlonglong>::max(), "9223372036854775807"},
        {"nu", std::numeric_limits<qulonglong>::max(), "18446744073709551615"},
        {"nu", 7u, "7"},
        {"f8", 0.1 + 0.2, "0.30000000000000004"},
        {"f8", -0.0, "0"},
        {"f8", 5e-324, "5e-324"},
        {"f8", std::numeric_limits<double>::infinity(), "Infinity"},
        {"f8", std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {"f8", qlonglong(1) << 60, "1.152921504606847e+18"},
        {"f4", 0.1, "0.1"},
        {"f4", 16777217, "1.6777216e+07"},
        {"tx", 42, "42"},
        {"tx", 0.5, "0.5"},
        {"tx", QString::fromUtf8("O'Brien \\ ñ 😀"), "O'Brien \\ ñ 😀"},
        {"tx", QString(), nullptr},
        {"tx", QString(""), ""},
        {"ci", 7, "7"},
        {"vc", qlonglong(5), "5"},
        {"by", QByteArray("\0\x01\xfe\xff", 4), "\\000\\001\\376\\377"},
        {"by", QByteArray(), nullptr},
        {"by", QByteArray(""), ""},
        {"by", QString("\\x41"), "A"},
        {"ts", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 600)), "2024-02-29 23:59:58"},
        {"ts", QDate(2024, 2, 29), "2024-02-29 00:00:00"},
        {"ts", QString("2024-03-01 10:11:12"), "2024-03-01 10:11:12"},
        {"ts", QDateTime(), nullptr},
        {"tz", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58)), "2024-02-29 23:59:58+00"},
        {"dt", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58)), "2024-02-29"},
    };
    for (int id = 0; id < int(std::size(casos)); ++id) {
        const TCaso& caso = casos[id];
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(caso.columna).arg(id).toStdString());
        const QString insert = QStringLiteral("INSERT INTO tv_valores (id, %1) VALUES (?, ?)").arg(caso.columna);
        const TSqlResult escrito = c->ExecuteNative(insert, {id, caso.valor});
        ASSERT_TRUE(escrito.ok) << qPrintable(escrito.error);
        EXPECT_EQ(escrito.rowsAffected, 1);
        const TSqlResult leido =
            c->ExecuteNative(QStringLiteral("SELECT CAST(%1 AS text) FROM tv_valores WHERE id = %2").arg(caso.columna).arg(id));
        ASSERT_TRUE(leido.ok) << qPrintable(leido.error);
        ASSERT_EQ(leido.rows.size(), 1);
        const QVariant v = leido.rows[0][0];
        EXPECT_EQ(v.isNull(), caso.leido == nullptr);
        if (caso.leido)
            EXPECT_EQ(v.toString(), caso.columna == QLatin1String("nu") && caso.valor.toDouble() < 0 ? cienCeros
                                                                                                      : QString::fromUtf8(caso.leido));
    }
    const QString insert = QStringLiteral("INSERT INTO tv_valores (id, i4) VALUES (?, ?)");
    ASSERT_TRUE(c->BeginTransaction());
    EXPECT_TRUE(c->ExecuteNative(insert, {1000, 1}).ok);
    const TSqlResult mal = c->ExecuteNative(insert, {1001, QString("abc")});
    EXPECT_FALSE(mal.ok);
    EXPECT_EQ(mal.nativeCode, "22P02");
    EXPECT_TRUE(mal.error.contains("abc")) << qPrintable(mal.error);
    EXPECT_TRUE(c->ExecuteNative(insert, {1002, 2}).ok);
    ASSERT_TRUE(c->Commit()) << qPrintable(c->LastError());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM tv_valores WHERE id >= 1000").toInt(), 2);
}

// A write run again answers the rows it changed, and one that fails after running (a key
// already there) fails alone with its category and the text callers test for, outside a
// transaction and inside one, which goes on and commits.
TEST_P(SqlConnectionTest, AKeptWriteAnswersItsRowsAndFailsAloneAfterRunning)
{
    CreateClientes();
    const QString insert = "INSERT INTO CLIENTE (Codigo, Nombre) VALUES (?, ?)";
    for (const bool transaccion : {false, true}) {
        SCOPED_TRACE(transaccion ? "in a transaction" : "alone");
        const int base = transaccion ? 200 : 100;
        if (transaccion)
            ASSERT_TRUE(c->BeginTransaction());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Exec(insert, {base + i, "n"}).rowsAffected, 1);
        const TSqlResult duplicado = c->Execute(insert, {base, "otro"});
        EXPECT_FALSE(duplicado.ok);
        EXPECT_TRUE(duplicado.error.contains("PRIMARY KEY")) << qPrintable(duplicado.error);
        EXPECT_EQ(duplicado.category, TSqlErrorCategory::DuplicateKey);
        EXPECT_FALSE(duplicado.nativeCode.isEmpty());
        // Worded as the same failure of a statement with its values in its text.
        const TSqlResult plano = c->Execute(QStringLiteral("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (%1, 'otro')").arg(base));
        EXPECT_EQ(plano.error, duplicado.error);
        EXPECT_EQ(plano.nativeCode, duplicado.nativeCode);
        EXPECT_EQ(Exec(insert, {base + 3, QString::fromUtf8("ñ")}).rowsAffected, 1);
        const QString update = "UPDATE CLIENTE SET Nombre = ? WHERE Codigo >= ? AND Codigo < ?";
        EXPECT_EQ(Exec(update, {"m", base, base + 10}).rowsAffected, 4);
        EXPECT_EQ(Exec(update, {"p", base + 2, base + 10}).rowsAffected, 2);
        const QString borrado = "DELETE FROM CLIENTE WHERE Codigo = ?";
        EXPECT_EQ(Exec(borrado, {base + 1}).rowsAffected, 1);
        EXPECT_EQ(Exec(borrado, {base + 1}).rowsAffected, 0);
        if (transaccion)
            ASSERT_TRUE(c->Commit()) << qPrintable(c->LastError());
        const TSqlResult filas =
            Exec("SELECT Codigo, Nombre FROM CLIENTE WHERE Codigo >= ? AND Codigo < ? ORDER BY Codigo", {base, base + 10});
        ASSERT_EQ(filas.rows.size(), 3);
        EXPECT_EQ(filas.rows[0][1].toString(), "m");
        EXPECT_EQ(filas.rows[1][1].toString(), "p");
        EXPECT_EQ(filas.rows[2][0].toInt(), base + 3);
    }
}

// Texts of every length up to past two blocks of eight bytes, each with a character beyond
// ASCII (two, three and four bytes of UTF-8) at every place, or none, and an empty text and a
// null, read for a dataset and streamed: the same values and nulls as a plain read.
TEST_P(SqlConnectionTest, TextsOfEveryLengthAndCharacterReadAsAPlainRead)
{
    CrearTablaConId(*c, "TEXTOS", "Texto", "varchar(40)");
    QVariantList textos = {QVariant(), QString("")};
    for (int largo = 1; largo <= 19; ++largo) {
        const QString ascii = QString("abcdefghijklmnopqrstuvwxyz").left(largo);
        textos << ascii;
        for (const QString& otro : {QString("ñ"), QString("€"), QString::fromUtf8("\xF0\x9F\x98\x80")})
            for (int en = 0; en < largo; ++en)
                textos << QString(ascii).replace(en, 1, otro);
    }
    ASSERT_TRUE(c->BeginTransaction());
    for (int i = 0; i < textos.size(); ++i)
        Exec("INSERT INTO TEXTOS (Id, Texto) VALUES (?, ?)", {i, textos[i]});
    ASSERT_TRUE(c->Commit());
    const QString sql = "SELECT Id, Texto FROM TEXTOS ORDER BY Id";
    const TSqlResult esperado = c->Execute(sql);
    ASSERT_TRUE(esperado.ok) << qPrintable(esperado.error);
    ASSERT_EQ(esperado.rows.size(), textos.size());
    const TSqlResult leido = ExecuteRead(*c, sql, {});
    ASSERT_TRUE(leido.ok) << qPrintable(leido.error);
    ASSERT_EQ(leido.rows.size(), textos.size());
    int fila = 0;
    ASSERT_TRUE(ForEachTranslatedRow(*c, sql, {}, [&](const TSqlTypedRow& f) {
        const QVariant& e = esperado.rows[fila][1];
        const QVariant& v = leido.rows[fila][1];
        SCOPED_TRACE(e.toString().toStdString());
        EXPECT_EQ(e.isNull(), textos[fila].isNull());
        EXPECT_EQ(e.toString(), textos[fila].toString());
        EXPECT_EQ(v, e);
        EXPECT_EQ(v.typeId(), e.typeId());
        EXPECT_EQ(v.isNull(), e.isNull());
        EXPECT_EQ(f.Value(1), e);
        EXPECT_EQ(f.Value(1).isNull(), e.isNull());
        EXPECT_EQ(f.Text(1), e.toString());
        ++fila;
        return true;
    }));
    EXPECT_EQ(fila, textos.size());
}

// The same answer: columns (names, and types where the streamed read names one), values and
// their types, row by row.
void EsperarIgual(const TSqlResult& leido, const TSqlResult& esperado)
{
    ASSERT_TRUE(leido.ok) << qPrintable(leido.error);
    ASSERT_EQ(leido.columns.size(), esperado.columns.size());
    for (int i = 0; i < leido.columns.size(); ++i) {
        EXPECT_EQ(leido.columns[i].name.toLower(), esperado.columns[i].name.toLower()) << i;
        if (leido.columns[i].type != QMetaType::UnknownType) {
            EXPECT_EQ(leido.columns[i].type, esperado.columns[i].type) << i;
        }
    }
    ASSERT_EQ(leido.rows.size(), esperado.rows.size());
    for (int r = 0; r < leido.rows.size(); ++r)
        for (int i = 0; i < leido.rows[r].size(); ++i) {
            EXPECT_EQ(leido.rows[r][i].typeId(), esperado.rows[r][i].typeId()) << r << "," << i;
            EXPECT_EQ(leido.rows[r][i].isNull(), esperado.rows[r][i].isNull()) << r << "," << i;
            EXPECT_EQ(leido.rows[r][i], esperado.rows[r][i]) << r << "," << i;
        }
}

// A read that names another logical database (on SQLite attached for it, streamed from the
// engine) gives what Execute gives, streamed or whole, outside a transaction and inside one
// (which has every database of the folder attached); one statement each.
TEST_P(SqlConnectionTest, ReadOfAnotherDatabaseGivesWhatExecuteGives)
{
    CreateClientes();
    const QString other = DatabaseName("XOQLECTURA");
    {
        TSqlConnection general;
        OpenOrCreate(general, other);
        CreateClientes(&general, "USUARIO");
        ASSERT_TRUE(general.Execute("UPDATE USUARIO SET Importe = NULL WHERE Codigo = 3").ok);
    }
    const QString casos[] = {
        "SELECT A.Codigo, A.Nombre, B.Fecha, B.Importe, B.Notas FROM CLIENTE A LEFT OUTER JOIN " + other +
            ".dbo.USUARIO B ON B.Codigo = A.Codigo + 1 ORDER BY A.Codigo",
        "SELECT * FROM " + other + ".dbo.USUARIO WHERE Codigo >= ? ORDER BY Codigo",
    };
    for (const bool transaccion : {false, true}) {
        if (transaccion) {
            ASSERT_TRUE(c->BeginTransaction()) << qPrintable(c->LastError());
        }
        for (const QString& sql : casos) {
            SCOPED_TRACE(qPrintable(sql));
            const QVariantList valores = sql.contains('?') ? QVariantList{2} : QVariantList{};
            const TSqlResult esperado = c->Execute(sql, valores);
            ASSERT_TRUE(esperado.ok) << qPrintable(esperado.error);
            ASSERT_FALSE(esperado.rows.isEmpty());
            qint64 antes = c->StatementCount();
            EsperarIgual(ExecuteRead(*c, sql, valores), esperado);
            EXPECT_EQ(c->StatementCount() - antes, 1);
            TSqlResult pasado;
            QString error;
            antes = c->StatementCount();
            ASSERT_TRUE(ForEachTranslatedRow(*c, sql, valores, [&](const TSqlTypedRow& f) {
                if (pasado.columns.isEmpty())
                    for (int i = 0; i < f.ColumnCount(); ++i)
                        pasado.columns << f.Column(i);
                QVector<QVariant> fila;
                for (int i = 0; i < f.ColumnCount(); ++i)
                    fila << f.Value(i);
                pasado.rows << fila;
                return true;
            }, &error)) << qPrintable(error);
            EXPECT_EQ(c->StatementCount() - antes, 1);
            EsperarIgual(pasado, esperado);
        }
        if (transaccion) {
            EXPECT_TRUE(c->Rollback());
        }
    }
}

// A streamed read gives every value as a plain read gives it, whichever way it is asked for (a
// number as a text, a text as a number, a null, a date, a number beyond an int, a decimal, an
// empty or accented text), also while each row runs the same read again; a failing read, alone
// or inside a transaction, is reported and leaves the connection and the transaction usable.
TEST_P(SqlConnectionTest, StreamedReadGivesEveryValueAsAPlainRead)
{
    TSqlTableDefinition t;
    t.name = "VALORES";
    t.columns = {TSqlColumnInfo::FromText("Id", "int"),          TSqlColumnInfo::FromText("Corto", "smallint"),
                 TSqlColumnInfo::FromText("Largo", "bigint"),    TSqlColumnInfo::FromText("Doble", "float"),
                 TSqlColumnInfo::FromText("Decimal", "decimal(14,4)"), TSqlColumnInfo::FromText("Texto", "varchar(20)"),
                 TSqlColumnInfo::FromText("Notas", "text"),      TSqlColumnInfo::FromText("Fecha", "datetime")};
    t.primaryKey = {"Id"};
    QString error;
    ASSERT_TRUE(c->Catalogue().CreateTable(t, &error)) << qPrintable(error);
    const QVariant nada;
    const QDateTime fecha(QDate(2025, 2, 28), QTime(23, 59, 58));
    const QVariantList filas[] = {
        {1, 7, qlonglong(9007199254740993), 2.5, 1234.5678, QString("007"), QString("Peñíscola «€»"), fecha},
        {2, -3, qlonglong(-4000000000), -0.1, -0.0001, QString(""), QString(""), QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
        {3, nada, nada, nada, nada, nada, nada, nada},
        {4, 0, qlonglong(0), 1e300, 0.0, QString("12.5"), QString("x"), fecha.addDays(1)},
        {5, 32767, qlonglong(2147483648), 3.0, 99999.9999, QString("-4"), QString("línea"), nada},
    };
    for (const QVariantList& fila : filas)
        Exec("INSERT INTO VALORES (Id, Corto, Largo, Doble, Decimal, Texto, Notas, Fecha) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
             fila);
    // Computed columns besides the table's: typed by the engine, a null of no column too.
    const QString sql = "SELECT Id, Corto, Largo, Doble, Decimal, Texto, Notas, Fecha, Id * 2 AS Doblado,"
                        " Doble + 1 AS Mas, NULL AS Nada FROM VALORES WHERE Id >= ? ORDER BY Id";
    const TSqlResult esperado = c->Execute(sql, {1});
    ASSERT_TRUE(esperado.ok) << qPrintable(esperado.error);
    ASSERT_EQ(esperado.rows.size(), 5);
    // Each column asked for as its kind (a whole number also as a double) on both engines;
    // PostgreSQL's answer, read from the driver's result, also every column every way.
    const auto comparar = [&](const TSqlRow& f, int fila) {
        const QVector<QVariant>& e = esperado.rows[fila];
        const auto& tipada = static_cast<const TSqlTypedRow&>(f);
        for (int i = 0; i < e.size(); ++i) {
            SCOPED_TRACE(QStringLiteral("row %1, column %2").arg(fila).arg(i).toStdString());
            const QMetaType::Type tipo = esperado.columns[i].type;
            const bool entero = tipo == QMetaType::Int || tipo == QMetaType::LongLong;
            EXPECT_EQ(f.IsNull(i), e[i].isNull());
            EXPECT_EQ(tipada.Value(i), e[i]);
            EXPECT_EQ(tipada.Value(i).typeId(), e[i].typeId());
            if (entero || Pg())
                EXPECT_EQ(f.Int(i), e[i].toLongLong());
            if (entero || tipo == QMetaType::Double || Pg())
                EXPECT_EQ(f.Double(i), e[i].toDouble());
            if (tipo == QMetaType::QString || Pg())
                EXPECT_EQ(f.Text(i), e[i].toString());
            if (Pg())
                EXPECT_EQ(f.Text(i).isNull(), e[i].toString().isNull());
        }
    };
    int leidas = 0, interiores = 0;
    ASSERT_TRUE(c->ForEachRow(sql, {1}, [&](const TSqlRow& f) {
        // The same read run again from inside a row hands over its own rows, and the outer
        // read's row is still the one it was.
        if (leidas == 1)
            EXPECT_TRUE(c->ForEachRow(sql, {4}, [&](const TSqlRow& g) {
                comparar(g, 3 + interiores++);
                return true;
            })) << qPrintable(c->LastError());
        comparar(f, leidas++);
        return true;
    })) << qPrintable(c->LastError());
    EXPECT_EQ(leidas, 5);
    EXPECT_EQ(interiores, 2);

    EXPECT_FALSE(c->ForEachRow("SELECT Inventado FROM VALORES", {}, [](const TSqlRow&) { return true; }));
    EXPECT_TRUE(c->LastError().startsWith("El nombre de columna")) << qPrintable(c->LastError());
    leidas = 0;
    EXPECT_TRUE(c->ForEachRow(sql, {1}, [&](const TSqlRow& f) {
        comparar(f, leidas++);
        return true;
    })) << qPrintable(c->LastError());
    EXPECT_EQ(leidas, 5);

    ASSERT_TRUE(c->BeginTransaction());
    Exec("UPDATE VALORES SET Texto = 'nuevo' WHERE Id = 3");
    // A failure as the read is prepared, and (PostgreSQL) one as it runs.
    EXPECT_FALSE(c->ForEachRow("SELECT Inventado FROM VALORES", {}, [](const TSqlRow&) { return true; }));
    if (Pg()) {
        EXPECT_FALSE(c->ForEachRow("SELECT Id / (Id - 3) FROM VALORES", {}, [](const TSqlRow&) { return true; }));
        EXPECT_FALSE(c->LastError().isEmpty());
    }
    QStringList textos;
    EXPECT_TRUE(c->ForEachRow("SELECT Texto FROM VALORES WHERE Id = ?", {3}, [&](const TSqlRow& f) {
        textos << f.Text(0);
        return true;
    })) << qPrintable(c->LastError());
    ASSERT_TRUE(c->Commit()) << qPrintable(c->LastError());
    EXPECT_EQ(textos, QStringList{"nuevo"});
    EXPECT_EQ(Value("SELECT Texto FROM VALORES WHERE Id = 3").toString(), "nuevo");
}

// A number read in one look (OptionalDouble) is what the plain read gives and what IsNull and
// The first read of a table's columns on a connection costs PostgreSQL no further query: its
// driver would ask the server for the table's name, which the columns do not hold (seen as a
// look-up in the server's catalogue of tables, counted for this session's transaction). The
// columns keep their names and the driver's types.
TEST_P(SqlConnectionTest, AFirstReadOfATablesColumnsAsksNothingMore)
{
    CrearTablaConId(*c, "PRIMERA", "Numero", "decimal(18,4)");
    Exec("INSERT INTO PRIMERA (Id, Numero) VALUES (1, 2.5)");
    const TSqlResult r = c->Execute("SELECT Id, Numero FROM PRIMERA");
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    ASSERT_EQ(r.columns.size(), 2);
    EXPECT_EQ(r.columns[0].name.toLower(), QStringLiteral("id"));
    EXPECT_EQ(r.columns[1].name.toLower(), QStringLiteral("numero"));
    EXPECT_EQ(r.columns[1].type, QMetaType::Double);
    EXPECT_EQ(r.rows.value(0).value(1).toDouble(), 2.5);
    if (!Pg())
        return;
    CrearTablaConId(*c, "SEGUNDA", "Numero", "int");
    // The planner meets the table first with no column of it in the answer.
    ASSERT_TRUE(c->Execute("SELECT COUNT(*) FROM SEGUNDA").ok);
    ASSERT_TRUE(c->BeginTransaction());
    const auto lecturas = [this] {
        const TSqlResult l = c->Execute("SELECT COALESCE(idx_scan, 0) + COALESCE(seq_scan, 0) FROM "
                                        "pg_stat_xact_sys_tables WHERE relname = 'pg_class'");
        EXPECT_TRUE(l.ok) << qPrintable(l.error);
        return l.rows.value(0).value(0).toLongLong();
    };
    // The count's own reads, once it is prepared and planned.
    for (int i = 0; i < 3; ++i)
        lecturas();
    const qint64 antes = lecturas();
    const qint64 desde = lecturas();
    const qint64 propia = desde - antes;
    const TSqlResult segunda = c->Execute("SELECT Id, Numero FROM SEGUNDA");
    ASSERT_TRUE(segunda.ok) << qPrintable(segunda.error);
    EXPECT_EQ(segunda.columns.size(), 2);
    EXPECT_EQ(lecturas() - desde, propia);
    ASSERT_TRUE(c->Commit());
}

// Double answer, to the bit, for what the server writes out for a float and a decimal column:
// exponent forms, the smallest and largest doubles, a negative zero, "NaN", the infinities, more
// digits than a double holds, and a null; through both reads.
TEST_P(SqlConnectionTest, ANumberReadInOneLookIsThePlainReadsOwn)
{
    const struct {
        const char* tabla;
        const char* tipo;
        std::vector<const char*> textos;
    } casos[] = {
        {"FLOTANTES", "float",
         {nullptr, "0", "-0", "1e300", "-1.5e-7", "0.1", "0.30000000000000004", "123456.789", "9007199254740993",
          "1.7976931348623157e308", "4.9e-324", "2.2250738585072014e-308", "123456789012345", "1234567890123456",
          "-0.1234567890123", "0.000123456789012345", "NaN", "Infinity", "-Infinity"}},
        {"DECIMALES", "decimal(30,10)",
         {nullptr, "0", "-0", "0.1", "-99.99", "-0.0000000001", "1e5", "12345678901234567890.1234567891",
          "0.3333333333", "12345.6789012345", "-123456.7890123456", "99999.9999999999", "NaN", "21", "21.5",
          "-12.345", "0.0000000001", "1.0000000001", "900719925.4740991", "-900719925.4740993",
          "1234567890123.4567"}},
        // Amounts as the notes' lines hold them: whole, a few decimals, and more digits than 2^53.
        {"IMPORTES", "decimal(28,8)",
         {"21", "12.345", "-20", "0.00000001", "1234.56", "0.07", "-0.5", "99999999999999999999.99999999",
          "90071992.54740992", "90071992.54740993"}},
    };
    const auto mismo = [](double a, double b) { return std::isnan(a) ? std::isnan(b) : std::memcmp(&a, &b, sizeof a) == 0; };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.tipo);
        // SQLite stores no "NaN" nor infinity.
        std::vector<const char*> textos;
        for (const char* t : caso.textos)
            if (Pg() || !t || std::isdigit(uchar(t[t[0] == '-'])))
                textos.push_back(t);
        CrearTablaConId(*c, caso.tabla, "Numero", caso.tipo);
        for (int i = 0; i < int(textos.size()); ++i)
            Exec(QStringLiteral("INSERT INTO %1 (Id, Numero) VALUES (?, %2)")
                     .arg(caso.tabla, textos[i] ? QStringLiteral("'%1'").arg(textos[i]) : QStringLiteral("NULL")),
                 {i});
        const QString sql = QStringLiteral("SELECT Id, Numero FROM %1 ORDER BY Id").arg(caso.tabla);
        const TSqlResult esperado = c->Execute(sql);
        ASSERT_TRUE(esperado.ok) << qPrintable(esperado.error);
        ASSERT_EQ(esperado.rows.size(), int(textos.size()));
        int fila = 0;
        const auto comparar = [&](const TSqlRow& f) {
            SCOPED_TRACE(textos[fila] ? textos[fila] : "null");
            const QVariant& e = esperado.rows[fila][1];
            const std::optional<double> v = f.OptionalDouble(1);
            EXPECT_EQ(v.has_value(), !e.isNull());
            EXPECT_EQ(v.has_value(), !f.IsNull(1));
            if (v) {
                EXPECT_TRUE(mismo(*v, e.toDouble())) << *v << " " << e.toDouble();
                EXPECT_TRUE(mismo(*v, f.Double(1))) << *v << " " << f.Double(1);
            }
            EXPECT_EQ(textos[fila] == nullptr, !v.has_value());
            ++fila;
            return true;
        };
        ASSERT_TRUE(c->ForEachRow(sql, {}, comparar)) << qPrintable(c->LastError());
        EXPECT_EQ(fila, int(textos.size()));
        fila = 0;
        QString error;
        ASSERT_TRUE(ForEachTranslatedRow(*c, sql, {}, comparar, &error)) << qPrintable(error);
        EXPECT_EQ(fila, int(textos.size()));
        // The float's exponent forms and negative zero read as the numbers they spell (a decimal
        // has no negative zero).
        if (Pg() && caso.tipo == std::string("float"))
            for (int i : {2, 3, 4})
                EXPECT_TRUE(mismo(esperado.rows[i][1].toDouble(), std::strtod(textos[i], nullptr)));
    }
}

// A streamed read's date-times are the plain read's to the letter: the same kind of time (local),
// validity, text and instant, and the same time of day and date asked for alone, for a null,
// midnight, the last second of a day and of the calendar, a leap day, a fraction of a second
// (kept or not by the engine), the first day of the old calendar base, and the hours a change to
// or from summer time skips or repeats in central Europe; a date-time read twice in a row and in
// two columns alike.
TEST_P(SqlConnectionTest, StreamedDateTimesAreThePlainReadsOwn)
{
    CrearTablaConId(*c, "FECHAS", "Fecha", "datetime");
    const char* textos[] = {nullptr,
                            "1899-12-30 00:00:00",
                            "1899-12-30 08:05:09",
                            "1899-12-30 08:05:09",
                            "1900-01-01 23:59:59",
                            "2024-02-29 12:00:00",
                            "2026-03-29 02:30:00",
                            "2026-10-25 02:30:00",
                            "2026-05-01 10:00:00.123",
                            "9999-12-31 23:59:59"};
    for (int i = 0; i < int(std::size(textos)); ++i)
        Exec(QStringLiteral("INSERT INTO FECHAS (Id, Fecha) VALUES (?, %1)")
                 .arg(textos[i] ? QStringLiteral("'%1'").arg(textos[i]) : QStringLiteral("NULL")),
             {i});
    const QString sql = "SELECT Id, Fecha, Fecha AS Otra FROM FECHAS ORDER BY Id";
    const TSqlResult esperado = c->Execute(sql);
    ASSERT_TRUE(esperado.ok) << qPrintable(esperado.error);
    ASSERT_EQ(esperado.rows.size(), int(std::size(textos)));
    int fila = 0;
    QString error;
    ASSERT_TRUE(ForEachTranslatedRow(*c, sql, {}, [&](const TSqlTypedRow& f) {
        for (int i = 1; i <= 2; ++i) {
            SCOPED_TRACE(QStringLiteral("row %1, column %2").arg(fila).arg(i).toStdString());
            const QVariant& e = esperado.rows[fila][i];
            const QVariant v = f.Value(i);
            EXPECT_EQ(v.typeId(), e.typeId());
            EXPECT_EQ(v.isNull(), e.isNull());
            EXPECT_EQ(v.toDateTime().isValid(), e.toDateTime().isValid());
            EXPECT_EQ(v.toDateTime().timeSpec(), e.toDateTime().timeSpec());
            EXPECT_EQ(v.toDateTime().toString(Qt::ISODateWithMs), e.toDateTime().toString(Qt::ISODateWithMs));
            EXPECT_EQ(v.toString(), e.toString());
            EXPECT_EQ(v, e);
            EXPECT_EQ(f.TimeOfDay(i), e.toDateTime().time());
            EXPECT_EQ(f.TimeOfDay(i).isValid(), textos[fila] != nullptr);
            EXPECT_EQ(f.Date(i), e.toDateTime().date());
            EXPECT_EQ(f.Date(i).isValid(), textos[fila] != nullptr);
        }
        ++fila;
        return true;
    }, &error)) << qPrintable(error);
    EXPECT_EQ(fila, int(std::size(textos)));
    EXPECT_EQ(esperado.rows[2][1].toDateTime().time(), QTime(8, 5, 9));
    EXPECT_EQ(esperado.rows[5][1].toDateTime().date(), QDate(2024, 2, 29));
}

// A streamed read run again with new values (kept prepared on SQLite) starts over with them,
// also after a pass stopped early; the same text read from inside itself reads on its own; and
// a read kept between runs holds nothing of the database: another connection writes and
// changes the table, and the next run sees it.
TEST_P(SqlConnectionTest, StreamedReadRunAgainStartsOverWithItsValues)
{
    CreateClientes();
    const QString sql = "SELECT Codigo FROM CLIENTE WHERE Codigo >= ? ORDER BY Codigo";
    const auto leer = [&](int desde, int hasta = 100) {
        QList<int> codigos;
        EXPECT_TRUE(c->ForEachRow(sql, {desde}, [&](const TSqlRow& row) {
            codigos << int(row.Int(0));
            return codigos.size() < hasta;
        })) << qPrintable(c->LastError());
        return codigos;
    };
    EXPECT_EQ(leer(3), QList<int>({3, 4}));
    EXPECT_EQ(leer(1, 1), QList<int>({1}));
    EXPECT_EQ(leer(2), QList<int>({2, 3, 4}));
    QList<int> fuera, dentro;
    ASSERT_TRUE(c->ForEachRow(sql, {4}, [&](const TSqlRow& row) {
        fuera << int(row.Int(0));
        dentro = leer(3);
        return true;
    }));
    EXPECT_EQ(fuera, QList<int>({4}));
    EXPECT_EQ(dentro, QList<int>({3, 4}));

    TSqlConnection otra;
    OpenOrCreate(otra, m_main);
    ASSERT_TRUE(otra.BeginTransaction()) << qPrintable(otra.LastError());
    ASSERT_TRUE(otra.ExecuteNative("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (5, 'Echo')").ok);
    ASSERT_TRUE(otra.Commit()) << qPrintable(otra.LastError());
    ASSERT_TRUE(otra.ExecuteNative("ALTER TABLE CLIENTE ADD COLUMN Zona varchar(10)").ok)
        << qPrintable(otra.LastError());
    otra.Close();
    EXPECT_EQ(leer(4), QList<int>({4, 5}));
}

// A streamed read run again names its columns as the table has them at that run: the same
// ones while it does not change, and the one another connection added once it has (SQLite
// prepares its kept statement afresh then), with its declared type.
TEST_P(SqlConnectionTest, StreamedReadNamesTheColumnsTheTableHasNow)
{
    CreateClientes();
    const QString sql = "SELECT * FROM CLIENTE WHERE Codigo = ?";
    const auto columnas = [&] {
        QStringList nombres;
        QList<QMetaType::Type> tipos;
        QString error;
        EXPECT_TRUE(ForEachTranslatedRow(*c, sql, {1}, [&](const TSqlTypedRow& f) {
            for (int i = 0; i < f.ColumnCount(); ++i) {
                nombres << f.Column(i).name.toLower();
                tipos << f.Column(i).type;
                if (nombres.last() == "zona") {
                    EXPECT_TRUE(f.Value(i).isNull());
                }
            }
            return false;
        }, &error)) << qPrintable(error);
        return std::pair{nombres, tipos};
    };
    const auto antes = columnas();
    ASSERT_FALSE(antes.first.isEmpty());
    EXPECT_FALSE(antes.first.contains("zona"));
    EXPECT_EQ(columnas(), antes);

    TSqlConnection otra;
    OpenOrCreate(otra, m_main);
    ASSERT_TRUE(otra.ExecuteNative("ALTER TABLE CLIENTE ADD COLUMN Zona varchar(10)").ok)
        << qPrintable(otra.LastError());
    otra.Close();
    const auto despues = columnas();
    ASSERT_EQ(despues.first.size(), antes.first.size() + 1);
    EXPECT_EQ(despues.first.mid(0, antes.first.size()), antes.first);
    EXPECT_EQ(despues.first.last(), "zona");
    EXPECT_EQ(despues.second.mid(0, antes.second.size()), antes.second);
    if (c->Engine() == TSqlEngine::SQLite) {
        EXPECT_EQ(despues.second.last(), QMetaType::QString);
    }
    EXPECT_EQ(columnas(), despues);
}

// A read of no rows names the column another connection has just added, as Execute names it:
// whether the statement was kept from a run before the change or is prepared after it (SQLite
// expands the * of a statement prepared on the schema the connection knew, and prepares it
// afresh at its first step). Each case on a database of its own.
TEST_P(SqlConnectionTest, AnEmptyReadNamesTheColumnAnotherConnectionAdded)
{
    const struct {
        const char* leidaAntes;
        const char* sql;
        QVariantList valores;
    } casos[] = {
        {"SELECT * FROM CLIENTE WHERE 1 = 0", "SELECT * FROM CLIENTE WHERE 1 = 0", {}},
        {"SELECT * FROM CLIENTE WHERE 2 = 0", "SELECT * FROM CLIENTE WHERE Codigo = ?", {99}},
    };
    const auto nombres = [](const TSqlResult& r) {
        QStringList n;
        for (const TSqlColumn& columna : r.columns)
            n << columna.name.toLower();
        return n;
    };
    int n = 0;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.sql);
        const QString base = DatabaseName(QStringLiteral("LECTURA%1").arg(++n));
        TSqlConnection lectora;
        OpenOrCreate(lectora, base);
        CreateClientes(&lectora);
        const TSqlResult previa = ExecuteRead(lectora, caso.leidaAntes, {});
        ASSERT_TRUE(previa.ok) << qPrintable(previa.error);
        const QStringList antes = nombres(previa);
        ASSERT_FALSE(antes.isEmpty());
        TSqlConnection otra;
        OpenOrCreate(otra, base);
        ASSERT_TRUE(otra.ExecuteNative("ALTER TABLE CLIENTE ADD COLUMN Zona varchar(10)").ok)
            << qPrintable(otra.LastError());
        otra.Close();
        // The streamed read first: Execute on the same connection would have it learn the
        // schema of now before.
        const TSqlResult leido = ExecuteRead(lectora, caso.sql, caso.valores);
        const TSqlResult esperado = lectora.Execute(caso.sql, caso.valores);
        ASSERT_TRUE(leido.ok) << qPrintable(leido.error);
        ASSERT_TRUE(esperado.ok) << qPrintable(esperado.error);
        EXPECT_TRUE(leido.rows.isEmpty());
        EXPECT_EQ(nombres(leido), antes + QStringList{"zona"});
        EXPECT_EQ(nombres(leido), nombres(esperado));
        EXPECT_EQ(leido.columns.size(), esperado.columns.size());
        for (int i = 0; i < std::min(leido.columns.size(), esperado.columns.size()); ++i)
            EXPECT_EQ(leido.columns[i].type, esperado.columns[i].type) << i;
    }
}

// Rows as bound lists: many rows in one statement on either engine (bound arrays on
// PostgreSQL, one prepared statement on SQLite), texts of any character and nulls arriving as
// they are, keys already there left alone; PostgreSQL counts a statement re-run for each row
// as the round trips it makes.
TEST_P(SqlConnectionTest, BoundListsWriteManyRowsInOneStatement)
{
    CreateClientes();
    const QString raro = "co\"mi'lla\\ {a, b} NULL";
    const QList<TColumnaLista> clave{{"Codigo", "integer"}};
    QString error;
    ASSERT_TRUE(c->BeginTransaction());
    qint64 antes = c->StatementCount();
    ASSERT_TRUE(InsertarClavesQueFaltan(*c, "CLIENTE", clave, {{3}, {5}, {6}}, &error)) << qPrintable(error);
    ASSERT_TRUE(ActualizarDesdeLista(*c, "CLIENTE", clave, {{"Nombre", "text"}, {"Importe", "float8"}, {"Notas", "text"}},
                                     {{5, raro, 2.5, QVariant()}, {6, "", 0.25, QString()}, {1, "Uno", QVariant(), "x"}},
                                     &error))
        << qPrintable(error);
    EXPECT_EQ(c->StatementCount() - antes, 2);
    ASSERT_TRUE(c->Commit());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM CLIENTE").toInt(), 6);
    EXPECT_EQ(Value("SELECT Nombre FROM CLIENTE WHERE Codigo = 5").toString(), raro);
    EXPECT_DOUBLE_EQ(Value("SELECT Importe FROM CLIENTE WHERE Codigo = 5").toDouble(), 2.5);
    EXPECT_TRUE(Value("SELECT Notas FROM CLIENTE WHERE Codigo = 5").isNull());
    EXPECT_TRUE(Value("SELECT Notas FROM CLIENTE WHERE Codigo = 6").isNull()); // a null text
    EXPECT_EQ(Value("SELECT Nombre FROM CLIENTE WHERE Codigo = 6").toString(), "");
    EXPECT_TRUE(Value("SELECT Importe FROM CLIENTE WHERE Codigo = 1").isNull());
    EXPECT_EQ(Value("SELECT Nombre FROM CLIENTE WHERE Codigo = 3").toString(), "charlie"); // kept
    ASSERT_TRUE(InsertarLista(*c, "CLIENTE", {{"Codigo", "integer"}, {"Nombre", "text"}}, {{7, raro}, {8, "b"}}, &error))
        << qPrintable(error);
    EXPECT_EQ(Value("SELECT Nombre FROM CLIENTE WHERE Codigo = 7").toString(), raro);

    antes = c->StatementCount();
    ASSERT_TRUE(c->ExecuteForRows("UPDATE CLIENTE SET Notas = ? WHERE Codigo = ?", 2, 3,
                                  [](int i, QVariant* v) {
                                      v[0] = "n";
                                      v[1] = i + 1;
                                  }));
    EXPECT_EQ(c->StatementCount() - antes, Pg() ? 3 : 1);
}

// Rows read where they are held (a grid of values, in another order than the columns') write in
// one statement what the same rows copied into a list write: texts, nulls of any kind, numbers.
TEST_P(SqlConnectionTest, BoundListsWriteRowsReadInPlaceAsTheirList)
{
    CreateClientes();
    const QString raro = "co\"mi'lla\\ {a, b} NULL";
    // Held as (Nombre, Importe, Codigo): the columns are Codigo, Nombre, Importe.
    const QVariant rejilla[][3] = {{raro, 2.5, 20}, {QString(), QVariant(), 21}, {"", 0.25, 22}, {"d", 7, 23}};
    const QList<TColumnaLista> columnas{{"Codigo", "integer"}, {"Nombre", "text"}, {"Importe", "float8"}};
    const int orden[] = {2, 0, 1};
    TFilasLista lista;
    for (const auto& fila : rejilla)
        lista << QVariantList{fila[2].toInt() + 10, fila[0], fila[1]};
    QString error;
    const qint64 antes = c->StatementCount();
    ASSERT_TRUE(InsertarLista(*c, "CLIENTE", columnas,
                              TFilasLeidas{4, [&](int f, int k) -> const QVariant& { return rejilla[f][orden[k]]; }},
                              &error))
        << qPrintable(error);
    if (Pg())
        EXPECT_EQ(c->StatementCount() - antes, 1);
    ASSERT_TRUE(InsertarLista(*c, "CLIENTE", columnas, lista, &error)) << qPrintable(error);
    const QString leer = "SELECT Codigo, Nombre, Importe, Nombre IS NULL, Importe IS NULL FROM CLIENTE "
                         "WHERE Codigo BETWEEN ? AND ? ORDER BY Codigo";
    const TSqlResult leidas = c->Execute(leer, {20, 23}), copiadas = c->Execute(leer, {30, 33});
    ASSERT_TRUE(leidas.ok && copiadas.ok);
    ASSERT_EQ(leidas.rows.size(), 4);
    ASSERT_EQ(copiadas.rows.size(), 4);
    for (int i = 0; i < 4; ++i)
        for (int k = 1; k < 5; ++k)
            EXPECT_EQ(leidas.rows[i][k].toString(), copiadas.rows[i][k].toString()) << i << " " << k;
    EXPECT_EQ(leidas.rows[0][1].toString(), raro);
    EXPECT_EQ(leidas.rows[1][3].toBool(), true); // a null text
}

// A bound list stores what the same rows written one statement each store (and on PostgreSQL
// what its arrays quoted into the statement's text store, and what the all-or-none list's COPY
// stores): texts of any character (those that end a COPY's value or row among them), numbers,
// dates and nulls, a column with no value in any row.
TEST_P(SqlConnectionTest, BoundListsStoreWhatEachRowsStatementStores)
{
    CreateClientes();
    const QDateTime fecha(QDate(2026, 3, 1), QTime(9, 5, 7));
    const TFilasLista filas{
        {10, "co\"mi'lla\\ {a, b} NULL", fecha, 12.25, QString::fromUtf8("Peña · €, 😀 \"\\\"")},
        {11, "", QVariant(), 0.1, QString()},
        {12, QString(), QDateTime(QDate(1899, 12, 30), QTime(0, 0)), QVariant(), QString::fromUtf8("ñ")},
        {13, "NULL", fecha.addDays(400), -1234567.891, "'; DROP TABLE CLIENTE; --"},
        {14, QString(), QVariant(), QVariant(), QVariant()},
        {15, "\\N", fecha.addSecs(1), 7, "a\tb\nc\r\nd\\.\n\\.\\N\t"},
    };
    const QList<TColumnaLista> columnas{
        {"Codigo", "integer"}, {"Nombre", "text"}, {"Fecha", "timestamp"}, {"Importe", "numeric"}, {"Notas", "text"}};
    QString error;
    ASSERT_TRUE(InsertarLista(*c, "CLIENTE", columnas, filas, &error)) << qPrintable(error);
    // As many rows as make PostgreSQL's all-or-none list go as one COPY, their bytes over
    // several of its blocks, the rows above at its start (the first block) and at its end (the
    // last).
    TFilasLista enteras = filas;
    for (QVariantList& f : enteras)
        f[0] = f[0].toInt() + 300;
    const QString relleno(3 * kBytesBloqueCopia / kFilasCopia, QLatin1Char('r'));
    while (enteras.size() < kFilasCopia)
        enteras << QVariantList{int(10000 + enteras.size()), "r", fecha, 1, relleno};
    for (QVariantList f : filas) {
        f[0] = f[0].toInt() + 400;
        enteras << f;
    }
    const qint64 antes = c->StatementCount();
    ASSERT_TRUE(InsertarListaEntera(*c, "tv_prueba", "CLIENTE", columnas,
                                    TFilasLeidas{int(enteras.size()),
                                                 [&](int i, int k) -> const QVariant& { return enteras[i][k]; }},
                                    &error))
        << qPrintable(error);
    if (Pg())
        EXPECT_EQ(c->StatementCount() - antes, 1);
    for (QVariantList f : filas) {
        f[0] = f[0].toInt() + 100;
        ASSERT_TRUE(c->ExecuteNative("INSERT INTO CLIENTE (Codigo, Nombre, Fecha, Importe, Notas) VALUES (?, ?, ?, ?, ?)",
                                     f)
                        .ok)
            << qPrintable(c->LastError());
    }
    QList<int> escritas{100, 300, 400};
    if (Pg()) {
        // The arrays as the driver quotes them into the statement.
        TFilasLista citadas = filas;
        for (QVariantList& f : citadas)
            f[0] = f[0].toInt() + 200;
        QVariantList arrays;
        for (int k = 0; k < columnas.size(); ++k)
            arrays << ArrayPostgres(citadas, k);
        ASSERT_TRUE(c->ExecuteNative("INSERT INTO CLIENTE (Codigo, Nombre, Fecha, Importe, Notas) SELECT * FROM "
                                     "unnest(?::integer[], ?::text[], ?::timestamp[], ?::numeric[], ?::text[])",
                                     arrays)
                        .ok)
            << qPrintable(c->LastError());
        escritas << 200;
    }
    const QString leer = "SELECT Codigo, Nombre, Fecha, Importe, Notas, Nombre IS NULL, Fecha IS NULL, Importe IS NULL, "
                         "Notas IS NULL FROM CLIENTE WHERE Codigo BETWEEN ? AND ? ORDER BY Codigo";
    const TSqlResult lista = c->Execute(leer, {10, 15});
    ASSERT_TRUE(lista.ok) << qPrintable(lista.error);
    ASSERT_EQ(lista.rows.size(), filas.size());
    EXPECT_EQ(lista.rows[0][1].toString(), filas[0][1].toString());
    EXPECT_EQ(lista.rows[0][4].toString(), filas[0][4].toString());
    for (int desde : escritas) {
        const TSqlResult otras = c->Execute(leer, {desde + 10, desde + 15});
        ASSERT_TRUE(otras.ok) << qPrintable(otras.error);
        ASSERT_EQ(otras.rows.size(), filas.size());
        for (int i = 0; i < filas.size(); ++i)
            for (int k = 1; k < 9; ++k)
                EXPECT_EQ(lista.rows[i][k].toString(), otras.rows[i][k].toString()) << desde << " " << i << " " << k;
    }
}

// A statement whose values go apart from its text fails as the same statement with them quoted
// into the text fails (the normalised text, the category, the engine's code and text), in a
// transaction or not: a key or a width refused, a value its type cannot read. A bound list
// refused inside a transaction leaves the transaction going, and runs once its rows fit.
TEST_P(SqlConnectionTest, BoundListsFailAsTheirStatementFails)
{
    CreateClientes();
    if (Pg()) {
        const QString sql = "INSERT INTO CLIENTE (Codigo, Nombre, Fecha) "
                            "SELECT * FROM unnest(?::integer[], ?::text[], ?::timestamp[])";
        struct Caso {
            const char* nombre;
            QList<QByteArray> valores;
        };
        const QList<Caso> casos{
            {"clave repetida", {"{20,1}", "{a,b}", "{NULL,NULL}"}},
            {"texto demasiado largo", {"{21}", '{' + QByteArray(31, 'x') + '}', "{NULL}"}},
            {"fecha ilegible", {"{22}", "{c}", "{\"\"}"}},
            {"número ilegible", {"{2x}", "{c}", "{NULL}"}},
        };
        for (const bool transaccion : {false, true})
            for (const Caso& k : casos) {
                if (transaccion)
                    ASSERT_TRUE(c->BeginTransaction());
                QVariantList citados;
                for (const QByteArray& v : k.valores)
                    citados << QString::fromUtf8(v);
                const TSqlResult aparte = c->ExecuteNativeTexts(sql, k.valores);
                const TSqlResult citado = c->ExecuteNative(sql, citados);
                EXPECT_FALSE(aparte.ok) << k.nombre;
                EXPECT_FALSE(citado.ok) << k.nombre;
                // A message that quotes the statement names the driver's prepared one, a new
                // name each time.
                const auto sinNombre = [](QString t) {
                    return t.replace(QRegularExpression("qpsqlpstmt_[0-9a-f]+"), "qpsqlpstmt");
                };
                EXPECT_EQ(sinNombre(aparte.error), sinNombre(citado.error)) << k.nombre;
                EXPECT_EQ(aparte.category, citado.category) << k.nombre;
                EXPECT_EQ(aparte.nativeCode, citado.nativeCode) << k.nombre;
                EXPECT_EQ(sinNombre(aparte.nativeText), sinNombre(citado.nativeText)) << k.nombre;
                EXPECT_FALSE(aparte.nativeCode.isEmpty()) << k.nombre;
                if (transaccion)
                    ASSERT_TRUE(c->Commit()) << k.nombre << ": " << qPrintable(c->LastError());
            }
    }
    const QList<TColumnaLista> columnas{{"Codigo", "integer"}, {"Nombre", "text"}};
    QString error;
    ASSERT_TRUE(c->BeginTransaction());
    ASSERT_TRUE(c->Execute("UPDATE CLIENTE SET Notas = 'dentro' WHERE Codigo = 2").ok);
    // As its callers run it: under a savepoint of its own, so that SQLite's rows written before
    // the refused one go too.
    EXPECT_FALSE(EnPuntoGuardado(*c, "tv_prueba", [&] {
        return InsertarLista(*c, "CLIENTE", columnas, {{20, "a"}, {1, "b"}}, &error);
    }));
    EXPECT_TRUE(error.contains("PRIMARY KEY")) << qPrintable(error);
    ASSERT_TRUE(c->Commit()) << qPrintable(c->LastError());
    EXPECT_EQ(Value("SELECT Notas FROM CLIENTE WHERE Codigo = 2").toString(), "dentro");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM CLIENTE").toInt(), 4);
    EXPECT_TRUE(InsertarLista(*c, "CLIENTE", columnas, {{20, "a"}, {22, "b"}}, &error)) << qPrintable(error);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM CLIENTE").toInt(), 6);
}

// A list written all or none: refused, nothing of it stays and the transaction goes on, whether
// its statements fail alone or fail the whole transaction (the list's text has run before in it).
// Where the failed statement is undone alone (PostgreSQL's one statement) the list sends that
// statement only, no savepoint of its own.
TEST_P(SqlConnectionTest, BoundListsAllOrNone)
{
    CreateClientes();
    const QList<TColumnaLista> columnas{{"Codigo", "integer"}, {"Nombre", "text"}};
    const auto filas = [](const TFilasLista& f) {
        return TFilasLeidas{int(f.size()), [f](int i, int k) -> const QVariant& { return f[i][k]; }};
    };
    int codigo = 30;
    for (const TStatementFailure modo : {TStatementFailure::Alone, TStatementFailure::WholeTransaction}) {
        const bool sola = modo == TStatementFailure::Alone;
        SCOPED_TRACE(sola ? "alone" : "whole transaction");
        ASSERT_TRUE(c->BeginTransaction());
        {
            TStatementFailureScope fallo(*c, modo);
            ASSERT_TRUE(c->Execute("UPDATE CLIENTE SET Notas = 'dentro' WHERE Codigo = 2").ok);
            QString error;
            const int escrito = codigo++;
            ASSERT_TRUE(InsertarListaEntera(*c, "tv_prueba", "CLIENTE", columnas, filas({{escrito, "x"}}), &error))
                << qPrintable(error);
            // A short list refused by its last row, and lists long enough to go as a COPY on
            // PostgreSQL, their bytes over several of its blocks, refused by their last row (in
            // the last block, the others already stored) or by their first (the blocks after it
            // still sent).
            TFilasLista larga;
            const QString nombre(25, QLatin1Char('l'));
            for (int i = 0; i < std::max(kFilasCopia, int(3 * kBytesBloqueCopia / nombre.size())); ++i)
                larga << QVariantList{1000 + i, nombre};
            TFilasLista primera = larga;
            larga << QVariantList{1, "b"};
            primera.prepend(QVariantList{1, "b"});
            for (const TFilasLista& refusada : {TFilasLista{{50, "a"}, {1, "b"}}, larga, primera}) {
                const qint64 antes = c->StatementCount();
                EXPECT_FALSE(InsertarListaEntera(*c, "tv_prueba", "CLIENTE", columnas, filas(refusada), &error));
                EXPECT_TRUE(error.contains("PRIMARY KEY")) << qPrintable(error);
                if (Pg() && sola)
                    EXPECT_EQ(c->StatementCount() - antes, 1);
            }
            EXPECT_TRUE(c->Execute("UPDATE CLIENTE SET Notas = 'despues' WHERE Codigo = 3").ok)
                << qPrintable(c->LastError());
            EXPECT_EQ(Value("SELECT COUNT(*) FROM CLIENTE WHERE Codigo = ?", {escrito}).toInt(), 1);
        }
        ASSERT_TRUE(c->Commit()) << qPrintable(c->LastError());
        EXPECT_EQ(Value("SELECT COUNT(*) FROM CLIENTE WHERE Codigo = 50 OR Codigo >= 1000").toInt(), 0);
        EXPECT_EQ(Value("SELECT Notas FROM CLIENTE WHERE Codigo = 2").toString(), "dentro");
        EXPECT_EQ(Value("SELECT Notas FROM CLIENTE WHERE Codigo = 3").toString(), "despues");
    }
    EXPECT_EQ(Value("SELECT COUNT(*) FROM CLIENTE").toInt(), 6);
}

// A number sent in a bound list reads back as the same double, to the last bit, whether its
// text is short or needs all its digits.
TEST_P(SqlConnectionTest, BoundListsKeepEveryNumberExactly)
{
    ASSERT_TRUE(c->ExecuteNative("CREATE TABLE NUMEROS (Codigo integer PRIMARY KEY, Valor double precision)").ok)
        << qPrintable(c->LastError());
    const QList<double> numeros{0.1 + 0.2, 2.5, -1234567.891, 1e-300, 1.7976931348623157e308, -2.5e20, 0.0, 1.0 / 3};
    TFilasLista filas;
    for (int i = 0; i < numeros.size(); ++i)
        filas << QVariantList{100 + i, numeros[i]};
    QString error;
    ASSERT_TRUE(InsertarLista(*c, "NUMEROS", {{"Codigo", "integer"}, {"Valor", "float8"}}, filas, &error))
        << qPrintable(error);
    for (int i = 0; i < numeros.size(); ++i)
        EXPECT_EQ(Value("SELECT Valor FROM NUMEROS WHERE Codigo = ?", {100 + i}).toDouble(), numeros[i]) << i;
}

// The dates of a bound list are written as Qt writes them for the server (ISO, with
// milliseconds), local or not, whatever their year.
TEST(BoundListArrays, DatesAsQtWritesThem)
{
    const QList<QDateTime> fechas{
        QDateTime(QDate(1899, 12, 30), QTime(0, 0)),
        QDateTime(QDate(2026, 3, 1), QTime(9, 5, 7, 45)),
        QDateTime(QDate(999, 1, 2), QTime(23, 59, 59, 999)),
        QDateTime(QDate(2026, 10, 25), QTime(2, 30)),
        QDateTime(QDate(2026, 3, 1), QTime(9, 5), Qt::UTC),
        QDateTime(QDate(2026, 3, 1), QTime(9, 5), Qt::OffsetFromUTC, 3600),
        QDateTime(QDate(10000, 1, 1), QTime(0, 0)),
    };
    TFilasLista filas;
    QStringList esperados;
    for (const QDateTime& f : fechas) {
        filas << QVariantList{f};
        esperados << '"' + f.toString(Qt::ISODateWithMs) + '"';
    }
    filas << QVariantList{QVariant()};
    esperados << "NULL";
    EXPECT_EQ(ArrayPostgres(filas, 0), '{' + esperados.join(',') + '}');
}

// A double of a bound list is written as the shortest text std::to_chars gives it, its digits
// written by hand or not: every whole number of hundredths below 10,000 either way, around and
// beyond that bound, and numbers near but not at a hundredth.
TEST(BoundListArrays, DoublesAsToCharsWritesThem)
{
    const auto esperado = [](double x) {
        char texto[32];
        return QString(QLatin1String(texto, std::to_chars(texto, texto + sizeof texto, x).ptr));
    };
    const auto comprobar = [&](const QList<double>& numeros) {
        TFilasLista filas;
        QStringList esperados;
        for (const double x : numeros) {
            filas << QVariantList{x};
            esperados << esperado(x);
        }
        EXPECT_EQ(ArrayPostgres(filas, 0), '{' + esperados.join(',') + '}');
    };
    QList<double> numeros;
    for (int n = -1000100; n <= 1000100; ++n) {
        numeros << n / 100.0;
        if (numeros.size() == 10000) {
            comprobar(numeros);
            numeros.clear();
        }
    }
    numeros << 0.1 + 0.2 << 0.29 << 1.005 << 9999.995 << 9999.999 << 10000.01 << 1e5 << 1e-7 << 0.001 << 1.0 / 3
            << -0.0 << 12.345 << 1e15 << std::nextafter(12.25, 13.0) << std::nextafter(0.29, 0.0);
    comprobar(numeros);
}

// A decimal column stores a number sent as "numeric" exactly as it stores the same number sent
// as a double: the server keeps 15 significant digits of a double it turns into a decimal, and
// the client writes those digits itself (the shortest text of the double when it has no more). The
// cases need more digits than 15, land half-way at the column's last decimal, are whole numbers
// beyond a double's exact digits, or have a shortest text of 15 digits, of 16, or of a few.
TEST_P(SqlConnectionTest, BoundListsStoreNumbersInDecimalColumnsAsDoublesWould)
{
    ASSERT_TRUE(c->ExecuteNative("CREATE TABLE DECIMALES (Codigo integer PRIMARY KEY, Valor DECIMAL(28,8), "
                                 "Cambio DECIMAL(28,12))")
                    .ok)
        << qPrintable(c->LastError());
    const QVariantList numeros{0.1 + 0.2,           1.0 / 3,
                               12345678.123456785,  0.123456785,
                               -0.0,                5e-9,
                               1e-300,              99999999999.99999,
                               -1234567.891,        QVariant(qint64(1234567890123456789)),
                               QVariant(int(-7)),   QVariant(float(0.1f)),
                               123456789012.345,    1234567890123.456,
                               -0.000123456789012345, 12.25,
                               1e15,                0.1,
                               0.29,                -9999.99,
                               9999.995,            0.05,
                               QVariant()};
    // The third road: the all-or-none list of decimals, long enough to go as a COPY on PostgreSQL.
    for (const auto& [desde, tipo] : {std::pair{100, "float8"}, std::pair{200, "numeric"}, std::pair{300, "numeric"}}) {
        TFilasLista filas;
        for (int i = 0; i < numeros.size(); ++i) {
            // The exchange rate's column holds less than 10^16.
            const QVariant cambio = std::abs(numeros[i].toDouble()) < 1e15 ? numeros[i] : QVariant();
            filas << QVariantList{desde + i, numeros[i], cambio};
        }
        while (desde == 300 && filas.size() < kFilasCopia)
            filas << QVariantList{int(10000 + filas.size()), 0.5, 0.5};
        QString error;
        const QList<TColumnaLista> columnas{{"Codigo", "integer"}, {"Valor", tipo}, {"Cambio", tipo}};
        const bool escrito =
            desde < 300 ? InsertarLista(*c, "DECIMALES", columnas, filas, &error)
                        : InsertarListaEntera(*c, "tv_prueba", "DECIMALES", columnas,
                                              TFilasLeidas{int(filas.size()),
                                                           [&](int i, int k) -> const QVariant& { return filas[i][k]; }},
                                              &error);
        ASSERT_TRUE(escrito) << desde << ": " << qPrintable(error);
    }
    for (int i = 0; i < numeros.size(); ++i)
        for (const char* columna : {"Valor", "Cambio"}) {
            const QString sql = QString("SELECT %1 FROM DECIMALES WHERE Codigo = ?").arg(columna);
            const QVariant doble = Value(sql, {100 + i});
            for (const int desde : {200, 300}) {
                const QVariant decimal = Value(sql, {desde + i});
                EXPECT_EQ(decimal.isNull(), doble.isNull()) << columna << " " << desde + i;
                EXPECT_EQ(decimal.toString(), doble.toString()) << columna << " " << desde + i;
            }
        }
    if (Pg()) {
        EXPECT_EQ(Value("SELECT COUNT(*) FROM DECIMALES a JOIN DECIMALES b ON b.Codigo % 100 = a.Codigo % 100 "
                        "AND b.Codigo > a.Codigo AND b.Codigo < 1000 WHERE a.Valor IS NOT DISTINCT FROM b.Valor "
                        "AND a.Cambio IS NOT DISTINCT FROM b.Cambio")
                      .toInt(),
                  3 * numeros.size());
    }
}

TEST_P(SqlConnectionTest, BoundListsCompareAColumnWithManyValuesInOneParameterOnPostgres)
{
    CreateClientes();
    QString error;
    const QString raro = "co\"mi'lla\\ {a, b} NULL";
    ASSERT_TRUE(InsertarLista(*c, "CLIENTE", {{"Codigo", "integer"}, {"Nombre", "text"}}, {{7, raro}}, &error))
        << qPrintable(error);
    struct Caso {
        const char* columna;
        const char* tipo;
        QVariantList valores;
        QList<int> codigos;
    };
    const QList<Caso> casos{
        {"Codigo", "integer", {1}, {1}},
        {"Codigo", "integer", {3, 1, 99, QVariant()}, {1, 3}},
        {"Nombre", "citext", {"CHARLIE", raro, "nadie"}, {3, 7}}, // without regard to case, as "=" compares
    };
    // Compared as a filter or looked up by the column: the same rows.
    for (const auto ligar : {ListaLigada, ListaLigadaPorClave})
        for (const Caso& k : casos) {
            const TListaLigada lista = ligar(*c, k.valores, k.tipo);
            // PostgreSQL takes the list as one array, whatever its length.
            EXPECT_EQ(lista.Valores.size(), Pg() ? 1 : k.valores.size());
            const TSqlResult r = c->Execute(QString("SELECT Codigo FROM CLIENTE WHERE %1%2 ORDER BY Codigo")
                                                .arg(k.columna, lista.Condicion),
                                            lista.Valores);
            ASSERT_TRUE(r.ok) << qPrintable(r.error);
            QList<int> codigos;
            for (const auto& fila : r.rows)
                codigos << fila[0].toInt();
            EXPECT_EQ(codigos, k.codigos) << k.columna << qPrintable(lista.Condicion);
        }
}

// A table's rows by a list of keys as the first table of a statement: the same rows as the key
// compared with the list, a key listed twice read once, the statement's other joins and
// conditions after it, its values where each part stands.
TEST_P(SqlConnectionTest, TableRowsByAListOfKeysAsTheStatementsFirstTable)
{
    CreateClientes();
    for (const QVariantList& claves : {QVariantList{3, 1, 3, 99}, QVariantList{2}}) {
        const TTablaPorClaves t = TablaPorClaves(*c, "CLIENTE", "K", "Codigo", claves, "integer");
        const TSqlResult r = c->Execute("SELECT K.Codigo, O.Codigo FROM " + t.Desde +
                                            " JOIN CLIENTE O ON O.Codigo = K.Codigo WHERE K.Codigo <> ?" +
                                            t.Condicion + " ORDER BY K.Codigo",
                                        t.ValoresDesde + QVariantList{1} + t.ValoresCondicion);
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
        QStringList filas;
        for (const auto& f : r.rows)
            filas << f[0].toString() + "/" + f[1].toString();
        EXPECT_EQ(filas.join(','), claves.size() == 1 ? "2/2" : "3/3");
    }
}

TEST_P(SqlConnectionTest, SessionIdsAreUniqueAmongOpenConnections)
{
    std::set<int> ids{c->SessionId()};
    TSqlConnection a, b;
    OpenOrCreate(a, m_main);
    OpenOrCreate(b, m_main);
    ids.insert(a.SessionId());
    ids.insert(b.SessionId());
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_EQ(a.Execute("SELECT @@spid").rows[0][0].toInt(), a.SessionId());
    EXPECT_GT(a.SessionId(), 0);
}

TEST_P(SqlConnectionTest, SqliteUsesTheRollbackJournal)
{
    if (Pg())
        return; // PostgreSQL has no journal mode
    EXPECT_EQ(c->ExecuteNative("PRAGMA journal_mode").rows[0][0].toString().toLower(), "delete");
    EXPECT_TRUE(QFileInfo::exists(m_folder.File("XOQ1.db")));
}

TEST_P(SqlConnectionTest, LoginFailureIsRecognised)
{
    if (!Pg())
        return; // SQLite has no log-in
    TSqlConnectionParams p = Params(m_main);
    p.user = "usuario_inexistente";
    TSqlConnection other;
    EXPECT_FALSE(other.Open(p));
    EXPECT_TRUE(other.LastError().contains("Login failed for user 'usuario_inexistente'"))
        << qPrintable(other.LastError());
}

INSTANTIATE_FOR_ENGINES(SqlConnectionTest);

} // namespace
