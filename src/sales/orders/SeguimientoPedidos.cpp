/*
 * Builds and runs the queries that follow a sales order line through offers, manufacturing and
 * work orders, purchases and delivery notes. Conditions are SQL text with positional markers, and
 * their values travel in a parallel list that has to be filled in the same order. The SELECTs
 * behind the returned lists go through Leer, which gives a TListaSeguimiento holding either field
 * names and rows or an error text. Some methods then work on that list in memory, renaming a
 * column, adding computed ones or replacing a time, so they look at the error or at the columns
 * before touching it.
 */
#include "sales/orders/SeguimientoPedidos.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/CondicionesConsulta.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "stock/ReglasPendientes.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <limits>
#include <tuple>

namespace
{
// An order linked to the line: its list of "order/line" references, wrapped in commas, names it.
QString CondicionEnlace(const QString& Alias, bool Enlazada)
{
    // The commas make the pattern match whole references: without them 45/1 would also be found in
    // 145/1 and 45/10. COALESCE turns a NULL list into an empty one, so that NOT LIKE holds for an
    // order with no links; on NULL the condition would be unknown and the order would be lost.
    return QStringLiteral("',' || COALESCE(%1.NumeroPedido, '') || ',' %2 ?")
        .arg(Alias, Enlazada ? QStringLiteral("LIKE") : QStringLiteral("NOT LIKE"));
}

// The destination text of a purchase line bought for an operation, order or unit.
QString TextoNumero(const QString& Columna) { return QStringLiteral("CAST(%1 AS VARCHAR(10))").arg(Columna); }

// Needs the aliases L for the order line and P for its order. Customer name and currency decimals
// come from scalar subqueries with MAX, which give one value or NULL, so a missing or repeated
// match neither drops nor multiplies the line.
const char* const kColumnasLinea =
    "L.Fecha, L.CodigoCliente, L.CodigoArticulo, L.Version, L.Descripcion, L.FechaEntrega, L.Precio, L.Dto1,"
    " L.Dto2, L.Dto3, L.Importe, L.SuLineaPedido, L.Estado, L.NumeroOrden, L.NumeroOferta, L.LineaOferta,"
    " L.FechaEntregaJIT, L.Observaciones, P.SuPedido, P.Cambio, P.CodigoMoneda,"
    " (SELECT MAX(C.Nombre) FROM CLIENTE C WHERE C.Codigo = L.CodigoCliente) AS NombreCliente,"
    " (SELECT MAX(M.Decimales) FROM MONEDA M WHERE M.Codigo = P.CodigoMoneda) AS Decimales";

// Each variant ends in order number and line, so rows equal in the main key still come out in a
// fixed sequence. The leading blank is needed because the text is appended to a finished
// statement.
QString OrdenLineas(TOrdenSeguimiento Orden)
{
    switch (Orden) {
    case TOrdenSeguimiento::PorFechaEntrega:
        return QStringLiteral(" ORDER BY L.FechaEntrega, L.NumeroRegistro, L.Linea");
    case TOrdenSeguimiento::PorArticulo:
        return QStringLiteral(" ORDER BY L.CodigoArticulo, L.NumeroRegistro, L.Linea");
    case TOrdenSeguimiento::PorOF:
        return QStringLiteral(" ORDER BY L.NumeroOrden, L.NumeroRegistro, L.Linea");
    case TOrdenSeguimiento::PorCliente:
        break;
    }
    // Reached by PorCliente and by a value outside the enumeration.
    return QStringLiteral(" ORDER BY L.CodigoCliente, L.Fecha, L.NumeroRegistro, L.Linea");
}

// What the pending amount of a line needs, from its row.
TDatosImporteLinea DatosImporte(const TListaSeguimiento& Lista, int Fila, const QString& Servida, bool Invertido,
                                int DecimalesBase)
{
    TDatosImporteLinea d;
    d.existe = true;
    d.estado = TextoValor(Lista.Valor(Fila, QStringLiteral("Estado")));
    d.cantidad = NumeroValor(Lista.Valor(Fila, QStringLiteral("Cantidad")));
    // Servida is the name of the column with the quantity already dealt with, sent for sales lines
    // and received for purchase lines, which lets both share this function.
    d.servida = NumeroValor(Lista.Valor(Fila, Servida));
    d.precio = NumeroValor(Lista.Valor(Fila, QStringLiteral("Precio")));
    // Columns Dto1 to Dto3 go to dto[0] to dto[2].
    for (int i = 0; i < 3; ++i)
        d.dto[i] = NumeroValor(Lista.Valor(Fila, QStringLiteral("Dto%1").arg(i + 1)));
    d.cambio = NumeroValor(Lista.Valor(Fila, QStringLiteral("Cambio")));
    // A NULL, as when the currency is not found, reads as 0 decimals.
    d.decimales = Lista.Valor(Fila, QStringLiteral("Decimales")).toInt();
    d.cambioInvertido = Invertido;
    d.decimalesBase = DecimalesBase;
    return d;
}

// Adds a column computed from each row.
template <class F> void AnadirColumna(TListaSeguimiento& Lista, const QString& Campo, F Valor)
{
    // The name goes in before the values, and one value is appended to every row, so names and
    // rows keep the same length. Valor may read the other columns of the list, but not the new
    // one, which its row does not have yet.
    Lista.Campos << Campo;
    for (int i = 0; i < Lista.Filas.size(); ++i)
        Lista.Filas[i].append(Valor(i));
}
} // namespace

