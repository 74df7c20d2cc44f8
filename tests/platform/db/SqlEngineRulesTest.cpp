// The rules the data layer keeps the same on both engines: dates compare as instants, text
// ignores case for every letter but not accents, widths are enforced, transactions wait and
// survive a failed commit, and the dialect's gaps answer as the original server did.
#include "DbEngineFixture.h"

#include "platform/db/SqlEngineRules.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

class SqlEngineRulesTest : public TDbEngineTest {
protected:
    // MOVIMIENTO(Fecha datetime, Linea int) keyed by both, with times of day on some rows.
    void CreateMovimientos()
    {
        TSqlTableDefinition t;
        t.name = "MOVIMIENTO";
        t.columns = {TSqlColumnInfo::FromText("Fecha", "datetime"), TSqlColumnInfo::FromText("Linea", "int"),
                     TSqlColumnInfo::FromText("Texto", "varchar(40)")};
        t.primaryKey = {"Fecha", "Linea"};
        QString error;
        ASSERT_TRUE(c->Catalogue().CreateTable(t, &error)) << qPrintable(error);
        for (const auto& row : Movimientos())
            Exec("INSERT INTO MOVIMIENTO (Fecha, Linea, Texto) VALUES (?, ?, ?)",
                 {row.first, row.second, QStringLiteral("m%1").arg(row.second)});
    }
    static QVector<QPair<QDateTime, int>> Movimientos()
    {
        return {{QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 1},
                {QDateTime(QDate(2024, 1, 30), QTime(23, 59, 59)), 1},
                {QDateTime(QDate(2024, 1, 31), QTime(0, 0)), 1},
                {QDateTime(QDate(2024, 1, 31), QTime(0, 0)), 2},
                {QDateTime(QDate(2024, 1, 31), QTime(10, 0)), 1},
                {QDateTime(QDate(2024, 2, 1), QTime(0, 0)), 1}};
    }

    // PALABRA(Nombre varchar(20) key) with Spanish words.
    void CreatePalabras()
    {
        TSqlTableDefinition t;
        t.name = "PALABRA";
        t.columns = {TSqlColumnInfo::FromText("Nombre", "varchar(20)"), TSqlColumnInfo::FromText("N", "int")};
        t.primaryKey = {"Nombre"};
        QString error;
        ASSERT_TRUE(c->Catalogue().CreateTable(t, &error)) << qPrintable(error);
        int n = 0;
        for (const char* w : {"Ñandú", "nube", "Águila", "agua", "pingüino", "Élite", "elite", "Zorro", "zz"})
            Exec("INSERT INTO PALABRA (Nombre, N) VALUES (?, ?)", {QString::fromUtf8(w), ++n});
    }

    QStringList Column(const QString& sql)
    {
        QStringList out;
        for (const auto& row : Exec(sql).rows)
            out << row[0].toString();
        return out;
    }
};

// Whatever form the literal has, a date-time compares as the instant it names (PostgreSQL's
// answers), with the connection's day/month order for "dd/mm/yyyy" literals.
TEST_P(SqlEngineRulesTest, DatesCompareAsInstants)
{
    CreateMovimientos();
    const struct {
        const char* where;
        int count;
    } cases[] = {
        {"Fecha = '1899-12-30'", 1},
        {"Fecha = '1899-12-30 00:00:00'", 1},
        {"Fecha = '30/12/1899'", 1},
        {"Fecha = '30/12/1899 00:00:00'", 1},
        {"Fecha <= '2024-01-31'", 4},
        {"Fecha < '2024-01-31'", 2},
        {"Fecha <= '31/01/2024 10:00:00'", 5},
        {"Fecha > '2024-01-31'", 2},
        {"Fecha BETWEEN '2024-01-31' AND '2024-01-31 23:59:59'", 3},
        {"Fecha >= '2024-01-31T10:00:00'", 2},
        {"Fecha IN ('2024-02-01', '1899-12-30')", 2},
    };
    for (const auto& k : cases)
        EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE %1").arg(k.where)).toInt(), k.count)
            << k.where;
    // Parameters given as texts, as key values are written.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM MOVIMIENTO WHERE Fecha = ?", {"2024-01-31"}).toInt(), 2);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM MOVIMIENTO WHERE Fecha = ?", {"31/01/2024 10:00:00"}).toInt(), 1);

    TSqlConnectionParams monthFirst = Params(m_main);
    monthFirst.sqlDateFormat = "mm/dd/yyyy";
    TSqlConnection other;
    ASSERT_TRUE(other.Open(monthFirst)) << qPrintable(other.LastError());
    EXPECT_EQ(other.Execute("SELECT COUNT(*) FROM MOVIMIENTO WHERE Fecha = '12/30/1899'").rows.value(0).value(0).toInt(), 1);
}

