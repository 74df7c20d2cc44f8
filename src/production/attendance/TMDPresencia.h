#pragma once
// The time-and-attendance data module: the attendance parameters (PARAPRES), the terminals'
// readings (LECTURA) and the clocking diary (MARCAJE), the schedule of an operator or a calendar
// on a date, the schedule data of a day, the re-stamping of a clocking pair, and hours between
// two moments by calendar and by clockings. It reads the rows each call needs in a constant
// number of statements and hands them to the time engine (MotorPresencia.h); results are
// values. It works on the data session's company database, inside the caller's transaction, and
// runs without windows. The clocking terminals on the workstation's serial line are addressed
// through this module too (poll, acknowledge, time, date, cards), for the process that polls
// them and stores their readings; no window calls those operations.

#include "production/attendance/MotorContadores.h"
#include "production/attendance/MotorDiaOperario.h"
#include "production/attendance/MotorIncidencias.h"
#include "production/attendance/MotorPresencia.h"
#include "production/attendance/ParametrosPresencia.h"
#include "production/attendance/ProtocoloTerminales.h"
#include "platform/devices/TSerial.h"
#include "production/core/ServicioPresencia.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTime>
#include <QVariant>
#include <functional>

class TXOQDatabase;
class TSqlConnection;
class TMDProduccion;
struct TSqlResult;

// The program creates one at each company start (registered as "TMDPresencia"); callers reach
// it with MDPresencia().
class TMDPresencia : public QObject
{
    Q_OBJECT
public:
    explicit TMDPresencia(TXOQDatabase* Database, QObject* Owner = nullptr);
    // A run still open is abandoned: its accumulators are rolled back and dropped; the terminal
    // line is closed (MDPresenciaDestroy).
    ~TMDPresencia() override;
    void MDPresenciaDestroy();

    TXOQDatabase* Database() const { return m_db; }
    TSqlConnection& Conexion() const;

    // Reads the parameters; the terminal line stays closed until a terminal operation opens it.
    void ModuloDatosCreate();
    // Reads PARAPRES again (its first row; empty values without one). False when it cannot be
    // read: the values in use stay.
    bool LeerParametros();
    const TParametrosPresencia& Parametros() const { return m_parametros; }

    // ---- State ----
    // The terminal line has been configured and opened.
    bool ControlComunicacionesConfigurado = false;
    // The reading window of the transfer in progress.
    QDate FechaInicio, FechaFinal;
    // The statistical calculation of hours has been prepared.
    bool CalculoInicializado = false;

    // ---- Companion module ----
    // Whether an operation is handed to the companion (its name in the redirect list, which is
    // empty in this system).
    static bool MetodoExtImplementado(const QString& Metodo);

    // ---- Conversions ----
    static double HorasDecimales(const QDateTime& Hora) { return ::HorasDecimales(Hora); }
    static QDateTime DecimalAHora(double Horas) { return ::DecimalAHora(Horas); }

    // ---- Schedules and calendars ----
    // The schedule of the operator on the date for the clockings from HoraPrimerMarcaje to
    // HoraUltimoMarcaje (both 00:00: none); 0 when none.
    int CalculaNumeroHorario(int CodigoOperario, const QDate& Fecha, const QTime& HoraPrimerMarcaje,
                             const QTime& HoraUltimoMarcaje);
    int CalculaNumeroHorarioCalendario(int CodigoCalendario, const QDate& Fecha, const QTime& HoraPrimerMarcaje,
                                       const QTime& HoraUltimoMarcaje);
    // The theoretical hours of the day's schedule (own calendar first); 0 when none.
    double HorasPorTurno(int CodigoOperario, const QDate& Fecha);
    double HorasPorTurnoCalendario(int CodigoCalendario, const QDate& Fecha);
    // The schedule stamped on the operator's first entry, exit or incidence of the day that has
    // an existing one: a day without clockings has none.
    void CalcularDatosHorario(int CodigoOperario, const QDate& Fecha, TDatosHorario& Datos);
    // Stamps the clocking and the entry it closes with the schedule of their span, both or
    // neither. False (after its notice, for a failed write) when nothing was stamped.
    bool ReasignarHorarios(int NumeroMarcaje);

    // ---- Time by calendar ----
    double CalculaTiempoSegunCalendario(int CodigoOperario, const QDate& FechaInicio, const QTime& HoraInicio,
                                        const QDate& FechaFinal, const QTime& HoraFinal);
    double CalculaTiempoCalendario(int CodigoCalendario, const QDate& FechaInicio, const QTime& HoraInicio,
                                   const QDate& FechaFinal, const QTime& HoraFinal);
    // Hours of the schedule's break within the worked span; 0 when it lies only partly inside.
    static double TiempoParada(const QTime& HoraInicioParada, const QTime& HoraFinalParada,
                               const QString& TipoTurno, const QTime& HoraEntrada, const QTime& HoraSalida);

