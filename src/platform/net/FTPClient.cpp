#include "platform/net/FTPClient.h"

#include "platform/net/CurlGlobal.h"
#include "platform/net/FTPListing.h"

#include <QUrl>
#include <curl/curl.h>

EFTPError::EFTPError(const QString& message) : std::runtime_error(message.toStdString()) {}

namespace
{

// An answer kept in memory up to its limit; more ends the transfer.
struct TSink {
    QByteArray data;
    qint64 limit = 0;
    bool overflow = false;
};

size_t WriteSink(char* buffer, size_t size, size_t count, void* userdata)
{
    auto* sink = static_cast<TSink*>(userdata);
    const size_t n = size * count;
    if (sink->data.size() + qint64(n) > sink->limit) {
        sink->overflow = true;
        return 0;
    }
    sink->data.append(buffer, qsizetype(n));
    return n;
}

struct TSource {
    const QByteArray* data;
    qsizetype offset = 0;
};

size_t ReadSource(char* buffer, size_t size, size_t count, void* userdata)
{
    auto* source = static_cast<TSource*>(userdata);
    const qsizetype n = qMin(qsizetype(size * count), source->data->size() - source->offset);
    memcpy(buffer, source->data->constData() + source->offset, size_t(n));
    source->offset += n;
    return size_t(n);
}

// The transfer type is sent after libcurl's own TYPE I: libcurl's ASCII mode turns line ends
// into the local ones (CR LF into LF and back), and a file that already ends its lines in CR LF,
// as the files exchanged this way do, would go out with doubled CRs. So the file's bytes cross
// as they are, as from the workstations these files are made for.
std::unique_ptr<curl_slist, TCurlFree> TypeCommand(TFTPClient::TTransferType Type)
{
    return std::unique_ptr<curl_slist, TCurlFree>(
        curl_slist_append(nullptr, Type == TFTPClient::TTransferType::ASCII ? "TYPE A" : "TYPE I"));
}

// The folder reached from Current by Folder, without repeated or trailing "/".
QString JoinFolder(const QString& Current, const QString& Folder)
{
    const bool absolute = Folder.startsWith(QLatin1Char('/'));
    QStringList parts = absolute ? QStringList() : Current.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    parts += Folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QString joined = parts.join(QLatin1Char('/'));
    return absolute || Current.startsWith(QLatin1Char('/')) ? QLatin1Char('/') + joined : joined;
}

} // namespace

TFTPClient::TFTPClient() = default;

TFTPClient::~TFTPClient()
{
    Disconnect();
}

QString TFTPClient::WithoutSecrets(QString text) const
{
    if (!Password.isEmpty())
        text.replace(Password, QStringLiteral("****"));
    return text;
}

void TFTPClient::CheckName(const QString& Name) const
{
    if (!IsSafeFTPName(Name))
        throw EFTPError(QStringLiteral("Nombre de fichero FTP no válido: ") + Name);
}

// libcurl reads the path as the folders to enter and the file: each part is encoded, and a
// path from the root starts with an encoded "/" (a plain one is relative to the log-in folder).
QByteArray TFTPClient::Url(const QString& Folder, const QString& Name) const
{
    QByteArray path;
    if (Folder.startsWith(QLatin1Char('/')))
        path += "%2F";
    for (const QString& part : Folder.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        path += QUrl::toPercentEncoding(part) + '/';
    if (path == "%2F")
        path += '/';
    return "ftp://" + Host.toUtf8() + ':' + QByteArray::number(Port) + '/' + path + QUrl::toPercentEncoding(Name);
}

void TFTPClient::Perform(const QString& Operation, const QString& Name, const TSetup& Setup)
{
    if (!m_curl)
        throw EFTPError(QStringLiteral("No hay conexión FTP con ") + Host);
    CURL* c = m_curl;
    // A reset keeps the live connection, so the session is logged in only once.
    curl_easy_reset(c);
    const QByteArray url = Url(m_folder, Name);
    const QByteArray user = Username.toUtf8();
    const QByteArray pass = Password.toUtf8();
    const QByteArray caFile = CAFile.toLocal8Bit();
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c, CURLOPT_IPRESOLVE, long(CURL_IPRESOLVE_V4));
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(ConnectTimeoutSeconds));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(TimeoutSeconds));
    curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_MULTICWD));
    // TLS when offered, for the control and the data connections; a certificate that fails the
    // check ends the connection, it is never a reason to go on in plain FTP.
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    curl_easy_setopt(c, CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_TLS));
    curl_easy_setopt(c, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    // Without a user libcurl logs in as "anonymous".
    if (!user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, pass.constData());
    }
    Setup(c);
    const CURLcode rc = curl_easy_perform(c);
    if (rc == CURLE_OK)
        return;
    throw EFTPError(WithoutSecrets(
        QStringLiteral("Error FTP (%1, %2:%3): %4").arg(Operation, Host).arg(Port).arg(CurlErrorText(rc, errorBuffer))));
}

