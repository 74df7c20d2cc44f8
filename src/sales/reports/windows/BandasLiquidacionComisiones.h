#pragma once
// What the three commission settlement reports share: the rows gathered under the progress
// window (Esc stops them; an error is told; no rows print nothing, with no message), the bands
// (the agent's group with its name, the detail, "Total Agente : " and "Total Listado : " with
// the sums of the base and the amounts), the detail's customer and document shown on a
// document's first row only, and the settlement of the listed bills once the listing was
// produced and not cancelled.

#include "core/dialogs/ListadoBandas.h"
#include "core/dialogs/TfListadoSeleccion.h"
#include "platform/db/dataset/DataSet.h"
#include "sales/reports/LiquidacionComisiones.h"
#include "sales/reports/windows/ControlesListadosVentas.h"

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

// What the two invoice commission windows (TfFACTLCOM, TfFACTLCOE) share: the ranges of
// invoice, customer, invoice date and agent, the window's own ranges and the operation dates,
// built, checked and read by the same code; and the run that lists, then settles the listed
// bills when asked.
class TfListadoComisionesFacturas : public TfListadoSeleccion
{
public:
    TEdit *DesdeFactura = nullptr, *HastaFactura = nullptr;
    TEdit *DesdeCliente = nullptr, *HastaCliente = nullptr;
    TEdit *DesdeFechaFactura = nullptr, *HastaFechaFactura = nullptr;
    TEdit *DesdeAgente = nullptr, *HastaAgente = nullptr;
    TEdit *DesdeFechaOperacion = nullptr, *HastaFechaOperacion = nullptr;
    // What the last run marked and printed (for its callers' checks).
    int EfectosMarcados = 0, PaginasPDF = 0;

protected:
    TfListadoComisionesFacturas(QWidget* parent, const QString& Nombre, const QString& Titulo,
                                TMDFacturacion* Facturacion);
    // The ranges' rows, Propios before the operation dates.
    void CrearRangos(const TRangosListadoVentas& Propios = {});
    bool DatosCorrectos() override;
    // The shared ranges into a selection, its invoice and invoice-date bounds named by the
    // caller.
    template <class TSeleccion>
    void LeerRangos(TSeleccion& S, qint64& DesdeNumero, qint64& HastaNumero, QDate& DesdeFecha,
                    QDate& HastaFecha) const
    {
        S.DesdeAgente = EnteroListadoVentas(DesdeAgente);
        S.HastaAgente = EnteroListadoVentas(HastaAgente);
        DesdeNumero = EnteroListadoVentas(DesdeFactura);
        HastaNumero = EnteroListadoVentas(HastaFactura);
        S.DesdeCliente = EnteroListadoVentas(DesdeCliente);
        S.HastaCliente = EnteroListadoVentas(HastaCliente);
        DesdeFecha = FechaListadoVentas(DesdeFechaFactura);
        HastaFecha = FechaListadoVentas(HastaFechaFactura);
        S.DesdeFechaOperacion = FechaListadoVentas(DesdeFechaOperacion);
        S.HastaFechaOperacion = FechaListadoVentas(HastaFechaOperacion);
    }
    // The report TInforme on the selection: its rows kept in Filas, then, unless printing was
    // called off, printed and the listed bills settled when S asks it.
    template <class TInforme, class TSeleccion, class TFila>
    void ListarYLiquidar(const TSeleccion& S, QVector<TFila>& Filas)
    {
        Filas.clear();
        EfectosMarcados = PaginasPDF = 0;
        if (!m_facturacion)
            return;
        TInforme informe(S, SalidaListadoVentas(*this, false));
        bool imprimir = true;
        informe.QuickReportBeforePrint(*m_facturacion, imprimir);
        if (!imprimir)
            return;
        Filas = informe.Filas();
        PaginasPDF = informe.Ejecutar();
        EfectosMarcados =
            LiquidarEfectosListados(*m_facturacion, S.MarcarEfectosLiquidados, informe.Efectos());
    }

    TMDFacturacion* m_facturacion = nullptr;

private:
    TRangosListadoVentas m_rangos;
};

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

// The invoice and delivery-note reports (TfFAQRLCOM, TfFAQRLCOA) are one report told apart by
// their title, their gathering and their document's fields. Created for one run.
class TInformeComisionesDocumentos
{
public:
    using TReunir = bool (*)(TMDFacturacion&, const TSeleccionComisiones&,
                             TLiquidacion<TLineaComision>&, QString&, const std::function<bool()>&);
    ~TInformeComisionesDocumentos();

    // Gathers the rows (Esc stops it); with none, or after a cancel or an error, clears
    // PrintReport. Writes nothing.
    void QuickReportBeforePrint(TMDFacturacion& Facturacion, bool& PrintReport);
    int Ejecutar();

    const QVector<TLineaComision>& Filas() const { return FLiquidacion.Lineas; }
    const QVector<TEfectoLiquidable>& Efectos() const { return FLiquidacion.Efectos; }
    TListadoBandas& Marco() { return FMarco; }

protected:
    // Titulo heads the pages, Progreso the progress window.
    TInformeComisionesDocumentos(const TSeleccionComisiones& Seleccion,
                                 const TOpcionesListadoBandas& Salida, const QString& Titulo,
                                 const QString& Progreso, TReunir Reunir,
                                 const TDocumentoComisiones& Documento);

private:
    TSeleccionComisiones FSeleccion;
    TListadoBandas FMarco;
    QString FProgreso;
    TReunir FReunir;
    TDocumentoComisiones FDocumento;
    TLiquidacion<TLineaComision> FLiquidacion;
    std::unique_ptr<TDatosConsulta> Temporal;
};
