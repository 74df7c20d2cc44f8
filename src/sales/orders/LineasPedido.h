#pragma once
// The rules of a customer order's lines, as services the order window calls with its edit state
// as explicit inputs: the line's checks and calculation by changed field, the lot-optimal split
// and price quantity, the carriage, net weight and state of the header, the numbering of new
// lines, and the writes: a line post, a line deletion and the re-post of all lines after a
// header change. Each write is one transaction with everything it causes (eco-tax lines,
// carriage, weight, header state), so a failure at any step leaves the order as it was.
//
// Rows travel as maps of column name to value (inside, the rules hold a line's fields by
// position); every value reaches SQL as a bound parameter.
// Questions go through Confirmar (default: the data layer's confirmation, "NO" when silent).

#include "sales/orders/EcotasasPedido.h"

#include <QDateTime>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

class TXOQDatabase;
class TMDAlmacen;
class TMDFacturacion;
class TMDPedidos;
struct TTotalesPedido;

// The reasons of a post (MotivoGrabacion).
inline const QString kMotivoModificacionCabecera = QStringLiteral("ModificacionCabecera");
inline const QString kMotivoLoteOptimo = QStringLiteral("GenerarLineaRangosLoteOptimo");

// The edit state of the order window a line rule depends on.
struct TEstadoLineaPedido
{
    // The line fields changed since the line was last posted or cancelled (CodigoArticulo,
    // Cantidad, Precio, Dto1, Dto2, Dto3); the calculation adds "Precio" when it resets it.
    QStringList CamposModificados;
    // "ModificacionCabecera" (the order is being deleted), "GenerarLineaRangosLoteOptimo" or
    // empty.
    QString MotivoGrabacion;
    // The answer to "recalculate the lines?" of a header change: "SI" recalculates everything,
    // "NO" nothing, empty: by the changed fields.
    QString ForzadoRecalculoLineasPedido;
    // The grid field being left; empty when the line is being posted (every check runs).
    QString CampoSeleccionado;
    // A quote or text import is running: the import writes the lines as it computed them
    // (no calculation, no carriage or weight per line).
    bool EsImportacion = false;
    // The article for which the lot-optimal question was already answered on this new line.
    QString CodigoArticuloAnterior;
};

// What the checks of a line found. Errores keep the line from being saved; Avisos and
// Informaciones are shown and let it through. TextoAviso: the article's warning text, shown
// under "Aviso de Pedido de Cliente:". PedirLoteOptimo: the new line's article has lot-optimal
// ranges and the user chose to type the total quantity (the window asks it and calls
// GenerarLineaRangosLoteOptimo, cancelling the line).
struct TComprobacionLineaPedido
{
    QStringList Errores;
    QStringList Avisos;
    QStringList Informaciones;
    QString TextoAviso;
    bool PedirLoteOptimo = false;
    bool Valida() const { return Errores.isEmpty() && !PedirLoteOptimo; }
};

struct TResultadoLineaPedido
{
    QString Error;                 // why nothing was saved (shown by the caller)
    QStringList Avisos;            // notices of the saved work
    QList<int> Lineas;             // the lines written (their numbers)
};

class TLineasPedido
{
public:
    TLineasPedido(TXOQDatabase* Database, TMDFacturacion& Facturacion, TMDPedidos& Pedidos);
    ~TLineasPedido();

    // A question to the user (text), answered true for "SI". Default: the data layer's
    // confirmation with the default answer "NO".
    std::function<bool(const QString& Pregunta)> Confirmar;
    // The state of the quote line a deleted order line came from goes back to "Ofertada", and
    // the quote's state is recomputed, through the quotes module. Default: the program's quote
    // module (EstadosOfertaPedidoPrograma), asked at the deletion; none: nothing to do.
    std::function<bool(int NumeroOferta, int LineaOferta)> AsignaEstadoOfertadaLOferta;
    std::function<bool(int NumeroOferta)> AsignaEstadoOferta;
    // Called at each step of a write with its name (tests make a step fail by throwing).
    std::function<void(const char* Paso)> PuntoControl;

    // ---- Pure rules ----
    // The quantity the customer's price ranges are looked up with: the lot when the customer's
    // specification has lot-optimal ranges and the whole part of Cantidad is a multiple of the
    // whole part of the lot; else Cantidad. A lot below 1 has no whole part to divide by: no
    // lot pricing.
    static double CantidadPrecio(double Cantidad, double LoteOptimo, bool RangosPorLoteOptimo);
    // The split of a total into optimal lots: n whole lots then the remainder (25 with 10:
    // 20, 5; 8 with 10: 8). A lot below 1 does not split.
    static QList<double> RepartoLoteOptimo(double Total, double LoteOptimo);
    // The delivery date of a line whose customer wants it on FechaEntregaJIT.
    static QDateTime FechaEntregaDesdeJIT(const QDateTime& FechaEntregaJIT, int DiasTransito);
    // Saturday or Sunday.
    static bool EsFinDeSemana(const QDateTime& Fecha);

