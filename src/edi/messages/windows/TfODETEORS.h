#pragma once
// "Exportación de Mensajes EDI de Respuesta de Pedidos de Cliente": the order responses (ORDRSP)
// of a customer's orders, one file each, from the menu or for one order from the order window.

#include "edi/messages/windows/TfODETExportacionEDI.h"

class QRadioButton;

class TfODETEORS : public TfODETExportacionEDI
{
    Q_OBJECT
public:
    explicit TfODETEORS(QWidget* parent = nullptr);

    QLineEdit* DesdeNumeroRegistro = nullptr;
    QLineEdit* HastaNumeroRegistro = nullptr;
    QLineEdit* DesdeFechaPedido = nullptr;
    QLineEdit* HastaFechaPedido = nullptr;
    QRadioButton* rbEDIFACT = nullptr;

protected:
    void CrearControlesPropios() override;
    void ClienteEncontrado(int Codigo) override;
    QString NombrePropuesto(bool ConCIF) override;
    QList<TDocumentoExportadoEDI> Ejecutar(const QString& Fichero) override;
};
