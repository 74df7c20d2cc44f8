/*
 * Take starts a thread and blocks until Answer reports the outcome, then keeps that thread as the
 * lock's holder or joins it. The thread goes through Run, which opens and finally removes the
 * connection, and Hold, which asks for the lock and then alternates waiting with pings. What both
 * threads share sits in TState under one mutex, and one condition variable carries both signals:
 * answered to the caller, stop to the thread.
 */
#include "platform/db/SqlSessionLock.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

struct TSqlSessionLock::TState {
    std::mutex mutex;
    std::condition_variable changed;
    bool answered = false;
    bool stop = false;
    TResult result = TResult::Failed;
    QString error;
    int sessionId = 0;
    std::thread thread;

    void Answer(TResult r, const QString& why = QString(), int pid = 0)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        result = r;
        error = why;
        sessionId = pid;
        answered = true;
        changed.notify_all();
    }

    // The thread's whole work: Qt's connections belong to the thread that opened them.
    void Run(TSqlConnectionParams params, const QString& key, const QString& name)
    {
        {
            // At least 1, since PostgreSQL reads an idle time-out of 0 as none: 30 s pings every
            // 10000 ms, 0 becomes 1 s and pings every 333 ms.
            params.idleSessionSeconds = std::max(params.silentPeerSeconds, 1);
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            SetUpPostgresConnection(db, params);
            if (db.open())
                Hold(db, key, std::chrono::milliseconds(params.idleSessionSeconds * 1000 / 3));
            else
                Answer(TResult::Failed, db.lastError().text());
            db.close();
        }
        // Qt wants no handle or query left on a connection it removes, hence the inner block that
        // ends db first.
        QSqlDatabase::removeDatabase(name);
    }

    void Hold(const QSqlDatabase& db, const QString& key, std::chrono::milliseconds every)
    {
        QSqlQuery q(db);
        // The try form answers at once instead of queueing. Keys with the same hashtext value
        // share one lock.
        q.prepare(QStringLiteral("SELECT pg_try_advisory_lock(hashtext(?)), pg_backend_pid()"));
        q.addBindValue(key);
        if (!q.exec() || !q.next()) {
            Answer(TResult::Failed, q.lastError().text());
            return;
        }
        const bool taken = q.value(0).toBool();
        Answer(taken ? TResult::Taken : TResult::Busy, QString(), q.value(1).toInt());
        if (!taken)
            return;
        std::unique_lock<std::mutex> lock(mutex);
        while (!changed.wait_for(lock, every, [this] { return stop; })) {
            // Released during the round trip, so SessionId and the destructor don't wait on the
            // network for the mutex; a stop set meanwhile is seen before the next sleep.
            lock.unlock();
            const bool alive = QSqlQuery(db).exec(QStringLiteral("SELECT 1"));
            lock.lock();
            if (!alive) // the session is gone, and the lock with it
                return;
        }
    }
};

TSqlSessionLock::TSqlSessionLock() : d(std::make_unique<TState>()) {}

TSqlSessionLock::~TSqlSessionLock()
{
    if (!d->thread.joinable())
        return;
    {
        const std::lock_guard<std::mutex> lock(d->mutex);
        d->stop = true;
        d->changed.notify_all();
    }
    // The thread uses TState until it ends, so d must outlive it.
    d->thread.join();
}

TSqlSessionLock::TResult TSqlSessionLock::Take(const TSqlConnectionParams& params, const QString& key,
                                               QString* error)
{
    if (d->thread.joinable())
        return TResult::Failed;
    // Connection names are process-wide; the state's address keeps those of live objects apart.
    const QString name = QStringLiteral("tv_session_lock_%1").arg(quintptr(d.get()));
    d->thread = std::thread([this, params, key, name] { d->Run(params, key, name); });
    std::unique_lock<std::mutex> lock(d->mutex);
    d->changed.wait(lock, [this] { return d->answered; });
    if (error)
        *error = d->error;
    const TResult result = d->result;
    lock.unlock();
    if (result != TResult::Taken)
        d->thread.join(); // its session is closed already
    return result;
}

int TSqlSessionLock::SessionId() const
{
    const std::lock_guard<std::mutex> lock(d->mutex);
    return d->sessionId;
}
