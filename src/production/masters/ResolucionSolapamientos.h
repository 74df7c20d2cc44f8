#pragma once
// The resolution of overlapping work parts: each process centre's time line is cut at every
// start and end of a part into slices; a slice's duration is shared among the order operations
// and operators active in it by their theoretical load, and an operator who ran other orders at
// the same time (here or at another centre) gets the fraction of the slice really dedicated to
// each order, the surplus or deficit handed back. The computation is a pure function over the
// parts read (instants in whole seconds); the adapter reads the parts of a range, unposts and
// deletes them and writes and posts the slices' parts, all in one transaction.
//
// Keys compare in the program's text order (the bytes of the case-folded text), never in a
// locale's collation, which orders differently from machine to machine: the 14-digit instants
// are then chronological, and at one instant "Fin" comes before "Inicio".

#include "production/core/TMDProduccion.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TXOQDatabase;
class IPosteoPartes;

// One part as the resolution reads it.
struct TParteSolapada
{
    TClaveParte Clave;
    // Seconds since an epoch: the start (moved back over a chain of parts one second apart)
    // and the end.
    qint64 Inicio = 0, Fin = 0;
    int NumeroOrden = 0, NumeroSecuencia = 0;
    QString CodigoProceso, GradoAvance, Observaciones;
    double TiempoPreparacion = 0, TiempoEjecucion = 0;
    double CantidadTerminada = 0, CantidadRecuperable = 0, CantidadDefectuosas = 0;
    double Tarifa = 0, TarifaOperario = 0;
    int NumeroMovimientoEntrada = 0, NumeroMovimientoDefect = 0;
    QString NumeroMovimientoSalida, CodigoComponente, PiezasContables;
    int NumeroOperacion = 0, NumeroInformeInspeccion = 0, CodigoTipoDefectuosas = 0;
};

// One part a slice gives: its instants, the part whose data it carries, and what it counts.
struct TParteResuelta
{
    qint64 Inicio = 0, Fin = 0;
    int NumeroOrden = 0, NumeroSecuencia = 0;
    TParteSolapada Datos; // the part read (its key, centre and copied columns)
    double CantidadTerminada = 0, CantidadRecuperable = 0, CantidadDefectuosas = 0;
    // Hours: the centre time (in TiempoPreparacion when the part read had one, else in
    // TiempoEjecucion) and the operator time.
    double TiempoPreparacion = 0, TiempoEjecucion = 0, TiempoOperario = 0;
};

// The theoretical time per piece of an order operation: its execution time, or its preparation
// time (Ejecucion false), and its unit; none when it cannot be read.
struct TTiempoTeoricoOperacion
{
    double Tiempo = 0;
    QString UnidadTiempo;
};
using TLectorTiempoTeorico = std::function<TTiempoTeoricoOperacion(int NumeroOrden, int NumeroSecuencia, bool Ejecucion)>;

struct TResolucion
{
    QList<TParteResuelta> Partes; // by centre, slice, order operation and operator
    QStringList Avisos;           // the surplus warnings
};

// The resolution of the parts (every one is replaced by the parts of its slices).
TResolucion ResolverSolapamientos(const QList<TParteSolapada>& Partes, const TLectorTiempoTeorico& TiempoTeorico);

// The unit time a load counts: the reciprocal of pieces per hour, 1 for none.
double TiempoUnitarioCarga(const TTiempoTeoricoOperacion& Tiempo);

// The share of a slice's surplus (Resto >= 0) or deficit an entry takes, from its dedication
// and its other entries' ones. A division by zero gives 1 and sets Division.
double ParticipacionResto(double Resto, double Dedicacion, const QList<double>& OtrasDedicaciones, bool* Division);

// The surplus warning of an order operation.
QString AvisoPenalizacion(int NumeroOrden, int NumeroSecuencia);

// The range the run works on.
struct TRangoSolapamientos
{
    QDate DesdeFecha, HastaFecha;
    QString DesdeProceso, HastaProceso;
    QString Excluidos; // codes separated by ","
};

// The adapter over the company database.
class TResolucionSolapamientos
{
public:
    // Posteo: the posting to use (the production module's when null).
    TResolucionSolapamientos(TXOQDatabase* Database, TMDProduccion& Produccion, IPosteoPartes* Posteo = nullptr);
    ~TResolucionSolapamientos();

    // How many seconds a new part's start moves on a taken key before the run gives up.
    static constexpr int kMaximoDesplazamientos = 60;

    // The parts of the range the run replaces, their ends written when they differ (inside the
    // caller's transaction).
    QList<TParteSolapada> CargarPartes(const TRangoSolapamientos& Rango, bool* Ok = nullptr);
    // The whole run in one transaction: loading, the resolution, the unposting and deletion of
    // the parts read and the writing and posting of the new ones. A refused unposting, a failed
    // statement or posting, or a key still taken after kMaximoDesplazamientos seconds roll it
    // all back (false). The surplus warnings are shown.
    bool Resolver(const TRangoSolapamientos& Rango);

private:
    bool Eliminar(const QList<TParteSolapada>& Partes);
    bool Crear(const QList<TParteResuelta>& Partes);

    TXOQDatabase* m_db;
    TMDProduccion& m_produccion;
    std::unique_ptr<IPosteoPartes> m_propio;
    IPosteoPartes* m_posteo;
};
