#pragma once
// The progress strip of a manufacturing or a work order: its operations in working order, each
// with the highest progress degree its work parts reported and a short label of its process or
// supplier. A list cell draws it; it is read here once per order, in a few statements however
// many operations the order has, and drawn from memory afterwards (painting asks nothing).
//
// Manufacturing orders list their operations component by component, the deepest
// sub-assemblies first and the order's own article last (bought parts have none); the last
// operation of each component is marked "|FIN". Work orders list their internal units, the last
// one marked.

#include <QString>
#include <QStringList>
#include <QVector>

class TMDAlmacen;
class TSqlConnection;

// At most this many boxes are drawn; further operations are not shown.
constexpr int kMaximoCajasAvance = 41;
// A component tree larger than this is not walked: the user is told and no box is drawn.
constexpr int kMaximoNodosArbolAvance = 10000;

struct TCajaAvance
{
    // "Componente|Secuencia|Operacion" (manufacturing) or "Unidad|CodigoOperacion" (work order),
    // with "|FIN" on the last operation of a component or of the list.
    QString Entrada;
    // The highest degree reported ("1", "2", "3" by the work parts); 0 without parts or when
    // what was reported is not a number.
    int Grado = 0;
    // The process's abbreviation (or the first three letters of its description), the first
    // three letters of the supplier of an outside operation, or " ? ".
    QString Etiqueta;
    bool Fin = false;
};

struct TTiraAvance
{
    QVector<TCajaAvance> Cajas; // at most kMaximoCajasAvance, in working order
};

class TAvanceOperaciones
{
public:
    TAvanceOperaciones(TSqlConnection& Conexion, TMDAlmacen& Almacen);

    // Every operation of the order as the strip names them (not cut to the boxes drawn); empty
    // with no article, no component tree, or a tree too large (after the warning).
    QStringList ListaOperacionesOrden(int NumeroOrden, const QString& CodigoArticulo);
    QStringList ListaOperacionesOrdenTrab(int NumeroOrden);

    // The strips to draw.
    TTiraAvance TiraOrden(int NumeroOrden, const QString& CodigoArticulo);
    TTiraAvance TiraOrdenTrab(int NumeroOrden);

private:
    struct TOperacion;
    QVector<TOperacion> OperacionesOrden(int NumeroOrden, const QString& CodigoArticulo);
    QVector<TOperacion> OperacionesOrdenTrab(int NumeroOrden);
    TTiraAvance Tira(const QVector<TOperacion>& Operaciones, const QString& SqlGrados, int NumeroOrden);

    TSqlConnection& m_conexion;
    TMDAlmacen& m_almacen;
};
