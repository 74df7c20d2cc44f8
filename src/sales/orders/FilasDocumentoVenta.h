#pragma once
// Row helpers shared by the services of sales documents whose rows travel as maps of column
// name to value (order lines, quote lines): reading a row or a value, a field by name in any
// case (the engines answer column names their way), writing a row with every value bound, and
// running a write as one transaction.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <span>

class TSqlConnection;
class TXOQDatabase;
struct TSqlResult;

// The first row of a statement (empty when none); a failing statement raises
// std::runtime_error with the engine's text, so that the transaction it runs in rolls back.
QVariantMap FilaDocumentoVenta(TSqlConnection& c, const QString& Sql, const QVariantList& Valores);
// Every row of a statement, in its order; a failing statement raises as above.
QList<QVariantMap> TodasFilasDocumentoVenta(TSqlConnection& c, const QString& Sql, const QVariantList& Valores);
// The first value of a statement; null when none or when it failed.
QVariant ValorDocumentoVenta(TSqlConnection& c, const QString& Sql, const QVariantList& Valores = {});
// A map's value by a column name in any case.
QVariant CampoDocumentoVenta(const QVariantMap& Fila, const QString& Campo);
double NumeroDocumentoVenta(const QVariantMap& Fila, const QString& Campo);
QString TextoDocumentoVenta(const QVariantMap& Fila, const QString& Campo);
// Inserts the row of `Tabla` with the values the map holds of `Columnas` (absent ones are left
// out); the engine's answer, so that a caller may tell a taken key from another failure.
TSqlResult InsertarFilaDocumentoVenta(TSqlConnection& c, const QString& Tabla, const QStringList& Columnas,
                                      const QVariantMap& Fila);
// The insert of a row of `Tabla` whose values come by place, one for each of `Columnas`: a column
// whose value is invalid is left out (it keeps its default), and `Ligados` gets the values given,
// in their order. The text is the same for every row given the same columns, so the connection
// runs the statement it prepared for the first; it is made once for each set of columns given.
// A table of columns (at most 32) serves one table.
const QString& SqlFilaPorColumnas(const QString& Tabla, std::span<const char* const> Columnas,
                                  const QVariantList& Valores, QVariantList& Ligados);
// Inserts (Nueva) or updates the row of `Tabla` by its key columns with the values the map
// holds of `Columnas` (absent ones are left out; an update leaves the key alone).
bool EscribirFilaDocumentoVenta(TSqlConnection& c, const QString& Tabla, const QStringList& Columnas,
                                const QStringList& Clave, const QVariantMap& Fila, bool Nueva, QString& Error);
// Runs a write in one transaction (or as part of the caller's); an exception or a false answer
// leaves nothing written and an error to show.
bool EnTransaccionDocumentoVenta(TXOQDatabase* Database, QString& Error, const std::function<bool()>& Trabajo);
