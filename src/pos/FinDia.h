#pragma once
// The day's cash statement: the cash movements and the tickets of one day (within ranges of
// hours, ticket numbers and agents) as debits and credits of the cash, each row with its running
// balance, overall or per agent, and the totals by kind. It reads only: its rows live in memory.
//
// The day is read in a few statements whatever its size: the movements, the tickets with their
// payment method's description, the tickets' totals (the one sales totals calculation over all
// of them at once) and the agents' names.

#include "platform/base/Importe.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QTime>
#include <QVector>

#include <functional>

class TSqlConnection;

// What the selection window hands the report.
struct SeleccionFinDia
{
    QDate Fecha;
    QTime DesdeHora = QTime(0, 0, 0), HastaHora = QTime(23, 59, 59);
    int DesdeTicket = 0, HastaTicket = 999999999;
    int DesdeAgente = 0, HastaAgente = 9999;
    bool Desglosar = true, SoloTotales = false;
    bool SepararAgentes = false, Global = true;
};

// One row of the end-of-day table (key CodigoAgente;Fecha;Hora;Linea).
struct TFilaFinDia
{
    int CodigoAgente = 0;
    QDateTime Fecha;
    QTime Hora;
    int Linea = 0;
    QString Tipo;           // up to 15 characters
    QString Descripcion;    // 40
    QString Identificacion; // 40
    QString NombreAgente;   // 40
    double ImporteDebe = 0;
    double ImporteHaber = 0;
    double Saldo = 0;
};

// The totals by kind of a block (the day's or an agent's).
struct TTotalesFinDia
{
    double SaldoInicial = 0, Ventas = 0, Cobros = 0, Anticipos = 0, Imposiciones = 0;
    double Pagos = 0, Devoluciones = 0, Retiradas = 0;

    // The row into the total of its kind; a kind outside the eight adds to none.
    void Sumar(const TFilaFinDia& Fila);
    double Debe() const { return SaldoInicial + Ventas + Cobros + Anticipos + Imposiciones; }
    double Haber() const { return Pagos + Devoluciones + Retiradas; }
    double Saldo() const { return Debe() - Haber(); }
};

class TFinDia
{
public:
    TFinDia(TSqlConnection& Conexion, const SeleccionFinDia& Seleccion);

    // Fills and balances the table: the movements first, then the tickets, then the balances.
    // Interrumpir is asked after each row and stops the run (Interrumpido() then). False with the
    // reason in Error when a statement failed.
    bool CalcularFinDia(const std::function<bool()>& Interrumpir, QString& Error);
    bool Interrumpido() const { return FInterrumpido; }
    // Where the run tells which row it is at ("Movimiento …", "Albaran …", "Actualizando Saldo
    // …"): the first row of each step, then at most every kIntervaloProgresoMs.
    void MostrarProgreso(const std::function<void(const QString&)>& Mostrar) { FMostrar = Mostrar; }
    static constexpr qint64 kIntervaloProgresoMs = 100;

    // The rows in key order.
    const QVector<TFilaFinDia>& Filas() const { return FFilas; }
    // Statements the last run sent.
    qint64 Sentencias() const { return FSentencias; }

    // Appends a row: the agent and its name by the options ("Agente NO definido" for an agent
    // with no row), the time 0 for a "Saldo", the next line number, the texts cut to their
    // columns, the amount as debit or credit by the kind.
    void AgregarLineaFinDia(int Agente, const QString& Descripcion, double Importe, const QString& Tipo,
                            const QString& Identificacion, const QTime& Hora, const QDate& Fecha);
    // The running balance of each agent's rows in key order: opening "Saldo" rows add up, a later
    // "Saldo" restates the balance.
    void CalcularSaldos();
    // The kinds whose amount comes into the cash.
    static bool EsDebe(const QString& Tipo);

private:
    bool CargarMovimientosEfectivo(QString& Error);
    bool CargarTickets(QString& Error);
    bool LeerAgentes(QString& Error);
    bool Seguir();
    bool TocaProgreso();
    bool EnRangoAgente(int Agente) const;
    bool EnRangoHora(const QTime& Hora) const;

    TSqlConnection& FConexion;
    SeleccionFinDia FSeleccion;
    std::function<bool()> FInterrumpir;
    std::function<void(const QString&)> FMostrar;
    QElapsedTimer FRelojProgreso;
    bool FInterrumpido = false;
    int NumeroLinea = 0;
    QVector<TFilaFinDia> FFilas;
    // The last row's day as the table keeps it: the rows of a run share it, and making a local
    // date-time costs a look-up of the time zone.
    QDateTime FUltimoDia;
    QHash<int, QString> FAgentes;
    qint64 FSentencias = 0;
};
