#pragma once
// The production data module: the production parameters (PARAPROD), the status and progress of
// the operations of manufacturing orders, order numbers, launched quantities and order
// warehouses, activity and time standards, routing and structure questions, process-centre
// timetables and the serial-number range of a new order. It works on the data session's company
// database, on the caller's connection and inside the transaction the caller has open; it keeps
// no state between calls and runs without windows.

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

class TXOQDatabase;
class TSqlConnection;
class TMDAlmacen;

// The program creates one at each company start (registered as "TMDProduccion"); callers reach
// it with MDProduccion().
class TMDProduccion : public QObject
{
    Q_OBJECT
public:
    explicit TMDProduccion(TXOQDatabase* Database, QObject* Owner = nullptr);

    TXOQDatabase* Database() const { return m_db; }
    TSqlConnection& Conexion() const;
    // The stock service asked for pending receipts and the stock parameters (the program's
    // when null).
    TMDAlmacen* Almacen = nullptr;

    // ---- Companion module ----
    // Whether an operation is handed to the companion module (its name in the redirect list,
    // which is empty in this system).
    static bool EsMetodoRedirigido(const QString& Metodo);

    // ---- Parameters ----
    // A column of the production parameters (the row with the highest IdRegistro; row 1 is
    // written with its defaults, ParametrosProduccion.h, the first time they are read), read
    // afresh at each call so that another user's change counts; null, with Ok false, when they
    // cannot be read.
    QVariant Parametro(const QString& Campo, bool* Ok = nullptr);

    // ---- What production asks of quality (RespuestasCalidad.h) ----
    // Whether manufacturing orders generate inspection reports.
    bool GeneraInformesInspeccionOF();
    // Whether this supplier's article may skip its next inspection under the plan.
    bool InspeccionExenta(int CodigoProveedor, const QString& CodigoArticulo, const QString& CodigoGama);
    // Whether an inspection report counts the operation's pieces.
    bool OperacionConInspeccionContable(int NumeroOrden, int NumeroSecuencia);

    // ---- Status of operations ----
    // The highest progress grade of the operation's work parts; "0" for order 0 or no part.
    QString GradoAvanceOperacion(int NumeroOrden, int NumeroSecuencia);
    // The figures of an operation from its work parts, one element per name of Campos
    // (separated by ";", ending at the first empty name), in the order asked: quantities
    // ("CantidadTerminada", "CantidadDefectuosas", "CantidadRecuperable", each also with
    // "Parte" appended) of the parts whose pieces count, times and costs ("TiempoPreparacion",
    // "TiempoEjecucion", "TiempoOperario", "CostePreparacion", "CosteEjecucion",
    // "CosteOperario") of every part, "GradoAvance" (text), "FechaFinalizacion" (the date of the
    // latest part) and "CantidadPendienteRecibir" (what purchase lines serving the operation
    // still have to bring). A name it does not know leaves its place empty (null); the list
    // ends at the last known name, and has one empty element for order 0, no names or no known
    // name. Sequence 0 is the final operation of the order's own article; a valid Fecha counts
    // only the parts dated up to it. A failed read leaves the places empty.
    QVariantList SituacionOperacionVar(int NumeroOrden, int NumeroSecuencia, const QString& Campos,
                                       const QDateTime& Fecha = {});
    // The figures of the previous operation of the same component, with no date limit; none
    // for order 0, a missing operation or a first one.
    std::optional<QVariantList> SituacionOperacionAnteriorVar(int NumeroOrden, int NumeroSecuencia,
                                                              const QString& Campos);
    // The figures of the first later operation of the same component with a part past grade
    // "0", else of the order's final operation; none for order 0 or a missing operation.
    std::optional<QVariantList> SituacionOperacionSiguienteVar(int NumeroOrden, int NumeroSecuencia,
                                                               const QString& Campos,
                                                               const QDateTime& Fecha = {});
    // Whether no operation of the same component has a lower (higher) sequence; a sequence that
    // does not exist is both; false for order 0.
    bool EsPrimeraOperacion(int NumeroOrden, int NumeroSecuencia);
    bool EsUltimaOperacion(int NumeroOrden, int NumeroSecuencia);

