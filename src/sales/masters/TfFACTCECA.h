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
    QString TablaBusqueda(bool Maestro, QString& Filtro) const override;

public:
    // A specified pair marks in red each value that differs from the article's own (the
    // price-list price for the price); a pair with ranges marks its code and description in
    // blue.
    QColor ColorCelda(int Fila, const QString& Campo) const override;
    // In article mode the code column shows the customer's name; the memo shows "->" or "...".
    QString TextoCelda(int Fila, const QString& Campo, const QString& Texto) const override;
};
