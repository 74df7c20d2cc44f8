#pragma once
// The order lines of one article for one customer, across all the customer's orders, as the
// order entry by article keeps them: the lines of the ticked states with their customer order
// reference and shipped and pending quantities (read with the lines in one statement), the
// planner's figures of the article and customer, the checks of a line, and the writes. A new
// line files itself under an order with its customer reference or under a new header; the
// header, the line, the header's date and the order's state are one transaction.
//
// The line tools of the window work here too: the shipment history of the article for the
// customer, the change of the order date of the listed lines, and the checks and data of the
// launch of a manufacturing order.
//
// Rows travel as maps of column name to value; every value reaches SQL as a bound parameter.

#include "platform/base/Reloj.h"
#include "sales/orders/OrdenFabricacionLinea.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QVariantMap>

#include <memory>

class TXOQDatabase;
class TMDAlmacen;
class TMDFacturacion;
class TMDPedidos;

// The article, the customer (0: every customer) and the states shown.
struct TFiltroPedidosArticulo
{
    QString CodigoArticulo;
    int CodigoCliente = 0;
    bool VerPrevisto = false;
    bool VerPendiente = true;
    bool VerTerminado = false;
    bool VerAnulado = false;
    // The condition on LPEDIDO's columns chosen in the framework's filter dialog (checked by
    // the table it was set on); empty: none.
    QString FiltroUsuario;
    // Whether a line in this state is shown.
    bool EstadoVisible(const QString& Estado) const;
    // The states shown, in the order of the boxes.
    QStringList EstadosVisibles() const;
};

// The planner's figures of the header, each empty or 0 when it cannot be read.
struct TCifrasPedidosArticulo
{
    QString Descripcion;
    QString CodigoAlternativo;
    // The last delivery note marked as accepted, " - " and its date when it has one.
    QString UltimoAlbaranMarcado;
    // The latest delivery note that served an order line of this article to this customer.
    QString UltimoAlbaran;
    double PteEnviar = 0;
    double Disponible = 0;
    double PteFabricar = 0;
    double CantidadMinimaEnvio = 0;
};

// What a text typed as an article turned out to be.
struct TArticuloResuelto
{
    bool Existe = false;
    QString CodigoArticulo;
    // A customer's own code of the article switches the customer too (0: it stays).
    int CodigoCliente = 0;
};

// What the checks of a line found: Errores refuse it; Avisos and Informaciones are shown.
struct TComprobacionLineaArticulo
{
    QStringList Errores;
    QStringList Avisos;
    QStringList Informaciones;
    bool Valida() const { return Errores.isEmpty(); }
};

// A new line's order: the customer order reference and whether each line gets a header of its
// own; with series numbering, the series typed (empty or unknown: refused).
struct TDestinoLineaNueva
{
    QString SuPedido;
    bool Incondicional = true;
    QString TextoSerie;
};

struct TResultadoPedidosArticulo
{
    QString Error;
    QStringList Avisos;
    int NumeroRegistro = 0;
    int Linea = 0;
    bool CabeceraNueva = false;
    // The customer's warning text to show under "Aviso de Pedido:" when a header was created.
    QString TextoAvisoCliente;
};

// The outcome of moving the order date of the listed lines: the lines refused and why.
struct TResultadoCambioFecha
{
    int Cambiadas = 0;
    QStringList Rechazadas;
};

// One row of the shipment history of an article for a customer.
struct TEnvioHistorial
{
    int NumeroAlbaran = 0;
    int Linea = 0;
    QDateTime Fecha;
    QString CodigoAlmacen;
    double Cantidad = 0;
    QString NumeroLote;
    double Precio = 0;
    QString SuPedido;
    double CantidadPedido = 0;
    QDateTime FechaEntrega;
    int NumeroFactura = 0;
    QString Version;
    QString UltimoEnvioAceptado;
};

class TPedidosPorArticulo
{
public:
    TPedidosPorArticulo(TXOQDatabase* Database, TMDFacturacion& Facturacion, TMDPedidos& Pedidos);
    ~TPedidosPorArticulo();

    // Called at each step of a write with its name (tests make a step fail by throwing).
    std::function<void(const char* Paso)> PuntoControl;

    // ---- Header ----
    // An article by code, alternative code, EAN or plan number; failing those, a customer's
    // own code (CLIEARTI.CodigoAlternativo), which names the customer as well.
    TArticuloResuelto ResolverArticulo(const QString& Texto);
    bool ExisteCliente(int CodigoCliente);
    QString NombreCliente(int CodigoCliente);
    // The customer an article belongs to (0: none) and the article's warning text.
    int ClienteDelArticulo(const QString& CodigoArticulo, QString& TextoAviso);
    // The code of ARTICULO or CLIENTE next to Actual in code order (Paso 1 or -1; an empty
    // Actual: the first); null at either end.
    QVariant CodigoContiguo(const QString& Tabla, const QVariant& Actual, int Paso);
    // An article by any code, customers' own codes included (the search of the tool bar).
    QString BuscarArticulo(const QString& Texto);
    TCifrasPedidosArticulo Cifras(const QString& CodigoArticulo, int CodigoCliente, bool ConCliente);
    // The article's versions: its Version, then each line of OtrasVersiones not yet listed.
    QStringList VersionesArticulo(const QString& CodigoArticulo);
    bool ControlVersion();

