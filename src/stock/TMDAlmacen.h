#pragma once
// The stock service of the whole program: every document writes, changes and deletes its stock
// movements here, and every area asks it how much there is, at what price, of which lot.
// Movements run inside the caller's transaction (joined), or in one of their own; on
// PostgreSQL a transaction-scoped advisory lock per company and article serialises the
// numbering and the regeneration of one article's ledger.

#include "platform/base/Importe.h"
#include "stock/LibroMovimientos.h"

#include <QDateTime>
#include <QObject>
#include <QHash>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

class TXOQDatabase;
class TSqlConnection;
class TSqlRow;
struct TSqlResult;

// The stock parameters row (PARAALMA), as the module reads it.
struct TParametrosAlmacen
{
    QString ControlAlmacenes = QStringLiteral("NO");
    QString ControlNumeroLote = QStringLiteral("NO");
    QString ControlVersion = QStringLiteral("NO");
    QString ControlUbicaciones = QStringLiteral("NO");
    QString PrefijoNLote;
    int ContadorNLote = 0;
    QString ComposicionDisponible;
    QString MontajeAutomatico;
    QString AlertaStockArticulo;
    QString UbicacionEntrada;
    QString UbicacionSalida;
    QString AlmacenProduccion;
    QString AlmacenFabricacion;
    QString AlmacenEntrada; // where receipts enter when their line names no warehouse
    QString RecalculoTarifaAuto;
    TControlStock Control() const;
};

// The quantities pending on documents of other areas and the stock lying in consignment,
// asked by the availability formula; the areas that keep them fill these. Unset terms count
// as 0.
struct TFuentePendientes
{
    std::function<double(const QString& Articulo, const QString& Version)> StockConsignacion;
    std::function<double(const QString& Articulo)> PendienteFabricacion;
    std::function<double(const QString& Articulo)> CantidadPteRecibir;
    std::function<double(const QString& Articulo)> CantidadPteEnviar;
    std::function<double(const QString& Articulo)> ReservadoFabricacion;
};

// The enquiry figures of one article, in its unit of measure (the pending quantities in the
// documents' units, as the single-article services answer them) and its conversion factors.
struct TCifrasArticulo
{
    double Stock = 0, Reservado = 0, Disponible = 0;
    double PteEnviar = 0, PteRecibir = 0, PteFabricar = 0;
    double FactorCompra = 0, FactorVenta = 0;
};

// ---- Types of the pending-quantity, assembly and structure services ----
// Which order lines an article's pending figure takes (empty or 0: no condition).
struct TFiltroPendientes
{
    QDate DesdeFechaEntrega = {};
    QDate HastaFechaEntrega = {};
    int CodigoTercero = 0; // the customer of a sales order, the supplier of a purchase order
};

// What an article has pending of one kind: the quantity and its documents as a list text
// (CR LF lines "document;quantity", ";OT" after a work order); the reserved quantity also by
// order operation (ListaSecuencias).
struct TPendienteYLista
{
    double Cantidad = 0;
    QString Lista;
    QString ListaSecuencias;
};
// The four pending figures of an article with their documents, as the availability enquiry
// lists them: to ship, to receive (in the unit of measure), to make and reserved.
struct TPendientesYListas
{
    TPendienteYLista Enviar, Recibir, Fabricar, Reservado;
};

// Unit conversion ("VentaAMedida", "CompraAMedida", "MedidaAVenta", "MedidaACompra") and the
// assembly cost of a kit, from the pricing and units services.
struct TFuenteUnidades
{
    std::function<double(const QString& Articulo, double Cantidad, const QString& Modo)> ConvertirCantidad;
    std::function<bool(const QString& Articulo, const QString& Modo)> TieneUnidadAlternativa;
    std::function<TImporte(const QString& Articulo, const QString& Ruta)> PrecioCosteMontaje;
};

// A statement of the module and the values of its "?" marks, in text order.
struct TSentenciaAlmacen
{
    QString sql;
    QVariantList valores;
};

class TArbolEstructura;
struct TEspecificacionesRecordadas;
namespace especificaciones
{
struct TFila;
}
class TADOQuery;

// Valor in column Columna of a part of a union: cast to Tipos[Columna] (the union's type of that
// column) when Tipos has it, as it stands otherwise.
QString SqlEnColumna(const QString& Valor, const QStringList& Tipos, int Columna);

class TMDAlmacen : public QObject
{
    Q_OBJECT
public:
    // On the session's company database unless another is given.
    explicit TMDAlmacen(QObject* Owner = nullptr, TXOQDatabase* Database = nullptr);
    ~TMDAlmacen() override;

    // Reads the parameters row again (the parameters window calls it when it closes).
    void RefrescarParametros();
    const TParametrosAlmacen& Parametros() const { return m_parametros; }
    // Why the entry line at position Linea cannot be stored, empty when it can: under warehouse
    // control a line of an article that moves stock, with no warehouse of its own where no default entry warehouse
    // is set would have its movement ask for one, and a document's lines are stored inside the
    // document's transaction, where nobody may be asked.
    QString FaltaAlmacenEntrada(int Linea, const QString& CodigoArticulo, const QString& CodigoAlmacen);
    // Whether the article's movements are not written at all (its behaviour "Sin Movimientos").
    bool SinMovimientos(const QString& CodigoArticulo);
    TFuentePendientes Pendientes;

