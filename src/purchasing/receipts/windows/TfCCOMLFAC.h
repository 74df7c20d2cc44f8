#pragma once
// "Listado de Facturas de Compras": supplier invoices printed as documents through a format of
// the document type "Factura Proveedor", by ranges of invoice number, supplier and date. The
// supplier-invoice window and the receipt window (after invoicing a receipt) open it on one
// invoice.

#include "purchasing/orders/windows/TfListadoDocumentoCompra.h"

#include <QVariantList>

class TEdit;

class TfCCOMLFAC : public TfListadoDocumentoCompra
{
    Q_OBJECT
public:
    explicit TfCCOMLFAC(QWidget* parent = nullptr);

    static QString Titulo() { return QStringLiteral("Listado de Facturas de Compras"); }
    // Set by an opener before creating the window: first and last invoice number (texts),
    // first and last supplier, first and last invoice date; applied when an invoice number is
    // given, then the invoice numbers are cleared.
    static QVariantList RangoListadoFacturasCompras;
    // Opens the window on one invoice of a supplier, its dates between Desde and Hasta, when
    // the user has the right to it.
    static void AbrirParaFactura(const QString& NumeroFactura, int Proveedor, const QDate& Desde, const QDate& Hasta);

    TEdit *DesdeFactura = nullptr, *HastaFactura = nullptr, *DesdeProveedor = nullptr, *HastaProveedor = nullptr,
          *DesdeFecha = nullptr, *HastaFecha = nullptr;

protected:
    bool DatosCorrectos() override;
    void Listar() override;
};
