/*
 * Turns OpenSSL certificates, names, dates and errors into Qt values. What OpenSSL allocates is
 * copied and released within the same function, and what it prints is collected through a memory
 * BIO. Certificates passed in are borrowed, never freed here.
 */
#include "platform/helperlib/OpenSslUtil.h"

#include <openssl/pem.h>

#include <ctime>

namespace opensslutil
{

TBio::TBio()
    : m_bio(BIO_new(BIO_s_mem()))
{
}

TBio::TBio(const QByteArray& datos)
    : m_datos(datos)
{
    // The BIO reads these bytes in place, so it must point at the member copy. It is created in
    // the body because m_bio is declared before m_datos and would be initialised first.
    m_bio = BIO_new_mem_buf(m_datos.constData(), int(m_datos.size()));
}

TBio::~TBio()
{
    BIO_free(m_bio);
}

QByteArray TBio::Leer() const
{
    char* datos = nullptr;
    const long n = BIO_get_mem_data(m_bio, &datos);
    return QByteArray(datos, int(n));
}

QString NombreX509(const X509_NAME* nombre)
{
    TBio bio;
    // Without clearing this flag, non-ASCII letters would come out as escaped bytes instead of
    // UTF-8.
    X509_NAME_print_ex(bio.get(), nombre, 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
    return QString::fromUtf8(bio.Leer());
}

QString NombreComunX509(X509* cert)
{
    const X509_NAME* nombre = X509_get_subject_name(cert);
    const int i = X509_NAME_get_index_by_NID(nombre, NID_commonName, -1);
    if (i < 0)
        return {};
    const ASN1_STRING* valor = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(nombre, i));
    unsigned char* utf8 = nullptr;
    const int n = ASN1_STRING_to_UTF8(&utf8, valor);
    if (n < 0)
        return {};
    const QString texto = QString::fromUtf8(reinterpret_cast<char*>(utf8), n);
    OPENSSL_free(utf8);
    return texto;
}

QString NumeroSerieX509(X509* cert)
{
    BIGNUM* bn = ASN1_INTEGER_to_BN(X509_get_serialNumber(cert), nullptr);
    char* hex = BN_bn2hex(bn);
    const QString texto = QString::fromLatin1(hex).toUpper();
    OPENSSL_free(hex);
    BN_free(bn);
    return texto;
}

QDateTime FechaAsn1(const ASN1_TIME* fecha)
{
    std::tm t{};
    if (!fecha || ASN1_TIME_to_tm(fecha, &t) != 1)
        return {};
    // tm counts years from 1900 and months from 0: 125 and 0 mean January 2025.
    return QDateTime(QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday),
                     QTime(t.tm_hour, t.tm_min, t.tm_sec), Qt::UTC);
}

QByteArray DerX509(X509* cert)
{
    // A null pointer makes i2d_X509 allocate the buffer itself.
    unsigned char* der = nullptr;
    const int n = i2d_X509(cert, &der);
    if (n <= 0)
        return {};
    const QByteArray bytes(reinterpret_cast<char*>(der), n);
    OPENSSL_free(der);
    return bytes;
}

QByteArray PemX509(X509* cert)
{
    TBio bio;
    PEM_write_bio_X509(bio.get(), cert);
    return bio.Leer();
}

QString UltimoError()
{
    // Takes the oldest queued error; the rest are dropped so they cannot be blamed on a later
    // call.
    const unsigned long e = ERR_get_error();
    ERR_clear_error();
    if (!e)
        return {};
    char texto[256];
    ERR_error_string_n(e, texto, sizeof texto);
    return QString::fromLatin1(texto);
}

} // namespace opensslutil
