#pragma once
// The purchasing data module: the purchasing parameters, suppliers, the numbers, totals and
// states of purchase orders and material requests, purchase orders made for other areas, the
// services goods receipts call, a receipt's journal entry and the due dates of supplier
// invoices. It works on the data session's company database, on the caller's connection and
// inside the transaction the caller has open; what it asks of the user goes through the data
// layer's hooks, so it runs without windows.

#include "platform/base/Importe.h"
#include "purchasing/orders/TotalesPedidoC.h"
#include "sales/engine/TMDFacturacion.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class TXOQDatabase;
class TSqlConnection;

// The program creates one at each company start (registered as "TMDCompras"); callers reach it
// with MDCompras().
class TMDCompras : public QObject
{
    Q_OBJECT
public:
    explicit TMDCompras(TXOQDatabase* Database, QObject* Owner = nullptr);

    TXOQDatabase* Database() const { return m_db; }
    TSqlConnection& Conexion() const;

    // ---- Companion module ----
    // Whether an operation is handed to the companion module (its name in the redirect list,
    // which is empty in this system).
    static bool MetodoExtImplementado(const QString& Metodo);

    // ---- Parameters ----
    // A column of the purchasing parameters (PARACCOM, whose row 1 is written with its defaults,
    // ParametrosCompras.h, the first time they are read); null, with Ok false, when they cannot
    // be read.
    QVariant Parametro(const QString& Campo, bool* Ok = nullptr);

    // ---- Purchase-order and material-request numbers ----
    // The next purchase-order number: without series numbering the highest plus one; with it
    // the next of the series' range (series of NumeroDigitos outside 4..9 number with 9
    // digits). -1 when the series does not exist or its range is full; Error is set (and -1
    // answered) when the numbers cannot be read. Nothing is reserved: the writer retries.
    qint64 NuevoNumeroPedido(qint64 CodigoSerie, bool* Error = nullptr);
    // The same for material requests (SOLIMAT, governed by SeriesSolicitudes).
    qint64 NuevoNumeroSolicitud(qint64 CodigoSerie, bool* Error = nullptr);

    // ---- Order totals and states ----
    // The totals of an order through fnTelvan_CalculaTotalesPedidoProveedor (options
    // "EnMonedaBase", "ExcluirAnulados"); order 0 gives zeros without asking the database.
    // False (zeros) when the database answers an error (an order of more than ten rate pairs)
    // or no order.
    bool CalculaTotalesPedido(int NumeroPedido, const QString& Opciones, TTotalesPedidoC& Totales);
    bool CalculaTotalesPedido(int NumeroPedido, bool EnMonedaBase, TTotalesPedidoC& Totales);
    // Sets the order's header state from its lines (spTelvan_SetEstadoPedidoC) on the module's
    // connection, inside the caller's transaction; false when the statement fails.
    bool AsignaEstadoPedido(int NumeroPedido);
    // Puts an order line back to "Pendiente"; true with no change for order 0 or a missing line.
    bool AsignaEstadoPendienteLPedido(int NumeroPedido, int Linea);
    // After a receipt changed: a "Pendiente" line whose received quantity reaches the ordered
    // one becomes "Terminado"; a "Terminado" line received below it goes back to "Pendiente" when
    // the user confirms (silent: not); the order's state follows. False when a statement failed.
    bool ActualizarSituacionPedido(int NumeroPedido, int Linea);
    // The same for a set of order lines (each named once or more) after a receipt stored them
    // all: the lines and what was received of each read a list of orders at a time, the changed
    // states written together, then each order whose lines changed once.
    bool ActualizarSituacionPedidos(const QList<QPair<int, int>>& Lineas);
    // Whether every line of the order is "Previsto" (or it has none); order 0 counts as such.
    bool EsPedidoPrevistoComputable(int NumeroPedido, int Linea = 0);
    // The request's EstadoGlobal from its lines: "Cursada" when one is, else "Denegada" when
    // one is, else "Aceptada". False when the request does not exist or cannot be written.
    bool AsignaEstadoSolicitudMaterial(int NumeroSolicitud);
    // A request line back to "Cursada" without its order line; true with no change for request
    // 0 or a missing line.
    bool AsignaEstadoCursadaLSolicitud(int NumeroSolicitud, int Linea);
    // The value of a key of the supplier's Instrucciones; empty when absent.
    QString GetValorInstruccionProveedor(int CodigoProveedor, const QString& NombreCampo);

