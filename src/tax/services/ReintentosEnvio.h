#pragma once
// Sending a request to a tax authority again after a failure. Only a request that certainly
// never reached the server is sent again (the server cannot have acted on it); a time-out or a
// cut while awaiting the answer is reported at once, because the authority may have registered
// the request, and so is a secure connection the server refused (its alert would come again). The attempts are bounded and spaced out by a growing pause, taken through a
// replaceable clock so that tests do not wait. A query is asked once per run whatever the
// transport did: only an answer of the service saying "try later" asks it again. Every pause
// and every transfer ends within a second of the run's cancel.

#include "platform/net/HTTPClient.h"

#include <functional>

struct TReintentosEnvio {
    int MaxIntentos = 6;        // posts in all, the first included
    int PausaInicialMs = 2000;  // before the second post; doubled before each next one
    int PausaMaximaMs = 16000;
    // Pauses the calling thread; when not set, the thread sleeps (cut short by Cancelado).
    std::function<void(int ms)> Esperar;
    // The run's cancel, asked from the thread of the request: once true no pause is taken and
    // no request is made or repeated. A query's transfer stops as well (its client is given
    // it); a post already on its way is let finish, as the authority may act on it.
    std::function<bool()> Cancelado;

    // Pause before the post number `intento` (2 for the first repetition).
    int Pausa(int intento) const;

    // Runs `envio` until it answers or fails in a way that allows no repetition. Rethrows the
    // last failure. `Posts`, when given, receives the number of posts made.
    THTTPResponse Ejecutar(const std::function<THTTPResponse()>& envio, int* Posts = nullptr) const;
    // The same for a query: a transport failure (a time-out, a refused connection) is its
    // answer for this run; it is asked again only after an answer that says to try later (HTTP
    // 503 or 429), within the same bounds.
    THTTPResponse EjecutarConsulta(const std::function<THTTPResponse()>& consulta, int* Posts = nullptr) const;
    // Whether an answer asks to be tried later.
    static bool PideReintentar(const THTTPResponse& respuesta);

private:
    THTTPResponse Repetir(const std::function<THTTPResponse()>& envio, int* Posts, bool consulta) const;
    // False when cancelled before the pause was over.
    bool Pausar(int ms) const;
};

// The HTTPS client of the tax authorities' services: server verified against `CAFile` (the
// system's authorities when empty), the client certificate of thumbprint `Huella` from the
// program's certificate store; a thumbprint not in the store fails with "Error al configurar el certificado
// digital." before anything is sent. `Cancelado` stops its transfers (ReintentosEnvio::Cancelado).
THTTPClient ClienteOrganismoTributario(const QString& Huella, const QString& CAFile,
                                       int ConexionMs, int RespuestaMs,
                                       const std::function<bool()>& Cancelado = {});
