#include "platform/base/TextoArchivo.h"

#include <QStringDecoder>

namespace
{
// Code points of bytes 0x80..0x9F in Windows-1252 (decoded here because not every Qt build
// carries that codec). Bytes 0xA0..0xFF equal Latin-1.
constexpr char16_t kWindows1252Alto[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
} // namespace

QString DecodificarWindows1252(const QByteArray& bytes)
{
    QString texto(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        texto[i] = (b >= 0x80 && b < 0xA0) ? QChar(kWindows1252Alto[b - 0x80]) : QChar(b);
    }
    return texto;
}

QString DecodificarTextoArchivo(QByteArray bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    else if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8.decode(bytes);
    if (!utf8.hasError())
        return texto;
    return DecodificarWindows1252(bytes);
}

bool EsUtf8(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder reads when its result becomes a text.
    const QString texto = utf8.decode(bytes);
    return !utf8.hasError();
}

bool PareceWindows1252(const QByteArray& bytes)
{
    bool propios = false;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80 || b >= 0xA0)
            continue;
        // Unassigned in the code page: these bytes are no Windows-1252 text either.
        if (kWindows1252Alto[b - 0x80] == b)
            return false;
        propios = true;
    }
    return propios && !EsUtf8(bytes);
}

QStringList DividirLineas(const QString& texto)
{
    // Split at CR LF, CR or LF by hand: a memo's keys are looked up line by line for every
    // document signed or printed, and a pattern costs several times the walk.
    QStringList lineas;
    const qsizetype n = texto.size();
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = texto.at(i).unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        lineas << texto.mid(inicio, i - inicio);
        if (c == u'\r' && i + 1 < n && texto.at(i + 1).unicode() == u'\n')
            ++i;
        inicio = i + 1;
    }
    lineas << texto.mid(inicio);
    if (lineas.back().isEmpty())
        lineas.removeLast();
    return lineas;
}
