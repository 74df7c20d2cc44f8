#pragma once
// Tests of two workstations that need one of them to be waiting for the other's lock before the
// other lets it go: the wait is read off the database, not guessed with a pause (a loaded
// machine may start the waiting statement seconds later).
#include "platform/db/SqlConnection.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QVariant>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

// True once another session waits for a lock, false when none did within `plazoMs`. On
// PostgreSQL that session is the server process `pid`, asked through `c` (a session of its
// own); on SQLite it is any writer of `c`'s database waiting for its write lock (such a writer
// holds the turn file beside the database until it has the lock).
inline bool EsperaUnBloqueo(TSqlConnection& c, const QVariant& pid, int plazoMs = 60000)
{
    const TSqlConnectionParams p = c.Params();
    const QByteArray turno =
        QFile::encodeName(QDir(p.dataFolder).filePath(p.database.toUpper() + QStringLiteral(".db.turno")));
    const auto espera = [&] {
        if (p.engine != TSqlEngine::SQLite) {
            const TSqlResult r = c.Execute(
                QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE pid = ? AND NOT granted"), {pid});
            return r.ok && r.rows.value(0).value(0).toInt() > 0;
        }
        const int fd = ::open(turno.constData(), O_RDWR | O_CLOEXEC);
        const bool tomado = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        if (fd >= 0)
            ::close(fd); // a turn taken here ends with it
        return tomado;
    };
    const QDeadlineTimer plazo(plazoMs);
    for (;;) {
        if (espera())
            return true;
        if (plazo.hasExpired())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}
