#include "platform/net/FTPListing.h"

QStringList ParseFTPNameList(const QByteArray& Answer)
{
    QStringList names;
    qsizetype start = 0;
    const qsizetype n = Answer.size();
    for (qsizetype i = 0; i <= n; ++i) {
        if (i < n && Answer[i] != '\r' && Answer[i] != '\n')
            continue;
        if (i > start)
            names << QString::fromUtf8(Answer.constData() + start, i - start);
        start = i + 1;
    }
    return names;
}

bool IsSafeFTPName(const QString& Name)
{
    if (Name.isEmpty() || Name.size() > 255 || Name == QLatin1String(".") || Name.contains(QLatin1String("..")))
        return false;
    // A name ending in a space or dot is a different file, or none, on Windows workstations.
    if (Name.endsWith(QLatin1Char(' ')) || Name.endsWith(QLatin1Char('.')))
        return false;
    for (const QChar c : Name) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0) || u == u'/' || u == u'\\' || u == u':' ||
            u == 0xfffd)
            return false;
    }
    return true;
}