int TListaSeguimiento::Columna(const QString& Campo) const
{
    // The engines spell unquoted names in their own case.
    for (int i = 0; i < Campos.size(); ++i)
        if (Campos[i].compare(Campo, Qt::CaseInsensitive) == 0)
            return i;
    // Callers test for -1. When a query returns the same name twice, the loop above has already
    // given the first of them.
    return -1;
}

QVariant TListaSeguimiento::Valor(int Fila, const QString& Campo) const
{
    // An unknown field, a row out of range or a row shorter than the field list gives an invalid
    // QVariant and no failure, so a misspelt field name shows up as an empty value.
    const int c = Columna(Campo);
    return c >= 0 && Fila >= 0 && Fila < Filas.size() ? Filas[Fila].value(c) : QVariant();
}

TSeguimientoPedidos::TSeguimientoPedidos(TSqlConnection& Conexion, TModuloDatos* Modulo)
    : m_conexion(Conexion)
    , m_modulo(Modulo)
{
}

QString TSeguimientoPedidos::PatronEnlace(int NumeroRegistro, int Linea)
{
    return QStringLiteral("%,%1/%2,%").arg(NumeroRegistro).arg(Linea);
}

bool TSeguimientoPedidos::EsCotaAbierta(const QString& Hasta)
{
    // A bound made up of nothing but the letter z, in either case, means no upper limit: "zZz"
    // counts three of three and is open, "z1" one of two and is not. An empty text would also have
    // equal counts, hence the separate test.
    return !Hasta.isEmpty() && Hasta.count(QLatin1Char('z')) + Hasta.count(QLatin1Char('Z')) == Hasta.size();
}

QString TSeguimientoPedidos::CondicionEstados(const QString& Alias,
                                              std::initializer_list<std::pair<bool, const char*>> Estados,
                                              QVariantList& Valores)
{
    // Marker and value are added together, so they stay in step. With Pendiente and Anulado ticked
    // the result is "L.Estado IN (?,?)" and two values.
    QStringList marcas;
    for (const auto& [marcado, estado] : Estados)
        if (marcado) {
            marcas << QStringLiteral("?");
            Valores << QString::fromLatin1(estado);
        }
    // With no state ticked, an empty IN list would not be valid SQL on every engine; the false
    // condition selects no rows and needs no value.
    return marcas.isEmpty() ? QStringLiteral("1 = 0")
                            : QStringLiteral("%1.Estado IN (%2)").arg(Alias, marcas.join(QLatin1Char(',')));
}

double TSeguimientoPedidos::TiempoOperacionPrevisto(double Preparacion, double Ejecucion, double Cantidad,
                                                    const QString& Unidad)
{
    // Written as a negation so that NaN ends here as well as zero and negatives. It also guards
    // the division below; the result is then 0 even if there is a preparation time.
    if (!(Ejecucion > 0))
        return 0;
    // With P/Hora the execution figure is pieces per hour, so it divides: preparation 0.5, 20 per
    // hour and 100 pieces give 0.5 + 100 / 20 = 5.5. In any other unit it is time per piece and
    // multiplies: 0.5 + 100 * 0.05 is also 5.5.
    return Unidad.trimmed().compare(QLatin1String("P/Hora"), Qt::CaseInsensitive) == 0
               ? Preparacion + Cantidad / Ejecucion
               : Preparacion + Cantidad * Ejecucion;
}

TListaSeguimiento TSeguimientoPedidos::Leer(const QString& Sql, const QVariantList& Valores)
{
    TListaSeguimiento lista;
    const TSqlResult r = m_conexion.Execute(Sql, Valores);
    // On failure the list has an error but no fields and no rows, so a caller must not index
    // Campos before testing Error.
    if (!r.ok) {
        lista.Error = r.error;
        return lista;
    }
    for (const TSqlColumn& c : r.columns)
        lista.Campos << c.name;
    lista.Filas = r.rows;
    return lista;
}

