#include "platform/net/DesktopMail.h"

#include "platform/base/Proceso.h"

#include <QUrl>

// Each option takes the argument after it as its value whatever it begins with; the only
// free argument is the mailto address, which always begins "mailto:".
QStringList TDesktopMail::Arguments() const
{
    QStringList args{QStringLiteral("--utf8")};
    for (const QString& cc : CC)
        args << QStringLiteral("--cc") << cc.trimmed();
    for (const QString& bcc : BCC)
        args << QStringLiteral("--bcc") << bcc.trimmed();
    if (!Subject.isEmpty())
        args << QStringLiteral("--subject") << Subject;
    if (!Body.isEmpty())
        args << QStringLiteral("--body") << Body;
    for (const QString& file : Attachments)
        args << QStringLiteral("--attach") << file;
    QStringList encoded;
    for (const QString& to : To)
        encoded << QString::fromLatin1(QUrl::toPercentEncoding(to.trimmed(), "@!$'()*+-._~"));
    args << QStringLiteral("mailto:") + encoded.join(QLatin1Char(','));
    return args;
}

int TDesktopMail::Compose() const
{
    return TProceso::EjecutarYEsperar(Program, Arguments(), TimeoutMs);
}