    // ---- Purchase orders for other areas ----
    // One order line asked for by another area (production, planning), typed; TextoPedido
    // reads the Name=Value text those areas write (numbers and dates in the Spanish format).
    struct TPeticionPedidoCompras
    {
        int NumeroPedido = 0;        // 0: a new order
        QString CodigoProveedor;     // empty: the article's own supplier
        QString CodigoArticulo;      // or an operation link "OF:<order>/<sequence>"
        std::optional<qint64> CodigoSerie; // none: the user is asked (the first series proposed)
        QString Descripcion, DescripcionAmpliada, Version, Destino, DestinoContable, DestinoContable2,
            Revision, NuestroPedido;
        double Cantidad = 0, Cantidad2 = 0, CantidadLote = 0;
        std::optional<double> Precio, Dto1;
        QDate FechaEntrega;          // invalid: none given
        // Reads the text; false, with the reason, when a value given cannot be read.
        static bool DeTexto(const QString& DatosPedido, TPeticionPedidoCompras& Peticion, QString& Error);
    };
    struct TResultadoPedidoCompras
    {
        int NumeroPedido = 0, LineaPedido = 0; // 0 when none was written
        QString Error;                         // why nothing was written; empty otherwise
    };
    // Production's default shop-floor part of an operation bought outside (operator 0, start and
    // end at the order's date and now, mode "Iniciar Operacion"); false, with Error, when it
    // cannot be opened. Installed by the production area (tests install a fake).
    class TProduccionCompras
    {
    public:
        virtual ~TProduccionCompras() = default;
        virtual bool GenerarPartePorDefecto(int CodigoOperario, int NumeroOrden, int NumeroSecuencia,
                                            const QDateTime& Inicio, const QDateTime& Fin, const QString& Modo,
                                            QString& Error) = 0;
    };
    std::shared_ptr<TProduccionCompras> Produccion;
    // The program's production answer, taken while Produccion is unset; the production area
    // installs it at registration.
    static std::shared_ptr<TProduccionCompras>& ProduccionPrograma();
    // Shows the section of a supplier's notice text of a kind ("Aviso de Pedido:"); the window
    // layer installs the program's viewer. Unset: no notice is shown.
    static std::function<void(const QString& Tipo, const QString& TextoAviso)>& MostrarAvisoProveedor();
    // Appends the line to the order (a new one for the supplier when none is given): header,
    // line and the operation's work part are written whole or not at all, in the caller's
    // transaction (its own when none is open). A number another workstation took gives the
    // next. Options: "Silencioso" (no messages, no supplier warnings).
    TResultadoPedidoCompras GeneraPedidoCompras(const TPeticionPedidoCompras& Peticion, const QString& Opciones = {});
    // The same from the Name=Value text.
    void GeneraPedidoCompras(const QString& DatosPedido, int& NumeroPedido, int& LineaPedido,
                             const QString& Opciones = {});
    int GeneraPedidoCompras(const QString& DatosPedido);
    // Several articles into one order: "code|...|quantity" lines separated by "·"; the order's
    // number, 0 when no line made one.
    int GeneraPedidoCompras(int CodigoProveedor, int CodigoSerie, const QString& NuestroPedido,
                            const QString& DatosArticulo, const QString& Opciones);

    // ---- E-mail of purchase orders ----
    // The listing that prints one purchase order (its supplier as the "customer") to a PDF
    // without showing anything; the order print window installs it. Unset: nothing is sent.
    static TMDFacturacion::TListadoPDF& ListadoPedidoCPDF();
    // The e-mail road of the sales module (the program's when null).
    TMDFacturacion* Facturacion = nullptr;
    // Prints the order to a PDF of the private temporary folder (deleted on every way out) and
    // hands it to the e-mail service for the supplier, when the user may use the order listing;
    // Enviado only when the message left, Motivo otherwise.
    TMDFacturacion::TResultadoEMail EnviarPedidoPorEMail(int NumeroPedido, const QString& Opciones = {});