// A walk over the (Fecha, Linea) key, a window at a time, from the last key seen: every row
// once and in order, with the key's date written as a literal with its time.
TEST_P(SqlEngineRulesTest, KeyWalkOverADateKeySeesEveryRowOnce)
{
    CreateMovimientos();
    for (const QString format : {"yyyy-MM-dd hh:mm:ss", "dd/MM/yyyy hh:mm:ss"}) {
        QVector<QPair<QDateTime, int>> seen;
        QString fecha;
        int linea = 0;
        for (int window = 0; window < 10; ++window) {
            const TSqlResult r =
                fecha.isEmpty()
                    ? Exec("SELECT TOP 2 Fecha, Linea FROM MOVIMIENTO ORDER BY Fecha, Linea")
                    : Exec("SELECT TOP 2 Fecha, Linea FROM MOVIMIENTO WHERE Fecha > ? OR (Fecha = ? AND Linea > ?) "
                           "ORDER BY Fecha, Linea",
                           {fecha, fecha, linea});
            if (r.rows.isEmpty())
                break;
            for (const auto& row : r.rows)
                seen << qMakePair(row[0].toDateTime(), row[1].toInt());
            fecha = r.rows.back()[0].toDateTime().toString(format);
            linea = r.rows.back()[1].toInt();
        }
        EXPECT_EQ(seen, Movimientos()) << qPrintable(format);
    }
    if (!Pg()) { // the date collation lets SQLite use the key's index for a literal
        const TSqlResult plan = c->ExecuteNative("EXPLAIN QUERY PLAN SELECT * FROM MOVIMIENTO WHERE Fecha = '2024-01-31'");
        ASSERT_FALSE(plan.rows.isEmpty());
        EXPECT_TRUE(plan.rows[0].back().toString().contains("INDEX")) << qPrintable(plan.rows[0].back().toString());
    }
}

// DATEADD, DATEDIFF, GETDATE() and a date plus or minus days answer dates on both engines.
TEST_P(SqlEngineRulesTest, DateArithmeticAnswersDates)
{
    CreateMovimientos();
    const TSqlResult one = Exec("SELECT DATEADD(day, 1, Fecha) FROM MOVIMIENTO WHERE Fecha = '1899-12-30'");
    ASSERT_EQ(one.columns.size(), 1);
    EXPECT_EQ(one.columns[0].type, QMetaType::QDateTime);
    EXPECT_EQ(one.rows[0][0].toDateTime(), QDateTime(QDate(1899, 12, 31), QTime(0, 0)));
    const TSqlResult two = Exec("SELECT Fecha + 1 AS Manana, Fecha - 0.5, GETDATE() FROM MOVIMIENTO "
                                "WHERE Fecha = '2024-01-31 10:00:00'");
    ASSERT_EQ(two.rows.size(), 1);
    EXPECT_EQ(two.columns[0].name, "Manana");
    EXPECT_EQ(two.rows[0][0].toDateTime(), QDateTime(QDate(2024, 2, 1), QTime(10, 0)));
    EXPECT_EQ(two.rows[0][1].toDateTime(), QDateTime(QDate(2024, 1, 30), QTime(22, 0)));
    EXPECT_EQ(two.columns[2].type, QMetaType::QDateTime);
    EXPECT_LT(qAbs(two.rows[0][2].toDateTime().secsTo(QDateTime::currentDateTime())), 120);
    const struct {
        const char* sql;
        int value;
    } cases[] = {
        {"SELECT COUNT(*) FROM MOVIMIENTO WHERE Fecha >= GETDATE() - 1", 0},
        {"SELECT COUNT(*) FROM MOVIMIENTO WHERE Fecha + 1 <= '2024-02-01'", 4},
        {"SELECT COUNT(*) FROM MOVIMIENTO WHERE DATEADD(day, 1, Fecha) <= '2024-02-01'", 4},
        {"SELECT COUNT(*) FROM MOVIMIENTO WHERE DATEADD(day, -1, Fecha) = '2024-01-30'", 2},
        {"SELECT DATEDIFF(day, '2024-01-30 23:59:59', Fecha) FROM MOVIMIENTO WHERE Fecha = '2024-02-01'", 2},
        {"SELECT COUNT(*) FROM MOVIMIENTO WHERE DATEDIFF(day, Fecha, GETDATE()) > 365", 6},
    };
    for (const auto& k : cases)
        EXPECT_EQ(Value(k.sql).toInt(), k.value) << k.sql;
}

