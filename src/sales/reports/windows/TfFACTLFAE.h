#pragma once
// "Envío de Facturas por Correo Electrónico": e-mails the issued invoices of a selection of
// numbers, customers, dates, agents, payment terms and account managers, each to its own
// customer as a PDF in the chosen format (through the platform or as a Factura-e for the
// customers that receive them so), for the customers whose instruction "TipoEmisionFactura"
// the ticked kinds take. Cancelled invoices are never sent; those already e-mailed only with
// "Reenviar Facturas" (they carry the duplicate mark). An invoice is marked e-mailed only when
// its message really left.

#include "sales/orders/windows/TfEnvioDocumentosEMail.h"

#include <functional>

class TXOQDatabase;

class TfFACTLFAE : public TfEnvioDocumentosEMail
{
    Q_OBJECT
public:
    // The program's session and sales data module unless others are given.
    explicit TfFACTLFAE(QWidget* parent = nullptr, TXOQDatabase* Database = nullptr,
                        TMDFacturacion* Facturacion = nullptr);
    ~TfFACTLFAE() override;

    static QString Titulo() { return QStringLiteral("Envío de Facturas por Correo Electrónico"); }

    // How one invoice is sent (unset: the sales data module's invoice e-mail); tests replace it.
    static std::function<TMDFacturacion::TResultadoEMail(qint64 Factura, const QString& Opciones)> EnviarFactura;

protected:
    TMDFacturacion::TResultadoEMail EnviarDocumento(qint64 Numero, const QString& Opciones) override;

private:
    TSqlConnection* m_conexionEmpresa = nullptr;
    TMDFacturacion* m_facturacion = nullptr;
};
