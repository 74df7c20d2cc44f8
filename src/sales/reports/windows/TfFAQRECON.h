#pragma once
// The delivery-note consumption statistics: under each customer's (or article's) header, one
// line per article (or customer) with its quantity and amount, and as asked its delivery note
// and date and its sale price; "Consumo Parcial" under each group and "Consumo Total" at the
// end; with "Imprimir Sólo Totales" only those. On the banded-listing frame, portrait. Created
// for one run and freed after it.

#include "core/dialogs/ListadoBandas.h"
#include "sales/reports/ConsumoAlbaranes.h"

#include <memory>

class TDatosConsulta;
class TSqlConnection;

class TfFAQRECON
{
public:
    TfFAQRECON(const TSeleccionConsumoAlbaranes& Seleccion, const TOpcionesListadoBandas& Salida);
    ~TfFAQRECON();

    // Gathers the rows under the progress window (Esc stops it); with none, after an error or
    // once cancelled, clears PrintReport.
    void QuickReportBeforePrint(TSqlConnection& Conexion, bool& PrintReport);
    int Ejecutar();

    const QVector<TFilaConsumoAlbaranes>& Filas() const { return FFilas; }

private:
    TSeleccionConsumoAlbaranes FSeleccion;
    TListadoBandas FMarco;
    QVector<TFilaConsumoAlbaranes> FFilas;
    std::unique_ptr<TDatosConsulta> Temporal;
    void ConstruirBandas();
    // The value of the row's group key (the customer, the name written on the note, or the
    // article).
    QString ClaveGrupo(const TFilaConsumoAlbaranes& Fila) const;
};