    // ---- Line rules ----
    // The next entered line (highest below 9000 plus one); -1 once 8999 is taken.
    int SiguienteLinea(int NumeroRegistro);
    // The fields of a new line: number, the order parameter SituacionPedido as state, the
    // header's customer and date. Empty when the order has no room (see SiguienteLinea).
    QVariantMap LineaNueva(int NumeroRegistro);
    // The questions to answer "SI" to before a line may be edited (a finished line, one with
    // a manufacturing order, a promotion, a partly served one), in order.
    QStringList PreguntasEdicion(int NumeroRegistro, const QVariantMap& Linea);
    // The checks of a line being left (Estado.CampoSeleccionado) or posted (empty). Anterior:
    // the line as it was (empty for a new one). Fills what they set: the article code for the
    // customer's own code, FechaEntrega from FechaEntregaJIT, "Terminado" for an empty line,
    // and runs CalculoLineaPedido when the line is valid.
    TComprobacionLineaPedido ComprobarLinea(const QVariantMap& Cabecera, QVariantMap& Linea,
                                            const QVariantMap& Anterior, TEstadoLineaPedido& Estado);
    // Description, price, discounts, taxes, commission and amount of the line by what changed
    // (Estado.ForzadoRecalculoLineasPedido / CamposModificados / CampoSeleccionado).
    void CalculoLineaPedido(const QVariantMap& Cabecera, QVariantMap& Linea, TEstadoLineaPedido& Estado);

    // ---- Writes (each one transaction, or part of the caller's when one is open) ----
    // Posts a line (Anterior empty: a new line, numbered when its Linea is 0) with its checks
    // (unless MotivoGrabacion is "GenerarLineaRangosLoteOptimo"), then the eco-tax lines,
    // carriage, net weight and header state. A line from 9000 is written as it is. On failure
    // Linea is as it was and nothing is written.
    bool GrabarLinea(int NumeroRegistro, QVariantMap& Linea, const QVariantMap& Anterior, TEstadoLineaPedido& Estado,
                     TResultadoLineaPedido& Resultado);
    // A new line an import made (from a quote line), inside the caller's transaction: its checks
    // without the calculation (the import computed it), then the write under its number, or the
    // next free one when another workstation took it meanwhile. No eco-tax lines, carriage,
    // weight or state: the import computes them once at its end. False with the checks' refusal
    // in Resultado.Error and nothing written; a failed statement raises std::runtime_error.
    bool GrabarLineaImportada(const QVariantMap& Cabecera, QVariantMap& Linea, TResultadoLineaPedido& Resultado);
    // Lines of the article for a total quantity: whole optimal lots in one line, the remainder
    // in another, priced by their price quantity; all or none.
    bool GenerarLineaRangosLoteOptimo(int NumeroRegistro, const QString& CodigoArticulo, double Total,
                                      TResultadoLineaPedido& Resultado);
    // Deletes a line nobody has served, returns its quote line to "Ofertada", then (unless
    // MotivoGrabacion is "ModificacionCabecera") eco-tax lines, carriage, weight and state.
    bool EliminarLinea(int NumeroRegistro, int Linea, const QString& MotivoGrabacion, TResultadoLineaPedido& Resultado);
    // After a header change of date, customer or rate: every entered line re-posted with
    // Forzado ("SI"/"NO"); a line refused by its edit questions or its checks keeps its
    // values (named in Avisos); the customer's risk, eco-tax lines, carriage, weight and state
    // once at the end.
    // The lines with their shipped and pending quantities are read in one statement, each
    // article's and the currency's figures once, and the lines are written in one statement:
    // its cost follows the order's articles, not its lines. The eco-tax sums and the totals of
    // the header figures are taken from the lines the pass holds, not read again.
    bool RepostarLineas(int NumeroRegistro, const QString& Forzado, TResultadoLineaPedido& Resultado);

