#pragma once
// The work-order data module: the work-order parameters (PARAFABR), order numbers with and
// without series, the progress grade, real dates and situation of each unit of a work order
// (commercial, external and internal), the units a control unit covers, the quantities served
// and produced for an order, its real valuation and its planned and real costs, the tree of
// orders and templates, and templates made from an order. It reads the company database on the
// caller's connection, writes only the templates (inside the caller's transaction, or its own),
// and runs without windows: the questions go through the message sink.

#include "platform/base/Importe.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>

#include "production/workorders/ArbolOrdenes.h"


class TXOQDatabase;
class TSqlConnection;

// The real figures of a commercial or external unit (or of all of an order's units of that
// kind): quantity and amount.
struct TSituacionUnidad
{
    double Cantidad = 0;
    TImporte Importe;
};

// The real figures of an internal unit from its work parts.
struct TSituacionUnidadINT
{
    double Tiempo = 0;
    TImporte Importe;
    double CantidadRealizada = 0;
    double CantidadDefectuosas = 0;
    QString GradoAvance = QStringLiteral("0");
};

// The planned and real costs of an order by unit kind.
struct TCostesOT
{
    TImporte CostePrevistoCOM, CosteRealCOM, CostePrevistoINT, CosteRealINT, CostePrevistoEXT, CosteRealEXT;
};

// The unit kinds.
enum class TTipoUnidad { COM, EXT, INT };

class TMDFabricacion : public QObject
{
    Q_OBJECT
public:
    explicit TMDFabricacion(TXOQDatabase* Database, QObject* Owner = nullptr);

    TXOQDatabase* Database() const { return m_db; }
    TSqlConnection& Conexion() const;

    // ---- Companion module ----
    // Whether an operation is handed to the companion (its name in the redirect list, which
    // nothing fills in this system).
    static bool MetodoExtImplementado(const QString& Metodo);

    // ---- Parameters ----
    // A column of the parameter row (IdRegistro 1, written with its defaults the first time the
    // parameters are read), read afresh at each call; null when it cannot be read or Campo is
    // not a column name.
    QVariant Parametro(const QString& Campo);

    // ---- Numbers ----
    // The number of a new order: with Series "SI" the next of the series' range (the numbering
    // service's rule), -1 for a series that does not exist or a full range; otherwise the highest
    // plus one. Nothing is reserved.
    qint64 NuevoNumeroOrden(qint64 CodigoSerie);

    // ---- Progress grades ("0" to "3") ----
    QString GradoAvanceUnidadCOM(int NumeroOrden, const QString& Unidad);
    QString GradoAvanceUnidadEXT(int NumeroOrden, const QString& Unidad);
    QString GradoAvanceUnidadINT(int NumeroOrden, const QString& Unidad);
    // The grades of many units of one order and kind, keyed by unit code as given; one statement
    // per window of units. A unit that does not exist answers "0".
    QHash<QString, QString> GradosAvanceUnidades(int NumeroOrden, TTipoUnidad Tipo, const QStringList& Unidades);

    // The internal non-control units after a control unit and before the next control unit of
    // the order (every later one when there is none), in the units' order.
    QStringList GetUnidadesDependientes(int NumeroOrden, const QString& UnidadControl);
    // The same for every control unit of the order at once, keyed by the control unit's code.
    QHash<QString, QStringList> DependientesUnidadesControl(int NumeroOrden);
    // Whether no non-control internal unit of the order comes before the unit; false for order 0.
    bool EsPrimeraUnidadINT(int NumeroOrden, const QString& Unidad);

    // ---- Real dates (the null date for none) ----
    QDate FechaInicioRealUnidadCOM(int NumeroOrden, const QString& Unidad);
    QDate FechaInicioRealUnidadEXT(int NumeroOrden, const QString& Unidad);
    QDate FechaInicioRealUnidadINT(int NumeroOrden, const QString& Unidad);
    QDate FechaFinalRealUnidadCOM(int NumeroOrden, const QString& Unidad);
    QDate FechaFinalRealUnidadEXT(int NumeroOrden, const QString& Unidad);
    QDate FechaFinalRealUnidadINT(int NumeroOrden, const QString& Unidad);

