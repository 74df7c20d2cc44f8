#pragma once
// What a sending to the tax authority shows while it runs and how its requests run: each
// request on a thread of its own while the calling thread goes on serving its events (the
// database work stays on the calling thread, which owns the connection: a connection is used on
// the thread that opened it). The window layer adds a progress window and a cancel; without it
// a run shows nothing and is never cancelled.

#include "platform/net/HTTPClient.h"

#include <functional>

class TSeguimientoEnvioTBAI
{
public:
    virtual ~TSeguimientoEnvioTBAI() = default;

    // Before each invoice is sent.
    virtual void Enviando(int /*NumeroFactura*/) {}
    // More invoices joined the run after it began.
    virtual void Anadidas(int /*Cuantas*/) {}
    // Whether the user cancelled: no further invoice is sent.
    virtual bool Cancelado() const { return false; }
    // Runs the request on a thread of its own and waits for it, the calling thread's events
    // served meanwhile; answers its response or raises what it raised.
    THTTPResponse Ejecutar(const std::function<THTTPResponse()>& Peticion);
};
