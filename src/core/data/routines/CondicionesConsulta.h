#pragma once
// The selection rules the query windows share, without windows: range conditions with their
// values bound, the text ranges as the engines compare texts, and the article an "OF:" link of
// a line stands for (the component of the manufacturing-order operation), read for many lines
// by one statement.

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

class TSqlConnection;

// "(Campo >= ? AND Campo <= ?)", one value when both bounds are equal; with AdmiteNulos it also
// admits NULL. The bounds are appended to Valores.
QString CondicionRangoParametros(const QString& Campo, const QVariant& Desde, const QVariant& Hasta,
                                 bool AdmiteNulos, QVariantList& Valores);

// An upper bound of a code made only of "z" sets no bound: codes beginning with "Ñ" or an
// accented letter sort after "z" in the engines' byte order.
bool SinLimiteSuperiorTexto(const QString& Hasta);
// The condition of a range of codes on Campo (bounds trimmed, bound to Valores): an empty lower
// bound also admits rows without a code, an empty upper bound or one of only "z" sets none.
// Empty when neither bound sets anything.
QString CondicionRangoCodigo(const QString& Campo, const QString& Desde, const QString& Hasta,
                             QVariantList& Valores);
// Whether a code lies in that range as the engines compare texts (case folded, byte order):
// the same bounds, the same rules, for codes worked out after the statement.
bool CodigoEnRango(const QString& Codigo, const QString& Desde, const QString& Hasta);

// A date bound typed in an edit: an empty text sets none (invalid).
QDateTime FechaOpcional(const QString& Texto);
// A date column whose empty value means "no date" (NULL or the empty date): both bounds missing
// (invalid) select the rows without a date; one given, the rows on its side of it and those
// without a date; both, the rows between them. The dates are appended to Valores.
QString CondicionFechaOpcional(const QString& Campo, const QDateTime& Desde, const QDateTime& Hasta,
                               QVariantList& Valores);

// "order/sequence" of the operation an article code "OF:order/sequence" names; empty when the
// code names none (another code, or one without both numbers).
QString ClaveOperacionOF(const QString& Codigo);
// The component each operation named by the codes works on, by ClaveOperacionOF, read by one
// statement per 500 orders (OORDEN); operations that do not exist are absent. False, with
// Error, when the statement fails.
bool ComponentesOperacionesOF(TSqlConnection& Conexion, const QStringList& Codigos,
                              QHash<QString, QString>& Componentes, QString* Error = nullptr);

// A column of a statement and the name its rows take ("X_..." for a helper column).
struct TColumnaSentencia {
    const char* Expresion;
    const char* Nombre;
};
QStringList ExpresionesColumnas(const QList<TColumnaSentencia>& Columnas);
QStringList NombresColumnas(const QList<TColumnaSentencia>& Columnas);

// Rows of a query as the statement gave them, completed in C++.
using TFilasValores = QVector<QVector<QVariant>>;
// Appends CodigoArticulo2 to the rows, the article each row stands for (its code in column
// ColumnaCodigo, or for an "OF:" link the component of the operation; empty when that
// operation does not exist), and keeps the rows whose CodigoArticulo2 lies in the range
// (CodigoEnRango). False, with Error, when the components cannot be read.
bool FiltrarArticulosOperacionesOF(TSqlConnection& Conexion, int ColumnaCodigo,
                                   const QString& Desde, const QString& Hasta, QStringList& Campos,
                                   TFilasValores& Filas, QString& Error);
// The helper columns of a statement are named "X_...": dropped from the names and the rows
// once the rows are complete.
void QuitarColumnasOcultas(QStringList& Campos, TFilasValores& Filas);
