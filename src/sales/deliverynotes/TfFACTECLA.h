#pragma once
// "Maestro de Especificaciones Cliente-Artículo": what has been agreed with one customer for
// one article (own code and description, price, discounts, commission, sales account,
// versions, packing, EDI settings) with its ranges by date and quantity, and five bulk changes
// of prices and discounts over the specifications the window holds (all, or those passing the
// user's filter). The customer and the article are the key: typed only while a new
// specification is entered.

#include "sales/masters/VentanaEspecificacionTercero.h"

class TDBMemo;

class TfFACTECLA : public TfEspecificacionTercero
{
    Q_OBJECT
public:
    explicit TfFACTECLA(QWidget* parent = nullptr);

    TDBMemo* EditConfiguracionEDI = nullptr;
    TTabSheet* Empaque = nullptr;

    bool SalirCliente() { return SalirTercero(); }
    Q_INVOKABLE void InicializarPrecioVentaClick(QObject* Sender = nullptr) { InicializarPrecioClick(Sender); }
    Q_INVOKABLE void AsignarPrecioVentaClick(QObject* Sender = nullptr) { AsignarPrecioClick(Sender); }
    Q_INVOKABLE void IncrementoPorcentualPrecioVentaClick(QObject* Sender = nullptr)
    {
        IncrementoPorcentualPrecioClick(Sender);
    }

protected:
    void CrearPaginas(TPageControl* Paginas) override;
    QVariantMap ValoresNuevaFila() const override;
};
