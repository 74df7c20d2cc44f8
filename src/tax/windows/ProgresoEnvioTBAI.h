#pragma once
// The progress window of a sending to the tax authority (the batch window's, and the one after
// invoicing): which invoice is on its way, and a cancel that lets the request in flight finish
// (the authority may act on it, and its answer must be recorded) before the run stops. The
// requests run as TSeguimientoEnvioTBAI runs them, off the window's thread.

#include "tax/services/SeguimientoEnvioTBAI.h"

#include <atomic>
#include <memory>

class QProgressDialog;

class TProgresoEnvioTBAI : public TSeguimientoEnvioTBAI
{
public:
    explicit TProgresoEnvioTBAI(int Total);
    ~TProgresoEnvioTBAI() override;
    TProgresoEnvioTBAI(const TProgresoEnvioTBAI&) = delete;
    TProgresoEnvioTBAI& operator=(const TProgresoEnvioTBAI&) = delete;

    void Enviando(int NumeroFactura) override;
    void Anadidas(int Cuantas) override;
    // Asked from the request's thread too (a query or a pause between repetitions stops).
    bool Cancelado() const override { return m_cancelado.load(); }

    // The window's name, for whoever looks for it among the top-level windows.
    static const char* const kNombre;

private:
    void Cancelar();

    std::unique_ptr<QProgressDialog> m_dialogo;
    int m_total;
    int m_hechas = 0;
    std::atomic<bool> m_cancelado{false};
};