void TSeguimientoPedidos::ParametrosMoneda(bool& Invertido, int& DecimalesBase)
{
    // Aggregates without GROUP BY return one row even from an empty table, with NULLs that read as
    // not inverted and 0 decimals. The same defaults apply when the query fails, and no error is
    // passed on.
    const TSqlResult r = m_conexion.Execute(
        QStringLiteral("SELECT MAX(G.TipoCambioInvertido), MAX(M.Decimales) FROM PARAGENE G"
                       " LEFT JOIN MONEDA M ON M.Codigo = G.CodigoMonedaBase"));
    Invertido = r.ok && !r.rows.isEmpty() && TextoValor(r.rows[0][0]) == QLatin1String("SI");
    DecimalesBase = r.ok && !r.rows.isEmpty() ? r.rows[0][1].toInt() : 0;
}

QString TSeguimientoPedidos::CondicionLineas(const TFiltroSeguimientoPedidos& Filtro, QVariantList& Valores)
{
    QStringList c;
    // The order of these pieces matters: the markers are positional, so the values appended below
    // must follow it, and a new condition has to add its text and its value at the same point of
    // the sequence.
    c << QStringLiteral("L.CodigoCliente >= ? AND L.CodigoCliente <= ?")
      << QStringLiteral("L.NumeroRegistro >= ? AND L.NumeroRegistro <= ?")
      << QStringLiteral("L.CodigoArticulo >= ?");
    // A null article code is swapped for an empty one before binding, so that the lower bound
    // cannot become an SQL NULL, with which no comparison holds.
    Valores << Filtro.DesdeCliente << Filtro.HastaCliente << Filtro.DesdeRegistro << Filtro.HastaRegistro
            << (Filtro.DesdeArticulo.isNull() ? QStringLiteral("") : Filtro.DesdeArticulo);
    // An open bound is left out altogether, so codes that sort after the letter z are not cut off.
    if (!EsCotaAbierta(Filtro.HastaArticulo)) {
        c << QStringLiteral("L.CodigoArticulo <= ?");
        Valores << Filtro.HastaArticulo;
    }
    c << QStringLiteral("L.Fecha >= ? AND L.Fecha <= ?");
    Valores << InicioDia(Filtro.DesdeFecha) << InicioDia(Filtro.HastaFecha);
    // "No date" is NULL or the program's empty date.
    const QString sinFecha = QStringLiteral("L.FechaEntrega IS NULL OR L.FechaEntrega = ?");
    // The two delivery dates give three cases: neither set selects the lines without a date, both
    // set selects the range, and one alone selects that side of the range plus the lines without a
    // date.
    const bool desde = Filtro.DesdeFEntrega.isValid(), hasta = Filtro.HastaFEntrega.isValid();
    if (!desde && !hasta) {
        c << QStringLiteral("(") + sinFecha + QStringLiteral(")");
        Valores << FechaVacia();
    } else if (desde && hasta) {
        c << QStringLiteral("L.FechaEntrega >= ? AND L.FechaEntrega <= ?");
        Valores << InicioDia(Filtro.DesdeFEntrega) << InicioDia(Filtro.HastaFEntrega);
    } else {
        // The brackets keep the OR inside this piece once the pieces are joined with AND. Two
        // markers follow, first the chosen date and then the empty date that sinFecha compares
        // with.
        c << QStringLiteral("(L.FechaEntrega %1 ? OR %2)").arg(desde ? QStringLiteral(">=") : QStringLiteral("<="),
                                                               sinFecha);
        Valores << InicioDia(desde ? Filtro.DesdeFEntrega : Filtro.HastaFEntrega) << FechaVacia();
    }
    // Without a module the analysis groups are not applied.
    if (m_modulo && !Filtro.GruposAnalisis.isEmpty()) {
        QString join, where;
        // The mapping tells the module which columns hold the article and the customer, under the
        // aliases GL and GP of the subquery below.
        m_modulo->AsignaCondicionesSQLGA(Filtro.GruposAnalisis,
                                         QStringLiteral("ARTICULO=GL.CodigoArticulo,CLIENTE=GP.CodigoCliente"), join,
                                         where);
        // The joins that the groups need go into an EXISTS on the same line, so several matches
        // cannot repeat it in the result. The where text is put straight after AND as it comes, so
        // it has to bring its own leading blank or bracket.
        if (!join.isEmpty() || !where.isEmpty())
            c << QStringLiteral("EXISTS (SELECT 1 FROM LPEDIDO GL JOIN PEDIDO GP ON GP.NumeroRegistro = GL.NumeroRegistro"
                                "%1 WHERE GL.NumeroRegistro = L.NumeroRegistro AND GL.Linea = L.Linea%2)")
                     .arg(join, where.trimmed().isEmpty() ? QString() : QStringLiteral(" AND") + where);
    }
    // Adds its values last, matching its place as the last condition.
    c << CondicionEstados(QStringLiteral("L"),
                          {{Filtro.Previstos, "Previsto"},
                           {Filtro.Pendientes, "Pendiente"},
                           {Filtro.Terminados, "Terminado"},
                           {Filtro.Anulados, "Anulado"}},
                          Valores);
    return c.join(QStringLiteral(" AND "));
}

