// The server's lock of a function held by a session of its own: kept while its holder lives,
// freed when the holder's session is killed or goes silent; and the options every PostgreSQL
// connection opens with, so that the server drops a silent TCP peer within the time set.
#include "DbEngineFixture.h"
#include "platform/db/SqlSessionLock.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>

namespace {

TEST(PostgresConnectOptions, KeepalivesAndTimeoutsFollowTheSilenceAllowed)
{
    struct Case {
        int silent, idle;
        QStringList expected;
        QStringList absent;
    };
    const Case cases[] = {
        {60, 0,
         {"keepalives=1", "keepalives_idle=30", "keepalives_interval=10", "keepalives_count=3",
          "-c tcp_keepalives_idle=30", "-c tcp_keepalives_interval=10", "-c tcp_keepalives_count=3",
          "-c tcp_user_timeout=60000"},
         {"idle_session_timeout"}},
        {120, 90,
         {"keepalives_idle=60", "keepalives_interval=20", "-c tcp_user_timeout=120000",
          "-c idle_session_timeout=90000"},
         {}},
        // Too short a time still probes once a second.
        {0, 2, {"keepalives_idle=1", "keepalives_interval=1", "-c idle_session_timeout=2000"}, {}},
    };
    for (const Case& c : cases) {
        TSqlConnectionParams p;
        p.engine = TSqlEngine::PostgreSQL;
        p.host = "servidor.example";
        p.silentPeerSeconds = c.silent;
        p.idleSessionSeconds = c.idle;
        const QString options = PostgresConnectOptions(p);
        SCOPED_TRACE(options.toStdString());
        // Qt turns ';' into the spaces between libpq's keywords: none may be inside a value.
        const QStringList keywords = options.split(';');
        for (const QString& k : keywords)
            EXPECT_TRUE(k.contains('=')) << qPrintable(k);
        EXPECT_TRUE(keywords.last().startsWith("options='") && keywords.last().endsWith('\''));
        for (const QString& e : c.expected)
            EXPECT_TRUE(options.contains(e)) << qPrintable(e);
        for (const QString& a : c.absent)
            EXPECT_FALSE(options.contains(a)) << qPrintable(a);
    }
}

class SqlSessionLockTest : public TDbEngineTest {
protected:
    void SetUp() override
    {
        if (GetParam() != TSqlEngine::PostgreSQL)
            GTEST_SKIP() << "the session lock is PostgreSQL's (SQLite locks a file)";
        TDbEngineTest::SetUp();
        // The server's locks are seen by every session: a key of the test's own schema keeps
        // test programs run at the same time on one server out of each other's way.
        key = QStringLiteral("LOCKTAB:") + m_main.toLower() + QStringLiteral(":Facturación");
    }
    TSqlConnectionParams Quick() const
    {
        TSqlConnectionParams p = Params(m_main);
        p.silentPeerSeconds = 1;
        return p;
    }
    // Tries until the lock is taken, for a minute at most (far beyond the time-outs these tests
    // set, so that a loaded machine is not blamed): the lock taken (null when never), and when
    // `clock` is given, its reading once the lock was taken.
    static std::unique_ptr<TSqlSessionLock> TakeWithin(const TSqlConnectionParams& p,
                                                       const QString& key,
                                                       const QElapsedTimer* clock = nullptr,
                                                       qint64* took = nullptr)
    {
        const QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired()) {
            auto lock = std::make_unique<TSqlSessionLock>();
            QString error;
            const auto r = lock->Take(p, key, &error);
            EXPECT_NE(r, TSqlSessionLock::TResult::Failed) << qPrintable(error);
            if (r == TSqlSessionLock::TResult::Taken) {
                if (clock && took)
                    *took = clock->elapsed();
                return lock;
            }
            QThread::msleep(100);
        }
        return nullptr;
    }
    // A session that says nothing after opening, with the idle-session time-out of `p`: its
    // server process id.
    int OpenSilentSession(const QString& name, const TSqlConnectionParams& p)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", name);
        SetUpPostgresConnection(db, p);
        if (!db.open())
            return 0;
        QSqlQuery q(db);
        return q.exec("SELECT pg_backend_pid()") && q.next() ? q.value(0).toInt() : 0;
    }
    // Waits (for a minute at most) until the server has ended the session `pid`.
    bool SessionEnds(int pid)
    {
        const QDeadlineTimer deadline(60000);
        while (Value("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?", {pid}).toInt() != 0) {
            if (deadline.hasExpired())
                return false;
            QThread::msleep(50);
        }
        return true;
    }
    static void CloseSession(const QString& name)
    {
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
    QString key;
};

