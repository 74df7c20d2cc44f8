/*
 * Talks to the OpenAI HTTP service: it asks questions, transcribes audio, uploads files and
 * indexes them in vector stores. AskAI first makes sure that the conversation's files are indexed,
 * then posts the question and takes the text out of the JSON answer, rebuilding the store once if
 * the service no longer has it. Connection settings are global and guarded by a mutex, while key,
 * instructions and file lists belong to each client. Two JSON files on disk remember uploads and
 * core stores between runs, each guarded by a lock file. Files must be added or a store seeded
 * before the question that needs them.
 */
#include "platform/net/OpenAIClient.h"

#include "platform/net/FormularioMultiparte.h"
#include "platform/net/HTTPClient.h"

#include <nlohmann/json.hpp>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMutex>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QThread>
#include <QUrl>

#include <algorithm>

namespace
{

using Json = nlohmann::ordered_json;

// Paths are appended as they are and begin with a slash, so a base address is written without one
// at its end.
const QString kDireccionPorDefecto = QStringLiteral("https://api.openai.com");
// Answers are texts and listings: anything bigger is not the service talking.
constexpr qint64 kMaximoCuerpo = 16 * 1024 * 1024;
// With the pause below, 120 polls of 500 ms give a file about 60 seconds to be indexed, plus the
// time the requests themselves take.
constexpr int kSondeosIndexacion = 120;
constexpr int kPausaSondeo = 500;
const QString kNombreAlmacen = QStringLiteral("TelvanERP conversation store");

// The settings of the service, shared by the warm-up thread and the assistant's clients.
struct TAjustesServicio {
    // Guards every field below. Readers copy a value while holding it and use the copy afterwards,
    // so no request or wait runs with the mutex taken.
    QMutex Cerrojo;
    QString Direccion = kDireccionPorDefecto;
    // Empty means the .telvanerp folder under the user's generic configuration location; see
    // ArchivoCache.
    QString CarpetaCache;
    QString ArchivoCA;
    // Replaces the real sleep between polls when set; an empty function means QThread::msleep.
    std::function<void(int)> Espera;
};

TAjustesServicio& Ajustes()
{
    // A local static is built once, on first use, even when two threads arrive together.
    static TAjustesServicio ajustes;
    return ajustes;
}

// The member pointer picks which text setting to read, so one locked getter serves them all. The
// returned copy is made before the lock is released.
QString Leido(const QString TAjustesServicio::*campo)
{
    QMutexLocker cerrojo(&Ajustes().Cerrojo);
    return Ajustes().*campo;
}

void Poner(QString TAjustesServicio::*campo, const QString& valor)
{
    QMutexLocker cerrojo(&Ajustes().Cerrojo);
    Ajustes().*campo = valor;
}

QString DireccionBase()
{
    return Leido(&TAjustesServicio::Direccion);
}

// The callback is copied under the lock but run after releasing it. Run inside, it would block
// every other client for the whole wait, and a callback that touched a setting would deadlock on
// this non-recursive mutex.
void Esperar(int ms)
{
    std::function<void(int)> espera;
    {
        QMutexLocker cerrojo(&Ajustes().Cerrojo);
        espera = Ajustes().Espera;
    }
    if (espera)
        espera(ms);
    else
        QThread::msleep(ms);
}

// The folder is worked out and created on each call, so a change made by SetCacheFolder applies to
// the next cache access.
QString ArchivoCache(const QString& nombre)
{
    QString carpeta = Leido(&TAjustesServicio::CarpetaCache);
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

QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}

std::string S(const QString& s)
{
    return s.toStdString();
}

// Fills one or two ids into a path, percent-encoded so that an id cannot add path segments or a
// query: "a/b" becomes "a%2Fb". Leaving out b selects the one-id form, since the default is a null
// string.
QString Ruta(const QString& formato, const QString& a, const QString& b = {})
{
    const auto cod = [](const QString& t) { return QString::fromLatin1(QUrl::toPercentEncoding(t)); };
    // Both ids go in with a single arg call on purpose. In chained calls the "%2" of an encoded
    // slash in the first id would be taken for the second placeholder.
    return b.isNull() ? formato.arg(cod(a)) : formato.arg(cod(a), cod(b));
}

// JSON text in which every character below 32 and above 127 is a \u sequence (UTF-16 units),
// members in the order they were added.
void Escribir(const Json& v, QByteArray& r)
{
    if (v.is_object()) {
        r += '{';
        bool primero = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (!primero)
                r += ',';
            primero = false;
            // The key goes through the string branch below, so names are quoted and escaped by the
            // same rules as values.
            Escribir(Json(it.key()), r);
            r += ':';
            Escribir(it.value(), r);
        }
        r += '}';
    } else if (v.is_array()) {
        r += '[';
        for (size_t i = 0; i < v.size(); ++i) {
            if (i)
                r += ',';
            Escribir(v[i], r);
        }
        r += ']';
    } else if (v.is_string()) {
        r += '"';
        for (const QChar c : Q(v.get<std::string>())) {
            const ushort u = c.unicode();
            if (u == '"')
                r += "\\\"";
            else if (u == '\\')
                r += "\\\\";
            else if (u < 32 || u > 127)
                r += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0')).toLatin1();
            else
                r += char(u);
        }
        r += '"';
    } else {
        // Numbers, booleans and null, whose JSON text needs no escaping.
        r += QByteArray::fromStdString(v.dump());
    }
}

QByteArray Texto(const Json& v)
{
    QByteArray r;
    Escribir(v, r);
    return r;
}

// The body as a JSON object; a null value when it is not one.
Json Objeto(const QByteArray& cuerpo)
{
    // The last argument turns parse exceptions off: malformed text yields a discarded value, which
    // is not an object and so ends up as null. Callers therefore test is_null instead of catching.
    Json j = Json::parse(cuerpo.constData(), cuerpo.constData() + cuerpo.size(), nullptr, false);
    return j.is_object() ? j : Json();
}

