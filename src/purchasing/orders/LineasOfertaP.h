#pragma once
// The rules of a supplier quote's lines, as services the supplier-quote window calls with its
// edit state as explicit inputs: the checks of a line (one field being left, or the whole line
// before its save), the completion from what was typed (the supplier's code of an article, a
// routing operation or work-order unit bought outside, the supplier's specification and price
// ranges, the amount, the alternative unit), the numbering of new lines and the writes. A line's
// save is one transaction with the quote's state; a line's deletion one with the request line it
// came from back to "Pendiente", the request's state and the quote's; an insertion at a position
// one with the moved lines and their attached documents. A failure at any step leaves the quote
// as it was.
//
// Rows travel as maps of column name to value; every value reaches SQL as a bound parameter.

#include "purchasing/orders/LineasPedidoC.h"

#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

class TMDAlmacen;
class TMDCompras;
class TMDOfProveedor;
class TSqlConnection;
class TXOQDatabase;

// The edit state of the window a quote line rule depends on.
struct TEstadoLineaOfertaP
{
    // The line fields changed since the line was last posted or cancelled (CodigoArticulo,
    // Cantidad, Precio, Dto1, Dto2, Dto3, Destino, Cantidad2); "Precio" is added when a
    // specification gives the price.
    QStringList CamposModificados;
    // The field being left; empty: the whole line is checked before its save.
    QString Campo;
    // The grid's selected column, whose completion follows when no field is being left.
    QString CampoRejilla;
    // A change of the header's date, supplier or rate: every step of the completion runs.
    bool ForzadoRecalculo = false;
    // A request import keeps the imported values as they come.
    bool EsImportacionSolicitudes = false;
    // A production import completes every line as an article typed.
    bool EsImportacionOperaciones = false;
    // The series' VAT mode of the quote.
    QString ModalidadIVASerie;
};

class TLineasOfertaP
{
public:
    TLineasOfertaP(TXOQDatabase* Database, TMDOfProveedor& Ofertas, TMDCompras& Compras, TMDAlmacen& Almacen);
    ~TLineasOfertaP();

    // Offers to create an article typed that does not exist; true when it exists afterwards
    // (default: the stock module's offer).
    std::function<bool(const QString& CodigoArticulo)> AltaArticulo;

    // The states a line may take, the Estado column's list.
    static const QStringList& EstadosLinea();

    // The checks of the line being edited (Estado.Campo: the field left, empty: all), writing
    // into Linea the article's real code and, when they pass, the completion.
    TComprobacionLineaPedidoC ComprobarLinea(const QVariantMap& Cabecera, QVariantMap& Linea,
                                             TEstadoLineaOfertaP& Estado);
    // The completion and amount of the line for the fields changed.
    void AsignaDatosLineaOferta(const QVariantMap& Cabecera, QVariantMap& Linea, TEstadoLineaOfertaP& Estado);

    // A new line of the quote: the number after the highest and the header's copies.
    QVariantMap LineaNueva(const QVariantMap& Cabecera);
    // The stored line; empty when there is none.
    QVariantMap LeerLinea(int NumeroOferta, int Linea);
    // The numbers of the quote's lines, in order.
    QList<int> NumerosLineas(int NumeroOferta, QString* Error = nullptr);
    // Writes the line (Anterior: as stored, empty for a new one) with the quote's state, in one
    // transaction (or the caller's). False with Resultado.Error.
    bool GrabarLinea(const QVariantMap& Linea, const QVariantMap& Anterior, TResultadoLineaPedidoC& Resultado);
    // The row alone, in the caller's transaction.
    bool EscribirLinea(const QVariantMap& Linea, const QVariantMap& Anterior, QString& Error);
    // Deletes the line with its documents, its request line back to "Pendiente", the request's
    // state and the quote's, in one transaction.
    bool EliminarLinea(int NumeroOferta, int Linea, TResultadoLineaPedidoC& Resultado);
    // What a line's deletion undoes besides the row, in the caller's transaction (the quote's
    // deletion runs it for every line): its request line back to "Pendiente" and the request's
    // state. A request that no longer exists is a warning; a state that cannot be written fails.
    bool DevolverSolicitud(const QVariantMap& Linea, QStringList& Avisos, QString& Error);
    // Frees the place of line Linea for a line inserted there: refused when a purchase-order line
    // takes this line or a later one; otherwise that line and the following ones move one
    // number up, with their attached documents, in one transaction. False with Error.
    bool InsertarEnPosicion(int NumeroOferta, int Linea, QString& Error);

    // The line columns, in the table's order.
    static const QStringList& ColumnasLinea();

private:
    TSqlConnection& Conexion();
    QVariantList Fila(const QString& Sql, const QVariantList& Valores);
    void ComprobarArticulo(const QVariantMap& Cabecera, QVariantMap& Linea, TComprobacionLineaPedidoC& c);
    bool DatosOperacionRuta(const QString& Codigo, QVariantMap& Linea);
    void DefectosArticulo(const QVariantMap& Cabecera, QVariantMap& Linea, TEstadoLineaOfertaP& Estado);
    void DefectosUnidad(QVariantMap& Linea);
    void DefectosCantidad(const QVariantMap& Cabecera, QVariantMap& Linea, TEstadoLineaOfertaP& Estado);

    TXOQDatabase* m_db;
    TMDOfProveedor& m_ofertas;
    TMDAlmacen& m_almacen;
    // The order lines' rules the quote lines share: the work-order unit checks and the amount.
    std::unique_ptr<TLineasPedidoC> m_pedido;
};

// The header's reference as the lines keep it (their column is narrower than the header's).
QString ReferenciaLineas(const QVariant& Referencia);

// The parts of a routing-operation code "RU:" + article + "/" + routing + "/" + operation;
// false when the code is not one.
bool PartesOperacionRuta(const QString& Codigo, QString& Articulo, QString& Ruta, int& Operacion);
