/*
 * Builds the SQL texts that tell how much of an order line was shipped, received or is still
 * pending, and works out the matching amounts in C++. Small fragments are nested into whole
 * statements, so they share fixed aliases: L the order line, A the delivery-note line, E the
 * receipt line, AR the article, P the header. Table names pass through T on their way into the
 * text. For amounts, a statement yields one row, DatosImporteLinea turns it into a struct and the
 * functions at the end price it. Nothing here runs a query or keeps state between calls.
 */
#include "stock/ReglasPendientes.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>

#include "core/data/routines/RutinasComunes.h"

namespace
{

// The delivery-note lines A of the order line L; the receipt lines E of the purchase line L.
const char* const kEnviosDeLaLinea = "A.NumeroRegistro = L.NumeroRegistro AND A.LineaRegistro = L.Linea";
const char* const kRecepcionesDeLaLinea = "E.NumeroPedido = L.NumeroPedido AND E.LineaPedido = L.Linea";

// Sum of a column of the delivery-note lines of one order line (L outside).
QString SqlSumaEnviada(const TNombreTabla& T, const QString& Columna)
{
    // COALESCE makes a line without delivery notes count as 0; a null sum would make the
    // comparison in SqlPendiente fail and the line would seem to have nothing pending.
    return QStringLiteral("(SELECT COALESCE(SUM(%1), 0) FROM %2 A WHERE %3)")
        .arg(Columna, T(QStringLiteral("LALBARAN")), QLatin1String(kEnviosDeLaLinea));
}

// Sum of the shipped quantity of the delivery-note lines of one order line (L, AR outside).
QString SqlSumaEnviada(const TNombreTabla& T) { return SqlSumaEnviada(T, SqlColumnaEnviada(T)); }

// Whether sales quantities are kept in the alternative unit outside orders.
QString SqlEnviadaEnSegundaCantidad(const TNombreTabla& T)
{
    // The test does not depend on the outer row. With PARAGENE empty or either field null it is
    // false, and the plain quantity is used.
    return QStringLiteral("EXISTS (SELECT 1 FROM %1 G WHERE G.CantidadUdAltVenta = 'SI'"
                          " AND G.UdAltVentaEnPedido = 'NO')")
        .arg(T(QStringLiteral("PARAGENE")));
}

// Servida is written into the text twice, so it must not carry a "?" placeholder. With 10 ordered,
// 4 served gives 6 and 12 served gives 0, never a negative figure.
QString SqlPendiente(const QString& Servida)
{
    return QStringLiteral("CASE WHEN L.Estado = 'Pendiente' AND L.Cantidad > %1"
                          " THEN L.Cantidad - %1 ELSE 0 END")
        .arg(Servida);
}

} // namespace

// MAX keeps each subquery to a single value, null when there is no row. The text is two columns
// joined by a comma, so it fits only in a select list; the amount statements put it last, where
// positions 9 and 10 are read.
QString SqlParametrosMoneda(const TNombreTabla& T)
{
    return QStringLiteral(
               "(SELECT MAX(G.TipoCambioInvertido) FROM %1 G),"
               " (SELECT MAX(MB.Decimales) FROM %2 MB JOIN %1 G2 ON MB.Codigo = G2.CodigoMonedaBase)")
        .arg(T(QStringLiteral("PARAGENE")), T(QStringLiteral("MONEDA")));
}

// Must give the same answer as SqlPendiente, for rows whose served quantity has already been read.
double CantidadPendienteLinea(const QString& Estado, double Cantidad, double Servida)
{
    return Estado == QLatin1String("Pendiente") && Cantidad > Servida ? Cantidad - Servida : 0;
}

double CantidadPendienteLineaCompra(const QString& Estado, double Cantidad, double Recibida)
{
    const bool abierta = Estado == QLatin1String("Pendiente") || Estado == QLatin1String("Previsto");
    return abierta && Cantidad > Recibida ? Cantidad - Recibida : 0;
}