    // ---- Movements ----
    // LoteMovimiento, when given, takes the lot the movement handed back was written with (one
    // asked for or numbered on the way, the first of its serial numbers; empty when none was
    // written), so that a caller need not read it back; ModificarMovimiento and
    // ActualizarMovimiento alike.
    bool InsertarMovimiento(const QString& CodigoArticulo, const QDateTime& Fecha,
                            const QDateTime& Hora, const QString& TipoMovimiento, int CodigoCuenta,
                            const QString& CodigoAlmacen, double Cantidad, const TImporte& Precio,
                            const TImporte& Importe, int NumeroDocumento, int LineaDocumento,
                            const QString& NumeroLote, const QDateTime& FechaCaducidad,
                            const QString& Version, const QString& Observaciones,
                            const QString& Ubicacion, const QString& Opciones,
                            int& NumeroMovimiento, QString& MensajeError,
                            QString* LoteMovimiento = nullptr);
    // A movement of a list for InsertarMovimientos: InsertarMovimiento's values, and the number
    // it is given (0 when its article moves nothing).
    struct TMovimientoLista
    {
        QString CodigoArticulo;
        QDateTime Fecha;
        QDateTime Hora;
        QString TipoMovimiento;
        int CodigoCuenta = 0;
        QString CodigoAlmacen;
        double Cantidad = 0;
        TImporte Precio;
        TImporte Importe;
        int NumeroDocumento = 0;
        int LineaDocumento = 0;
        QString NumeroLote;
        QDateTime FechaCaducidad;
        QString Version;
        QString Observaciones;
        QString Ubicacion;
        int NumeroMovimiento = 0;
    };
    // The movements as InsertarMovimiento would write them one after another (the same
    // numbers, rows and ledger), written together: the articles' behaviour read in one go, one
    // numbering step for the whole list, one insert, the ledger regenerated once per article
    // and carried balance from its earliest movement. A list with a movement that asks for its
    // lot or takes serial numbers is written one by one. In the caller's transaction (its own
    // when none is open): when it answers false, with MensajeError, the caller rolls back (on
    // PostgreSQL the transaction has failed whole). Sabidos: the behaviour of articles the caller
    // has just read in its own statement, by their code as the list writes it; the others' is read.
    bool InsertarMovimientos(QList<TMovimientoLista>& Movimientos, const QString& Opciones,
                             QString& MensajeError, const QHash<QString, QString>& Sabidos = {});
    bool ModificarMovimiento(int NumeroMovimiento, const QString& CodigoArticulo,
                             const QDateTime& Fecha, const QDateTime& Hora,
                             const QString& TipoMovimiento, int CodigoCuenta,
                             const QString& CodigoAlmacen, double Cantidad, const TImporte& Precio,
                             const TImporte& Importe, int NumeroDocumento, int LineaDocumento,
                             const QString& NumeroLote, const QDateTime& FechaCaducidad,
                             const QString& Version, const QString& Observaciones,
                             const QString& Ubicacion, int& NumeroMovimientoNuevo,
                             QString& MensajeError, QString* LoteMovimiento = nullptr);
    bool ActualizarMovimiento(int NumeroMovimiento, const QString& CodigoArticulo,
                              const QDateTime& Fecha, const QDateTime& Hora,
                              const QString& TipoMovimiento, int CodigoCuenta,
                              const QString& CodigoAlmacen, double Cantidad, const TImporte& Precio,
                              const TImporte& Importe, int NumeroDocumento, int LineaDocumento,
                              const QString& NumeroLote, const QDateTime& FechaCaducidad,
                              const QString& Version, const QString& Observaciones,
                              const QString& Ubicacion, int& NumeroMovimientoNuevo,
                              QString& MensajeError, QString* LoteMovimiento = nullptr);
    bool EliminarMovimiento(int NumeroMovimiento);
    bool RegeneraMovimientos(const QString& CodigoArticulo, const QString& CodigoAlmacen,
                             const QString& NumeroLote, const QString& Version,
                             const QString& Ubicacion, const QDateTime& Fecha,
                             const QDateTime& Hora, int NumeroMovimientoActual,
                             const QString& Opciones = {});
    // The batch form: lines "article|date"; answers the failures, one line each (empty: all
    // regenerated).
    QString RegeneraMovimientos(const QString& Datos, const QString& Opciones);

    QString AsignaNumeroLoteAutomatico(const QString& TipoMovimiento, int NumeroDocumento,
                                       int LineaDocumento);
    bool AltaArticuloAlmacen(const QString& CodigoArticulo, const QString& CodigoAlmacen);
    bool MetodoExtImplementado(const QString& Metodo) const;

    // ---- Stock ----
    double StockArticulo(const QString& CodigoArticulo);
    double StockArticulo(const QString& CodigoArticulo, const QString& CodigoAlmacen,
                         const QString& Version, const QString& NumeroLote,
                         const QString& Ubicacion);
    double StockArticuloFecha(const QString& CodigoArticulo, const QString& CodigoAlmacen,
                              const QString& Version, const QString& NumeroLote,
                              const QString& Ubicacion, const QDate& Fecha);
    double StockArticuloFecha(const QString& CodigoArticulo, const QDate& Fecha);
    double StockAlmacen(const QString& CodigoArticulo, const QString& CodigoAlmacen);
    double StockAlmacenFecha(const QString& CodigoArticulo, const QString& CodigoAlmacen,
                             const QDate& Fecha);
    double StockLote(const QString& CodigoArticulo, const QString& NumeroLote);
    double StockLote(const QString& CodigoArticulo, const QString& NumeroLote,
                     int& NumeroMovimiento);
    double StockLoteFecha(const QString& CodigoArticulo, const QString& NumeroLote,
                          const QDate& Fecha, int* NumeroMovimiento = nullptr);
    double StockVersion(const QString& CodigoArticulo, const QString& Version);
    double StockVersionFecha(const QString& CodigoArticulo, const QString& Version,
                             const QDate& Fecha, int* NumeroMovimiento = nullptr);
    double StockUbicacion(const QString& CodigoArticulo, const QString& Ubicacion);
    double StockUbicacionFecha(const QString& CodigoArticulo, const QString& Ubicacion,
                               const QDate& Fecha, int* NumeroMovimiento = nullptr);
    double StockConsignacion(const QString& CodigoArticulo, const QString& Version);
    double Disponible(const QString& CodigoArticulo, const QString& ComposicionDisponible);
    double DisponibleAlmacen(const QString& CodigoArticulo, const QString& CodigoAlmacen,
                             const QString& ComposicionDisponible);
    QDate FechaUltimoMovimiento(const QString& CodigoArticulo);
    QDate FechaUltimoMovimientoAlmacen(const QString& CodigoArticulo,
                                       const QString& CodigoAlmacen);

    // ---- Lots and versions ----
    bool ExisteNumeroLote(const QString& CodigoArticulo, const QString& NumeroLote);
    bool EsLoteReservado(const QString& CodigoArticulo, const QString& NumeroLote);
    static bool ElLoteEstaACero(double Cantidad);
    QString UbicacionLote(const QString& CodigoArticulo, const QString& NumeroLote,
                          int& NumeroMovimiento);
    QDate FechaCaducidadLote(const QString& CodigoArticulo, const QString& NumeroLote);
    QString VersionLote(const QString& CodigoArticulo, const QString& NumeroLote);
    bool EsUltimoMovimientoLote(const QString& CodigoArticulo, const QString& CodigoAlmacen,
                                const QString& NumeroLote, int NumeroMovimiento);
    bool EsUltimoMovimientoLoteFecha(const QString& CodigoArticulo, const QString& CodigoAlmacen,
                                     const QString& NumeroLote, int NumeroMovimiento,
                                     const QDate& Fecha);
    bool EsUltimoMovimientoVersion(const QString& CodigoArticulo, const QString& Version,
                                   int NumeroMovimiento);
    bool EsUltimoMovimientoVersionFecha(const QString& CodigoArticulo, const QString& Version,
                                        int NumeroMovimiento, const QDate& Fecha);
    bool ExisteVersion(const QString& CodigoArticulo, const QString& Version);
    // The read behind the four questions above: the number of the last movement of the lot
    // (Version false) or version, up to the date when one is given, in the warehouse when one
    // is given. It reads the lot's (version's) index backwards from its end and stops at the
    // first row of the warehouse, so it costs one index probe whatever the ledger holds.
    static TSentenciaAlmacen SentenciaUltimoMovimiento(bool Version, const QString& CodigoArticulo,
                                                       const QString& Valor,
                                                       const QString& CodigoAlmacen,
                                                       const QDate& Fecha);

