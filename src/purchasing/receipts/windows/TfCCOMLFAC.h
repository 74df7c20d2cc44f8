#pragma once
// "Listado de Facturas de Compras": supplier invoices printed as documents through a format of
// the document type "Factura Proveedor", by ranges of invoice number, supplier and date. The
// supplier-invoice window and the receipt window (after invoicing a receipt) open it on one
// invoice.

#include "purchasing/orders/windows/TfListadoDocumentoCompra.h"

#include <QDate>

class TEdit;

class TfCCOMLFAC : public TfListadoDocumentoCompra
{
    Q_OBJECT
public:
    explicit TfCCOMLFAC(QWidget* parent = nullptr);

    static QString Titulo() { return QStringLiteral("Listado de Facturas de Compras"); }
    // The one way to the listing on one invoice of a supplier, its dates between Desde and
    // Hasta: the window is opened with its ranges set to them, when the user has the right to
    // it. The window shown, or none.
    static TfCCOMLFAC* AbrirParaFactura(const QString& NumeroFactura, int Proveedor, const QDate& Desde,
                                        const QDate& Hasta);

    TEdit *DesdeFactura = nullptr, *HastaFactura = nullptr, *DesdeProveedor = nullptr, *HastaProveedor = nullptr,
          *DesdeFecha = nullptr, *HastaFecha = nullptr;

protected:
    bool DatosCorrectos() override;
    void Listar() override;
};
