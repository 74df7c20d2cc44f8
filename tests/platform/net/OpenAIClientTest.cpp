// The assistant's API client against a loopback fake of the OpenAI API over TLS
// (servidor_openai.py): the requests it sends (read back by Python's json and email parsers),
// how it reads the answers, the vector stores, the two cache files and the secret key.
#include "ServidoresPrueba.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/OpenAIClient.h"

#include <nlohmann/json.hpp>

#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

namespace
{

using Json = nlohmann::ordered_json;

// The same value is sent as the bearer token and searched for in error messages, so it has to be a
// string that could not turn up in a message by chance.
const QString kClaveAPI = QStringLiteral("sk-test-secreto-0123");
// Expected text, compared character for character with what the client puts before the question.
// The question follows straight after the trailing space, so that space is part of the contract.
// Any change to the client's wording has to be repeated here and in the two prefixes below.
const QString kPrefijoPregunta = QStringLiteral(
    "Responde a la siguiente cuestión en base al contexto disponible, pero teniendo en cuenta el "
    "contexto de la conversación completa. Si incluyes diagramas, devuélvelos como bloque "
    "Markdown en formato ```mermaid ... ```: ");
const QString kPrefijoLectura = QStringLiteral(
    "En base al archivo script adjunto, genera una consulta Transact-SQL de acuerdo a las "
    "siguientes intrucciones: - Debe ser de solo lectura - Si no es de solo lectura debe "
    "devolver el texto \"Error: en este contexto no es posible generar sentencias Transact-SQL "
    "de inserción, modificación o eliminación.\" - No debe utilizar la cláusula WITHIN - No "
    "debe incluir comentarios La consulta SQL debe responder a la siguiente pregunta: ");
const QString kPrefijoCompleto = QStringLiteral(
    "En base al archivo script adjunto, genera una consulta Transact-SQL de acuerdo a las "
    "siguientes intrucciones: - No debe utilizar la cláusula WITHIN - No debe incluir "
    "comentarios La consulta SQL debe responder a la siguiente pregunta: ");

// Scripts one reply with a JSON body. The delay is only used to hold an answer back, as the
// cancellation test does.
Json R(int status, const Json& cuerpo, double demora = 0)
{
    return Json{{"status", status}, {"body", cuerpo}, {"delay", demora}};
}
// Scripts a reply whose body goes out as the given text. It serves for bodies that are not JSON,
// and for JSON whose exact spacing must come back in an error message.
Json Crudo(int status, const std::string& texto)
{
    return Json{{"status", status}, {"raw", texto}};
}
// A Responses answer whose one message holds these content items (built as an array
// explicitly: a braced list of one JSON value is that value, not an array of it).
Json Respuesta(const std::string& id, const std::vector<Json>& piezas)
{
    Json contenido = Json::array();
    for (const Json& p : piezas)
        contenido.push_back(p);
    Json mensaje = Json::object();
    mensaje["type"] = "message";
    mensaje["content"] = contenido;
    Json salida = Json::array();
    salida.push_back(mensaje);
    // The usage figures are fixed, so a test that sees 11 and 22 in LastInputTokens and
    // LastOutputTokens knows they were read from this answer.
    return Json{{"id", id}, {"usage", {{"input_tokens", 11}, {"output_tokens", 22}}}, {"output", salida}};
}
Json Texto(const std::string& t)
{
    return Json{{"type", "output_text"}, {"text", t}};
}
// Returns the keys in the order they were sent. This works because Json is ordered_json, which
// keeps the order of the parsed text; plain nlohmann::json would sort them and the order checks
// would mean nothing.
std::vector<std::string> Claves(const Json& o)
{
    std::vector<std::string> r;
    for (auto it = o.begin(); it != o.end(); ++it)
        r.push_back(it.key());
    return r;
}
// Runs f and turns its outcome into text: the exception's message read as UTF-8, or a fixed marker
// when nothing was thrown. Tests that also want the successful answer throw it themselves as an
// EOpenAIClient, so that answer and error come out through the same return value.
QString Mensaje(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("<sin error>");
}

// One server process is shared by the whole suite, while each test gets its own cache and file
// folders. The client's address, authority, cache folder and sleep function are static, so they
// outlive any client object and are set up and released around each test.
class OpenAIClientTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_servicio = std::make_unique<TServicioOpenAIPrueba>(); }
    static void TearDownTestSuite() { s_servicio.reset(); }

    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, but TearDown still runs.
        ASSERT_TRUE(s_servicio->Listo()) << "the fake OpenAI server did not start";
        s_servicio->ApuntarCliente(cache.Path());
        // Replaces the client's waiting with a sum of the milliseconds it asked for, so polling
        // tests finish at once. The lambda holds this fixture's address, which is why TearDown has
        // to put an empty function back before the fixture is destroyed.
        TOpenAIClient::SetSleep([this](int ms) { pausas += ms; });
        // Starts from an empty script, so a request that a test did not foresee gets a 404 instead
        // of a reply left by the previous test.
        Guion(Json::object());
    }
    void TearDown() override
    {
        TServicioOpenAIPrueba::SoltarCliente();
        TOpenAIClient::SetSleep({});
    }


    // Sends the server its script: each key is a method and path, query string included, and each
    // value holds the replies in the order they are served. The last reply goes on being served
    // when requests outnumber replies. Tests that loop also rely on a new script emptying the
    // request log, since they count from zero after each call.
    static void Guion(const Json& guion)
    {
        s_servicio->Control("POST", "/__guion", QByteArray::fromStdString(guion.dump()));
    }
    // Returns copies of the logged requests in order of arrival, so the parsed document can go out
    // of scope. Reading does not empty the log, and the control requests themselves are not in it;
    // the exact counts in the tests depend on both.
    std::vector<Json> Registro()
    {
        const QByteArray c = s_servicio->Control("GET", "/__registro");
        const Json j = Json::parse(c.toStdString());
        return std::vector<Json>(j["peticiones"].begin(), j["peticiones"].end());
    }
    std::vector<std::string> Rutas()
    {
        std::vector<std::string> r;
        for (const Json& p : Registro())
            r.push_back(p["method"].get<std::string>() + " " + p["path"].get<std::string>());
        return r;
    }
    // Creates the folders on the way and writes the file, replacing any earlier content under the
    // same name; the cache key test uses that to change a file in place. The QFile closes on
    // return, so the data is on disk before the caller uses the path.
    QString Archivo(const QString& nombre, const QByteArray& datos)
    {
        const QString ruta = archivos.File(nombre);
        QDir().mkpath(QFileInfo(ruta).absolutePath());
        QFile f(ruta);
        f.open(QIODevice::WriteOnly);
        f.write(datos);
        return ruta;
    }
    // Gives the raw bytes, including the three of the byte order mark, or an empty array when the
    // file cannot be opened.
    QByteArray LeerCacheAlmacenes()
    {
        QFile f(TOpenAIClient::VectorStoreCacheFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Indexing of one file in a store that answers "completed" at once.
    static void Indexacion(Json& g, const std::string& almacen, const std::string& archivo)
    {
        // The reply's id plays no part in the polling, which uses the id the client sent. Several
        // calls for one store therefore overwrite this key harmlessly: after f1, f2 and f3 the
        // remaining reply answers all three POSTs, and only the GET path differs for each file.
        g["POST /v1/vector_stores/" + almacen + "/files"] = {R(200, {{"id", archivo}})};
        g["GET /v1/vector_stores/" + almacen + "/files/" + archivo] = {R(200, {{"status", "completed"}})};
    }

    static inline std::unique_ptr<TServicioOpenAIPrueba> s_servicio;
    // Kept apart from the input files, so the cache files the client writes never mix with them.
    // Both folders are new for each test, because GoogleTest builds a new fixture each time.
    TTempFolder cache;
    TTempFolder archivos;
    int pausas = 0;
};

// ---- Transcription

// The form's fields in order, Python's parser reading them: "languages[]" for the
// gpt-transcribe models (any case), "language" for others, none for a blank language.
TEST_F(OpenAIClientTest, LaTranscripcionEnviaLosCamposEnOrden)
{
    struct Caso {
        const char* modelo;
        const char* idioma;
        std::vector<std::string> campos;
    };
    const std::vector<Caso> casos = {
        {"gpt-transcribe", "es", {"model", "languages[]", "file"}},
        {"GPT-Transcribe-mini", "es", {"model", "languages[]", "file"}},
        {"whisper-1", "es", {"model", "language", "file"}},
        {"whisper-1", "  ", {"model", "file"}},
    };
    // The length is given because the data holds a zero byte: four letters, 0 and 1 make 6.
    // Without it QByteArray would stop at the zero and the upload would not be tested with binary
    // content.
    const QString wav = Archivo("Audio_U1_20261230_101500123.wav", QByteArray("RIFF\x00\x01", 6));
    for (const Caso& c : casos) {
        // The scripted text has blanks at both ends and the expected one has none, so the client
        // must trim it.
        Guion({{"POST /v1/audio/transcriptions", {R(200, {{"text", "  Hola arroba dos.  "}})}}});
        // The client is built with another model on purpose: the model part checked below must be
        // the argument of TranscribeAudio, with its letter case unchanged, and not the one from
        // the constructor.
        TOpenAIClient cliente(kClaveAPI, QStringLiteral("otro"));
        EXPECT_EQ(cliente.TranscribeAudio(wav, QString::fromUtf8(c.modelo), QString::fromUtf8(c.idioma)),
                  QStringLiteral("Hola arroba dos."));
        const auto r = Registro();
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0]["authorization"], "Bearer " + kClaveAPI.toStdString());
        std::vector<std::string> campos;
        for (const Json& p : r[0]["parts"])
            campos.push_back(p["name"]);
        EXPECT_EQ(campos, c.campos) << c.modelo;
        const Json& partes = r[0]["parts"];
        EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(partes[0]["data_b64"])), c.modelo);
        // With a blank language there are only two parts and the second is the file, so the
        // language is compared only when there are three.
        if (c.campos.size() == 3)
            EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(partes[1]["data_b64"])), "es");
        const Json& archivo = partes[partes.size() - 1];
        EXPECT_EQ(archivo["filename"], "Audio_U1_20261230_101500123.wav");
        EXPECT_EQ(archivo["content_type"], "application/octet-stream");
        EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(archivo["data_b64"])), QByteArray("RIFF\x00\x01", 6));
    }
}