    // Goods-receipt services, receipt journal entry and supplier-invoice due dates
    // A receipt's totals in the money type, in the order the receipts area answers them.
    struct TTotalesRegEntrada
    {
        TImporte ImporteDtoComercial, ImporteDtoEspecial, ImporteDtoPPago, ImporteRgoFinanciacion, Subtotal,
            BaseImponible, Impuestos, TotalRegEntrada;
    };
    // The receipts area's totals of a receipt as Name=Value lines ("." decimal point); false
    // when they cannot be computed. Installed by that area; until then no total can be read.
    std::function<bool(int NumeroRegistro, const QString& Opciones, QString& Respuesta)> FuenteTotalesRegEntrada;
    // The totals of a receipt: receipt 0 gives zeros without asking; a name missing from the
    // answer gives 0. False (zeros) when the totals cannot be read.
    bool CalculaTotalesRegEntrada(int NumeroRegEntrada, TTotalesRegEntrada& Totales, const QString& Opciones = {});
    // VAT and surcharge percentages of purchase carriage for the supplier's VAT mode (the
    // general parameter TipoIVAPortesCompra's slot); 0 for another mode or when unreadable.
    double PorcentajeIVAPortes(int CodigoProveedor);
    double PorcentajeRgoPortes(int CodigoProveedor);
    // Whether every line of the receipt carries a supplier-invoice number (a receipt without
    // lines counts as invoiced). Ok false when the lines cannot be counted: then the answer is
    // false, never "invoiced".
    bool EsEntradaFacturada(int NumeroRegistro, bool* Ok = nullptr);
    // "Pendiente", "ParcialmenteFacturado" or "Facturado"; empty when the lines cannot be read.
    QString SituacionRegistroEntrada(int NumeroRegistro);

    // One receipt line's stock movement.
    struct TMovimientoRegistroEntrada
    {
        QString CodigoArticulo;
        QDateTime Fecha, Hora, FechaCaducidad;
        double Cantidad = 0, Cantidad2 = 0;
        TImporte Precio, Importe;
        double Cambio = 1;
        TImporte Dto1, Dto2, Dto3;
        QString CodigoAlmacenEntrada;
        int CodigoProveedor = 0, NumeroRegistro = 0, Linea = 0;
        QString NumeroLote, Version, Ubicacion;
        // Whether the article moves its alternative purchase unit, when the caller has read it.
        std::optional<bool> UnidadAlternativa;
    };
    // Writes the purchase entry ("EC") or the return to the supplier ("SDC", negative quantity)
    // of a receipt line and records its number on the line, in the caller's transaction (its
    // own when none is open). Answers the movement number, empty for an operation or work-order
    // line (no stock), or "Error: " and the reason (nothing written). Options: "SinRegeneracion".
    QString InsertarMovimientoRegistroEntrada(const TMovimientoRegistroEntrada& Datos, const QString& Opciones = {});
    // The same movement without recording its number on the line (a caller that writes its
    // lines afterwards): empty and Numero (0 when the article moves no stock), or "Error: " and
    // the reason.
    QString InsertarMovimientoLineaEntrada(const TMovimientoRegistroEntrada& Datos, const QString& Opciones,
                                           int& Numero);
    // The same movements of a receipt's lines written together (TMDAlmacen::InsertarMovimientos):
    // empty and each line's Numeros (0 when it moves no stock), or "Error: " and the reason
    // (the caller rolls back).
    QString InsertarMovimientosLineasEntrada(const QList<TMovimientoRegistroEntrada>& Datos,
                                             const QString& Opciones, QVector<int>& Numeros);