TEST_P(SqlSessionLockTest, AHolderThatLivesKeepsItPastTheIdleTimeOut)
{
    TSqlSessionLock holder;
    ASSERT_EQ(holder.Take(Quick(), key), TSqlSessionLock::TResult::Taken);
    EXPECT_GT(holder.SessionId(), 0);
    // A silent session with the same idle-session time-out, opened after the holder's: once the
    // server has ended it, a holder as silent would have been ended too. Its thread keeps it busy.
    TSqlConnectionParams silent = Quick();
    silent.idleSessionSeconds = silent.silentPeerSeconds;
    const QString name = QStringLiteral("silent_witness");
    const int witness = OpenSilentSession(name, silent);
    ASSERT_GT(witness, 0);
    EXPECT_TRUE(SessionEnds(witness)) << "the silent session was not ended";
    CloseSession(name);
    TSqlSessionLock other;
    EXPECT_EQ(other.Take(Quick(), key), TSqlSessionLock::TResult::Busy);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?", {holder.SessionId()}).toInt(), 1);
}

TEST_P(SqlSessionLockTest, AKilledHoldersLockIsFreeAtOnce)
{
    auto holder = std::make_unique<TSqlSessionLock>();
    ASSERT_EQ(holder->Take(Quick(), key), TSqlSessionLock::TResult::Taken);
    TSqlSessionLock other;
    EXPECT_EQ(other.Take(Quick(), key), TSqlSessionLock::TResult::Busy);
    ASSERT_TRUE(Value("SELECT pg_terminate_backend(?)", {holder->SessionId()}).toBool());
    EXPECT_NE(TakeWithin(Quick(), key), nullptr);
    holder.reset(); // its thread finds the session gone and ends
}

// A workstation that stops answering (switched off, hung) sends no more statements: the
// server ends its session after the idle-session time-out the lock's options set.
TEST_P(SqlSessionLockTest, ASilentHoldersLockFreesWithinTheTimeSet)
{
    TSqlConnectionParams silent = Quick();
    silent.idleSessionSeconds = silent.silentPeerSeconds;
    const QString name = QStringLiteral("holder_silent");
    // From before the holder's last statement: the server's count of its silence starts later.
    QElapsedTimer silence;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", name);
        SetUpPostgresConnection(db, silent);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        q.prepare("SELECT pg_try_advisory_lock(hashtext(?))");
        q.addBindValue(key);
        ASSERT_TRUE(q.exec() && q.next() && q.value(0).toBool());
        QSqlQuery show(db);
        silence.start();
        ASSERT_TRUE(show.exec("SHOW idle_session_timeout") && show.next());
        EXPECT_EQ(show.value(0).toString(), "1s");
    }
    qint64 took = -1;
    EXPECT_NE(TakeWithin(Quick(), key, &silence, &took), nullptr) << "not freed";
    EXPECT_GE(took, 500); // held while the holder was within its time
    // The time set is a second; a wait far beyond it is no longer that time-out's doing.
    EXPECT_LT(took, 30000) << "not freed within the time set";
    CloseSession(name);
}

INSTANTIATE_FOR_ENGINES(SqlSessionLockTest);

} // namespace
