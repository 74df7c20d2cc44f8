/*
 * Creates temporary files inside a per-user folder, under the configured path or else the
 * system's. Callers have to test for an empty path, which means failure.
 */
#include "core/data/routines/ArchivosTemporales.h"

#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/base/SistemaOperativo.h"

#include <QDir>
#include <QTemporaryFile>

QString CarpetaTemporalPrivada()
{
    QString base = ConfiguracionInicio().CarpetaTemporal;
    if (base.isEmpty())
        base = QDir::tempPath();
    return CarpetaPrivadaUsuario(base, QStringLiteral("tarvelo-temporal-"));
}

QString ArchivoTemporalPrivado(const QString& Prefijo, const QString& Extension)
{
    const QString carpeta = CarpetaTemporalPrivada();
    if (carpeta.isEmpty())
        return {};
    QTemporaryFile archivo(QDir(carpeta).filePath(Prefijo + QStringLiteral("XXXXXX") + Extension));
    // Without this the file would vanish when the object is destroyed on return; deleting it falls
    // to the caller.
    archivo.setAutoRemove(false);
    if (!archivo.open())
        return {};
    archivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return archivo.fileName();
}
