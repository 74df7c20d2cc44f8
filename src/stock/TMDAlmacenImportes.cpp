// Amounts still to ship or receive on order lines and accepted on quote lines: the pending or
// accepted quantity at the line's price, through the line's discounts, each step rounded to the
// document currency's decimals.
#include "stock/TMDAlmacen.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "stock/ReglasPendientes.h"

namespace
{

// A quote line's price, discounts, currency decimals (a currency 0 is currency 1; 0 decimals
// for a currency not kept), exchange rate, the base-currency settings and the accepted
// quantity, in one statement.
QString SqlAceptadoOferta(const QString& lineas, const QString& cabeceras, const QString& pedidos)
{
    // The column order is a contract with ImporteAceptado, which reads by position. The MAX
    // subqueries keep each lookup to a single value, and the SUM adds up the order lines that
    // point to this quote line, giving NULL when there are none. The three table names let sales
    // and supplier quotes share the statement.
    return QStringLiteral(
               "SELECT LO.Precio, LO.Dto1, LO.Dto2, LO.Dto3,"
               " COALESCE((SELECT MAX(M.Decimales) FROM MONEDA M WHERE M.Codigo ="
               " CASE WHEN COALESCE(O.CodigoMoneda, 0) = 0 THEN 1 ELSE O.CodigoMoneda END), 0),"
               " O.Cambio, (SELECT MAX(G.TipoCambioInvertido) FROM PARAGENE G),"
               " (SELECT MAX(MB.Decimales) FROM MONEDA MB JOIN PARAGENE G2 ON MB.Codigo = G2.CodigoMonedaBase),"
               " (SELECT SUM(P.Cantidad) FROM %3 P WHERE P.NumeroOferta = LO.NumeroOferta"
               " AND P.LineaOferta = LO.Linea)"
               " FROM %1 LO JOIN %2 O ON LO.NumeroOferta = O.NumeroOferta"
               " WHERE LO.NumeroOferta = ? AND LO.Linea = ?")
        .arg(lineas, cabeceras, pedidos);
}

// Turns the row of SqlAceptadoOferta into the data of an amount calculation. A failed query and a
// quote line that does not exist both give 0, so the caller cannot tell them apart from nothing
// accepted.
double ImporteAceptado(const TSqlResult& r, bool monedaOriginal)
{
    if (!r.ok || r.rows.isEmpty())
        return 0;
    const auto& f = r.rows[0];
    TDatosImporteLinea d;
    d.precio = NumeroValor(f[0]);
    for (int k = 0; k < 3; ++k)
        d.dto[k] = NumeroValor(f[1 + k]);
    d.decimales = f[4].toInt();
    d.cambio = NumeroValor(f[5]);
    // The rate counts as inverted for the exact text "SI"; NULL or other text means it is not.
    d.cambioInvertido = f[6].toString() == QLatin1String("SI");
    d.decimalesBase = f[7].toInt();
    // The accepted quantity travels in the field servida, so here that field holds what was
    // ordered from the quote.
    d.servida = NumeroValor(f[8]);
    return ImporteAceptadoLinea(d, monedaOriginal);
}
} // namespace

// Number 0 gives a zero amount without a query. The database function does the calculation, and
// TipoCalculo is handed to it unchanged.
TImporte TMDAlmacen::ImportePteEnviarPedido(int NumeroRegistro, int Linea, const QString& TipoCalculo)
{
    if (NumeroRegistro == 0)
        return {};
    return TImporte::DeDouble(NumeroValor(Valor(QStringLiteral("SELECT dbo.fnTelvan_ImportePteEnviarPedido(?, ?, ?)"),
                                {NumeroRegistro, Linea, TipoCalculo})));
}

TImporte TMDAlmacen::ImportePteEnviarMOriginalPedido(int NumeroRegistro, int Linea)
{
    return ImportePteEnviarPedido(NumeroRegistro, Linea, QStringLiteral("MonedaOriginal"));
}

// Unlike the figure in the order's own currency below, which is calculated here from the line's
// data, this one comes ready from a database function.
TImporte TMDAlmacen::ImportePteRecibirPedido(int NumeroPedido, int Linea)
{
    if (NumeroPedido == 0)
        return {};
    return TImporte::DeDouble(NumeroValor(Valor(QStringLiteral("SELECT dbo.fnTelvan_ImportePteRecibirPedido(?, ?)"),
                                {NumeroPedido, Linea})));
}

// The purchase window's own figure: forecast lines are valued too, each with the receipts of
// its own line.
TImporte TMDAlmacen::ImportePteRecibirMOriginalPedido(int NumeroPedido, int Linea)
{
    if (NumeroPedido == 0)
        return {};
    // The two "?" texts become the markers of the order number and the line, so the values must be
    // bound in that order.
    const TSqlResult r = Ejecutar(
        SqlDatosImportePedidoCompra(TablaSinPrefijo, QStringLiteral("?"), QStringLiteral("?")), {NumeroPedido, Linea});
    if (!r.ok || r.rows.isEmpty())
        return {};
    return TImporte::DeDouble(ImportePendienteLinea(DatosImporteLinea(r.rows[0]), true, false));
}

// Acceptance is measured by the sales order lines in LPEDIDO that name this quote line: 4 and 6
// units ordered in two lines count as 10 accepted.
TImporte TMDAlmacen::ImporteAceptadoOferta(int NumeroOferta, int Linea)
{
    return TImporte::DeDouble(ImporteAceptado(
        Ejecutar(SqlAceptadoOferta(QStringLiteral("LOFERTA"), QStringLiteral("OFERTA"), QStringLiteral("LPEDIDO")),
                 {NumeroOferta, Linea}),
        false));
}

// Uses the same statement as ImporteAceptadoOferta; the final flag alone asks for the quote's own
// currency.
TImporte TMDAlmacen::ImporteAceptadoMOriginalOferta(int NumeroOferta, int Linea)
{
    return TImporte::DeDouble(ImporteAceptado(
        Ejecutar(SqlAceptadoOferta(QStringLiteral("LOFERTA"), QStringLiteral("OFERTA"), QStringLiteral("LPEDIDO")),
                 {NumeroOferta, Linea}),
        true));
}

// For supplier quotes, the purchase order lines in LPEDIDOC make up the accepted quantity.
TImporte TMDAlmacen::ImporteAceptadoOfertaProveedor(int NumeroOferta, int Linea)
{
    return TImporte::DeDouble(ImporteAceptado(
        Ejecutar(SqlAceptadoOferta(QStringLiteral("LOFERTAP"), QStringLiteral("OFERTAP"), QStringLiteral("LPEDIDOC")),
                 {NumeroOferta, Linea}),
        false));
}

TImporte TMDAlmacen::ImporteAceptadoMOriginalOfertaProveedor(int NumeroOferta, int Linea)
{
    return TImporte::DeDouble(ImporteAceptado(
        Ejecutar(SqlAceptadoOferta(QStringLiteral("LOFERTAP"), QStringLiteral("OFERTAP"), QStringLiteral("LPEDIDOC")),
                 {NumeroOferta, Linea}),
        true));
}

// True for a currency kept with 0 decimals. An empty value also converts to 0, so a currency whose
// decimals are not set counts as well.
bool TMDAlmacen::TieneRedondeo(int CodigoMoneda)
{
    return Valor(QStringLiteral("SELECT Decimales FROM MONEDA WHERE Codigo = ?"), {CodigoMoneda}).toInt() == 0;
}