void TFTPClient::Connect()
{
    Disconnect();
    if (!IsValidUrlHost(Host))
        throw EFTPError(QStringLiteral("Servidor FTP no válido: ") + Host);
    if (Port <= 0 || Port > 65535)
        throw EFTPError(QStringLiteral("Puerto FTP no válido: %1").arg(Port));
    TCurlGlobal::Ensure();
    m_curl = curl_easy_init();
    if (!m_curl)
        throw EFTPError(QStringLiteral("No se puede iniciar el cliente FTP"));
    m_folder.clear();
    m_noMLSD = false;
    try {
        Perform(QStringLiteral("conexión"), {}, [](CURL* c) { curl_easy_setopt(c, CURLOPT_NOBODY, 1L); });
    } catch (...) {
        Disconnect();
        throw;
    }
}

void TFTPClient::ChangeDir(const QString& Folder)
{
    const QString previous = m_folder;
    m_folder = JoinFolder(m_folder, Folder);
    try {
        Perform(QStringLiteral("CWD ") + Folder, {}, [](CURL* c) { curl_easy_setopt(c, CURLOPT_NOBODY, 1L); });
    } catch (...) {
        m_folder = previous;
        throw;
    }
}

QByteArray TFTPClient::Receive(const QString& Operation, const QString& Name, qint64 Limit, const QString& TooLarge,
                               const TSetup& Setup)
{
    TSink sink;
    sink.limit = Limit;
    try {
        Perform(Operation, Name, [&](CURL* c) {
            curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, WriteSink);
            curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
            Setup(c);
        });
    } catch (const EFTPError&) {
        if (sink.overflow)
            throw EFTPError(TooLarge + QStringLiteral(" supera %1 bytes").arg(Limit));
        throw;
    }
    return sink.data;
}

QStringList TFTPClient::ListNames()
{
    return ParseFTPNameList(Receive(QStringLiteral("NLST"), {}, MaxListingSize,
                                    QStringLiteral("La lista de ficheros de ") + Host,
                                    [](CURL* c) { curl_easy_setopt(c, CURLOPT_DIRLISTONLY, 1L); }));
}

TFTPDetailedListing TFTPClient::ListDetails()
{
    const QString tooLarge = QStringLiteral("La lista de ficheros de ") + Host;
    TFTPDetailedListing listing;
    if (!m_noMLSD) {
        try {
            const QByteArray answer = Receive(QStringLiteral("MLSD"), {}, MaxListingSize, tooLarge, [](CURL* c) {
                curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "MLSD");
            });
            listing.Lines = SplitFTPLines(answer);
            listing.Entries = ParseMLSDListing(answer);
            listing.MachineReadable = true;
            return listing;
        } catch (const EFTPError& e) {
            // An answer beyond the bound is no refusal of the command, and LIST would be as long.
            if (e.Message().startsWith(tooLarge))
                throw;
            m_noMLSD = true;
        }
    }
    listing.Lines = SplitFTPLines(Receive(QStringLiteral("LIST"), {}, MaxListingSize, tooLarge, [](CURL*) {}));
    return listing;
}

QByteArray TFTPClient::Get(const QString& Name)
{
    CheckName(Name);
    const auto type = TypeCommand(TransferType);
    return Receive(QStringLiteral("RETR ") + Name, Name, MaxFileSize,
                   QStringLiteral("El fichero ") + Name, [&](CURL* c) {
                       curl_easy_setopt(c, CURLOPT_PREQUOTE, type.get());
                       // No SIZE first: servers refuse it in ASCII mode, and the size sent in ASCII differs.
                       curl_easy_setopt(c, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
                   });
}

void TFTPClient::Put(const QString& Name, const QByteArray& Data)
{
    CheckName(Name);
    TSource source{&Data};
    const auto type = TypeCommand(TransferType);
    Perform(QStringLiteral("STOR ") + Name, Name, [&](CURL* c) {
        curl_easy_setopt(c, CURLOPT_PREQUOTE, type.get());
        curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(c, CURLOPT_READFUNCTION, ReadSource);
        curl_easy_setopt(c, CURLOPT_READDATA, &source);
        curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(Data.size()));
    });
}

void TFTPClient::Delete(const QString& Name)
{
    CheckName(Name);
    // Sent after entering the current folder, so the name is read there.
    std::unique_ptr<curl_slist, TCurlFree> commands(curl_slist_append(nullptr, ("DELE " + Name.toUtf8()).constData()));
    Perform(QStringLiteral("DELE ") + Name, {}, [&](CURL* c) {
        curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(c, CURLOPT_POSTQUOTE, commands.get());
    });
}

void TFTPClient::Disconnect()
{
    if (!m_curl)
        return;
    // Cleaning the handle up sends QUIT on its live connection.
    curl_easy_cleanup(m_curl);
    m_curl = nullptr;
    m_folder.clear();
}
