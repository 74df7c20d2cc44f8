#pragma once
// The rules of a customer quote's lines, as services the quote window calls with its edit state
// as explicit inputs: the line's checks and its price from one of six sources, the numbering of
// new lines, and the writes: a line post with what it causes (routing article, margin lines,
// eco-tax lines, carriage, net weight, global state), an insertion before a line, a line
// deletion with its routing and margin rows, the rewrite of the lines after a header post, and
// the propagation of a new price to the order and delivery-note lines made from the line. Each
// write is one transaction, so a failure at any step leaves the quote as it was.
//
// Rows travel as maps of column name to value; every value reaches SQL as a bound parameter.
// A line's auxiliary data is keyed by its document key, the quote number, "/" and the line
// number, built from the integers and matched as exact text.

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

class TXOQDatabase;
class TMDFacturacion;
struct TCifrasArticulo;
class TMDOfertas;

// The six price sources of a quote line (TipoPrecio).
inline const QString kPrecioTarifa = QStringLiteral("Tarifa");
inline const QString kPrecioProveedor = QStringLiteral("Proveedor");
inline const QString kPrecioUltimaCompra = QStringLiteral("Ult.Compra");
inline const QString kPrecioMedio = QStringLiteral("Medio");
inline const QString kPrecioCosto = QStringLiteral("Costo");
inline const QString kPrecioStandard = QStringLiteral("Standard");

// The edit state of the quote window a line rule depends on.
struct TEstadoLineaOferta
{
    // The line fields changed since the line was last posted or cancelled (CodigoArticulo,
    // Cantidad, TipoPrecio, PrecioCosto, PorcentajeBeneficio, Precio, Dto1..Dto3); the
    // calculation adds the fields it sets.
    QStringList CamposModificados;
    // The grid field being left; empty when the line is being posted (every check runs).
    QString CampoSeleccionado;
    // Quotes are being imported from a text file: the lines are written as they come.
    bool EsImportacion = false;
};

// What the checks of a line found. Errores keep the line from being saved; Avisos are shown
// and let it through. TextoAviso: the article's warning text, shown under "Aviso de Oferta:".
struct TComprobacionLineaOferta
{
    QStringList Errores;
    QStringList Avisos;
    QString TextoAviso;
    bool Valida() const { return Errores.isEmpty(); }
};

// An order line made from a quote line, with what its amount is worked out from.
struct TLineaPedidoOferta
{
    int NumeroRegistro = 0;
    int Linea = 0;
    double Cantidad = 0;
    double Dto1 = 0, Dto2 = 0, Dto3 = 0;
    int CodigoMoneda = 0;
};

struct TResultadoLineaOferta
{
    QString Error;        // why nothing was saved (shown by the caller); empty when the user declined
    QStringList Avisos;   // notices of the saved work
    int Linea = 0;        // the line written
    // The order lines made from a line whose price changed, for PropagarPrecio.
    QList<TLineaPedidoOferta> LineasPedido;
};

// The calculated fields of a shown line.
struct TCamposLineaOferta
{
    QString TieneRutaAuxiliar = QStringLiteral("NO");
    QString DescripcionMargen;
    QString DescripcionMotivoDenegacion;
    // Documents are attached to the line (key "quote|line").
    bool DocumentacionElectronica = false;
};

class TLineasOferta
{
public:
    TLineasOferta(TXOQDatabase* Database, TMDFacturacion& Facturacion, TMDOfertas& Ofertas);
    ~TLineasOferta();

    // A question to the user (text), answered true for "SI". Default: the data layer's
    // confirmation with the default answer "NO".
    std::function<bool(const QString& Pregunta)> Confirmar;
    // The supplier specification of the article the "Proveedor" price takes, chosen by the
    // user among PROVARTI's rows of the article: the supplier's code, 0 when none was chosen.
    std::function<int(const QString& CodigoArticulo)> ElegirProveedor;
    // Called at each step of a write with its name (tests make a step fail by throwing).
    std::function<void(const char* Paso)> PuntoControl;

    // The document key of a line's auxiliary data: "1250/3".
    static QString ClaveDocumento(int NumeroOferta, int Linea);
    // The condition on `Columna` of the document keys of a quote's lines, and its two values:
    // the range from "1250/" up to "12500" ("0" follows "/"), which holds exactly the keys that
    // begin with "1250/" (texts sort by code point on both engines) and which the key's index
    // reads, where a LIKE reads and folds every row.
    static QString CondicionDocumentosOferta(const QString& Columna);
    static QVariantList ValoresDocumentosOferta(int NumeroOferta);

    // ---- Line rules ----
    // The next entered line (highest of 1..8999 plus one); -1 once 8999 is taken.
    int SiguienteLinea(int NumeroOferta);
    // The fields of a new line: its number, TipoPrecio (PARAOCLI.TipoPrecio, "Tarifa" when
    // empty), "Ofertada", the header's customer and dates. Empty when the quote has no room.
    QVariantMap LineaNueva(int NumeroOferta);
    // The checks of a line being left (Estado.CampoSeleccionado) or posted (empty): the
    // customer's own article code replaced, a missing article offered for creation (refused:
    // error), the minimum quantity (warning), the margin code (emptied unless the price comes
    // from the routing; an unknown one refused), a denied reference line zeroed, the pick
    // lists; then the calculation when the line is valid.
    TComprobacionLineaOferta ComprobarLinea(const QVariantMap& Cabecera, QVariantMap& Linea,
                                            TEstadoLineaOferta& Estado);
    // Taxes, price source, sale price and amount of the line by what changed.
    void CalculoLineaOferta(const QVariantMap& Cabecera, QVariantMap& Linea, TEstadoLineaOferta& Estado);

