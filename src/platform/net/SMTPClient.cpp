/*
 * Delivers one message per call through libcurl's easy interface. Send checks the host and the
 * recipients, builds the address and the envelope, configures a new handle and then blocks while
 * libcurl pulls the message out through ReadPayload. Nothing is kept between calls: the handle,
 * the recipient list and the read position belong to the running Send, which only reads the
 * object's settings. A refusal before the transfer and a failure during it both surface as
 * ESMTPError.
 */
#include "platform/net/SMTPClient.h"

#include "platform/net/CurlGlobal.h"

#include <curl/curl.h>
#include <memory>

ESMTPError::ESMTPError(const QString& message) : std::runtime_error(message.toStdString()) {}

namespace
{

// Read position of one transfer. It points at the caller's bytes without copying them, so they
// must outlive the transfer.
struct TUpload {
    const QByteArray* data;
    qsizetype offset = 0;
};

// libcurl calls this repeatedly, and the offset carries the position from one call to the next.
// With 40000 bytes and room for 16384, the calls return 16384, 16384 and 7232; a further one
// returns 0, which means end of data.
size_t ReadPayload(char* buffer, size_t size, size_t count, void* userdata)
{
    auto* upload = static_cast<TUpload*>(userdata);
    const qsizetype room = qsizetype(size * count);
    const qsizetype left = upload->data->size() - upload->offset;
    const qsizetype n = qMin(room, left);
    memcpy(buffer, upload->data->constData() + upload->offset, size_t(n));
    upload->offset += n;
    return size_t(n);
}

} // namespace

bool TSMTPClient::IsValidHost(const QString& host)
{
    return IsValidUrlHost(host);
}

QString TSMTPClient::Url() const
{
    // STARTTLS keeps the plain scheme because the upgrade happens inside the session. ImplicitTLS
    // with Port 0 gives smtps and 465; StartTLS with Port 587 gives smtp and 587.
    const bool implicit = Security == TSecurity::ImplicitTLS;
    const int port = Port > 0 ? Port : (implicit ? 465 : 25);
    return QStringLiteral("%1://%2:%3")
        .arg(implicit ? QStringLiteral("smtps") : QStringLiteral("smtp"), Host)
        .arg(port);
}

QString TSMTPClient::WithoutSecrets(QString text) const
{
    // Replacing an empty text would insert the mask between all the characters, hence the test.
    if (!Password.isEmpty())
        text.replace(Password, QStringLiteral("****"));
    return text;
}

void TSMTPClient::Send(const QString& Sender, const QStringList& Recipients,
                       const QByteArray& Data) const
{
    if (!IsValidHost(Host))
        throw ESMTPError(QStringLiteral("Servidor SMTP no válido: ") + Host);
    if (Recipients.isEmpty())
        throw ESMTPError(QStringLiteral("El mensaje no tiene destinatarios"));
    TCurlGlobal::Ensure();
    std::unique_ptr<CURL, TCurlFree> curl(curl_easy_init());
    if (!curl)
        throw ESMTPError(QStringLiteral("No se puede iniciar el cliente SMTP"));
    CURL* c = curl.get();
    std::unique_ptr<curl_slist, TCurlFree> rcpt;
    // The append returns the list's head, so ownership is released first; otherwise reset would
    // free the list still in use. libcurl copies the string, so the temporary may die here.
    for (const QString& r : Recipients)
        rcpt.reset(curl_slist_append(rcpt.release(),
                                     ('<' + r.trimmed().toUtf8() + '>').constData()));
    const QByteArray url = Url().toUtf8();
    const QByteArray from = '<' + Sender.trimmed().toUtf8() + '>';
    const QByteArray user = Username.toUtf8();
    const QByteArray pass = Password.toUtf8();
    const QByteArray caFile = CAFile.toLocal8Bit();
    // libcurl keeps only pointers to this buffer, to the upload and to the recipient list: they
    // must live until the transfer returns.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    TUpload upload{&Data};

    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // Keeps libcurl from using signals for its timeouts, which matters in a program with several
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(ConnectTimeoutSeconds));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(TimeoutSeconds));
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.get());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, ReadPayload);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(Data.size()));
    curl_easy_setopt(c, CURLOPT_USE_SSL, Security == TSecurity::StartTLS ? long(CURLUSESSL_ALL)
                                                                          : long(CURLUSESSL_NONE));
    curl_easy_setopt(c, CURLOPT_SSLVERSION, MinimumTLS == TTLSVersion::TLS13
                                                ? long(CURL_SSLVERSION_TLSv1_3)
                                                : long(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    // With both blank no credentials are set.
    if (!user.isEmpty() || !pass.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, pass.constData());
    }
    const CURLcode rc = curl_easy_perform(c);
    if (rc == CURLE_OK)
        return;
    const QString detail = CurlErrorText(rc, errorBuffer);
    throw ESMTPError(WithoutSecrets(QStringLiteral("Error en el envío (SMTP %1:%2): %3")
                                       .arg(Host)
                                       .arg(Port > 0 ? Port : (Security == TSecurity::ImplicitTLS
                                                                   ? 465
                                                                   : 25))
                                       .arg(detail)));
}