// One client goes through all the failures in turn, so an error must not leave it unusable. A
// non-200 status is reported with its code and body, and a body that is not JSON has its own
// message. A JSON object without "text" is no error: it gives an empty transcription.
TEST_F(OpenAIClientTest, LaTranscripcionFallidaLoDice)
{
    const QString wav = Archivo("a.wav", "RIFF");
    TOpenAIClient cliente(kClaveAPI, QStringLiteral("m"));
    const auto transcribir = [&] { cliente.TranscribeAudio(wav, QStringLiteral("gpt-transcribe"), QStringLiteral("es")); };
    Guion({{"POST /v1/audio/transcriptions", {Crudo(500, "caído")}}});
    EXPECT_EQ(Mensaje(transcribir), QStringLiteral("Error transcribiendo audio (500): caído"));
    Guion({{"POST /v1/audio/transcriptions", {Crudo(200, "texto plano")}}});
    EXPECT_EQ(Mensaje(transcribir), QStringLiteral("Respuesta JSON no válida en la transcripción de audio."));
    Guion({{"POST /v1/audio/transcriptions", {R(200, Json::object())}}});
    EXPECT_EQ(cliente.TranscribeAudio(wav, QStringLiteral("gpt-transcribe"), QStringLiteral("es")), QString());
    const QString falta = QStringLiteral("no-hay.wav");
    EXPECT_EQ(Mensaje([&] { cliente.TranscribeAudio(falta, QStringLiteral("gpt-transcribe"), QStringLiteral("es")); }),
              QStringLiteral("No se encuentra el archivo de audio: no-hay.wav"));
}

// ---- Questions

