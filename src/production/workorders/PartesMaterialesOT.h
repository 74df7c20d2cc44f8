#pragma once
// The material parts of work orders (PARTMATF): the checks and fills of a part, its save and
// deletion with its "SOF" stock issue kept in step (each one transaction, joining the caller's:
// a failure at any step leaves the part and the stock as they were, and a part never keeps the
// number of a movement that is gone), and the automatic parts of an order (what each commercial
// unit still needs, scaled to a share of the order, each generated part one transaction with its
// movement). Every value reaches SQL bound; messages go through the message sink.

#include "production/workorders/FiltroValorOT.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

class TMDFabricacion;
class TMDAlmacen;
class TSqlConnection;

struct TParteMaterialOT
{
    int NumeroParte = 0;
    int NumeroOrden = 0;
    QString Unidad, CodigoArticulo, Descripcion;
    QDateTime Fecha, Hora;
    double Cantidad = 0, Precio = 0, Importe = 0;
    int NumeroMovimiento = 0;
    int CodigoProveedor = 0;
    // Shown with the part, never stored.
    QString DescripcionOrden, DescripcionUnidad, NombreProveedor;

    // The part as a grid row (column name to value, the names shown included) and back.
    QVariantMap AFila() const;
    static TParteMaterialOT DeFila(const QVariantMap& Fila);
};

// A proposal of the automatic parts: one commercial unit of the order, with what it still needs.
struct TPropuestaMaterialOT
{
    int NumeroOrden = 0;
    QString Unidad, CodigoArticulo, Descripcion;
    int CodigoProveedor = 0;
    double Cantidad = 0, Precio = 0, Importe = 0;
    // The unit's planned quantity (the base of a recalculation).
    double CantidadUnidad = 0;
    bool Seleccionada = false;
};

// Writes a new part (under its NumeroParte when one is given, else the next; another
// workstation's number skipped) and, when
// ConMovimiento and the part has an article, its "SOF" movement out of Almacen at Ubicacion,
// whose number the part then holds. In the caller's transaction; false with Error (the
// message for the user) when a step failed, the caller rolling back.
bool InsertarParteMaterialOT(TSqlConnection& Conexion, TMDAlmacen* Almacen, TParteMaterialOT& Parte,
                             bool ConMovimiento, const QString& CodigoAlmacen, const QString& Ubicacion,
                             QString& Error);

class TPartesMaterialesOT
{
public:
    TPartesMaterialesOT(TMDFabricacion& Fabricacion, TMDAlmacen* Almacen);

    // Called before each step of a write ("Movimiento", "MovimientoAnterior", "Parte"); an
    // exception it raises fails the write there. Tests use it to break a write half-way.
    std::function<void(const QString& Paso)> AntesDePaso;

    // ---- Reading ----
    // Parts Desde .. Desde + Cuantas - 1 of an order (every part when 0), by number (by unit and
    // number for an order), with the names of their order, unit and supplier: one statement.
    // Filtros: the grid's "por Valor" filters, all of them holding; Condicion: the saved filter
    // in force, a condition on the table's own columns that the window's framework table took.
    QList<TParteMaterialOT> Partes(int NumeroOrden = 0, int Desde = 0, int Cuantas = 1000000, bool* Ok = nullptr,
                                   const QList<fabricacion::TFiltroValorOT>& Filtros = {},
                                   const QString& Condicion = {});
    // One part with its names; none when it is not stored.
    std::optional<TParteMaterialOT> Parte(int NumeroParte);
    // The number a new part proposes: the highest + 1 (1 on an empty table).
    int NumeroPropuesto();
    // A new part: the proposed number, today, the time now and the order given.
    TParteMaterialOT NuevaParte(int NumeroOrden = 0);

    // ---- Checks and fills ----
    // The unit's article, supplier, description, quantity, price and amount; false when the
    // order has no such commercial unit.
    bool TomarUnidad(TParteMaterialOT& Parte);
    // The typed article code (of any kind) replaced by the article's, with its description and
    // supplier; AlSalirColumna also proposes its last purchase price. False after
    // "¡No existe el artículo!".
    bool TomarArticulo(TParteMaterialOT& Parte, bool AlSalirColumna);
    // Leaving column Campo of a part being typed (Antes: its values when the edit began): the
    // unit's and the article's values, the amount, and the column's reference. False after its
    // notice.
    bool SalirColumna(TParteMaterialOT& Parte, const QString& Campo, const TParteMaterialOT& Antes, bool Nueva);
    // Importe = Cantidad × Precio with every decimal.
    static void CalcularImporte(TParteMaterialOT& Parte);
    // The whole part before a save: order ("¡La orden está Cerrada!" is only a notice), unit,
    // article, supplier; false after its message.
    bool Comprobar(TParteMaterialOT& Parte);
    // The warehouse a movement leaves: with ControlAlmacenes "SI" the box's, AlmacenFabricacion
    // when it is empty; otherwise none.
    QString AlmacenSalida(const QString& AlmacenCaja) const;
    // Whether parts write stock movements (GenerarMovimientoMaterial is not "NO").
    bool GeneraMovimientos();

    // ---- Writes ----
    // Saves the part and replaces its movement; Parte takes its number and movement. False
    // after the message, nothing changed.
    bool Grabar(TParteMaterialOT& Parte, bool Nueva, const QString& AlmacenCaja = {});
    // Deletes the part with its movement; false after the message, nothing changed.
    bool Eliminar(int NumeroParte);

    // Copies the parts that Condicion picks (a condition on the table's columns) into the
    // PARTMATF named Destino (another company's), one transaction. A stock issue stays in its own
    // company: a copied part arrives without a movement (NumeroMovimiento 0), and a part of the
    // destination that holds a movement of its own is never replaced. Metodo: "Agregar" (parts
    // whose number the destination lacks), "Sustituir" (the destination's parts of the same
    // number) or "Agregar/Sustituir" (both). False when a statement failed, nothing copied.
    bool CopiarAOtraEmpresa(const QString& Destino, const QString& Condicion, const QString& Metodo);

    // ---- Automatic parts ----
    // What each commercial unit of the order still needs (planned − consumed − pending
    // purchases), rows above 0 selected.
    QList<TPropuestaMaterialOT> Propuestas(int NumeroOrden);
    // Scales every proposal to Cantidad of an order of CantidadOrden (all 0 when it is 0);
    // each Importe is its Cantidad × Precio.
    static void Recalcular(QList<TPropuestaMaterialOT>& Propuestas, double Cantidad, double CantidadOrden);
    // Writes one part per selected proposal above 0, each one transaction with its movement;
    // the first failure ends it with its message, the parts before it kept. The number of parts
    // written.
    int GenerarPartes(const QList<TPropuestaMaterialOT>& Propuestas);

private:
    QList<TParteMaterialOT> Consultar(const QString& Condicion, QVariantList Valores, bool* Ok);
    bool GenerarParte(const TPropuestaMaterialOT& Propuesta, QString& Error);
    bool EscribirGrabacion(TParteMaterialOT& Parte, bool Nueva, const QString& AlmacenCaja);
    void Paso(const QString& Nombre);

    TMDFabricacion& m_fabricacion;
    TMDAlmacen* m_almacen;
};
