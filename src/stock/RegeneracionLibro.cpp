// The regeneration over the rows held in memory: the inventory questions are answered from
// the rows read (already rewritten up to the current one, as the ledger would hold them by
// then), and the rows whose values changed go back in batches joined to the ledger by number.
#include "stock/LibroMovimientos.h"

#include "platform/db/SqlConnection.h"

#include <algorithm>
#include <charconv>

namespace
{
constexpr int kFilasPorLote = 5000;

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

// PostgreSQL: the new values go into a temporary table keyed by number, a batch of rows per
// statement, and then into the ledger with one UPDATE joined to it.
bool CrearTablaRegeneracion(TSqlConnection& c, QString* error)
{
    // It lives until the commit; asked first, so that no notice is raised.
    const TSqlResult existe =
        c.ExecuteNative(QStringLiteral("SELECT to_regclass('pg_temp.tv_regeneracion') IS NOT NULL"));
    const bool yaExiste = existe.ok && !existe.rows.isEmpty() && existe.rows[0][0].toBool();
    const TSqlResult crear = yaExiste ? TSqlResult() : c.ExecuteNative(
        QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS tv_regeneracion (n integer PRIMARY KEY,"
                       " c float8, p float8, i float8, pm float8, sa float8, sal float8,"
                       " sv float8, su float8, sl float8) ON COMMIT DROP"));
    const TSqlResult vaciar =
        crear.ok ? c.ExecuteNative(QStringLiteral("DELETE FROM tv_regeneracion")) : crear;
    if (!vaciar.ok && error)
        *error = vaciar.error;
    return vaciar.ok;
}

// The values a regeneration writes into a row, in the order the batches carry them.
struct TValoresEscritos
{
    double v[9];
    static TValoresEscritos De(const TMovimientoLibro& f)
    {
        return {{f.cantidad, f.precio, f.importe, f.precioMedio, f.stockArticulo,
                 f.stock[DimAlmacen], f.stock[DimVersion], f.stock[DimUbicacion], f.stock[DimLote]}};
    }
    bool operator==(const TValoresEscritos& o) const
    {
        return std::equal(std::begin(v), std::end(v), std::begin(o.v));
    }
};

// A batch travels as one bound text, a JSON array of rows, that the engine unpacks itself:
// binding ten values per row would cost more than the whole regeneration. SQLite joins it to
// the ledger at once; PostgreSQL gathers the batches in the temporary table first, so that
// one UPDATE joins a table it can plan.
bool EscribirLote(TSqlConnection& c, const QVector<TMovimientoLibro>& filas,
                  const QVector<int>& indices, int desde, int hasta, QString* error)
{
    QByteArray json;
    json.reserve((hasta - desde) * 120);
    json += '[';
    char numero[32];
    auto anadir = [&](double v, char fin) {
        const auto r = std::to_chars(numero, numero + sizeof numero, v);
        json.append(numero, int(r.ptr - numero));
        json += fin;
    };
    for (int k = desde; k < hasta; ++k) {
        const TMovimientoLibro& f = filas[indices[k]];
        json += k == desde ? "[" : ",[";
        json += QByteArray::number(f.numero);
        json += ',';
        const TValoresEscritos e = TValoresEscritos::De(f);
        for (int i = 0; i < 8; ++i)
            anadir(e.v[i], ',');
        anadir(e.v[8], ']');
    }
    json += ']';
    const bool pg = c.Engine() == TSqlEngine::PostgreSQL;
    const TSqlResult r = c.ExecuteNative(
        pg ? QStringLiteral("INSERT INTO tv_regeneracion (n, c, p, i, pm, sa, sal, sv, su, sl)"
                            " SELECT (e->>0)::integer, (e->>1)::float8, (e->>2)::float8,"
                            " (e->>3)::float8, (e->>4)::float8, (e->>5)::float8, (e->>6)::float8,"
                            " (e->>7)::float8, (e->>8)::float8, (e->>9)::float8"
                            " FROM json_array_elements(?::json) AS e")
           : QStringLiteral("UPDATE MOVIMTO SET Cantidad = t.c, Precio = t.p, Importe = t.i,"
                            " PrecioMedio = t.pm, StockArticulo = t.sa, StockAlmacen = t.sal,"
                            " StockVersion = t.sv, StockUbicacion = t.su, StockLote = t.sl"
                            " FROM (SELECT value ->> 0 AS n, value ->> 1 AS c, value ->> 2 AS p,"
                            " value ->> 3 AS i, value ->> 4 AS pm, value ->> 5 AS sa,"
                            " value ->> 6 AS sal, value ->> 7 AS sv, value ->> 8 AS su,"
                            " value ->> 9 AS sl FROM json_each(?)) AS t WHERE MOVIMTO.Numero = t.n"),
        {QString::fromLatin1(json)});
    if (!r.ok && error)
        *error = r.error;
    return r.ok;
}

bool VolcarRegeneracion(TSqlConnection& c, QString* error)
{
    const TSqlResult r = c.ExecuteNative(
        QStringLiteral("UPDATE MOVIMTO AS m SET Cantidad = t.c, Precio = t.p, Importe = t.i,"
                       " PrecioMedio = t.pm, StockArticulo = t.sa, StockAlmacen = t.sal,"
                       " StockVersion = t.sv, StockUbicacion = t.su, StockLote = t.sl"
                       " FROM tv_regeneracion AS t WHERE m.Numero = t.n"));
    if (!r.ok && error)
        *error = r.error;
    return r.ok;
}
} // namespace

