/*
 * Recalculates an article's stock movements from a given point, with the table itself as the
 * working memory. Regenerar loads the starting state and the rows, finds the first row to redo,
 * and passes each one to AplicarMovimiento, which puts its inventory questions to TConsultasSQL.
 * Those answers are read from MOVIMTO, so a row has to be written back before the next one is
 * computed.
 */
#pragma once
// The regeneration written the straightforward way, row by row: each inventory question is a
// query, each row its own UPDATE as soon as it is computed. Kept to check the module's
// regeneration against (tests) and to measure it against (benchmark); no program code uses it.
#include "platform/db/SqlConnection.h"
#include "stock/LibroMovimientos.h"

namespace oraculo
{
// Fecha is compared for equality in the queries, so a day is bound as its midnight.
inline QVariant FechaSQL(const QDate& f) { return QDateTime(f, QTime(0, 0)); }

// Appends the value to p as well as returning the condition. Placeholders are positional, so it
// must be called before the parameters that follow it in the statement. An empty value also
// matches NULL, still with a single placeholder.
inline QString Igual(const char* columna, const QString& valor, QVariantList& p)
{
    p << valor;
    return valor.isEmpty() ? QStringLiteral(" AND (%1 = ? OR %1 IS NULL)").arg(QLatin1String(columna))
                           : QStringLiteral(" AND %1 = ?").arg(QLatin1String(columna));
}

class TConsultasSQL : public TConsultasInventario
{
public:
    // The rows are held by reference: the caller's vector must outlive this object, and changes
    // made to it are seen here.
    TConsultasSQL(TSqlConnection& c, const QString& articulo, const QVector<TMovimientoLibro>& filas)
        : m_c(c), m_articulo(articulo), m_filas(filas)
    {
    }
    // Gives 0 for no row, for a NULL such as the SUM of nothing, and for a failed query.
    double Uno(const QString& sql, const QVariantList& p)
    {
        const TSqlResult r = m_c.Execute(sql, p);
        return r.ok && !r.rows.isEmpty() ? r.rows[0][0].toDouble() : 0.0;
    }
    int InventariosPrevios(int i) override
    {
        const TMovimientoLibro& f = m_filas[i];
        QVariantList p{m_articulo};
        const QString alm = Igual("CodigoAlmacen", f.dimension[DimAlmacen], p);
        p << FechaSQL(f.fecha) << f.hora.AVariant() << f.numero;
        return int(Uno("SELECT COUNT(*) FROM MOVIMTO WHERE CodigoArticulo = ?" + alm +
                           " AND Fecha = ? AND Hora = ? AND TipoMovimiento = 'I' AND Numero < ?",
                       p));
    }
    // Takes the stored balance of the latest row in the same warehouse, from an earlier day or
    // from before f.hora.MenosUnSegundo() on the same day. It reads StockAlmacen as already
    // rewritten, which is why the UPDATEs cannot be left to the end.
    double StockAlmacenAntes(int i) override
    {
        const TMovimientoLibro& f = m_filas[i];
        QVariantList p{m_articulo};
        const QString alm = Igual("CodigoAlmacen", f.dimension[DimAlmacen], p);
        p << FechaSQL(f.fecha) << FechaSQL(f.fecha) << f.hora.MenosUnSegundo().AVariant() << f.numero;
        return Uno("SELECT TOP 1 StockAlmacen FROM MOVIMTO WHERE CodigoArticulo = ?" + alm +
                       " AND (Fecha < ? OR (Fecha = ? AND Hora < ?)) AND Numero <> ?"
                       " ORDER BY Fecha DESC, Hora DESC, Numero DESC",
                   p);
    }
    // Numero <= ? takes in row i itself when it is an inventory, unlike InventariosPrevios, which
    // counts the ones before it.
    double SumaInventarioMismoMomento(int i) override
    {
        const TMovimientoLibro& f = m_filas[i];
        QVariantList p{m_articulo};
        const QString alm = Igual("CodigoAlmacen", f.dimension[DimAlmacen], p);
        p << FechaSQL(f.fecha) << f.hora.AVariant() << f.numero;
        return Uno("SELECT SUM(Cantidad) FROM MOVIMTO WHERE CodigoArticulo = ?" + alm +
                       " AND Fecha = ? AND Hora = ? AND TipoMovimiento = 'I' AND Numero <= ?",
                   p);
    }
    double SumaInventarioDia(int i, int dim) override
    {
        // Indexed by dim, like f.dimension, so the names must stay in the order of the dimension
        // constants.
        static const char* const columnas[] = {"CodigoAlmacen", "NumeroLote", "Version", "Ubicacion"};
        const TMovimientoLibro& f = m_filas[i];
        QVariantList p{m_articulo};
        // A dim of NumDimensiones adds no condition and sums over the whole article.
        const QString cond = dim < NumDimensiones ? Igual(columnas[dim], f.dimension[dim], p) : QString();
        p << FechaSQL(f.fecha) << f.hora.AVariant() << f.hora.AVariant() << f.numero;
        return Uno("SELECT SUM(Cantidad) FROM MOVIMTO WHERE CodigoArticulo = ?" + cond +
                       " AND TipoMovimiento = 'I' AND Fecha = ? AND (Hora < ? OR (Hora = ? AND Numero <= ?))",
                   p);
    }

private:
    TSqlConnection& m_c;
    QString m_articulo;
    const QVector<TMovimientoLibro>& m_filas;
};

// Rows rewritten, or -1 on a failure.
inline int Regenerar(TSqlConnection& c, const TPuntoRegeneracion& punto, const TControlStock& control,
                     int decimales)
{
    TInicioLibro inicio;
    QVector<TMovimientoLibro> filas;
    if (!LeerInicioRegeneracion(c, punto, inicio) ||
        !LeerMovimientosDesde(c, punto.articulo, punto.fecha, filas))
        return -1;
    // The start: skip rows until one of the start conditions holds.
    int i = 0;
    for (; i < filas.size(); ++i) {
        const TMovimientoLibro& f = filas[i];
        // The previous row's result is already in inicio.estado, so work starts on the row after
        // it.
        if (inicio.hayPrevio && f.numero == inicio.numeroPrevio) {
            ++i;
            break;
        }
        // Rows are skipped only while they share the start day with a previous row still to be
        // found. With no previous row, or one from another day, the first row read is the start.
        if (f.fecha != punto.fecha || !inicio.hayPrevio || inicio.fechaPrevio != punto.fecha ||
            (punto.numeroActual != 0 && f.numero == punto.numeroActual) ||
            (punto.numeroActual == 0 && f.hora >= punto.hora))
            break;
    }
    TConsultasSQL consultas(c, punto.articulo, filas);
    TEstadoLibro estado = inicio.estado;
    int escritas = 0;
    for (; i < filas.size(); ++i) {
        const bool parar = AplicarMovimiento(estado, filas, i, punto, control, consultas, decimales);
        const TMovimientoLibro& f = filas[i];
        // Written even when parar is set: the row that ends the run has been recalculated too and
        // counts in escritas.
        const TSqlResult r = c.Execute(
            "UPDATE MOVIMTO SET Cantidad = ?, Precio = ?, Importe = ?, PrecioMedio = ?,"
            " StockArticulo = ?, StockAlmacen = ?, StockVersion = ?, StockUbicacion = ?,"
            " StockLote = ? WHERE Numero = ?",
            {f.cantidad, f.precio, f.importe, f.precioMedio, f.stockArticulo, f.stock[DimAlmacen],
             f.stock[DimVersion], f.stock[DimUbicacion], f.stock[DimLote], f.numero});
        // Rows updated before the failure are not undone here; that is left to a transaction of
        // the caller.
        if (!r.ok)
            return -1;
        ++escritas;
        if (parar)
            break;
    }
    return escritas;
}
} // namespace oraculo