// A member read where the service must have sent it: its absence is the reader's error.
template <typename T>
T Leer(const Json& objeto, const char* nombre)
{
    // A missing member and one of the wrong type both throw inside the JSON library; they are
    // translated here so that callers meet the client's own exception type.
    try {
        return objeto.at(nombre).get<T>();
    } catch (const Json::exception& e) {
        throw EOpenAIClient(QString::fromUtf8(e.what()));
    }
}

// The tolerant counterpart of Leer: a missing member or one that is not a string gives an empty
// text, and the caller decides whether that matters.
QString TextoDe(const Json& objeto, const char* nombre)
{
    const auto it = objeto.find(nombre);
    return it != objeto.end() && it->is_string() ? Q(it->get<std::string>()) : QString();
}

QString Hex(const QByteArray& datos)
{
    return QString::fromLatin1(QCryptographicHash::hash(datos, QCryptographicHash::Sha256).toHex());
}

// Returns the absolute path of an existing file. A folder or a missing path throws, with the full
// path in the message so that a wrong working directory shows.
QString RutaCompleta(const QString& archivo)
{
    const QString completa = QFileInfo(archivo).absoluteFilePath();
    if (!QFileInfo(completa).isFile())
        throw EOpenAIClient(QStringLiteral("No se encuentra el archivo: ") + completa);
    return completa;
}

QByteArray LeerArchivo(const QString& completa)
{
    QFile f(completa);
    if (!f.open(QIODevice::ReadOnly))
        throw EOpenAIClient(QStringLiteral("No se puede leer el archivo: ") + completa);
    return f.readAll();
}

// UTF-8 unless a byte-order mark names another encoding.
QString DecodificarTexto(const QByteArray& datos)
{
    const auto codificacion = QStringConverter::encodingForData(datos);
    QStringDecoder decodificador(codificacion.value_or(QStringConverter::Utf8),
                                 QStringConverter::Flag::Stateless);
    return decodificador.decode(datos);
}

// A cache file is read and written by the warm-up thread and by the assistant's clients at
// once (possibly by two running programs): each read-modify-write holds the lock beside it.
class TBloqueoCache
{
public:
    // Waits up to 20 seconds for the lock and throws if it is not obtained. The lock is released
    // when the object is destroyed, so the enclosing scope is the critical section. It is not
    // recursive: a method holding it must not call another that takes it for the same file.
    explicit TBloqueoCache(const QString& archivo)
        : m_bloqueo(archivo + QStringLiteral(".lock"))
    {
        // A lock older than 30 seconds counts as left behind by a dead program and may be taken
        // over. Work done under it must stay short, which is why no network request is made while
        // it is held.
        m_bloqueo.setStaleLockTime(30000);
        if (!m_bloqueo.tryLock(20000))
            throw EOpenAIClient(QStringLiteral("No se puede bloquear el archivo ") + archivo);
    }

private:
    QLockFile m_bloqueo;
};

// The cache file's object: empty when the file is missing, empty or not JSON; JSON of another
// kind is refused, as nothing can be merged into it.
Json LeerCache(const QString& archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return Json::object();
    // EscribirCache puts a byte-order mark at the start, so the bytes go through the decoder, and
    // the parser then receives UTF-8 whatever encoding the mark named.
    const QByteArray datos = DecodificarTexto(f.readAll()).toUtf8();
    Json j = Json::parse(datos.constData(), datos.constData() + datos.size(), nullptr, false);
    if (j.is_discarded())
        return Json::object();
    if (!j.is_object())
        throw EOpenAIClient(QStringLiteral("Conversión de tipo no válida: %1 no contiene un objeto JSON.")
                                .arg(QFileInfo(archivo).fileName()));
    return j;
}

// Written whole: a crash half-way keeps the previous file.
void EscribirCache(const QString& archivo, const Json& objeto)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit.
    QSaveFile f(archivo);
    if (!f.open(QIODevice::WriteOnly))
        throw EOpenAIClient(QStringLiteral("No se puede escribir el archivo ") + archivo);
    f.write("\xEF\xBB\xBF");
    f.write(Texto(objeto));
    // commit also reports a failure of the writes above, so their results need no check of their
    // own.
    if (!f.commit())
        throw EOpenAIClient(QStringLiteral("No se puede escribir el archivo ") + archivo);
}

// Chooses the Spanish prompt placed before the question. The FullAccess test must come first: its
// text also contains "GetTransactSQL", so in the opposite order it would get the read-only prompt.
const char* Prefijo(const QString& opciones)
{
    if (opciones.contains(QLatin1String("GetTransactSQL(FullAccess)")))
        return "En base al archivo script adjunto, genera una consulta Transact-SQL de acuerdo a "
               "las siguientes intrucciones: - No debe utilizar la cláusula WITHIN - No debe "
               "incluir comentarios La consulta SQL debe responder a la siguiente pregunta: ";
    if (opciones.contains(QLatin1String("GetTransactSQL")))
        return "En base al archivo script adjunto, genera una consulta Transact-SQL de acuerdo a "
               "las siguientes intrucciones: - Debe ser de solo lectura - Si no es de solo "
               "lectura debe devolver el texto \"Error: en este contexto no es posible generar "
               "sentencias Transact-SQL de inserción, modificación o eliminación.\" - No debe "
               "utilizar la cláusula WITHIN - No debe incluir comentarios La consulta SQL debe "
               "responder a la siguiente pregunta: ";
    return "Responde a la siguiente cuestión en base al contexto disponible, pero teniendo en "
           "cuenta el contexto de la conversación completa. Si incluyes diagramas, devuélvelos "
           "como bloque Markdown en formato ```mermaid ... ```: ";
}

