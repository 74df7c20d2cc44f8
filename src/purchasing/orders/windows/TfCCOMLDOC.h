#pragma once
// "Listado de Documento de Pedido a Proveedor": purchase orders printed as documents through a
// format of the document type "Pedido Proveedor", valued or not (also by the supplier's own
// instruction), with the copies typed or the supplier's, all lines or those listed. The order
// window opens it on its order and the lines chosen in its grid; the e-mail of an order prints
// through it to a PDF.

#include "purchasing/orders/windows/TfListadoDocumentoCompra.h"

#include <QVariantMap>

class TCheckBox;
class TComboBox;
class TEdit;

class TfCCOMLDOC : public TfListadoDocumentoCompra
{
    Q_OBJECT
public:
    explicit TfCCOMLDOC(QWidget* parent = nullptr);

    static QString Titulo() { return QStringLiteral("Listado de Documento de Pedido a Proveedor"); }
    // Written by an opener before creating the window: DesdePedido, HastaPedido, DesdeProveedor,
    // HastaProveedor, DesdeFecha, HastaFecha, LineasImprimir. Applied when an order number is not
    // 0; the order numbers and the lines are then consumed (dates and suppliers stay).
    static QVariantMap Preset;
    // Prints one order of a supplier to a PDF file without showing anything (the e-mail's
    // listing); false with Error when the file was not written.
    static bool ImprimirPedidoPDF(qint32 Pedido, qint32 Proveedor, const QString& CodigoImpreso, const QString&,
                                  const QString&, const QString& RutaPDF, QString& Error);

    TEdit *DesdeNumeroPedido = nullptr, *HastaNumeroPedido = nullptr, *DesdeProveedor = nullptr,
          *HastaProveedor = nullptr, *DesdeFecha = nullptr, *HastaFecha = nullptr, *LineasAImprimir = nullptr;
    TComboBox* NumeroCopias = nullptr;
    TCheckBox* ListarPedidosValorados = nullptr;
    TCheckBox* ListarPedidosValoradosDependiendoProveedor = nullptr;

protected:
    bool DatosCorrectos() override;
    void Listar() override;

    void AplicarPreset(const QVariantMap& Valores) override;
};
