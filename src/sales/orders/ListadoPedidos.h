#pragma once
// What the customer order listing and the follow-up of orders by article print, without
// windows: the options of a run as typed values, and the lines each listing prints with every
// figure and name it shows. Each run reads its lines with one bound statement (what was shipped
// of each line, the names, rates and the customer's order reference joined; the earlier
// forecast lines, the order's firm lines and the last delivery notes by grouped sub-queries);
// pending quantities and amounts follow the pending-quantity rules in C++.

#include <QDateTime>
#include <QStringList>
#include <QString>
#include <QVariant>
#include <QVector>

class TModuloDatos;
class TMDAlmacen;
class TSqlConnection;

// The choices of one run of the customer order listing.
struct ParametrosListadoPedidos
{
    qint64 DesdeRegistro = 0, HastaRegistro = 999999999;
    QDateTime DesdeFechaRegistro, HastaFechaRegistro;
    // Invalid: the box was left empty.
    QDateTime DesdeFechaEntrega, HastaFechaEntrega;
    qint64 DesdeCliente = 0, HastaCliente = 999999999;
    qint64 DesdeCodigoAgente = 0, HastaCodigoAgente = 9999;
    qint64 DesdeCodigoResponsableCuenta = 0, HastaCodigoResponsableCuenta = 9999;
    QString DesdeArticulo, HastaArticulo;
    bool Previstos = true, Pendientes = true, Terminados = false, Anulados = false;
    bool SepararEnPaginas = false;
    // "PorRegistro", "PorCliente", "PorAgente", "PorResponsableCuenta", "PorArticulo" or
    // "PorFechaEntrega".
    QString Clasificacion = QStringLiteral("PorRegistro");
    // "SinValorar", "EnMonedaBase" or "EnMonedaOriginal".
    QString Valoracion = QStringLiteral("SinValorar");
    // Analysis-group ranges, one line per category: "category|from|to".
    QString GruposAnalisis;
};

// One order line of the customer order listing.
struct TLineaListadoPedido
{
    qint64 NumeroRegistro = 0;
    int Linea = 0;
    QDateTime Fecha;
    qint64 CodigoCliente = 0;
    QString SuLineaPedido, CodigoArticulo, Descripcion, Estado;
    double Cantidad = 0;
    QDateTime FechaEntrega; // null: no date
    QVariant NumeroOrden, NumeroOferta, CodigoAgente, CodigoResponsableCuenta;
    // Of the order and the masters, by join.
    QString SuPedido, NombreCliente, NombreAgente, NombreResponsable, DescripcionArticulo;
    QVariant CodigoTransporte, CodigoReexpedidor;
    QString NombreTransporte, Reexpedidor;
    // Figures.
    double CantidadEnviada = 0, CantidadPendiente = 0;
    // Null when the valuation leaves them empty.
    QVariant PrecioLinea, DtoLinea, ImporteLinea, ImportePendiente;
    // False for a firm line after a forecast line of its article in its order, while forecast
    // lines are listed: the demand is counted once, on the forecast.
    bool SumaEnTotales = true;
    // The article's stock and available quantity (only by article).
    double Stock = 0, Disponible = 0;
};

// The lines of a run in the order of its classification; Error tells why nothing could be
// read. The analysis groups are turned into conditions by Modulo (none without it); the stock
// figures of the articles are read by Almacen when listing by article.
QVector<TLineaListadoPedido> LineasListadoPedidos(TSqlConnection& Conexion, const ParametrosListadoPedidos& P,
                                                  TModuloDatos* Modulo, TMDAlmacen* Almacen, QString& Error);

// The choices of one run of the follow-up of orders by article.
struct ParametrosSeguimientoArticulo
{
    QDateTime DesdeFechaEntrega, HastaFechaEntrega; // invalid: the box was left empty
    qint64 DesdeCliente = 0, HastaCliente = 999999999;
    QString DesdeArticulo, HastaArticulo;
    bool ListarPrevistos = false, ListarTerminados = false, ListarAnulados = false;
    QString GruposAnalisis;
};

// One order line of the follow-up by article.
struct TLineaSeguimientoArticulo
{
    qint64 NumeroRegistro = 0;
    int Linea = 0;
    QDateTime Fecha, FechaEntrega;
    qint64 CodigoCliente = 0;
    QString NombreCliente, CodigoArticulo, DescripcionArticulo, Version, Estado;
    QString SuPedido, SuLineaPedido, CodigoAlternativo;
    double Cantidad = 0, CantidadEnviada = 0, CantidadPendiente = 0, CantidadAtraso = 0;
    // A forecast line counts in the totals only when its whole order is a forecast.
    bool SumaEnTotales = true;
    // The last delivery note of the article to the customer (0: none), its date and the
    // article's quantity in it.
    qint64 UltimoAlbaran = 0;
    QDateTime FechaUltimoAlbaran;
    double CantidadUltimoAlbaran = 0;
};

// The lines of a run, by article, delivery date, order and line. Hoy decides which lines are
// late; Almacen gives the customers' own article codes (none without it).
QVector<TLineaSeguimientoArticulo> LineasSeguimientoArticulo(TSqlConnection& Conexion,
                                                             const ParametrosSeguimientoArticulo& P,
                                                             TModuloDatos* Modulo, TMDAlmacen* Almacen,
                                                             const QDate& Hoy, QString& Error);

// The delivery-date condition of both listings on column Campo: a missing "from" date admits
// the lines without a date; with no date at all only those without a date (NULL, or on or
// before 1/1/1900, the empty date included). The dates are appended to Valores.
QString CondicionEntregaListado(const QString& Campo, const QDateTime& Desde, const QDateTime& Hasta,
                                QVariantList& Valores);

// ---- Conditions and orderings the listings of lines share ----
// A whole-number range on a column; a lower bound of 0 also admits rows that hold no value (a
// document without agent or account manager is listed by default).
QString RangoEnteroListadoPedidos(const QString& Campo, qint64 Desde, qint64 Hasta, QVariantList& Valores);
// The article range on L.CodigoArticulo as the line queries take it: an upper bound of only "z"
// sets no bound; an empty lower bound also admits lines without article unless SinVacios.
QString RangoArticuloListadoPedidos(const QString& Desde, const QString& Hasta, bool SinVacios,
                                    QVariantList& Valores);
// L.Estado among the states given (bound).
QString EstadosListadoPedidos(const QStringList& Estados, QVariantList& Valores);
// The analysis-group ranges as a join and a condition by Modulo's rule (nothing without it).
void GruposListadoPedidos(TModuloDatos* Modulo, const QString& Grupos, const QString& Enlaces, QString& Join,
                          QStringList& Condiciones);
// Dates compare with no date first, as the engines order their indexes.
int CompararFechasListado(const QDateTime& a, const QDateTime& b);
// Codes compare by the bytes of their case-folded text, as the engines compare them.
int CompararTextosListado(const QString& a, const QString& b);
// Null first, then by whole-number value.
int CompararVariantesListado(const QVariant& a, const QVariant& b);
// "No date" is NULL or the empty date; the listings show it empty.
QDateTime FechaListado(const QVariant& v);