    // ---- Prices and articles ----
    TImporte PrecioMedio(const QString& CodigoArticulo);
    TImporte PrecioMedioFecha(const QString& CodigoArticulo, const QDate& Fecha);
    TImporte UltimoPrecioCompra(const QString& CodigoArticulo, const QDate& Fecha,
                                int CodigoProveedor, const QString& Opciones);
    TImporte UltimoPrecioCompra(const QString& CodigoArticulo, const QDate& Fecha,
                                const QString& Opciones);
    TImporte UltimoPrecioCompra(const QString& CodigoArticulo, const QString& Opciones);
    int UltimoDocumentoEntrada(const QString& CodigoArticulo);
    bool AltaArticulo(const QString& CodigoArticulo);

    // ---- Inventory ----
    QDate FechaUltimoInventario(const QString& CodigoArticulo, const QDate& FechaActual);
    THoraMovimiento HoraInventario(const QString& CodigoArticulo, const QDate& FechaInventario);
    QDate FechaPrimerInventario(const QString& CodigoArticulo, const QDate& FechaActual);
    QString GenerarInventario(const QString& DatosArticulo, const QString& Descripcion,
                              const QString& Opciones);
    TImporte GetInventarioArticulo(const QString& CodigoAlmacen, const QString& CodigoArticulo,
                                   const QDate& FechaInventario, const QString& TipoValoracion,
                                   double& Cantidad, TImporte& Precio, TImporte& Importe);

    // ---- Prices, discounts, tax rates, units and article codes of document lines ----
    // Specification results are lists with one element per requested field (names separated
    // by ";", read up to the first empty one); each element keeps its type (empty, integer,
    // double, text). A null QVariant answers an article that does not exist.
    QVariant MirarEspecificacionCliente(int CodigoCliente, const QString& CodigoArticulo,
                                        const QString& Campos);
    // The specifications of many customer-article pairs for one request, each as
    // MirarEspecificacionCliente answers it, read in a few statements per 250 pairs whatever
    // their number (bound lists of the customers, articles and groups, never a statement per
    // pair). A pair whose customer or article the lists do not answer as spelt is left out, for
    // the single look-up.
    QHash<QPair<int, QString>, QVariant> MirarEspecificacionesCliente(const QList<QPair<int, QString>>& Pares,
                                                                      const QString& Campos);
    // What the specifications of a customer's articles and their ranges on a date are made of
    // (articles, customer, descriptions, price list, groups, customer-article rows, dated prices
    // and ranges), read in a few statements per 250 articles whatever their number; until
    // OlvidarEspecificaciones the look-ups of those pairs (specification, ranged specification,
    // sales VAT and surcharge) answer from it without a statement. For a pass over many lines of
    // one document that changes none of those rows; an article the lists do not answer as spelt
    // is read as before.
    void RecordarEspecificaciones(int CodigoCliente, const QStringList& Articulos, const QDateTime& Fecha);
    void OlvidarEspecificaciones();
    // Columns of an article's row as the remembered pass read it; false when it holds no such
    // article (spelt as given).
    bool ArticuloRecordado(const QString& CodigoArticulo, const QStringList& Columnas, QVariantMap& Valores) const;
    // Price, three line discounts and commission for a date and quantity. Cambio 0: the rate
    // of the customer's currency.
    QVariant MirarEspecificacionRangoCliente(int CodigoCliente, const QString& CodigoArticulo,
                                             const QDateTime& Fecha, double Cantidad,
                                             double Cambio);
    TImporte CalculaImporteLinea(double Cantidad, double Precio, double Dto1, double Dto2,
                                 double Dto3, int CodigoMoneda);
    QVariant MirarEspecificacionProveedor(int CodigoProveedor, const QString& CodigoArticulo,
                                          const QString& Campos, double Cambio);
    QVariant MirarEspecificacionRangoProveedor(int CodigoProveedor, const QString& CodigoArticulo,
                                               const QDateTime& Fecha, double Cantidad,
                                               double Cambio);
    // NumeroOrden 0: the routing's operation; otherwise the manufacturing order's.
    QVariant MirarEspecificacionOperacion(int CodigoProveedor, const QString& CodigoArticulo,
                                          const QString& CodigoRuta, int NumeroOperacion,
                                          int NumeroOrden, int NumeroSecuencia,
                                          const QString& Campos, int LineaOperacionAlt);
    QVariant MirarEspecificacionRangoOperacion(int CodigoProveedor, const QString& CodigoArticulo,
                                               const QString& CodigoRuta, int NumeroOperacion,
                                               int NumeroOrden, int NumeroSecuencia,
                                               const QDateTime& Fecha, double Cantidad,
                                               double Cambio, int LineaOpAlternativa);
    // The colour ($00BBGGRR) of an operation's progress grade.
    static int ColorGradoAvance(const QString& GradoAvance);