// Case is ignored for every letter, accents are not; the order is that of the lower-cased
// text's code points on both engines; a key refuses "É" next to "é".
TEST_P(SqlEngineRulesTest, SpanishWordsCompareIgnoringCaseButNotAccents)
{
    CreatePalabras();
    const struct {
        const char* where;
        const char* found; // the Nombre values, in key order, joined by ","
    } cases[] = {
        {"Nombre = 'ñandú'", "Ñandú"},
        {"Nombre = 'ÑANDÚ'", "Ñandú"},
        {"Nombre = 'ñandu'", ""},
        {"Nombre LIKE 'ñan%'", "Ñandú"},
        {"UPPER(Nombre) = 'ÑANDÚ'", "Ñandú"},
        {"LOWER(Nombre) = 'águila'", "Águila"},
        {"Nombre = 'PINGÜINO'", "pingüino"},
        {"Nombre = 'élite'", "Élite"},
        {"Nombre = 'ELITE'", "elite"},
        {"Nombre LIKE '[Ñ]%'", "Ñandú"},
        {"Nombre LIKE '[aá]g%'", "agua,Águila"},
        {"Nombre LIKE '[^aáeé]%' AND Nombre LIKE '%[ou]'", "pingüino,Zorro"},
        {"Nombre LIKE '_[u-v]%'", "nube"},
        {"Nombre NOT LIKE '%[a-z]%'", ""},
        {"Nombre > 'Z' AND Nombre < 'ñ'", "Zorro,zz,Águila,Élite"},
    };
    for (const auto& k : cases) {
        const QStringList found =
            Column(QStringLiteral("SELECT Nombre FROM PALABRA WHERE %1 ORDER BY Nombre").arg(QString::fromUtf8(k.where)));
        EXPECT_EQ(found.join(','), QString::fromUtf8(k.found)) << k.where;
    }
    EXPECT_EQ(Column("SELECT Nombre FROM PALABRA ORDER BY Nombre").join(','),
              QString::fromUtf8("agua,elite,nube,pingüino,Zorro,zz,Águila,Élite,Ñandú"));
    for (const char* dup : {"ÑANDÚ", "ÉLITE", "PINGÜINO"}) {
        const TSqlResult r = c->Execute("INSERT INTO PALABRA (Nombre) VALUES (?)", {QString::fromUtf8(dup)});
        EXPECT_FALSE(r.ok) << dup;
        EXPECT_TRUE(r.error.contains("PRIMARY KEY")) << qPrintable(r.error);
    }
}