    // ---- Order numbers, launched quantity, order warehouse, serial numbers ----
    // The highest order number plus one (1 for none); -1 when the orders cannot be read.
    qint64 SiguienteNumeroOF();
    // The number of a new order: by series when the parameter Series is "SI" (the numbering
    // service's range rule: NumeroDigitos outside 4..9 number with 9 digits), else the next
    // plain number. -1 when the series does not exist or its range is full. Nothing is
    // reserved: the writer retries on a duplicate key.
    qint64 NuevoNumeroOF(qint64 CodigoSerie);
    // Changes the order's launched quantity and scales its operations' quantities alike, both or
    // neither, in the caller's transaction (its own when none is open). False, with nothing
    // changed, when the new or the current quantity is 0 or less or a write fails.
    bool ModificarCantidadLanzada(int NumeroOrden, double Cantidad);
    // The warehouse of the order's stock movements: empty without warehouse control, else the
    // order's own, or the stock parameters' production warehouse when it has none.
    QString CodigoAlmacenOF(int NumeroOrden);
    // The serial numbers proposed for a new order of the article: after the last number given
    // to its latest order that has one, as many as the whole part of Cantidad, both written
    // with the digits of that last number (8 without one) and joined by "-". Empty when the
    // whole part of Cantidad is below 1.
    QString SiguienteRangoNumerosSeriePorOF(const QString& CodigoArticulo, double Cantidad);

    // ---- Activity and time standards ----
    // The operation code's standard at its maximum activity, 2 decimals; 0 for an unknown code
    // or figures that give no number.
    double TiempoMaximoOperacion(const QString& CodigoOperacion);
    // The activity (a whole percentage) the maximum-activity standard represents against the
    // code's planned execution time; 0 when that time is 0.
    double ActividadMaximaCosto(const QString& CodigoOperacion);
    // A time worked at Actividad converted to the standard activity, 4 decimals; unchanged for
    // activity 0.
    double GetTiempoSegunActividad(double Tiempo, double Actividad);
    // The centre's activity: "S/Calendario" its calendar's of that day, "S/Centro" its own, any
    // other text the number it holds; 100 when that gives 0 or nothing.
    double GetActividadCentro(const QString& CodigoProceso, const QString& CfgActividad,
                              const QDate& Fecha = {});

    // ---- Routing and structure questions ----
    // The route to launch an article on: empty (the standard route) for an empty article, when
    // only the standard route is used or the article has one; else its first route by code.
    QString CodigoRutaPorDefecto(const QString& CodigoArticulo);
    // The component's version in the order (the order's own for its article); empty for order
    // 0, a missing order or without version control.
    QString VersionComponenteOF(int NumeroOrden, const QString& CodigoComponente);
    bool EsPieza(const QString& CodigoArticulo, const QString& CodigoRuta, const QString& CodigoComponente,
                 const QString& CodigoRutaComponente);
    // Whether the route has a component; whether the article is a component of a route of
    // that code.
    bool TieneExplosion(const QString& CodigoArticulo, const QString& CodigoRuta);
    bool TieneImplosion(const QString& CodigoArticulo, const QString& CodigoRuta);
    // Whether the route, or the route of a sub-assembly below it at any depth, is
    // "Discontinuada". A route that does not exist counts as in force; a sub-assembly without
    // its route ends its branch; a structure that contains itself is walked once.
    bool ExistenDiscontinuidadesEnRuta(const QString& CodigoArticulo, const QString& CodigoRuta);

    // ---- Process-centre timetables ----
    // The centre's timetable of the day: its own calendar day, else its calendar's; the
    // centre "Exterior" the calendar of external work (parameter CodigoCalendarioPExternos).
    // 0 when none.
    int NumeroHorarioProceso(const QString& CodigoProceso, const QDate& Fecha);
    // Whether the centre has a calendar day for the date (its own or its calendar's).
    bool HayCalendarioProceso(const QString& CodigoProceso, const QDate& Fecha);

private:
    TXOQDatabase* m_db;
    TMDAlmacen* AlmacenActivo() const;
    double ActividadStandard();
    // The calendar a centre works by; none for a missing centre or calendar.
    std::optional<int> CalendarioCentro(const QString& CodigoProceso, bool& Exterior);
};

TMDProduccion* MDProduccion();
