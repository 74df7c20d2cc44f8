#pragma once
// An Internet mail message (RFC 5322 with MIME) built from plain values: UTF-8 texts in the
// headers are written as encoded words, the body as UTF-8 text, files as base64 attachments.
// Hidden copies (Bcc) never appear in the headers: they only travel in the SMTP envelope.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

struct TMailAddress {
    QString Name;
    QString Address;
};

class TMimeMessage {
public:
    TMailAddress From;
    QStringList To;
    QStringList CC;
    QStringList BCC;
    QString Subject;
    QString Body;
    // Paths of the files to attach (each must exist when Build runs; see Attachments()).
    QStringList Attachments;
    // Read receipt (Disposition-Notification-To) to this address when not empty.
    QString ReadReceiptTo;
    // Fixed by tests; the current time when null.
    QDateTime Date;

    // The whole message, lines ended by CR LF. Throws std::runtime_error when an attachment
    // cannot be read or an address carries a line break.
    QByteArray Build() const;
    // The envelope's recipients: To, CC and BCC in that order.
    QStringList EnvelopeRecipients() const;

    // A header value: plain when it is printable ASCII, else RFC 2047 encoded words of at most
    // 75 characters each (never splitting a character).
    static QByteArray EncodeHeaderText(const QString& text);
    // "Name <address>" with the name encoded as above (the address alone without a name).
    static QByteArray FormatAddress(const TMailAddress& address);
    // An address is refused when it holds a line break or angle brackets, which would let it
    // add headers or recipients of its own.
    static bool IsSafeAddress(const QString& address);

private:
    QByteArray Headers(const QByteArray& boundary) const;
    static QByteArray AttachmentPart(const QString& path);
    static QByteArray Base64Lines(const QByteArray& data);
};
