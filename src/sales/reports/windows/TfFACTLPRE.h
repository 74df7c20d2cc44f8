#pragma once
// "Listado de Precios Especiales": the customer and article ranges, the day the ranges must be
// in force on, the quantity range, a percentage to raise the prices by and its decimals, the
// analysis groups of customers and articles and the page break per customer; its run prints the
// report TfFAQRLPRE.

#include "core/dialogs/TfListadoSeleccion.h"
#include "sales/reports/PreciosEspeciales.h"

class TMDFacturacion;

class TfFACTLPRE : public TfListadoSeleccion
{
    Q_OBJECT
public:
    explicit TfFACTLPRE(QWidget* parent = nullptr, TMDFacturacion* Facturacion = nullptr);
    ~TfFACTLPRE() override;

    TEdit *DesdeCliente = nullptr, *HastaCliente = nullptr;
    TEdit *DesdeArticulo = nullptr, *HastaArticulo = nullptr;
    TEdit* FechaReferencia = nullptr;
    TEdit *DesdeCantidad = nullptr, *HastaCantidad = nullptr;
    TEdit *PorcentajeIncremento = nullptr, *NumeroDecimales = nullptr;
    TButton* pbRangoGruposAnalisis = nullptr;
    TCheckBox* SaltoPagina = nullptr;
    // The analysis-group ranges last chosen with pbRangoGruposAnalisis.
    QString GruposAnalisisSeleccionados;

    QVector<TFilaPrecioEspecial> FilasListadas;
    int PaginasPDF = 0;

    Q_INVOKABLE void pbRangoGruposAnalisisClick(QObject* Sender = nullptr);
    TSeleccionPreciosEspeciales Seleccion() const;

protected:
    bool DatosCorrectos() override;
    void Listar() override;

private:
    TMDFacturacion* m_facturacion = nullptr;
};
