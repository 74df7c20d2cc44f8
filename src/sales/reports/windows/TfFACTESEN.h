#pragma once
// "Estadística de Envases": the date, customer and delivery-note ranges and the page break per
// customer of the container statistics, and its run through the report TfFAQRESEN.

#include "core/dialogs/TfListadoSeleccion.h"
#include "sales/reports/EstadisticaEnvases.h"

class TMDAlmacen;
class TMDFacturacion;

class TfFACTESEN : public TfListadoSeleccion
{
    Q_OBJECT
public:
    explicit TfFACTESEN(QWidget* parent = nullptr, TMDFacturacion* Facturacion = nullptr,
                        TMDAlmacen* Almacen = nullptr);
    ~TfFACTESEN() override;

    TEdit *DesdeFecha = nullptr, *HastaFecha = nullptr;
    TEdit *DesdeCliente = nullptr, *HastaCliente = nullptr;
    TEdit *DesdeAlbaran = nullptr, *HastaAlbaran = nullptr;
    TCheckBox* SaltoPagina = nullptr;

    QVector<TFilaEstadisticaEnvases> FilasListadas;
    int PaginasPDF = 0;

    TSeleccionEstadisticaEnvases Seleccion() const;

protected:
    bool DatosCorrectos() override;
    void Listar() override;

private:
    TMDFacturacion* m_facturacion = nullptr;
    TMDAlmacen* m_almacen = nullptr;
};