// Ids are trimmed, blanks and repeats are ignored, and the order of arrival is kept. Adding the
// same file twice therefore indexes or sends it once.
void AgregarUnico(QStringList& lista, const QString& id)
{
    const QString limpio = id.trimmed();
    if (!limpio.isEmpty() && !lista.contains(limpio))
        lista << limpio;
}

} // namespace

// The message is stored as UTF-8, so what() must be read back as UTF-8 to keep its accents.
EOpenAIClient::EOpenAIClient(const QString& mensaje)
    : std::runtime_error(mensaje.toStdString())
{
}

// Building a client reads the upload cache from disk under its lock, and so may wait or throw.
// SetCacheFolder has to be called earlier for this client to load its uploads from the chosen
// folder.
TOpenAIClient::TOpenAIClient(const QString& AApiKey, const QString& ALangModel)
    : FApiKey(AApiKey)
    , FLangModel(ALangModel)
{
    LoadUploadCache();
}

// An empty address restores the default. Nothing is checked here: Request reads the address each
// time and refuses an unsuitable one.
void TOpenAIClient::SetBaseAddress(const QString& direccion)
{
    Poner(&TAjustesServicio::Direccion, direccion.isEmpty() ? kDireccionPorDefecto : direccion);
}

void TOpenAIClient::SetCacheFolder(const QString& carpeta)
{
    Poner(&TAjustesServicio::CarpetaCache, carpeta);
}

void TOpenAIClient::SetCAFile(const QString& archivo)
{
    Poner(&TAjustesServicio::ArchivoCA, archivo);
}

void TOpenAIClient::SetSleep(std::function<void(int)> espera)
{
    QMutexLocker cerrojo(&Ajustes().Cerrojo);
    Ajustes().Espera = std::move(espera);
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
    // Deleting under the lock keeps the removal from falling between another client's read and
    // write, which would bring the old entries back.
    TBloqueoCache bloqueo(archivo);
    if (QFile::exists(archivo))
        QFile::remove(archivo);
}

// ---- Requests

TOpenAIClient::TRespuesta TOpenAIClient::Request(const QByteArray& metodo, const QString& ruta,
                                                 const QByteArray& cuerpo, const QByteArray& tipo,
                                                 int conexion, int respuesta) const
{
    // Supplies this client's key and cancel callback. UploadFile goes straight to the static
    // overload because it receives its key as an argument.
    return Request(FApiKey, Cancelado, metodo, ruta, cuerpo, tipo, conexion, respuesta);
}

// Returns whatever HTTP status the service gives, together with the body, and leaves the judgement
// to the caller, usually through Correcto. AskAI depends on this, as it reads the error text to
// recognise a lost store.
TOpenAIClient::TRespuesta TOpenAIClient::Request(const QString& clave,
                                                 const std::function<bool()>& cancelado,
                                                 const QByteArray& metodo, const QString& ruta,
                                                 const QByteArray& cuerpo, const QByteArray& tipo,
                                                 int conexion, int respuesta)
{
    // The key travels only to the service over TLS; plain http only for a server of this
    // machine (the tests' fakes).
    const QString direccion = DireccionBase();
    const QUrl base(direccion);
    const bool local = base.host() == QLatin1String("127.0.0.1") ||
                       base.host() == QLatin1String("localhost") || base.host() == QLatin1String("::1");
    if (base.scheme() != QLatin1String("https") && !(base.scheme() == QLatin1String("http") && local))
        throw EOpenAIClient(QStringLiteral("Dirección del servicio de IA no admitida: ") + direccion);
    // One client per request: no connection is shared between operations.
    THTTPClient cliente;
    cliente.CAFile = Leido(&TAjustesServicio::ArchivoCA);
    cliente.ConnectionTimeout = conexion;
    cliente.ResponseTimeout = respuesta;
    cliente.MaxResponseSize = kMaximoCuerpo;
    cliente.ContentType = tipo;
    cliente.Cancelado = cancelado;
    cliente.CustomHeaders << qMakePair(QByteArrayLiteral("Authorization"),
                                       QByteArrayLiteral("Bearer ") + clave.toUtf8());
    try {
        const THTTPResponse r = cliente.Execute(metodo, direccion + ruta, cuerpo);
        return TRespuesta{r.StatusCode, r.Content};
    } catch (const ENetHTTPClientException& e) {
        QString mensaje = e.Message();
        // The transport's message may quote the request, so the key is masked before the text
        // reaches the exception. The empty check matters because replacing an empty text would
        // insert the asterisks between all the characters.
        if (!clave.isEmpty())
            mensaje.replace(clave, QStringLiteral("***"));
        throw EOpenAIClient(mensaje);
    }
}

// ---- Questions

void TOpenAIClient::LoadInstructions(const QString& FileName)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        throw EOpenAIClient(QStringLiteral("No se encuentra el archivo: ") +
                            QFileInfo(FileName).absoluteFilePath());
    // Assigned only after the file has been opened, so a missing file leaves the earlier
    // instructions in force. QuestionBody sends them again with each question.
    FInstructions = DecodificarTexto(f.readAll());
}

// Builds the JSON of one question from the client's present state. AskAI calls it anew on each
// attempt, so a store rebuilt in between is picked up.
QByteArray TOpenAIClient::QuestionBody(const QString& texto, const QString& ConversationId) const
{
    Json cuerpo = Json::object();
    cuerpo["model"] = S(FLangModel);
    cuerpo["instructions"] = S(FInstructions);
    // The conversation id is the id of the previous response, through which the service continues
    // the thread; an empty one starts a new conversation.
    if (!ConversationId.isEmpty())
        cuerpo["previous_response_id"] = S(ConversationId);
    // Without a store the search tool is left out altogether, and the model answers from the
    // instructions, the conversation and the direct files.
    if (!FVectorStoreId.isEmpty()) {
        Json herramienta = Json::object();
        herramienta["type"] = "file_search";
        herramienta["vector_store_ids"] = Json::array({S(FVectorStoreId)});
        cuerpo["tools"] = Json::array({herramienta});
    }
    Json contenido = Json::array();
    Json pregunta = Json::object();
    pregunta["type"] = "input_text";
    pregunta["text"] = S(texto);
    contenido.push_back(pregunta);
    // Direct files are attached to the question itself and are not indexed. They go with every
    // question until ClearConversationFiles is called.
    for (const QString& id : FDirectInputFileIds) {
        Json archivo = Json::object();
        archivo["type"] = "input_file";
        archivo["file_id"] = S(id);
        contenido.push_back(archivo);
    }
    Json mensaje = Json::object();
    mensaje["role"] = "user";
    mensaje["content"] = contenido;
    cuerpo["input"] = Json::array({mensaje});
    return Texto(cuerpo);
}

