#pragma once
// The customer-order data module: the line and header states that serving orders relies on
// (delivery notes, point of sale, EDI, the order windows), the order number, the defaults an
// order takes from its customer, the order totals and the transit days of a delivery address.
// It runs on the caller's connection, inside the transaction the caller has open.

#include "platform/base/Importe.h"
#include "platform/base/Reloj.h"
#include "sales/orders/TMDCommonTarvelo.h"

#include "core/data/module/Numeracion.h"
#include "sales/engine/TMDFacturacion.h"

#include <QDateTime>
#include <QObject>
#include <QVariantMap>
#include <functional>
#include <memory>

class TDataSet;
class TMDAlmacen;
class TPedidosWeb;
class TPromocionesPedido;

// The totals of an order (the order confirmation prints them). Only the first three entries of
// each per-rate array are filled; the others stay 0.
struct TTotalesPedido
{
    TImporte ImporteDtoComercial;
    TImporte ImporteDtoEspecial;
    TImporte ImporteDtoPPago;
    TImporte ImporteRgoFinanciacion;
    TImporte Subtotal;
    TImporte BaseImponible;
    TImporte Impuestos;
    TImporte TotalPedido;
    TImporte PesoNeto;
    TImporte BaseImponibleIVA[10];
    TImporte PorcentajeIVA[10];
    TImporte ImporteIVA[10];
    TImporte PorcentajeRgo[10];
    TImporte ImporteRgo[10];
};

// What the detail viewer shows of an order line: its caption, its columns ("Title,Field,width"
// lines, as the grids take them), the field it totals and its statement with the parameters
// bound by name (never written into the text).
struct TDetallePedido
{
    QString Titulo;
    QString Columnas;
    QString CamposTotalizadores;
    QString Sql;
    QVariantMap Parametros;
};

// The totals of the order totals' Name=Value text ("." decimal point, "," dropped; a missing
// key reads 0): the nine amounts by their own keys (PesoNeto from TotalPesoNeto), entries 1 to
// 3 of the arrays from BaseImponible1, PorcentajeIVA1, ... ImporteRgo3; everything else 0.
void LeerTotalesPedido(const QString& Texto, TTotalesPedido& Totales);

// The program creates one at each company start (registered as "TMDPedidos"), on the company
// database and the sales data module; callers reach it with MDPedidos().
class TMDPedidos : public QObject
{
    Q_OBJECT
public:
    TMDPedidos(TXOQDatabase* Database, TMDFacturacion& Facturacion, QObject* Owner = nullptr);

    // ---- States ----
    // Sets the order header's state from its lines (order 0: nothing changes).
    bool AsignaEstadoPedido(int NumeroRegistro);
    // Returns the line to "Pendiente" whatever its state, after what served it was deleted
    // (order 0: true, nothing written). A failed update warns "¡ El estado de la linea de
    // pedido no ha sido asignado !" and answers false.
    bool AsignaEstadoPendienteLPedido(int NumeroRegistro, int Linea);
    // The global state of the order, with forecast lines marked when the sales parameter
    // ServirPrevistoPorCantidad is "SI".
    QString EstadoGlobalPedido(int NumeroRegistro);
    // Re-decides a line after a delivery-note line serving it changed its quantity. A
    // "Terminado" line no longer covered asks the user once (default and silent answer "NO")
    // whether it goes back to "Pendiente". False when the line's state could not be decided
    // or written (the reason in Comun().MsgCallBack); a "NO" answer is no failure.
    bool ActualizarSituacionPedido(int NumeroRegistro, int Linea);
    // Whether the order consists of forecast lines only (order 0 and an order without lines:
    // true).
    bool EsPedidoPrevistoComputable(int NumeroRegistro);
    // The backlog of a line: due (today on or after its FechaEntrega, or no date), the quantity
    // still to ship; not yet due, minus what was shipped ahead. 0 for order 0 and an unknown
    // line.
    double CantidadAtrasoPedidos(int NumeroRegistro, int Linea, const QDate& Hoy = Reloj::Hoy());
    // The sales parameter: serving by article and quantity takes forecast orders only.
    bool ServirPrevistoPorCantidad() const;
    // The delivery-note lines that served the order line, for the detail viewer; with
    // TodoElPedido those of every line of the order (a forecast line is served by the order).
    static TDetallePedido DetalleCantidadEnviada(int NumeroRegistro, int Linea, bool TodoElPedido);
    static TDetallePedido DetalleCantidadEnviada(int NumeroRegistro, int Linea)
    {
        return DetalleCantidadEnviada(NumeroRegistro, Linea, false);
    }
    // The purchase-order lines bought for the order line (their destination "PC:order/line").
    static TDetallePedido DetalleCantidadPedidoProveedor(int NumeroRegistro, int Linea);

