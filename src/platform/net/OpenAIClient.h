#pragma once
// The client of the assistant's REST API (OpenAI): what the assistant keeps at the service for
// the company — uploaded files, the conversations' vector stores — and the two cache files in
// the user's profile that remember them. Every request carries the API key as a bearer token;
// the key is never written to a file, a log or an error text.

#include <QString>
#include <QStringList>
#include <stdexcept>

// A request the service refused or answered with something unreadable. what() is UTF-8.
class EOpenAIClient : public std::runtime_error
{
public:
    explicit EOpenAIClient(const QString& mensaje);
    QString Message() const { return QString::fromUtf8(what()); }
};

class TOpenAIClient
{
public:
    TOpenAIClient(const QString& AApiKey, const QString& ALangModel);

    QString LangModel() const { return FLangModel; }

    // Wipes the context the account holds for the assistant: every uploaded file (listed page
    // by page, whichever workstation uploaded it), then both local caches. A failure raises
    // EOpenAIClient and leaves the local caches as they were.
    void ResetAllContext();

    // The upload cache ("openai_upload_cache.json") and the vector-store cache
    // ("openai_vectorstore_cache.json") in the folder ".telvanerp" of the user's configuration
    // folder.
    static QString UploadCacheFile();
    static QString VectorStoreCacheFile();
    // Deletes the vector-store cache file when it exists.
    static void ClearVectorStoreCacheFile();

    // Scheme and host of the service ("https://api.openai.com"); tests point it at a server of
    // their own. The cache folder likewise (empty: the user's).
    static void SetBaseAddress(const QString& direccion);
    static void SetCacheFolder(const QString& carpeta);

private:
    QByteArray Request(const QByteArray& metodo, const QString& ruta, int& status) const;
    void DeleteUploadedFile(const QString& id) const;
    static void SaveEmptyUploadCache();

    QString FApiKey;
    QString FLangModel;
};