    // ---- Time by clockings ----
    double CalculaTiempoSegunMarcajes(int CodigoOperario, const QDate& FechaInicio, const QTime& HoraInicio,
                                      const QDate& FechaFinal, const QTime& HoraFinal);
    double AplicarToleranciaEntrada(int NumeroHorario, const QTime& HoraEntrada, double ToleranciaHorarioEntrada);
    static double AplicarMultiplo(double Horas, double Multiplo, double Direccion)
    {
        return ::AplicarMultiplo(Horas, Multiplo, Direccion);
    }

    // ---- Incidences ----
    // The hours incidence CodigoIncidencia accounts for in the operator's clockings from
    // DesdeFecha to HastaFecha: its stops plus its absences, each rounded up to the multiple.
    double CalculaHorasIncidencia(int CodigoOperario, const QDate& DesdeFecha, const QDate& HastaFecha,
                                  int CodigoIncidencia, double MultiploIncidencias);
    static double RedondearHoras(const QString& Modo, double Valor, double Cuanto)
    {
        return ::RedondearHoras(Modo, Valor, Cuanto);
    }
    // A clocking time rounded to the hour quantum by the parameters' mode for its kind.
    double RedondearEntrada(double Horas) const;
    double RedondearSalida(double Horas) const;
    double RedondearIncidencia(double Horas) const;

    // ---- The operator's day and the statistical run ----
    // Presence, imputed, activity, shift and overtime hours of the operator's day, its schedule
    // data and its incidence list (ListaIncidencias() gives the "code;hours;kind" lines). The
    // day's incidences move the run's accumulators on; without a run, or for an operator the
    // run left out, a code's hours used in the year are counted from 1 January.
    TDiaOperario CalculaHorasOperario(int CodigoOperario, const QDate& Fecha, double ToleranciaHorarioEntrada,
                                      double MultiploHorasExtra, double MultiploHorasActividad,
                                      double MultiploHorasIncidencia);
    // A line of the incidence list completed from INCIDENC.
    struct TIncidenciaLista {
        int CodigoIncidencia = 0;
        QString Descripcion = QStringLiteral("Incidencia NO Definida");
        bool Imputable = true;
        QString TipoIncidencia = QStringLiteral("Ausencia");
        double Horas = 0, HorasMaximo = 0;
    };
    TIncidenciaLista DesencadenaListaIncidencias(const QString& TextoIncidencia);
    // Prepares the accumulators of a run over the operators DesdeCodigoOperario to
    // HastaCodigoOperario from FechaInicial on (dropping a previous run's first): each code's
    // hours from 1 January to the day before. False (nothing prepared) when they cannot be made.
    bool InicializarCalculoEstadistico(int DesdeCodigoOperario, int HastaCodigoOperario, const QDate& FechaInicial,
                                       double MultiploIncidencias);
    // Commits the run's work on the general database and drops the accumulators; never fails.
    // The run keeps one transaction open there from its initialisation to here, so that its
    // days do not commit one by one; a run never finalised is rolled back when the module goes.
    void FinalizarCalculoEstadistico();
    // The physical name of the run's accumulators table; empty without a run.
    const QString& TablaTemporalIncidencias() const { return m_temporalIncidencias; }

    // ---- Counters ----
    // Calculates the operator's day into the counter array (made 1000 long when shorter, its
    // first 1000 cleared) and lists the counters of Opcion: empty, the parameters' list; "TODOS",
    // every counter. One line per counter: its short label, ": ", its value with two decimals.
    QString VerListaContadores(int CodigoOperario, const QDate& Fecha, const QString& Opcion,
                               TArrayContadores& ArrayContadores);
    // Adds the bands' presence to their blocks' counters and evaluates the calculated counters,
    // then the conditional ones, in code order, on the schedule Horario (0: the day's).
    void CalculaContadores(int CodigoOperario, const QDate& Fecha, int Horario, TArrayContadores& ArrayContadores);
    // Hours the operator was present in the band DesdeHora..HastaHora ("hh:mm") of Fecha.
    double HorasPresencia(const QString& DesdeHora, const QString& HastaHora, int CodigoOperario, const QDate& Fecha);
    // The bands' absence hours are not calculated: always 0.
    static double HorasAusencia(const QString&, const QString&, int, const QDate&) { return 0; }
    static double ProcesarExpresion(const QString& Expresion, const TArrayContadores& ArrayContadores)
    {
        return ::ProcesarExpresion(Expresion, ArrayContadores);
    }
    static bool EvaluarExpresion(const QString& Expresion, const TArrayContadores& ArrayContadores)
    {
        return ::EvaluarExpresion(Expresion, ArrayContadores);
    }