// ConversationId goes in as the previous response's id and comes out as the new one. It is
// replaced only once both id and usage have been read, so an HTTP error leaves the caller's
// conversation where it was.
QString TOpenAIClient::AskAI(const QString& Question, QString& ConversationId, const QString& Options)
{
    // Reset first, so that a failed question does not show the token counts of the one before.
    FLastInputTokens = 0;
    FLastOutputTokens = 0;
    // Must run before the body is built, since it may create the store whose id the body carries.
    EnsureConversationVectorStore();
    const QString texto = QString::fromUtf8(Prefijo(Options)) + Question;
    // At most two attempts: the second one ends in a return or in the throw below.
    for (int intento = 1;; ++intento) {
        const TRespuesta r = Request("POST", QStringLiteral("/v1/responses"),
                                     QuestionBody(texto, ConversationId), "application/json");
        if (Correcto(r.Status)) {
            const Json j = Objeto(r.Cuerpo);
            if (j.is_null())
                throw EOpenAIClient(QStringLiteral("La respuesta de OpenAI no contiene JSON válido."));
            const QString id = Q(Leer<std::string>(j, "id"));
            // The usage member must be present, but a value that is not an object, such as null,
            // only leaves the counts at zero.
            const Json uso = Leer<Json>(j, "usage");
            ConversationId = id;
            FLastInputTokens = uso.is_object() ? uso.value("input_tokens", qint64(0)) : 0;
            FLastOutputTokens = uso.is_object() ? uso.value("output_tokens", qint64(0)) : 0;
            const QString respuesta = ExtractOutputText(r.Cuerpo);
            // For SQL requests only the statement is returned, or an empty text when the answer
            // has no sql block. An answer starting with "Error:" passes unchanged, because the
            // read-only prompt asks the model for exactly that refusal.
            if (Options.contains(QLatin1String("GetTransactSQL")) &&
                !respuesta.startsWith(QLatin1String("Error:")))
                return ExtractStatement(respuesta);
            return respuesta;
        }
        const QString error = r.Texto();
        // The lost store is recognised by the wording of the error body, in either spelling, not
        // by the status code.
        const bool almacenPerdido = error.contains(QLatin1String("vector_store")) ||
                                    error.contains(QLatin1String("Vector store"));
        // A retry needs all three: first attempt, a store in use, and an error that mentions it. A
        // rejected key, for instance, is reported at once.
        if (intento > 1 || FVectorStoreId.isEmpty() || !almacenPerdido)
            throw EOpenAIClient(QStringLiteral("Error HTTP %1: %2").arg(r.Status).arg(error));
        // The store is gone (deleted on the server): forget it, build a new one, ask again.
        if (!FCoreCacheKey.isEmpty())
            RemoveVectorStoreCacheEntry(FCoreCacheKey);
        // With the key forgotten, the replacement store belongs to this conversation alone and is
        // not written to the cache.
        FCoreCacheKey.clear();
        FVectorStoreId.clear();
        // Without this, EnsureConversationVectorStore would take the files as already indexed and
        // leave the new store empty. FConversationFileIds is kept, as it is the list to index
        // again.
        FIndexedFileIds.clear();
        EnsureConversationVectorStore();
    }
}

// Gathers the "output_text" pieces of all output elements, in order, and joins them with CR LF.
// Elements without a content array, such as tool calls, are skipped.
QString TOpenAIClient::ExtractOutputText(const QByteArray& cuerpo)
{
    const Json j = Objeto(cuerpo);
    if (j.is_null())
        throw EOpenAIClient(QStringLiteral("La respuesta de OpenAI no contiene JSON válido."));
    const auto salida = j.find("output");
    if (salida == j.end() || !salida->is_array())
        throw EOpenAIClient(QStringLiteral("La respuesta no contiene el campo \"output\"."));
    QStringList piezas;
    for (const Json& elemento : *salida) {
        if (!elemento.is_object() || !elemento.contains("content") || !elemento["content"].is_array())
            continue;
        for (const Json& c : elemento["content"]) {
            if (c.is_object() &&
                TextoDe(c, "type").compare(QLatin1String("output_text"), Qt::CaseInsensitive) == 0)
                piezas << TextoDe(c, "text");
        }
    }
    // An answer without text gives this sentence instead of an exception. In an SQL request it has
    // no sql block, so AskAI returns an empty text.
    if (piezas.isEmpty())
        return QStringLiteral("OpenAI no ha devuelto una respuesta de texto.");
    return piezas.join(QStringLiteral("\r\n"));
}

QString TOpenAIClient::ExtractStatement(const QString& respuesta)
{
    const qsizetype abre = respuesta.indexOf(QLatin1String("```sql"));
    if (abre < 0)
        return {};
    // Skips the six characters of the opening fence. In "```sql\nSELECT 1\n```" the block starts
    // at 6 and the closing fence is at 16, so ten characters are taken and trimmed to "SELECT 1".
    const qsizetype desde = abre + 6;
    const qsizetype cierra = respuesta.indexOf(QLatin1String("```"), desde);
    if (cierra < 0)
        return {};
    return respuesta.mid(desde, cierra - desde).trimmed();
}