// Needs A and AR in scope. When the article is missing, the LEFT JOIN leaves AR null, COALESCE
// turns it into an empty unit and A.Cantidad is taken.
QString SqlColumnaEnviada(const TNombreTabla& T)
{
    return QStringLiteral("CASE WHEN COALESCE(AR.UnidadAlternativaVenta, '') <> '' AND %1"
                          " THEN A.Cantidad2 ELSE A.Cantidad END")
        .arg(SqlEnviadaEnSegundaCantidad(T));
}

QString SqlEnviadaLinea(const TNombreTabla& T) { return SqlSumaEnviada(T, QStringLiteral("A.Cantidad")); }

// The CASE has no ELSE on purpose: null means the second quantity does not apply, while 0 means it
// applies but nothing was shipped.
QString SqlEnviadaSegundaLinea(const TNombreTabla& T)
{
    return QStringLiteral("CASE WHEN %1 THEN %2 END")
        .arg(SqlEnviadaEnSegundaCantidad(T), SqlSumaEnviada(T, QStringLiteral("A.Cantidad2")));
}

// Receipts have no choice of unit here, so this sum needs only L outside and no join to the
// article.
QString SqlSumaRecibida(const TNombreTabla& T)
{
    return QStringLiteral("(SELECT COALESCE(SUM(E.Cantidad), 0) FROM %1 E WHERE %2)")
        .arg(T(QStringLiteral("LENTRADA")), QLatin1String(kRecepcionesDeLaLinea));
}

namespace
{
// Whether further columns name the header (alias P): only then is it joined.
bool ConCabecera(const QString& Columnas)
{
    // The word boundary keeps an alias that merely ends in P, as in "TP.Codigo", from counting as
    // the header. The match is case-sensitive.
    static const QRegularExpression cabecera(QStringLiteral("\\bP\\."));
    return Columnas.contains(cabecera);
}
} // namespace

QString SqlLineasPedidoConEnviado(const TNombreTabla& T, const QString& Condicion, const QString& Columnas,
                                  const QString& Uniones)
{
    // The header join goes before Uniones because those joins may refer to P. Condicion is not
    // examined, so it can name P only when Columnas or Uniones does too.
    const QString cabecera = (!ConCabecera(Columnas) && !ConCabecera(Uniones)
                                  ? QString()
                                  : QStringLiteral(" LEFT JOIN %1 P ON P.NumeroRegistro = L.NumeroRegistro")
                                        .arg(T(QStringLiteral("PEDIDO")))) +
                             (Uniones.isEmpty() ? QString() : QLatin1Char(' ') + Uniones);
    // The four fixed columns come first, so further columns start at position 4. AR is always
    // joined because the shipped sum refers to it, and LEFT JOIN keeps lines whose article is not
    // found.
    return QStringLiteral("SELECT L.NumeroRegistro, L.Linea, L.Cantidad, %1%2 FROM %3 L"
                          " LEFT JOIN %4 AR ON AR.Codigo = L.CodigoArticulo%5 WHERE %6"
                          " ORDER BY L.FechaEntrega, L.NumeroRegistro, L.Linea")
        .arg(SqlSumaEnviada(T), Columnas.isEmpty() ? QString() : QStringLiteral(", ") + Columnas,
             T(QStringLiteral("LPEDIDO")), T(QStringLiteral("ARTICULO")), cabecera, Condicion);
}

QString SqlSinOrden(const QString& Sql)
{
    // Searching from the end spares an ORDER BY inside an earlier subquery. The text must
    // therefore end with its own ORDER BY, written with these exact spaces.
    const int i = Sql.lastIndexOf(QLatin1String(" ORDER BY "));
    return i >= 0 ? Sql.left(i) : Sql;
}