TEST_F(OpenAIClientTest, LaPreguntaEnviaElCuerpoYEncadenaLaConversacion)
{
    // Two replies for the same path, served one after the other. The first has a refusal between
    // two texts: the refusal is skipped and the texts are joined with CR LF, giving "Hola\r\naño".
    Guion({{"POST /v1/responses",
            {R(200, Respuesta("resp_1", {Texto("Hola"), Json{{"type", "refusal"}}, Texto("año")})),
             R(200, Respuesta("resp_2", {Texto("Otra")}))}}});
    TOpenAIClient cliente(kClaveAPI, QStringLiteral("gpt-6-luna"));
    QString conversacion;
    EXPECT_EQ(cliente.AskAI(QStringLiteral("¿Ventas del año?"), conversacion, {}),
              QStringLiteral("Hola\r\naño"));
    EXPECT_EQ(conversacion, QStringLiteral("resp_1"));
    EXPECT_EQ(cliente.LastInputTokens(), 11);
    EXPECT_EQ(cliente.LastOutputTokens(), 22);
    // The conversation variable is both input and output: it now holds resp_1, which must go out
    // as previous_response_id, and comes back as resp_2. The option "x" is not a known one and
    // leaves the answer as it is.
    EXPECT_EQ(cliente.AskAI(QStringLiteral("¿Y el anterior?"), conversacion, QStringLiteral("x")),
              QStringLiteral("Otra"));
    EXPECT_EQ(conversacion, QStringLiteral("resp_2"));

    const auto r = Registro();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0]["authorization"], "Bearer " + kClaveAPI.toStdString());
    EXPECT_EQ(r[0]["content_type"], "application/json");
    const Json& primero = r[0]["json"];
    // With an empty conversation id the previous_response_id field is left out instead of being
    // sent blank, and without a store there is no tools field.
    EXPECT_EQ(Claves(primero), (std::vector<std::string>{"model", "instructions", "input"}));
    EXPECT_EQ(primero["model"], "gpt-6-luna");
    EXPECT_EQ(primero["instructions"], "");
    const Json esperado = Json::array(
        {Json{{"role", "user"},
              {"content", Json::array({Json{{"type", "input_text"},
                                            {"text", (kPrefijoPregunta + "¿Ventas del año?").toStdString()}}})}}});
    EXPECT_EQ(primero["input"], esperado);
    // Everything outside printable ASCII travels as \u sequences.
    const QByteArray crudo = QByteArray::fromBase64(QByteArray::fromStdString(r[0]["body_b64"]));
    EXPECT_TRUE(crudo.contains("\\u00bfVentas del a\\u00f1o?")) << crudo.toStdString();
    // The range also rules out control characters, so the body must be compact JSON with no line
    // breaks or tabs. Bytes of 128 or more fail whether char is signed or not: they are negative
    // in one case and above 126 in the other.
    for (const char c : crudo)
        EXPECT_TRUE(c >= 32 && c < 127) << int(c);
    EXPECT_EQ(Claves(r[1]["json"]),
              (std::vector<std::string>{"model", "instructions", "previous_response_id", "input"}));
    EXPECT_EQ(r[1]["json"]["previous_response_id"], "resp_1");
}

TEST_F(OpenAIClientTest, ConAlmacenYArchivosDirectosEnviaLaHerramientaYLosArchivos)
{
    Guion({{"POST /v1/responses", {R(200, Respuesta("resp_9", {Texto("Sí")}))}}});
    // The file begins with a UTF-8 byte order mark and ends in a line feed. The instructions must
    // arrive without the mark but with the line feed, so only the mark is removed and the text is
    // not trimmed.
    const QString instrucciones = Archivo("AskAIPrompt.md", "\xEF\xBB\xBFS\xC3\xA9 breve.\n");
    TOpenAIClient cliente(kClaveAPI, QStringLiteral("gpt-6-sol"));
    cliente.LoadInstructions(instrucciones);
    cliente.SeedCoreVectorStore(QString(), QStringLiteral("vs_1"), {});
    // Four calls leave two files. The ids are trimmed, so " file-a " and "file-a" are the same one
    // and the repeat is ignored, as is the blank id. The order of first appearance is kept, which
    // gives three content items: the question, file-a and file-b.
    cliente.AddDirectInputFile(QStringLiteral(" file-a "));
    cliente.AddDirectInputFile(QStringLiteral("file-b"));
    cliente.AddDirectInputFile(QStringLiteral("file-a"));
    cliente.AddDirectInputFile(QStringLiteral("  "));
    QString conversacion = QStringLiteral("resp_8");
    EXPECT_EQ(cliente.AskAI(QStringLiteral("q"), conversacion, {}), QStringLiteral("Sí"));
    // Copied by value because Registro returns a temporary vector; a reference into it would
    // dangle after this statement.
    const Json cuerpo = Registro().at(0)["json"];
    EXPECT_EQ(Claves(cuerpo), (std::vector<std::string>{"model", "instructions", "previous_response_id",
                                                       "tools", "input"}));
    EXPECT_EQ(cuerpo["instructions"], "Sé breve.\n");
    EXPECT_EQ(cuerpo["tools"], Json::parse(R"([{"type":"file_search","vector_store_ids":["vs_1"]}])"));
    const Json contenido = cuerpo["input"][0]["content"];
    ASSERT_EQ(contenido.size(), 3u);
    EXPECT_EQ(contenido[1], Json::parse(R"({"type":"input_file","file_id":"file-a"})"));
    EXPECT_EQ(contenido[2], Json::parse(R"({"type":"input_file","file_id":"file-b"})"));
    EXPECT_EQ(Mensaje([&] { cliente.LoadInstructions(archivos.File("no.md")); }),
              QStringLiteral("No se encuentra el archivo: ") + archivos.File("no.md"));
}

// Each case gives the options, the model's answer, the prefix that must be sent and the text AskAI
// must return.
TEST_F(OpenAIClientTest, LasOpcionesEligenElPrefijoYElBloqueSQL)
{
    struct Caso {
        const char* opciones;
        std::string respuesta;
        QString prefijo, esperado;
    };
    const QString sql = QStringLiteral("SELECT 1");
    // Without options the answer is untouched, fences included. With GetTransactSQL the result is
    // the trimmed content of the first ```sql block, and later blocks are ignored. The tag is case
    // sensitive, so ```SQL gives an empty string, as do a missing fence and an unclosed one. An
    // answer that begins with "Error" passes through whole so the user can read it. FullAccess
    // changes the prefix, not the extraction.
    const std::vector<Caso> casos = {
        {"", "Texto ```sql x```", kPrefijoPregunta, QStringLiteral("Texto ```sql x```")},
        {"GetTransactSQL", "Error: no se puede", kPrefijoLectura, QStringLiteral("Error: no se puede")},
        {"GetTransactSQL", "Aquí:\n```sql\n  SELECT 1\n```\nfin ```sql otro```", kPrefijoLectura, sql},
        {"GetTransactSQL", "```SQL\nSELECT 1\n```", kPrefijoLectura, QString()},
        {"GetTransactSQL", "SELECT 1", kPrefijoLectura, QString()},
        {"GetTransactSQL", "```sql SELECT 1", kPrefijoLectura, QString()},
        {"ConsolaGetTransactSQL(FullAccess)", "```sql\nDELETE FROM T\n```", kPrefijoCompleto,
         QStringLiteral("DELETE FROM T")},
    };
    for (const Caso& c : casos) {
        Guion({{"POST /v1/responses", {R(200, Respuesta("r", {Texto(c.respuesta)}))}}});
        TOpenAIClient cliente(kClaveAPI, QStringLiteral("m"));
        QString conversacion;
        EXPECT_EQ(cliente.AskAI(QStringLiteral("¿Cuántos?"), conversacion, QString::fromLatin1(c.opciones)),
                  c.esperado)
            << c.respuesta;
        EXPECT_EQ(Registro().at(0)["json"]["input"][0]["content"][0]["text"],
                  (c.prefijo + QStringLiteral("¿Cuántos?")).toStdString());
    }
}

