#pragma once
// The summary of bases of the sales journal: one line per origin, VAT rate and surcharge rate
// with the base, the VAT, the surcharge, their quota, the withholding and the amount payable,
// and their totals, on the banded-listing frame. Created for one run and freed after it.

#include "core/dialogs/ListadoBandas.h"
#include "sales/reports/DiarioVentas.h"

#include <memory>

class TDatosConsulta;
class TSqlConnection;

class TfFAQRLDV2
{
public:
    TfFAQRLDV2(const TSeleccionDiarioVentas& Seleccion, const TOpcionesListadoBandas& Salida);
    ~TfFAQRLDV2();

    // Reads the invoices and adds them up by key, letting the user cancel at every invoice;
    // with none tells "No existen datos para listar". PrintReport is cleared then and when the
    // listing was cancelled.
    void QuickReportBeforePrint(TSqlConnection& Conexion, bool& PrintReport);
    int Ejecutar();

    const QVector<TFilaResumenBases>& Filas() const { return FFilas; }
    TListadoBandas& Marco() { return FMarco; }

private:
    TSeleccionDiarioVentas FSeleccion;
    TListadoBandas FMarco;
    QVector<TFilaResumenBases> FFilas;
    std::unique_ptr<TDatosConsulta> Temporal;
    void ConstruirBandas();
};