    // The two stock movements of a consignment delivery-note line.
    struct TMovimientoAlbaranConsignacion
    {
        QString CodigoArticulo;
        QDateTime Fecha, Hora;
        double Cantidad = 0;
        QString CodigoAlmacenEntrada, CodigoAlmacenSalida;
        int CodigoProveedor = 0, NumeroAlbaran = 0, Linea = 0;
        QString NumeroLote, Version;
    };
    // The transfer out of ("ST") and into ("ET") the warehouses, both recorded on the LALBACOP
    // line, or nothing: "<out>|<in>|", empty when there is no article or no receiving
    // warehouse, or "Error: " and the stock service's reason. Options: "SinRegeneracion".
    QString InsertarMovimientoAlbaranConsignacion(const TMovimientoAlbaranConsignacion& Datos,
                                                  const QString& Opciones = {});
    // "<first>,<second>" accounting destinations of a receipt ("ENTRADA", Clave the receipt) or
    // a receipt line ("LENTRADA", Clave "receipt/line"; an empty one taken from the receipt);
    // empty for any other table or when they cannot be read.
    QString GetDestinosContables(const QString& NombreTabla, const QString& Clave);
    // The date of the last receipt of a supplier invoice, else the invoice's date; the empty
    // date when neither can be read.
    QDateTime FechaUltimaOperacion(int CodigoProveedor, const QString& NumeroFactura);
    // The receipts' extension hook: nothing to do.
    QString PostprocesarEntrada(int NumeroRegistro, const QString& Opciones = {});

    // The accounting services a receipt's journal entry is written through; the accounting
    // area installs them (tests install a fake). Every write goes to the accounting company's
    // database on the company connection, so the receipt's transaction covers it.
    class TContabilidadRecepciones
    {
    public:
        virtual ~TContabilidadRecepciones() = default;
        // PARACONT: ContabilAutoRecepciones, NumeroMascaraRecepciones, NumeroDiarioRecepciones,
        // NumeroDiarioGeneral.
        virtual QVariant Parametro(const QString& Campo) = 0;
        virtual bool EliminarAsiento(int Ejercicio, int NumeroAsiento) = 0;
        virtual int GetEjercicio(const QDateTime& Fecha) = 0;
        virtual int SiguienteAsientoDisponible(int Ejercicio, int NumeroDiario) = 0;
        // The entry number used (another when that one was taken); 0 when it fails.
        virtual int AgregarAsiento(int Ejercicio, int NumeroAsiento, const QDateTime& Fecha, int NumeroDiario,
                                   const QString& Tipo) = 0;
        struct TApunte
        {
            int Ejercicio = 0, NumeroAsiento = 0, NumeroApunte = 0;
            QDateTime Fecha;
            int NumeroDiario = 0;
            QString Tipo, CodigoCuenta;
            int CodigoConcepto = 0;
            QString Descripcion, NumeroDocumento, CodigoContrapartida;
            TImporte ImporteDebe, ImporteHaber;
            QString Destino, Observaciones;
            TImporte ImporteOrigen;
        };
        // The line number written (a line without amounts is skipped: 0); -1 when it fails.
        virtual int AgregarApunte(const TApunte& Apunte) = 0;
        // Whether the entry balances; DescuadreDebe: debits less credits.
        virtual bool CuadreAsientoOK(int Ejercicio, int NumeroAsiento, TImporte& DescuadreDebe, bool& Ok) = 0;
        // Supplier invoices: the next document number of an ordinary received invoice in the
        // book of the accounting company (0: none to give), and the check of the invoices a
        // supplier invoice rectifies (the first failure shown; false when it fails).
        virtual int SiguienteDocumentoCompras(int Ejercicio, int EmpresaContable) = 0;
        virtual bool ValidarNumeroFacturaRectificada(const QString& Valor, const QString& Origen, double Total,
                                                     const QString& CodigoProveedor) = 0;
        // Lets the user pick among the supplier's invoices those a supplier invoice rectifies;
        // the list extended with their numbers, or ValorActual unchanged when nothing is chosen.
        virtual QString SeleccionarNumeroFacturaRectificada(int CodigoProveedor, const QString& ValorActual,
                                                            const QString& Origen) = 0;
        // Whether Referencia names a grouping bill of kind Tipo ("Pago", "Cobro") by the bills
        // parameters of accounting company EmpresaContable.
        virtual bool EsEfectoAgrupacion(const QString& Tipo, const QString& Referencia, int EmpresaContable) = 0;
    };
    std::shared_ptr<TContabilidadRecepciones> ContabilidadRecepciones;
    // Rebuilds a receipt's journal entry from its lines not covered by a posted supplier
    // invoice (an entry of the caller's to delete first: ElEjercicio and NumeroAsiento, else 0
    // and 0). True when the entry is in place or nothing was to be done; false (the open
    // transaction marked failed) when a step failed, so that the caller rolls back.
    bool ModificarAsientoRegistroEntrada(int NumeroRegistro, int ElEjercicio = 0, int NumeroAsiento = 0);

