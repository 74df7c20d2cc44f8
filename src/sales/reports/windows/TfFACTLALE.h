#pragma once
// "Envío de Albaranes por Correo Electrónico": e-mails the delivery notes of a selection of
// numbers, customers, dates, agents and account managers, each to its own customer as a PDF in
// the chosen format, for the customers whose instruction "TipoEmisionAlbaran" the ticked kinds
// take. Nothing records a sending: the same selection run again sends the same notes again.

#include "sales/orders/windows/TfEnvioDocumentosEMail.h"

#include <functional>

class TXOQDatabase;

class TfFACTLALE : public TfEnvioDocumentosEMail
{
    Q_OBJECT
public:
    // The program's session and sales data module unless others are given.
    explicit TfFACTLALE(QWidget* parent = nullptr, TXOQDatabase* Database = nullptr,
                        TMDFacturacion* Facturacion = nullptr);
    ~TfFACTLALE() override;

    static QString Titulo() { return QStringLiteral("Envío de Albaranes por Correo Electrónico"); }

    // How one delivery note is sent (unset: the sales data module's delivery-note e-mail);
    // tests replace it.
    static std::function<TMDFacturacion::TResultadoEMail(qint64 Albaran, const QString& Opciones)> EnviarAlbaran;

protected:
    TMDFacturacion::TResultadoEMail EnviarDocumento(qint64 Numero, const QString& Opciones) override;

private:
    TMDFacturacion* m_facturacion = nullptr;
};
