#pragma once
// Sending a request to a tax authority again after a failure. Only a request that certainly
// never reached the server is sent again (the server cannot have acted on it); a time-out or a
// cut while awaiting the answer is reported at once, because the authority may have registered
// the request, and so is a secure connection the server refused (its alert would come again). The attempts are bounded and spaced out by a growing pause, taken through a
// replaceable clock so that tests do not wait.

#include "platform/net/HTTPClient.h"

#include <functional>

struct TReintentosEnvio {
    int MaxIntentos = 6;        // posts in all, the first included
    int PausaInicialMs = 2000;  // before the second post; doubled before each next one
    int PausaMaximaMs = 16000;
    // Pauses the calling thread; when not set, the thread sleeps.
    std::function<void(int ms)> Esperar;

    // Pause before the post number `intento` (2 for the first repetition).
    int Pausa(int intento) const;

    // Runs `envio` until it answers or fails in a way that allows no repetition. Rethrows the
    // last failure. `Posts`, when given, receives the number of posts made.
    THTTPResponse Ejecutar(const std::function<THTTPResponse()>& envio, int* Posts = nullptr) const;
    // The same for a query, which changes nothing at the server: repeated after any transport
    // failure, within the same bounds.
    THTTPResponse EjecutarConsulta(const std::function<THTTPResponse()>& consulta, int* Posts = nullptr) const;

private:
    THTTPResponse Repetir(const std::function<THTTPResponse()>& envio, int* Posts, bool consulta) const;
};

// The HTTPS client of the tax authorities' services: server verified against `CAFile` (the
// system's authorities when empty), the client certificate of thumbprint `Huella` from the
// program's certificate store; a thumbprint not in the store fails with "Error al configurar el certificado
// digital." before anything is sent.
THTTPClient ClienteOrganismoTributario(const QString& Huella, const QString& CAFile,
                                       int ConexionMs, int RespuestaMs);