// Key values compare as both engines order them (a keyed table tells from it that a key lies
// beyond its loaded rows): texts as stored keys come back, NULL first, numbers of either kind,
// dates in time; values of kinds the engines could order otherwise give no answer.
TEST_P(SqlEngineRulesTest, KeyValuesCompareInTheEnginesOrder)
{
    CreatePalabras();
    const QStringList orden = Column("SELECT Nombre FROM PALABRA ORDER BY Nombre");
    ASSERT_EQ(orden.size(), 9);
    for (int i = 1; i < orden.size(); ++i)
        EXPECT_EQ(SqlEngineRules::CompareValues(orden[i - 1], orden[i]), -1)
            << qPrintable(orden[i - 1]) << " " << qPrintable(orden[i]);
    const QDateTime nueve(QDate(2024, 2, 1), QTime(9, 0));
    const struct {
        QVariant a, b;
        std::optional<int> answer;
    } cases[] = {
        {QVariant(), QVariant(), 0},
        {QVariant(), QString("a"), -1},
        {QString(""), QVariant(), 1},
        {QVariant(), -5, -1},
        {QString::fromUtf8("ÑANDÚ"), QString::fromUtf8("ñandú"), 0},
        {QString::fromUtf8("ñandú"), QString("zz"), 1},
        {QString("a"), QString("a "), -1},
        {2, 10, -1},
        {qlonglong(10), 2.5, 1},
        {2.0, 2, 0},
        {QDate(2024, 1, 31), QDate(2024, 2, 1), -1},
        {nueve.addSecs(1), nueve, 1},
        {QString("10"), 9, std::nullopt},
        {QDate(2024, 2, 1), nueve, std::nullopt},
        {QByteArray("a"), QByteArray("b"), std::nullopt},
    };
    for (const auto& k : cases)
        EXPECT_EQ(SqlEngineRules::CompareValues(k.a, k.b), k.answer)
            << qPrintable(k.a.toString()) << " / " << qPrintable(k.b.toString());
}

TEST_P(SqlEngineRulesTest, TextLongerThanItsColumnIsRefused)
{
    CreatePalabras();
    const TSqlResult longer = c->Execute("INSERT INTO PALABRA (Nombre) VALUES (?)", {QString(300, 'x')});
    EXPECT_FALSE(longer.ok);
    EXPECT_TRUE(longer.error.startsWith("String or binary data would be truncated")) << qPrintable(longer.error);
    const TSqlResult update = c->Execute("UPDATE PALABRA SET Nombre = Nombre + 'xxxxxxxxxxxxxxxxxxxx' WHERE N = 1");
    EXPECT_TRUE(update.error.startsWith("String or binary data would be truncated")) << qPrintable(update.error);
    Exec("INSERT INTO PALABRA (Nombre) VALUES (?)", {QString(19, QChar(0xF1)) + '!'}); // 20 letters
}

// The constructs the program writes that neither engine has as such.
TEST_P(SqlEngineRulesTest, DialectGapsAnswerAsTheServer)
{
    CreateClientes();
    const struct {
        const char* sql;
        QVariant expected;
    } cases[] = {
        {"SELECT Nombre + Nombre FROM CLIENTE WHERE Codigo = 1", "ABCABC"},
        {"SELECT A.Nombre + '-' + B.Notas FROM CLIENTE A JOIN CLIENTE B ON B.Codigo = A.Codigo WHERE A.Codigo = 1",
         "ABC-uno"},
        {"SELECT Codigo + Importe FROM CLIENTE WHERE Codigo = 1", 13.5},
        {"SELECT RTRIM(MONTH(Fecha)) + '/' + LTRIM(YEAR(Fecha)) FROM CLIENTE WHERE Codigo = 1", "3/2024"},
        {"SELECT STR(Importe) FROM CLIENTE WHERE Codigo = 1", "        13"},
        {"SELECT STR(Importe, 8, 2) FROM CLIENTE WHERE Codigo = 2", "    7.25"},
        {"SELECT STR(Importe * 1000, 3) FROM CLIENTE WHERE Codigo = 4", "***"},
        {"SELECT REPLICATE('0', 5 - LEN(Codigo)) + CAST(Codigo AS VARCHAR) FROM CLIENTE WHERE Codigo = 3", "00003"},
        {"SELECT LEN(NEWID()) + CHARINDEX('-', NEWID())", 45},
    };
    for (const auto& k : cases) {
        const QVariant v = Value(k.sql);
        if (k.expected.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(v.toDouble(), k.expected.toDouble()) << k.sql;
        else
            EXPECT_EQ(v.toString(), k.expected.toString()) << k.sql;
    }
    const QString id = Value("SELECT NEWID()").toString();
    EXPECT_EQ(id, id.toUpper());
    EXPECT_EQ(id.size(), 36);
    const TSqlResult refused = c->Execute("SELECT Fecha - Fecha FROM CLIENTE");
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.error.contains("SELECT Fecha - Fecha FROM CLIENTE")) << qPrintable(refused.error);
}

