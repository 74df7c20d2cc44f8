#pragma once
// The progress window of a batch sending to the tax authority: which invoice is on its way, and
// a cancel that lets the request in flight finish (the authority may act on it, and its answer
// must be recorded) before the run stops. Each request runs on a thread of its own while the
// window's thread goes on serving its events; the database work stays on the window's thread,
// which owns the connection (a connection is used on the thread that opened it).

#include "platform/net/HTTPClient.h"

#include <atomic>
#include <functional>
#include <memory>

class QProgressDialog;

class TProgresoEnvioTBAI
{
public:
    explicit TProgresoEnvioTBAI(int Total);
    ~TProgresoEnvioTBAI();
    TProgresoEnvioTBAI(const TProgresoEnvioTBAI&) = delete;
    TProgresoEnvioTBAI& operator=(const TProgresoEnvioTBAI&) = delete;

    // Before each invoice is sent.
    void Enviando(int NumeroFactura);
    // Whether the user cancelled: no further invoice is sent, and a query or a pause between
    // repetitions in course stops. Asked from the request's thread too.
    bool Cancelado() const { return m_cancelado.load(); }
    // Runs the request on a thread of its own and waits for it, the calling thread's events
    // served meanwhile; answers its response or raises what it raised.
    THTTPResponse Ejecutar(const std::function<THTTPResponse()>& Peticion);

    // The window's name, for whoever looks for it among the top-level windows.
    static const char* const kNombre;

private:
    void Cancelar();

    std::unique_ptr<QProgressDialog> m_dialogo;
    int m_total;
    int m_hechas = 0;
    std::atomic<bool> m_cancelado{false};
};
