#pragma once
// "Listado de Envíos por Transportista": the delivery-note, customer, date and carrier ranges,
// the kind of carriage and the options of the shipments listing, and its run through the
// report TfFAQRLENV.

#include "core/dialogs/TfListadoSeleccion.h"
#include "sales/reports/EnviosTransportista.h"
#include "sales/reports/windows/ControlesListadosVentas.h"

class TMDFacturacion;

class TfFACTLENV : public TfListadoSeleccion
{
    Q_OBJECT
public:
    explicit TfFACTLENV(QWidget* parent = nullptr, TMDFacturacion* Facturacion = nullptr);
    ~TfFACTLENV() override;

    TEdit *DesdeAlbaran = nullptr, *HastaAlbaran = nullptr;
    TEdit *DesdeCliente = nullptr, *HastaCliente = nullptr;
    TEdit *DesdeFechaAlbaran = nullptr, *HastaFechaAlbaran = nullptr;
    TEdit *DesdeTransportista = nullptr, *HastaTransportista = nullptr;
    TComboBox* TipoPortes = nullptr;
    TCheckBox *SaltoPagina = nullptr, *DetallarMembrete = nullptr, *ValoracionPortes = nullptr;

    QVector<TEnvioTransportista> FilasListadas;
    int PaginasPDF = 0;

    TSeleccionEnviosTransportista Seleccion() const;

protected:
    bool DatosCorrectos() override;
    void Listar() override;

private:
    TMDFacturacion* m_facturacion = nullptr;
    TRangosListadoVentas m_rangos;
};
