#pragma once
// The receipt lines of the customer window ask the stock module for articles, descriptions,
// tax rates and line amounts through this implementation of their article services.

#include "sales/masters/ServiciosCliente.h"

class TServiciosArticuloAlmacen : public IServiciosArticuloCliente
{
public:
    bool ExisteCodigoArticulo(const QString& Codigo) override;
    QStringList EspecificacionCliente(qint64 Cliente, const QString& Articulo) override;
    double PorcentajeIVAVenta(qint64 Cliente, const QString& Articulo) override;
    double PorcentajeRgoVenta(qint64 Cliente, const QString& Articulo) override;
    TImporte CalculaImporteLinea(int Moneda, double Cantidad, double Precio, double Dto1,
                                 double Dto2, double Dto3) override;
};

// Installs it as the customer window's article services unless others are installed.
void InstalarServiciosArticuloAlmacen();