TListaSeguimiento TSeguimientoPedidos::LineasPedido(const TFiltroSeguimientoPedidos& Filtro)
{
    QVariantList valores;
    // Fills valores in the order of the markers, so it runs before the read that binds them.
    const QString condicion = CondicionLineas(Filtro, valores);
    return LeerLineasPedido(condicion, valores, OrdenLineas(Filtro.Orden));
}

// The way back from LineasOferta: the order lines that name this offer line. No other filter
// applies, so lines in every state are listed.
TListaSeguimiento TSeguimientoPedidos::LineasPedidoOferta(int NumeroOferta, int Linea)
{
    return LeerLineasPedido(QStringLiteral("L.NumeroOferta = ? AND L.LineaOferta = ?"), {NumeroOferta, Linea},
                            QStringLiteral(" ORDER BY L.NumeroRegistro, L.Linea"));
}

TListaSeguimiento TSeguimientoPedidos::LeerLineasPedido(const QString& Condicion, const QVariantList& Valores,
                                                        const QString& Orden)
{
    const QString columnas =
        QString::fromLatin1(kColumnasLinea) + QStringLiteral(", ") + SqlColumnaPteEnviar(TablaSinPrefijo) +
        QStringLiteral(" AS CantidadPendiente, CASE WHEN L.Estado = 'Pendiente' AND EXISTS (SELECT 1 FROM LPEDIDOC LC"
                       " WHERE LC.Destino = 'PC:' || %1 || '/' || %2) THEN 'Cursado a Proveedor' ELSE L.Estado END"
                       " AS EstadoExtendido")
            .arg(TextoNumero(QStringLiteral("L.NumeroRegistro")), TextoNumero(QStringLiteral("L.Linea")));
    // Valores holds just the values of the condition, so the column list must not contain any
    // marker of its own.
    TListaSeguimiento lista =
        Leer(SqlSinOrden(SqlLineasPedidoConEnviado(TablaSinPrefijo, Condicion, columnas)) + Orden, Valores);
    if (!lista.Error.isEmpty())
        return lista;
    // The fourth column is renamed by position, which ties this to the column order of
    // SqlLineasPedidoConEnviado. It has to happen before the amounts are added, because
    // DatosImporte looks the quantity up under the new name.
    lista.Campos[3] = QStringLiteral("CantidadEnviada");
    bool invertido = false;
    int decimalesBase = 0;
    // Read once for the whole list; the lambda below uses the results by reference for each row.
    ParametrosMoneda(invertido, decimalesBase);
    AnadirColumna(lista, QStringLiteral("ImportePendiente"), [&](int i) {
        return ImportePendienteLinea(DatosImporte(lista, i, QStringLiteral("CantidadEnviada"), invertido, decimalesBase),
                                     false);
    });
    return lista;
}

TListaSeguimiento TSeguimientoPedidos::LineasOferta(int NumeroRegistro, int Linea)
{
    // EXISTS finds the offer line through the offer number and line stored in the order line. The
    // outer join keeps it in the list when its offer header is missing, with a NULL name.
    return Leer(QStringLiteral("SELECT LO.*, O.Nombre AS NombreCliente FROM LOFERTA LO"
                               " LEFT OUTER JOIN OFERTA O ON O.NumeroOferta = LO.NumeroOferta"
                               " WHERE EXISTS (SELECT NumeroRegistro FROM LPEDIDO LP"
                               " WHERE LP.NumeroRegistro = ? AND LP.Linea = ?"
                               " AND LP.NumeroOferta = LO.NumeroOferta AND LP.LineaOferta = LO.Linea)"
                               " ORDER BY LO.NumeroOferta, LO.Linea"),
                {NumeroRegistro, Linea});
}

