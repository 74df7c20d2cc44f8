/*
 * Answers the follow-up queries of a quote line: the filtered list of quote lines, then the order
 * lines, manufacturing orders, purchase order lines and delivery note lines that hang from one of
 * them. Reads go through m_pedidos, either as SQL built here or as one of its own queries with the
 * result adjusted. The quote list is built from a condition, its bound values and an ordering
 * clause, and these must stay in step. The other queries start from a quote number and line,
 * except the operations of an order, which need the order's number.
 */
#include "sales/quotes/SeguimientoOfertas.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"

namespace
{
// The text starts with a space because it is appended directly to the condition. Each ordering
// ends in quote number and line, so rows that tie on the main column keep a stable order.
QString OrdenLineasOferta(TOrdenSeguimientoOfertas Orden)
{
    switch (Orden) {
    case TOrdenSeguimientoOfertas::PorFechaOferta:
        return QStringLiteral(" ORDER BY LO.FechaOferta, LO.NumeroOferta, LO.Linea");
    case TOrdenSeguimientoOfertas::PorNumeroOferta:
        return QStringLiteral(" ORDER BY LO.NumeroOferta, LO.Linea");
    case TOrdenSeguimientoOfertas::PorFechaSolicitud:
        return QStringLiteral(" ORDER BY LO.FechaSolicitud, LO.NumeroOferta, LO.Linea");
    case TOrdenSeguimientoOfertas::PorArticulo:
        return QStringLiteral(" ORDER BY LO.CodigoArticulo, LO.Estado, LO.FechaEntrega, LO.NumeroOferta, LO.Linea");
    case TOrdenSeguimientoOfertas::PorCliente:
        // Leaves the switch for the return below, which therefore also serves a value outside the
        // enumeration.
        break;
    }
    return QStringLiteral(" ORDER BY LO.CodigoCliente, LO.NumeroOferta, LO.Linea");
}

// Returns the condition without the WHERE and appends to Valores one value for each question mark,
// in the same order; a clause added or moved here must move its values too. With an open upper
// article and no lower request date, 5 + 2 + 1 = 8 values precede the states. The columns need the
// alias LO in the calling query.
QString CondicionLineasOferta(const TFiltroSeguimientoOfertas& Filtro, QVariantList& Valores)
{
    QStringList c;
    c << QStringLiteral("LO.CodigoCliente >= ? AND LO.CodigoCliente <= ?")
      << QStringLiteral("LO.NumeroOferta >= ? AND LO.NumeroOferta <= ?")
      << QStringLiteral("LO.CodigoArticulo >= ?");
    // A null text is replaced by an empty one because, if bound as SQL NULL, the comparison would
    // be true for no row.
    Valores << Filtro.DesdeCliente << Filtro.HastaCliente << Filtro.DesdeOferta << Filtro.HastaOferta
            << (Filtro.DesdeArticulo.isNull() ? QStringLiteral("") : Filtro.DesdeArticulo);
    // An open upper bound adds neither clause nor value, so the article range has no ceiling.
    if (!TSeguimientoPedidos::EsCotaAbierta(Filtro.HastaArticulo)) {
        c << QStringLiteral("LO.CodigoArticulo <= ?");
        Valores << Filtro.HastaArticulo;
    }
    c << QStringLiteral("LO.FechaOferta >= ? AND LO.FechaOferta <= ?");
    Valores << InicioDia(Filtro.DesdeFOferta) << InicioDia(Filtro.HastaFOferta);
    if (Filtro.DesdeFSolicitud.isValid()) {
        c << QStringLiteral("LO.FechaSolicitud >= ? AND LO.FechaSolicitud <= ?");
        Valores << InicioDia(Filtro.DesdeFSolicitud) << InicioDia(Filtro.HastaFSolicitud);
    } else {
        // Without a lower request date, lines that have no request date are kept. In the branch
        // above they drop out, since a comparison with NULL is not true.
        c << QStringLiteral("(LO.FechaSolicitud IS NULL OR LO.FechaSolicitud <= ?)");
        Valores << InicioDia(Filtro.HastaFSolicitud);
    }
    // Comes last in both the text and the values: Valores is handed over with the earlier values
    // already in it.
    c << TSeguimientoPedidos::CondicionEstados(QStringLiteral("LO"),
                                               {{Filtro.Solicitadas, "Solicitada"},
                                                {Filtro.Ofertadas, "Ofertada"},
                                                {Filtro.Aceptadas, "Aceptada"},
                                                {Filtro.Denegadas, "Denegada"},
                                                {Filtro.Sustituidas, "Sustituida"}},
                                               Valores);
    return c.join(QStringLiteral(" AND "));
}

// An order linked to an order line of the quote line: its comma-separated list of
// "order/line" references, wrapped in commas, names that order line ("12/3" never matches
// "112/3").
const char* const kEnlaceOrdenOferta =
    "EXISTS (SELECT 1 FROM LPEDIDO LP WHERE LP.NumeroOferta = ? AND LP.LineaOferta = ?"
    " AND ',' || COALESCE(O.NumeroPedido, '') || ',' LIKE"
    " '%,' || CAST(LP.NumeroRegistro AS VARCHAR(10)) || '/' || CAST(LP.Linea AS VARCHAR(10)) || ',%')";
} // namespace

TSeguimientoOfertas::TSeguimientoOfertas(TSqlConnection& Conexion)
    : m_conexion(Conexion)
    , m_pedidos(Conexion)
{
}

