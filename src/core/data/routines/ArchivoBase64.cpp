/*
 * Turns a whole file, read into memory at once, into wrapped Base64 text; a file that exists but
 * cannot be opened raises a plain runtime_error.
 */
#include "core/data/routines/ArchivoBase64.h"

#include <QFile>

QString ImagenAStringBase64(const QString& NombreArchivo)
{
    QFile archivo(NombreArchivo);
    if (!archivo.exists())
        throw EArchivoNoEncontrado(
            QStringLiteral("No se encuentra el archivo: %1").arg(NombreArchivo));
    if (!archivo.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("No se puede leer el archivo: %1").arg(NombreArchivo).toStdString());
    const QString base64 = QString::fromLatin1(archivo.readAll().toBase64());
    constexpr qsizetype kCaracteresPorLinea = 76;
    QString texto;
    texto.reserve(base64.size() + base64.size() / kCaracteresPorLinea * 2);
    for (qsizetype i = 0; i < base64.size(); i += kCaracteresPorLinea) {
        // The break precedes every line but the first, so none trails: 100 characters give 76, CR
        // LF and 24.
        if (i > 0)
            texto += QStringLiteral("\r\n");
        texto += QStringView(base64).mid(i, kCaracteresPorLinea);
    }
    return texto;
}
