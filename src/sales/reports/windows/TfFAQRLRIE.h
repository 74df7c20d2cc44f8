#pragma once
// The customer risk listing: per customer its limit, its current risk and the margin left, with
// the totals of the risks and of the margins, on the banded-listing frame. Created for one run
// and freed after it.

#include "core/dialogs/ListadoBandas.h"
#include "sales/reports/RiesgosClientes.h"

#include <memory>

class TDatosConsulta;
class TMDFacturacion;

class TfFAQRLRIE
{
public:
    TfFAQRLRIE(const TSeleccionRiesgosClientes& Seleccion, const TOpcionesListadoBandas& Salida);
    ~TfFAQRLRIE();

    // Fills the rows; with none (or when they cannot be read, told) clears PrintReport.
    void QuickReportBeforePrint(TMDFacturacion& Facturacion, bool& PrintReport);
    int Ejecutar();

    const QVector<TFilaRiesgoCliente>& Filas() const { return FFilas; }

private:
    TSeleccionRiesgosClientes FSeleccion;
    TListadoBandas FMarco;
    QVector<TFilaRiesgoCliente> FFilas;
    std::unique_ptr<TDatosConsulta> Temporal;
    void ConstruirBandas();
};