    // ---- Numbers, defaults, totals, transit days ----
    // The next order number. Without series (PARAPEDI.Series other than "SI", read afresh at
    // every call) the highest order plus one (1 on an empty table), whatever CodigoSerie is;
    // with series, the next number of that series' range (a new series starts at its first
    // number plus one). -1 for a series that does not exist and for a full range, which has
    // no next number (the one after its last would belong to another series), and when the
    // orders cannot be read.
    qint64 NuevoNumeroRegistro(qint64 CodigoSerie);
    // Whether orders are numbered by series (PARAPEDI.Series "SI", read afresh); false with
    // Fallo set when the parameters cannot be read.
    bool NumeracionPorSeries(bool* Fallo = nullptr);
    // Why a numbered insert of that series found no number: the series is full, or there is
    // no such series.
    QString MotivoSinNumero(qint64 CodigoSerie);
    // Writes a new order under the next number of the series: Insertar writes the rows under
    // the number it is given; when another workstation took that number meanwhile (the engine
    // reports a duplicate key) the next one is tried, a bounded number of times.
    TNumeracion::TResultado InsertarPedidoNumerado(qint64 CodigoSerie,
                                                   const std::function<TSqlResult(qint64 Numero)>& Insertar);
    // The same from a number the user gave (no series): when it is taken, the next one, and so
    // on, a bounded number of times.
    static TNumeracion::TResultado InsertarPedidoDesde(qint64 Numero,
                                                       const std::function<TSqlResult(qint64 Numero)>& Insertar);
    // The header fields a new order takes from its customer, by field name: Fecha (today),
    // CodigoCliente, the customer's discounts, carrier, payment, agent, name and address,
    // TipoPortes (the general parameter TipoPortesVenta when the customer has none), Incoterms,
    // the freight's VAT and surcharge rates, CodigoMoneda and Cambio (the currency's rate, 1
    // when it cannot be read). Empty for a customer that does not exist.
    QVariantMap DatosPedidoPorDefecto(int CodigoCliente, const QDate& Hoy = Reloj::Hoy());
    // The same written into the current row of the caller's order table (in insert or edit
    // state; the caller posts it). A customer that does not exist leaves the row untouched.
    void AsignaDatosPedidoPorDefecto(TDataSet& Tabla, int CodigoCliente);
    // The order's totals by the database's order totals (fnTelvan_CalculaTotalesPedido) with its
    // options ("ExcluirAnulados", "EnMonedaBase"). Every field is set to 0 first; order 0 has
    // none. False when the calculation failed (the reason in Comun().MsgCallBack): the caller
    // must not show or print zero totals as if they were the order's.
    bool CalculaTotalesPedido(int NumeroRegistro, const QString& Params, TTotalesPedido& Totales);
    // The nine amounts only, in the base currency or the order's; the per-rate arrays keep
    // what they held.
    bool CalculaTotalesPedido(int NumeroRegistro, bool EnMonedaBase, TTotalesPedido& Totales);
    // The transit days of a delivery address (DIRCCION.DiasTransito); an address without them
    // (0, empty, not there) takes the customer's. Errors read as 0 days. Callers subtract them
    // from the date the customer wants the goods (FechaEntregaJIT) to get the line's
    // FechaEntrega.
    int CalculaDiasTransito(int CodigoCliente, const QString& CodigoDireccionEnvio);
    // Whether the customer's specification of the article has RangosPorLoteOptimo "SI".
    bool TieneRangosPorLoteOptimoEnEspecificacionesArticulo(const QString& CodigoArticulo, int CodigoCliente);

    // ---- Promotions and web baskets ----
    // Applies the promotions in force to the order's lines, in one transaction (see
    // TPromocionesPedido); false, with nothing changed, when a statement failed.
    bool AplicarPromocionesPedido(int NumeroRegistro);
    // The promotions and the web baskets of the company, on this module's database; the baskets
    // number and route their orders through this module.
    TPromocionesPedido& Promociones();
    TPedidosWeb& PedidosWeb();
    // The answer e-mail of a basket just accepted or rejected ("Aceptado", "Rechazado"), sent
    // after the decision's commit.
    TMDFacturacion::TResultadoEMail EnviarContestacionPedidoWebPorEMail(int NumeroRegistro, const QString& Estado);

    // ---- Order e-mail ----
    // The title of the order confirmation listing: the one right both order e-mails need.
    static QString TituloConfirmacion() { return QStringLiteral("Listado de Confirmación de Pedidos"); }
    // The confirmation listing printing one order to a PDF file, installed by the order
    // windows; unset, no confirmation is printed and the e-mail says so.
    static TMDFacturacion::TListadoPDF& ListadoConfirmacionPDF();
    // Mails the order's confirmation to its customer as a PDF: not without the user's right to
    // the confirmation listing, nor when the listing wrote no PDF (it refused the selection);
    // the result says whether the message left and, if not, why. Options: "CodigoImpreso=",
    // "TipoDocumento=", "Masivo". No file is left behind.
    TMDFacturacion::TResultadoEMail EnviarPedidoPorEMail(int NumeroRegistro, const QString& Opciones);

    TMDCommonTarvelo& Comun() { return m_comun; }
    // The sales module the orders take their series' VAT mode from.
    TMDFacturacion& Facturacion() { return m_facturacion; }
    // The stock service behind the module's questions (a pass over an order's lines remembers
    // its customer's specifications there as well).
    TMDAlmacen& Almacen();

    ~TMDPedidos() override;

private:
    TXOQDatabase* m_db;
    TMDFacturacion& m_facturacion;
    TMDCommonTarvelo m_comun;
    std::unique_ptr<TMDAlmacen> m_almacen;
    std::unique_ptr<TPromocionesPedido> m_promociones;
    std::unique_ptr<TPedidosWeb> m_pedidosWeb;
};

// The order data module of the open company; null before a company is open.
TMDPedidos* MDPedidos();