    double PorcentajeIVAVenta(int CodigoCliente, const QString& CodigoArticulo,
                              const QString& ModalidadIVASerie);
    double PorcentajeRgoVenta(int CodigoCliente, const QString& CodigoArticulo,
                              const QString& ModalidadIVASerie);
    // The VAT and surcharge rates of a customer's lines of many articles at once (keyed by the
    // codes given): from the remembered rows, else the customer's row and the articles' rows
    // read in bound lists, whatever the number of articles.
    struct TTasasVenta
    {
        double IVA = 0;
        double Rgo = 0;
    };
    QHash<QString, TTasasVenta> PorcentajesVenta(int CodigoCliente, const QStringList& Articulos,
                                                 const QString& ModalidadIVASerie);
    double PorcentajeIVAPortes(int CodigoCliente, const QString& ModalidadIVASerie);
    double PorcentajeRgoPortes(int CodigoCliente, const QString& ModalidadIVASerie);
    double PorcentajeIVACompra(int CodigoProveedor, const QString& CodigoArticulo,
                               const QString& ModalidadIVASerie);
    double PorcentajeRgoCompra(int CodigoProveedor, const QString& CodigoArticulo,
                               const QString& ModalidadIVASerie);
    QString TipoComisionVenta(const QString& CodigoArticulo);
    // ComisionDelAgente: the agent's commission (ComisionAgente) when the caller already holds it.
    double ComisionVenta(int CodigoCliente, int CodigoAgente, const QString& CodigoArticulo,
                         double Cantidad, const QDateTime& Fecha,
                         std::optional<double> ComisionDelAgente = std::nullopt);
    // The commission of the agent for the customer's commission number (read once per agent in
    // a remembered pass of that customer).
    double ComisionAgente(int CodigoCliente, int CodigoAgente);
    QString CodigoAlmacenSalida(int CodigoCliente, const QString& CodigoArticulo);

    // Modo: "MedidaACompra", "CompraAMedida", "MedidaAVenta", "VentaAMedida".
    double ConvertirCantidad(double Cantidad, const QString& CodigoArticulo, const QString& Modo);
    // The same conversion by the article's own factors, already read.
    static double ConvertirCantidadArticulo(double Cantidad, double FactorCompra, double FactorVenta,
                                            const QString& Modo);
    // The figures of many articles at once (the stock enquiry's window of rows): the articles
    // with their stock and what is still to ship and to receive, in one statement with the
    // rows of the manufacturing orders (on PostgreSQL the order lines grouped by article and
    // joined back; on SQLite the lines read by their article index and added up in C++; the
    // orders' rows added up in C++ on both); with the rules of the single-article
    // questions (StockArticulo, ReservadoFabricacion, Disponible, CantidadPteEnviar,
    // CantidadPteRecibir, PendienteFabricacion): by code, only the articles that exist. At most
    // kValoresPorLista codes.
    QHash<QString, TCifrasArticulo> CifrasArticulos(const QStringList& Codigos);
    // The same for articles that follow one another in code order among all the articles, the
    // first code first and the last one last (a window of rows of a range read in code order
    // with no other condition). The statements take the articles between the first and the
    // last code (compared as the code columns compare them, without regard to case): their
    // texts are the same for every window and bind two codes instead of the list, so compiling
    // them costs little and once (the connection keeps prepared the ones it can), and each
    // table's index is searched once for the range, not once for every code. Codes not asked
    // that lie between them are read, not answered.
    // ConFilas: which manufacturing reads may find rows (bit i for read i, as
    // SqlLecturasFabricacionConFilas answers it; -1 all): those that cannot are left out.
    QHash<QString, TCifrasArticulo> CifrasArticulosSeguidos(const QStringList& Codigos, int ConFilas = -1);
    // Only the stock of many articles (StockArticulo's rule: the balance of the article's last
    // movement, 0 for an article "Sin Stock"), by the code asked, only the articles that exist:
    // one statement per kValoresPorLista codes, which reads no order lines nor manufacturing
    // rows (what CifrasArticulos reads besides). Any number of codes; empty ones answer nothing.
    QHash<QString, double> StocksArticulos(const QStringList& Codigos);
    // A column (program dialect) whose value tells which manufacturing reads may find rows:
    // bit i set when the first table of read i may hold rows (a read finds none when that table
    // has none), worked out without reading the tables; empty where the engine cannot tell so
    // (SQLite, where a read over an empty table costs next to nothing). On PostgreSQL each part
    // of a window's union costs the server the start and end of all its plan nodes at every
    // window, rows or none: over empty tables the four manufacturing parts were about a third
    // of a window of 30 articles.
    QString SqlLecturasFabricacionConFilas();
    void TextosUnidades(const QString& CodigoArticulo, QString& UnidadMedida,
                        QString& UnidadCompra, QString& UnidadVenta);
    bool TieneUnidadAlternativa(const QString& CodigoArticulo, const QString& Modo);
    // TieneUnidadAlternativa of each article of the list, the articles read in one go.
    QHash<QString, bool> TienenUnidadAlternativa(const QStringList& CodigosArticulo,
                                                 const QString& Modo);
    bool TieneTarifasEnUnidadAlternativa(const QString& CodigoArticulo, const QString& Modo);

    bool ExisteCodigoArticulo(const QString& CualquierCodigo, QString& CodigoArticulo);
    bool ExisteCodigoClienteArticulo(int CodigoCliente, const QString& CualquierCodigo,
                                     QString& CodigoArticulo);
    bool ExisteCodigoProveedorArticulo(int CodigoProveedor, const QString& CualquierCodigo,
                                       QString& CodigoArticulo);

    // One operation of a quote line's routing as it is costed: set-up (P) and execution (E)
    // times, price (T, per hour, per unit for external work), time unit, kind, margin % and the
    // routing's lot.
    struct TOperacionCoste
    {
        double Preparacion = 0;
        double Ejecucion = 0;
        double Precio = 0;
        QString UnidadTiempo;
        QString TipoOperacion;
        double PorcentajeMargen = 0;
        double CantidadLote = 0;
    };
    // Its cost per unit: the set-up P × T spread over the lot (whole when the lot is 0), plus
    // for external work T, for internal work T / E with the unit "P/Hora" (nothing when E is 0)
    // or E × T with any other unit; all raised by the margin.
    static double ImporteOperacion(const TOperacionCoste& Operacion);
    static bool EsOperacionInterna(const QString& TipoOperacion);
    // The unit cost of a quote line's costing tables and its parts.
    struct TCosteUnitario
    {
        double Materiales = 0;
        double OperacionesInt = 0;
        double OperacionesExt = 0;
        double Margenes = 0;
        double Total() const { return Materiales + OperacionesInt + OperacionesExt + Margenes; }
    };
    // The unit costs of many documents (every one given has its entry), read in four statements
    // per kValoresPorLista documents whatever their number; PrecioCostoUnitario is this for one.
    QHash<QString, TCosteUnitario> PreciosCostoUnitarios(const QStringList& Documentos);
    TImporte PrecioCostoUnitario(const QString& NumeroDocumento, double Cantidad,
                                 double& PrecioMateriales, double& PrecioOperacionesInt,
                                 double& PrecioOperacionesExt);
    TImporte PrecioCosteMontaje(const QString& CodigoArticulo, const QString& CodigoRuta);
    // Recomputes the article's price lists from its cost (automatic ones at once, interactive
    // ones through a proposal the user edits).
    void RecalculaTarifaAuto(const QString& CodigoArticulo);
    // The list editor's rules of that proposal: a new margin gives the new price rounded to the
    // row's own step, a new price gives the margin.
    static QString ReglaPrecioNuevo();
    static QString ReglaMargen();

