#pragma once
// The customer window asks the sales module for the customer's risk in progress and its
// breakdown, and the stock module for the viewers of its pending documents, and the parameters
// window asks the sales module to read its parameters again, through this implementation of
// their invoicing services.

#include "sales/masters/ServiciosCliente.h"

class TServiciosFacturacionClienteVentas : public IServiciosFacturacionCliente
{
public:
    bool RiesgoEnCurso(qint64 CodigoCliente, TImporte& Riesgo) override;
    void VerDetalleRiesgoEnCurso(qint64 CodigoCliente) override;
    void VerDetallePendientes(const QString& Tipo, qint64 CodigoCliente) override;
    void RefrescarParametrosFacturacion() override;
};

// Installs it as the customer window's invoicing services unless others are installed.
void InstalarServiciosFacturacionCliente();