// Works like SqlLineasPedidoConEnviado but is keyed by NumeroPedido and does not join the article;
// columns that name AR must bring that join in Uniones.
QString SqlLineasCompraConRecibido(const TNombreTabla& T, const QString& Condicion, const QString& Columnas,
                                   const QString& Uniones)
{
    const QString cabecera = (!ConCabecera(Columnas) && !ConCabecera(Uniones)
                                  ? QString()
                                  : QStringLiteral(" LEFT JOIN %1 P ON P.NumeroPedido = L.NumeroPedido")
                                        .arg(T(QStringLiteral("PEDIDOC")))) +
                             (Uniones.isEmpty() ? QString() : QLatin1Char(' ') + Uniones);
    return QStringLiteral("SELECT L.NumeroPedido, L.Linea, L.Cantidad, %1%2 FROM %3 L%4 WHERE %5"
                          " ORDER BY L.FechaEntrega, L.NumeroPedido, L.Linea")
        .arg(SqlSumaRecibida(T), Columnas.isEmpty() ? QString() : QStringLiteral(", ") + Columnas,
             T(QStringLiteral("LPEDIDOC")), cabecera, Condicion);
}

// With "?" placeholders, bind Orden first and Linea second. The aggregate has no GROUP BY, so one
// row comes back even when nothing was shipped.
QString SqlCantidadEnviadaPedido(const TNombreTabla& T, const QString& Orden, const QString& Linea)
{
    // The line's article decides the column; a shipment of a missing line counts plainly.
    return QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM %2 A"
                          " LEFT JOIN %3 L ON L.NumeroRegistro = A.NumeroRegistro AND L.Linea = A.LineaRegistro"
                          " LEFT JOIN %4 AR ON AR.Codigo = L.CodigoArticulo"
                          " WHERE A.NumeroRegistro = %5 AND A.LineaRegistro = %6")
        .arg(SqlColumnaEnviada(T), T(QStringLiteral("LALBARAN")), T(QStringLiteral("LPEDIDO")),
             T(QStringLiteral("ARTICULO")), Orden, Linea);
}

QString SqlColumnaPteEnviar(const TNombreTabla& T) { return SqlPendiente(SqlSumaEnviada(T)); }

QString SqlColumnaPteRecibir(const TNombreTabla& T) { return SqlPendiente(SqlSumaRecibida(T)); }

QString SqlCantidadPteEnviarPedido(const TNombreTabla& T, const QString& Orden, const QString& Linea)
{
    // At most one line is expected, so MAX does not choose among values: it makes a line that is
    // not found answer one row with 0 instead of no row.
    return QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2 L"
                          " LEFT JOIN %3 AR ON AR.Codigo = L.CodigoArticulo"
                          " WHERE L.NumeroRegistro = %4 AND L.Linea = %5")
        .arg(SqlColumnaPteEnviar(T), T(QStringLiteral("LPEDIDO")),
             T(QStringLiteral("ARTICULO")), Orden, Linea);
}

QString SqlCantidadRecibidaPedido(const TNombreTabla& T, const QString& Orden, const QString& Linea)
{
    return QStringLiteral("SELECT COALESCE(SUM(E.Cantidad), 0) FROM %1 E"
                          " WHERE E.NumeroPedido = %2 AND E.LineaPedido = %3")
        .arg(T(QStringLiteral("LENTRADA")), Orden, Linea);
}

QString SqlCantidadPteRecibirPedido(const TNombreTabla& T, const QString& Orden, const QString& Linea)
{
    return QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2 L WHERE L.NumeroPedido = %3 AND L.Linea = %4")
        .arg(SqlColumnaPteRecibir(T), T(QStringLiteral("LPEDIDOC")), Orden, Linea);
}