TListaSeguimiento TSeguimientoPedidos::OrdenesFabricacion(int NumeroRegistro, int Linea)
{
    // Plain joins here: a linked order whose article or customer does not exist is not listed.
    // OrdenesTrabajo uses outer joins and would show it.
    return Leer(QStringLiteral("SELECT O.*, A.Descripcion AS DescripcionArticulo, C.Nombre AS NombreCliente"
                               " FROM ORDEN O JOIN ARTICULO A ON A.Codigo = O.CodigoArticulo"
                               " JOIN CLIENTE C ON C.Codigo = O.CodigoCliente WHERE %1 ORDER BY O.Numero")
                    .arg(CondicionEnlace(QStringLiteral("O"), true)),
                {PatronEnlace(NumeroRegistro, Linea)});
}

TListaSeguimiento TSeguimientoPedidos::OrdenesFabricacionAbiertas(int NumeroRegistro, int Linea,
                                                                  const QString& CodigoArticulo)
{
    // The open orders for the article that are not linked to this line yet. The pattern is bound
    // first and the article second, as the markers stand in the text. An order without a customer
    // is kept by the outer join.
    return Leer(QStringLiteral("SELECT O.*, A.Descripcion AS DescripcionArticulo, C.Nombre AS NombreCliente"
                               " FROM ORDEN O JOIN ARTICULO A ON A.Codigo = O.CodigoArticulo"
                               " LEFT OUTER JOIN CLIENTE C ON C.Codigo = O.CodigoCliente"
                               " WHERE %1 AND O.CodigoArticulo = ? AND O.Situacion = 'Abierta' ORDER BY O.Numero")
                    .arg(CondicionEnlace(QStringLiteral("O"), false)),
                {PatronEnlace(NumeroRegistro, Linea), CodigoArticulo});
}

TListaSeguimiento TSeguimientoPedidos::OrdenesTrabajo(int NumeroRegistro, int Linea)
{
    // Same link test as for manufacturing orders, on ORDENF, whose key is NumeroOrden and not
    // Numero.
    return Leer(QStringLiteral("SELECT O.*, A.Descripcion AS DescripcionArticulo, C.Nombre AS NombreCliente"
                               " FROM ORDENF O LEFT OUTER JOIN ARTICULO A ON A.Codigo = O.CodigoArticulo"
                               " LEFT OUTER JOIN CLIENTE C ON C.Codigo = O.CodigoCliente WHERE %1"
                               " ORDER BY O.NumeroOrden")
                    .arg(CondicionEnlace(QStringLiteral("O"), true)),
                {PatronEnlace(NumeroRegistro, Linea)});
}

TListaSeguimiento TSeguimientoPedidos::OrdenesTrabajoAbiertas(int NumeroRegistro, int Linea,
                                                              const QString& CodigoArticulo)
{
    // The article is joined without OUTER, which loses nothing as long as the code asked for
    // exists in ARTICULO; the customer may be missing.
    return Leer(QStringLiteral("SELECT O.*, A.Descripcion AS DescripcionArticulo, C.Nombre AS NombreCliente"
                               " FROM ORDENF O JOIN ARTICULO A ON A.Codigo = O.CodigoArticulo"
                               " LEFT OUTER JOIN CLIENTE C ON C.Codigo = O.CodigoCliente"
                               " WHERE %1 AND O.CodigoArticulo = ? AND O.Situacion = 'Abierta'"
                               " ORDER BY O.NumeroOrden")
                    .arg(CondicionEnlace(QStringLiteral("O"), false)),
                {PatronEnlace(NumeroRegistro, Linea), CodigoArticulo});
}

// Gives the destination texts under which purchases for this order line may be recorded. Error is
// written only on failure, so the caller has to pass it in empty.
QVariantList TSeguimientoPedidos::DestinosLinea(int NumeroRegistro, int Linea, QString& Error)
{
    // Each operation of a linked manufacturing order, each linked work order and each of its
    // commercial and external units, read once; then the order line itself.
    const QString unidades =
        QStringLiteral(" UNION ALL SELECT '%1:' || %2 || '/' || U.Unidad FROM %3 U"
                       " JOIN ORDENF F ON F.NumeroOrden = U.NumeroOrden WHERE %4");
    const QString numero = TextoNumero(QStringLiteral("U.NumeroOrden"));
    const QString enlaceF = CondicionEnlace(QStringLiteral("F"), true);
    const QString sql =
        QStringLiteral("SELECT 'OF:' || %1 || '/' || %2 FROM OORDEN OO JOIN ORDEN O ON O.Numero = OO.NumeroOrden"
                       " WHERE %3 UNION ALL SELECT 'OT:' || %4 FROM ORDENF F WHERE %5")
            .arg(TextoNumero(QStringLiteral("OO.NumeroOrden")), TextoNumero(QStringLiteral("OO.NumeroSecuencia")),
                 CondicionEnlace(QStringLiteral("O"), true), TextoNumero(QStringLiteral("F.NumeroOrden")), enlaceF) +
        unidades.arg(QStringLiteral("UC"), numero, QStringLiteral("UDADCOM"), enlaceF) +
        unidades.arg(QStringLiteral("UE"), numero, QStringLiteral("UDADEXT"), enlaceF);
    const QString patron = PatronEnlace(NumeroRegistro, Linea);
    // Four SELECTs with one link condition each, hence the same pattern four times; another part
    // in the union needs another value here.
    const TSqlResult r = m_conexion.Execute(sql, {patron, patron, patron, patron});
    QVariantList destinos;
    if (!r.ok) {
        Error = r.error;
        return destinos;
    }
    for (const auto& f : r.rows)
        destinos << TextoValor(f[0]);
    // Added without a query, so a successful call returns at least this one destination.
    destinos << QStringLiteral("PC:%1/%2").arg(NumeroRegistro).arg(Linea);
    return destinos;
}

