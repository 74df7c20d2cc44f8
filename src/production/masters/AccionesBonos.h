#pragma once
// The special actions on bonus vouchers over a range of operators and dates:
// - the automatic insertion of stops: the periods of an operator's schedule that no activity
//   of the clocking diary covers (after the entry until the first start, after the end of an
//   activity until the next start or the exit) are written as a pair of clockings "Inicio
//   Parada" / "Final Parada" with the chosen stop code, and with the attendance parameter
//   TraspasoMarcajesAuto "SI" turned into a work part at once; each pair and its transfer one
//   transaction. The schedule comes from the attendance interface; without it nothing runs.
// - the grouping of the vouchers of one operation: for each operator and order operation the
//   vouchers of the operator's execution parts are merged into the earliest one (whole period,
//   summed pieces and time); each group one transaction, a failed group warned and left whole.

#include "production/core/ServicioPresencia.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

#include <functional>

class TXOQDatabase;

// A clocking of the diary as the stops read it.
struct TMarcajeParada
{
    int Numero = 0;
    QDate Fecha;
    QTime Hora;
    QString TipoMarcaje;
    int NumeroHorario = 0;
};

// A stop found: the schedule number of the clocking that closes the gap, start and end.
struct TParada
{
    int NumeroHorario = 0;
    QDate FechaInicio;
    QTime HoraInicio;
    QDate FechaFinal;
    QTime HoraFinal;
    bool operator==(const TParada& o) const
    {
        return NumeroHorario == o.NumeroHorario && FechaInicio == o.FechaInicio && HoraInicio == o.HoraInicio &&
               FechaFinal == o.FechaFinal && HoraFinal == o.HoraFinal;
    }
};

// The stops of one operator's day: the clockings in chronological order and the day's schedule.
QList<TParada> CalcularParadas(const QList<TMarcajeParada>& Marcajes, const TDatosHorario& Horario);

struct TRangoAcciones
{
    QString DesdeOperario, HastaOperario, DesdeFecha, HastaFecha;
    int CodigoParada = 0;
};

class TAccionesBonos
{
public:
    explicit TAccionesBonos(TXOQDatabase* Database) : m_db(Database) {}

    // Progress texts (the window's status bar).
    std::function<void(const QString&)> MostrarEstado;

    // The ranges and the stop code, each wrong one warned.
    static bool ValidacionDatos(const TRangoAcciones& Rango);
    // Whether the stops can be computed (an attendance service gives the schedules).
    static bool HayPresencia();

    // Inserts the stops of the range; the number of stops written, -1 when the checks failed.
    int InsertarParadasAutomaticas(const TRangoAcciones& Rango);
    // Writes the stops of an operator (each pair and its transfer one transaction); how many
    // were written.
    int GrabarParadas(int CodigoOperario, const QList<TParada>& Paradas, int CodigoParada);
    // The clockings of an operator's day (and the next one for a night shift) in date, time
    // and number order.
    QList<TMarcajeParada> LeerMarcajes(int CodigoOperario, const QDate& Dia, bool Nocturno);

    // Groups the vouchers of the range; false when the checks or the reading failed.
    bool AgruparBonosOperacion(const TRangoAcciones& Rango);

private:
    void Estado(const QString& Texto)
    {
        if (MostrarEstado)
            MostrarEstado(Texto);
    }
    bool AgruparGrupo(int Operario, int Orden, int Secuencia);

    TXOQDatabase* m_db;
};