// The outer join keeps a quote line whose header is not found, with an empty NombreCliente.
TListaSeguimiento TSeguimientoOfertas::LineasOferta(const TFiltroSeguimientoOfertas& Filtro)
{
    QVariantList valores;
    const QString condicion = CondicionLineasOferta(Filtro, valores);
    return m_pedidos.Leer(QStringLiteral("SELECT LO.*, O.Nombre AS NombreCliente FROM LOFERTA LO"
                                         " LEFT OUTER JOIN OFERTA O ON O.NumeroOferta = LO.NumeroOferta WHERE ") +
                              condicion + OrdenLineasOferta(Filtro.Orden),
                          valores);
}

TListaSeguimiento TSeguimientoOfertas::LineasPedido(int NumeroOferta, int Linea)
{
    TListaSeguimiento lista = m_pedidos.LineasPedidoOferta(NumeroOferta, Linea);
    // A planned line has shipped nothing yet: its whole quantity and amount are pending.
    const int enviada = lista.Columna(QStringLiteral("CantidadEnviada")),
              pendiente = lista.Columna(QStringLiteral("CantidadPendiente")),
              importe = lista.Columna(QStringLiteral("ImportePendiente"));
    // Only rows in state Previsto are overwritten, in place. For a quantity of 10, price 2.5, rate
    // 1.2 and 2 decimals, the pending quantity becomes 10 and the pending amount 10 × 2.5 × 1.2 =
    // 30.00.
    for (int i = 0; i < lista.Filas.size(); ++i) {
        if (TextoValor(lista.Valor(i, QStringLiteral("Estado"))) != QLatin1String("Previsto"))
            continue;
        const double cantidad = NumeroValor(lista.Valor(i, QStringLiteral("Cantidad")));
        lista.Filas[i][enviada] = 0.0;
        lista.Filas[i][pendiente] = cantidad;
        lista.Filas[i][importe] = Redondear(lista.Valor(i, QStringLiteral("Decimales")).toInt(),
                                            cantidad * NumeroValor(lista.Valor(i, QStringLiteral("Precio"))) *
                                                NumeroValor(lista.Valor(i, QStringLiteral("Cambio"))));
    }
    return lista;
}

// The link is an EXISTS, so an order that names several order lines of the quote line still
// appears once. Its text refers to the order table as O and takes the quote number first, then the
// line.
TListaSeguimiento TSeguimientoOfertas::OrdenesFabricacion(int NumeroOferta, int Linea)
{
    return m_pedidos.Leer(QStringLiteral("SELECT O.*, A.Descripcion AS DescripcionArticulo, C.Nombre AS NombreCliente"
                                         " FROM ORDEN O LEFT OUTER JOIN ARTICULO A ON A.Codigo = O.CodigoArticulo"
                                         " LEFT OUTER JOIN CLIENTE C ON C.Codigo = O.CodigoCliente WHERE ") +
                              QString::fromLatin1(kEnlaceOrdenOferta) + QStringLiteral(" ORDER BY O.Numero"),
                          {NumeroOferta, Linea});
}

// Works in two reads: first the codes of the operations, such as "OF:57/10" for order 57 and
// sequence 10, then the purchase lines with those destinations. ORDEN is joined in the first only
// because the link condition reads its NumeroPedido.
TListaSeguimiento TSeguimientoOfertas::LineasPedidoCompra(int NumeroOferta, int Linea)
{
    // The destination codes of every operation of the linked orders, read at once.
    const TListaSeguimiento destinos = m_pedidos.Leer(
        QStringLiteral("SELECT 'OF:' || CAST(OO.NumeroOrden AS VARCHAR(10)) || '/' ||"
                       " CAST(OO.NumeroSecuencia AS VARCHAR(10)) FROM OORDEN OO"
                       " JOIN ORDEN O ON O.Numero = OO.NumeroOrden WHERE ") +
            QString::fromLatin1(kEnlaceOrdenOferta),
        {NumeroOferta, Linea});
    // A failed first read is returned as it is, so the caller gets its error instead of a list
    // built from no codes.
    if (!destinos.Error.isEmpty())
        return destinos;
    QVariantList codigos;
    for (const auto& f : destinos.Filas)
        codigos << TextoValor(f.value(0));
    return m_pedidos.LineasPedidoCompraDestinos(codigos);
}

TListaSeguimiento TSeguimientoOfertas::OperacionesOrden(int NumeroOrden)
{
    return m_pedidos.OperacionesOrden(NumeroOrden, TTiemposOperacion::Totales);
}

// Goes from the quote line to its order lines and from these to the delivery lines by register
// number and line. An order line delivered in three parts gives three rows, and one with no
// delivery gives none.
TListaSeguimiento TSeguimientoOfertas::LineasAlbaran(int NumeroOferta, int Linea)
{
    return m_pedidos.Leer(QStringLiteral("SELECT LA.*, A.Fecha, A.Nombre, A.SuPedido FROM LALBARAN LA"
                                         " JOIN ALBARAN A ON A.NumeroAlbaran = LA.NumeroAlbaran"
                                         " JOIN LPEDIDO LP ON LP.NumeroRegistro = LA.NumeroRegistro"
                                         " AND LP.Linea = LA.LineaRegistro"
                                         " WHERE LP.NumeroOferta = ? AND LP.LineaOferta = ?"
                                         " ORDER BY LA.NumeroAlbaran, LA.Linea"),
                          {NumeroOferta, Linea});
}
