#pragma once
// Small helpers around OpenSSL objects shared by the helper library's classes.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/x509.h>

namespace opensslutil
{

// A memory BIO that frees itself.
class TBio
{
public:
    TBio();
    explicit TBio(const QByteArray& datos);
    ~TBio();
    TBio(const TBio&) = delete;
    TBio& operator=(const TBio&) = delete;
    BIO* get() const { return m_bio; }
    QByteArray Leer() const; // everything written so far
private:
    BIO* m_bio;
    QByteArray m_datos; // keeps read-only data alive
};

QString NombreX509(const X509_NAME* nombre); // RFC 2253
QString NombreComunX509(X509* cert);
QString NumeroSerieX509(X509* cert);         // upper-case hex
QDateTime FechaAsn1(const ASN1_TIME* fecha); // UTC
QByteArray DerX509(X509* cert);
QByteArray PemX509(X509* cert);
// The last OpenSSL error as text (clears the queue); empty when there is none.
QString UltimoError();

} // namespace opensslutil
