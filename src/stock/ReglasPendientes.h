#pragma once
// The rules of what is still pending on an order line, written once: as SQL texts that the
// stock module runs grouped over many lines, that SQLite's server functions run for one line
// and that PostgreSQL's functions hold as their bodies; and the amount of the pending quantity
// after discounts, computed in C++ from one row read by SQL (PostgreSQL repeats it in
// PL/pgSQL against the same cases).
//
// Only lines in state "Pendiente" have anything pending: a forecast ("Previsto") line is not
// yet an order to serve, and finished or cancelled lines are closed.

#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>

// How a table is written into the SQL of a rule (plain, or with SQLite's database prefix).
using TNombreTabla = std::function<QString(const QString&)>;
// The table's name as it stands, where no database prefix is needed.
inline QString TablaSinPrefijo(const QString& Tabla) { return Tabla; }

// The expression of the quantity shipped by a delivery-note line (alias A of LALBARAN, with
// AR the ARTICULO row of the order line's article): the second quantity when sales quantities
// are kept in the alternative unit outside orders and the article has one.
QString SqlColumnaEnviada(const TNombreTabla& T);

// What was shipped of one order line (alias L of LPEDIDO) without its article at hand: the sum
// of the delivery-note lines' quantities, and the sum of their second quantities only when sales
// quantities are kept in the alternative unit outside orders (else null). By the rule of
// SqlColumnaEnviada the second counts for an article with an alternative sale unit, the first
// for any other; a caller that reads many lines adds up what is pending of each line by both
// and takes the sum its article's unit asks for (no search of the article for every line).
QString SqlEnviadaLinea(const TNombreTabla& T);
QString SqlEnviadaSegundaLinea(const TNombreTabla& T);
// What was received of one purchase-order line (alias L of LPEDIDOC).
QString SqlSumaRecibida(const TNombreTabla& T);

// The customer-order lines of a condition on L (LPEDIDO) with what was shipped of each:
// NumeroRegistro, Linea, Cantidad, shipped and the further columns asked (of L, of the header
// P, PEDIDO, and of the further joins Uniones); in delivery-date order.
QString SqlLineasPedidoConEnviado(const TNombreTabla& T, const QString& Condicion,
                                  const QString& Columnas = {}, const QString& Uniones = {});
// A statement of those without its final ORDER BY, for a caller that orders the rows its way.
QString SqlSinOrden(const QString& Sql);
// The purchase-order lines of a condition on L (LPEDIDOC) with what was received of each:
// NumeroPedido, Linea, Cantidad, received and the further columns asked (of L, of the header
// P, PEDIDOC, and of the further joins Uniones); in delivery-date order.
QString SqlLineasCompraConRecibido(const TNombreTabla& T, const QString& Condicion,
                                   const QString& Columnas = {}, const QString& Uniones = {});

// The quantity still to ship of an order line (alias L of LPEDIDO, AR the ARTICULO row of its
// article), as a column of a statement over many lines.
QString SqlColumnaPteEnviar(const TNombreTabla& T);
// The quantity still to receive of a purchase-order line (alias L of LPEDIDOC), likewise.
QString SqlColumnaPteRecibir(const TNombreTabla& T);
// One number of one line; Orden and Linea are the placeholders the caller binds ("?" or the
// PostgreSQL parameter names).
QString SqlCantidadEnviadaPedido(const TNombreTabla& T, const QString& Orden, const QString& Linea);
QString SqlCantidadPteEnviarPedido(const TNombreTabla& T, const QString& Orden, const QString& Linea);
QString SqlCantidadRecibidaPedido(const TNombreTabla& T, const QString& Orden, const QString& Linea);
QString SqlCantidadPteRecibirPedido(const TNombreTabla& T, const QString& Orden, const QString& Linea);

// The components of an article's structure at every level below it, from its standard route
// (the empty route) or the route given, with the quantity per unit of the article: rows
// CodigoArticulo, CodigoRuta, Cantidad, Tipo. Sub-assemblies ("Conjunto") are listed and
// expanded into their own route; a structure that contains itself stops at level 100.
QString SqlExplosionComponentes(const TNombreTabla& T, const QString& Articulo, const QString& Ruta);
constexpr int kNivelMaximoEstructura = 100;

