#pragma once
// What the quality module's statements share.

#include <QString>
#include <QVariantList>

class TSqlConnection;

// A text the statement computes (a document link made of numbers), compared with a text column
// as the columns compare with each other: on PostgreSQL it must be of the columns' type for the
// column's index to serve the comparison; SQLite compares by the column's own collation.
QString TextoComoColumnaCalidad(TSqlConnection& Conexion, const QString& Expresion);
// The document link of an order operation's inspection reports: "OF:" + order + "/" + sequence.
QString EnlaceOperacionCalidad(qint32 NumeroOrden, qint32 NumeroSecuencia);
// A number of a document link ("12" of "OF:12/3"); false for none or a text that is not one.
bool EnteroEnlaceCalidad(const QString& Texto, int& Valor);
// The first row a bound statement reads; empty when it reads none or fails.
QVariantList PrimeraFilaCalidad(TSqlConnection& Conexion, const QString& Sql, const QVariantList& Valores);
