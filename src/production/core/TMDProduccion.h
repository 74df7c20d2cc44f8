#pragma once
// The production data module: the production parameters (PARAPROD), the status and progress of
// the operations of manufacturing orders, order numbers, launched quantities and order
// warehouses, activity and time standards, routing and structure questions, process-centre
// timetables and the serial-number range of a new order. It works on the data session's company
// database, on the caller's connection and inside the transaction the caller has open; it keeps
// no state between calls and runs without windows.

#include "platform/base/Importe.h"
#include "platform/db/dataset/DatabaseError.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <optional>
#include <utility>

// The situation of an order and of its rows while work on them is open.
namespace SituacionesProduccion
{
inline const QString kAbierta = QStringLiteral("Abierta");
}

class TXOQDatabase;
class TSqlConnection;
class TMDAlmacen;
struct TEnlaceInspeccion;
struct TInformeInspeccionLeido;
struct TSqlResult;

// The silent abort of a posting, with the reason the caller shows or passes on.
class EAbortParte : public EAbort
{
public:
    explicit EAbortParte(const QString& Motivo) : m_motivo(Motivo) {}
    const QString& Motivo() const { return m_motivo; }

private:
    QString m_motivo;
};

// The per-piece figures of a unit cost.
struct TDesgloseCoste
{
    TImporte TrabajosInternos, TrabajosExternos, Materiales;
};

// The unit cost of one operation with its buckets.
struct TCosteUnitarioOperacion
{
    TDesgloseCoste Desglose;
    TImporte Unitario;
    // Whether a material part of the order consumes the operation's component: that part's
    // value is its movement's, which the component's own entries re-value.
    bool ConsumeComponente = false;
};

// The costing switches of the production parameters a real unit cost is worked out with.
struct TParametrosCoste
{
    bool Standard = false, ConDesperdicio = false, Global = false;
};

// The theoretical and real cost of an order (or of one of its components), bucket by bucket.
struct TCostesOF
{
    TImporte TeoricoPreparacion, RealPreparacion, TeoricoEjecucion, RealEjecucion, TeoricoExterior, RealExterior,
        TeoricoMateriales, RealMateriales, TeoricoDefectuosas, RealDefectuosas, TeoricoDesperdicio, RealDesperdicio,
        TeoricoDirecto, RealDirecto, TeoricoOperario, RealOperario;
};

// One material a work part consumes: what the proposal dialog shows as a line.
struct TLineaMaterial
{
    QString CodigoArticulo, Descripcion, Tipo;
    double Cantidad = 0, Precio = 0;
    QString Version, NumeroLote;
    QDate FechaCaducidad;
    bool operator==(const TLineaMaterial&) const = default;
};

