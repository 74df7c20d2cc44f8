#pragma once
// Sends one prepared message to an SMTP server through libcurl. The connection is either
// plain, upgraded with STARTTLS (required: a server that does not offer it fails), or TLS from
// the first byte; TLS is at least version 1.2 and the server's certificate and name are always
// verified. The password never appears in an error text.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <stdexcept>

// A failed connection, authentication or delivery. what() is UTF-8.
class ESMTPError : public std::runtime_error
{
public:
    explicit ESMTPError(const QString& message);
    QString Message() const { return QString::fromUtf8(what()); }
};

class TSMTPClient {
public:
    enum class TSecurity { None, StartTLS, ImplicitTLS };
    // Lowest TLS version accepted (never below 1.2).
    enum class TTLSVersion { TLS12, TLS13 };

    QString Host;
    int Port = 0; // 0: 25 (plain, STARTTLS) or 465 (implicit TLS)
    QString Username;
    QString Password;
    TSecurity Security = TSecurity::None;
    TTLSVersion MinimumTLS = TTLSVersion::TLS12;
    // PEM file of the authorities trusted for the server's certificate; the system's when empty.
    QString CAFile;
    int ConnectTimeoutSeconds = 30;
    // Whole exchange; a large attachment on a slow line needs a generous bound.
    int TimeoutSeconds = 600;

    // Sends Data (a complete message) from Sender to every recipient of the envelope.
    // Throws ESMTPError on any failure; the connection is closed in every case.
    void Send(const QString& Sender, const QStringList& Recipients, const QByteArray& Data) const;

    // A host name or address that cannot change the URL it is put into.
    static bool IsValidHost(const QString& host);

private:
    QString Url() const;
    QString WithoutSecrets(QString text) const;
};