namespace
{
// Rows of lists read in parts, in the order one statement would have given: by delivery date
// (none first), order and line; a row two parts both gave counts once.
void OrdenarFilasCompra(TListaSeguimiento& Lista)
{
    const int fecha = Lista.Columna(QStringLiteral("FechaEntrega")), pedido = Lista.Columna(QStringLiteral("NumeroPedido")),
              linea = Lista.Columna(QStringLiteral("Linea"));
    const auto clave = [&](const QVector<QVariant>& f) {
        const QDateTime d = f.value(fecha).toDateTime();
        return std::make_tuple(d.isValid() ? d.toSecsSinceEpoch() : std::numeric_limits<qint64>::min(),
                               f.value(pedido).toLongLong(), f.value(linea).toLongLong());
    };
    std::stable_sort(Lista.Filas.begin(), Lista.Filas.end(),
                     [&](const QVector<QVariant>& a, const QVector<QVariant>& b) { return clave(a) < clave(b); });
    // unique drops equal neighbours only, so the sort has to come first. Both copies of a purchase
    // line carry the same date and therefore end up side by side.
    Lista.Filas.erase(std::unique(Lista.Filas.begin(), Lista.Filas.end(),
                                  [&](const QVector<QVariant>& a, const QVector<QVariant>& b) {
                                      return std::get<1>(clave(a)) == std::get<1>(clave(b)) &&
                                             std::get<2>(clave(a)) == std::get<2>(clave(b));
                                  }),
                      Lista.Filas.end());
}
} // namespace

TListaSeguimiento TSeguimientoPedidos::LineasPedidoCompra(int NumeroRegistro, int Linea)
{
    QString error;
    const QVariantList destinos = DestinosLinea(NumeroRegistro, Linea, error);
    // The error is carried over into an empty list; going on with no destinations would look like
    // a line for which nothing was bought.
    if (!error.isEmpty()) {
        TListaSeguimiento lista;
        lista.Error = error;
        return lista;
    }
    return LineasPedidoCompraDestinos(destinos);
}