// The key of a work part.
struct TClaveParte
{
    int CodigoOperario = 0;
    QDateTime Fecha, Hora;
    int NumeroParte = 0;
    QVariantList Valores() const { return {CodigoOperario, Fecha, Hora, NumeroParte}; }
};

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
    // The stock service it works with.
    TMDAlmacen* AlmacenActivo() const;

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
    // Several columns of that row in one read, in the order asked (nulls, with Ok false, when
    // they cannot be read).
    QVariantList Parametros(const QStringList& Campos, bool* Ok = nullptr);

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

    // ---- Unit cost and order costing ----
    // The planned unit cost of the operation (every operation of its component up to it costed
    // for its quantity, and their materials at average price); 0 for order 0 or no operation.
    TImporte CalculaPrecioCosteUnitarioDesglosadoTeorico(int NumeroOrden, int NumeroSecuencia,
                                                         TDesgloseCoste& Desglose);
    TImporte CalculaPrecioCosteUnitarioTeorico(int NumeroOrden, int NumeroSecuencia);
    // The real unit cost of the operation from the work and material parts of its component's
    // operations up to it, dated up to Fecha (invalid: no limit).
    TImporte CalculaPrecioCosteUnitarioDesglosado(int NumeroOrden, int NumeroSecuencia, TDesgloseCoste& Desglose,
                                                  const QDateTime& Fecha = {});
    TImporte CalculaPrecioCosteUnitario(int NumeroOrden, int NumeroSecuencia, const QDateTime& Fecha = {});
    // The same unit costs, real or planned, of several operations (order, sequence) at once: the
    // rows of all their orders are read in a fixed number of statements and each operation is
    // costed from them by the same rule as one alone. Parametros: the costing switches when the
    // caller has read them (else they are read).
    QHash<std::pair<int, int>, TCosteUnitarioOperacion> CalculaPreciosCosteUnitario(
        const QList<std::pair<int, int>>& Operaciones, const QDateTime& Fecha = {},
        const std::optional<TParametrosCoste>& Parametros = std::nullopt);
    // The costing switches as the production parameters hold them now.
    TParametrosCoste ParametrosCoste();
    static TParametrosCoste ParametrosCosteDe(const QVariant& TipoCalculoCostes, const QVariant& IncluirDesperdicio,
                                              const QVariant& CalculoGlobal);
    QHash<std::pair<int, int>, TCosteUnitarioOperacion>
    CalculaPreciosCosteUnitarioTeorico(const QList<std::pair<int, int>>& Operaciones);
    // The order's costs (of the component when one is given) up to Fecha (invalid: no limit).
    TCostesOF CalculaCostesOF(int NumeroOrden, const QString& CodigoComponente = {}, const QDateTime& Fecha = {});
    // Re-prices the order's finished and defective entries of the component at the unit cost of
    // their sequence (or the standard price) and rebuilds the balances from the earliest one.
    // True when all were re-priced (or for order 0). Sabidos: unit costs of sequences of the
    // order already worked out on what the entries are priced from, by sequence; Parametros as
    // for the unit cost.
    bool RecalculaEntradas(int NumeroOrden, const QString& CodigoComponente, const QHash<int, TImporte>& Sabidos = {},
                           const std::optional<TParametrosCoste>& Parametros = std::nullopt);
    // The same for every component with entries posted at or after the moment.
    bool RecalculaEntradasPosteriores(int NumeroOrden, const QDateTime& Fecha, const QDateTime& Hora);

    // ---- Posting and unposting of work parts ----
    // Posts the work part inside the caller's transaction (none is begun): completion from its
    // operation, the bonus voucher, the materials, the finished and defective entries, the
    // re-valuation and the successor part of a "Sig:3" operation. A part already posted is
    // posted afresh (its voucher and material movements replaced). True, or EAbortParte with the
    // reason; the caller rolls back.
    bool ActualizarParte(int CodigoOperario, const QDateTime& Fecha, const QDateTime& Hora, int NumeroParte = 0);
    // Undoes a posting: voucher, entries, materials, and the successor parts it created
    // (deleted). False after the warning (none while the data module deletes many records).
    bool DesactualizarParte(int CodigoOperario, const QDateTime& Fecha, const QDateTime& Hora, int NumeroParte = 0);
    // Moves the counting of the operation's pieces between its work parts and an inspection
    // report: each part that still counts as the report says it should not is unposted, flipped
    // and posted again, alone under a savepoint; one that fails is left as it was and reported.
    void AjustaPiezasContablesPartes(int NumeroOrden, int NumeroSecuencia);
    // Finished quantity of a component (empty: the order's article) up to a date; 0 without
    // operations.
    double CantidadRealizada(int NumeroOrden, const QString& CodigoComponente, const QDateTime& Fecha = {});

    // ---- Default work parts and PERT conditions ----
    // Writes and posts a part that starts ("Iniciar Operacion") or finishes ("Finalizar
    // Operacion", "Finalizar Operacion con Datos Standard": the planned figures still missing)
    // the operation, numbered after the highest part (the next number while another workstation
    // holds one), the part and its posting whole or not at all, in the caller's transaction (its
    // own when none is open). True when posted, or with nothing to do (an operation already
    // started, or missing); false after the warning. Generada receives the part's key.
    bool GenerarPartePorDefecto(int CodigoOperario, int NumeroOrden, int NumeroSecuencia, const QDateTime& FechaInicio,
                                const QDateTime& HoraInicio, const QDateTime& FechaFinal, const QDateTime& HoraFinal,
                                const QString& Modo, TClaveParte* Generada = nullptr);
    // Whether the operation's PERT conditions are met, each unmet one warned (prefixed with
    // order "/" sequence ": " under "InformarOFSecuencia"); a condition on an operation number
    // the component does not have ends the check.
    bool ValidacionPERTOK(int NumeroOrden, int NumeroSecuencia, const QString& Opciones = {});

    // ---- Closing and reopening orders ----
    // Closes the order whole or not at all, in the caller's transaction (its own when none is
    // open): its unfinished operations finished with default parts, the order, its operations
    // and components "Cerrada", the closing date (0: the latest part's, today without parts) and,
    // under "Imputar Costes Directos", the direct-cost entry. "Sin Preguntar" asks nothing about
    // an unfinished last operation. True when closed, already closed or declined; false after
    // the warning, or for a missing order.
    bool CerrarOrden(int NumeroOrden, int CodigoOperario, const QDateTime& FechaFinalizacion, const QString& Modo);
    // Opens a closed order again and removes its direct-cost entries, whole or not at all. True
    // when reopened or with nothing to reopen; false after the warning.
    bool ReabrirOrden(int NumeroOrden);
    // Finishes every unfinished operation of the order with a default part (Modo passed on),
    // the deepest components first, each component's operations in ascending sequence, all or
    // none. True when all were finished.
    bool CerrarOperaciones(int NumeroOrden, int CodigoOperario, const QDateTime& FechaParte, const QString& Modo);
    // Re-values the entries of every manufactured component of the order (not its article's
    // bought materials); one that fails is warned and the others go on.
    void RecalcularCosteOrden(int NumeroOrden);

    // ---- Work in progress and component optimisation ----
    // The value at the date of the pieces each operation making the article finished and the
    // next one has not taken ("Situacion", "NumerosOF", "IncluirDefectuosas", "TipoValoracion"
    // options as Name=Value lines).
    double GetInventarioPCArticulo(const QString& CodigoArticulo, const QDateTime& FechaInventario,
                                   const QString& Opciones = {});
    // Covers the sub-assemblies the listed orders make with their available stock: their
    // operations' quantities drop by what is covered and their reserved quantities rise by what
    // is taken, the availability read once and spent in list and tree order. An operation row
    // that cannot be saved is warned and passed over; with Fallido (a caller whose document
    // stands whole or not at all) it stops the optimisation instead, Fallido set, leaving the
    // caller's transaction to roll everything back.
    void OptimizarComponentesOF(const QString& ListaOrdenes,
                                const QString& ComposicionDisponible = QStringLiteral("Stock + Pte.Fabricar - Res.Fabricar"),
                                bool MostrarMensajeProgreso = false, bool* Fallido = nullptr);

    // ---- Inspection reports ----
    // Creates the reports of a document link (InformesInspeccion.h) under the mode's keywords:
    // one report with its lines for each plan that applies, each whole or not at all, in the
    // caller's transaction (its own when none is open). The last report's number; 0 for none.
    // Fallido tells whether a report that applied could not be written (the others stand).
    int GenerarInformeInspeccion(const QString& NumeroDocumento, const QString& Modo, bool* Fallido = nullptr);
    // The same for several links in turn, under one run that reads their shared data once
    // (order headers, plans, the next report number): the last report's number.
    int GenerarInformesInspeccion(const QStringList& Documentos, const QString& Modo, bool* Fallido = nullptr);
    // The report's state from its lines: "Pendiente" while one is, else "Retenido" when one is,
    // else "Terminado"; a purchase-order report stays "Pendiente". False when the report is
    // missing or the state could not be stored (after the warning); true for report 0.
    bool AsignaEstadoInspeccion(int NumeroInforme);
    // Gives every "Pendiente" or "Retenido" line of the report the state; when one took it and
    // the state is "Aceptado" the report is posted; then its state is derived again.
    void CumplimentaInspeccion(int NumeroInforme, const QString& Estado);
    // Posts a finished report: a purchase-order report moves to the receipt line that received
    // it, an operation's report posts a work part with the inspected quantities, and the
    // operator and grade are stored. The operator is asked when the report has none; an empty
    // answer or a silent run leaves the report unposted. False when nothing was posted.
    bool ActualizaInspeccion(int NumeroInforme);
    // Unposts and deletes the work parts an operation's report posted, for the report's
    // operator and date or the previous ones ("CodigoOperario=" and "Fecha=" lines).
    void DesactualizaInspeccion(int NumeroInforme, const QString& DatosAnteriores);
    // Deletes the reports of a document with their lines: its own and those of its lines or
    // operations (document + "/"); false when a deletion failed (nothing deleted).
    bool EliminarInformeInspeccion(const QString& NumeroDocumento);
    // The non-conformity reports of an inspection ("II:" + its number): one for each of its
    // defective ("Inutilidad"), retained ("Retenida") and recoverable ("Recuperable") quantities
    // that is not 0, all or none. False when none was recorded.
    bool GenerarInformeNoConformidad(const QString& NumeroDocumento);
    // Moves the quantity a receipt line's report accepted from the quality warehouse to the
    // exit warehouse by an "ST"/"ET" pair numbered as the report (line 0, remarks "II:" + the
    // report), replacing the report's earlier pair; 0 only removes it. Nothing for a link
    // without a line or a line that did not enter the quality warehouse. False, after the
    // warning, when the pair could not be written (neither is left).
    bool TraspasaMaterialInspeccionado(int NumeroInforme, const QString& NumeroDocumento, double Cantidad);
    // Removes the report's pair of the article (never an ordinary transfer numbered alike).
    bool EliminaTraspasosMaterialInspeccionado(int NumeroInforme, const QString& CodigoArticulo);
    // The proposal dialog of hand-entered materials (the data module's list editor when
    // unset): the definition text and the lines as text; the lines confirmed.
    std::function<QString(const QString& Parametros, const QString& Lineas)> EditorMateriales;
    // The lines of a material list as the list editor shows them ("|"-separated fields, numbers
    // and dates in the program's Spanish format) and back.
    static QString TextoListaMateriales(const QList<TLineaMaterial>& Lineas);
    static QList<TLineaMaterial> LeerListaMateriales(const QString& Texto);

