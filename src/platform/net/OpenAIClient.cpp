#include "platform/net/OpenAIClient.h"

#include "platform/net/HTTPClient.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QUrl>

namespace
{

QString& DireccionBase()
{
    static QString direccion = QStringLiteral("https://api.openai.com");
    return direccion;
}

QString& CarpetaCache()
{
    static QString carpeta;
    return carpeta;
}

QString ArchivoCache(const QString& nombre)
{
    QString carpeta = CarpetaCache();
    if (carpeta.isEmpty())
        carpeta = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                      .filePath(QStringLiteral(".telvanerp"));
    QDir().mkpath(carpeta);
    return QDir(carpeta).filePath(nombre);
}

bool Correcto(int status)
{
    return status >= 200 && status <= 299;
}

} // namespace

EOpenAIClient::EOpenAIClient(const QString& mensaje)
    : std::runtime_error(mensaje.toStdString())
{
}

TOpenAIClient::TOpenAIClient(const QString& AApiKey, const QString& ALangModel)
    : FApiKey(AApiKey)
    , FLangModel(ALangModel)
{
}

void TOpenAIClient::SetBaseAddress(const QString& direccion)
{
    DireccionBase() = direccion.isEmpty() ? QStringLiteral("https://api.openai.com") : direccion;
}

void TOpenAIClient::SetCacheFolder(const QString& carpeta)
{
    CarpetaCache() = carpeta;
}

QString TOpenAIClient::UploadCacheFile()
{
    return ArchivoCache(QStringLiteral("openai_upload_cache.json"));
}

QString TOpenAIClient::VectorStoreCacheFile()
{
    return ArchivoCache(QStringLiteral("openai_vectorstore_cache.json"));
}

void TOpenAIClient::ClearVectorStoreCacheFile()
{
    const QString archivo = VectorStoreCacheFile();
    if (QFile::exists(archivo))
        QFile::remove(archivo);
}

QByteArray TOpenAIClient::Request(const QByteArray& metodo, const QString& ruta, int& status) const
{
    // One client per request: no connection is shared between operations.
    THTTPClient cliente;
    cliente.ConnectionTimeout = 30000;
    cliente.ResponseTimeout = 180000;
    cliente.CustomHeaders << qMakePair(QByteArrayLiteral("Authorization"),
                                       QByteArrayLiteral("Bearer ") + FApiKey.toUtf8());
    try {
        const THTTPResponse r = cliente.Execute(metodo, DireccionBase() + ruta, QByteArray());
        status = r.StatusCode;
        return r.Content;
    } catch (const ENetHTTPClientException& e) {
        throw EOpenAIClient(e.Message());
    }
}

void TOpenAIClient::DeleteUploadedFile(const QString& id) const
{
    int status = 0;
    const QByteArray cuerpo =
        Request("DELETE", QStringLiteral("/v1/files/") + QString::fromLatin1(QUrl::toPercentEncoding(id)),
                status);
    // A file already gone (an earlier reset that stopped half-way) is no failure.
    if (!Correcto(status) && status != 404)
        throw EOpenAIClient(QStringLiteral("Error eliminando archivo subido en OpenAI (%1): %2")
                                .arg(status)
                                .arg(QString::fromUtf8(cuerpo)));
}

void TOpenAIClient::SaveEmptyUploadCache()
{
    QFile archivo(UploadCacheFile());
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EOpenAIClient(QStringLiteral("No se puede escribir el archivo ") + archivo.fileName());
    archivo.write("\xEF\xBB\xBF{}");
}

void TOpenAIClient::ResetAllContext()
{
    QString despues;
    bool mas = true;
    while (mas) {
        int status = 0;
        QString ruta = QStringLiteral("/v1/files?limit=100");
        if (!despues.isEmpty())
            ruta += QStringLiteral("&after=") + QString::fromLatin1(QUrl::toPercentEncoding(despues));
        const QByteArray cuerpo = Request("GET", ruta, status);
        if (!Correcto(status))
            throw EOpenAIClient(QStringLiteral("Error listando archivos del Storage de OpenAI (%1): %2")
                                    .arg(status)
                                    .arg(QString::fromUtf8(cuerpo)));
        const QJsonDocument json = QJsonDocument::fromJson(cuerpo);
        if (!json.isObject() || !json.object().value(QStringLiteral("data")).isArray())
            throw EOpenAIClient(QStringLiteral(
                "Respuesta JSON no válida al listar archivos del Storage de OpenAI."));
        QString ultimo;
        for (const QJsonValue& elemento : json.object().value(QStringLiteral("data")).toArray()) {
            const QString id = elemento.toObject().value(QStringLiteral("id")).toString();
            if (id.isEmpty())
                continue;
            DeleteUploadedFile(id);
            ultimo = id;
        }
        // A page without any id ends the listing, whatever it says of more pages.
        mas = json.object().value(QStringLiteral("has_more")).toBool() && !ultimo.isEmpty();
        despues = ultimo;
    }
    SaveEmptyUploadCache();
    ClearVectorStoreCacheFile();
}
