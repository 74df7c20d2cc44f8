#pragma once
// The cost simulation of an article's structure: the routing's bill of materials exploded into
// a structure tree, every material valued at the chosen price and every operation of every
// exploded article valued (an internal one by the process centre's rate plus the operator's
// hourly rate times its times, an external one by the supplier's price for the quantity), one
// row per component, operation, alternative and operation description, and the totals by kind.
// Nothing is written to the database.
//
// The structure is read level by level: one statement for the components, one for the
// operations and one for the alternatives of all the articles of a level (bound lists); the
// masters an operation names are read once per run.

#include "stock/ArbolEstructura.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

class TXOQDatabase;
class TMDAlmacen;
class TMDProduccion;

enum class TPrecioMaterial { PrecioMedio, UltimoPrecioCompra, PrecioStandard };

struct TOpcionesSimulacion
{
    QString CodigoArticulo;
    QString CodigoRuta;
    double Unidades = 0;
    double Actividad = 0;
    // Below the top article only components of kind "Conjunto" are exploded (else every
    // component that has components).
    bool PiezaConjunto = false;
    // Internal operations priced by the centre's TarifaCVS (else TarifaCTS).
    bool TarifaCVS = false;
    TPrecioMaterial Precio = TPrecioMaterial::PrecioMedio;
    bool IncluirDefectuosas = true;
    // The exploded articles' operations go into the structure before their components.
    bool Operaciones = true;
    // The user's operation choices, newest first: "article|route|operation|line" (the line
    // empty for the main operation).
    QStringList ListaOpAlternativas;
};

// One row of the listing, in the columns of the window's temporary table.
struct TFilaSimulacion
{
    int Linea = 0;
    QString Nivel, Codigo;
    int NumeroSecuencia = 0;
    QString Descripcion;
    double Cantidad = 0, Precio = 0, Importe = 0, TiempoPreparacion = 0;
    QString Observacion, EsExterior, EsDesperdicio, CodigoArticulo, CodigoRuta, NumeroOperacion, OpAlternativa;
};

struct TTotalesSimulacion
{
    double TiempoPreparacion = 0, TiempoEjecucion = 0, CostoPreparacion = 0, CostoEjecucion = 0,
           CostoMaterial = 0, ImporteDesperdicio = 0, CostoExterior = 0, CostoTotal = 0;
    // CostoTotal per unit; none for 0 units.
    std::optional<double> CostoUnitario;
};

struct TResultadoSimulacion
{
    // The structure: the root "article;route", components "component;route;sequence", their
    // operations "op:%3s:<owner's text>:" before their components.
    TArbolEstructura Arbol;
    // Per item (at item − 1): its quantity per unit of the top article, defects included.
    QVector<double> Cantidades;
    QVector<TFilaSimulacion> Filas;
    TTotalesSimulacion Totales;
    // The explosion was stopped (the user's answer or the size bound): no rows, zero totals.
    bool Interrumpida = false;
    // A read failed: its message; no rows.
    QString Error;
};

// An item of an exploded structure, with its keys (never read back from its text).
struct TItemEstructura
{
    bool Operacion = false;
    // A component's article and route; an operation's owner's.
    QString Articulo, Ruta;
    // The component's COMPONEN sequence (0 for the root and operations).
    int Secuencia = 0;
    // Per unit of the top article, defects included only when asked.
    double Cantidad = 1;
    // An operation's OPERCION columns.
    int NumeroOperacion = 0;
    QString TipoOperacion, CodigoProceso, Descripcion;
};

struct TEstructuraExplosionada
{
    // Texts as TResultadoSimulacion's; Items[item − 1] describes each item.
    TArbolEstructura Arbol;
    QVector<TItemEstructura> Items;
    // Stopped by the answer or the size bound: the items read until then.
    bool Interrumpida = false;
    QString Error;
};

class TSimulacionCostos
{
public:
    TSimulacionCostos(TXOQDatabase* Database, TMDAlmacen* Almacen, TMDProduccion* Produccion);
    ~TSimulacionCostos();

    // Asked once a structure passes 100 items: true aborts it (in silent use: no).
    std::function<bool(const QString& Pregunta)> Confirmar;
    // Told when a structure passes 10,000 items, which stops it.
    std::function<void(const QString& Aviso)> Avisar;

    static const QString kPreguntaInfinito;
    static const QString kAvisoExcesivo;

    TResultadoSimulacion Simular(const TOpcionesSimulacion& Opciones);
    // Only the structure, read as Simular reads it (article, route, PiezaConjunto,
    // IncluirDefectuosas and Operaciones of the options), nothing valued.
    TEstructuraExplosionada Estructura(const TOpcionesSimulacion& Opciones);
    // The rows' totals under the choices (the rows themselves unchanged): the choice of an
    // alternative re-totals without exploding again.
    TTotalesSimulacion Totales(const QVector<TFilaSimulacion>& Filas, double Unidades,
                               const QStringList& ListaOpAlternativas);
    // Whether an operation row counts: the newest choice for the operation decides, else the
    // main operation does.
    static bool OperacionEnVigor(const QStringList& ListaOpAlternativas, const QString& CodigoArticulo,
                                 const QString& CodigoRuta, const QString& OpAlternativa,
                                 const QString& NumeroOperacion);
    // Statements run by the last Simular (for the bound on reads per level).
    int Sentencias() const;

    struct TDatos;

private:
    std::unique_ptr<TDatos> d;
};
