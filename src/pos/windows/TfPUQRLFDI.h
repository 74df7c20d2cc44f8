#pragma once
// The end-of-day report: the day's rows of the cash statement (date, time, description,
// identification, kind, debit, credit, running balance), per agent under "Agente:" with the
// agent's totals when the selection separates agents, and the day's totals block ("Saldo
// Inicial:" ... "Retiradas de Efectivo:", then "Totales:"). "Sólo Totales" prints the totals
// block alone. Made for one run on the banded-listing frame, A4 portrait.

#include "core/dialogs/ListadoBandas.h"
#include "pos/FinDia.h"

#include <QVector>

#include <memory>

class TDatosConsulta;
class TSqlConnection;

class TfPUQRLFDI
{
public:
    TfPUQRLFDI(const SeleccionFinDia& Seleccion, const TOpcionesListadoBandas& Salida);
    ~TfPUQRLFDI();

    // Fills and balances the rows under the progress window; clears PrintReport when the run
    // failed, was stopped with Esc or found nothing ("No existen datos para listar").
    void QuickReportBeforePrint(TSqlConnection& Conexion, bool& PrintReport);
    int Ejecutar();

    const QVector<TFilaFinDia>& Filas() const { return FFilas; }
    const TTotalesFinDia& Totales() const { return FTotales; }
    qint64 Sentencias() const { return FSentencias; }
    TListadoBandas& Marco() { return FMarco; }

    static QString Titulo(const QDate& Fecha);

private:
    SeleccionFinDia FSeleccion;
    TListadoBandas FMarco;
    QVector<TFilaFinDia> FFilas;
    TTotalesFinDia FTotales;
    QHash<int, TTotalesFinDia> FTotalesAgente;
    int FAgenteActual = 0;
    qint64 FSentencias = 0;
    std::unique_ptr<TDatosConsulta> FDatos;
    QVector<TEtiquetaInforme*> FValoresAgente, FValoresTotales;

    void CargarDatos();
    void ConstruirBandas();
    // The totals block: the eight kinds and the summary line below a rule.
    void BloqueTotales(TBandaInforme& Banda, const QString& Resumen, QVector<TEtiquetaInforme*>& Valores);
    static void MostrarTotales(const QVector<TEtiquetaInforme*>& Valores, const TTotalesFinDia& Totales);
    bool Agrupado() const { return FSeleccion.SepararAgentes && FSeleccion.Desglosar; }
};