    // What these services ask the user; unset, the program's record search and list editor.
    // BuscarRegistro: the chosen row's key values (a list), null when nothing was chosen.
    struct TPreguntasAlmacen
    {
        std::function<QVariant(const QString& Tabla, const QString& Filtro)> BuscarRegistro;
        std::function<QString(const QString& Parametros, const QString& Valores)> MantenimientoLista;
    };
    TPreguntasAlmacen Preguntas;
    QVariant BuscarRegistro(const QString& Tabla, const QString& Filtro);
    QString MantenimientoLista(const QString& Parametros, const QString& Valores);

    // ---- Pending quantities and amounts, assembly, structures and detail viewers ----
    // What is still to ship, receive, make or accept on the documents of other areas. Only
    // lines in state "Pendiente" have anything pending; each article figure is one grouped
    // statement over the lines. List texts (CR LF lines "document;quantity") are written at
    // the edge with the program's Spanish number format.
    double PendienteFabricacion(const QString& CodigoArticulo);
    double PendienteFabricacionYLista(const QString& CodigoArticulo, QString& Lista);
    double ReservadoFabricacion(const QString& CodigoArticulo);
    double ListaReservadoFabricacion(const QString& CodigoArticulo, QString& ListaOrdenes,
                                     QString& ListaSecuencias);
    double CantidadPteEnviar(const QString& CodigoArticulo, const TFiltroPendientes& Filtro = {});
    double CantidadPteEnviarYLista(const QString& CodigoArticulo, const TFiltroPendientes& Filtro,
                                   QString& Lista);
    double CantidadPreEnviarYLista(const QString& CodigoArticulo, const TFiltroPendientes& Filtro,
                                   QString& Lista);
    double CantidadEnviadaPedido(int NumeroRegistro, int Linea);
    double CantidadPteEnviarPedido(int NumeroRegistro, int Linea);
    double CantidadAPlanificarPedido(int NumeroRegistro, int Linea, const QString& Opciones = {});
    double CantidadPteRecibir(const QString& CodigoArticulo, const TFiltroPendientes& Filtro = {},
                              const QString& Opciones = {});
    double CantidadPteRecibirYLista(const QString& CodigoArticulo, const TFiltroPendientes& Filtro,
                                    QString& Lista, const QString& Opciones = {});
    // The four figures of many articles with their documents, one statement per kind of list
    // (and per kValoresPorLista articles) whatever the number of articles: to ship and to
    // receive with no filter, to receive in the unit of measure, to make and reserved. Every
    // code asked is answered (zeros and empty lists when it has nothing pending).
    QHash<QString, TPendientesYListas> PendientesYListasArticulos(const QStringList& Codigos);
    double CantidadRecibidaPedido(int NumeroPedido, int Linea);
    double CantidadPteRecibirPedido(int NumeroPedido, int Linea);
    // "Ultima", "Primera" or "Media" (the mean cut to the day); an empty date when none.
    QDate FechaRecepcionPedido(int NumeroPedido, int Linea, const QString& UltimaPrimeraMedia);
    double CantidadAceptadaOferta(int NumeroOferta, int Linea);
    double CantidadPteAceptarOferta(int NumeroOferta, int Linea);
    double CantidadAceptadaOfertaProveedor(int NumeroOferta, int Linea);
    double CantidadPteAceptarOfertaProveedor(int NumeroOferta, int Linea);
    double CantidadOfertadaSolicitud(int NumeroSolicitud, int Linea);
    // Quantities as texts with the article's units ("12,5 Kg", "3 Caj / 36 Ud").
    QString TextoDisponible(const QString& CodigoArticulo, const QString& Modo);
    QString TextoPteEnviar(const QString& CodigoArticulo);
    QString TextoPteRecibir(const QString& CodigoArticulo);
    QString TextoCantidad(const QString& CodigoArticulo, double Cantidad, const QString& Modo);
    // The same from units the caller read with its rows (UnidadMedida, UnidadAlternativaVenta,
    // UnidadAlternativaCompra of the article), so that a list reads no statement per row.
    // Modes "Compra", "Venta" and "Medida".
    QString TextoCantidadUnidades(const QStringList& Unidades, double Cantidad, const QString& Modo);

    // Amounts still to ship or receive on an order line and accepted on a quote line, in the
    // base currency or in the document's own.
    TImporte ImportePteEnviarPedido(int NumeroRegistro, int Linea, const QString& TipoCalculo = {});
    TImporte ImportePteEnviarMOriginalPedido(int NumeroRegistro, int Linea);
    TImporte ImportePteRecibirPedido(int NumeroPedido, int Linea);
    TImporte ImportePteRecibirMOriginalPedido(int NumeroPedido, int Linea);
    TImporte ImporteAceptadoOferta(int NumeroOferta, int Linea);
    TImporte ImporteAceptadoMOriginalOferta(int NumeroOferta, int Linea);
    TImporte ImporteAceptadoOfertaProveedor(int NumeroOferta, int Linea);
    TImporte ImporteAceptadoMOriginalOfertaProveedor(int NumeroOferta, int Linea);
    // True when the currency has no decimals (or is unknown).
    bool TieneRedondeo(int CodigoMoneda);

    // Kits assembled when sold: the assembly movements of a sale, return or manufacturing
    // entry, written and deleted inside the caller's transaction; false names a failure.
    bool TieneMontajeAutomatico(const QString& CodigoArticulo);
    bool InsertarMovimientosMontaje(int NumeroMovimiento);
    bool EliminarMovimientosMontaje(int NumeroMovimiento);

    // Unit conversion and assembly cost, answered by the pricing and units services; unset, an
    // article counts as having no alternative unit and a kit's assembly cost as 0.
    TFuenteUnidades Unidades;

