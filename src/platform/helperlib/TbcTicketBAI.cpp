#include "platform/helperlib/TbcTicketBAI.h"

#include "platform/helperlib/AlmacenCertificados.h"
#include "platform/helperlib/FirmaXAdES.h"

#include <openssl/x509v3.h>

QString TbcTicketBAI::RutaFirmado(const QString& pathArchivo)
{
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

bool TbcTicketBAI::EsCertificadoTBAIValido(const QString& HuellaDigital, QDateTime& FechaExpiracion,
                                           QString& msgError)
{
    msgError.clear();
    const auto cert = TAlmacenCertificados::Buscar(HuellaDigital, &msgError);
    if (!cert)
        return false;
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
    // A key usage that leaves out signing rules the certificate out.
    const uint32_t usos = X509_get_key_usage(cert->Certificado());
    if (usos != UINT32_MAX && !(usos & (KU_DIGITAL_SIGNATURE | KU_NON_REPUDIATION))) {
        msgError = QStringLiteral("El certificado no permite la firma electrónica.");
        return false;
    }
    if (cert->EsDePrueba())
        msgError = QStringLiteral("Certificado de pruebas: no válido para envíos reales.");
    return true;
}
