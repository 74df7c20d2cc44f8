#include "platform/net/FTPListing.h"

QStringList SplitFTPLines(const QByteArray& Answer)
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

QStringList ParseFTPNameList(const QByteArray& Answer)
{
    return SplitFTPLines(Answer);
}

bool ParseMLSDLine(const QString& Line, TFTPEntry& Entry)
{
    const qsizetype blank = Line.indexOf(QLatin1Char(' '));
    if (blank < 0 || blank + 1 >= Line.size())
        return false;
    TFTPEntry entry;
    entry.Name = Line.mid(blank + 1);
    for (const QString& fact : Line.left(blank).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype equals = fact.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        entry.Facts.insert(fact.left(equals).toLower(), fact.mid(equals + 1));
    }
    entry.Type = entry.Facts.value(QStringLiteral("type")).toLower();
    entry.Modify = entry.Facts.value(QStringLiteral("modify"));
    bool isNumber = false;
    const qint64 size = entry.Facts.value(QStringLiteral("size")).toLongLong(&isNumber);
    entry.Size = isNumber && size >= 0 ? size : -1;
    Entry = entry;
    return true;
}

QList<TFTPEntry> ParseMLSDListing(const QByteArray& Answer)
{
    QList<TFTPEntry> entries;
    for (const QString& line : SplitFTPLines(Answer)) {
        TFTPEntry entry;
        if (ParseMLSDLine(line, entry))
            entries << entry;
    }
    return entries;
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