    // Structures: outlines of an article's bill of materials, of an order's components and of
    // its derived orders, the structure adjusted to an order line with its quantities, the
    // component check, article trees with routes and versions, and version/route look-ups.
    void CreaOutlineArticulo(const QString& CodigoArticulo, const QString& CodigoRuta,
                             const QString& Modo, TArbolEstructura& Outline);
    void CreaOutlineArticuloOF(int NumeroOrden, TArbolEstructura& Outline);
    void CreaOutlineOF(int NumeroOrden, TArbolEstructura& Outline);
    void ConstruyeEstructuraComponentes(const QString& CodigoArticulo, const QString& CodigoRuta,
                                        const QString& NumeroPedido, const QString& Modo,
                                        bool IncluirEstructurasVariables, TArbolEstructura& Outline,
                                        QStringList& ListaDatos);
    bool HayMaterialesDisponibles(const QString& CodigoArticulo, const QString& CodigoRuta,
                                  const QString& CodigoAlmacen, double Cantidad,
                                  QString& ListaMateriales);
    void GetTreeViewArticulo(const QStringList& ListaArticulos, TArbolEstructura& Arbol,
                             const QString& Opciones);
    bool FillTreeViewUd(const QStringList& ListaArticulos, TArbolEstructura& Arbol,
                        const QString& Opciones);
    QString VersionARuta(const QString& CodigoArticulo, const QString& Version,
                         const QString& Opciones = {});
    QString RutaAVersion(const QString& CodigoArticulo, const QString& CodigoRuta);
    QString VersionActual(const QString& CodigoArticulo);
    QString ListaVersiones(const QString& CodigoArticulo);

    // The read-only viewers of the lines behind a figure (the framework's list dialog).
    void VerDetalleCantidadPendienteEnviar(const QString& CodigoArticulo);
    void VerDetalleCantidadPrevistoEnviar(const QString& CodigoArticulo);
    void VerDetalleCantidadPendienteRecibir(const QString& CodigoArticulo);
    void VerDetalleCantidadPendienteFabricar(const QString& CodigoArticulo);
    void VerDetalleCantidadReservadaFabricacion(const QString& CodigoArticulo);
    void VerDetalleMovimientosDocumento(const QString& Documento, const QString& TiposMovimiento);
    void VerDetalleOfertasPendientesCliente(int CodigoCliente);
    void VerDetallePedidosPendientesCliente(int CodigoCliente);
    void VerDetalleAlbaranesPendientesCliente(int CodigoCliente);
    void VerDetalleFacturasCliente(int CodigoCliente);
    void VerDetalleOfertasPendientesProveedor(int CodigoProveedor);
    void VerDetallePedidosPendientesProveedor(int CodigoProveedor);
    void VerDetalleRecepcionesPendientesProveedor(int CodigoProveedor);
    void VerDetalleFacturasProveedor(int CodigoProveedor);

    // ---- Traceability, lot proposals and lists, alerts, EAN codes ----
    // Where a movement came from ("N.Alb:", "Fra:", "Reg.Ped:" ...); empty for other kinds.
    QString TrazabilidadMovimiento(int NumeroMovimiento);
    // Where an article's lot went: one "AL:", "RE:" or "OF:" link per document line, CR LF each.
    QString TrazabilidadArticulo(const QString& CodigoArticulo, const QString& Version,
                                 const QString& NumeroLote);
    // The lots to take a quantity from (the default lots first, then by expiry): lines
    // "lot;quantity;expiry;warehouse;" and, when the lots do not cover a quantity asked,
    // ";rest;;warehouse". Cantidad 0: every lot with stock.
    QString ListaNumerosLote(const QString& CodigoAlmacen, const QString& CodigoArticulo,
                             const QString& NumerosLotePorDefecto, double Cantidad,
                             const QString& TipoUnidad, const QString& Version = {});
    QString ListaNumerosLoteOF(int NumeroOrden);
    // The statement of the article's lot grid (the last movement of each lot whose stock at
    // the upper date lies within the stock bounds) opened on MovLote. Parametros: DesdeFecha,
    // HastaFecha, DesdeStock, HastaStock; no DesdeFecha: no lower date.
    void CargarDatosMovLote(TADOQuery* MovLote, const QString& CodigoArticulo,
                            const QString& Parametros);
    // The last movement of every lot of the article with stock since its last inventory; the
    // article and warehouse are the statement's parameters (in ParametrosMovLote order).
    static QString SentenciaSQLMovLote(const QString& CodigoAlmacen);
    static QVariantList ParametrosMovLote(const QString& CodigoArticulo, const QString& CodigoAlmacen);
    // Of a lot's last movement, what taking from the lot needs.
    struct TUltimoMovimientoLote
    {
        QString NumeroLote;
        double StockLote = 0;
        QDate FechaCaducidad;
    };
    // SentenciaSQLMovLote's rows (their lot, stock and expiry) for every article of a list,
    // read in one statement whose text does not depend on the list's length (PostgreSQL keeps
    // one plan for it): by article as given, each in that statement's order. Nothing when the
    // statement fails.
    std::optional<QHash<QString, QList<TUltimoMovimientoLote>>> MovimientosLoteArticulos(
        const QString& CodigoAlmacen, const QStringList& CodigosArticulo);
    // The EAN-13 code with its check digit recomputed; false (CodigoNuevo untouched) when the
    // code is not 12 or 13 characters whose first 12 are digits.
    static bool CodigoEAN(const QString& CodigoAntiguo, QString& CodigoNuevo);
    // Warns when taking Cantidad out leaves the stock under the configured alert level.
    void ComprobacionAlertaStockArticulo(const QString& CodigoArticulo, const QString& CodigoAlmacen,
                                         const QString& Version, const QString& NumeroLote,
                                         const QString& Ubicacion, double Cantidad);
    // A purchase quantity rounded up to the minimum lot and to whole optimum lots.
    static double CalcularLoteOptimo(double LoteMinimo, double LoteOptimo, double Cantidad);
    QString NombreCuentaMovimiento(int NumeroMovimiento);
    // "Produccion" (a manufacturing order), "Fabricacion" (a work order) or empty.
    QString OrigenOF(int NumeroOrden);

    // ---- Warehouse locations ----
    // The location where goods enter or leave a warehouse by default: empty unless locations
    // are controlled; then the warehouse's own with warehouse control, else the parameters'.
    QString UbicacionEntradaAlmacen(const QString& CodigoAlmacen);
    QString UbicacionSalidaAlmacen(const QString& CodigoAlmacen);
    QString UbicacionEntradaProceso(const QString& CodigoProceso);
    QString UbicacionSalidaProceso(const QString& CodigoProceso);
    QString UbicacionSalidaOF(int NumeroOrden);
    QString UbicacionSalidaOT(int NumeroOrden);
    QString UbicacionEntrada(const QString& CodigoAlmacen);
    QString UbicacionSalida(int NumeroOrden);
    // Where the article's stock lies: lines "location|warehouse|lot|version|stock|" CR LF, for
    // the places moved between DesdeFecha and HastaFecha (Name=Value lines of Parametros).
    QString CalculaUbicacionesArticulo(const QString& CodigoArticulo, const QString& Parametros);

