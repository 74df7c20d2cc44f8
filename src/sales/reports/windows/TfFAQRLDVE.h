#pragma once
// The sales journal: one block per invoice (number, date, name, tax id, total, up to six tax
// rows, withholding, amount payable, origin) and the totals, landscape, on the banded-listing
// frame. Created for one run and freed after it.

#include "core/dialogs/ListadoBandas.h"
#include "sales/reports/DiarioVentas.h"

#include <memory>

class TDatosConsulta;
class TSqlConnection;

class TfFAQRLDVE
{
public:
    // The rows a block has room for.
    static constexpr int kFilasIVA = 6;
    // The height of one tax row (mm): a block is that times its rows.
    static constexpr double kAltoFilaIVA = 4;

    TfFAQRLDVE(const TSeleccionDiarioVentas& Seleccion, const TOpcionesListadoBandas& Salida);
    ~TfFAQRLDVE();

    // Reads the invoices and lays the blocks out; with none tells "No existen datos para
    // listar" and clears PrintReport.
    void QuickReportBeforePrint(TSqlConnection& Conexion, bool& PrintReport);
    int Ejecutar();

    const QVector<TLineaDiarioVentas>& Lineas() const { return FLineas; }
    TListadoBandas& Marco() { return FMarco; }

private:
    TSeleccionDiarioVentas FSeleccion;
    TListadoBandas FMarco;
    QVector<TFacturaDiarioVentas> FFacturas;
    QVector<TLineaDiarioVentas> FLineas;
    std::unique_ptr<TDatosConsulta> FDatos;
    TImporte TotalTotalFactura, TotalBaseImponible, TotalCuota, TotalTotalAPagar,
        TotalImporteRetencionIRPF;
    TBandaInforme* FDetalle = nullptr;
    QVector<TEtiquetaInforme*> FTotales;
    void CargarDatos();
    void ConstruirBandas();
    // The block's height follows its tax rows.
    void DetailBeforePrint(TBandaInforme& Banda, bool& PrintBand);
    void BandaTotalesBeforePrint(TBandaInforme& Banda, bool& PrintBand);
};
