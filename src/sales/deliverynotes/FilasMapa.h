#pragma once
// Rows as maps of column name to value for the delivery-note services that read or write a
// row at a time; every value reaches SQL as a bound parameter.

#include "platform/db/SqlErrorCategory.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

class TSqlConnection;
struct TSqlResult;

// The key column of a delivery note (ALBARAN) and of the rows that hang from it.
inline const QString kNumeroAlbaran = QStringLiteral("NumeroAlbaran");

// A column of a row as text (empty when the row does not have it).
inline QString TextoFila(const QVariantMap& Fila, const char* Columna)
{
    return Fila.value(QString::fromLatin1(Columna)).toString();
}

// The rows of an answer (none when it failed).
QList<QVariantMap> FilasComoMapas(const TSqlResult& Resultado);
// The first column of the first row of a statement (null when it finds none or fails).
QVariant LeerPrimerValor(TSqlConnection& Conexion, const QString& Sql, const QVariantList& Valores = {});
// The first row of a statement (empty when it finds none or fails).
QVariantMap LeerFilaMapa(TSqlConnection& Conexion, const QString& Sql, const QVariantList& Valores = {});
// Inserts one row with the columns of the map; false with the server's text (and, when asked,
// the failure's category).
bool InsertarFilaTabla(TSqlConnection& Conexion, const QString& Tabla, const QVariantMap& Fila, QString& Error,
                       TSqlErrorCategory* Categoria = nullptr);
