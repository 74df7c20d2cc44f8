#pragma once
// "Especificaciones de Cliente-Artículo": for one customer every article (or, in article mode,
// for one article every customer) in one grid, with the values the price lookup starts from;
// what the user types is written to the customer-article specifications as deviations only.

#include "sales/masters/VentanaRejillaEspecificaciones.h"

class TfFACTCECA : public TfRejillaEspecificaciones
{
    Q_OBJECT
public:
    explicit TfFACTCECA(QWidget* parent = nullptr);

protected:
    std::unique_ptr<TRejillaEspecificaciones> CrearEspecificaciones(const QString& Tabla) override;
    void AplicarModo(bool ModoArticulo) override;
    bool ComprobarMaestro(QString& Codigo, QString& Descripcion) override;
    int Cargar(bool ModoArticulo, const QString& Codigo) override;
    QVariantList ClaveRango(const QString& CodigoFila) const override;
    bool AgregarLineaRango(const QString& CodigoFila) override;
};
