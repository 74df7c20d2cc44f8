#include "tax/services/ReintentosEnvio.h"

#include "platform/helperlib/AlmacenCertificados.h"

#include <QThread>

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

THTTPResponse TReintentosEnvio::Repetir(const std::function<THTTPResponse()>& envio, int* Posts,
                                        bool consulta) const
{
    for (int intento = 1;; ++intento) {
        if (Posts)
            *Posts = intento;
        try {
            return envio();
        } catch (const ENetHTTPClientException& e) {
            // A server that refused the secure connection refuses it again: tried once.
            if ((!consulta && !e.NoLlegoAlServidor()) || e.RechazoDelServidor() || intento >= MaxIntentos)
                throw;
        }
        const int ms = Pausa(intento + 1);
        if (Esperar)
            Esperar(ms);
        else
            QThread::msleep(ulong(ms));
    }
}

THTTPClient ClienteOrganismoTributario(const QString& Huella, const QString& CAFile,
                                       int ConexionMs, int RespuestaMs)
{
    THTTPClient cliente;
    cliente.CAFile = CAFile;
    cliente.ConnectionTimeout = ConexionMs;
    cliente.ResponseTimeout = RespuestaMs;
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
