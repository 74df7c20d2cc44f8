#pragma once
// Opens a new message in the user's desktop mail program (xdg-email), filled with recipients,
// subject, body and attachments, for the user to review and send. The program is started with
// an argument list, never through a shell; the first recipient travels as a percent-encoded
// mailto address, so no address can add fields or attachments of its own.

#include <QString>
#include <QStringList>

class TDesktopMail {
public:
    QStringList To;
    QStringList CC;
    QStringList BCC;
    QString Subject;
    QString Body;
    QStringList Attachments;
    // The composer program (tests put a recorder in its place).
    QString Program = QStringLiteral("xdg-email");
    int TimeoutMs = 60000;

    // The program's exit code: 0 when the message was handed to the mail program; -1 when the
    // program could not be started or did not finish in time.
    int Compose() const;
    // The argument list Compose passes.
    QStringList Arguments() const;
};
