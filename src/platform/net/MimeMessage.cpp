/*
 * Builds a complete mail message as bytes ready to send, with its headers, a UTF-8 text body and
 * any attached files. Build checks the addresses first, because Headers writes them out as they
 * stand, and then joins the headers to the text part, either directly or inside a multipart/mixed
 * body when there are attachments. Text and files travel as base64, so the result has short lines
 * whatever they contain. A bad address or an unreadable attachment throws, and no partial message
 * is returned.
 */
#include "platform/net/MimeMessage.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QUuid>
#include <stdexcept>

namespace
{

const QByteArray kCRLF = QByteArrayLiteral("\r\n");

// Control characters, tabs included, count as not plain, so such text ends up encoded. Empty text
// is plain.
bool IsPlainAscii(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return true;
}

// Line breaks of any kind become CR LF, as SMTP requires.
QString WithCRLF(QString text)
{
    // Pairs are reduced first, or the CR and LF of one break would become two breaks. "a\r\nb\rc"
    // passes through "a\nb\nc" and ends as "a\r\nb\r\nc".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

// A header value never carries a line break of its own: it would start a header.
QString SingleLine(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

QByteArray QuotedParameter(const QString& value)
{
    QByteArray v = value.toLatin1();
    // Backslashes are doubled before quotes are escaped; the other way round, the backslashes
    // added for the quotes would be doubled too. Callers pass plain ASCII only, as Latin-1 cannot
    // hold every character.
    v.replace('\\', "\\\\");
    v.replace('"', "\\\"");
    return '"' + v + '"';
}

QByteArray Rfc5322Date(const QDateTime& when)
{
    // The C locale gives the English day and month names the format demands, whatever the user's
    // language. An offset of -12600 seconds is -210 minutes and is written "-0330".
    const QLocale c = QLocale::c();
    const int offset = when.offsetFromUtc() / 60;
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(qAbs(offset) / 60, 2, 10, QLatin1Char('0'))
                             .arg(qAbs(offset) % 60, 2, 10, QLatin1Char('0'));
    return (c.toString(when, QStringLiteral("ddd, d MMM yyyy hh:mm:ss ")) + zone).toLatin1();
}

void CheckAddresses(const QStringList& addresses)
{
    for (const QString& a : addresses)
        if (!TMimeMessage::IsSafeAddress(a))
            throw std::runtime_error("Dirección de correo electrónico no válida: " +
                                     SingleLine(a).toStdString());
}

} // namespace

// A line break would start a new header, and an angle bracket would end or open the address early
// where it is written between them. The form of the address is not judged beyond that and its not
// being blank.
bool TMimeMessage::IsSafeAddress(const QString& address)
{
    for (QChar c : address)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('<') ||
            c == QLatin1Char('>') || c == QChar(0))
            return false;
    return !address.trimmed().isEmpty();
}

QByteArray TMimeMessage::EncodeHeaderText(const QString& text)
{
    const QString line = SingleLine(text);
    if (IsPlainAscii(line))
        return line.toLatin1();
    // 45 bytes give 60 base64 characters: "=?UTF-8?B?" + 60 + "?=" stays within 75.
    QByteArray result;
    QByteArray chunk;
    auto flush = [&] {
        if (chunk.isEmpty())
            return;
        // A line break followed by a blank folds the header, and readers drop that space between
        // neighbouring encoded words, so the text joins up again.
        if (!result.isEmpty())
            result += kCRLF + ' ';
        result += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < line.size(); ++i) {
        // A surrogate pair is taken as one unit, so no character is split between two encoded
        // words. With 44 bytes held, a two-byte "ñ" would make 46, so the 44 are written out
        // first.
        qsizetype len = line.at(i).isHighSurrogate() && i + 1 < line.size() ? 2 : 1;
        const QByteArray bytes = line.mid(i, len).toUtf8();
        if (chunk.size() + bytes.size() > 45)
            flush();
        chunk += bytes;
        i += len - 1;
    }
    flush();
    return result;
}

QByteArray TMimeMessage::FormatAddress(const TMailAddress& address)
{
    const QByteArray addr = SingleLine(address.Address).trimmed().toUtf8();
    if (address.Name.trimmed().isEmpty())
        return addr;
    const QString name = SingleLine(address.Name).trimmed();
    QByteArray shown = EncodeHeaderText(name);
    // A plain name is quoted so that commas or dots in it do no harm. An encoded one must stay
    // outside quotes, where mail readers would not decode it.
    if (IsPlainAscii(name))
        shown = QuotedParameter(name);
    return shown + " <" + addr + '>';
}

QStringList TMimeMessage::EnvelopeRecipients() const
{
    // The blind copies appear here for the delivery but are not written by Headers, so the other
    // recipients do not see them.
    return To + CC + BCC;
}

QByteArray TMimeMessage::Headers(const QByteArray& boundary) const
{
    const QDateTime when = Date.isValid() ? Date : QDateTime::currentDateTime();
    const QString domain = From.Address.section(QLatin1Char('@'), 1).trimmed();
    QByteArray h;
    h += "From: " + FormatAddress(From) + kCRLF;
    if (!To.isEmpty())
        h += "To: " + To.join(QStringLiteral(", ")).toUtf8() + kCRLF;
    if (!CC.isEmpty())
        h += "Cc: " + CC.join(QStringLiteral(", ")).toUtf8() + kCRLF;
    h += "Subject: " + EncodeHeaderText(Subject) + kCRLF;
    h += "Date: " + Rfc5322Date(when) + kCRLF;
    // The identifier is new on each call, so building the same message twice gives two different
    // ones. A sender without "@" gets "localhost" as the domain.
    h += "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + '@' +
         (domain.isEmpty() ? QByteArrayLiteral("localhost") : domain.toUtf8()) + '>' + kCRLF;
    if (!ReadReceiptTo.isEmpty())
        h += "Disposition-Notification-To: " + ReadReceiptTo.toUtf8() + kCRLF;
    h += "MIME-Version: 1.0" + kCRLF;
    // Without a boundary the block stays open: the text part follows at once with its own
    // Content-Type and the blank line that ends the headers.
    if (boundary.isEmpty())
        return h;
    h += "Content-Type: multipart/mixed; boundary=\"" + boundary + '"' + kCRLF;
    return h;
}

QByteArray TMimeMessage::Base64Lines(const QByteArray& data)
{
    const QByteArray b64 = data.toBase64();
    QByteArray out;
    // 100 bytes give 136 characters, written as lines of 76 and 60. Each line ends in CR LF, so a
    // boundary can follow directly.
    for (qsizetype i = 0; i < b64.size(); i += 76)
        out += b64.mid(i, 76) + kCRLF;
    return out;
}

QByteArray TMimeMessage::AttachmentPart(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("No se puede leer el archivo adjunto " + path.toStdString());
    const QByteArray content = file.readAll();
    const QString name = SingleLine(QFileInfo(path).fileName());
    const QByteArray type = QMimeDatabase().mimeTypeForFile(path).name().toLatin1();
    QByteArray shownName;
    QByteArray disposition = "attachment; ";
    if (IsPlainAscii(name)) {
        shownName = QuotedParameter(name);
        disposition += "filename=" + shownName;
    } else {
        // The folding between encoded words is undone because the name has to stay on one line
        // inside the quotes.
        shownName = '"' + EncodeHeaderText(name).replace(kCRLF + ' ', " ") + '"';
        // The extended form carries the name as percent-encoded UTF-8: "ñ.txt" becomes
        // "%C3%B1.txt".
        disposition += "filename*=UTF-8''" + name.toUtf8().toPercentEncoding();
    }
    QByteArray part;
    part += "Content-Type: " + type + "; name=" + shownName + kCRLF;
    part += "Content-Transfer-Encoding: base64" + kCRLF;
    part += "Content-Disposition: " + disposition + kCRLF + kCRLF;
    part += Base64Lines(content);
    return part;
}

QByteArray TMimeMessage::Build() const
{
    CheckAddresses(To + CC + BCC + QStringList{From.Address});
    if (!ReadReceiptTo.isEmpty())
        CheckAddresses({ReadReceiptTo});
    const QByteArray textPart = "Content-Type: text/plain; charset=UTF-8" + kCRLF +
                                "Content-Transfer-Encoding: base64" + kCRLF + kCRLF +
                                Base64Lines(WithCRLF(Body).toUtf8());
    if (Attachments.isEmpty())
        return Headers({}) + textPart;
    // The underscores keep the boundary out of the encoded contents, as the base64 alphabet has
    // none.
    const QByteArray boundary =
        "=_tarvelo_" + QUuid::createUuid().toString(QUuid::Id128).toLatin1();
    QByteArray out = Headers(boundary) + kCRLF;
    out += "--" + boundary + kCRLF + textPart;
    for (const QString& path : Attachments)
        out += "--" + boundary + kCRLF + AttachmentPart(path);
    out += "--" + boundary + "--" + kCRLF;
    return out;
}
