#pragma once
// The operations of manufacturing orders in progress, as the enquiry shows them: each operation
// (and, on request, each of its alternatives) with its planned figures, what its work parts
// report (counted pieces, times, the highest progress degree), the deviations and the quantity
// still pending. The selection is typed state turned into one bound statement; the parts' sums
// come from one grouped read of the selected orders' parts joined to the operations.

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

class TMDProduccion;
class TModuloDatos;
class TSqlConnection;

// The order, component and process-centre ranges of the preselection.
struct TRangosOperacionesCurso
{
    qint64 DesdeOrden = 0, HastaOrden = 999999999;
    QString DesdeComponente, HastaComponente = QString(30, QLatin1Char('z'));
    QString DesdeProceso, HastaProceso = QString(8, QLatin1Char('z'));

    // The preselection's text: three lines (order, component, centre), each
    // "from|to|lowest|highest". Nothing when it does not read as such (an order that is no
    // integer among them).
    static std::optional<TRangosOperacionesCurso> Leer(const QString& Lista);
    QString Texto() const;
};

struct TSeleccionOperacionesCurso
{
    bool Abiertas = true, Cerradas = false;
    // Degrees 0, 1, 2 and 3 shown.
    bool Grado[4] = {true, true, true, true};
    bool Alternativas = false;
    // "Ver C.Pendiente/Ver Desviación" down: the pending quantity is the planned less the finished.
    bool VerDesviacion = false;
    TRangosOperacionesCurso Rangos;
    // The analysis-group ranges of the component article (empty: no restriction).
    QString GruposAnalisis;
};

struct TSentenciaOperacionesCurso
{
    QString Sql;
    QVariantList Valores;
    bool Vacia = false; // the selection can hold no row (no situation or no degree shown)
};

class TOperacionesEnCurso
{
public:
    // Modulo turns the analysis groups into their joins (none without it).
    TOperacionesEnCurso(TSqlConnection& Conexion, TModuloDatos* Modulo = nullptr);

    // The working set's columns read, in their order.
    static const QStringList& Campos();
    TSentenciaOperacionesCurso Sentencia(const TSeleccionOperacionesCurso& Seleccion) const;
    // The rows by order, sequence and line, with their calculated columns; Ok false when the
    // statement failed.
    QList<QVariantMap> Leer(const TSeleccionOperacionesCurso& Seleccion, bool* Ok = nullptr) const;
    // The calculated columns of a row (TieneOpAlt, TiempoEjecucionReal, the deviations and the
    // pending quantity).
    static void Calcular(QVariantMap& Fila, bool VerDesviacion);

    // Starts (degree 1) or finishes the row's operation with a default work part of today and
    // now, after its questions; the operator asked (0 for an external operation). False when
    // nothing was written.
    bool CambiarEstadoOperacion(TMDProduccion& Produccion, const QVariantMap& Fila, bool Finalizar);

private:
    TSqlConnection& m_conexion;
    TModuloDatos* m_modulo;
};
