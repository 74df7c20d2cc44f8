/*
 * Signs invoice XML files into a sibling file and tells whether a certificate is fit to sign or to
 * open the client connection. Signing is handed to TFirmaXAdES with a time and a policy filled in
 * here. Both checks fetch the certificate by thumbprint from TAlmacenCertificados, then test its
 * dates and its private key, stopping at the first failure so that the message names one cause.
 * They part ways after that: the client check may go on to the issuing authority, the signing
 * check to the key usage. Firmar runs neither check itself.
 */
#include "platform/helperlib/TbcTicketBAI.h"

#include "platform/helperlib/AlmacenCertificados.h"
#include "platform/helperlib/FirmaXAdES.h"

#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <memory>

QString TbcTicketBAI::RutaFirmado(const QString& pathArchivo)
{
    // "factura.XML" gives "factura_Signed.xml", and a name without the extension just gains the
    // suffix: "datos.txt" gives "datos.txt_Signed.xml". The result is longer than the input, so it
    // cannot name the source file.
    QString ruta = pathArchivo;
    if (ruta.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
        ruta.chop(4);
    return ruta + QStringLiteral("_Signed.xml");
}

bool TbcTicketBAI::Firmar(const QString& pathArchivo, const QString& HuellaDigital,
                          const QString& tipoUbicacionFirma, const QString& urlPoliticaFirma,
                          const QString& hashPoliticaFirma, QString& msgError)
{
    Q_UNUSED(tipoUbicacionFirma);
    TFirmaXAdES::TParametros p;
    p.momentoFirma = QDateTime::currentDateTimeUtc();
    p.urlPolitica = urlPoliticaFirma;
    p.hashPolitica = hashPoliticaFirma;
    return TFirmaXAdES::FirmarArchivo(pathArchivo, RutaFirmado(pathArchivo), HuellaDigital, p,
                                      msgError);
}

namespace
{

// The key must be there and be the certificate's: a store file with another key cannot sign
// nor open a connection.
bool TieneSuClavePrivada(const TCertificado& c)
{
    // The null test goes first because the comparison needs a key to work on.
    return c.ClavePrivada() && X509_check_private_key(c.Certificado(), c.ClavePrivada()) == 1;
}

// Whether the certificate chains to an authority of the PEM file (its own intermediates
// helping); the verifier's reason otherwise.
bool EmitidoPorAutoridad(const TCertificado& c, const QString& caFile, QString& motivo)
{
    // The store is declared before the context that refers to it, so it is destroyed after it on
    // every return path.
    std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)> almacen(X509_STORE_new(), X509_STORE_free);
    if (!almacen || X509_STORE_load_file(almacen.get(), caFile.toLocal8Bit().constData()) != 1) {
        motivo = QStringLiteral("no se puede leer el archivo de autoridades de confianza %1").arg(caFile);
        return false;
    }
    std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)> ctx(X509_STORE_CTX_new(), X509_STORE_CTX_free);
    // The certificate's own chain goes in as untrusted helpers: it can fill the gap up to an
    // authority, but only certificates loaded from `caFile` can end the path.
    if (!ctx || X509_STORE_CTX_init(ctx.get(), almacen.get(), c.Certificado(), c.Cadena()) != 1) {
        motivo = QStringLiteral("no se ha podido comprobar su cadena de certificación");
        return false;
    }
    // Expiry is told apart; here only who issued it.
    X509_STORE_CTX_set_flags(ctx.get(), X509_V_FLAG_NO_CHECK_TIME);
    if (X509_verify_cert(ctx.get()) == 1)
        return true;
    motivo = QStringLiteral("no lo ha emitido una autoridad de confianza (%1)")
                 .arg(QString::fromUtf8(X509_verify_cert_error_string(X509_STORE_CTX_get_error(ctx.get()))));
    return false;
}

} // namespace

bool TbcTicketBAI::ComprobarCertificadoCliente(const QString& Huella, const QString& CAFile, QString& motivo)
{
    motivo.clear();
    const QString nombre = QStringLiteral("El certificado de cliente para conectar con la Hacienda");
    QString error;
    const auto cert = TAlmacenCertificados::Buscar(Huella, &error);
    if (!cert) {
        motivo = nombre + QStringLiteral(" (huella %1) no se encuentra: %2").arg(Huella, error);
        return false;
    }
    const QString cual = nombre + QStringLiteral(" \u00AB%1\u00BB").arg(cert->NombreComun());
    const QDateTime ahora = QDateTime::currentDateTimeUtc();
    // Stays empty while nothing is wrong. It is the real result of the chain of tests below, which
    // is why the boolean of EmitidoPorAutoridad can be dropped: that function fills the reason
    // whenever it returns false.
    QString porque;
    if (ahora < cert->ValidoDesde())
        porque = QStringLiteral("todavía no es válido (lo será desde el %1)")
                     .arg(cert->ValidoDesde().toLocalTime().toString(QStringLiteral("dd/MM/yyyy")));
    else if (ahora > cert->ValidoHasta())
        porque = QStringLiteral("ha caducado el %1")
                     .arg(cert->ValidoHasta().toLocalTime().toString(QStringLiteral("dd/MM/yyyy")));
    else if (!TieneSuClavePrivada(*cert))
        porque = QStringLiteral("no tiene su clave privada en el almacén de certificados");
    else if (!CAFile.isEmpty())
        EmitidoPorAutoridad(*cert, CAFile, porque);
    if (porque.isEmpty())
        return true;
    motivo = cual + QLatin1Char(' ') + porque + QLatin1Char('.');
    return false;
}

bool TbcTicketBAI::EsCertificadoTBAIValido(const QString& HuellaDigital, QDateTime& FechaExpiracion,
                                           QString& msgError)
{
    msgError.clear();
    const auto cert = TAlmacenCertificados::Buscar(HuellaDigital, &msgError);
    if (!cert)
        return false;
    // Set before the tests, so the caller also gets the date of an expired or unusable
    // certificate. When the lookup fails, the caller's value is left as it was.
    FechaExpiracion = cert->ValidoHasta().toLocalTime();
    const QDateTime ahora = QDateTime::currentDateTimeUtc();
    if (ahora < cert->ValidoDesde()) {
        msgError = QStringLiteral("El certificado todavía no es válido.");
        return false;
    }
    if (ahora > cert->ValidoHasta()) {
        msgError = QStringLiteral("El certificado ha caducado.");
        return false;
    }
    if (!TieneSuClavePrivada(*cert)) {
        msgError = QStringLiteral("El certificado no tiene su clave privada en el almacén de certificados.");
        return false;
    }
    // A key usage that leaves out signing rules the certificate out.
    const uint32_t usos = X509_get_key_usage(cert->Certificado());
    // UINT32_MAX means that the certificate has no key usage extension, which restricts nothing.
    // Otherwise either bit is enough: 0x40 (non-repudiation) alone passes, 0x20 (key encipherment)
    // alone does not.
    if (usos != UINT32_MAX && !(usos & (KU_DIGITAL_SIGNATURE | KU_NON_REPUDIATION))) {
        msgError = QStringLiteral("El certificado no permite la firma electrónica.");
        return false;
    }
    // The one case where the function returns true with a text in `msgError`: it is a warning, so
    // callers must decide by the boolean and not by an empty message.
    if (cert->EsDePrueba())
        msgError = QStringLiteral("Certificado de pruebas: no válido para envíos reales.");
    return true;
}
