// A file sent as it stands to a Zove Net mailbox: the EDI messages the exports leave in their
// folders, which the platform carries to the customer without reading them.
#include "edi/exchange/TIntercambioOdette.h"

#include <QFileInfo>

QString TIntercambioOdette::EnviarArchivoZoveNet(const QString& PathArchivo, const QString& CIFDestinatario,
                                                 const QString& TipoDocumentoZoveNet, const QString& TipoFormato)
{
    if (!QFileInfo(PathArchivo).isFile())
        return QStringLiteral("Error: No existe el archivo ") + PathArchivo;
    if (CIFDestinatario.trimmed().isEmpty())
        return QStringLiteral("Error: No se conoce el buzón Zove Net del destinatario");
    const QString manifiesto =
        GetManifestZoveNet(TipoFormato, PathArchivo, CIFDestinatario.trimmed(), TipoDocumentoZoveNet, {}, {}, {});
    // A manifest that could not be saved is never sent.
    if (manifiesto.startsWith(QLatin1String("Error:")))
        return manifiesto;
    QString error;
    if (EnviarArchivo(PathArchivo, manifiesto, error) != 0)
        return {};
    return error.isEmpty() ? QStringLiteral("Error: La plataforma Zove Net no ha aceptado el archivo")
                           : QStringLiteral("Error: ") + error;
}
