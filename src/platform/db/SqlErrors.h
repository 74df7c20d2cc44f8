#pragma once
// Callers decide what happened from the error text, as they did with the original server:
// each engine's failure is turned into a text that holds the words they test for ("PRIMARY KEY",
// "El nombre de objeto '...' no es válido", "Login failed for user", "A deadlock was detected",
// "El nombre de columna", "Timeout expired"), followed by the engine's own text. Those texts
// are for people to read; a caller that decides what to do next asks the category instead.

#include "platform/db/SqlConnection.h"
#include "platform/db/SqlErrorCategory.h"

#include <QString>
#include <QStringList>

class TSqlErrorNormaliser {
public:
    // `code`: SQLite's result code or PostgreSQL's SQLSTATE, as Qt reports it (may be empty).
    // `spellings`: names as the statement wrote them, to give a missing object its spelling.
    static QString Normalise(TSqlEngine engine, const QString& code, const QString& text,
                             const QStringList& spellings = {});
    // The table a normalised error says is missing ("El nombre de objeto 'X' no es válido"),
    // as the engine named it; empty for any other error.
    static QString MissingObjectName(const QString& normalised);
    // The category of a failure from the engine's code (`code` as for Normalise, `text` the
    // engine's own text: consulted only where the engine gives no code of its own, and only as
    // the engine words its messages, never for words a value may carry).
    static TSqlErrorCategory Categorise(TSqlEngine engine, const QString& code, const QString& text);
    // A failed log-in of `user`.
    static QString LoginFailed(const QString& user, const QString& text);
};
