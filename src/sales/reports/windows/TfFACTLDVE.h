#pragma once
// "Listado del Diario de Ventas": the ranges of invoice, customer, invoice date, date of last
// operation, agent and account manager, the analysis groups, the origins, the options and the
// valuation of the sales journal; its run prints the journal (TfFAQRLDVE) and then, unless the
// listing was cancelled, the summary of bases (TfFAQRLDV2).

#include "core/dialogs/TfListadoSeleccion.h"
#include "sales/reports/DiarioVentas.h"

class QRadioButton;
class TMDFacturacion;

class TfFACTLDVE : public TfListadoSeleccion
{
    Q_OBJECT
public:
    explicit TfFACTLDVE(QWidget* parent = nullptr, TMDFacturacion* Facturacion = nullptr);
    ~TfFACTLDVE() override;

    TEdit *DesdeFactura = nullptr, *HastaFactura = nullptr;
    TEdit *DesdeCliente = nullptr, *HastaCliente = nullptr;
    TEdit *DesdeFechaFactura = nullptr, *HastaFechaFactura = nullptr;
    TEdit *DesdeFechaOperacion = nullptr, *HastaFechaOperacion = nullptr;
    TEdit *DesdeAgente = nullptr, *HastaAgente = nullptr;
    TEdit *DesdeResponsableCuenta = nullptr, *HastaResponsableCuenta = nullptr;
    TButton* pbRangoGruposAnalisis = nullptr;
    TCheckBox *ListarFacturasNacionales = nullptr, *ListarFacturasIntracomunitarias = nullptr,
              *ListarFacturasIntracomunitariasSP = nullptr,
              *ListarFacturasExtracomunitarias = nullptr, *ListarFacturasInversionSP = nullptr,
              *ListarFacturasPlazaExenta = nullptr, *ListarFacturasExtracomunitariasSP = nullptr,
              *ListarFacturasREGE = nullptr;
    TCheckBox *ListarDetalle = nullptr, *ListarResumen = nullptr, *ListarAnticipos = nullptr,
              *ListarAnuladas = nullptr, *ExcluirNoComputables = nullptr;
    QRadioButton *EnMonedaBase = nullptr, *EnMonedaOriginal = nullptr;
    // The analysis-group ranges last chosen with pbRangoGruposAnalisis.
    QString GruposAnalisisSeleccionados;
    // The forced output of the summary (empty: that of the journal).
    QString ImpresoraIncondicionalResumen;

    // What the last run printed (for its callers' checks).
    QVector<TLineaDiarioVentas> LineasDiario;
    QVector<TFilaResumenBases> FilasResumen;
    // The reports the last run made, in order ("TfFAQRLDVE", "TfFAQRLDV2").
    QStringList InformesCreados;
    int PaginasPDF = 0;

    Q_INVOKABLE void pbRangoGruposAnalisisClick(QObject* Sender = nullptr);
    TSeleccionDiarioVentas Seleccion() const;

protected:
    bool DatosCorrectos() override;
    void Listar() override;

private:
    TMDFacturacion* m_facturacion = nullptr;
    void ListarDiario(const TSeleccionDiarioVentas& S);
    void ListarResumenBases(const TSeleccionDiarioVentas& S);
};
