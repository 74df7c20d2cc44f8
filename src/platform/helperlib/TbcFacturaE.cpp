/*
 * Signs an invoice by filling in the Facturae policy data and handing the file to TFirmaXAdES,
 * which does the signing. The output path is derived from the input path.
 */
#include "platform/helperlib/TbcFacturaE.h"

#include "platform/helperlib/FirmaXAdES.h"

#include <QFileInfo>

QString TbcFacturaE::UrlPolitica()
{
    return QStringLiteral("http://www.facturae.es/politica_de_firma_formato_facturae/"
                          "politica_de_firma_formato_facturae_v3_1.pdf");
}

QString TbcFacturaE::HashPolitica()
{
    // Goes with the document named by UrlPolitica: a change of policy version must update both,
    // and the description in FirmarFacturaE.
    return QStringLiteral("Ohixl6upD6av8N7pEvDABhEL6hM=");
}

QString TbcFacturaE::RutaFirmado(const QString& pathArchivo)
{
    const QFileInfo info(pathArchivo);
    // Only the last extension goes, with its dot: "a.b.xml" gives "a.b_signed.xml", and "factura"
    // gives "factura_signed.xml".
    const QString sinExtension =
        info.suffix().isEmpty() ? pathArchivo
                                : pathArchivo.left(pathArchivo.size() - info.suffix().size() - 1);
    return sinExtension + QStringLiteral("_signed.xml");
}

bool TbcFacturaE::FirmarFacturaE(const QString& pathArchivo, const QString& HuellaDigital,
                                 QString& msgError,
                                 const std::function<QString(_xmlDoc* Firmado)>& Comprobar)
{
    TFirmaXAdES::TParametros p;
    // Taken in UTC, so the signing time does not depend on the machine's time zone.
    p.momentoFirma = QDateTime::currentDateTimeUtc();
    p.urlPolitica = UrlPolitica();
    p.hashPolitica = HashPolitica();
    p.descripcionPolitica = QStringLiteral("Política de Firma FacturaE v3.1");
    p.rolFirmante = QStringLiteral("emisor");
    p.comprobar = Comprobar;
    return TFirmaXAdES::FirmarArchivo(pathArchivo, RutaFirmado(pathArchivo), HuellaDigital, p,
                                      msgError);
}
