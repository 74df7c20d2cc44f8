/*
 * Runs a request under a bounded retry policy and builds the HTTPS client used for it. Ejecutar
 * and EjecutarConsulta both hand over to Repetir, whose flag decides what may be repeated: for a
 * post, a failure that never reached the server; for a query, an answer of 503 or 429. Between
 * attempts Repetir waits through Pausar for the time Pausa works out, and both ask Cancelado. The
 * policy fields are only read here, so one object can serve several runs in turn.
 */
#include "tax/services/ReintentosEnvio.h"

#include "platform/helperlib/AlmacenCertificados.h"

#include <QDeadlineTimer>
#include <QThread>

// With the default values the second post waits 2000 ms, the third 4000, the fourth 8000, and the
// fifth and sixth 16000. The loop stops doubling at the maximum, so a large `intento` cannot
// overflow.
int TReintentosEnvio::Pausa(int intento) const
{
    qint64 ms = PausaInicialMs;
    for (int i = 2; i < intento && ms < PausaMaximaMs; ++i)
        ms *= 2;
    return int(qMin<qint64>(ms, PausaMaximaMs));
}

THTTPResponse TReintentosEnvio::Ejecutar(const std::function<THTTPResponse()>& envio,
                                         int* Posts) const
{
    return Repetir(envio, Posts, false);
}

THTTPResponse TReintentosEnvio::EjecutarConsulta(const std::function<THTTPResponse()>& consulta,
                                                 int* Posts) const
{
    return Repetir(consulta, Posts, true);
}

bool TReintentosEnvio::PideReintentar(const THTTPResponse& respuesta)
{
    return respuesta.StatusCode == 503 || respuesta.StatusCode == 429;
}

bool TReintentosEnvio::Pausar(int ms) const
{
    // A replaced clock gets the whole pause in one call, so a cancel is noticed only after it
    // returns.
    if (Esperar) {
        Esperar(ms);
        return !(Cancelado && Cancelado());
    }
    // In short steps, so that a cancel is heard at once.
    QDeadlineTimer fin(ms);
    while (!fin.hasExpired()) {
        if (Cancelado && Cancelado())
            return false;
        // The step is the time left, held between 1 and 100 ms, so the last step does not run far
        // past the deadline.
        QThread::msleep(ulong(qMin<qint64>(100, qMax<qint64>(1, fin.remainingTime()))));
    }
    return !(Cancelado && Cancelado());
}

THTTPResponse TReintentosEnvio::Repetir(const std::function<THTTPResponse()>& envio, int* Posts,
                                        bool consulta) const
{
    for (int intento = 1;; ++intento) {
        if (Cancelado && Cancelado())
            throw ENetHTTPClientException(QStringLiteral("Envío cancelado por el usuario"), intento == 1, false, true);
        // Noted before the request runs, so the caller knows the count even when `envio` throws.
        if (Posts)
            *Posts = intento;
        try {
            THTTPResponse respuesta = envio();
            // A post's answer is final whatever its status; a query still refused at the last
            // attempt gives that 503 or 429 to the caller.
            if (!consulta || !PideReintentar(respuesta) || intento >= MaxIntentos)
                return respuesta;
            // A cancel during the pause gives back the answer already received instead of raising
            // a cancellation.
            if (!Pausar(Pausa(intento + 1)))
                return respuesta;
            continue;
        } catch (const ENetHTTPClientException& e) {
            // A query's time-out or refused connection is its answer for this run; a server that
            // refused the secure connection refuses it again: tried once.
            if (consulta || !e.NoLlegoAlServidor() || e.RechazoDelServidor() || e.Cancelada() ||
                intento >= MaxIntentos)
                throw;
            if (!Pausar(Pausa(intento + 1)))
                throw;
        }
    }
}

THTTPClient ClienteOrganismoTributario(const QString& Huella, const QString& CAFile,
                                       int ConexionMs, int RespuestaMs,
                                       const std::function<bool()>& Cancelado)
{
    THTTPClient cliente;
    cliente.Cancelado = Cancelado;
    cliente.CAFile = CAFile;
    cliente.ConnectionTimeout = ConexionMs;
    cliente.ResponseTimeout = RespuestaMs;
    // An empty or unknown thumbprint does not fail here: the error is raised by the handler below,
    // when the client asks for a certificate.
    if (!Huella.isEmpty() && TAlmacenCertificados::Buscar(Huella)) {
        cliente.ClientCertificateThumbprint = Huella;
    } else {
        cliente.OnNeedClientCertificate = [](THTTPClient*, const TCertificateList&, int&) {
            throw ENetHTTPClientException(
                QStringLiteral("Error al configurar el certificado digital."));
        };
    }
    return cliente;
}