// The quantity still to serve of one line by the rule of the columns above, for a line read with
// what was served of it.
double CantidadPendienteLinea(const QString& Estado, double Cantidad, double Servida);
// What a purchase-order line itself still awaits, as its order shows it: the ordered less the
// received, never below 0, for a forecast ("Previsto") or pending line; 0 for a closed one. An
// article's pending figures above count only pending lines, never forecasts.
double CantidadPendienteLineaCompra(const QString& Estado, double Cantidad, double Recibida);
// Two columns of the currency settings, the same for every row: PARAGENE.TipoCambioInvertido
// and the base currency's decimals.
QString SqlParametrosMoneda(const TNombreTabla& T);

// What the amount of one line needs, read by one statement.
struct TDatosImporteLinea
{
    bool existe = false;
    QString estado;
    double cantidad = 0;
    double servida = 0;       // shipped or received
    double precio = 0;
    double dto[3] = {0, 0, 0};
    double cambio = 1;
    int decimales = 0;        // of the document's currency (0 when it is not in MONEDA)
    bool cambioInvertido = false;
    int decimalesBase = 0;
};
// The statement of one line (placeholders as above): Estado, Cantidad, served, Precio, Dto1..3,
// Cambio, currency decimals, TipoCambioInvertido, base currency decimals.
QString SqlDatosImportePedido(const TNombreTabla& T, const QString& Orden, const QString& Linea);
QString SqlDatosImportePedidoCompra(const TNombreTabla& T, const QString& Orden, const QString& Linea);
TDatosImporteLinea DatosImporteLinea(const QVector<QVariant>& Fila);
// Where those figures stand in a row of other columns too: Estado, Cantidad, the served column,
// Precio, Dto1..3 side by side, X_Cambio, X_Decimales, X_CambioInvertido and X_DecimalesBase
// (-1: not in the row, read as empty).
struct TColumnasImporteLinea
{
    int estado, cantidad, servida, precio, dto1, cambio, decimales, invertido, decimalesBase;
    // By the names of the row's columns, the served one named Servida.
    static TColumnasImporteLinea PorNombre(const QStringList& Campos, const char* Servida);
};
TDatosImporteLinea DatosImporteLinea(const QVector<QVariant>& Fila, const TColumnasImporteLinea& Columnas);
// The amount of the quantity still to serve after the discounts, in the document's currency
// or, converted with its exchange rate, in the base currency. Only "Pendiente" lines count, or,
// without SoloPendientes, every line but a finished ("Terminado") one (the purchase window's
// own figure of a line, which also values forecast lines).
double ImportePendienteLinea(const TDatosImporteLinea& d, bool MonedaOriginal,
                             bool SoloPendientes = true);
// The amount of what orders took of a quote line (d.servida) at the line's price through its
// discounts: in the quote's currency, or the gross amount converted with the quote's rate
// first; each step rounded to the quote currency's decimals.
double ImporteAceptadoLinea(const TDatosImporteLinea& d, bool MonedaOriginal);
// A0, then each percent discount in turn, each step rounded to the currency's decimals.
double CascadaDescuentos(double A0, const double Dto[3], int Decimales);
// The amount of a line: quantity × price rounded to the currency's decimals, then the cascade
// of its three discounts; 0 when the figures give no finite amount.
double ImporteLineaDecimales(double Cantidad, double Precio, double Dto1, double Dto2, double Dto3, int Decimales);
// An amount in a document's currency converted to the base currency as the data module's
// ValorAlCambio converts it (multiplied by the rate, divided when rates are kept inverted; a
// rate of 0 counts as 1; rounded to the base currency's decimals), for rules that run inside
// the database, where the data module is not at hand.
double ImporteAMonedaBase(double Importe, double Cambio, bool Invertido, int DecimalesBase);
