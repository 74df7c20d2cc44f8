#pragma once
// What kind of failure a statement met, worked out from the engine's own code (SQLite's extended
// result code, PostgreSQL's SQLSTATE), never from the text: a value written into a statement can
// hold any words, "PRIMARY KEY" among them. Callers decide by the category; the text they show
// is the message the connection gives (see TSqlErrorNormaliser).

#include <QString>

enum class TSqlErrorCategory {
    None,           // no failure
    DuplicateKey,   // a primary key or unique index already holds the value
    ForeignKey,     // a reference to a row that is not there (or still referenced)
    NotNull,        // a required column left empty
    Truncation,     // a text longer than its column
    Busy,           // a deadlock, a lock held by another session, the statement's time-out
    ConnectionLost, // the server (or the database file) can no longer be reached
    Syntax,         // the engine could not read the statement
    Other,          // any other failure (missing objects, the layer's own refusals...)
};

// The category's name, for logs and test messages ("DuplicateKey").
QString SqlErrorCategoryName(TSqlErrorCategory category);
