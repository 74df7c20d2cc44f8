#pragma once
// What a statement does when it names a table that does not exist: the program's handler (one
// for all connections) may create it, and the statement runs again. Execute and ForEachRow of
// TSqlConnection ask it with the name as the engine reported it ("T", or "DB.T" when the
// statement named its database). A statement that still misses a table, or misses one it has
// already been given, fails as it did. No handler: a missing table is a failure. The data layer
// installs the creation from the table definitions, so every road to a table (statements,
// keyed tables, queries) finds it made when it first needs it.

#include <QString>
#include <functional>

class TSqlConnection;

using TMissingTableHandler = std::function<bool(TSqlConnection&, const QString& table)>;
void SetMissingTableHandler(TMissingTableHandler handler);

// Asks the handler for a table a caller has found missing before any statement failed (a
// keyed table reads the table's indexes before its rows). False when no handler is installed,
// the handler did not create it, or creation is held off.
bool CreateMissingTable(TSqlConnection& connection, const QString& table);

// While one lives, no missing table is created on this thread: a caller that asks whether a
// table is there gets the plain failure.
class TKeepMissingTables {
public:
    TKeepMissingTables();
    ~TKeepMissingTables();
    TKeepMissingTables(const TKeepMissingTables&) = delete;
    TKeepMissingTables& operator=(const TKeepMissingTables&) = delete;
    static bool Active();
};
