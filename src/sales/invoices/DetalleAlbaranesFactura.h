#pragma once
// The delivery-note lines of an invoice in the detail list, as the invoice queries show them.

#include <QDate>
#include <QVariant>

void VerDetalleAlbaranesFactura(const QVariant& NumeroFactura, const QDate& Fecha);
