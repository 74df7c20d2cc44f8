#pragma once
// What one posting of work parts reads once and carries down its chain of successor parts,
// and a work part as the posting reads it. Private to the production module's sources.
#include "production/core/TMDProduccion.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <optional>

// The order operation a part reports on, with its order's customer and reserved lots.
struct TOperacionParte
{
    int NumeroOrden = 0, NumeroSecuencia = 0;
    QString CodigoComponente;
    int NumeroOperacion = 0;
    QString CodigoProceso;
    double TiempoPreparacionPrev = 0, TiempoEjecucionPrev = 0;
    QString UnidadTiempo, OperacionCronometrada, OperacionPERT;
    int CodigoCliente = 0;
    QString NumerosLoteReservados;
};

struct TMDProduccion::TParteLeida
{
    TClaveParte Clave;
    int NumeroOrden = 0, NumeroSecuencia = 0;
    QString CodigoProceso, CodigoComponente;
    int NumeroOperacion = 0;
    double CantidadTerminada = 0, CantidadDefectuosas = 0, CantidadRecuperable = 0;
    double TiempoPreparacion = 0, TiempoEjecucion = 0;
    QString GradoAvance, PiezasContables;
    int NumeroInformeInspeccion = 0, CodigoIncidencia = 0;
    QDateTime FechaFinal, HoraFinal;
    int NumeroMovimientoEntrada = 0, NumeroMovimientoDefect = 0;
    QString NumeroMovimientoSalida;
    QString ModoTrabajo; // of the part's process centre
    bool ConBono = true; // a voucher of the part is there
    bool UltimaOperacion = false; // of its component in the order
    // The component, operation and time taken from the operation are still to be written to the
    // part's row: the material list's update carries them when nothing reads the row before it.
    bool OperacionPendiente = false;
    std::optional<TOperacionParte> Operacion;
};

struct TMDProduccion::TEstadoPosteo
{
    QString Almacen;
    // Production parameters and stock switches, read once for the whole chain.
    bool Revalorar = false, MantenerStockEntradasComp = false, SinDtoMateriales = false;
    int OperarioPorDefecto = 0;
    // The costing switches, when the parameters' row was there to read (else each unit cost
    // reads them, making the row as it does).
    std::optional<TParametrosCoste> Costes;
    // Entries at the article's standard price; without the parameters' row, at the unit cost.
    bool Standard() const { return Costes && Costes->Standard; }
    // The bonus parameters' activities (no control, chargeable stop, non-chargeable stop); none
    // without their row.
    std::optional<std::array<double, 3>> Actividades;
    bool Lotes = false, Versiones = false;
    // The successor flag of the part being posted.
    bool Siguiente = false;
    // The unit cost the part's entries were priced at, by sequence, while its re-valuation
    // would work out the same again: only the entries and their balances were written since.
    QHash<int, TImporte> CostesEntradas;
};

// The movement numbers a part lists in NumeroMovimientoSalida (one a line).
QList<int> MovimientosListados(const QString& Lista);
