#include "tax/lroe-records/LroeFormato.h"

#include "tax/lroe-records/LroeNamespaces.h"

namespace lroe
{

namespace
{

// Only the root's start tag declares the namespace; the same characters inside a value (where
// the serializer leaves quotes as they are) are data and stay untouched.
void PrefixRootDeclaration(QString& text)
{
    const QString declared = QStringLiteral("xmlns=\"") + QLatin1String(SchemaAddress);
    const QString prefixed = QStringLiteral("xmlns:L=\"") + QLatin1String(SchemaAddress);
    const qsizetype start = text.indexOf(QLatin1String("<LROE"));
    if (start < 0)
        return;
    const qsizetype end = text.indexOf(QLatin1Char('>'), start);
    const qsizetype at = text.indexOf(declared, start);
    if (at >= 0 && (end < 0 || at < end))
        text.replace(at, declared.size(), prefixed);
}

} // namespace

QString FormatearXML(const QString& xml)
{
    QString text = xml;
    PrefixRootDeclaration(text);
    // Every LROE root name begins with "LROE"; values cannot hold a raw "<", so only tags match.
    text.replace(QLatin1String("<LROE"), QLatin1String("<L:LROE"));
    text.replace(QLatin1String("</LROE"), QLatin1String("</L:LROE"));
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n") + text;
}

} // namespace lroe