    // ---- Clocking terminals ----
    // The line of the terminals: framed messages from character 0 to ETX with one character
    // after it; what comes is read by LeerMarcaje alone.
    TSerial Serial1;
    // Applies the parameters' line settings (read again) to the port and opens it;
    // ControlComunicacionesConfigurado tells whether it is open. A port that does not open is
    // reported by the port's error and by the notice of the parameters' port.
    void ConfigurarControlComunicaciones();
    // Polls the terminal and returns what it sent, frame and check included, neither checked
    // nor acknowledged (the caller does both); empty when nothing came or the line does not open.
    // Gathering ends after three passes that read nothing.
    QString LeerMarcaje(int NumeroTerminal);
    // Acknowledges a clocking on the line as it is (it does not open it).
    void EnviarReconocimiento(bool Bueno);
    static bool EsReconocimiento(const QString& Mensaje);
    // Set the terminals' time or date, opening the line first when needed (and then
    // giving the terminals a second). The command is written in every case; false only when the
    // line could not be opened.
    bool PonerEnHora(const QDateTime& HoraOrigen);
    bool PonerEnFecha(const QDateTime& FechaOrigen);
    void AlmacenarTarjeta(qint64 NumeroTarjeta);
    QString CalcularLCR(const QString& Mensaje) const;
    // Whether the number is in the parameters' TerminalesInactivos.
    bool EsTerminalInactivo(int NumeroTerminal) const;
    // Closes the line; true when it is closed.
    bool DesconectarPuerto();
    // The port's error event: its code and the system's text for it, as a notice.
    void Serial1Error(TSerial* Sender);
    QString DireccionTerminal(int Numero) const;
    QString ComponerTrama(const QString& Texto) const;
    // How the terminal operations wait (milliseconds): without processing window messages, so
    // that nothing else runs on the line in the middle of an operation. One operation at a
    // time: a call made while another runs on the line is refused with a notice.
    std::function<void(int)> EsperaTerminales;

    // ---- Transfers of readings and clockings ----
    // The production module that posts the work parts made from clockings (the open company's
    // when null).
    TMDProduccion* Produccion = nullptr;
    // Turns the pending readings of an operator (0: every operator) into the clocking diary:
    // presence readings of the window into entry and exit pairs with their schedule, work
    // readings into start and end pairs, incidence readings into incidence rows. A reading
    // whose order, unit or incidence does not exist gets a note and stays pending, as does a
    // start whose end has not come yet. An operator's presence pairing is saved whole, and each
    // work pair or incidence with the marking of its readings, so that a run stopped anywhere
    // never transfers a reading twice.
    void TraspasarMarcajes(int CodigoOperario);
    // Pairs the operator's pending presence readings from DesdeFecha to HastaFecha (an odd last
    // one waits for the next run): rows, schedules and marks whole or not at all. False when
    // nothing was saved.
    bool TraspasaLecturasOperario(int CodigoOperario, const QDate& DesdeFecha, const QDate& HastaFecha);
    // Whether LECTURA holds a reading of the operator and kind within DepurarMarcajes seconds of
    // the moment (across midnight too); false when the parameter is below 1.
    bool HayCopiaMarcaje(int CodigoOperario, const QDate& Fecha, const QTime& Hora, const QString& TipoMarcaje);
    static bool OperarioPresente(int, const QDate&, const QTime&) { return true; }
    // Turns a start and an end clocking into work parts of the manufacturing order, each posted
    // to the order (one clocking: the operation's default start part), and marks the clockings
    // (without a start, the end is deleted). Everything in one transaction, joining the
    // caller's; a failure rolls back and raises EAbortParte "¡Parte no registrado!. Motivo: ".
    void TraspasarMarcajeAProduccion(int NumeroMarcajeInicio, int NumeroMarcajeFinal, const QString& Parametros);
    // Turns the start and end of a stop into a bonus voucher and marks both clockings, all or
    // nothing (the failure told).
    void TraspasarMarcajeAPrimas(int NumeroMarcajeInicio, int NumeroMarcajeFinal);
    // Turns a start and an end clocking into a work part of the work order (without a start,
    // of "Tiempo" hours at the end's moment, the end then deleted), all or nothing.
    void TraspasarMarcajeAFabricacion(int NumeroMarcajeInicio, int NumeroMarcajeFinal, const QString& Parametros);

private:
    TDialectoTerminal Dialecto() const { return DialectoTerminal(m_parametros.TipoTerminal); }
    // The line's fixed settings, its error event and the workstation's devices.
    void ConfigurarSerial();
    void Configurar();
    // Opens the line when it is not (then the terminals get a second); whether it is open.
    bool PrepararLinea();
    // Takes the line for one operation; false (after the notice) while another has it.
    bool TomarLinea();
    bool m_lineaOcupada = false;

