#pragma once
// "Estadística de Consumo de Albaranes": the article, customer, date, agent, account manager,
// purchasing central, delivery-note and grouping ranges, per customer or per article, invoiced
// and pending lines, the levels of detail, the counter customers' names and the analysis
// groups of articles, customers and agents; its run prints the report TfFAQRECON.

#include "core/dialogs/TfListadoSeleccion.h"
#include "sales/reports/ConsumoAlbaranes.h"

class QGroupBox;
class QRadioButton;
class TMDFacturacion;

class TfFACTECON : public TfListadoSeleccion
{
    Q_OBJECT
public:
    explicit TfFACTECON(QWidget* parent = nullptr, TMDFacturacion* Facturacion = nullptr);
    ~TfFACTECON() override;

    TEdit *DesdeArticulo = nullptr, *HastaArticulo = nullptr;
    TEdit *DesdeCliente = nullptr, *HastaCliente = nullptr;
    TEdit *DesdeFecha = nullptr, *HastaFecha = nullptr;
    TEdit *DesdeAgente = nullptr, *HastaAgente = nullptr;
    TEdit *DesdeResponsableCuenta = nullptr, *HastaResponsableCuenta = nullptr;
    TEdit *DesdeCentral = nullptr, *HastaCentral = nullptr;
    TEdit *DesdeAlbaran = nullptr, *HastaAlbaran = nullptr;
    TEdit *DesdeAgrupacion = nullptr, *HastaAgrupacion = nullptr;
    QRadioButton *PorCliente = nullptr, *PorArticulo = nullptr;
    TCheckBox *ListarFacturado = nullptr, *ListarNoFacturado = nullptr,
              *ExcluirNoComputables = nullptr;
    TCheckBox *MaximoNivelDetalle = nullptr, *ImprimirSoloTotales = nullptr,
              *DetallarMinoristas = nullptr, *MostrarPrecios = nullptr;
    QGroupBox* PanelMinoristas = nullptr;
    TEdit *DesdeNombre = nullptr, *HastaNombre = nullptr;
    TButton* pbRangoGruposAnalisis = nullptr;
    // The analysis-group ranges last chosen with pbRangoGruposAnalisis.
    QString GruposAnalisisSeleccionados;

    QVector<TFilaConsumoAlbaranes> FilasListadas;
    int PaginasPDF = 0;

    Q_INVOKABLE void pbRangoGruposAnalisisClick(QObject* Sender = nullptr);
    Q_INVOKABLE void DetallarMinoristasClick(QObject* Sender = nullptr);
    Q_INVOKABLE void MaximoNivelDetalleClick(QObject* Sender = nullptr);
    Q_INVOKABLE void ImprimirSoloTotalesClick(QObject* Sender = nullptr);
    TSeleccionConsumoAlbaranes Seleccion() const;

protected:
    bool DatosCorrectos() override;
    void Listar() override;

private:
    TMDFacturacion* m_facturacion = nullptr;
};