// The result starts at "base64,": the leading "data:" and the media type are not part of it. The
// whole file is read into memory.
QString TOpenAIClient::FileToDataURI(const QString& FileName)
{
    if (!QFileInfo(FileName).isFile())
        throw EOpenAIClient(QStringLiteral("No se encuentra el archivo: ") + FileName);
    return QStringLiteral("base64,") +
           QString::fromLatin1(LeerArchivo(QFileInfo(FileName).absoluteFilePath()).toBase64());
}

QString TOpenAIClient::GetMimeType(const QString& FileName)
{
    static const QList<QPair<QString, QString>> tipos = {
        {".xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
        {".xls", "application/vnd.ms-excel"},
        {".pdf", "application/pdf"},
        {".csv", "text/csv"},
        {".txt", "text/plain"},
        {".docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
    };
    const QString suffix = QFileInfo(FileName).suffix().toLower();
    // The suffix is what follows the last dot, in lower case, so "Ventas.2024.XLSX" matches
    // ".xlsx" once its dot is dropped. Whatever is not in the table, audio files included, is sent
    // as application/octet-stream.
    for (const auto& [ext, tipo] : tipos)
        if (ext.mid(1) == suffix)
            return tipo;
    return QStringLiteral("application/octet-stream");
}

// Decides by the extension alone, ignoring case, without opening the file: "Nota.PDF" is accepted,
// while an .xlsx or a .csv is not.
bool TOpenAIClient::IsSupportedForRetrieval(const QString& FileName)
{
    const QString suffix = QFileInfo(FileName).suffix().toLower();
    return QStringList{"pdf", "txt", "md", "docx", "pptx"}.contains(suffix);
}

// ---- Transcription

QString TOpenAIClient::TranscribeAudio(const QString& FileName, const QString& Model,
                                       const QString& Language) const
{
    if (!QFileInfo(FileName).isFile())
        throw EOpenAIClient(QStringLiteral("No se encuentra el archivo de audio: %1").arg(FileName));
    TFormularioMultiparte formulario;
    formulario.AgregarCampo("model", Model);
    const QString idioma = Language.trimmed();
    // A blank language is left out of the form. Otherwise the field's name depends on the model:
    // those beginning with "gpt-transcribe" get "languages[]", the others "language".
    if (!idioma.isEmpty())
        formulario.AgregarCampo(Model.startsWith(QLatin1String("gpt-transcribe"), Qt::CaseInsensitive)
                                    ? QByteArrayLiteral("languages[]")
                                    : QByteArrayLiteral("language"),
                                Language);
    formulario.AgregarArchivo("file", QFileInfo(FileName).fileName(), GetMimeType(FileName).toLatin1(),
                              LeerArchivo(QFileInfo(FileName).absoluteFilePath()));
    const TRespuesta r = Request("POST", QStringLiteral("/v1/audio/transcriptions"), formulario.Cuerpo(),
                                 formulario.ContentType(), 30000, 180000);
    if (!Correcto(r.Status))
        throw EOpenAIClient(QStringLiteral("Error transcribiendo audio (%1): %2").arg(r.Status).arg(r.Texto()));
    const Json j = Objeto(r.Cuerpo);
    if (j.is_null())
        throw EOpenAIClient(QStringLiteral("Respuesta JSON no válida en la transcripción de audio."));
    // An answer without a "text" member gives an empty transcription, not an error.
    return TextoDe(j, "text").trimmed();
}

// ---- Files

QString TOpenAIClient::UploadFile(const QString& APIKey, const QString& FileName) const
{
    const QString completa = RutaCompleta(FileName);
    TFormularioMultiparte formulario;
    formulario.AgregarCampo("purpose", QStringLiteral("user_data"));
    formulario.AgregarArchivo("file", QFileInfo(completa).fileName(), GetMimeType(completa).toLatin1(),
                              LeerArchivo(completa));
    const TRespuesta r = Request(APIKey, Cancelado, "POST", QStringLiteral("/v1/files"),
                                 formulario.Cuerpo(), formulario.ContentType(), 30000, 180000);
    if (!Correcto(r.Status))
        throw EOpenAIClient(QStringLiteral("Error al subir archivo: %1 - %2").arg(r.Status).arg(r.Texto()));
    const Json j = Objeto(r.Cuerpo);
    if (j.is_null())
        throw EOpenAIClient(QStringLiteral("Respuesta JSON no válida"));
    // The id is required here: an accepted upload whose answer lacks it throws, so no empty id
    // reaches the cache.
    return Q(Leer<std::string>(j, "id"));
}

// Looks the file up by content and suffix, not by name: a renamed copy reuses the stored id, an
// edited file is uploaded again. A hit is returned without asking the service.
QString TOpenAIClient::UploadFileCached(const QString& APIKey, const QString& FileName)
{
    const QString clave = GetFileCacheKey(FileName);
    for (const auto& [nombre, id] : FUploadCache)
        if (nombre == clave && !id.isEmpty())
            return id;
    const QString id = UploadFile(APIKey, FileName);
    // An entry with this key can still exist if its id was empty; it is removed so that the key
    // stays unique in the list.
    FUploadCache.erase(std::remove_if(FUploadCache.begin(), FUploadCache.end(),
                                      [&](const auto& e) { return e.first == clave; }),
                       FUploadCache.end());
    FUploadCache << qMakePair(clave, id);
    SaveUploadCache();
    return id;
}

// Forgets the lists of this client only. Nothing is deleted on the service, and FVectorStoreId
// stays as it is.
void TOpenAIClient::ClearConversationFiles()
{
    FConversationFileIds.clear();
    FDirectInputFileIds.clear();
    FIndexedFileIds.clear();
}

// Files added here are indexed by the next AskAI and found through search, unlike those of
// AddDirectInputFile, which are attached to the question.
void TOpenAIClient::AddConversationFile(const QString& FileId)
{
    AgregarUnico(FConversationFileIds, FileId);
}

void TOpenAIClient::AddDirectInputFile(const QString& FileId)
{
    AgregarUnico(FDirectInputFileIds, FileId);
}

// Replaces the whole selection, direct files included, with this one file.
void TOpenAIClient::SetConversationFile(const QString& FileId)
{
    ClearConversationFiles();
    AddConversationFile(FileId);
}

// Adopts a store found by TryGetCoreVectorStore. Its files are listed as indexed, so they are not
// added again, and also as conversation files, so that AskAI can rebuild the store if it turns out
// to be gone. Its existence is not checked here.
void TOpenAIClient::SeedCoreVectorStore(const QString& ACacheKey, const QString& AVectorStoreId,
                                        const QStringList& AFileIds)
{
    FCoreCacheKey = ACacheKey;
    FVectorStoreId = AVectorStoreId;
    for (const QString& id : AFileIds) {
        AddConversationFile(id);
        AgregarUnico(FIndexedFileIds, id);
    }
}

// ---- Vector stores

void TOpenAIClient::EnsureConversationVectorStore()
{
    // Without conversation files no store is created, and one already set remains in use.
    if (FConversationFileIds.isEmpty())
        return;
    if (FVectorStoreId.isEmpty())
        FVectorStoreId = CreateVectorStore();
    for (const QString& id : FConversationFileIds) {
        if (FIndexedFileIds.contains(id))
            continue;
        AddFileToVectorStore(id);
        // Marked only after AddFileToVectorStore has returned. If a file fails, the next call
        // keeps the store and resumes at that file instead of repeating the earlier ones.
        FIndexedFileIds << id;
    }
}

QString TOpenAIClient::CreateVectorStore() const
{
    Json cuerpo = Json::object();
    cuerpo["name"] = S(kNombreAlmacen);
    const TRespuesta r = Request("POST", QStringLiteral("/v1/vector_stores"), Texto(cuerpo),
                                 "application/json");
    if (!Correcto(r.Status))
        throw EOpenAIClient(QStringLiteral("Error creando vector store (%1): %2").arg(r.Status).arg(r.Texto()));
    const Json j = Objeto(r.Cuerpo);
    if (j.is_null())
        throw EOpenAIClient(QStringLiteral("Respuesta JSON no válida al crear vector store."));
    const QString id = TextoDe(j, "id");
    if (id.isEmpty())
        throw EOpenAIClient(QStringLiteral("No se recibió id del vector store."));
    return id;
}

void TOpenAIClient::AddFileToVectorStore(const QString& fileId) const
{
    Json cuerpo = Json::object();
    cuerpo["file_id"] = S(fileId);
    const TRespuesta r = Request("POST", Ruta(QStringLiteral("/v1/vector_stores/%1/files"), FVectorStoreId),
                                 Texto(cuerpo), "application/json");
    if (!Correcto(r.Status))
        throw EOpenAIClient(QStringLiteral("Error indexando archivo en vector store (%1): %2")
                                .arg(r.Status)
                                .arg(r.Texto()));
    // Attaching a file only starts the indexing. Waiting here keeps the next question from
    // searching a store that does not hold the file yet.
    WaitForFileIndexed(FVectorStoreId, fileId);
}

// Polls until the file is "completed"; "failed" throws with the service's reason, or with the
// whole body when there is no error object. Any other status, even an empty one, counts as still
// in progress until the polls run out.
void TOpenAIClient::WaitForFileIndexed(const QString& storeId, const QString& fileId) const
{
    const QString ruta = Ruta(QStringLiteral("/v1/vector_stores/%1/files/%2"), storeId, fileId);
    for (int sondeo = 0; sondeo < kSondeosIndexacion; ++sondeo) {
        const TRespuesta r = Request("GET", ruta, {}, "application/json");
        if (!Correcto(r.Status))
            throw EOpenAIClient(QStringLiteral("Error consultando estado del archivo indexado (%1): %2")
                                    .arg(r.Status)
                                    .arg(r.Texto()));
        const Json j = Objeto(r.Cuerpo);
        if (j.is_null())
            throw EOpenAIClient(QStringLiteral("Respuesta JSON no válida al consultar indexación."));
        const QString estado = TextoDe(j, "status");
        if (estado.compare(QLatin1String("completed"), Qt::CaseInsensitive) == 0)
            return;
        if (estado.compare(QLatin1String("failed"), Qt::CaseInsensitive) == 0) {
            const auto error = j.find("last_error");
            const QString motivo = error != j.end() && error->is_object() ? TextoDe(*error, "message")
                                                                        : r.Texto();
            throw EOpenAIClient(QStringLiteral("Falló la indexación del archivo en vector store: %1").arg(motivo));
        }
        Esperar(kPausaSondeo);
    }
    throw EOpenAIClient(QStringLiteral("Tiempo de espera agotado indexando archivo %1 en vector store %2.")
                            .arg(fileId, storeId));
}

// Any failure counts as absence, a network error or a cancelled request included.
// WarmUpCoreVectorStore then builds a new store, which costs time but does not stop it.
bool TOpenAIClient::VectorStoreExists(const QString& storeId) const
{
    try {
        return Correcto(Request("GET", Ruta(QStringLiteral("/v1/vector_stores/%1"), storeId), {}, {},
                                15000, 30000)
                            .Status);
    } catch (...) {
        return false;
    }
}

void TOpenAIClient::DeleteVectorStore(const QString& storeId) const
{
    const TRespuesta r = Request("DELETE", Ruta(QStringLiteral("/v1/vector_stores/%1"), storeId));
    // A 404 means that the store is already gone, which is the wanted result, so an interrupted
    // reset can be run again.
    if (!Correcto(r.Status) && r.Status != 404)
        throw EOpenAIClient(QStringLiteral("Error eliminando vector store (%1): %2").arg(r.Status).arg(r.Texto()));
}

// Takes the file out of the store only; the uploaded file itself is removed by DeleteUploadedFile.
void TOpenAIClient::DeleteVectorStoreFile(const QString& storeId, const QString& fileId) const
{
    const TRespuesta r =
        Request("DELETE", Ruta(QStringLiteral("/v1/vector_stores/%1/files/%2"), storeId, fileId));
    if (!Correcto(r.Status) && r.Status != 404)
        throw EOpenAIClient(QStringLiteral("Error eliminando archivo del vector store (%1): %2")
                                .arg(r.Status)
                                .arg(r.Texto()));
}

void TOpenAIClient::DeleteUploadedFile(const QString& id) const
{
    const TRespuesta r = Request("DELETE", Ruta(QStringLiteral("/v1/files/%1"), id));
    // A file already gone (an earlier reset that stopped half-way) is no failure.
    if (!Correcto(r.Status) && r.Status != 404)
        throw EOpenAIClient(QStringLiteral("Error eliminando archivo subido en OpenAI (%1): %2")
                                .arg(r.Status)
                                .arg(r.Texto()));
}

// ---- Caches

QString TOpenAIClient::GetFileCacheKey(const QString& FileName)
{
    const QString completa = RutaCompleta(FileName);
    const QString sufijo = QFileInfo(completa).suffix().toLower();
    // "Datos.CSV" gives "sha256|.csv|" and 64 hexadecimal digits; without an extension the middle
    // part is empty. The suffix counts because GetMimeType depends on it: the same bytes as .txt
    // and .csv are separate uploads.
    return QStringLiteral("sha256|") + (sufijo.isEmpty() ? QString() : QLatin1Char('.') + sufijo) +
           QLatin1Char('|') + Hex(LeerArchivo(completa));
}

// One key for a set of files under one API key. Changing the contents or suffix of a file, the set
// or the API key gives another key, so an outdated store is simply not found. Each file is read in
// full to compute it.
QString TOpenAIClient::GetCoreCacheKey(const QString& AApiKey, const QStringList& AFiles)
{
    QStringList claves;
    for (const QString& archivo : AFiles)
        claves << GetFileCacheKey(archivo);
    // Sorting makes the key independent of the order in which the files are listed.
    std::sort(claves.begin(), claves.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    QString texto = AApiKey;
    for (const QString& c : claves)
        texto += QLatin1Char('|') + c;
    // Only this hash is used as the entry's name, so the API key does not appear in the cache
    // file.
    return Hex(texto.toUtf8());
}

void TOpenAIClient::LoadUploadCache()
{
    FUploadCache.clear();
    const QString archivo = UploadCacheFile();
    Json j;
    {
        // The inner block releases the lock as soon as the file is read; filling the list does not
        // need it.
        TBloqueoCache bloqueo(archivo);
        j = LeerCache(archivo);
    }
    // A value that is not a string is kept as its JSON text instead of being dropped.
    for (auto it = j.begin(); it != j.end(); ++it)
        FUploadCache << qMakePair(Q(it.key()), it->is_string() ? Q(it->get<std::string>())
                                                               : Q(it->dump()));
}

// By default the file's entries are merged with this client's. With entera set, the file is
// replaced by this client's list alone, which is how a reset empties it.
void TOpenAIClient::SaveUploadCache(bool entera) const
{
    const QString archivo = UploadCacheFile();
    TBloqueoCache bloqueo(archivo);
    // Uploads another client saved since this one loaded stay: losing them costs an upload.
    Json j = Json::object();
    if (!entera) {
        const Json previo = LeerCache(archivo);
        for (auto it = previo.begin(); it != previo.end(); ++it)
            j[it.key()] = *it;
    }
    for (const auto& [nombre, id] : FUploadCache) {
        // This client's id wins over the one in the file. Erasing first also moves the entry to
        // the end, since the object keeps insertion order.
        j.erase(S(nombre));
        j[S(nombre)] = S(id);
    }
    EscribirCache(archivo, j);
}

bool TOpenAIClient::LoadVectorStoreCacheEntry(const QString& AKey, QString& AVectorStoreId,
                                              QStringList& AFileIds)
{
    // Cleared before anything can fail, so a false result leaves both outputs empty.
    AVectorStoreId.clear();
    AFileIds.clear();
    const QString archivo = VectorStoreCacheFile();
    Json j;
    {
        TBloqueoCache bloqueo(archivo);
        j = LeerCache(archivo);
    }
    const auto entrada = j.find(S(AKey));
    if (entrada == j.end() || !entrada->is_object())
        return false;
    const QString id = TextoDe(*entrada, "vectorStoreId");
    if (id.isEmpty())
        return false;
    QStringList ids;
    // A missing list, or elements that are not strings, do not spoil the entry: the store's id
    // alone is enough for a true result.
    const auto lista = entrada->find("fileIds");
    if (lista != entrada->end() && lista->is_array())
        for (const Json& v : *lista)
            if (v.is_string())
                ids << Q(v.get<std::string>());
    AVectorStoreId = id;
    AFileIds = ids;
    return true;
}

void TOpenAIClient::SaveVectorStoreCacheEntry(const QString& AKey, const QString& AVectorStoreId,
                                              const QStringList& AFileIds)
{
    const QString archivo = VectorStoreCacheFile();
    // Held from the read to the write, so an entry saved meanwhile by another client is not
    // overwritten with older contents.
    TBloqueoCache bloqueo(archivo);
    Json j = LeerCache(archivo);
    j.erase(S(AKey));
    Json entrada = Json::object();
    entrada["vectorStoreId"] = S(AVectorStoreId);
    entrada["fileIds"] = Json::array();
    for (const QString& id : AFileIds)
        entrada["fileIds"].push_back(S(id));
    j[S(AKey)] = entrada;
    EscribirCache(archivo, j);
}

void TOpenAIClient::RemoveVectorStoreCacheEntry(const QString& AKey)
{
    const QString archivo = VectorStoreCacheFile();
    TBloqueoCache bloqueo(archivo);
    Json j = LeerCache(archivo);
    // Without such an entry the file is left untouched, not rewritten.
    if (!j.contains(S(AKey)))
        return;
    j.erase(S(AKey));
    EscribirCache(archivo, j);
}

// Looks only in the local cache; whether the store still exists on the service is left to the
// caller. ACacheKey is filled even when the result is false, because the warm-up needs it to save
// the new store.
bool TOpenAIClient::TryGetCoreVectorStore(const QString& AApiKey, const QStringList& ACoreFiles,
                                          QString& AVectorStoreId, QStringList& AFileIds,
                                          QString& ACacheKey)
{
    ACacheKey = GetCoreCacheKey(AApiKey, ACoreFiles);
    return LoadVectorStoreCacheEntry(ACacheKey, AVectorStoreId, AFileIds);
}

// Prepares the core files' store ahead of the first conversation. A cached store that still exists
// ends the work; otherwise the files are uploaded, indexed in a new store and recorded under the
// same key for TryGetCoreVectorStore to find.
void TOpenAIClient::WarmUpCoreVectorStore(const QString& AApiKey, const QString& ALangModel,
                                          const QStringList& ACoreFiles)
{
    if (AApiKey.trimmed().isEmpty() || ACoreFiles.isEmpty())
        return;
    try {
        QString almacen, clave;
        QStringList ids;
        // Created inside the try because the constructor reads the cache and can throw.
        TOpenAIClient cliente(AApiKey, ALangModel);
        if (TryGetCoreVectorStore(AApiKey, ACoreFiles, almacen, ids, clave)) {
            if (cliente.VectorStoreExists(almacen))
                return;
            RemoveVectorStoreCacheEntry(clave);
        }
        QStringList subidos;
        for (const QString& archivo : ACoreFiles) {
            const QString id = cliente.UploadFileCached(AApiKey, archivo);
            subidos << id;
            // EnsureConversationVectorStore works from this list, so each upload must be
            // registered before it is called.
            cliente.AddConversationFile(id);
        }
        cliente.EnsureConversationVectorStore();
        // Reached only when every file has been indexed, as a failure throws past it. A
        // half-filled store therefore never enters the cache.
        if (!cliente.FVectorStoreId.isEmpty())
            SaveVectorStoreCacheEntry(clave, cliente.FVectorStoreId, subidos);
    } catch (...) {
        // The warm-up only saves the first conversation time; the conversation itself reports.
    }
}

// Deletes every file that the listing returns for this API key, whether or not this client
// uploaded it. It goes page by page, up to 100 at a time, and stops at the first deletion that
// fails.
void TOpenAIClient::DeleteAllUploadedFiles() const
{
    QString despues;
    bool mas = true;
    while (mas) {
        QString ruta = QStringLiteral("/v1/files?limit=100");
        // The cursor is the last id of the previous page, so the listing continues after it; the
        // first request has none.
        if (!despues.isEmpty())
            ruta += QStringLiteral("&after=") + QString::fromLatin1(QUrl::toPercentEncoding(despues));
        const TRespuesta r = Request("GET", ruta);
        if (!Correcto(r.Status))
            throw EOpenAIClient(QStringLiteral("Error listando archivos del Storage de OpenAI (%1): %2")
                                    .arg(r.Status)
                                    .arg(r.Texto()));
        const Json j = Objeto(r.Cuerpo);
        if (j.is_null())
            throw EOpenAIClient(QStringLiteral(
                "Respuesta JSON no válida al listar archivos del Storage de OpenAI."));
        QString ultimo;
        for (const Json& elemento : Leer<Json>(j, "data")) {
            const QString id = elemento.is_object() ? TextoDe(elemento, "id") : QString();
            if (id.isEmpty())
                continue;
            DeleteUploadedFile(id);
            ultimo = id;
        }
        // A page without any id ends the listing, whatever it says of more pages.
        const auto hay = j.find("has_more");
        mas = hay != j.end() && hay->is_boolean() && hay->get<bool>() && !ultimo.isEmpty();
        despues = ultimo;
    }
}

// Clears the service first and the local state last. If a request throws half-way, the store's id
// and the caches remain, so the reset can be repeated, and what was already deleted answers 404
// and is accepted.
void TOpenAIClient::ResetAllContext()
{
    const QString almacen = FVectorStoreId.trimmed();
    if (!almacen.isEmpty()) {
        const TRespuesta r = Request("GET", Ruta(QStringLiteral("/v1/vector_stores/%1/files?limit=100"), almacen));
        // A listing that fails is treated as empty. No second page is requested either, because
        // the store itself is deleted further down.
        const Json j = Correcto(r.Status) ? Objeto(r.Cuerpo) : Json();
        if (j.is_object() && j.contains("data") && j["data"].is_array())
            for (const Json& elemento : j["data"]) {
                if (!elemento.is_object())
                    continue;
                // The file's id is taken from "file_id" when the element has that member, else
                // from "id".
                const QString id = elemento.contains("file_id") ? TextoDe(elemento, "file_id")
                                                                : TextoDe(elemento, "id");
                if (!id.isEmpty())
                    DeleteVectorStoreFile(almacen, id);
            }
    }
    DeleteAllUploadedFiles();
    if (!almacen.isEmpty())
        DeleteVectorStore(almacen);
    FVectorStoreId.clear();
    FCoreCacheKey.clear();
    ClearConversationFiles();
    FUploadCache.clear();
    // The full write is needed here: the merging one would read the old ids back from the file and
    // keep them.
    SaveUploadCache(true);
    // Removes the entries of all core stores, not only this client's, because the uploads they
    // were built on have just been deleted.
    ClearVectorStoreCacheFile();
}