    // ---- Situations: an empty unit means every unit of the order; dates both inclusive, the
    // short forms from 01/01/1980 to 31/12/2100 ----
    TSituacionUnidad SituacionUnidadCOM(int NumeroOrden, const QString& Unidad);
    TSituacionUnidad SituacionUnidadCOM(int NumeroOrden, const QString& Unidad, const QDate& Desde,
                                        const QDate& Hasta);
    TSituacionUnidad SituacionUnidadEXT(int NumeroOrden, const QString& Unidad);
    TSituacionUnidad SituacionUnidadEXT(int NumeroOrden, const QString& Unidad, const QDate& Desde,
                                        const QDate& Hasta);
    TSituacionUnidadINT SituacionUnidadINT(int NumeroOrden, const QString& Unidad);
    // Opciones with "TipoOperacion=Control": the parts of the control unit's dependents.
    TSituacionUnidadINT SituacionUnidadINT(int NumeroOrden, const QString& Unidad, const QDate& Desde,
                                           const QDate& Hasta, const QString& Opciones = {});
    // The short situation of the internal unit before this one in the same order; zeros for the
    // first, a missing unit or order 0.
    TSituacionUnidadINT SituacionUnidadINTAnterior(int NumeroOrden, const QString& Unidad);

    // The end of the operator's newest work part that has one; both invalid when none.
    void UltimaFechaOperario(int CodigoOperario, QDate& Fecha, QTime& Hora);

    // ---- Quantities ----
    // What the delivery-note lines listed in the order's NumeroAlbaran delivered ("note/line"
    // lines; a line that is not two whole numbers is skipped).
    double CantidadServidaOT(int NumeroOrden);
    // The stock entries ("EOF") of the order's article, lines 0 or none.
    double CantidadFabricadaOT(int NumeroOrden);

    // ---- Valuation ----
    // Materials, external work received (times the receipt's rate when it has one) and labour.
    TImporte ValoracionRealOrden(int NumeroOrden);
    // Planned costs of all periods, real costs of the period; zeros for order 0.
    TCostesOT CalculaCostesOT(int NumeroOrden, const QDate& Desde, const QDate& Hasta);

    // ---- Trees (ArbolOrdenes.h) ----
    // The tree of the orders (templates with "EsPlantilla") of ListaOrdenes, one per line, with
    // every descendant; ListaOrdenes gets each added node's text and CR LF. "ConUd" adds the
    // units afterwards (FillTreeViewUd).
    void GetTreeViewOT(QString& ListaOrdenes, TArbolOrdenes& Arbol, const QString& Opciones);
    // The order and its descendants, depth first, each followed by "|"; empty for order 0.
    QString GetOTHijas(int NumeroOrden, const QString& Opciones = {});
    // Hangs the units of the kinds asked ("ConUdInternas", "ConUdExternas", "ConUdComerciales")
    // under the node of each listed order, replacing those it had; true when some were added.
    bool FillTreeViewUd(const QString& ListaOrdenes, TArbolOrdenes& Arbol, const QString& Opciones);
    static bool EsNodoOTConUnidades(const TArbolOrdenes& Arbol, int Nodo);
    static bool EsNodoDeUnidadesOT(const TArbolOrdenes& Arbol, int Nodo);

    // ---- Templates ----
    // Asks the code of the top template and writes one template per order of the order's tree,
    // with copies of its units, all or none. Empty when written or when nothing was asked for;
    // otherwise the reason nothing was written.
    QString CrearPlantillaDesdeOT(int NumeroOrden);

private:
    QString EscribirPlantillas(const TArbolOrdenes& Arbol, const QString& Codigo);
    TXOQDatabase* m_db;
};

// The module of the open company; null before a company is open.
TMDFabricacion* MDFabricacion();
