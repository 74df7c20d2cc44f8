#pragma once
// The errors of a SOAP call. what() is the text the caller reports after "Error: ": the fault
// string, or the transport's text. None carries a secret of the request.

#include <QByteArray>
#include <QString>
#include <any>
#include <stdexcept>

namespace soap
{
class ESoap : public std::runtime_error
{
public:
    explicit ESoap(const QString& mensaje);
    QString Mensaje() const { return QString::fromUtf8(what()); }
};

// The server answered with a SOAP fault (whatever the HTTP status).
class ESoapFault : public ESoap
{
public:
    ESoapFault(const QString& codigo, const QString& cadena, const QString& actor,
               const QByteArray& detalle, std::any detalleTipado = {});
    const QString& Codigo() const { return m_codigo; }
    const QString& Cadena() const { return m_cadena; }
    const QString& Actor() const { return m_actor; }
    // The detail element as it came (empty without one).
    const QByteArray& Detalle() const { return m_detalle; }
    // The detail read as the operation's fault record T; null when it named none or the detail
    // held another element.
    template <class T> const T* DetalleTipado() const { return std::any_cast<T>(&m_tipado); }

private:
    QString m_codigo, m_cadena, m_actor;
    QByteArray m_detalle;
    std::any m_tipado;
};

// The request did not get an answer: no connection, TLS, time-out, cancel, or an HTTP status
// other than success that carries no fault.
class ESoapTransporte : public ESoap
{
public:
    ESoapTransporte(const QString& mensaje, bool noLlegoAlServidor, bool cancelada = false,
                    int estadoHttp = 0);
    // True only when the request certainly never reached the server.
    bool NoLlegoAlServidor() const { return m_noLlego; }
    bool Cancelada() const { return m_cancelada; }
    int EstadoHttp() const { return m_estado; }

private:
    bool m_noLlego;
    bool m_cancelada;
    int m_estado;
};

// The answer is no SOAP envelope, or a value in it cannot be read.
class ESoapRespuesta : public ESoap
{
public:
    using ESoap::ESoap;
};

// The request cannot be written (an unconfigured namespace, an unregistered binding): nothing
// was sent.
class ESoapSerializacion : public ESoap
{
public:
    using ESoap::ESoap;
};
} // namespace soap