    TSqlConnection& Conexion() const;
    TXOQDatabase* Database() const { return m_db; }

private:
    // One slice of MirarEspecificacionesCliente, its answers added to Resultado.
    void LeerEspecificaciones(const QList<QPair<int, QString>>& Pares, const QString& Campos,
                              QHash<QPair<int, QString>, QVariant>& Resultado);
    struct TMovimientoNuevo;
    TMovimientoNuevo MovimientoNuevo(const TMovimientoLista& Datos, const QString& Comportamiento,
                                     const QString& Opciones) const;
    // m.lote is left the lot the row numbered Numero was written with.
    bool InsertarEnTransaccion(TMovimientoNuevo& m, int& Numero, QString& Error);
    bool InsertarListaEnTransaccion(QVector<TMovimientoNuevo>& Movimientos, QVector<int>& Numeros,
                                    QString& Error);
    bool InsertarFilasLista(const QVector<TMovimientoNuevo>& Movimientos,
                            const QVector<std::optional<TMovimientoLibro>>& Valores,
                            const std::optional<qint64>& NumeroMayor, QVector<int>& Numeros, QString& Error);
    static QVector<QVector<TPuntoRegeneracion>> PuntosLista(const QVector<TMovimientoNuevo>& Movimientos,
                                                            const QVector<int>& Numeros,
                                                            QVector<int>& Articulos);
    static TMovimientoLibro FilaLibro(const TMovimientoNuevo& m);
    QHash<QString, QString> Comportamientos(const QStringList& CodigosArticulo, QString& Error);
    void BloquearArticulos(const QStringList& CodigosArticulo);
    bool InsertarConLibro(TMovimientoNuevo& m, int& Numero, QString& Error);
    static TPuntoRegeneracion PuntoMovimiento(const TMovimientoNuevo& m, const QString& Lote, int Numero);
    bool InsertarFila(const TMovimientoNuevo& m, const QString& Lote, double Cantidad,
                      double Importe, int& Numero, QString& Error, const TMovimientoLibro* Libro = nullptr);
    bool PedirAlmacen(const QString& CodigoArticulo, QString& CodigoAlmacen, QString& Error);
    void AsegurarAlmacen(const QString& CodigoArticulo, const QString& CodigoAlmacen);
    bool ListaNumerosSerie(const TMovimientoNuevo& m, QStringList& Lista, QString& Error);
    bool SiguienteContadorLote(int& Contador, QString& Error);
    bool RegenerarEnTransaccion(const TPuntoRegeneracion& Punto, QString& Error);
    void BloquearArticulo(const QString& CodigoArticulo);
    // The SQL expression of an article's lock (per company: the schema is part of the key),
    // `Articulo` being the SQL of the article's code ("?" or a column): every statement that
    // locks an article takes this same lock.
    static QString ExpresionBloqueoArticulo(const QString& Articulo);
    QString Comportamiento(const QString& CodigoArticulo);
    QString ComportamientoBloqueando(const QString& CodigoArticulo, bool& Bloqueado);
    bool EsSinStock(const QString& CodigoArticulo);
    TSqlResult Ejecutar(const QString& Sql, const QVariantList& Valores = {}) const;
    QVariant Valor(const QString& Sql, const QVariantList& Valores = {}) const;
    double StockUltimo(const QString& Columna, const QString& Condicion,
                       const QVariantList& Valores, int* NumeroMovimiento = nullptr);
    double StockCombinado(const QString& CodigoArticulo, const QString& CodigoAlmacen,
                          const QString& Version, const QString& NumeroLote,
                          const QString& Ubicacion, const QDate& Fecha);
    // One location look-up: empty when none, and when the statement fails (reported).
    QString UbicacionConsulta(const QString& Sql, const QVariant& Clave);
    QString UbicacionAlmacen(const QString& Columna, const QString& CodigoAlmacen);
    QString UbicacionProceso(const QString& Columna, const QString& ParametroDefecto,
                             const QString& CodigoProceso);
    bool EsUltimoMovimiento(bool Version, const QString& CodigoArticulo, const QString& Valor,
                            const QString& CodigoAlmacen, int NumeroMovimiento,
                            const QDate& Fecha);

    // The customer's and article's rows a remembered pass holds for a pair (see
    // RecordarEspecificaciones); false when it holds none.
    bool FilasRecordadas(int CodigoCliente, const QString& CodigoArticulo, const especificaciones::TFila*& Cliente,
                         const especificaciones::TFila*& Articulo) const;
    // The article's row a remembered pass holds; null when it holds none.
    const especificaciones::TFila* ArticuloRecordado(const QString& CodigoArticulo) const;
    // True when a remembered pass of the customer knows the code as its own article's, which
    // no customer's alternative code of that customer names.
    bool CodigoClienteRecordado(int CodigoCliente, const QString& CualquierCodigo) const;

    TXOQDatabase* m_db = nullptr;
    TParametrosAlmacen m_parametros;
    std::shared_ptr<TEspecificacionesRecordadas> m_recordadas;
    // The stock figures the stock alert read during a remembered pass (a pass over a
    // document's lines moves no stock), by article, warehouse, version, lot and location.
    QHash<QString, double> m_existenciasRecordadas;

public:
    // ---- Questions of the article window ----
    // The stock of a lot in a warehouse since the last inventory, in any location and version.
    double StockAlmacenLote(const QString& CodigoArticulo, const QString& CodigoAlmacen,
                            const QString& NumeroLote);

