// Received UBL quotations and requests for quotation of any content: each reader answers "" or
// an error, never both; on an error the texts are empty; every attachment it names was written
// inside the folder it was given, under a name without separators.
#include "platform/helperlib/DocumentoUBLOferta.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

using documentoubloferta::TDocumento;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir carpeta;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (TDocumento d : {TDocumento::Oferta, TDocumento::SolicitudOferta}) {
        QString cabecera, lineas, adjuntos;
        const QString r =
            documentoubloferta::LeerTexto(d, bytes, carpeta.path(), cabecera, lineas, adjuntos);
        if (!r.isEmpty() && (!r.startsWith(QLatin1String("Error: ")) || !cabecera.isEmpty() ||
                             !lineas.isEmpty() || !adjuntos.isEmpty()))
            __builtin_trap();
        for (const QString& l : adjuntos.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            const QFileInfo f(l.section(QLatin1Char(';'), 1));
            if (f.absolutePath() != QFileInfo(carpeta.path()).absoluteFilePath() || !f.exists())
                __builtin_trap();
        }
        for (const QString& f : QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(QDir(carpeta.path()).filePath(f));
    }
    return 0;
}