    // What places an invoice's due dates.
    struct TCondicionesVencimiento
    {
        int NumeroEfectos = 0, DiasPrimero = 0, DiasCadencia = 0;
        bool DiasNaturales = false;
        QString AFavorLibrado; // "NO": no payment days; a whole number: the late-payment limit
        TMDFacturacion::TDiasPago Dias;
        QDate DesdeFechaVto, HastaFechaVto, NuevaFechaVto; // the closed period of the parameters
    };
    // The instalments' due dates of an invoice of FechaFactura.
    static QList<QDate> FechasVencimiento(const QDate& FechaFactura, const TCondicionesVencimiento& Condiciones);
    // A due date more than Limite days after the invoice brought back through the earlier
    // payment days, else to the invoice date plus Limite (also where no step is possible).
    static QDate CalcularLeyMorosidad(const QDate& FechaVto, const QDate& FechaFactura, int Limite,
                                      const TMDFacturacion::TDiasPago& Dias);
    // Writes the due dates of a supplier invoice to PAGO (COBRO for a negative one unless
    // negative bills are managed) of its accounting company's database, in the caller's
    // transaction (its own when none is open). The caller deletes earlier ones first. False,
    // with the reason shown and nothing written, when the invoice, its terms or its supplier are
    // missing or an instalment cannot be written.
    bool CalcularVencimientosFactura(int Ejercicio, int NumeroDocumento, int EmpresaContable);
    // The bills parameter GestionEfectosNegativos: "SI" when a credit invoice's dues stay
    // payables; otherwise they are receivables (COBRO, order numbers from 100). Ok false when
    // it cannot be read.
    QString GestionEfectosNegativos(bool& Ok);

private:
    TXOQDatabase* m_db;

public:
    // ---- Totals of many orders ----
    // The totals of every order a condition on PEDIDOC (alias P; Valores bound to its "?")
    // selects, read in two statements however many orders it selects, computed as
    // CalculaTotalesPedido computes one (same options). An order of more than ten rate pairs is
    // named in Errores and has no totals. False, with Error, when the orders cannot be read.
    bool CalculaTotalesPedidos(const QString& Condicion, const QVariantList& Valores, const QString& Opciones,
                               TTotalesPedidosC& Totales, QString& Error);

    // ---- E-mail of material requests ----
    // The listing that prints one material request to a PDF without showing anything; the
    // request print window installs it. Unset: nothing is sent.
    static TMDFacturacion::TListadoPDF& ListadoSolicitudMaterialPDF();
    // Prints the request to a PDF of the private temporary folder (deleted on every way out) and
    // mails it with the user's e-mail settings, when the user may use the request listing. An
    // SMTP sending asks for the recipient, which must be one address (anything else is refused
    // before printing); the desktop mail program lets the user choose it. Enviado only when the
    // message left, Motivo otherwise.
    TMDFacturacion::TResultadoEMail EnviarSolicitudMaterialPorEMail(int NumeroSolicitud, const QString& Opciones = {});

    // ---- Receipts of an order line ----
    // What the list viewer of an order line's receipts shows: its caption, its columns
    // ("Title,Field,Width" lines), the field it totals and its statement with the values bound
    // by name.
    struct TDetalleRecepciones
    {
        QString Titulo, Columnas, CamposTotalizadores, Sql;
        QVariantMap Parametros;
    };
    static TDetalleRecepciones DetalleCantidadRecibida(int NumeroPedido, int Linea);
    // Shows the viewer on a connection (false when its statement could not be opened); the
    // purchasing windows install it. Unset: nothing is shown.
    static std::function<bool(TSqlConnection& Conexion, int NumeroPedido, int Linea)>& VisorCantidadRecibida();
    // The receipts of the order line in that viewer, modally; false when nothing was shown.
    bool VerDetalleCantidadRecibida(int NumeroPedido, int Linea);
};

// The purchasing data module of the open company; null before a company is open.
TMDCompras* MDCompras();
