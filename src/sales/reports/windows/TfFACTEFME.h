#pragma once
// "Estadística de Facturación Mensual": the customer, invoice, date, agent, account manager and
// purchasing central ranges, the classification (with the customers' analysis-group category),
// the currency and the amount valued, an optional comparison period, the factor, the order and
// the analysis groups of customers and agents; its run prints the report TfFAQREFME.

#include "core/dialogs/TfListadoSeleccion.h"
#include "sales/reports/FacturacionMensual.h"

class QRadioButton;
class TMDFacturacion;

class TfFACTEFME : public TfListadoSeleccion
{
    Q_OBJECT
public:
    explicit TfFACTEFME(QWidget* parent = nullptr, TMDFacturacion* Facturacion = nullptr);
    ~TfFACTEFME() override;

    TEdit *DesdeCliente = nullptr, *HastaCliente = nullptr;
    TEdit *DesdeFactura = nullptr, *HastaFactura = nullptr;
    TEdit *DesdeFecha = nullptr, *HastaFecha = nullptr;
    TCheckBox* ConsiderarFechaPeriodoFacturacion = nullptr;
    TEdit *DesdeAgente = nullptr, *HastaAgente = nullptr;
    TEdit *DesdeResponsableCuenta = nullptr, *HastaResponsableCuenta = nullptr;
    TEdit *DesdeCentralCompra = nullptr, *HastaCentralCompra = nullptr;
    TCheckBox* ExcluirNoComputables = nullptr;
    QRadioButton *PorCliente = nullptr, *PorGrupoAnalisis = nullptr, *PorAgente = nullptr,
                 *PorAgenteCliente = nullptr, *PorCentral = nullptr,
                 *PorResponsableCuenta = nullptr;
    TComboBox* CategoriaGrupo = nullptr;
    QRadioButton *EnMonedaBase = nullptr, *EnMonedaOriginal = nullptr;
    QRadioButton *EnImporteBruto = nullptr, *EnBaseImponible = nullptr;
    TCheckBox* Comparativa = nullptr;
    TEdit *DesdeFechaComparativa = nullptr, *HastaFechaComparativa = nullptr;
    TEdit* EditFactor = nullptr;
    QRadioButton *OrdenacionDescendente = nullptr, *OrdenacionAscendente = nullptr,
                 *OrdenacionPorCodigo = nullptr;
    TButton* pbRangoGruposAnalisis = nullptr;
    // The analysis-group ranges last chosen with pbRangoGruposAnalisis.
    QString GruposAnalisisSeleccionados;

    QVector<TFilaFacturacionMensual> FilasListadas;
    int PaginasPDF = 0;

    Q_INVOKABLE void pbRangoGruposAnalisisClick(QObject* Sender = nullptr);
    Q_INVOKABLE void PorOtrosClick(QObject* Sender = nullptr);
    Q_INVOKABLE void ConsiderarFechaPeriodoFacturacionClick(QObject* Sender = nullptr);
    TSeleccionFacturacionMensual Seleccion() const;

protected:
    bool DatosCorrectos() override;
    void Listar() override;

private:
    TMDFacturacion* m_facturacion = nullptr;
};
