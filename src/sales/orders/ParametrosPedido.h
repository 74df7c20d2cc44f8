#pragma once
// The single row of the order parameters (PARAPEDI): the values a company starts with, written
// when the parameters window first opens on an empty table and for a new company.

#include <QVariantMap>

class TSqlConnection;

// IdRegistro 1, numbering without series, new lines "Pendiente", description and extended
// description printed.
QVariantMap ValoresParametrosPedidoPorDefecto();
// Writes the row when the table has none; true when a row was written. Throws the engine's
// error text when the table cannot be read or written (the caller's transaction rolls back).
bool CrearParametrosPedidoSiVacio(TSqlConnection& Conexion);
