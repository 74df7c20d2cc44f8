// Name listings of any content as an FTP server may send them: every name accepted as safe must
// stay a single file inside the folder it is stored into.
#include "platform/net/FTPListing.h"

#include <QDir>
#include <QFileInfo>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    static const QString carpeta = QStringLiteral("/var/tmp/buzon");
    for (const QString& nombre : ParseFTPNameList(bytes)) {
        if (nombre.isEmpty() || nombre.contains(QLatin1Char('\r')) || nombre.contains(QLatin1Char('\n')))
            std::abort();
        if (!IsSafeFTPName(nombre))
            continue;
        for (const QChar c : nombre)
            if (c.unicode() < 0x20 || c == QLatin1Char('/') || c == QLatin1Char('\\'))
                std::abort();
        const QString ruta = carpeta + QLatin1Char('/') + nombre;
        if (QDir::cleanPath(ruta) != ruta || QFileInfo(ruta).path() != carpeta || QFileInfo(ruta).fileName() != nombre)
            std::abort();
    }
    return 0;
}
