#pragma once
// Rows as maps of column name to value for the delivery-note services that read or write a
// row at a time; every value reaches SQL as a bound parameter.

#include <QString>
#include <QVariantList>
#include <QVariantMap>

class TSqlConnection;

// The first row of a statement (empty when it finds none or fails).
QVariantMap LeerFilaMapa(TSqlConnection& Conexion, const QString& Sql, const QVariantList& Valores = {});
// Inserts one row with the columns of the map; false with the server's text.
bool InsertarFilaTabla(TSqlConnection& Conexion, const QString& Tabla, const QVariantMap& Fila, QString& Error);
