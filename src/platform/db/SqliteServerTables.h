#pragma once
// SQLite's form of the server objects that answer rows (table-valued functions and views):
// an eponymous virtual table per object, named as the object, whose columns are the result's
// and whose hidden columns take the call's arguments and, last, the database the call names
// (fnTelvan_X('A', '') and vwTelvan_X read "main"; fnTelvan_X('A', '', 'XOQ2') and
// vwTelvan_X('XOQ2') read the attached XOQ2). Each scan runs the object's C++ rows rule.

#include "platform/db/SqlServerObjects.h"

#include <QString>
#include <functional>
#include <memory>

struct sqlite3;

// Makes the object through which a rule runs its queries on the handle it was called on.
using TSqliteCallFactory = std::function<std::unique_ptr<TSqlFunctionCall>(sqlite3*)>;

// Registers (or replaces) the virtual table of `object` on the handle; false with the reason.
bool RegisterSqliteServerTable(sqlite3* db, const TSqlServerFunction* object,
                               const TSqliteCallFactory& makeCall, QString* error);
