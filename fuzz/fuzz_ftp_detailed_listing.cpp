// Detailed listings of any content as an FTP server may send them (MLSD facts or LIST lines):
// every line and entry is read without crashing, entries keep their facts by lower-case name,
// and every entry name accepted as safe stays a single file inside the folder it is stored into.
#include "platform/net/FTPListing.h"

#include <QDir>
#include <QFileInfo>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    static const QString carpeta = QStringLiteral("/var/tmp/buzon");
    const QStringList lineas = SplitFTPLines(bytes);
    for (const QString& linea : lineas)
        if (linea.isEmpty() || linea.contains(QLatin1Char('\r')) || linea.contains(QLatin1Char('\n')))
            std::abort();
    const QList<TFTPEntry> entradas = ParseMLSDListing(bytes);
    if (entradas.size() > lineas.size())
        std::abort();
    for (const TFTPEntry& e : entradas) {
        if (e.Name.isEmpty() || e.Size < -1 || e.Type != e.Type.toLower())
            std::abort();
        for (auto it = e.Facts.cbegin(); it != e.Facts.cend(); ++it)
            if (it.key().isEmpty() || it.key() != it.key().toLower() || it.key().contains(QLatin1Char('=')) ||
                it.key().contains(QLatin1Char(';')) || it.key().contains(QLatin1Char(' ')))
                std::abort();
        if (!IsSafeFTPName(e.Name))
            continue;
        const QString ruta = carpeta + QLatin1Char('/') + e.Name;
        if (QDir::cleanPath(ruta) != ruta || QFileInfo(ruta).path() != carpeta || QFileInfo(ruta).fileName() != e.Name)
            std::abort();
    }
    return 0;
}
