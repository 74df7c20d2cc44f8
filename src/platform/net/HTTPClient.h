#pragma once
// A small HTTP(S) client on libcurl for the web services of the program. The server's
// certificate and name are always verified (TLS 1.2 or newer). A client certificate comes from
// the program's certificate store: either by its SHA-1 thumbprint (ClientCertificateThumbprint)
// or chosen by OnNeedClientCertificate from the list of the store's certificates, as the
// callers of the original HTTP client did. The private key is handed to libcurl from memory and
// never written to disk.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <stdexcept>

// One certificate of the list offered to OnNeedClientCertificate.
struct TCertificate {
    QString SerialNum;  // upper-case hex, most significant byte first
    QString Thumbprint; // SHA-1, upper-case hex
    QString Subject;
    QString Issuer;
    QString CertName; // the subject's common name
    QDateTime Start;
    QDateTime Expiry;
};

class TCertificateList : public QList<TCertificate>
{
public:
    using QList<TCertificate>::QList;
};

// A transfer that failed before an answer came (connection, TLS, time-out). what() is UTF-8.
class ENetHTTPClientException : public std::runtime_error
{
public:
    explicit ENetHTTPClientException(const QString& message, bool noLlegoAlServidor = false,
                                     bool rechazoDelServidor = false, bool cancelada = false);
    QString Message() const { return QString::fromUtf8(what()); }
    // True only when the request certainly never reached the server (name resolution,
    // connection, TLS handshake or sending failed, or the connection time-out expired): the
    // one case where sending it again cannot make the server act twice. A time-out or a cut
    // while awaiting the answer is false: the server may have acted on the request.
    bool NoLlegoAlServidor() const { return m_noLlego; }
    // True when the server itself refused the secure connection: it broke off the TLS
    // handshake (with an alert or by dropping the connection), or sent an alert after it (most
    // often for a client certificate it does not accept). The same request would be refused
    // again, so it is never repeated.
    bool RechazoDelServidor() const { return m_rechazo; }
    // True when the caller's Cancelado stopped the transfer.
    bool Cancelada() const { return m_cancelada; }

private:
    bool m_noLlego;
    bool m_rechazo;
    bool m_cancelada;
};

struct THTTPResponse {
    int StatusCode = 0;
    QByteArray Content;
    QList<QPair<QByteArray, QByteArray>> Headers;
    QString ContentAsString() const { return QString::fromUtf8(Content); }
    QByteArray HeaderValue(const QByteArray& name) const;
};

class THTTPClient {
public:
    // PEM file of the authorities trusted for the server; the system's when empty.
    QString CAFile;
    int ConnectionTimeout = 30000; // ms
    int ResponseTimeout = 120000;  // ms, whole transfer
    // The largest body accepted (bytes; 0: no limit): a longer answer fails the transfer.
    qint64 MaxResponseSize = 0;
    QByteArray ContentType;
    QByteArray Accept;
    QByteArray UserAgent = QByteArrayLiteral("Tarvelo");
    QList<QPair<QByteArray, QByteArray>> CustomHeaders;
    // Asked on the transferring thread about every tenth of a second while the transfer runs;
    // once it answers true the transfer stops and fails (ENetHTTPClientException::Cancelada).
    std::function<bool()> Cancelado;
    // The proxy of the transfers ("host:port", "http://host:port"); empty goes straight to the
    // server, whatever the environment's proxy variables say. It starts as the program's
    // setting for the web services (ProxyServiciosWeb()).
    QString Proxy;

    THTTPClient();

    // The client certificate by thumbprint; when empty, OnNeedClientCertificate (if set) chooses
    // one: AnIndex starts at -1 (no certificate) and may be set to an entry of the list.
    QString ClientCertificateThumbprint;
    std::function<void(THTTPClient* Sender, const TCertificateList& ACertificateList,
                       int& AnIndex)>
        OnNeedClientCertificate;

    // Redirects are never followed: the client certificate must not reach another host, and a
    // 3xx answer is returned to the caller as it came.
    THTTPResponse Get(const QString& URL);
    THTTPResponse Post(const QString& URL, const QByteArray& Source);
    THTTPResponse Put(const QString& URL, const QByteArray& Source);
    // Any method; throws ENetHTTPClientException when the transfer failed or the client
    // certificate cannot be taken from the store.
    THTTPResponse Execute(const QByteArray& Method, const QString& URL, const QByteArray& Source);

    // The certificates of the program's store, as offered to OnNeedClientCertificate.
    static TCertificateList StoreCertificates();

private:
    // The thumbprint of the client certificate to present, empty for none.
    QString ChosenThumbprint();
};

// The program's proxy for the web services: the key "ProxyServiciosWeb" of the section
// "Configuración" of the configuration file, read through the source installed at start-up
// (before any transfer; the layer that reads the configuration installs it). Empty without one.
QString ProxyServiciosWeb();
void InstalarFuenteProxyServiciosWeb(std::function<QString()> fuente);
