#pragma once
// A PostgreSQL advisory lock held by a server session of its own for as long as the object
// lives: one workstation at a time runs a function. The session is opened, and kept, by a
// thread of its own that sends the server a statement every third of the idle-session
// time-out, so the lock of a live holder stays however long its work keeps the program busy,
// while the server ends the session of a holder gone silent (a program that hangs, a machine
// switched off) after that time, and its keepalives drop a dead TCP peer as soon: the lock is
// then free for the others. A killed program's session ends with its connection.

#include "platform/db/SqlConnection.h"

#include <QString>
#include <memory>

class TSqlSessionLock {
public:
    enum class TResult { Taken, Busy, Failed };

    TSqlSessionLock();
    ~TSqlSessionLock(); // releases the lock (closes its session)
    TSqlSessionLock(const TSqlSessionLock&) = delete;
    TSqlSessionLock& operator=(const TSqlSessionLock&) = delete;

    // Takes the lock named `key` on a session of its own with the server of `params`, whose
    // idle-session time-out is params.silentPeerSeconds. Busy when another session holds it;
    // Failed with the reason in `error` when the session cannot be opened. Once only.
    TResult Take(const TSqlConnectionParams& params, const QString& key, QString* error = nullptr);
    // The server process of the lock's session (0 when none).
    int SessionId() const;

private:
    struct TState;
    std::unique_ptr<TState> d;
};
