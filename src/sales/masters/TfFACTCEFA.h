#pragma once
// "Especificaciones de Grupos de Análisis Cliente-Artículo": for one customer analysis group
// every article group (or, in article mode, for one article group every customer group) in one
// grid with the values of each pair's specification, written through row by row.

#include "sales/masters/VentanaRejillaEspecificaciones.h"

class TfFACTCEFA : public TfRejillaEspecificaciones
{
    Q_OBJECT
public:
    explicit TfFACTCEFA(QWidget* parent = nullptr);

protected:
    std::unique_ptr<TRejillaEspecificaciones> CrearEspecificaciones(const QString& Tabla) override;
    void AplicarModo(bool ModoArticulo) override;
    bool ComprobarMaestro(QString& Codigo, QString& Descripcion) override;
    int Cargar(bool ModoArticulo, const QString& Codigo) override;
    QVariantList ClaveRango(const QString& CodigoFila) const override;
    bool AgregarLineaRango(const QString& CodigoFila) override;
    QString TablaBusqueda(bool Maestro, QString& Filtro) const override;

private:
    QString m_categoriaCliente;
    QString m_categoriaArticulo;
};