private:
    // The operations of the order's component tree by levels (see TMDProduccionCierre.cpp).
    QList<std::pair<int, QString>> OperacionesArbolOF(int NumeroOrden, bool SoloConHijos);
    // The direct-cost entry of a closing; Orden: the columns CerrarOrden read.
    bool EntradaCostesDirectos(int NumeroOrden, const QList<QVariant>& Orden, QString& Motivo);
    // Lowers the component's operations in the order by the covered quantity and reserves what
    // was taken, each row under its own savepoint (warned and passed over when refused); with
    // Todo, in the caller's transaction alone: false at the first row read or saved in vain.
    bool CubrirOperacionesComponente(int NumeroOrden, const QString& CodigoComponente, double Cubierto, double Usado,
                                     bool Todo);
    int CumplimentarInformesDocumento(const QString& NumeroDocumento);
    // The article and the customer or supplier an inspection's non-conformities name.
    std::pair<QString, int> ArticuloYCuentaInspeccion(const TEnlaceInspeccion& Enlace);
    int OperarioInspeccion();
    bool MoverInspeccionARecepcion(TInformeInspeccionLeido& Informe, const TEnlaceInspeccion& Enlace);
    bool ParteInspeccion(const TInformeInspeccionLeido& Informe, const TEnlaceInspeccion& Enlace, int Operario,
                         QString& Grado);
    bool RecepcionInspeccionada(const TInformeInspeccionLeido& Informe, const TEnlaceInspeccion& Enlace);
    bool CorregirMovimientoInspeccion(int NumeroMovimiento, const QVariant& Cantidad);
    struct TEstadoPosteo;
    struct TParteLeida;
    // Leida: the part as just read, when the caller has it.
    void RegistrarParte(TEstadoPosteo& Estado, const TClaveParte& Clave, const TParteLeida* Leida = nullptr);
    // The part; with Parametros, the production and bonus parameters read with it into them.
    TParteLeida LeerParte(const TClaveParte& Clave, TEstadoPosteo* Parametros = nullptr);
    static void LeerParametrosPosteo(TEstadoPosteo& Estado, const QVector<QVariant>& Fila, int Desde);
    void EscribirOperacionParte(TParteLeida& Parte, const QString& Columnas = {}, const QVariantList& Valores = {},
                                const QString& Mensaje = {});
    void GenerarBonoParte(const TEstadoPosteo& Estado, const TParteLeida& Parte);
    void QuitarMaterialesListados(TParteLeida& Parte);
    void ConsumirMateriales(TEstadoPosteo& Estado, TParteLeida& Parte);
    QList<TLineaMaterial> ProponerMateriales(TEstadoPosteo& Estado, const TParteLeida& Parte,
                                             const TSqlResult& Componentes, bool Manuales);
    void RegistrarMaterialesParte(TEstadoPosteo& Estado, TParteLeida& Parte, const QList<TLineaMaterial>& Lineas,
                                  const std::optional<qint64>& UltimaLinea = std::nullopt,
                                  const QHash<QString, QString>& Comportamientos = {});
    void EntradasParte(TEstadoPosteo& Estado, const TParteLeida& Parte);
    TImporte CosteEntradas(TEstadoPosteo& Estado, const TParteLeida& Parte);
    void Revalorar(const TEstadoPosteo& Estado, const TParteLeida& Parte);
    void ParteSiguiente(TEstadoPosteo& Estado, const TParteLeida& Parte);
    bool RecalculaEntradasSalvo(int NumeroOrden, const QDateTime& Fecha, const QDateTime& Hora,
                                const QString& YaRecalculado,
                                const std::optional<TParametrosCoste>& Parametros = std::nullopt);
    // RecalculaEntradas with the other components RecalculaEntradasSalvo would re-price for the
    // moment read in the same statement (nothing the re-pricing writes is read for them), handed
    // back in their order; none when the re-pricing failed.
    std::optional<QStringList> RecalculaEntradasConPosteriores(int NumeroOrden, const QString& CodigoComponente,
                                                               const QHash<int, TImporte>& Sabidos,
                                                               const std::optional<TParametrosCoste>& Parametros,
                                                               const QDateTime& Fecha, const QDateTime& Hora);
    // RecalculaEntradas on the rows of the order's entries of the component, in ledger order.
    bool RecalculaEntradasLeidas(int NumeroOrden, const QString& CodigoComponente, const QHash<int, TImporte>& Sabidos,
                                 const std::optional<TParametrosCoste>& Parametros,
                                 const QList<QVector<QVariant>>& Entradas);
    // RecalculaEntradas for each component in turn but YaRecalculado.
    bool RecalculaComponentes(int NumeroOrden, const QStringList& Componentes, const QString& YaRecalculado,
                              const std::optional<TParametrosCoste>& Parametros);
    bool DesactualizarCadena(const TClaveParte& Primera, bool Silencioso);
    bool EliminarEntradas(const TParteLeida& Parte, int Numero, const QString& Tipo, bool Silencioso);
    void Avisar(const QString& Texto, bool Silencioso);
    // Of the movement numbers a part names, those that are still its own (of its order and
    // sequence and of one of the kinds): a number left in a column after its movement went
    // may have been given to another movement since.
    QList<int> MovimientosPropios(const TParteLeida& Parte, const QList<int>& Numeros, const QStringList& Tipos);
    // Runs a statement of a posting; a refusal aborts with Mensaje and the engine's reason.
    TSqlResult Escribir(const QString& Sql, const QVariantList& Valores, const QString& Mensaje);
    // A failure leaves the posting with the message.
    [[noreturn]] static void Abortar(const QString& Motivo) { throw EAbortParte(Motivo); }

    TXOQDatabase* m_db;
    double ActividadStandard();
    // The calendar a centre works by; none for a missing centre or calendar.
    std::optional<int> CalendarioCentro(const QString& CodigoProceso, bool& Exterior);
};

TMDProduccion* MDProduccion();
