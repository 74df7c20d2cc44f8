#pragma once
// The client of the assistant's REST API (OpenAI): questions through the Responses API, the
// files the model searches (uploaded once per content, put into a vector store and indexed),
// and the two cache files in the user's profile that remember uploads and the core store.
// Every request carries the API key as a bearer token; the key is never written to a file, a
// log or an error text. A client object is used by one thread at a time.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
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
    // Loads the upload cache; sends nothing.
    TOpenAIClient(const QString& AApiKey, const QString& ALangModel);

    QString LangModel() const { return FLangModel; }
    qint64 LastInputTokens() const { return FLastInputTokens; }
    qint64 LastOutputTokens() const { return FLastOutputTokens; }
    QString VectorStoreId() const { return FVectorStoreId; }
    QStringList ConversationFileIds() const { return FConversationFileIds; }
    QStringList DirectInputFileIds() const { return FDirectInputFileIds; }

    // Asked on the transferring thread while a request runs; true gives the request up (the
    // assistant's "stop" of a question).
    std::function<bool()> Cancelado;

    // The model instructions sent with every question (UTF-8 unless a byte-order mark says
    // otherwise). A missing file raises.
    void LoadInstructions(const QString& FileName);

    // Asks the model. ConversationId chains the question to the previous answer and receives
    // the new response id. Options "GetTransactSQL" / "GetTransactSQL(FullAccess)" ask for a
    // statement and return only the statement (or the model's "Error: ..." text).
    QString AskAI(const QString& Question, QString& ConversationId, const QString& Options);

    // The text of a recorded file (transcription service), trimmed. Language, when not blank,
    // goes as "languages[]" for the "gpt-transcribe" models and as "language" for the others.
    // A missing file, a refusal and an answer that is not a JSON object raise.
    QString TranscribeAudio(const QString& FileName, const QString& Model, const QString& Language) const;

    // "base64," + the file's bytes in Base64.
    static QString FileToDataURI(const QString& FileName);
    static QString GetMimeType(const QString& FileName);
    // Files the model reaches through file search (the rest go as direct input files).
    static bool IsSupportedForRetrieval(const QString& FileName);

    QString UploadFile(const QString& APIKey, const QString& FileName) const;
    QString UploadFileCached(const QString& APIKey, const QString& FileName);

    void ClearConversationFiles();
    void AddConversationFile(const QString& FileId);
    void AddDirectInputFile(const QString& FileId);
    void SetConversationFile(const QString& FileId);
    // Makes the client use a cached core store whose files are already indexed.
    void SeedCoreVectorStore(const QString& ACacheKey, const QString& AVectorStoreId,
                             const QStringList& AFileIds);
    // Creates the store when needed and indexes the conversation files not yet indexed.
    void EnsureConversationVectorStore();

    // The cached core store for these files and key; ACacheKey is always set. Every file must
    // exist.
    static bool TryGetCoreVectorStore(const QString& AApiKey, const QStringList& ACoreFiles,
                                      QString& AVectorStoreId, QStringList& AFileIds,
                                      QString& ACacheKey);
    // Makes sure a valid cached core store exists. Never raises.
    static void WarmUpCoreVectorStore(const QString& AApiKey, const QString& ALangModel,
                                      const QStringList& ACoreFiles);

    // Wipes the context the account holds for the assistant: the client's store and its files,
    // every uploaded file (listed page by page, whichever workstation uploaded it), then both
    // local caches. A failure raises EOpenAIClient and leaves the local caches as they were.
    void ResetAllContext();

    // The upload cache ("openai_upload_cache.json") and the vector-store cache
    // ("openai_vectorstore_cache.json") in the folder ".telvanerp" of the user's configuration
    // folder.
    static QString UploadCacheFile();
    static QString VectorStoreCacheFile();
    // Deletes the vector-store cache file when it exists.
    static void ClearVectorStoreCacheFile();

    static QString GetFileCacheKey(const QString& FileName);
    static QString GetCoreCacheKey(const QString& AApiKey, const QStringList& AFiles);
    static bool LoadVectorStoreCacheEntry(const QString& AKey, QString& AVectorStoreId,
                                          QStringList& AFileIds);
    static void SaveVectorStoreCacheEntry(const QString& AKey, const QString& AVectorStoreId,
                                          const QStringList& AFileIds);
    static void RemoveVectorStoreCacheEntry(const QString& AKey);

    // Scheme and host of the service ("https://api.openai.com"); tests point it at a server of
    // their own. Plain http is accepted only for the loopback host. The cache folder likewise
    // (empty: the user's), the authorities trusted for the service (empty: the system's) and
    // the pause between two polls of the indexing (empty: a real sleep).
    static void SetBaseAddress(const QString& direccion);
    static void SetCacheFolder(const QString& carpeta);
    static void SetCAFile(const QString& archivo);
    static void SetSleep(std::function<void(int ms)> espera);

private:
    struct TRespuesta {
        int Status = 0;
        QByteArray Cuerpo;
        QString Texto() const { return QString::fromUtf8(Cuerpo); }
    };
    TRespuesta Request(const QByteArray& metodo, const QString& ruta,
                       const QByteArray& cuerpo = {}, const QByteArray& tipo = {},
                       int conexion = 30000, int respuesta = 180000) const;
    static TRespuesta Request(const QString& clave, const std::function<bool()>& cancelado,
                              const QByteArray& metodo, const QString& ruta,
                              const QByteArray& cuerpo, const QByteArray& tipo, int conexion,
                              int respuesta);

    QByteArray QuestionBody(const QString& texto, const QString& ConversationId) const;
    static QString ExtractOutputText(const QByteArray& cuerpo);
    static QString ExtractStatement(const QString& respuesta);

    QString CreateVectorStore() const;
    void AddFileToVectorStore(const QString& fileId) const;
    void WaitForFileIndexed(const QString& storeId, const QString& fileId) const;
    bool VectorStoreExists(const QString& storeId) const;
    void DeleteVectorStore(const QString& storeId) const;
    void DeleteVectorStoreFile(const QString& storeId, const QString& fileId) const;
    void DeleteUploadedFile(const QString& id) const;
    void DeleteAllUploadedFiles() const;

    void LoadUploadCache();
    // Writes the cache; entries other clients saved meanwhile are kept unless `entera`.
    void SaveUploadCache(bool entera = false) const;

    QString FApiKey;
    QString FLangModel;
    QString FInstructions;
    QStringList FConversationFileIds;
    QStringList FDirectInputFileIds;
    QString FVectorStoreId;
    QStringList FIndexedFileIds;
    QList<QPair<QString, QString>> FUploadCache;
    QString FCoreCacheKey;
    qint64 FLastInputTokens = 0;
    qint64 FLastOutputTokens = 0;
};
