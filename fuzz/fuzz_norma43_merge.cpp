// Bank statements of any content merged: the reading of lines never fails, and the union keeps
// the first file's "0" records, every file's "1", "2" and "3" records in order, and one end
// record per "8" record of the last file, whose count is the number of records before it.
#include "edi/exchange/UnionNorma43.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The input is split at its first byte 0xFF into two files.
    const QByteArray todo(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype corte = todo.indexOf('\xff');
    QList<QStringList> archivos{LineasNorma43(corte < 0 ? todo : todo.left(corte))};
    if (corte >= 0)
        archivos << LineasNorma43(todo.mid(corte + 1));
    const QStringList unidas = UnirExtractosNorma43(archivos);
    int registros = 0;
    qsizetype esperadas = 0;
    for (qsizetype a = 0; a < archivos.size(); ++a)
        for (const QString& l : archivos[a]) {
            const QChar c = l.isEmpty() ? QChar() : l.front();
            if ((c == QLatin1Char('0') && a == 0) || (c == QLatin1Char('8') && a == archivos.size() - 1) ||
                QStringLiteral("123").contains(c))
                ++esperadas;
        }
    if (unidas.size() != esperadas)
        __builtin_trap();
    for (const QString& l : unidas) {
        if (l.startsWith(QLatin1String("88")) && l.size() >= 26 && l.mid(2, 18) == QString(18, QLatin1Char('9')) &&
            l.mid(20).toInt() == registros)
            continue;
        if (l.isEmpty() || l.front() == QLatin1Char('8'))
            __builtin_trap();
        if (l.front() != QLatin1Char('0'))
            ++registros;
    }
    const QByteArray texto = TextoNorma43(unidas);
    // Saved and read again, the merged file gives back its records.
    if (LineasNorma43(texto) != unidas)
        __builtin_trap();
    return 0;
}
