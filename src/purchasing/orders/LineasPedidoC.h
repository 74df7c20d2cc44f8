#pragma once
// The rules of a purchase order's lines, as services the purchase-order window calls with its
// edit state as explicit inputs: the checks of a line (one field being left, or the whole line
// before its save), the defaults that complete it from what was typed (rates, supplier
// specifications, lot sizes, manufacturing operations and work-order units bought outside,
// the cost of a customer quote, the amount, the alternative unit), the numbering of new lines
// and the writes. A line's save is one transaction with the order's state, its inspection
// reports and the work part of an operation it buys; a line's deletion one with what it undoes
// (its inspection report and work part, the quote line and the material-request line it came
// from). A failure at any step leaves the order as it was.
//
// Rows travel as maps of column name to value; every value reaches SQL as a bound parameter.

#include <QDateTime>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class TMDAlmacen;
class TMDCompras;
class TSqlConnection;
class TXOQDatabase;

// The edit state of the window a line rule depends on.
struct TEstadoLineaPedidoC
{
    // The line fields changed since the line was last posted or cancelled (CodigoArticulo,
    // Cantidad, Precio, Dto1, Dto2, Dto3, Cantidad2); each value the defaults set is added.
    QStringList CamposModificados;
    // The field being left; empty: the whole line is checked before its save.
    QString Campo;
    // The grid's selected column, whose defaults follow when no field is being left.
    QString CampoRejilla;
    // A new line (the duplicate-destination question is asked for new lines only).
    bool Insertando = false;
    // A text import or a supplier-quote import writes the lines as they come: no defaults.
    bool EsImportacionDatos = false;
    bool EsImportacionOfertas = false;
    // A customer-order import computes its own defaults afterwards.
    bool ImportacionEnCurso = false;
    // A line being segregated is not checked.
    bool EsSegregacionPedido = false;
    // The series' VAT mode of the order.
    QString ModalidadIVASerie;
};

// What the checks found: Errores refuse the line (each a message), Avisos and Informaciones are
// shown; TextoAviso is the article's notice ("Aviso de Pedido a Proveedor:"), TextoAvisoOperacion
// the operation's ("Aviso por Defecto:").
struct TComprobacionLineaPedidoC
{
    QStringList Errores, Avisos, Informaciones;
    QString TextoAviso, TextoAvisoOperacion;
    // Refused without a message of the checks' own (the user answered "NO", or the article
    // creation said why).
    bool Rechazada = false;
    void Rechazar(const QString& Error)
    {
        if (Error.isEmpty())
            Rechazada = true;
        else
            Errores << Error;
    }
    bool Valida() const { return Errores.isEmpty() && !Rechazada; }
};

struct TResultadoLineaPedidoC
{
    QString Error;      // why nothing was written (shown by the caller)
    QStringList Avisos; // what did not stop the write
};

// A purchase document's line (Tabla keyed by CampoNumero and Linea) by its Columnas: read (empty
// when there is none), and written (Anterior: as stored, empty for a new line; only the columns
// the line holds). A duplicate key answers "¡ El registro ya existe !", an edited line no longer
// there the message of a line another user changes.
QVariantMap LeerLineaCompra(TSqlConnection& Conexion, const QString& Tabla, const QString& CampoNumero,
                            const QStringList& Columnas, int Numero, int Linea);
bool EscribirLineaCompra(TSqlConnection& Conexion, const QString& Tabla, const QString& CampoNumero,
                         const QStringList& Columnas, const QVariantMap& Linea, const QVariantMap& Anterior,
                         QString& Error);

class TLineasPedidoC
{
public:
    TLineasPedidoC(TXOQDatabase* Database, TMDCompras& Compras, TMDAlmacen& Almacen);

    // A question to the user, true for "SI" (default: the data layer's, "NO" when silent).
    std::function<bool(const QString& Pregunta)> Confirmar;
    // Offers to create an article typed that does not exist; true when it exists afterwards
    // (default: the stock module's offer).
    std::function<bool(const QString& CodigoArticulo)> AltaArticulo;

    // The checks of the line being edited (Estado.Campo: the field left, empty: all), writing
    // into Linea what they complete (the article's real code, a text line closed, the
    // defaults of a valid line).
    TComprobacionLineaPedidoC ComprobarLinea(const QVariantMap& Cabecera, QVariantMap& Linea,
                                             TEstadoLineaPedidoC& Estado);
    // Whether the document a destination code names exists; false with the message.
    bool ComprobarDestino(const QString& Destino, QString& Error);
    // The defaults of the line for the field followed (Estado.Campo, else CampoRejilla).
    void AsignaDatosLinea(const QVariantMap& Cabecera, QVariantMap& Linea, TEstadoLineaPedidoC& Estado);
    // The amount of a line by the stock rule, in the currency's decimals.
    double ImporteLinea(const QVariantMap& Linea, int CodigoMoneda);

    // A new line of the order: its number (the highest plus one) and the header's copies.
    QVariantMap LineaNueva(const QVariantMap& Cabecera);
    // Writes the line (Anterior: as stored, empty for a new one) with the order's state, its
    // work part and, when quality asks for them, its inspection reports (those of an edited
    // line made again only when RegenerarInformes). False with Resultado.Error.
    bool GrabarLinea(const QVariantMap& Cabecera, const QVariantMap& Linea, const QVariantMap& Anterior,
                     bool RegenerarInformes, TResultadoLineaPedidoC& Resultado);
    // Deletes the line with what it undoes and the order's state.
    bool EliminarLinea(int NumeroPedido, int Linea, TResultadoLineaPedidoC& Resultado);
    // What a line's deletion undoes besides the row, in the caller's transaction (the order's
    // deletion runs it for every line). False with Error when a step failed.
    bool DeshacerEnlacesLinea(const QVariantMap& Linea, QStringList& Avisos, QString& Error);
    // The stored line; empty when there is none.
    QVariantMap LeerLinea(int NumeroPedido, int Linea);

    // The line columns, in the table's order (the window's and the text format's).
    static const QStringList& ColumnasLinea();

private:
    TSqlConnection& Conexion();
    QVariantList Fila(const QString& Sql, const QVariantList& Valores);
    void ComprobarArticulo(const QVariantMap& Cabecera, QVariantMap& Linea, TComprobacionLineaPedidoC& c);
    void ComprobarDestinoLinea(QVariantMap& Linea, const TEstadoLineaPedidoC& Estado, TComprobacionLineaPedidoC& c);
    void DefectosArticulo(const QVariantMap& Cabecera, QVariantMap& Linea, TEstadoLineaPedidoC& Estado);
    void DefectosOperacion(const QVariantMap& Cabecera, QVariantMap& Linea, TEstadoLineaPedidoC& Estado, bool Completa);
    void DefectosUnidad(QVariantMap& Linea, TEstadoLineaPedidoC& Estado);
    void DefectosCantidad(const QVariantMap& Cabecera, QVariantMap& Linea, TEstadoLineaPedidoC& Estado);
    bool EscribirLinea(const QVariantMap& Linea, const QVariantMap& Anterior, QString& Error);
    bool PartesLinea(const QVariantMap& Linea, const QVariantMap& Anterior, const QDateTime& Fecha, QString& Error);

    TXOQDatabase* m_db;
    TMDCompras& m_compras;
    TMDAlmacen& m_almacen;
};