    // After a posted line's commit, when the order parameter AgregarPrecioAEspec is "SI": asks
    // "¿Desea generar una especificación para esta línea?" and keeps the line's conditions as
    // the customer's specification of its article (its own transaction). True when the window
    // should show that specification (written, or the user declined to update it); false when
    // not asked, declined, or failed (Resultado.Error set).
    bool OfrecerEspecificacion(int NumeroRegistro, int Linea, TResultadoLineaPedido& Resultado);

    // ---- Header figures (inside the caller's transaction) ----
    // Carriage "Pagados" with amount 0 once the taxable base (cancelled lines out) reaches the
    // customer's threshold; back to the customer's type (amount kept) below it.
    bool CalculoPortes(int NumeroRegistro, QString& Error);
    bool CalculoPesoNeto(int NumeroRegistro, QString& Error);
    // What every change of the lines causes on the header, in this order: the eco-tax lines
    // (with Ecotasa), carriage, net weight and the order's state.
    bool FigurasCabecera(int NumeroRegistro, bool Ecotasa, QString& Error);
    // Eco-tax lines of the order when the sales parameter TieneImpuestoEcologico is "SI".
    bool GenerarLineasImpuestoEcologicoPedido(int NumeroRegistro, QString& Error);

    QVariantMap LeerCabecera(int NumeroRegistro);
    QVariantMap LeerLinea(int NumeroRegistro, int Linea);

private:
    struct TDatos;
    // A line and the order's header as the rules hold them (fields by position).
    struct TLinea;
    struct TCabecera;
    struct TEscrituraRepost;
    bool GrabarLineaEnTransaccion(int NumeroRegistro, QVariantMap& Linea, const QVariantMap& Anterior,
                                  TEstadoLineaPedido& Estado, TResultadoLineaPedido& Resultado, bool Figuras);
    bool TotalesSinAnulados(int NumeroRegistro, TTotalesPedido& Totales);
    // The header figures of FigurasCabecera; EnMano: every line of the order below 9000 as
    // stored, held by a re-post, from which the eco-tax sums and the totals are taken instead
    // of reading the lines again.
    bool FigurasCabecera(int NumeroRegistro, bool Ecotasa, const QList<TLinea>* EnMano, QString& Error);
    bool GenerarLineasImpuestoEcologicoPedido(int NumeroRegistro, const QList<TLinea>* EnMano, QString& Error);
    // The order's totals (cancelled lines out) from the lines held and the generated ones read.
    bool TotalesDeLineas(int NumeroRegistro, const QList<TLinea>& Lineas, TTotalesPedido& Totales, QString& Error);
    QStringList PreguntasEdicionLinea(int NumeroRegistro, const TLinea& Linea);
    // The checks and calculation of ComprobarLinea but the risk (the caller's, with the maps).
    TComprobacionLineaPedido ComprobarCampos(const TCabecera& Cabecera, TLinea& Linea, bool Nueva,
                                             const QString& ArticuloAnterior, TEstadoLineaPedido& Estado);
    void ComprobarArticulo(const TCabecera& Cabecera, TLinea& Linea, bool Nueva, const QString& ArticuloAnterior,
                           TEstadoLineaPedido& Estado, double Enviada, TComprobacionLineaPedido& R);
    void ComprobarFechas(const TCabecera& Cabecera, TLinea& Linea, const TEstadoLineaPedido& Estado,
                         TComprobacionLineaPedido& R);
    void ComprobarRiesgo(const QVariantMap& Cabecera, const QVariantMap& Linea, const QVariantMap& Anterior,
                         TComprobacionLineaPedido& R);
    // The customer's risk as the order's written lines leave it (the end of a re-post).
    void ComprobarRiesgoPedido(const TCabecera& Cabecera, QStringList& Avisos);
    void CalcularCampos(const TCabecera& Cabecera, TLinea& Linea, TEstadoLineaPedido& Estado);
    void PrecioLinea(const TCabecera& Cabecera, TLinea& Linea, double CantidadPrecio);
    double ImporteLinea(const TCabecera& Cabecera, const TLinea& Linea);
    void RecordarEspecificaciones(const TCabecera& Cabecera, const QList<TLinea>& Lineas);
    bool LeerLineasRepost(int NumeroRegistro, QList<TLinea>& Lineas, QString& Error);
    QString ModalidadIVASerie(int NumeroRegistro);
    QString ParametroPedidos(const QString& Campo);
    void Paso(const char* Nombre);
    // During a re-post of all lines the figures of an article (its specification, prices,
    // rates, lot) are read once: the lines of one order repeat their articles.
    struct TClaveRecordada;
    template <typename F> QVariant Recordado(const TClaveRecordada& Clave, F&& Leer);
    std::unique_ptr<TDatos> d;
};
