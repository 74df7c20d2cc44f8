#pragma once
// "Gestión de vales entregados": the vouchers handed out at the counter (VALETPV) in one grid,
// to be corrected, deleted and printed again; "Imprimir Vale" prints the current voucher through
// the ticket listing when the till prints on a system printer ("Impresora Paralelo").

#include "core/dialogs/masters/VentanaMaestroRejilla.h"

#include <memory>

class TButton;
class TMDPuntoVenta;

class TfPUNTVALE : public TfMaestroRejilla
{
    Q_OBJECT
public:
    explicit TfPUNTVALE(QWidget* parent = nullptr, TMDPuntoVenta* PuntoVenta = nullptr);
    ~TfPUNTVALE() override;

    TButton* pbImprimir = nullptr;

    // The current voucher again through the ticket listing, with voucher formats; nothing with a
    // serial printer port.
    Q_INVOKABLE void pbImprimirClick(QObject* Sender = nullptr);

private:
    std::unique_ptr<TMDPuntoVenta> m_tpvPropio;
    TMDPuntoVenta* m_tpv = nullptr;
};
