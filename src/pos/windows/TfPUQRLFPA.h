#pragma once
// The sales listing by payment method: the sections "VENTAS", "COBROS", "PAGOS" and "RETIRADA DE
// EFECTIVO", each by group ("Agente:", or "Forma Pago:" for sales by payment method) with the
// group's and the section's totals, and the summary of the four totals. Made for one run on the
// banded-listing frame, A4 portrait.

#include "core/dialogs/ListadoBandas.h"
#include "pos/ListadoVentasFormaPago.h"

#include <memory>

class TDatosConsulta;
class TSqlConnection;

class TfPUQRLFPA
{
public:
    TfPUQRLFPA(const SeleccionListadoVentas& Seleccion, const TOpcionesListadoBandas& Salida);
    ~TfPUQRLFPA();

    // Fills the rows under the progress window; clears PrintReport when the run failed (a
    // grouping whose list is no list of whole numbers among the reasons), was stopped with Esc or
    // found nothing ("No existen datos para listar").
    void QuickReportBeforePrint(TSqlConnection& Conexion, bool& PrintReport);
    int Ejecutar();

    const QVector<TFilaListadoVentas>& Filas() const { return FFilas; }
    double TotalVentas = 0, TotalCobros = 0, TotalPagos = 0, TotalRetiradaEfectivo = 0;
    qint64 Sentencias() const { return FSentencias; }

    static QString EtiquetaTipo(int Tipo);
    static QString EtiquetaTotalTipo(int Tipo);

private:
    SeleccionListadoVentas FSeleccion;
    TOpcionesListadoBandas FSalida;
    std::unique_ptr<TListadoBandas> FMarco;
    QVector<TFilaListadoVentas> FFilas;
    qint64 FSentencias = 0;
    std::unique_ptr<TDatosConsulta> FDatos;
    QVector<TEtiquetaInforme*> FTotales;

    void CargarDatos();
    void ConstruirBandas();
};
