// The regeneration over the rows held in memory: the inventory questions are answered from
// the rows read (already rewritten up to the current one, as the ledger would hold them by
// then), and the results go back in batches, one UPDATE joined to a list of values each.
#include "stock/LibroMovimientos.h"

#include "platform/db/SqlConnection.h"

namespace
{
constexpr int kFilasPorLote = 500;

bool EsInventario(const TMovimientoLibro& f) { return f.tipo == QLatin1String("I"); }

class TConsultasEnMemoria : public TConsultasInventario
{
public:
    TConsultasEnMemoria(TSqlConnection& c, const QString& articulo,
                        const QVector<TMovimientoLibro>& filas, const QDate& desde)
        : m_conexion(c), m_articulo(articulo), m_filas(filas), m_desde(desde)
    {
    }

    int InventariosPrevios(int i) override
    {
        const TMovimientoLibro& f = m_filas[i];
        int n = 0;
        for (int j = i - 1; j >= 0 && MismoMomento(m_filas[j], f); --j)
            n += EsInventario(m_filas[j]) && m_filas[j].dimension[DimAlmacen] ==
                                                 f.dimension[DimAlmacen];
        // Rows of the same moment after this one in ledger order have higher numbers.
        return n;
    }

    double StockAlmacenAntes(int i) override
    {
        const TMovimientoLibro& f = m_filas[i];
        const THoraMovimiento limite = f.hora.MenosUnSegundo();
        for (int j = i - 1; j >= 0; --j) {
            const TMovimientoLibro& g = m_filas[j];
            if (g.dimension[DimAlmacen] == f.dimension[DimAlmacen] &&
                (g.fecha < f.fecha || g.hora < limite))
                return g.stock[DimAlmacen];
        }
        // Not among the rows read: the last one of the warehouse before them.
        const TSqlResult r = m_conexion.Execute(
            QStringLiteral("SELECT TOP 1 StockAlmacen FROM MOVIMTO WHERE CodigoArticulo = ?"
                           " AND CodigoAlmacen = ? AND Fecha < ?"
                           " ORDER BY Fecha DESC, Hora DESC, Numero DESC"),
            {m_articulo, f.dimension[DimAlmacen], QDateTime(m_desde, QTime(0, 0))});
        return r.ok && !r.rows.isEmpty() ? r.rows[0][0].toDouble() : 0.0;
    }

    double SumaInventarioMismoMomento(int i) override
    {
        const TMovimientoLibro& f = m_filas[i];
        double suma = 0;
        for (int j = i; j >= 0 && MismoMomento(m_filas[j], f); --j)
            if (EsInventario(m_filas[j]) &&
                m_filas[j].dimension[DimAlmacen] == f.dimension[DimAlmacen])
                suma += m_filas[j].cantidad;
        return suma;
    }

    double SumaInventarioDia(int i, int dim) override
    {
        const TMovimientoLibro& f = m_filas[i];
        double suma = 0;
        for (int j = i; j >= 0 && m_filas[j].fecha == f.fecha; --j)
            if (EsInventario(m_filas[j]) &&
                (dim == NumDimensiones || m_filas[j].dimension[dim] == f.dimension[dim]))
                suma += m_filas[j].cantidad;
        return suma;
    }

private:
    static bool MismoMomento(const TMovimientoLibro& a, const TMovimientoLibro& b)
    {
        return a.fecha == b.fecha && a.hora == b.hora;
    }

    TSqlConnection& m_conexion;
    QString m_articulo;
    const QVector<TMovimientoLibro>& m_filas;
    QDate m_desde;
};

// One statement rewriting rows [desde, hasta): the values travel as a list joined to the table.
bool EscribirLote(TSqlConnection& c, const QVector<TMovimientoLibro>& filas, int desde, int hasta,
                  QString* error)
{
    const bool pg = c.Engine() == TSqlEngine::PostgreSQL;
    const QString fila = pg ? QStringLiteral("(?::integer,?::float8,?::float8,?::float8,?::float8,"
                                             "?::float8,?::float8,?::float8,?::float8,?::float8)")
                            : QStringLiteral("(?,?,?,?,?,?,?,?,?,?)");
    QStringList valores;
    QVariantList params;
    params.reserve((hasta - desde) * 10);
    for (int i = desde; i < hasta; ++i) {
        const TMovimientoLibro& f = filas[i];
        valores << fila;
        params << f.numero << f.cantidad << f.precio << f.importe << f.precioMedio
               << f.stockArticulo << f.stock[DimAlmacen] << f.stock[DimVersion]
               << f.stock[DimUbicacion] << f.stock[DimLote];
    }
    const QString lista = valores.join(QLatin1Char(','));
    const QString sql =
        pg ? QStringLiteral(
                 "UPDATE MOVIMTO AS m SET Cantidad = v.c, Precio = v.p, Importe = v.i,"
                 " PrecioMedio = v.pm, StockArticulo = v.sa, StockAlmacen = v.sal,"
                 " StockVersion = v.sv, StockUbicacion = v.su, StockLote = v.sl"
                 " FROM (VALUES %1) AS v(n, c, p, i, pm, sa, sal, sv, su, sl) WHERE m.Numero = v.n")
                 .arg(lista)
           : QStringLiteral(
                 "UPDATE MOVIMTO SET Cantidad = v.column2, Precio = v.column3,"
                 " Importe = v.column4, PrecioMedio = v.column5, StockArticulo = v.column6,"
                 " StockAlmacen = v.column7, StockVersion = v.column8,"
                 " StockUbicacion = v.column9, StockLote = v.column10"
                 " FROM (VALUES %1) AS v WHERE MOVIMTO.Numero = v.column1")
                 .arg(lista);
    const TSqlResult r = c.ExecuteNative(sql, params);
    if (!r.ok && error)
        *error = r.error;
    return r.ok;
}
} // namespace

bool RegenerarLibro(TSqlConnection& Conexion, const TPuntoRegeneracion& Punto,
                    const TControlStock& Control, int DecimalesImporte, QString* Error,
                    int* FilasEscritas)
{
    if (FilasEscritas)
        *FilasEscritas = 0;
    TInicioLibro inicio;
    QVector<TMovimientoLibro> filas;
    if (!LeerInicioRegeneracion(Conexion, Punto, inicio, Error) ||
        !LeerMovimientosDesde(Conexion, Punto.articulo, Punto.fecha, filas, Error))
        return false;
    const int primera = IndiceInicioRegeneracion(filas, Punto, inicio);
    TConsultasEnMemoria consultas(Conexion, Punto.articulo, filas, Punto.fecha);
    TEstadoLibro estado = inicio.estado;
    int fin = primera;
    while (fin < filas.size()) {
        const bool parar =
            AplicarMovimiento(estado, filas, fin, Punto, Control, consultas, DecimalesImporte);
        ++fin;
        if (parar)
            break;
    }
    for (int desde = primera; desde < fin; desde += kFilasPorLote)
        if (!EscribirLote(Conexion, filas, desde, std::min(fin, desde + kFilasPorLote), Error))
            return false;
    if (FilasEscritas)
        *FilasEscritas = fin - primera;
    return true;
}