// A deferred constraint refuses the commit; the transaction stays open, the caller fixes
// the cause and commits again, and the rest of the transaction's work is kept.
TEST_P(SqlEngineRulesTest, FailedCommitLeavesTheTransactionOpenForARetry)
{
    CreateClientes();
    if (Pg()) {
        Exec("CREATE TABLE PAREJA (A INT, B INT)");
        ASSERT_TRUE(c->ExecuteNative("ALTER TABLE pareja ADD CONSTRAINT pareja_u UNIQUE (a) DEFERRABLE INITIALLY DEFERRED").ok);
    } else {
        ASSERT_TRUE(c->ExecuteNative("PRAGMA foreign_keys = ON").ok);
        ASSERT_TRUE(c->ExecuteNative("CREATE TABLE PAREJA (A INT, B INT REFERENCES CLIENTE (Codigo) "
                                     "DEFERRABLE INITIALLY DEFERRED)").ok);
    }
    ASSERT_TRUE(c->BeginTransaction());
    Exec("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (20, 'nuevo')");
    Exec("INSERT INTO PAREJA (A, B) VALUES (1, 1)");
    Exec("INSERT INTO PAREJA (A, B) VALUES (1, 99)"); // a duplicate A / a missing CLIENTE
    EXPECT_FALSE(c->Commit());
    EXPECT_TRUE(c->InTransaction());
    Exec("DELETE FROM PAREJA WHERE B = 99");
    ASSERT_TRUE(c->Commit()) << qPrintable(c->LastError());
    EXPECT_FALSE(c->InTransaction());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM CLIENTE WHERE Codigo = 20").toInt(), 1);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PAREJA").toInt(), 1);
}

// PostgreSQL: the statement savepoint, the deferred constraints' check and the COMMIT go to the
// server in one exchange, whatever savepoint the last statement left; what was written stays.
TEST_P(SqlEngineRulesTest, ACommitIsOneExchangeWithTheServer)
{
    if (!Pg())
        GTEST_SKIP() << "SQLite's commit is no exchange with a server";
    CreateClientes();
    for (const char* ultima : {"INSERT INTO CLIENTE (Codigo, Nombre) VALUES (30, 'a')",
                               "SELECT COUNT(*) FROM CLIENTE", "SAVEPOINT del_llamante"}) {
        SCOPED_TRACE(ultima);
        Exec("DELETE FROM CLIENTE WHERE Codigo = 31");
        ASSERT_TRUE(c->BeginTransaction());
        Exec("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (31, 'b')");
        ASSERT_TRUE(c->ExecuteNative(QString::fromLatin1(ultima)).ok);
        const qint64 antes = c->Exchanges();
        ASSERT_TRUE(c->Commit()) << qPrintable(c->LastError());
        EXPECT_EQ(c->Exchanges() - antes, 1);
        EXPECT_FALSE(c->InTransaction());
        EXPECT_EQ(Value("SELECT COUNT(*) FROM CLIENTE WHERE Codigo = 31").toInt(), 1);
        Exec("DELETE FROM CLIENTE WHERE Codigo = 30");
    }
}