    // ---- Writes (each one transaction) ----
    // Posts a line (Anterior empty: a new line, numbered when its Linea is 0) after its checks;
    // for an edited line a new margin code deletes the routing's margin lines (after the
    // question; "NO" cancels with an empty Error), a new article follows in the routing, and a
    // new price fills Resultado.LineasPedido. Then eco-tax lines, carriage, weight, state.
    bool GrabarLinea(int NumeroOferta, QVariantMap& Linea, const QVariantMap& Anterior, TEstadoLineaOferta& Estado,
                     TResultadoLineaOferta& Resultado);
    // Makes room for a new line before `Linea`: that line and the following entered lines,
    // with their rows in RUTAAUX, OPERAUX, COMPOAUX, OPALTAUX and MARGNAUX, move one number up.
    // Refused when an order line comes from this or a later line, or when 8999 is taken.
    bool InsertarLineaAntes(int NumeroOferta, int Linea, TResultadoLineaOferta& Resultado);
    // Deletes a line with its routing and margin rows, then eco-tax lines, carriage, weight and
    // state. Refused while another transaction is open (its failure could not undo this one).
    bool EliminarLinea(int NumeroOferta, int Linea, TResultadoLineaOferta& Resultado);
    // After a header post: every line takes the header's customer and dates, in one statement.
    bool ActualizarLineasCabecera(int NumeroOferta, QString& Error);
    // Asks whether the new price goes to the order lines and their delivery-note lines not yet
    // invoiced; on "SI" writes it with each line's amount in its document's currency, and names
    // each invoiced note in Avisos. The list is emptied whatever the answer.
    bool PropagarPrecio(QList<TLineaPedidoOferta>& Lineas, double Precio, TResultadoLineaOferta& Resultado);

    // After a posted line's commit, when PARAOCLI.AgregarPrecioAEspec is "SI": asks "¿Desea
    // generar una especificación para esta línea?" and keeps the line's conditions as the
    // customer's specification of its article (its own transaction). True when the window
    // should show that specification (written, or the user declined to update it).
    bool OfrecerEspecificacion(int NumeroOferta, int Linea, TResultadoLineaOferta& Resultado);

    // ---- Header figures (inside the caller's transaction) ----
    // What a change of the lines sets in the header: the global state, the eco-tax lines
    // (with Ecotasa), the carriage and the net weight.
    bool FigurasCabecera(int NumeroOferta, bool Ecotasa, QString& Error);
    bool CalculoPortes(int NumeroOferta, QString& Error);
    bool CalculoPesoNeto(int NumeroOferta, QString& Error);
    // The quote's eco-tax lines when the sales parameter TieneImpuestoEcologico is "SI".
    bool GenerarLineasImpuestoEcologicoOferta(int NumeroOferta, QString& Error);
    // "Denegar": the quote's "Solicitada" and "Ofertada" lines become "Denegada" and the
    // global state is recomputed, in one transaction (after the question; "NO": false, no
    // Error).
    bool DenegarLineas(int NumeroOferta, QString& Error);

    // ---- What the window shows ----
    // The calculated fields of the shown lines from..to of a quote, by line, in one statement.
    QHash<int, TCamposLineaOferta> CamposCalculados(int NumeroOferta, int DesdeLinea, int HastaLinea);
    // The stock figures of the articles of the shown lines from..to, by article, each kind of
    // figure read once for all of them.
    QHash<QString, TCifrasArticulo> CifrasStock(int NumeroOferta, int DesdeLinea, int HastaLinea);

    QVariantMap LeerCabecera(int NumeroOferta);
    QVariantMap LeerLinea(int NumeroOferta, int Linea);

private:
    struct TDatos;
    bool GrabarLineaEnTransaccion(int NumeroOferta, QVariantMap& Linea, const QVariantMap& Anterior,
                                  TEstadoLineaOferta& Estado, TResultadoLineaOferta& Resultado);
    bool CambiosRuta(int NumeroOferta, const QVariantMap& Linea, const QVariantMap& Anterior,
                     TResultadoLineaOferta& Resultado);
    void ComprobarArticulo(const QVariantMap& Cabecera, QVariantMap& Linea, const TEstadoLineaOferta& Estado,
                           TComprobacionLineaOferta& R);
    void PrecioCosto(const QVariantMap& Cabecera, QVariantMap& Linea);
    QString ParametroOfertas(const QString& Campo);
    QString ModalidadIVASerie(int NumeroOferta);
    void Paso(const char* Nombre);
    void MoverClaves(const QString& Tabla, int NumeroOferta, const QVariantList& Claves, int Diferencia);
    std::unique_ptr<TDatos> d;
};