// The last field of each case says whether the conversation id changes. It does whenever the
// answer is a JSON object with an id, even if it has no usable output, and the token counts follow
// the same rule; the other failures leave the id at "previa" and the counts at 0.
TEST_F(OpenAIClientTest, LasRespuestasMalasYLosErroresSeInformanSinTocarLaConversacion)
{
    struct Caso {
        Json respuesta;
        QString mensaje;
        bool idPuesto;
    };
    // The third body is valid JSON but an array, and is reported just like text that is not JSON:
    // the client needs an object at the top level.
    const std::vector<Caso> casos = {
        {R(200, Respuesta("r1", {})), QStringLiteral("OpenAI no ha devuelto una respuesta de texto."), true},
        {Crudo(200, "<html>"), QStringLiteral("La respuesta de OpenAI no contiene JSON válido."), false},
        {R(200, Json::array({1})), QStringLiteral("La respuesta de OpenAI no contiene JSON válido."), false},
        {R(200, {{"id", "r2"}, {"usage", {{"input_tokens", 11}}}}),
         QStringLiteral("La respuesta no contiene el campo \"output\"."), true},
        {Crudo(500, "fallo interno ñ"), QStringLiteral("Error HTTP 500: fallo interno ñ"), false},
    };
    for (const Caso& c : casos) {
        Guion({{"POST /v1/responses", {c.respuesta}}});
        TOpenAIClient cliente(kClaveAPI, QStringLiteral("m"));
        QString conversacion = QStringLiteral("previa");
        // The answer is thrown so that the message is captured whether AskAI returns it or throws
        // it; the test does not tell the two apart.
        const QString mensaje = Mensaje([&] {
            throw EOpenAIClient(cliente.AskAI(QStringLiteral("q"), conversacion, {}));
        });
        EXPECT_EQ(mensaje, c.mensaje);
        EXPECT_FALSE(mensaje.contains(kClaveAPI));
        EXPECT_EQ(conversacion != QLatin1String("previa"), c.idPuesto) << mensaje.toStdString();
        EXPECT_EQ(cliente.LastInputTokens(), c.idPuesto ? 11 : 0);
    }
}

// A 404 whose message names the lost store makes the client create a new store, index its known
// files there and repeat the question. It does this once: when the second attempt also fails, that
// error is reported with its body and there is no third.
TEST_F(OpenAIClientTest, UnAlmacenPerdidoSeReconstruyeUnaVezYSeReintenta)
{
    const std::string error = R"({"error": {"message": "Vector store vs_viejo not found"}})";
    const Json perdido = Crudo(404, error);
    for (const bool segundaFalla : {false, true}) {
        Json g = {{"POST /v1/responses", {perdido, segundaFalla ? perdido : R(200, Respuesta("r", {Texto("ok")}))}},
                  {"POST /v1/vector_stores", {R(200, {{"id", "vs_nuevo"}})}}};
        Indexacion(g, "vs_nuevo", "file-1");
        Guion(g);
        // Puts the lost store in the cache file so that its removal can be seen at the end. It is
        // saved again on each turn of the loop, because the previous one removed it.
        TOpenAIClient::SaveVectorStoreCacheEntry(QStringLiteral("clave-core"), QStringLiteral("vs_viejo"),
                                                 {QStringLiteral("file-1")});
        TOpenAIClient cliente(kClaveAPI, QStringLiteral("m"));
        cliente.SeedCoreVectorStore(QStringLiteral("clave-core"), QStringLiteral("vs_viejo"),
                                    {QStringLiteral("file-1")});
        QString conversacion;
        const QString r = Mensaje([&] { throw EOpenAIClient(cliente.AskAI("q", conversacion, {})); });
        EXPECT_EQ(r, segundaFalla ? QStringLiteral("Error HTTP 404: ") +
                                        QString::fromStdString(error)
                                  : QStringLiteral("ok"));
        // The sequence is the same in both turns: question, new store, file added, state polled,
        // question again. A second rebuild would show up here as extra requests.
        EXPECT_EQ(Rutas(), (std::vector<std::string>{"POST /v1/responses", "POST /v1/vector_stores",
                                                     "POST /v1/vector_stores/vs_nuevo/files",
                                                     "GET /v1/vector_stores/vs_nuevo/files/file-1",
                                                     "POST /v1/responses"}));
        EXPECT_EQ(Registro().at(4)["json"]["tools"][0]["vector_store_ids"][0], "vs_nuevo");
        QString almacen;
        QStringList ids;
        // The stale entry has gone, and the new store's id has not been saved in its place, so a
        // later lookup with this key is a miss.
        EXPECT_FALSE(TOpenAIClient::LoadVectorStoreCacheEntry(QStringLiteral("clave-core"), almacen, ids));
    }
}

// ---- Files