// SQLite: a commit that waits longer than the busy time-out for another process's reader
// fails and keeps the transaction; once the reader is gone the same commit succeeds.
TEST_P(SqlEngineRulesTest, SqliteCommitBlockedByAReaderCanBeRetried)
{
    if (Pg())
        GTEST_SKIP() << "PostgreSQL's readers never block a commit";
    CreateClientes();
    TSqlConnectionParams quick = Params(m_main);
    quick.busyTimeoutMs = 200;
    TSqlConnection writer;
    ASSERT_TRUE(writer.Open(quick));
    ASSERT_TRUE(writer.BeginTransaction());
    ASSERT_TRUE(writer.Execute("UPDATE CLIENTE SET Importe = 1 WHERE Codigo = 1").ok);
    {
        QSqlDatabase reader = QSqlDatabase::addDatabase("QSQLITE", "tv_reader");
        reader.setDatabaseName(m_folder.File("XOQ1.db"));
        ASSERT_TRUE(reader.open());
        QSqlQuery q(reader);
        ASSERT_TRUE(q.exec("BEGIN"));
        ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM sqlite_master") && q.next());
        EXPECT_FALSE(writer.Commit());
        EXPECT_TRUE(writer.InTransaction());
        q.finish();
        q.exec("COMMIT");
        reader.close();
    }
    QSqlDatabase::removeDatabase("tv_reader");
    ASSERT_TRUE(writer.Commit()) << qPrintable(writer.LastError());
    EXPECT_DOUBLE_EQ(Value("SELECT Importe FROM CLIENTE WHERE Codigo = 1").toDouble(), 1.0);
}

// Two processes take numbers (read the last, write the next) in transactions at once: with
// BEGIN IMMEDIATE the second waits for the first and every document is written.
TEST_P(SqlEngineRulesTest, TwoProcessesTakingNumbersAllSucceed)
{
    if (Pg())
        GTEST_SKIP() << "SQLite's locking";
    TSqlTableDefinition t;
    t.name = "DOCUMENTO";
    t.columns = {TSqlColumnInfo::FromText("Numero", "int"), TSqlColumnInfo::FromText("Proceso", "int")};
    t.primaryKey = {"Numero"};
    ASSERT_TRUE(c->Catalogue().CreateTable(t));
    c->Close();
    QList<QProcess*> workers;
    for (int w = 1; w <= 2; ++w) {
        auto* p = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TARVELO_DB_WORKER", m_folder.Path() + "|" + QString::number(w));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QCoreApplication::applicationFilePath(),
                 {"--gtest_filter=SqliteNumberWorker.TakesNumbers", "--gtest_brief=1"});
        workers << p;
    }
    for (QProcess* p : workers) {
        ASSERT_TRUE(p->waitForFinished(60000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
        delete p;
    }
    TSqlConnection check;
    ASSERT_TRUE(check.Open(Params(m_main)));
    const TSqlResult r = check.Execute("SELECT COUNT(*), MAX(Numero), COUNT(DISTINCT Proceso) FROM DOCUMENTO");
    EXPECT_EQ(r.rows[0][0].toInt(), 120);
    EXPECT_EQ(r.rows[0][1].toInt(), 120);
    EXPECT_EQ(r.rows[0][2].toInt(), 2);
}

// An SQLite file made before the present rules (NOCASE text, plain date-times, no width
// checks) is brought up to them when it is opened; its rows stay as they were.
TEST_P(SqlEngineRulesTest, OlderDatabasesAreUpgradedWhenOpened)
{
    if (Pg()) {
        c->ExecuteNative("CREATE TABLE vieja (nombre citext COLLATE \"C\", fecha timestamp(0))");
        c->ExecuteNative("COMMENT ON COLUMN vieja.nombre IS 'Nombre;varchar(5)'");
        c->ExecuteNative("COMMENT ON SCHEMA " + m_main.toLower() + " IS NULL");
    } else {
        c->ExecuteNative("CREATE TABLE \"VIEJA\" (\"Nombre\" VARCHAR(5) COLLATE NOCASE, \"Fecha\" DATETIME)");
        c->ExecuteNative("CREATE INDEX \"VIEJA_2\" ON \"VIEJA\" (\"Nombre\")");
        c->ExecuteNative("PRAGMA user_version = 1");
    }
    Exec("INSERT INTO VIEJA (Nombre, Fecha) VALUES (?, ?)", {QString::fromUtf8("Ñandú"), "2024-01-31 10:00:00"});
    Exec("INSERT INTO VIEJA (Nombre, Fecha) VALUES ('abcdefgh', '2024-01-31')");
    c->Close();
    ASSERT_TRUE(c->Open(Params(m_main))) << qPrintable(c->LastError());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM VIEJA WHERE Nombre = 'ñANDÚ'").toInt(), 1);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM VIEJA WHERE Nombre LIKE 'ñ%'").toInt(), 1);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM VIEJA WHERE Fecha <= '31/01/2024'").toInt(), 1);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM VIEJA").toInt(), 2);
    const TSqlResult longer = c->Execute("INSERT INTO VIEJA (Nombre) VALUES ('abcdef')");
    EXPECT_TRUE(longer.error.startsWith("String or binary data would be truncated")) << qPrintable(longer.error);
}