// The first SELECT takes the direct components at level 1; the second expands each "Conjunto" row
// through its own route, multiplying quantities on the way down. If an article takes 2 of a
// sub-assembly and that takes 3 of a part, the part comes out with 6. UNION ALL keeps a component
// reached by two paths as two rows, so a total has to add them. Null and empty routes count as the
// same.
QString SqlExplosionComponentes(const TNombreTabla& T, const QString& Articulo, const QString& Ruta)
{
    const QString componen = T(QStringLiteral("COMPONEN"));
    // Both terms give the quantity as FLOAT: PostgreSQL refuses a recursive column whose type
    // differs between them, and the table's quantity is a fixed-scale decimal there.
    return QStringLiteral(
               "WITH RECURSIVE E (CodigoArticulo, CodigoRuta, Cantidad, Tipo, Nivel) AS ("
               " SELECT C.CodigoComponente, COALESCE(C.CodigoRutaComponente, ''), CAST(C.Cantidad AS FLOAT),"
               " C.Tipo, 1"
               " FROM %1 C WHERE C.CodigoArticulo = %2 AND COALESCE(C.CodigoRuta, '') = COALESCE(%3, '')"
               " UNION ALL"
               " SELECT C.CodigoComponente, COALESCE(C.CodigoRutaComponente, ''),"
               " CAST(E.Cantidad * C.Cantidad AS FLOAT),"
               " C.Tipo, E.Nivel + 1 FROM E JOIN %1 C ON C.CodigoArticulo = E.CodigoArticulo"
               " AND COALESCE(C.CodigoRuta, '') = E.CodigoRuta"
               " WHERE E.Tipo = 'Conjunto' AND E.Nivel < %4)"
               " SELECT CodigoArticulo, CodigoRuta, Cantidad, Tipo FROM E")
        .arg(componen, Articulo, Ruta)
        .arg(kNivelMaximoEstructura);
}

// The column order is a contract with the one-argument DatosImporteLinea, which reads by position:
// change both together, and the purchase statement too. The plain JOIN to P means a line without
// its header gives no row.
QString SqlDatosImportePedido(const TNombreTabla& T, const QString& Orden, const QString& Linea)
{
    return QStringLiteral("SELECT L.Estado, L.Cantidad, %1, L.Precio, L.Dto1, L.Dto2, L.Dto3, P.Cambio,"
                          " (SELECT MAX(M.Decimales) FROM %2 M WHERE M.Codigo = P.CodigoMoneda), %3"
                          " FROM %4 L JOIN %5 P ON P.NumeroRegistro = L.NumeroRegistro"
                          " LEFT JOIN %6 AR ON AR.Codigo = L.CodigoArticulo"
                          " WHERE L.NumeroRegistro = %7 AND L.Linea = %8")
        .arg(SqlSumaEnviada(T), T(QStringLiteral("MONEDA")), SqlParametrosMoneda(T),
             T(QStringLiteral("LPEDIDO")), T(QStringLiteral("PEDIDO")), T(QStringLiteral("ARTICULO")),
             Orden, Linea);
}

QString SqlDatosImportePedidoCompra(const TNombreTabla& T, const QString& Orden, const QString& Linea)
{
    return QStringLiteral("SELECT L.Estado, L.Cantidad, %1, L.Precio, L.Dto1, L.Dto2, L.Dto3, P.Cambio,"
                          " (SELECT MAX(M.Decimales) FROM %2 M WHERE M.Codigo = P.CodigoMoneda), %3"
                          " FROM %4 L JOIN %5 P ON P.NumeroPedido = L.NumeroPedido"
                          " WHERE L.NumeroPedido = %6 AND L.Linea = %7")
        .arg(SqlSumaRecibida(T), T(QStringLiteral("MONEDA")), SqlParametrosMoneda(T),
             T(QStringLiteral("LPEDIDOC")), T(QStringLiteral("PEDIDOC")), Orden, Linea);
}

TDatosImporteLinea DatosImporteLinea(const QVector<QVariant>& Fila)
{
    // A row that was not found arrives too short and leaves existe false, which
    // ImportePendienteLinea values at 0.
    if (Fila.size() < 11)
        return {};
    // Positions 5 and 6 are left out because the second and third discounts are read right after
    // the first, at 4.
    return DatosImporteLinea(Fila, {0, 1, 2, 3, 4, 7, 8, 9, 10});
}

TColumnasImporteLinea TColumnasImporteLinea::PorNombre(const QStringList& Campos, const char* Servida)
{
    // indexOf answers -1 for a missing name, and that -1 is kept as the mark of an absent column.
    const auto i = [&Campos](const char* Campo) { return int(Campos.indexOf(QLatin1String(Campo))); };
    return {i("Estado"),   i("Cantidad"),    i(Servida),           i("Precio"),         i("Dto1"),
            i("X_Cambio"), i("X_Decimales"), i("X_CambioInvertido"), i("X_DecimalesBase")};
}