TEST_F(OpenAIClientTest, LasSubidasVanPorContenidoYElFormularioSeLeeEnPython)
{
    // There are two replies for four cached uploads, and the test expects two requests: a is sent,
    // b is found in the cache for this client and again for the next one, and c is sent.
    Guion({{"POST /v1/files", {R(200, {{"id", "file-x"}}), R(200, {{"id", "file-y"}})}}});
    // Files a and b have the same bytes and extension under different names and folders, and c
    // differs only in its last byte. The key must therefore come from the content and not from the
    // path. The length of 12 covers nine letters, a line feed, the zero and the last byte.
    const QString a = Archivo("a.txt", QByteArray("contenido\n\x00\xff", 12));
    const QString b = Archivo("otra/carpeta/b.txt", QByteArray("contenido\n\x00\xff", 12));
    const QString c = Archivo("c.txt", QByteArray("contenido\n\x00\xfe", 12));
    TOpenAIClient cliente(kClaveAPI, QStringLiteral("m"));
    EXPECT_EQ(cliente.UploadFileCached(kClaveAPI, a), QStringLiteral("file-x"));
    EXPECT_EQ(cliente.UploadFileCached(kClaveAPI, b), QStringLiteral("file-x"));
    // The cache file serves a later client.
    TOpenAIClient otro(kClaveAPI, QStringLiteral("m"));
    EXPECT_EQ(otro.UploadFileCached(kClaveAPI, b), QStringLiteral("file-x"));
    EXPECT_EQ(otro.UploadFileCached(kClaveAPI, c), QStringLiteral("file-y"));

    const auto r = Registro();
    ASSERT_EQ(r.size(), 2u);
    const Json partes = r[0]["parts"];
    ASSERT_EQ(partes.size(), 2u);
    EXPECT_EQ(partes[0]["name"], "purpose");
    EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(partes[0]["data_b64"])), "user_data");
    EXPECT_EQ(partes[1]["name"], "file");
    EXPECT_EQ(partes[1]["filename"], "a.txt");
    EXPECT_EQ(partes[1]["content_type"], "text/plain");
    EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(partes[1]["data_b64"])),
              QByteArray("contenido\n\x00\xff", 12));
    EXPECT_EQ(Mensaje([&] { cliente.UploadFileCached(kClaveAPI, archivos.File("falta.pdf")); }),
              QStringLiteral("No se encuentra el archivo: ") + archivos.File("falta.pdf"));

    // UploadFile does not consult the cache: a is already stored there, yet both calls reach the
    // server and get its errors. The body "[]" parses, but it is not an object, so it counts as an
    // invalid answer.
    Guion({{"POST /v1/files", {Crudo(413, "demasiado"), Crudo(200, "[]")}}});
    EXPECT_EQ(Mensaje([&] { cliente.UploadFile(kClaveAPI, a); }),
              QStringLiteral("Error al subir archivo: 413 - demasiado"));
    EXPECT_EQ(Mensaje([&] { cliente.UploadFile(kClaveAPI, a); }), QStringLiteral("Respuesta JSON no válida"));
}

