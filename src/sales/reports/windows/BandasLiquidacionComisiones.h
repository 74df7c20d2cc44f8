#pragma once
// What the three commission settlement reports share: the rows gathered under the progress
// window (Esc stops them; an error is told; no rows print nothing, with no message), the bands
// (the agent's group with its name, the detail, "Total Agente : " and "Total Listado : " with
// the sums of the base and the amounts), the detail's customer and document shown on a
// document's first row only, and the settlement of the listed bills once the listing was
// produced and not cancelled.

#include "core/dialogs/ListadoBandas.h"
#include "platform/db/dataset/DataSet.h"
#include "sales/reports/LiquidacionComisiones.h"

#include <functional>
#include <memory>

class TDatosConsulta;

// A column of the detail under its title (mm); Suma: its sum goes in the group footer and the
// summary (of CampoSuma when it is given, the field shown otherwise).
struct TColumnaLiquidacionComisiones {
    const char* Campo;
    const char* Titulo;
    double X, Ancho;
    bool Importe;
    bool Suma;
    const char* CampoSuma = nullptr;
};

// Runs Reunir under the progress window "Procesando..." titled Titulo, Esc heard: false when it
// was cancelled or failed (the error told).
bool ReunirLiquidacionComisiones(
    const QString& Titulo,
    const std::function<bool(QString& Error, const std::function<bool()>& Cancelado)>& Reunir);

// The agent's header ("Agente:", CodigoAgente, NombreAgente, on a new page with SaltoPagina, as
// the summary), the detail and the two footers of sums.
void BandasLiquidacionComisiones(TListadoBandas& Marco,
                                 const QVector<TColumnaLiquidacionComisiones>& Columnas,
                                 bool SaltoPagina);

// The report's rows in a dataset: Columnas typed, Filas in key order.
std::unique_ptr<TDatosConsulta> DatosLiquidacionComisiones(const QVector<TFieldDef>& Columnas,
                                                           const QVector<TRecordValues>& Filas);

// After the listing was produced: with Marcar and no cancel, the listed bills get today's date
// as their settlement date, all or none (a failure told). The bills marked.
int LiquidarEfectosListados(TMDFacturacion& Facturacion, bool Marcar,
                            const QVector<TEfectoLiquidable>& Efectos);

// A document's customer and document columns shown on its first row only (null after it).
QVariant PrimeraFilaDocumento(bool Primera, const QVariant& Valor);

// The invoice and delivery-note reports alike: their columns (the document's number and date
// fields and the base's title named), their rows in a dataset, and the bands over them.
struct TDocumentoComisiones {
    const char* CampoNumero;
    const char* TituloNumero;
    const char* CampoFecha;
    const char* TituloImporte;
};
std::unique_ptr<TDatosConsulta> InformeComisionesDocumentos(TListadoBandas& Marco,
                                                            const TDocumentoComisiones& Documento,
                                                            const QVector<TLineaComision>& Lineas,
                                                            bool SaltoPagina);
