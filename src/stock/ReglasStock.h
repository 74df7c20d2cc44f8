#pragma once
// The stock of an article under several criteria at once (warehouse, version, lot, location),
// one rule for the stock module and for the database's fnTelvan_Stock: which criteria the stock
// switches keep, and the sum of the movements since the last inventory that answers when more
// than one is kept. It reads the ledger through a reader, so that it runs on the module's
// connection and inside the database function alike.

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>

struct TParametrosAlmacen;
class THoraMovimiento;
class TSqlConnection;

struct TLectorLibro
{
    // The physical name of a table, as written into the reader's statements.
    std::function<QString(const QString& Tabla)> Tabla;
    // The rows of a statement with "?" parameters; a failure answers no rows.
    std::function<QVector<QVector<QVariant>>(const QString& Sql, const QVariantList& Valores)> Filas;
};
// The reader of a company connection (the program's dialect, tables by their own names).
TLectorLibro LectorConexion(TSqlConnection& Conexion);

// The balance of the last movement in ledger order as a statement: column ColumnaStock of the
// movement (alias M of the table written TablaMovimientos) that is last among those of the
// condition. The stock functions run it for one article; the stock enquiry runs it as a
// sub-select for each article of a window in one statement. No row: no balance (0).
QString SqlBalanceUltimo(const QString& TablaMovimientos, const QString& ColumnaStock, const QString& Condicion);
// The value of the behaviour (ARTICULO.Comportamiento) of an article that keeps no stock: its
// stock is 0.
inline const QString kComportamientoSinStock = QStringLiteral("Sin Stock");

// " AND Columna = ?" with the value added to Valores; an empty value also matches null.
QString CondicionVaciaONula(const QString& Columna, const QString& Valor, QVariantList& Valores);

// The criteria that count once the switches are applied: a criterion whose switch is "NO" is
// dropped, the lot "Todos" and the location "Todas" mean every lot and every location.
struct TCriteriosStock
{
    QString Almacen, Version, Lote, Ubicacion;
    int Numero() const;
    // The lot as its own balance is asked for: "En Blanco" is the empty lot.
    QString LoteSimple() const;
};
TCriteriosStock CriteriosStock(const TParametrosAlmacen& Parametros, const QString& CodigoAlmacen,
                               const QString& Version, const QString& NumeroLote,
                               const QString& Ubicacion);

// The last inventory of the article on or before the date (only with lot control), and the
// earliest time of that day's counts.
QDate FechaUltimoInventarioLibro(const TLectorLibro& Lector, const TParametrosAlmacen& Parametros,
                                 const QString& CodigoArticulo, const QDate& FechaActual);
THoraMovimiento HoraInventarioLibro(const TLectorLibro& Lector, const TParametrosAlmacen& Parametros,
                                    const QString& CodigoArticulo, const QDate& FechaInventario);

// The sum of the movements since the article's last inventory on or before the date (today
// without one): an inventory that opens a block replaces the sum, its same-day siblings add to
// it; a lot asked (the empty lot included) whose sum is within 0.0001 of zero gives 0.
// NumeroLote is the lot as the caller gave it.
double StockSumadoDesdeInventario(const TLectorLibro& Lector, const TParametrosAlmacen& Parametros,
                                  const QString& CodigoArticulo, const TCriteriosStock& Criterios,
                                  const QString& NumeroLote, const QDate& Fecha);
