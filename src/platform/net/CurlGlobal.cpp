/*
 * Starts libcurl once per process, screens host names before they enter a URL, and puts transfer
 * failures into words.
 */
#include "platform/net/CurlGlobal.h"

#include <curl/curl.h>
#include <mutex>

void TCurlGlobal::Ensure()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsValidUrlHost(const QString& host)
{
    if (host.isEmpty())
        return false;
    // A colon passes only inside brackets: "[::1]" is accepted, while "host:25" is refused below.
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']'))) {
        for (QChar c : host.mid(1, host.size() - 2))
            if (!(c.isDigit() || QStringLiteral("abcdefABCDEF:.").contains(c)))
                return false;
        return true;
    }
    for (QChar c : host)
        if (!(c.unicode() < 0x80 && (c.isLetterOrNumber() || c == QLatin1Char('.') ||
                                     c == QLatin1Char('-') || c == QLatin1Char('_'))))
            return false;
    return true;
}

QString CurlErrorText(CURLcode rc, const char* errorBuffer)
{
    // A null or empty buffer gives an empty text, so the code's own description is used.
    const QString detail = QString::fromUtf8(errorBuffer);
    return detail.isEmpty() ? QString::fromUtf8(curl_easy_strerror(rc)) : detail;
}
