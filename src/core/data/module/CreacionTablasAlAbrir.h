#pragma once
// Tables are created when first needed: a statement, keyed table or query of any area that
// names a table the database does not have yet gets it made from the table definitions
// (DATABASE.TXT and its special and complementary files) and runs again. This is how a new
// company (or a company of an older version) gets the tables of every area without a list of
// them to keep: the definitions are that list.

#include <QString>

class TSqlConnection;

// Creates the table `nombre` names, as an engine reported it missing ("T" or "DB.T"), in the
// database it belongs to: the database the statement named, the general database for the
// general database's tables, otherwise the connection's own (a company's, or the accounting
// company's when the statement runs there). False, and nothing shown, for a table the
// definitions do not have, a temporary table (their owners make those) or EMPRESA (the first
// start makes it with the first company and that company's database).
bool CrearTablaQueFalta(TSqlConnection& conexion, const QString& nombre);

// Makes CrearTablaQueFalta the program's answer to a missing table on every connection
// (once; further calls change nothing).
void InstalarCreacionTablasAlAbrir();
