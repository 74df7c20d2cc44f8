#pragma once
// An FTP client on libcurl: one control connection, logged in once and kept for the session's
// commands (change folder, name and detailed listings, get, put and delete), in passive mode
// (EPSV, then PASV) over IPv4. Every command is bounded by the connection time-out and the
// whole-transfer time-out, and every answer by a size limit. Names given to it are single names
// in the current folder; the password never appears in an error text.
//
// The session asks for TLS (AUTH TLS) and uses it, with the server's certificate verified as
// every TLS connection of the program, whenever the server offers it; a server that refuses
// AUTH is worked in plain FTP. The mailboxes reached this way are partners' servers, many
// without TLS, and refusing them would end the exchange.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/net/FTPListing.h"

#include <functional>
#include <memory>
#include <stdexcept>

typedef void CURL;

// A failed connection, log-in, command or transfer. what() is UTF-8.
class EFTPError : public std::runtime_error
{
public:
    explicit EFTPError(const QString& message);
    QString Message() const { return QString::fromUtf8(what()); }
};

// A detailed listing of a folder: the answer's lines as sent and, when the server answered the
// machine-readable MLSD, its entries read by fact name. A server without MLSD is asked LIST,
// whose lines have no fixed form: they come back as lines only, with no entries.
struct TFTPDetailedListing {
    QStringList Lines;
    QList<TFTPEntry> Entries;
    bool MachineReadable = false;
};

class TFTPClient {
public:
    enum class TTransferType { ASCII, Binary };

    QString Host;
    int Port = 21;
    QString Username;
    QString Password;
    // ASCII tells the server to store and send text in its own line ends; the client's side
    // is the file's bytes as they are (lines ending in CR LF).
    TTransferType TransferType = TTransferType::Binary;
    int ConnectTimeoutSeconds = 30;
    // Each command with its data transfer.
    int TimeoutSeconds = 300;
    // The largest file Get accepts and the largest listing answer (bytes).
    qint64 MaxFileSize = 64 * 1024 * 1024;
    qint64 MaxListingSize = 4 * 1024 * 1024;
    // The certificate authorities (PEM file) a TLS server is checked against; empty for the
    // system's.
    QString CAFile;

    TFTPClient();
    ~TFTPClient();
    TFTPClient(const TFTPClient&) = delete;
    TFTPClient& operator=(const TFTPClient&) = delete;

    // Connects and logs in (the current folder is then the log-in folder). Throws EFTPError.
    void Connect();
    bool Connected() const { return m_curl != nullptr; }
    // Makes Folder the current folder: one relative to the current one, or from the root when
    // it begins with "/". The folder must exist (else EFTPError, the current one unchanged).
    void ChangeDir(const QString& Folder);
    QString CurrentDir() const { return m_folder; }
    // The server's answer to NLST for the current folder, as names (FTPListing.h); they are
    // the server's and still unchecked.
    QStringList ListNames();
    // The detailed listing of the current folder: MLSD, or LIST when the server refuses MLSD.
    TFTPDetailedListing ListDetails();
    // The content of the file Name of the current folder, in the transfer type.
    QByteArray Get(const QString& Name);
    // Stores Data as the file Name of the current folder, replacing one of that name.
    void Put(const QString& Name, const QByteArray& Data);
    void Delete(const QString& Name);
    // Sends QUIT and closes the connection; nothing happens when not connected.
    void Disconnect();

private:
    using TSetup = std::function<void(CURL*)>;
    // Runs one request on the session's connection: Path below the current folder ("" for the
    // folder itself, ending in "/"), with the request's own options.
    void Perform(const QString& Operation, const QString& Path, const TSetup& Setup);
    // A request whose answer is kept up to Limit bytes; more fails with TooLarge (what was too
    // large) and the limit.
    QByteArray Receive(const QString& Operation, const QString& Name, qint64 Limit, const QString& TooLarge,
                       const TSetup& Setup);
    QByteArray Url(const QString& Folder, const QString& Name) const;
    void CheckName(const QString& Name) const;
    QString WithoutSecrets(QString text) const;

    CURL* m_curl = nullptr;
    QString m_folder;
    // The server refused MLSD once in this session: later listings go straight to LIST.
    bool m_noMLSD = false;
};
