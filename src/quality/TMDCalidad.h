#pragma once
// The quality data module: the quality parameters (PARACALI) other areas read before they
// generate inspection or non-conformity reports, and the questions purchasing, production,
// delivery notes and the quality windows ask: a supplier's quality index and category, the
// pending inspections of a manufactured lot, skip-lot exemptions, the calibration dates of
// gauges and the counted-piece inspections of an order operation. It keeps no state between
// calls, works on the company database it is given and writes only EQUIPO; what it asks of the
// user goes through the data layer's hooks, so it runs without windows.

#include <QDateTime>
#include <QObject>
#include <QString>

#include <array>

class TXOQDatabase;
class TSqlConnection;

// The one row of PARACALI as the program acts on it.
struct TParametrosCalidad {
    QString GenerarInformesNC, GenerarInfInspPedidoC, GenerarInfInspRecepcion, GenerarInfInspOF;
    // The lowest quality index of the categories "A", "B", "C" and "D", in that order.
    std::array<double, 4> NivelCategoriaProveedor{};
    QDateTime DesdeFechaEvalProveedor, FechaOficialEvalProveedor;
    QString ModoBusquedaCertificados, NotificarEquiposACalibrar;
};

// The program creates one at each company start (registered as "TMDCalidad"); callers reach it
// with MDCalidad().
class TMDCalidad : public QObject
{
    Q_OBJECT
public:
    explicit TMDCalidad(TXOQDatabase* Database, QObject* Owner = nullptr);

    TXOQDatabase* Database() const { return m_db; }
    TSqlConnection& Conexion() const;

    // Reads the parameters once, writing PARACALI's row 1 when the table has none.
    void ModuloDatosCreate();

    // ---- Parameters ----
    // The parameters' row (row 1, with "NO" in every switch, is written the first time they
    // are read); the empty record, with Ok false, when they cannot be read.
    TParametrosCalidad Parametros(bool* Ok = nullptr) const;
    // The first category of "A", "B", "C", "D" whose level is at most the index; "?" when none.
    static QString CategoriaDeIndice(double IQS, const std::array<double, 4>& Niveles);

    // ---- Supplier rating ----
    // The quality index of the supplier's receipts dated in the period, from the demerit points
    // of their inspection reports: each report of a receipt line with a positive quantity (a
    // line without one counts 0 points) when the receipt has line reports, else each report of
    // the whole receipt, else each such line at 0 points. Points count from 0 to 100, and 0
    // weighs as 1: IQS = 101 - weighted points / reports, between 1 and 100; -1 with nothing
    // counted. Answers the category of IQS under the parameters' levels ("?" under none).
    QString CategoriaProveedor(qint32 CodigoProveedor, const QDateTime& DesdeFecha,
                               const QDateTime& HastaFecha, double& IQS) const;

    // ---- Manufactured lots ----
    // Whether an order that put the lot of the article into stock ("EOF" movements) has an
    // inspection report of one of its operations still "Pendiente". False for an empty article
    // or lot (without showing progress) and when the question cannot be asked.
    bool TieneInspeccionesPendientes(const QString& CodigoArticulo, const QString& NumeroLote) const;

    // ---- Skip-lot ----
    // Whether the next inspection of the supplier's article under the plan may be skipped: with
    // C the clean finished reports since the newest defective one (plus the plan's initial
    // inspections while none was defective), the last level whose minimum is below C decides:
    // one lot in FrecuenciaInspeccion is inspected, the one where (C + 1) is a multiple of it.
    // False without a plan, without a level that applies, and under a level of frequency 0 or
    // below (a level that names no frequency inspects every lot).
    bool EsInspeccionExenta(qint32 CodigoProveedor, const QString& CodigoArticulo,
                            const QString& CodigoGama) const;

    // ---- Gauges ----
    // The date of the gauge's latest calibration; the empty date (FechaVacia) when it has none
    // or it cannot be read.
    QDateTime FechaUltimaCalibracion(const QString& CodigoEquipo) const;
    // Sets the gauge's next calibration date: its latest calibration moved forward by its
    // interval in calendar months (31 January + 1 month: the last day of February); without a
    // calibration the user is asked for the date until it is valid or left empty. Nothing
    // changes for a gauge that does not exist, whose date is locked (FechaProxCalBloqueada
    // "SI"), or when the answer is empty (always while silent). True when EQUIPO was written.
    bool AjustaFechaProximaCalibracion(const QString& CodigoEquipo) const;
    // The gauges in use (no withdrawal date) whose notice period (DiasAntelacion days before
    // the next calibration) has begun by the date, earliest next date first: one line each
    // (CR LF between lines) with the next date, the code and the description joined by "|".
    QString GetEquiposSinCalibrar(const QDateTime& DesdeFecha) const;

    // ---- Counted pieces ----
    // Whether the operation of the order has an inspection report with counted pieces, or a
    // control plan (OORDEN.CodigoGama, one code a line) that counts pieces. False for order or
    // sequence 0.
    bool HayInspeccionConPiezasContables(qint32 NumeroOrden, qint32 NumeroSecuencia) const;

private:
    TXOQDatabase* m_db;
};

// The module of the running company; null before it is created.
TMDCalidad* MDCalidad();