// The connected-workstation queries: this program's process is connected to this database,
// and the workstation's user is among the connected ones.
TEST_P(SqlEngineRulesTest, ConnectedSessionsAreAnsweredByTheEngine)
{
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    TSqlConnection second;
    ASSERT_TRUE(second.Open(Params(m_main)));
    const QString count = "SELECT COUNT(DISTINCT P.hostprocess) FROM master.dbo.sysprocesses P "
                          "JOIN master.dbo.sysdatabases D ON D.dbid = P.dbid WHERE P.program_name LIKE '%" +
                          program + "%' AND D.name LIKE '" + m_main + "%'";
    EXPECT_EQ(Value(count).toInt(), 1);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM master.dbo.sysprocesses WHERE hostprocess = ?",
                    {int(QCoreApplication::applicationPid())})
                  .toInt(),
              2);
    const QString user = qEnvironmentVariable("USER");
    if (!user.isEmpty()) {
        EXPECT_TRUE(Column("SELECT DISTINCT nt_username FROM master.dbo.sysprocesses WHERE nt_username <> '' "
                           "ORDER BY nt_username")
                        .contains(user));
    }
}

INSTANTIATE_FOR_ENGINES(SqlEngineRulesTest);

// The child side of TwoProcessesTakingNumbersAllSucceed (runs only when started by it).
TEST(SqliteNumberWorker, TakesNumbers)
{
    const QStringList job = qEnvironmentVariable("TARVELO_DB_WORKER").split('|');
    if (job.size() != 2)
        GTEST_SKIP() << "started by TwoProcessesTakingNumbersAllSucceed";
    TSqlConnectionParams p;
    p.dataFolder = job[0];
    p.database = "XOQ1";
    TSqlConnection c;
    ASSERT_TRUE(c.Open(p)) << qPrintable(c.LastError());
    for (int i = 0; i < 60; ++i) {
        ASSERT_TRUE(c.BeginTransaction()) << qPrintable(c.LastError());
        const TSqlResult last = c.Execute("SELECT ISNULL(MAX(Numero), 0) FROM DOCUMENTO");
        ASSERT_TRUE(last.ok) << qPrintable(last.error);
        const TSqlResult insert = c.Execute("INSERT INTO DOCUMENTO (Numero, Proceso) VALUES (?, ?)",
                                            {last.rows[0][0].toInt() + 1, job[1].toInt()});
        ASSERT_TRUE(insert.ok) << qPrintable(insert.error);
        ASSERT_TRUE(c.Commit()) << qPrintable(c.LastError());
    }
}

