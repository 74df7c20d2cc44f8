#pragma once
// "Listado de Talón de Transporte": the delivery-note, customer, carrier and date ranges and the
// copies of each note, one transport note per carrier, customer, delivery address and carriage
// terms, printed through the print engine with a format of the type "Transporte".

#include "core/dialogs/TfListadoSeleccion.h"
#include "sales/reports/TalonTransporte.h"

class TMDFacturacion;

class TfFACTLTTR : public TfListadoSeleccion
{
    Q_OBJECT
public:
    explicit TfFACTLTTR(QWidget* parent = nullptr, TMDFacturacion* Facturacion = nullptr);
    ~TfFACTLTTR() override;

    TEdit *DesdeAlbaran = nullptr, *HastaAlbaran = nullptr;
    TEdit *DesdeCliente = nullptr, *HastaCliente = nullptr;
    TEdit *DesdeTransportista = nullptr, *HastaTransportista = nullptr;
    TEdit* NumeroCopias = nullptr;
    TEdit *DesdeFecha = nullptr, *HastaFecha = nullptr;

    // The transport notes the last run printed.
    int TalonesListados = 0;

    TSeleccionTalonTransporte Seleccion() const;

protected:
    bool DatosCorrectos() override;
    void Listar() override;

private:
    TMDFacturacion* m_facturacion = nullptr;
};
