#pragma once
// "Exportación de Mensajes EDI de Facturas": the invoice messages (INVOIC) of a customer's
// invoices, one file each and written with the invoice export's own vocabulary, from the menu
// or for one invoice from the invoice window.

#include "edi/messages/windows/TfODETExportacionEDI.h"

class QRadioButton;

class TfODETEINV : public TfODETExportacionEDI
{
    Q_OBJECT
public:
    explicit TfODETEINV(QWidget* parent = nullptr);

    QLineEdit* DesdeFactura = nullptr;
    QLineEdit* HastaFactura = nullptr;
    QLineEdit* DesdeFechaFactura = nullptr;
    QLineEdit* HastaFechaFactura = nullptr;
    QRadioButton* rbODETTE = nullptr;
    QRadioButton* rbEDIFACT = nullptr;

protected:
    void CrearControlesPropios() override;
    void ClienteEncontrado(int Codigo) override;
    QString NombrePropuesto(bool ConCIF) override;
    QList<TDocumentoExportadoEDI> Ejecutar(const QString& Fichero) override;
};
