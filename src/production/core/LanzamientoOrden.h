#pragma once
// The launch of manufacturing orders from routings: the order's header, and, unless it is only
// reserved, its components, operations and alternative operations copied from the routing of
// the article and of its sub-assemblies, at one level, at all levels or as independent orders
// (one per sub-assembly, each pointing to its parent's order). A launch is one transaction
// (joining the caller's): a reserved order of the same number it replaces, the headers, the
// rows of every node, the inspection reports of new internal operations, the optimisation of
// components, the renaming of a generic route, the order-line links, the responsibility copies
// and the route's documents stand together or not at all.

#include <QDate>
#include <QString>

class TMDProduccion;
class TMDAlmacen;

// What to launch. Quantities are numbers; customer-order lines are "record/line" items joined
// by ","; reserved lots one line each of article, ";" and lot.
struct TPeticionLanzamiento
{
    int NumeroOrden = 0; // 0: the next free number
    QString TipoLanzamiento = QStringLiteral("Nivel Inmediato");
    QString TipoOrden, Descripcion, CodigoArticulo;
    int CodigoCliente = 0;
    double Cantidad = 0;
    QString NumeroPedido;
    QDate FechaOrden, FechaEntrega, FechaInicioPrevista; // an invalid delivery date: none
    // A route of the article, or "Generica:" + article + ";" + route: that article's routing
    // launched for this one.
    QString CodigoRuta;
    QString NumeroLote, NumerosLoteReservados;
    bool IncluirEstructurasVariables = false;
    bool OptimizarComponentes = false;
    QString Situacion = QStringLiteral("Abierta"); // or "Reservada": the header only
    QString CodigoAlmacen, Observaciones;
    // A reserved order of the same number is replaced by this launch.
    bool SustituirReservada = false;
    // The route's documents and attachments are copied to the launched order.
    bool CopiarDocumentosRuta = false;
    bool SinMensajeProgreso = false;
};

struct TResultadoLanzamiento
{
    bool Lanzada = false;
    // The launched article's order (for independent orders too); 0 when nothing was launched.
    int NuevoNumeroOrden = 0;
    // Why nothing was launched; empty when the user declined.
    QString Motivo;
};

class TLanzamientoOrden
{
public:
    explicit TLanzamientoOrden(TMDProduccion& Produccion);
    TResultadoLanzamiento Lanzar(const TPeticionLanzamiento& Peticion);

private:
    TMDProduccion& m_produccion;
};