    // ---- Manufacturing-entry prices, article locks, availability units ----
public:
    // Prices a manufacturing entry (EOF) at the article's standard price or the order's unit
    // cost, else its assembly cost; no regeneration follows. False when it could not be written.
    bool AsignarPrecioMovimiento(int NumeroMovimiento);
    // Locks the article's row for this session until the caller's transaction ends; false when
    // the article does not exist or another session holds it and the user does not retry.
    bool HaBloqueadoArticulo(const QString& CodigoArticulo);
    // The unit cost of a manufacturing order's sequence, answered by the production module;
    // unset, the program's (CosteUnitarioOrdenPrograma); with neither, an order has no cost of
    // its own.
    std::function<TImporte(int NumeroOrden, int Secuencia)> CosteUnitarioOrden;
    static std::function<TImporte(int NumeroOrden, int Secuencia)>& CosteUnitarioOrdenPrograma();
    // Forgets which manufacturing tables were found missing: a company may start manufacturing
    // (its tables created) while the program runs, and an enquiry applied anew must see it.
    void OlvidarTablasFabricacion() { m_tablasFabricacion.Presentes.clear(); }
    // Makes sure the movements have the index of their lower-cased article code, which the
    // figures' balance probe reads on PostgreSQL (each step of a search of the citext code
    // lower-cases both codes), and the articles that of their lower-cased code, which the
    // enquiry's blocks read: made, when missing, outside a transaction, and asked once for the
    // connection and its database. The stock enquiry asks them when applied; until then the
    // statements compare the codes themselves. Also, on both engines, the index by article that
    // the definitions declare for each table the window of figures reads by article, when the
    // table is there without it (a company made before the definition had it): else the
    // window reads that table whole.
    void PrepararIndicesConsulta();
    // Whether the articles have the index of their lower-cased code on the connection and its
    // database, as last asked (false when not asked, and on SQLite).
    bool IndiceArticulosMinusculas() const;

private:
    // One kind of pending figure and its lists for the articles given (the single-article
    // questions ask it for one): the lines read by one statement per kValoresPorLista codes.
    // FactoresLeidos: the purchase lines bring their article's conversion factor, instead of
    // asking the units service for every article and line.
    enum class TTipoPendiente { Enviar, PreEnviar, Recibir, Fabricar, Reservado };
    QHash<QString, TPendienteYLista> PendientesYListas(TTipoPendiente Tipo, const QStringList& Codigos,
                                                       const TFiltroPendientes& Filtro = {},
                                                       const QString& Opciones = {}, bool FactoresLeidos = false);
    bool FactoresDisponible(const QString& CodigoArticulo, bool VentaSoloEnPedido,
                            double& FactorRecibir, double& FactorEnviar);
    // A condition on an article code column matching the codes given, and the values it binds:
    // a bound IN list, or on PostgreSQL one bound array ("= ANY"), whose statement the server
    // plans in a few milliseconds where a list of hundreds of values took it tens. Codes that
    // follow one another (CifrasArticulosSeguidos) are the range between the first and the
    // last.
    struct TListaArticulos
    {
        QString Condicion; // " IN (?, ...)", " = ANY(?::citext ARRAY)" or " BETWEEN ? AND ?"
        QVariantList Valores;
    };
    TListaArticulos ListaArticulos(const QStringList& Codigos, bool Seguidos = false) const;
    // The purchase lines of the articles still to receive, each with its article's code as the
    // row spells it, its document and the quantity left (Opciones "UnidadMedida": in the unit
    // of measure).
    void LineasPteRecibir(const TListaArticulos& Articulos, const TFiltroPendientes& Filtro, const QString& Opciones,
                          bool FactoresLeidos,
                          const std::function<void(const QVariant& Codigo, const QString& Documento, double Cantidad)>& Linea);
    // CifrasArticulos, or CifrasArticulosSeguidos when Seguidos.
    QHash<QString, TCifrasArticulo> LeerCifrasArticulos(const QStringList& Codigos, bool Seguidos,
                                                        int ConFilas = -1);
    // The manufacturing figures of the articles of the condition (to make, reserved), added
    // into the figures of Cifras, the articles asked; Pedido gives the code each was asked by
    // from the code a row spells (empty for none: codes compare without regard to case).
    void PendientesArticulos(const TListaArticulos& Articulos,
                             const std::function<QString(const QString&)>& Pedido,
                             QHash<QString, TCifrasArticulo>& Cifras);
    // The same reads as parts of one statement (a window's statement): each part's rows start
    // with its number (Primera for the first), then the read's own columns, padded with nulls
    // to Columnas in all. With Valores > 0 (PostgreSQL, where the parts of a union must agree
    // on each column's type) the article's code comes second, nulls up to column Valores, and
    // the read's own columns from there on, the code's own place null.
    // Only the reads Presentes marks (by their place among the reads) are parts; each part's
    // number stays its read's place counted from Primera. Tipos, when given, is the union's type
    // of each column: every null and every value of a read from column 2 on is cast to it.
    static QStringList PartesPendientesArticulos(const QString& Condicion, int Primera, int Columnas,
                                                 const QVector<bool>& Presentes, int Valores = 0,
                                                 const QStringList& Tipos = {});
    // Which manufacturing reads find their tables in the connection's database (a company
    // without manufacturing has none of them), kept for the connection and its database: all
    // until one fails on a missing table, so that later windows send no statement bound to fail.
    QVector<bool>& LecturasFabricacionPresentes();
    void LecturaFabricacionFallida(int Lectura);
    struct TTablasFabricacion
    {
        const TSqlConnection* Conexion = nullptr;
        QString Base;
        int Sesion = 0;
        QVector<bool> Presentes;
        QHash<QString, bool> Tablas; // whether each table asked of the catalogue exists
    };
    TTablasFabricacion m_tablasFabricacion;
    // Whether the movements have the index of their lower-cased article code, as last asked on
    // the connection and its database (false when not asked); m_indiceMinusculas also keeps the
    // articles' index.
    bool IndiceMovimientosMinusculas() const;
    struct TIndiceMinusculas
    {
        const TSqlConnection* Conexion = nullptr;
        QString Base;
        int Sesion = 0;
        bool Presente = false;
        bool Articulos = false; // the articles' index (Presente: the movements')
        // Whether it was asked on this connection, in its present database and session.
        bool De(const TSqlConnection& c) const;
    };
    std::optional<TIndiceMinusculas> m_indiceMinusculas;
    // A window's statement, with and without the manufacturing reads, as last made: the same
    // text for every window of the same condition's shape (a range, or a list of as many codes),
    // index and reads present, made once instead of at every window.
    struct TSentenciaVentana
    {
        QString Condicion;
        QString Articulos; // the condition on the window's articles themselves
        bool Postgres = false;
        bool Minusculas = false;
        QVector<bool> Presentes;
        QString Sql;            // without the manufacturing reads
        QString ConFabricacion; // with them (empty when none is present)
        int Partes = 0;         // how many manufacturing reads it has
        bool Para(const QString& condicion, const QString& articulos, bool postgres, bool minusculas,
                  const QVector<bool>& presentes) const
        {
            return Postgres == postgres && Minusculas == minusculas && Presentes == presentes &&
                   Condicion == condicion && Articulos == articulos;
        }
    };
    std::optional<TSentenciaVentana> m_sentenciaVentana;
    // What a row of part Parte (counted from 0) adds, and to which figure of which article;
    // false when it adds nothing. Valores as the parts were made with.
    static bool PendienteArticulo(int Parte, const TSqlRow& Fila, int Valores, QString& Articulo,
                                  double TCifrasArticulo::*& Cifra, double& Cantidad);
};

// The application's instance (null while no company is active).
TMDAlmacen* MDAlmacen();
