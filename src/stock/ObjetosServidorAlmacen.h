#pragma once
// The stock functions every company database offers (fnTelvan_StockArticulo, _StockAlmacen,
// _StockLote, _StockVersion): the balance of the last movement of the article, of the article
// in a warehouse, of a lot, of a version; 0 for an article kept "Sin Stock". fnTelvan_Stock
// (article, warehouse, version, lot) answers the module's stock under those criteria, and
// fnTelvan_StockConsignacion (article, version or "Todas") the stock in the customers'
// consignment warehouses. One C++ rule, the module's own, run by SQLite; PostgreSQL gets the
// same rule as a function body.

#include <QString>

// Adds them once per program (the stock module's registration does it).
void RegistrarObjetosServidorAlmacen();

// The column of the stock function's balance and the column of its criterion (empty for the
// article's own), by function name; false for a name that is none of them.
bool ColumnasFuncionStock(const QString& Funcion, QString& ColumnaStock, QString& ColumnaCriterio);