TListaSeguimiento TSeguimientoPedidos::LineasPedidoCompraDestinos(const QVariantList& Destinos)
{
    TListaSeguimiento lista;
    if (Destinos.isEmpty())
        return lista; // nothing was bought for what has no destination
    const QString columnas =
        QStringLiteral("L.FechaEntrega, L.CodigoArticulo, L.Destino, L.CodigoProveedor, L.Estado, L.Descripcion,"
                       " L.Fecha, L.Precio, L.Dto1, L.Dto2, L.Dto3, P.Cambio, P.CodigoMoneda,"
                       " (SELECT MAX(M.Decimales) FROM MONEDA M WHERE M.Codigo = P.CodigoMoneda) AS Decimales,"
                       " (SELECT MAX(PROV.Nombre) FROM PROVEEDR PROV WHERE PROV.Codigo = L.CodigoProveedor)"
                       " AS NombreProveedor, ") +
        SqlColumnaPteRecibir(TablaSinPrefijo) + QStringLiteral(" AS CantidadPendiente");
    // The destinations as bound lists: one statement for the usual few, and the planner sees
    // how few rows they select.
    const QList<QVariantList> partes = TrozosLista(Destinos);
    // A purchase line may match by its article in one part and by its destination in another, and
    // so be read twice.
    for (const QVariantList& parte : partes) {
        const QString marcas = MarcadoresLista(int(parte.size()));
        // The marker list is used twice in the condition, for article and for destination, so the
        // values are bound twice: three destinations make six markers and parte + parte gives six
        // values.
        TListaSeguimiento filas = Leer(
            SqlLineasCompraConRecibido(TablaSinPrefijo,
                                       QStringLiteral("(L.CodigoArticulo IN (%1) OR L.Destino IN (%1))").arg(marcas),
                                       columnas),
            parte + parte);
        // The first part that fails ends the whole read, and the rows of earlier parts are dropped
        // rather than shown as a complete result.
        if (!filas.Error.isEmpty())
            return filas;
        // All parts run the same column list, so the names of the first one serve for every row.
        if (lista.Campos.isEmpty())
            lista.Campos = filas.Campos;
        lista.Filas += filas.Filas;
    }
    // With a single part no row can come from two reads, so there is nothing to merge.
    if (partes.size() > 1)
        OrdenarFilasCompra(lista);
    if (!lista.Error.isEmpty())
        return lista;
    // As with the sales lines, the fourth column is renamed by position, and before DatosImporte
    // asks for it by name.
    lista.Campos[3] = QStringLiteral("CantidadRecibida");
    bool invertido = false;
    int decimalesBase = 0;
    ParametrosMoneda(invertido, decimalesBase);
    AnadirColumna(lista, QStringLiteral("ImportePendiente"), [&](int i) {
        return ImportePendienteLinea(DatosImporte(lista, i, QStringLiteral("CantidadRecibida"), invertido, decimalesBase),
                                     false);
    });
    // The component of the operation an article code "OF:order/sequence" names, read at once.
    QHash<QString, QString> componentes;
    QStringList codigos;
    // The codes are gathered first so that one call can resolve them together, with no lookup per
    // row.
    for (int i = 0; i < lista.Filas.size(); ++i)
        codigos << TextoValor(lista.Valor(i, QStringLiteral("CodigoArticulo")));
    ComponentesOperacionesOF(m_conexion, codigos, componentes);
    AnadirColumna(lista, QStringLiteral("CodigoArticulo2"), [&](int i) -> QVariant {
        const QString codigo = TextoValor(lista.Valor(i, QStringLiteral("CodigoArticulo")));
        // An empty key means an ordinary article code, which is repeated unchanged. An operation
        // whose component was not found also falls back to its own code, so the column is filled
        // from CodigoArticulo in both cases.
        const QString clave = ClaveOperacionOF(codigo);
        return clave.isEmpty() ? codigo : componentes.value(clave, codigo);
    });
    return lista;
}

TListaSeguimiento TSeguimientoPedidos::LineasAlbaran(int NumeroRegistro, int Linea)
{
    // The delivery note line stores the order and line it serves; the header adds date, name and
    // customer reference. One order line may give several rows, one for each partial delivery.
    return Leer(QStringLiteral("SELECT LA.*, A.Fecha, A.Nombre, A.SuPedido FROM LALBARAN LA"
                               " JOIN ALBARAN A ON A.NumeroAlbaran = LA.NumeroAlbaran"
                               " WHERE LA.NumeroRegistro = ? AND LA.LineaRegistro = ?"
                               " ORDER BY LA.NumeroAlbaran, LA.Linea"),
                {NumeroRegistro, Linea});
}

namespace
{
QString DocumentoAuxiliar(int NumeroOferta, int Linea) { return QStringLiteral("%1/%2").arg(NumeroOferta).arg(Linea); }
} // namespace

TListaSeguimiento TSeguimientoPedidos::OperacionesAuxiliares(int NumeroOferta, int Linea)
{
    return Leer(QStringLiteral("SELECT * FROM OPERAUX WHERE NumeroDocumento = ? ORDER BY NumeroOperacion"),
                {DocumentoAuxiliar(NumeroOferta, Linea)});
}

TListaSeguimiento TSeguimientoPedidos::ComponentesAuxiliares(int NumeroOferta, int Linea)
{
    // The plain join leaves out a component whose article no longer exists.
    return Leer(QStringLiteral("SELECT COMPOAUX.*, ARTICULO.Descripcion AS Descripcion FROM COMPOAUX"
                               " JOIN ARTICULO ON COMPOAUX.CodigoArticulo = ARTICULO.Codigo"
                               " WHERE COMPOAUX.NumeroDocumento = ?"),
                {DocumentoAuxiliar(NumeroOferta, Linea)});
}

TListaSeguimiento TSeguimientoPedidos::OperacionesAlternativasAuxiliares(int NumeroOferta, int Linea)
{
    return Leer(QStringLiteral("SELECT * FROM OPALTAUX WHERE NumeroDocumento = ?"),
                {DocumentoAuxiliar(NumeroOferta, Linea)});
}