namespace
{
bool RegenerarEnCurso(TSqlConnection& Conexion, const TPuntoRegeneracion& Punto,
                      const TControlStock& Control, int DecimalesImporte, QString* Error,
                      int* FilasEscritas);
} // namespace

// The rows are rewritten whole or not at all: without a transaction of the caller's, in one of
// its own.
bool RegenerarLibro(TSqlConnection& Conexion, const TPuntoRegeneracion& Punto,
                    const TControlStock& Control, int DecimalesImporte, QString* Error,
                    int* FilasEscritas)
{
    if (Conexion.InTransaction())
        return RegenerarEnCurso(Conexion, Punto, Control, DecimalesImporte, Error, FilasEscritas);
    if (!Conexion.BeginTransaction()) {
        if (Error)
            *Error = Conexion.LastError();
        return false;
    }
    if (RegenerarEnCurso(Conexion, Punto, Control, DecimalesImporte, Error, FilasEscritas) &&
        Conexion.Commit())
        return true;
    Conexion.Rollback();
    return false;
}

namespace
{
bool RegenerarEnCurso(TSqlConnection& Conexion, const TPuntoRegeneracion& Punto,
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
    QVector<int> cambiadas;
    int fin = primera;
    while (fin < filas.size()) {
        const TValoresEscritos antes = TValoresEscritos::De(filas[fin]);
        const bool parar =
            AplicarMovimiento(estado, filas, fin, Punto, Control, consultas, DecimalesImporte);
        if (filas[fin].valoresNulos || !(TValoresEscritos::De(filas[fin]) == antes))
            cambiadas.append(fin);
        ++fin;
        if (parar)
            break;
    }
    if (FilasEscritas)
        *FilasEscritas = fin - primera;
    if (cambiadas.isEmpty())
        return true;
    const bool pg = Conexion.Engine() == TSqlEngine::PostgreSQL;
    if (pg && !CrearTablaRegeneracion(Conexion, Error))
        return false;
    for (int desde = 0; desde < cambiadas.size(); desde += kFilasPorLote)
        if (!EscribirLote(Conexion, filas, cambiadas, desde,
                          std::min<int>(cambiadas.size(), desde + kFilasPorLote), Error))
            return false;
    if (pg && !VolcarRegeneracion(Conexion, Error))
        return false;
    return true;
}
} // namespace
