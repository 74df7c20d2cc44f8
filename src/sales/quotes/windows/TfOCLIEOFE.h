#pragma once
// "Envío de Ofertas por Correo Electrónico": e-mails the customer quotes of a selection of
// numbers, customers, dates, agents and account managers, each to its own customer as a PDF in
// the chosen format, for the customers that issue quotes the way the ticked boxes say
// (instruction "TipoEmisionOferta"). A failing quote is named at the end with its reason and
// the others are sent.

#include "sales/orders/windows/TfEnvioDocumentosEMail.h"

#include <memory>

class TMDOfertas;
class TXOQDatabase;

class TfOCLIEOFE : public TfEnvioDocumentosEMail
{
    Q_OBJECT
public:
    // The program's session, quote and sales data modules unless others are given.
    explicit TfOCLIEOFE(QWidget* parent = nullptr, TXOQDatabase* Database = nullptr, TMDOfertas* Ofertas = nullptr,
                        TMDFacturacion* Facturacion = nullptr);
    ~TfOCLIEOFE() override;

    static QString Titulo() { return QStringLiteral("Envío de Ofertas por Correo Electrónico"); }

protected:
    TMDFacturacion::TResultadoEMail EnviarDocumento(qint64 Numero, const QString& Opciones) override;

private:
    TMDOfertas* m_ofertas = nullptr;
    TMDFacturacion* m_facturacion = nullptr;
    std::unique_ptr<TMDOfertas> m_ofertasPropio;
};