TListaSeguimiento TSeguimientoPedidos::OperacionesOrden(int NumeroOrden, TTiemposOperacion Tiempos)
{
    // With Totales both the real and the planned time include preparation; otherwise the query's
    // figures are returned as read.
    const bool totales = Tiempos == TTiemposOperacion::Totales;
    // The work reports are summed by sequence inside the subquery, so that several reports do not
    // repeat the operation. An operation without reports stays, with NULL sums. The order number
    // is bound twice, for the reports and for the operations. COALESCE matters in the total time:
    // a NULL in one of the two times would otherwise make the sum NULL and lose the other.
    TListaSeguimiento lista = Leer(
        QStringLiteral("SELECT OO.NumeroOrden, OO.NumeroSecuencia, OO.CodigoOperacion,"
                       " CO.Descripcion AS DescripcionOperacion, OO.CodigoProceso, PR.Descripcion AS DescripcionProceso,"
                       " OO.Cantidad, OO.TiempoEjecucionPrev, PA.CantidadRealizada, PA.TiempoEjecucionReal, PA.GradoAvance,"
                       " OO.TiempoPreparacionPrev, OO.UnidadTiempo"
                       " FROM OORDEN OO JOIN CODIGOOP CO ON CO.Codigo = OO.CodigoOperacion"
                       " JOIN PROCESO PR ON PR.Codigo = OO.CodigoProceso"
                       " LEFT OUTER JOIN (SELECT P.NumeroSecuencia, SUM(P.CantidadTerminada) AS CantidadRealizada,"
                       " SUM(%1) AS TiempoEjecucionReal, MAX(P.GradoAvance) AS GradoAvance"
                       " FROM PARTE P WHERE P.NumeroOrden = ? GROUP BY P.NumeroSecuencia) PA"
                       " ON PA.NumeroSecuencia = OO.NumeroSecuencia"
                       " WHERE OO.NumeroOrden = ? ORDER BY OO.NumeroSecuencia")
            .arg(totales ? QStringLiteral("COALESCE(P.TiempoPreparacion, 0) + COALESCE(P.TiempoEjecucion, 0)")
                         : QStringLiteral("P.TiempoEjecucion")),
        {NumeroOrden, NumeroOrden});
    // A failed query leaves no fields, so the column is not found and the list goes back with its
    // error untouched.
    const int prevista = lista.Columna(QStringLiteral("TiempoEjecucionPrev"));
    if (!totales || prevista < 0)
        return lista;
    // The planned column changes meaning in place, from the execution figure to the time for the
    // whole quantity, so this must run once per list. Preparation 1, 0.25 per piece and 8 pieces
    // turn 0.25 into 3.
    for (int i = 0; i < lista.Filas.size(); ++i)
        lista.Filas[i][prevista] = TiempoOperacionPrevisto(
            NumeroValor(lista.Valor(i, QStringLiteral("TiempoPreparacionPrev"))),
            NumeroValor(lista.Filas[i][prevista]), NumeroValor(lista.Valor(i, QStringLiteral("Cantidad"))),
            TextoValor(lista.Valor(i, QStringLiteral("UnidadTiempo"))));
    return lista;
}

TListaSeguimiento TSeguimientoPedidos::UnidadesOrdenTrab(int NumeroOrden)
{
    // The counterpart of OperacionesOrden for work orders, with reports summed by unit. Operation
    // and process are outer joins here, so a unit without them is still listed. The planned time
    // is the stored one, with no preparation added.
    return Leer(QStringLiteral(
                    "SELECT UD.NumeroOrden, UD.Unidad, UD.CodigoOperacion, CO.Descripcion AS DescripcionOperacion,"
                    " UD.CodigoProceso, PR.Descripcion AS DescripcionProceso, UD.Cantidad,"
                    " UD.Tiempo AS TiempoEjecucionPrev, PA.CantidadRealizada, PA.TiempoEjecucionReal, PA.GradoAvance"
                    " FROM UDADINT UD LEFT OUTER JOIN CODIGOOP CO ON CO.Codigo = UD.CodigoOperacion"
                    " LEFT OUTER JOIN PROCESO PR ON PR.Codigo = UD.CodigoProceso"
                    " LEFT OUTER JOIN (SELECT P.Unidad, SUM(P.CantidadRealizada) AS CantidadRealizada,"
                    " SUM(P.Tiempo) AS TiempoEjecucionReal, MAX(P.GradoAvance) AS GradoAvance"
                    " FROM PARTEF P WHERE P.NumeroOrden = ? GROUP BY P.Unidad) PA ON PA.Unidad = UD.Unidad"
                    " WHERE UD.NumeroOrden = ? ORDER BY UD.Unidad"),
                {NumeroOrden, NumeroOrden});
}
