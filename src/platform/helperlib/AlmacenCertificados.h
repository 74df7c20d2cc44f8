#pragma once
// The certificate store of the program: signing and client certificates chosen by their SHA-1
// thumbprint. Certificates live as PKCS#12 files (.p12/.pfx) in a folder per user and a folder
// per machine; the files are indexed by the thumbprint of their certificate. The password of the
// files comes from a setting and never appears in logs or error texts.
//
// The thumbprint "Demo" (demonstration mode) answers a test certificate that is generated into
// the user's folder at first use. Its subject says it is not valid; `EsDePrueba()` tells callers
// so they never send it to a tax authority's production service.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include <openssl/evp.h>
#include <openssl/x509.h>

class QTemporaryFile;

class TCertificado
{
public:
    // Takes ownership of all three (the chain may be null).
    TCertificado(X509* certificado, EVP_PKEY* clave, STACK_OF(X509) * cadena);

    X509* Certificado() const;
    EVP_PKEY* ClavePrivada() const;
    STACK_OF(X509) * Cadena() const; // intermediate certificates, may be null

    QString Huella() const;      // SHA-1 of the DER certificate, 40 upper-case hex digits
    QString Sujeto() const;      // "CN=...,O=..." (RFC 2253)
    QString NombreComun() const; // the subject's CN
    QString Emisor() const;      // issuer, RFC 2253
    QString NumeroSerie() const; // upper-case hex
    QDateTime ValidoDesde() const;
    QDateTime ValidoHasta() const;
    bool EsDePrueba() const; // the program's own test certificate

    QByteArray CertificadoDER() const;
    QByteArray CertificadoPEM() const;
    QByteArray CadenaPEM() const;       // the intermediates, PEM, may be empty
    QByteArray ClavePrivadaPEM() const; // unencrypted PKCS#8: keep it in memory or a private file
    // The private key's signature over the SHA-256 of `datos` (PKCS #1 v1.5 for an RSA key);
    // empty when the key cannot sign.
    QByteArray FirmarSha256(const QByteArray& datos) const;

    // Certificate, chain and key as PEM in a temporary file that only the user can read (for
    // clients such as libcurl that take a file). The file goes when the returned object goes.
    std::unique_ptr<QTemporaryFile> EscribirPEMTemporal(QString* error = nullptr) const;

private:
    struct TDatos;
    std::shared_ptr<TDatos> d;
};

class TAlmacenCertificados
{
public:
    // The certificate of that thumbprint (blanks, ":" and invisible marks ignored, any case),
    // looked up in the user's folder first and then in the machine's; "Demo" gives the test
    // certificate. Nothing when it is not there or its file cannot be opened.
    static std::optional<TCertificado> Buscar(const QString& huella);
    // The same with the reason in `error` when nothing is found.
    static std::optional<TCertificado> Buscar(const QString& huella, QString* error);
    // A certificate by its serial number as hex text, in either byte order (some clients give
    // the serial number with its bytes reversed).
    static std::optional<TCertificado> BuscarPorNumeroSerie(const QString& serie);

    // Thumbprints of every certificate of both folders.
    static QStringList Huellas();

    static QString CarpetaUsuario(); // default: ~/.local/share/Tarvelo/certificados
    static QString CarpetaEquipo();  // default: /var/lib/tarvelo/certificados
    static void EstablecerCarpetaUsuario(const QString& carpeta); // empty: default
    static void EstablecerCarpetaEquipo(const QString& carpeta);  // empty: default
    // The password of the PKCS#12 files (from the program's settings). Files without a password
    // open too.
    static void EstablecerClave(const QString& clave);

    static bool EsHuellaDemo(const QString& huella);
    // The test certificate, created in the user's folder when missing.
    static std::optional<TCertificado> CertificadoPruebas(QString* error = nullptr);
    static QString SujetoPruebas();

    // Adds a PKCS#12 file to the user's folder (named by its thumbprint). Returns the thumbprint,
    // empty with the reason in `error` when the file cannot be read with that password.
    static QString Importar(const QByteArray& pkcs12, const QString& clave, QString* error);

    static QString NormalizarHuella(const QString& huella);
    static QString HuellaDe(X509* certificado);
};
