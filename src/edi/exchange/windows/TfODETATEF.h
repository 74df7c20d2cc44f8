#pragma once
// "Envío de Facturas a Varo Zud Ididuzuv": the sales invoices sent to the platform, and besides
// the single send a mass send of the invoices of a range that were never sent.

#include "edi/exchange/windows/VentanaEnvioZoveNet.h"

class TfODETATEF : public TVentanaEnvioZoveNet
{
    Q_OBJECT
public:
    explicit TfODETATEF(QWidget* parent = nullptr, TMDOdette* Odette = nullptr);

    static QString Titulo() { return QStringLiteral("Envío de Facturas a Varo Zud Ididuzuv"); }
    static TClaseEnvioZoveNet ClaseFacturas();

    // Asks for a mass send first; any answer but "SI" is the single send.
    Q_INVOKABLE void pbEnviar_ZOVENETClick(QObject* Sender = nullptr) override;
    // The invoices of a range chosen from a list; those with any send are skipped; the first
    // refusal ends the batch.
    void EnvioMasivo();
};
