#pragma once
// "Envío de Pedidos por Correo Electrónico": e-mails the customer orders of a selection of
// numbers, customers, agents, account managers and dates, each to its own customer as a PDF in
// the chosen format, for the customers that issue orders the way the ticked boxes say. A
// failing order is named at the end with its reason and the others are sent.

#include "sales/orders/windows/TfEnvioDocumentosEMail.h"

#include <functional>

class TMDAlmacen;

class TfPEDILPEE : public TfEnvioDocumentosEMail
{
    Q_OBJECT
public:
    explicit TfPEDILPEE(QWidget* parent = nullptr, bool ImpresionDirecta = false, TMDAlmacen* Almacen = nullptr);
    ~TfPEDILPEE() override;

    static QString Titulo() { return QStringLiteral("Envío de Pedidos por Correo Electrónico"); }

    // How one order is sent (unset: the orders data module's order e-mail); tests replace it.
    static std::function<TMDFacturacion::TResultadoEMail(qint64 Pedido, const QString& Opciones)> EnviarPedido;

protected:
    TMDFacturacion::TResultadoEMail EnviarDocumento(qint64 Numero, const QString& Opciones) override;

private:
    TMDAlmacen* m_almacen = nullptr;
};