    // ---- Lines ----
    // The lines of the filter in the order of the index "Clave3" (article, customer, delivery
    // date, order, line), each with SuPedido, CantidadEnviada (null for a forecast line) and
    // CantidadPendiente (null when more was shipped than ordered). One statement.
    QList<QVariantMap> Lineas(const TFiltroPedidosArticulo& Filtro);
    // The fields a new line takes (article, description, customer, version, today's dates,
    // "Pendiente"); NumeroRegistroActual: the order of the row current when the insert began,
    // whose reference is proposed and whose shipping address gives the transit days.
    QVariantMap LineaNueva(const QString& CodigoArticulo, int CodigoCliente, int NumeroRegistroActual,
                           const QDate& Hoy = Reloj::Hoy());
    // A new line copying Origen (add with duplication): every field of the line but its key and
    // what a new line always sets itself (article, customer, dates, state, and the description
    // and version when Nueva has them); the manufacturing order is not copied: it serves Origen's line alone.
    static QVariantMap LineaDuplicada(const QVariantMap& Nueva, const QVariantMap& Origen);
    QString SuPedidoDeOrden(int NumeroRegistro);
    // The article and customer of an order line; false when it does not exist.
    bool ArticuloClienteDeLinea(int NumeroRegistro, int Linea, QString& CodigoArticulo, int& CodigoCliente);
    // The checks of a line being left (Campo) or posted (Campo empty: all of them), filling
    // what they set: prices and rates for a changed quantity, the delivery date from the JIT
    // date, the amount. Anterior: the line as it was (for a new one, the values saved last).
    TComprobacionLineaArticulo ComprobarLinea(QVariantMap& Linea, const QVariantMap& Anterior, const QString& Campo,
                                              const TFiltroPedidosArticulo& Filtro, bool Nueva,
                                              const QString& SuPedido = {});
    // The amount of a line in its customer's currency.
    double ImporteLinea(const QVariantMap& Linea);

    // Whether new orders are numbered by series, and the series proposed for a new header.
    bool SeriesActivas();
    QString PrimeraSerie();
    // Whether a new line with this reference gets a new header.
    bool NecesitaCabecera(int CodigoCliente, const TDestinoLineaNueva& Destino);

    // ---- Writes (each one transaction) ----
    // A new line: its checks, then its order (the newest with the reference, or a new header
    // numbered through the numbering service), the line under that order's next number, the
    // header's date and the order's state. On failure nothing is written.
    bool GrabarLineaNueva(QVariantMap& Linea, const TDestinoLineaNueva& Destino, const TFiltroPedidosArticulo& Filtro,
                          TResultadoPedidosArticulo& Resultado);
    // An edited line: its checks, the line, the header's date and the order's state.
    bool GrabarLinea(QVariantMap& Linea, const QVariantMap& Anterior, const TFiltroPedidosArticulo& Filtro,
                     TResultadoPedidosArticulo& Resultado);
    bool EliminarLinea(int NumeroRegistro, int Linea, QString& Error);
    // Every line of the filter takes the date, with its order, each line in a transaction of
    // its own; a line the checks refuse keeps its date and is named in the result.
    TResultadoCambioFecha CambiarFechaPedido(const TFiltroPedidosArticulo& Filtro, const QDateTime& Fecha);

    // ---- Line tools ----
    // The delivery-note lines of the article for the customer of the last 365 days from Hoy,
    // after the last accepted delivery note (every one when none is marked).
    QList<TEnvioHistorial> HistorialEnvios(const QString& CodigoArticulo, int CodigoCliente,
                                           const QDate& Hoy = Reloj::Hoy());
    // The list editor's definition and rows of that history.
    static QString DefinicionHistorial(const QString& CodigoArticulo, int CodigoCliente);
    static QString DatosHistorial(const QList<TEnvioHistorial>& Envios);
    // The launch window's description of a line: "Su Pedido/Línea Número " with the reference
    // and the customer's line, or the two alone, cut to 40 characters, when that is longer.
    static QString DescripcionLanzamiento(const QString& SuPedido, const QString& SuLineaPedido);
    // The refusal of the launch of a line (forecast, one with a manufacturing order, no
    // article); empty when it may be launched.
    static QString RechazoLanzamiento(const QVariantMap& Linea);
    // The launch request of a line (its refusal in Error when it may not be launched).
    bool DatosLanzamiento(int NumeroRegistro, int Linea, TLanzamientoLineaPedido& Lanzamiento, QString& Error);

private:
    struct TDatos;
    bool EscribirNueva(QVariantMap& Linea, const TDestinoLineaNueva& Destino, TResultadoPedidosArticulo& Resultado);
    bool CrearCabecera(const QVariantMap& Linea, const TDestinoLineaNueva& Destino, TResultadoPedidosArticulo& Resultado);
    bool ActualizarCabecera(int NumeroRegistro, const QVariant& Fecha, QString& Error);
    QVariantMap CabeceraDe(int NumeroRegistro);
    QString ParametroGeneral(const QString& Campo);
    void Paso(const char* Nombre);
    std::unique_ptr<TDatos> d;
};