    bool LeerIncidencias(TIncidenciasDefinidas& Codigos);
    bool CrearTemporalIncidencias();
    // The run's transaction on the general database, opened when it is not (false: refused).
    bool TransaccionCalculo();
    // Ends the run: its transaction committed (Confirmar) or rolled back, the table dropped.
    void CerrarCalculo(bool Confirmar);
    // The operator's accumulators of the run (none without a run).
    bool LeerAcumulados(int CodigoOperario, TAcumuladosOperario& Acumulados);
    // The rules of the incidence walk from the parameters and (unless told not to) the schedules.
    bool ReglasIncidencia(double Multiplo, TReglasIncidencia& Reglas, bool ConHorarios = true);
    // The operator's clockings with their incidence codes, in date, time and number order.
    bool LeerMarcajesIncidencia(int CodigoOperario, const QDate& Desde, const QDate& Hasta,
                                QList<TMarcajeIncidencia>& Marcajes);
    // The schedules (all of HORARIO, one statement).
    bool LeerHorarios(THorarios& Horarios);
    // The operator's own and calendar days from Desde to Hasta, and whether it exists (one
    // statement).
    bool LeerCalendarioOperario(int CodigoOperario, const QDate& Desde, const QDate& Hasta,
                                TCalendarioPeriodo& Calendario);
    bool LeerCalendario(int CodigoCalendario, const QDate& Desde, const QDate& Hasta, TCalendarioPeriodo& Calendario);
    // The schedules, the operator's (or calendar's) days from Desde to Hasta + 1 (a night span
    // may take the next day's schedule) and the parameters that bear on them.
    bool Contexto(int Codigo, bool PorCalendario, const QDate& Desde, const QDate& Hasta, TContextoPresencia& c);
    // The operator's clockings from Desde to Hasta in date, time and number order.
    bool LeerMarcajes(int CodigoOperario, const QDate& Desde, const QDate& Hasta, QList<TMarcajePresencia>& Marcajes);

    // A reading as the transfer reads it.
    struct TLectura {
        int Numero = 0, CodigoOperario = 0;
        QDateTime Fecha, Hora;
        QString TipoMarcaje;
        QVariant CodigoIncidencia, NumeroOrden, NumeroSecuencia, CodigoProceso, UnidadInterna;
        QVariant PiezasBuenas, PiezasDefectuosas, PiezasRecuperables, GradoAvance;
    };
    // The operator's (0: every operator's) pending readings in operator, date, time and number
    // order.
    bool LeerLecturasPendientes(int CodigoOperario, QList<TLectura>& Lecturas);
    // The work and incidence readings of one operator, Lecturas[Desde..Hasta), each pair or
    // incidence with the marks of its readings a savepoint of the open transaction.
    void TraspasarLecturasTrabajo(const QList<TLectura>& Lecturas, qsizetype Desde, qsizetype Hasta);
    // Why the reading's order, operation, unit or incidence is refused (empty: it exists).
    QString MotivoLecturaRechazada(const TLectura& Lectura);
    // The diary row of a reading, numbered, in the open transaction; its failure, or ok.
    TSqlResult GrabarMarcajeLectura(const TLectura& Lectura, const QString& Tipo, const QVariant& NumeroHorario,
                                    qint64& Siguiente);
    bool MarcarLecturas(const QList<int>& Numeros);
    TMDProduccion* ModuloProduccion() const;

    TXOQDatabase* m_db;
    TParametrosPresencia m_parametros;
    QString m_temporalIncidencias;
    QPointer<TXOQDatabase> m_general;
    // Whether the run opened the general database's transaction (false: it joined a caller's).
    bool m_transaccionPropia = false;
    // What a run reads once: the schedules, the incidence codes and, written through to the
    // accumulators table, each operator's accumulators.
    struct TCalculoEstadistico {
        THorarios Horarios;
        TIncidenciasDefinidas Codigos;
        QHash<int, TAcumuladosOperario> Acumulados;
    } m_calculo;
};

// The attendance module of the open company; null before a company is open.
TMDPresencia* MDPresencia();