TDatosImporteLinea DatosImporteLinea(const QVector<QVariant>& Fila, const TColumnasImporteLinea& c)
{
    TDatosImporteLinea d;
    d.existe = true;
    d.estado = TextoValor(Fila.value(c.estado));
    d.cantidad = NumeroValor(Fila.value(c.cantidad));
    d.servida = NumeroValor(Fila.value(c.servida));
    d.precio = NumeroValor(Fila.value(c.precio));
    // The test on dto1 matters: with -1, adding i would give 0 and 1 and read unrelated columns as
    // the second and third discounts.
    for (int i = 0; i < 3; ++i)
        d.dto[i] = NumeroValor(Fila.value(c.dto1 < 0 ? -1 : c.dto1 + i));
    d.cambio = NumeroValor(Fila.value(c.cambio));
    d.decimales = Fila.value(c.decimales).toInt();
    d.cambioInvertido = TextoValor(Fila.value(c.invertido)) == QLatin1String("SI");
    d.decimalesBase = Fila.value(c.decimalesBase).toInt();
    return d;
}

// Rounding at each step can change the result, so the discounts must not be merged into one
// factor: 1.14 with 10, 10 and 0 percent at two decimals gives 1.03, then 0.93, where a single
// rounding at the end gives 0.92.
double CascadaDescuentos(double A0, const double Dto[3], int Decimales)
{
    double a = A0;
    for (int i = 0; i < 3; ++i)
        a = Redondear(Decimales, a * (1 - Dto[i] / 100));
    return a;
}

double ImporteLineaDecimales(double Cantidad, double Precio, double Dto1, double Dto2, double Dto3, int Decimales)
{
    const double dto[3] = {Dto1, Dto2, Dto3};
    const double importe = CascadaDescuentos(Redondear(Decimales, Cantidad * Precio), dto, Decimales);
    // An overflow or a NaN in the inputs ends here as 0 instead of spreading into the caller's
    // totals.
    return std::isfinite(importe) ? importe : 0.0;
}

double ImporteAMonedaBase(double Importe, double Cambio, bool Invertido, int DecimalesBase)
{
    // A rate of 0 would wipe out the amount, or divide by zero when inverted; as 1 it leaves the
    // amount unconverted. At a rate of 1.25, 100 becomes 125, or 80 when inverted.
    const double cambio = Cambio == 0 ? 1 : Cambio;
    return Redondear(DecimalesBase, Invertido ? Importe / cambio : Importe * cambio);
}

// Discounts are applied in the document's currency and the conversion comes last. With 10 ordered,
// 4 served, a price of 2.50 and one 10 percent discount, 15.00 becomes 13.50, and a direct rate of
// 2 makes it 27.00.
double ImportePendienteLinea(const TDatosImporteLinea& d, bool MonedaOriginal, bool SoloPendientes)
{
    if (!d.existe || d.cantidad <= d.servida)
        return 0;
    // The strict mode accepts one state; the other refuses one state, so any state besides
    // "Terminado" is valued there.
    if (SoloPendientes ? d.estado != QLatin1String("Pendiente") : d.estado == QLatin1String("Terminado"))
        return 0;
    const double a0 = Redondear(d.decimales, d.precio * (d.cantidad - d.servida));
    const double importe = CascadaDescuentos(a0, d.dto, d.decimales);
    return MonedaOriginal ? importe
                          : ImporteAMonedaBase(importe, d.cambio, d.cambioInvertido, d.decimalesBase);
}

double ImporteAceptadoLinea(const TDatosImporteLinea& d, bool MonedaOriginal)
{
    double bruto = d.servida * d.precio;
    // Here the conversion comes before the discounts, the reverse of ImportePendienteLinea, so the
    // two can differ by roundings. The converted gross is rounded to the base currency's decimals
    // and then again to the document's.
    if (!MonedaOriginal)
        bruto = ImporteAMonedaBase(bruto, d.cambio, d.cambioInvertido, d.decimalesBase);
    return CascadaDescuentos(Redondear(d.decimales, bruto), d.dto, d.decimales);
}