// The comparison functions themselves, for the forms the collation must agree on.
TEST(SqlEngineRules, CanonicalDateTimesAndTextOrder)
{
    using namespace SqlEngineRules;
    const struct {
        const char* in;
        TSqlDateOrder order;
        const char* out;
    } dates[] = {
        {"2024-01-31", TSqlDateOrder::DayMonth, "2024-01-31 00:00:00"},
        {"2024-01-31 10:20", TSqlDateOrder::DayMonth, "2024-01-31 10:20:00"},
        {"2024-01-31T10:20:30.500", TSqlDateOrder::DayMonth, "2024-01-31 10:20:30.5"},
        {"31/01/2024 10:20:30", TSqlDateOrder::DayMonth, "2024-01-31 10:20:30"},
        {"01/31/2024", TSqlDateOrder::MonthDay, "2024-01-31 00:00:00"},
        {"5.3.2024", TSqlDateOrder::DayMonth, "2024-03-05 00:00:00"},
        {"20240131", TSqlDateOrder::DayMonth, "2024-01-31 00:00:00"},
        {"31/01/2024", TSqlDateOrder::MonthDay, ""},
        {"2023-02-29", TSqlDateOrder::DayMonth, ""},
        {"hola", TSqlDateOrder::DayMonth, ""},
        {"", TSqlDateOrder::DayMonth, ""},
    };
    for (const auto& d : dates)
        EXPECT_EQ(CanonicalDateTime(d.in, int(strlen(d.in)), d.order).toStdString(), d.out) << d.in;
    // A plain date against a date-time, both ways, and texts that are no date-time (after every
    // date-time): the same order whichever way a side is spelt.
    const struct
    {
        const char *a, *b;
        int signo;
    } fechas[] = {{"2026-03-10", "2026-03-10 00:00:00", 0},  {"2026-03-10", "2026-03-09 23:59:59", 1},
                  {"2026-03-10", "2026-03-10 00:00:01", -1}, {"2026-03-10", "2026-03-11", -1},
                  {"2026-02-30", "2026-03-10 00:00:00", 1},  {"2026-03-10", "2026-13-01 00:00:00", -1},
                  {"2026-03-10", "2026-03-10 24:00:00", -1}, {"2026-03-10", "10/03/2026", 0},
                  {"2026-03-10", "2026-03-10 00:00:00.5", -1}};
    for (const auto& f : fechas) {
        const auto signo = [](int r) { return r < 0 ? -1 : r > 0 ? 1 : 0; };
        EXPECT_EQ(signo(CompareDateTime(f.a, int(strlen(f.a)), f.b, int(strlen(f.b)), TSqlDateOrder::DayMonth)), f.signo)
            << f.a << " " << f.b;
        EXPECT_EQ(signo(CompareDateTime(f.b, int(strlen(f.b)), f.a, int(strlen(f.a)), TSqlDateOrder::DayMonth)), -f.signo)
            << f.b << " " << f.a;
    }
    auto text = [](const char* a, const char* b) { return CompareText(a, int(strlen(a)), b, int(strlen(b))); };
    EXPECT_EQ(text("Ñandú", "ñANDÚ"), 0);
    EXPECT_NE(text("e", "é"), 0);
    EXPECT_LT(text("123/9999", "1234/1"), 0);
    EXPECT_LT(text("Zorro", "águila"), 0);
    // A common start, ASCII or not, then a difference of case, of letter or of length.
    const struct
    {
        const char *a, *b;
        int signo;
    } comienzos[] = {{"ART00abc", "ART00ABC", 0}, {"ART00123", "ART00124", -1}, {"ARTx", "ART", 1},
                     {"ARTñ", "ARTÑ", 0},         {"ARTé1", "ARTé2", -1},      {"AB", "AB", 0},
                     {"ab", "AB", 0},             {"", "", 0},                 {"", "A", -1}};
    for (const auto& c : comienzos) {
        const int r = text(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.signo) << c.a << " " << c.b;
    }
    EXPECT_TRUE(Like("Pingüino", "P[iI]ng_INO"));
    EXPECT_TRUE(Like("100%", "100!%", '!'));
    EXPECT_FALSE(Like("1000", "100!%", '!'));
    EXPECT_TRUE(Like("abc", "%[^x]"));
}

} // namespace
