/*
 * Looks for Qt's Spanish catalogue in two folders, the first that holds the file winning, and
 * installs it through a translator owned by the application.
 */
#include "platform/ui/TraduccionesQt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>

namespace
{
const QString kCatalogo = QStringLiteral("qtbase_es");
} // namespace

QString CarpetaTraduccionesQt()
{
    const QString carpetas[] = {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"))};
    for (const QString& c : carpetas)
        if (!c.isEmpty() && QFileInfo::exists(QDir(c).filePath(kCatalogo + QStringLiteral(".qm"))))
            return c;
    return {};
}

bool InstalarTraduccionesQt(QCoreApplication& Aplicacion)
{
    const QString carpeta = CarpetaTraduccionesQt();
    if (carpeta.isEmpty())
        return false;
    // The application keeps it for the whole session.
    auto* traductor = new QTranslator(&Aplicacion);
    // A file that exists may still fail to load. The translator is then deleted at once instead of
    // staying with the application, and the caller gets false.
    if (!traductor->load(kCatalogo, carpeta) || !QCoreApplication::installTranslator(traductor)) {
        delete traductor;
        return false;
    }
    return true;
}
