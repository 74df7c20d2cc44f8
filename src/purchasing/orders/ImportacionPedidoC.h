#pragma once
// The imports that fill a purchase order from other documents: manufacturing-order operations
// bought outside and work-order units ("OF:", "UC:", "UE:" codes), the marked lines of a
// customer order (one line per component of its costing or bill of materials, or the line
// itself), and the chosen lines of supplier quotes. Each import is one transaction: the new
// order (when one is asked for), its lines with the line rules of typed lines, and what the
// lines change elsewhere (quote line and quote states) are written whole, or nothing is and
// the reason is answered. A new order exists only when a line was imported into it.

#include "purchasing/orders/LineasPedidoC.h"
#include "purchasing/orders/SeleccionPedidosCliente.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class TMDAlmacen;
class TMDCompras;
class TMDOfProveedor;
class TSqlConnection;
class TXOQDatabase;

// Where an import's lines go.
struct TDestinoImportacionC
{
    int NumeroPedido = 0;      // the current order; 0: a new one
    QString Serie;             // with series numbering, the series answered for a new order
    int CodigoProveedor = 0;   // the supplier of a new order (the quote import takes the quote's)
    QString ModalidadIVASerie; // the VAT mode of the current order's series (window state)
};

struct TResultadoImportacionC
{
    int NumeroPedido = 0; // the order that received the lines (0 when nothing was written)
    int Lineas = 0;
    QString Error;        // why nothing was written; empty when written
    QStringList Avisos;
    bool Ok() const { return Error.isEmpty(); }
};

// A quote line chosen in the quote pick, with the quantity to order and the state it is to take.
struct TLineaOfertaElegidaC
{
    int NumeroOferta = 0, Linea = 0;
    double Cantidad = 0;
    QString Estado; // "Aceptada" or "Ofertada"
};

// Writes a purchase-order header under the next number (of the series, or the highest plus
// one), a number another workstation took giving the next. False with Error.
bool InsertarCabeceraPedidoC(TSqlConnection& Conexion, TMDCompras& Compras, qint64 Serie, QVariantMap Valores,
                             int& Numero, QString& Error);

class TImportacionPedidoC
{
public:
    TImportacionPedidoC(TXOQDatabase* Database, TMDCompras& Compras, TMDAlmacen& Almacen, TLineasPedidoC& Lineas,
                        TMDOfProveedor& OfProveedor);

    // ---- Work-order units and operations ----
    // The units of open work orders ("UC" commercial, "UE" external) that no purchase line
    // names yet: rows NumeroOrden, Unidad, code, Descripcion, Cantidad, CodigoProveedor. A
    // supplier gives its units and those without supplier; a work order (a text that is no
    // number counts as 0) only its units. Ordered by work order (latest first) and unit.
    QList<QStringList> UnidadesOrden(const QString& Tipo, const QString& Proveedor, const QString& Orden,
                                     bool* Ok = nullptr);
    // The rows as the list dialog takes them: columns joined by "|", rows by CR LF.
    static QString TextoFilas(const QList<QStringList>& Filas);
    static QList<QStringList> FilasDeTexto(const QString& Texto);
    // The supplier of an external operation (its process centre); empty when it has none.
    QString ProveedorOperacion(int NumeroOrden, int NumeroSecuencia);
    bool ExisteProveedor(int CodigoProveedor);
    // Whether the source's supplier (a text) differs from the order's: an empty or unreadable
    // one differs, so that the user is asked.
    static bool ProveedorDistinto(int ProveedorPedido, const QString& ProveedorOrigen);
    // Appends one line per source ("UC:ot/unit", "UE:ot/unit", "OF:order/sequence" of the
    // rows' first two columns), each completed and checked as a typed line.
    TResultadoImportacionC ImportarOrden(const QString& Tipo, const QList<QStringList>& Filas,
                                         const TDestinoImportacionC& Destino);

    // ---- Customer orders ----
    // The base quantity of a customer line: in the purchase unit when its article has one.
    double CantidadBase(const QString& CodigoArticulo, double Cantidad);
    // The components to buy for a customer line: those of the quote costing behind it, else
    // the bill of materials of its version's route; rows component, quantity per unit, route.
    QList<QStringList> ComponentesLinea(const TLineaPedidoClienteC& Linea);
    TResultadoImportacionC ImportarPedidoCliente(const QList<TLineaPedidoClienteC>& Lineas,
                                                 const TDestinoImportacionC& Destino);

    // ---- Supplier quotes ----
    // The chosen lines into the order: prices and discounts of the quote, the quote lines'
    // states and each quote's global state. Every chosen quote must be of one supplier, the
    // current order's when lines go into it.
    TResultadoImportacionC ImportarOfertas(const QList<TLineaOfertaElegidaC>& Lineas,
                                           const TDestinoImportacionC& Destino);

    // A question to the user (default: the data layer's; "NO" when silent).
    std::function<bool(const QString& Pregunta)> Confirmar;

private:
    TSqlConnection& Conexion();
    QVariantMap LeerCabecera(int NumeroPedido);
    bool NuevoPedido(const TDestinoImportacionC& Destino, int Proveedor, const QVariantMap& Extra,
                     TResultadoImportacionC& R, QString& ModalidadIVA);
    bool PrepararDestino(const TDestinoImportacionC& Destino, int Proveedor, const QVariantMap& Extra,
                         TResultadoImportacionC& R, QVariantMap& Cabecera, QString& ModalidadIVA);
    bool GrabarLineaImportada(const QVariantMap& Cabecera, QVariantMap& Linea, TEstadoLineaPedidoC Estado,
                              const QString& Origen, TResultadoImportacionC& R);
    TResultadoImportacionC Ejecutar(const std::function<bool(TResultadoImportacionC&)>& Trabajo);

    TXOQDatabase* m_db;
    TMDCompras& m_compras;
    TMDAlmacen& m_almacen;
    TLineasPedidoC& m_lineas;
    TMDOfProveedor& m_ofertas;
};