TEST_F(OpenAIClientTest, ClavesTiposYArchivosEnBase64)
{
    // The key is made of the extension in lower case and the SHA-256 of the content, here the
    // well-known digest of "abc". Folder and file name do not enter into it.
    const QString abc = Archivo("x/ABC.TXT", "abc");
    EXPECT_EQ(TOpenAIClient::GetFileCacheKey(abc),
              QStringLiteral("sha256|.txt|ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    // The result starts at "base64,", with neither the data: scheme nor a media type. Six bytes
    // give exactly eight characters, so there is no padding.
    EXPECT_EQ(TOpenAIClient::FileToDataURI(Archivo("h.bin", "hola\n\xff")), QStringLiteral("base64,aG9sYQr/"));
    EXPECT_EQ(Mensaje([] { TOpenAIClient::FileToDataURI(QStringLiteral("/no/existe.bin")); }),
              QStringLiteral("No se encuentra el archivo: /no/existe.bin"));
    // The extension is compared without regard to case and only the last one counts, so a.pdf.zip
    // is refused.
    const std::vector<std::pair<const char*, bool>> recuperables = {
        {"a.pdf", true}, {"a.TXT", true}, {"a.Md", true}, {"a.docx", true}, {"a.PPTX", true},
        {"a.xlsx", false}, {"a.csv", false}, {"a", false}, {"a.pdf.zip", false}};
    for (const auto& [nombre, si] : recuperables)
        EXPECT_EQ(TOpenAIClient::IsSupportedForRetrieval(nombre), si) << nombre;
    // Names without a known extension fall back to application/octet-stream. That includes .md,
    // although it is accepted for retrieval above.
    const std::vector<std::pair<const char*, const char*>> tipos = {
        {"l.XLSX", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
        {"l.xls", "application/vnd.ms-excel"}, {"l.pdf", "application/pdf"}, {"l.csv", "text/csv"},
        {"l.txt", "text/plain"},
        {"l.docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        {"l.md", "application/octet-stream"}, {"l", "application/octet-stream"}};
    for (const auto& [nombre, tipo] : tipos)
        EXPECT_EQ(TOpenAIClient::GetMimeType(nombre), QString::fromLatin1(tipo)) << nombre;
}

// ---- Vector stores and indexing

TEST_F(OpenAIClientTest, LaIndexacionEsperaAlEstadoFinal)
{
    // The last field is the number of state polls expected, apart from the two requests that
    // create the store and add the file.
    struct Caso {
        Json sondeos;
        QString mensaje;
        int peticiones;
    };
    const Json enCurso = R(200, {{"status", "in_progress"}});
    // Has no last_error message, so the whole body must appear in the error. It is kept as raw
    // text because dumping it again would change the spacing. The capitals also check that the
    // state is compared without regard to case, as "Completed" does in the first case.
    const std::string fallo = R"({"status": "FAILED", "detalle": 1})";
    const std::vector<Caso> casos = {
        {{enCurso, R(200, {{"status", "Completed"}})}, QStringLiteral("<sin error>"), 2},
        {{R(200, {{"status", "failed"}, {"last_error", {{"code", "x"}, {"message", "formato roto"}}}})},
         QStringLiteral("Falló la indexación del archivo en vector store: formato roto"), 1},
        {{Crudo(200, fallo)},
         QStringLiteral("Falló la indexación del archivo en vector store: ") + QString::fromStdString(fallo), 1},
        {{Crudo(503, "ocupado")}, QStringLiteral("Error consultando estado del archivo indexado (503): ocupado"), 1},
        {{Crudo(200, "nada")}, QStringLiteral("Respuesta JSON no válida al consultar indexación."), 1},
        {{enCurso}, QStringLiteral("Tiempo de espera agotado indexando archivo file-1 en vector store vs_1."), 120},
    };
    for (const Caso& c : casos) {
        Guion({{"POST /v1/vector_stores", {R(200, {{"id", "vs_1"}})}},
               {"POST /v1/vector_stores/vs_1/files", {R(200, Json::object())}},
               {"GET /v1/vector_stores/vs_1/files/file-1", c.sondeos}});
        // The counter belongs to the fixture and would otherwise carry over from one case to the
        // next.
        pausas = 0;
        TOpenAIClient cliente(kClaveAPI, QStringLiteral("m"));
        cliente.AddConversationFile(QStringLiteral("file-1"));
        EXPECT_EQ(Mensaje([&] { cliente.EnsureConversationVectorStore(); }), c.mensaje);
        const auto r = Registro();
        ASSERT_EQ(int(r.size()), 2 + c.peticiones) << c.mensaje.toStdString();
        EXPECT_EQ(r[0]["json"], Json::parse(R"({"name":"TelvanERP conversation store"})"));
        EXPECT_EQ(r[1]["json"], Json::parse(R"({"file_id":"file-1"})"));
        EXPECT_EQ(r[2]["content_type"], "application/json");
        // The store id is kept even when indexing fails, because the store itself was created.
        EXPECT_EQ(cliente.VectorStoreId(), QStringLiteral("vs_1"));
        // The polling gives up after 120 tries with pauses of 500 ms, 60000 ms in all. They are
        // only added up here, thanks to the replaced sleep function.
        if (c.peticiones == 120)
            EXPECT_EQ(pausas, 120 * 500);
    }
}

// ---- Core store cache and warm-up

TEST_F(OpenAIClientTest, LaClaveDelAlmacenCentralDependeDeLaCuentaYDelContenido)
{
    // Both lists hold the same two contents, but in reverse order and under other names, and must
    // give the same key. A different API key must give another, so two accounts do not share a
    // store.
    const QStringList uno = {Archivo("Database.txt", "tablas"), Archivo("Forgkeys.txt", "claves")};
    const QStringList otros = {Archivo("otra/b.txt", "claves"), Archivo("otra/a.txt", "tablas")};
    const QString k = TOpenAIClient::GetCoreCacheKey(kClaveAPI, uno);
    EXPECT_EQ(k.size(), 64);
    EXPECT_EQ(TOpenAIClient::GetCoreCacheKey(kClaveAPI, otros), k);
    EXPECT_NE(TOpenAIClient::GetCoreCacheKey(QStringLiteral("sk-otra"), uno), k);
    // The new text is as long as the old one and the path is the same, so the key changes only if
    // the bytes themselves are read.
    Archivo("Forgkeys.txt", "claveZ");
    EXPECT_NE(TOpenAIClient::GetCoreCacheKey(kClaveAPI, uno), k);
}

TEST_F(OpenAIClientTest, ElCalentamientoUsaElAlmacenVivoYReconstruyeElPerdido)
{
    const QStringList centrales = {Archivo("Database.txt", "t"), Archivo("Forgkeys.txt", "f"),
                                   Archivo("DBFuncs.txt", "d")};
    QString almacen, clave;
    QStringList ids;
    // A miss still fills in the key, and the next line needs it to save the entry under the name
    // the warm-up will look up.
    EXPECT_FALSE(TOpenAIClient::TryGetCoreVectorStore(kClaveAPI, centrales, almacen, ids, clave));
    TOpenAIClient::SaveVectorStoreCacheEntry(clave, QStringLiteral("vs_vivo"), {"f1", "f2", "f3"});

    // When the stored id still answers, a single GET is enough: nothing is uploaded, created or
    // indexed.
    Guion({{"GET /v1/vector_stores/vs_vivo", {R(200, {{"id", "vs_vivo"}})}}});
    TOpenAIClient::WarmUpCoreVectorStore(kClaveAPI, QStringLiteral("m"), centrales);
    EXPECT_EQ(Rutas(), (std::vector<std::string>{"GET /v1/vector_stores/vs_vivo"}));

    // Now the stored id answers 404. The first warm-up uploaded nothing, so the upload cache is
    // empty and all three files have to be sent.
    Json g = {{"GET /v1/vector_stores/vs_vivo", {Crudo(404, "gone")}},
              {"POST /v1/files", {R(200, {{"id", "f1"}}), R(200, {{"id", "f2"}}), R(200, {{"id", "f3"}})}},
              {"POST /v1/vector_stores", {R(200, {{"id", "vs_n"}})}}};
    for (const char* f : {"f1", "f2", "f3"})
        Indexacion(g, "vs_n", f);
    Guion(g);
    TOpenAIClient::WarmUpCoreVectorStore(kClaveAPI, QStringLiteral("m"), centrales);
    ASSERT_TRUE(TOpenAIClient::TryGetCoreVectorStore(kClaveAPI, centrales, almacen, ids, clave));
    EXPECT_EQ(almacen, QStringLiteral("vs_n"));
    EXPECT_EQ(ids, (QStringList{"f1", "f2", "f3"}));
    // One check of the old store, three uploads, one new store, and for each of the three files
    // one request to add it and one to poll its state.
    EXPECT_EQ(Registro().size(), 1u + 3 + 1 + 6);

    // A client adopts it and indexes nothing again.
    TOpenAIClient cliente(kClaveAPI, QStringLiteral("m"));
    // Seeding marks the files as already indexed in that store. With an empty script any request
    // would get a 404, so the empty log shows that EnsureConversationVectorStore had nothing to
    // do.
    cliente.SeedCoreVectorStore(clave, almacen, ids);
    Guion(Json::object());
    cliente.EnsureConversationVectorStore();
    EXPECT_TRUE(Registro().empty());
    EXPECT_EQ(cliente.ConversationFileIds(), ids);

    // Failures stay inside the warm-up: nothing scripted, everything answers 404.
    TOpenAIClient::ClearVectorStoreCacheFile();
    // The upload cache has to go as well, or the warm-up could reuse the ids of the files it sent
    // before.
    QFile::remove(TOpenAIClient::UploadCacheFile());
    TOpenAIClient::WarmUpCoreVectorStore(kClaveAPI, QStringLiteral("m"), centrales);
    TOpenAIClient::WarmUpCoreVectorStore(kClaveAPI, QStringLiteral("m"), {archivos.File("falta.txt")});
    TOpenAIClient::WarmUpCoreVectorStore(QStringLiteral("  "), QStringLiteral("m"), centrales);
    EXPECT_FALSE(TOpenAIClient::TryGetCoreVectorStore(kClaveAPI, centrales, almacen, ids, clave));
    // The lookup itself does throw for a missing file; it is the warm-up that keeps that error to
    // itself.
    EXPECT_EQ(Mensaje([&] { TOpenAIClient::TryGetCoreVectorStore(kClaveAPI, {archivos.File("falta.txt")}, almacen, ids, clave); }),
              QStringLiteral("No se encuentra el archivo: ") + archivos.File("falta.txt"));
}

TEST_F(OpenAIClientTest, UnArchivoDeCacheInvalidoSeSustituyeYUnaListaSeRechaza)
{
    // Writes without a byte order mark, so the reader must also accept files that lack it.
    const auto escribir = [](const QByteArray& datos) {
        QFile f(TOpenAIClient::VectorStoreCacheFile());
        f.open(QIODevice::WriteOnly);
        f.write(datos);
    };
    // Unreadable content counts as an empty cache: the load is a miss and the next save replaces
    // the whole file.
    escribir("{no es json");
    QString almacen;
    QStringList ids;
    EXPECT_FALSE(TOpenAIClient::LoadVectorStoreCacheEntry("k", almacen, ids));
    TOpenAIClient::SaveVectorStoreCacheEntry("k", "vs_ñ", {"a"});
    EXPECT_EQ(LeerCacheAlmacenes(), QByteArray("\xEF\xBB\xBF{\"k\":{\"vectorStoreId\":\"vs_\\u00f1\",\"fileIds\":[\"a\"]}}"));
    TOpenAIClient::SaveVectorStoreCacheEntry("j", "vs_j", {});
    // Saving an existing key replaces its entry and does not merge it: the file id "a" disappears.
    // The entry is also written after "j", although "k" was saved first.
    TOpenAIClient::SaveVectorStoreCacheEntry("k", "vs_k", {"b", "c"});
    EXPECT_EQ(LeerCacheAlmacenes(),
              QByteArray("\xEF\xBB\xBF{\"j\":{\"vectorStoreId\":\"vs_j\",\"fileIds\":[]},"
                         "\"k\":{\"vectorStoreId\":\"vs_k\",\"fileIds\":[\"b\",\"c\"]}}"));
    // An entry with an empty store id is a miss, while one that lacks fileIds is a hit with an
    // empty list.
    escribir("{\"k\":{\"vectorStoreId\":\"\"},\"m\":{\"vectorStoreId\":\"vs_m\"}}");
    EXPECT_FALSE(TOpenAIClient::LoadVectorStoreCacheEntry("k", almacen, ids));
    EXPECT_TRUE(TOpenAIClient::LoadVectorStoreCacheEntry("m", almacen, ids));
    EXPECT_TRUE(ids.isEmpty());

    // Valid JSON of the wrong shape is treated differently from unreadable text: load and save
    // both throw the same message, and the save leaves the file as it was. The warm-up on the last
    // line must swallow that error, since an exception escaping from it would fail the test.
    escribir("[1, 2]");
    const QString tipo = Mensaje([&] { TOpenAIClient::LoadVectorStoreCacheEntry("k", almacen, ids); });
    EXPECT_TRUE(tipo.startsWith(QStringLiteral("Conversión de tipo no válida"))) << tipo.toStdString();
    EXPECT_EQ(Mensaje([] { TOpenAIClient::SaveVectorStoreCacheEntry("k", "v", {}); }), tipo);
    EXPECT_EQ(LeerCacheAlmacenes(), QByteArray("[1, 2]"));
    TOpenAIClient::WarmUpCoreVectorStore(kClaveAPI, "m", {Archivo("Database.txt", "t")});
}

TEST_F(OpenAIClientTest, DosHilosGuardandoALaVezDejanArchivosValidosConTodo)
{
    Guion({{"POST /v1/files", {R(200, {{"id", "file-comun"}})}}});
    // Each save reads the whole cache file, changes it and writes it back. If two threads did that
    // without excluding each other, one would overwrite the other's entries and the final count
    // would fall below 2 x 15 = 30.
    constexpr int kVeces = 15;
    const auto almacenes = [](const QString& prefijo) {
        for (int i = 0; i < kVeces; ++i)
            TOpenAIClient::SaveVectorStoreCacheEntry(prefijo + QString::number(i), "vs", {"f"});
    };
    const QString a = Archivo("a.txt", "a"), b = Archivo("b.txt", "b");
    // Each thread uses a client of its own, so what they share is the cache file and the static
    // state. Both uploads get the same id, so it does not matter which arrives first; the entries
    // still differ because the key comes from the content.
    const auto subida = [](const QString& archivo) {
        TOpenAIClient cliente(kClaveAPI, "m");
        cliente.UploadFileCached(kClaveAPI, archivo);
    };
    QThread* uno = QThread::create([&] { almacenes("uno"); subida(a); });
    QThread* dos = QThread::create([&] { almacenes("dos"); subida(b); });
    uno->start();
    dos->start();
    // The threads use locals of this test by reference, and a QThread must not be deleted while it
    // runs, so both have to finish first.
    ASSERT_TRUE(uno->wait(20000));
    ASSERT_TRUE(dos->wait(20000));
    delete uno;
    delete dos;
    const Json j = Json::parse(LeerCacheAlmacenes().mid(3).toStdString());
    EXPECT_EQ(j.size(), 2u * kVeces);
    QFile subidas(TOpenAIClient::UploadCacheFile());
    ASSERT_TRUE(subidas.open(QIODevice::ReadOnly));
    const Json s = Json::parse(subidas.readAll().mid(3).toStdString());
    EXPECT_EQ(s.size(), 2u);
    EXPECT_TRUE(s.contains(TOpenAIClient::GetFileCacheKey(a).toStdString()));
    EXPECT_TRUE(s.contains(TOpenAIClient::GetFileCacheKey(b).toStdString()));
}

// ---- Reset

TEST_F(OpenAIClientTest, ElBorradoDelContextoRecorreLasPaginasYVaciaLasCaches)
{
    Guion({{"POST /v1/files", {R(200, {{"id", "file-a"}})}}});
    TOpenAIClient cliente(kClaveAPI, "m");
    cliente.UploadFileCached(kClaveAPI, Archivo("a.txt", "a"));
    TOpenAIClient::SaveVectorStoreCacheEntry("k", "vs_1", {"file-a"});
    cliente.SeedCoreVectorStore("k", "vs_1", {"file-a"});

    // Only the listing of files is scripted. The store's own listing gets a 404, which does not
    // stop the reset, and the 500 that follows does.
    Guion({{"GET /v1/files?limit=100", {Crudo(500, "caído")}}});
    EXPECT_EQ(Mensaje([&] { cliente.ResetAllContext(); }),
              QStringLiteral("Error listando archivos del Storage de OpenAI (500): caído"));
    // A reset that fails leaves both caches in place. The new client below gets file-a from the
    // upload cache, as no upload is scripted and a real one would fail.
    EXPECT_TRUE(QFile::exists(TOpenAIClient::VectorStoreCacheFile()));
    EXPECT_EQ(TOpenAIClient(kClaveAPI, "m").UploadFileCached(kClaveAPI, archivos.File("a.txt")), QStringLiteral("file-a"));

    // In the store's listing file_id wins over id, id serves when file_id is missing, and an item
    // that is not an object, the 5, is skipped. A 404 on deletion is tolerated. The second page of
    // files is asked for after the last id, f2; it claims has_more but brings no id to continue
    // from, so the paging must stop there instead of repeating for ever.
    Guion({{"GET /v1/vector_stores/vs_1/files?limit=100",
            {R(200, {{"data", Json::array({Json{{"file_id", "file-a"}, {"id", "x"}}, Json{{"id", "file-b"}}, 5})}})}},
           {"DELETE /v1/vector_stores/vs_1/files/file-a", {R(200, Json::object())}},
           {"DELETE /v1/vector_stores/vs_1/files/file-b", {Crudo(404, "no")}},
           {"GET /v1/files?limit=100", {R(200, {{"data", Json::array({Json{{"id", "f1"}}, Json{{"id", "f2"}}})}, {"has_more", true}})}},
           {"GET /v1/files?limit=100&after=f2", {R(200, {{"data", Json::array({Json{{"object", "file"}}})}, {"has_more", true}})}},
           {"DELETE /v1/files/f1", {R(200, Json::object())}},
           {"DELETE /v1/files/f2", {Crudo(404, "ya no")}},
           {"DELETE /v1/vector_stores/vs_1", {R(200, Json::object())}}});
    cliente.ResetAllContext();
    // The order matters: the files are taken out of the store, then deleted from the storage page
    // by page, and the store goes last.
    EXPECT_EQ(Rutas(), (std::vector<std::string>{
                           "GET /v1/vector_stores/vs_1/files?limit=100", "DELETE /v1/vector_stores/vs_1/files/file-a",
                           "DELETE /v1/vector_stores/vs_1/files/file-b", "GET /v1/files?limit=100",
                           "DELETE /v1/files/f1", "DELETE /v1/files/f2", "GET /v1/files?limit=100&after=f2",
                           "DELETE /v1/vector_stores/vs_1"}));
    // The two caches are emptied in different ways: the store cache file is deleted, while the
    // upload cache stays as an empty object after its byte order mark.
    EXPECT_FALSE(QFile::exists(TOpenAIClient::VectorStoreCacheFile()));
    QFile subidas(TOpenAIClient::UploadCacheFile());
    ASSERT_TRUE(subidas.open(QIODevice::ReadOnly));
    EXPECT_EQ(subidas.readAll(), QByteArray("\xEF\xBB\xBF{}"));
    EXPECT_TRUE(cliente.VectorStoreId().isEmpty());
    EXPECT_TRUE(cliente.ConversationFileIds().isEmpty());
}

// ---- Transport and the secret

TEST_F(OpenAIClientTest, UnaPreguntaCanceladaTerminaEnseguida)
{
    // The reply is held back well beyond the time limit checked below, so the call can only end in
    // time through the cancellation.
    Guion({{"POST /v1/responses", {R(200, Respuesta("r", {Texto("tarde")}), 8)}}});
    TOpenAIClient cliente(kClaveAPI, "m");
    std::atomic<bool> cancelar{false};
    // The flag is atomic because the client reads it through this callback while another thread
    // sets it.
    cliente.Cancelado = [&] { return cancelar.load(); };
    QThread* parar = QThread::create([&] {
        QThread::msleep(300);
        cancelar = true;
    });
    QElapsedTimer reloj;
    reloj.start();
    parar->start();
    QString conversacion;
    const QString m = Mensaje([&] { cliente.AskAI("q", conversacion, {}); });
    // The flag is set after about 300 ms, which leaves the client roughly one second to notice it
    // and abandon the request.
    EXPECT_LT(reloj.elapsed(), 1300);
    EXPECT_NE(m, QStringLiteral("<sin error>"));
    EXPECT_FALSE(m.contains(kClaveAPI));
    parar->wait();
    delete parar;
}

TEST_F(OpenAIClientTest, SinLaAutoridadDePruebaOSinTLSNoHayPeticion)
{
    TOpenAIClient cliente(kClaveAPI, "m");
    QString conversacion;
    // Without the test authority the server's certificate cannot be verified, so the question must
    // fail during the TLS handshake, and the message must not show the key.
    TOpenAIClient::SetCAFile({});
    const QString tls = Mensaje([&] { cliente.AskAI("q", conversacion, {}); });
    EXPECT_NE(tls, QStringLiteral("<sin error>"));
    EXPECT_FALSE(tls.contains(kClaveAPI));
    // Put back so that the failures that follow can only come from the address.
    TOpenAIClient::SetCAFile(s_servicio->Autoridad());
    // Plain http is refused even for the real host name, and ftp even on the loopback address. The
    // message repeats the address exactly as it was set.
    for (const char* base : {"http://api.openai.com", "http://10.0.0.1:80", "ftp://127.0.0.1"}) {
        TOpenAIClient::SetBaseAddress(QString::fromLatin1(base));
        EXPECT_EQ(Mensaje([&] { cliente.AskAI("q", conversacion, {}); }),
                  QStringLiteral("Dirección del servicio de IA no admitida: ") + base);
    }
    // Registro goes through the server object and not through the client, so it still works with
    // the client pointing elsewhere. The empty log confirms that no question got as far as a
    // request.
    EXPECT_TRUE(Registro().empty());
}

} // namespace

namespace
{

// The description of the database the build writes for the model: definitions only.
TEST(ArchivosCentralesIA, DescribenTablasClavesYFuncionesDelServidor)
{
    // A file that cannot be opened gives an empty string, so the test fails on its contents
    // checks. The file is opened without text mode, which keeps the CR LF pairs that the checks
    // look for.
    const auto leer = [](const char* nombre) {
        QFile f(QStringLiteral(TARVELO_ARCHIVOS_IA_DIR "/") + QLatin1String(nombre));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    const QString tablas = leer("Database.txt");
    EXPECT_TRUE(tablas.contains(QStringLiteral("CREATE TABLE PARAGENE (")));
    EXPECT_TRUE(tablas.contains(QStringLiteral("  CfgIAG TEXT")));
    // The leading CR LF requires the entry to start a line, so a longer table name that merely
    // ends in the same letters does not match.
    EXPECT_TRUE(leer("Forgkeys.txt").contains(QStringLiteral("\r\nPARAGENE PRIMARY KEY (")));
    EXPECT_TRUE(leer("DBFuncs.txt").contains(QStringLiteral("FUNCTION fnTelvan_GetSerie (2 argumentos)\r\n")));
}

} // namespace
