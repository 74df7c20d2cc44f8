/*
 * Builds the SOAP exceptions. The message is stored in runtime_error as UTF-8, the encoding
 * Mensaje() reads back.
 */
#include "platform/net/soap/SoapErrores.h"

namespace soap
{
ESoap::ESoap(const QString& mensaje)
    : std::runtime_error(mensaje.toStdString())
{
}

// The fault string doubles as what(), so a handler that knows only ESoap or std::exception still
// reports the server's text.
ESoapFault::ESoapFault(const QString& codigo, const QString& cadena, const QString& actor,
                       const QByteArray& detalle, std::any detalleTipado)
    : ESoap(cadena)
    , m_codigo(codigo)
    , m_cadena(cadena)
    , m_actor(actor)
    , m_detalle(detalle)
    , m_tipado(std::move(detalleTipado))
{
}

ESoapTransporte::ESoapTransporte(const QString& mensaje, bool noLlegoAlServidor, bool cancelada,
                                 int estadoHttp)
    : ESoap(mensaje)
    , m_noLlego(noLlegoAlServidor)
    , m_cancelada(cancelada)
    , m_estado(estadoHttp)
{
}
} // namespace soap
