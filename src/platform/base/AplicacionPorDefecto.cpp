#include "platform/base/AplicacionPorDefecto.h"

#include <QFileInfo>
#include <QProcess>

bool AbrirConAplicacionPorDefecto(const QString& Ruta)
{
    if (Ruta.isEmpty())
        return false;
    // An absolute path: a name beginning with "-" is never taken for an option.
    return QProcess::startDetached(QStringLiteral("xdg-open"),
                                   {QFileInfo(Ruta).absoluteFilePath()});
}
