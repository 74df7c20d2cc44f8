// A question's flows against a scripted model, the generated statements run on the company
// database (SQLite and PostgreSQL) through the assistant's read-only statement step on a
// connection of its own, made on the worker thread.
#include "ConsultasFixture.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/ServidoresPrueba.h"

#include "tools/assistant/ClienteOpenAIIA.h"

#include "tools/assistant/ConversacionIA.h"
#include "tools/assistant/EjecutorSentenciasIA.h"
#include "tools/assistant/PreguntaIA.h"
#include "tools/assistant/SentenciasIA.h"
#include "tools/assistant/TrabajadorPreguntaIA.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>
#include <thread>

namespace
{

// Answers in turn what it was given, and records what it was asked.
class TModeloGuionado : public IClienteIA
{
public:
    // What one call received. The conversation id is the one passed in, copied before AskAI
    // replaces it.
    struct TPregunta
    {
        QString texto, conversacion, opciones;
    };
    QStringList respuestas;
    QList<TPregunta> preguntas;
    // Zero-based index of the call that throws. At -1 none does, since the index is at least 0
    // once the question is recorded.
    int falloEn = -1;

    QString AskAI(const QString& Pregunta, QString& ConversationId, const QString& Opciones) override
    {
        // Recorded before the failure check, so a call that throws still appears in the list and
        // uses up its place in the script.
        preguntas.append({Pregunta, ConversationId, Opciones});
        if (preguntas.size() - 1 == falloEn)
            throw std::runtime_error("Error HTTP 500: fallo");
        // Numbered by calls made: the first gives "resp-1", the second "resp-2". A call that
        // throws never gets here and leaves the caller's id as it was.
        ConversationId = "resp-" + QString::number(preguntas.size());
        // Past the end of the script value() gives an empty string, so one call too many shows up
        // as an empty answer and not as a crash.
        return respuestas.value(preguntas.size() - 1);
    }
    // Fixed counts for each call, so a question's totals tell how many calls were counted: two
    // give 20 input and 6 output tokens.
    qint64 LastInputTokens() const override { return 10; }
    qint64 LastOutputTokens() const override { return 3; }
};

class PreguntaAsistente : public ConsultasTest
{
protected:
    // The question asked as the send handler and the worker do, the statement step on a
    // thread of its own as the worker's.
    TRespuestaIA Preguntar(const QString& Pregunta, const QString& Origen, IClienteIA& Modelo,
                           const TLimitesLectura& Limites = LimitesAsistente({}))
    {
        peticion = PrepararPeticion(Pregunta, ++numero, Origen, estado.FLastResponseId, conjuntos);
        // A console request gets no token row. For the others the row is added first and its index
        // kept in the request, which is how the counts find their way back to it.
        if (!peticion.ExecuteParams.contains("Origen:GetTransactSQL")) {
            estado.FTokenUsage.append({1, Pregunta, 0, 0});
            peticion.LTokenUsageIndex = int(estado.FTokenUsage.size()) - 1;
        }
        // Written by the thread through a reference and read only after join(). The connection
        // parameters are likewise copied here, before the thread starts, so the thread does not
        // reach into Empresa().
        TRespuestaIA r;
        const TSqlConnectionParams parametros = Empresa().Params();
        std::thread trabajador([&] {
            // Created, opened and destroyed inside the thread's function, so the connection's
            // whole life stays on one thread.
            TEjecutorSentenciasIA ejecutor(Limites);
            const bool abierto = ejecutor.Open(parametros);
            TServiciosPeticionIA s;
            // Noted before it runs, so a statement the executor turns down is listed too. The list
            // grows over all the questions of a test. The check on the connection sits here
            // because some flows run no statement at all.
            s.EjecutarSentencia = [&](const QString& sql) {
                sentencias << sql;
                EXPECT_TRUE(abierto) << qPrintable(ejecutor.LastError());
                return ejecutor.Ejecutar(sql);
            };
            // Touches the fixture's data sets from the second thread, which needs no lock because
            // the test's thread is waiting in join().
            s.GuardarDataSet = [&](const QString& d, const QString& t) { return conjuntos.StoreDataSet(d, t); };
            // A constant tick makes the statement's marker predictable: the tests compare it with
            // MarcaSentencia(sql, 77).
            s.Ticks = [] { return qint64(77); };
            r = ExecuteRequest(peticion, Modelo, s);
        });
        // Must come before FinishRequest, which reads r and changes the conversation state on the
        // test's own thread.
        trabajador.join();
        fin = FinishRequest(peticion, r, estado);
        return r;
    }
    // Reads through Leer and not through the assistant's executor, so it shows what the database
    // holds once the statement is over.
    int Contar() { return Leer("SELECT COUNT(*) FROM FILTRO WHERE NombreTabla = 'Prueba'").toInt(); }

    // The data sets and the conversation last for a whole test, so later questions can name
    // earlier sets and follow the chain of ids. Googletest builds a new fixture for each test,
    // which starts them empty.
    TConjuntosDatosIA conjuntos;
    TEstadoConversacionIA estado;
    TPeticionIA peticion;
    TFinPeticionIA fin = TFinPeticionIA::Error;
    QStringList sentencias;
    int numero = 0;
};

TEST_P(PreguntaAsistente, GeneralDataSetsYConsola)
{
    Filas(3);
    TModeloGuionado modelo;
    // The line break inside the statement is deliberate: the statement that runs must have a
    // single space in its place. The second entry answers the call that carries the data.
    modelo.respuestas = {"SELECT Descripcion FROM FILTRO\r\nWHERE NombreTabla = 'Prueba' ORDER BY Descripcion",
                         "Hay tres filas."};
    TRespuestaIA r = Preguntar("¿Cuántas filas de 'Prueba'?", "Origen:General", modelo);
    ASSERT_EQ(modelo.preguntas.size(), 2);
    EXPECT_EQ(modelo.preguntas[0].opciones, "GetTransactSQL");
    EXPECT_EQ(modelo.preguntas[1].conversacion, "resp-1");
    EXPECT_EQ(sentencias, QStringList{"SELECT Descripcion FROM FILTRO WHERE NombreTabla = 'Prueba' ORDER BY Descripcion"});
    EXPECT_EQ(r.LDataSet, "Descripcion\r\nFila 0000\r\nFila 0001\r\nFila 0002");
    // The quotes around Prueba come back doubled, because the question is itself quoted inside
    // this text.
    EXPECT_EQ(modelo.preguntas[1].texto,
              "El resultado de la pregunta: '¿Cuántas filas de ''Prueba''?' es el siguiente dataset: " + r.LDataSet +
                  ". Muestra este resultado en el formato más adecuado posible.");
    EXPECT_EQ(r.DataSetInfo, "Id dataset: @1");
    EXPECT_EQ(r.SqlInfoMarker, MarcaSentencia(sentencias[0], 77));
    EXPECT_EQ(fin, TFinPeticionIA::Mostrar);
    EXPECT_EQ(estado.FLastResponseId, "resp-2");
    EXPECT_TRUE(estado.TheConversation.endsWith("Hay tres filas.\r\n\r\n<b>Id dataset: @1</b> " + r.SqlInfoMarker));
    // Both calls of the question add to the same row: 10 + 10 in and 3 + 3 out.
    EXPECT_EQ(estado.FTokenUsage[0].InputTokens, 20);
    EXPECT_EQ(estado.FTokenUsage[0].OutputTokens, 6);

    // A question naming the data set asks about it, without a statement.
    modelo.respuestas << "Por meses: ...";
    Preguntar("Ventas de @1 por mes", "Origen:General", modelo);
    ASSERT_EQ(modelo.preguntas.size(), 3);
    EXPECT_EQ(modelo.preguntas[2].opciones, "");
    EXPECT_EQ(modelo.preguntas[2].conversacion, "resp-2");
    EXPECT_TRUE(modelo.preguntas[2].texto.contains("@1 | ¿Cuántas filas de 'Prueba'?\r\nDescripcion\r\nFila 0000"));
    EXPECT_EQ(sentencias.size(), 1);

    // From the console: the statement comes back formatted, no token row.
    modelo.respuestas << "select a from t inner join u on t.x = u.x";
    const int filas = int(estado.FTokenUsage.size());
    Preguntar("Las filas", "Origen:GetTransactSQL(FullAccess)", modelo);
    EXPECT_EQ(modelo.preguntas[3].opciones, "GetTransactSQL(FullAccess)");
    EXPECT_EQ(fin, TFinPeticionIA::Cerrar);
    // Only the clause words after the select are rewritten: "from", "inner join" and "on" go to
    // upper case on lines of their own, while "select a" keeps its case.
    EXPECT_EQ(estado.Answer, "select a\r\nFROM t\r\nINNER JOIN u\r\n  ON t.x = u.x");
    EXPECT_EQ(estado.FTokenUsage.size(), filas);
    EXPECT_EQ(sentencias.size(), 1);
    // "@2" from the console is a data-set question, answered in the conversation.
    modelo.respuestas << "Nada que decir";
    // Only @1 has been stored by now, so @2 finds nothing and the model is told so.
    Preguntar("Resume @2", "Origen:GetTransactSQL", modelo);
    EXPECT_EQ(fin, TFinPeticionIA::Mostrar);
    EXPECT_TRUE(modelo.preguntas[4].texto.endsWith("No se han encontrado datasets para los identificadores indicados."));
    EXPECT_TRUE(estado.TheConversation.endsWith("Nada que decir"));
}

TEST_P(PreguntaAsistente, InformeRechazoYFallo)
{
    TModeloGuionado modelo;
    modelo.respuestas = {"Sin datos"};
    // In a report window nothing is kept.
    Preguntar("Compara @1", "Origen:TfGENEPREV", modelo);
    EXPECT_EQ(modelo.preguntas[0].texto,
              "En base a los conjuntos de datos que te proporciono a continuación, responde a esta pregunta: Compara "
              "@1. Estos son los conjuntos de datos: No se han encontrado datasets para los identificadores indicados.");
    // The model's refusal is the answer; nothing runs.
    modelo.respuestas << "Error: no puedo modificar datos.";
    TRespuestaIA r = Preguntar("Borra todo", "Origen:General", modelo);
    EXPECT_EQ(r.Respuesta, "Error: no puedo modificar datos.");
    // The list is never cleared, so this also proves that the report question above ran no
    // statement.
    EXPECT_TRUE(sentencias.isEmpty());
    EXPECT_EQ(estado.FLastResponseId, "resp-2");
    // A failed request keeps the chain where the last answer left it; its tokens stay counted.
    modelo.respuestas << "SELECT 1" << "";
    // Calls 0 and 1 served the two questions above. This question's first call is 2, which gives
    // the SELECT, and call 3, the one that would word the answer, fails. The empty string only
    // fills its place.
    modelo.falloEn = 3;
    r = Preguntar("¿Algo?", "Origen:General", modelo);
    EXPECT_EQ(fin, TFinPeticionIA::Error);
    EXPECT_EQ(r.ErrorMessage, "Error HTTP 500: fallo");
    // Call 2 had already returned "resp-3", but the state takes a new id only from a question that
    // finishes.
    EXPECT_EQ(estado.FLastResponseId, "resp-2");
    EXPECT_EQ(estado.FTokenUsage.last().InputTokens, 10);
    EXPECT_FALSE(estado.TheConversation.contains("¿Algo?"));
}

TEST_P(PreguntaAsistente, SentenciasQueCambianNoCambianNada)
{
    Filas(2);
    QStringList cambios = {"DELETE FROM FILTRO", "UPDATE FILTRO SET Descripcion = 'X'"};
    // PostgreSQL lets a DELETE hide inside a WITH whose outer statement is a SELECT, so looking at
    // the main verb is not enough. The other form opens with WITH and ends in a DELETE.
    if (Pg())
        cambios << "WITH b AS (DELETE FROM FILTRO RETURNING *) SELECT * FROM b";
    else
        cambios << "WITH b AS (SELECT 1) DELETE FROM FILTRO";
    for (const QString& sql : cambios) {
        TModeloGuionado modelo;
        modelo.respuestas = {sql};
        const TRespuestaIA r = Preguntar("Cambia", "Origen:General", modelo);
        // One call only: the error becomes the answer and is not sent back to the model.
        EXPECT_EQ(modelo.preguntas.size(), 1) << qPrintable(sql);
        EXPECT_TRUE(r.Respuesta.startsWith("Se ha producido un error al extraer los datos: Error. ")) << qPrintable(r.Respuesta);
        EXPECT_EQ(r.SqlInfoMarker, MarcaSentencia(sql, 77));
        EXPECT_TRUE(r.DataSetInfo.isEmpty());
        EXPECT_TRUE(estado.TheConversation.endsWith(MarcaSentenciaSola(r.SqlInfoMarker)));
        EXPECT_EQ(Contar(), 2) << qPrintable(sql);
        // The row count alone would miss the UPDATE, which changes rows without removing them.
        EXPECT_EQ(Leer("SELECT COUNT(*) FROM FILTRO WHERE Descripcion = 'X'").toInt(), 0);
    }
}

TEST_P(PreguntaAsistente, LimitesDeFilasYTiempo)
{
    Filas(100);
    TModeloGuionado modelo;
    // With at least 100 rows in the table the join yields at least 10,000, far over the limit of
    // 200.
    modelo.respuestas = {"SELECT a.Descripcion, b.Descripcion AS Otra FROM FILTRO a, FILTRO b", "Muchas"};
    TRespuestaIA r = Preguntar("Todas", "Origen:General", modelo);
    const QStringList lineas = r.LDataSet.split("\r\n");
    // The names, 200 rows and the note that there were more.
    ASSERT_EQ(lineas.size(), 202);
    EXPECT_EQ(lineas.last(), TEjecutorSentenciasIA::AvisoRecorte(200));
    EXPECT_TRUE(modelo.preguntas[1].texto.contains(TEjecutorSentenciasIA::AvisoRecorte(200)));

    TLimitesLectura corto = LimitesAsistente({});
    corto.milisegundos = 300;
    // Five copies of 100 rows make 10,000,000,000 combinations, so the count cannot finish within
    // 300 ms and the time limit has to stop it.
    modelo.respuestas << "SELECT COUNT(*) FROM FILTRO a, FILTRO b, FILTRO c, FILTRO d, FILTRO e";
    QElapsedTimer reloj;
    reloj.start();
    r = Preguntar("Lenta", "Origen:General", modelo, corto);
    // Looser than the 300 ms limit, to leave room for opening the connection and for the
    // cancellation itself.
    EXPECT_LT(reloj.elapsed(), 1500);
    EXPECT_TRUE(r.Respuesta.startsWith("Se ha producido un error al extraer los datos: Error")) << qPrintable(r.Respuesta);
}

TEST_P(PreguntaAsistente, LaSentenciaCorreEnSuPropiaConexion)
{
    if (!Pg())
        GTEST_SKIP() << "the server tells its sessions apart";
    TModeloGuionado modelo;
    modelo.respuestas = {"SELECT pg_backend_pid() AS Sesion", "Hecho"};
    const TRespuestaIA r = Preguntar("¿Qué sesión?", "Origen:General", modelo);
    const QString propia = Leer("SELECT pg_backend_pid()").toString();
    // PostgreSQL folds an unquoted alias to lower case, hence the two spellings.
    ASSERT_TRUE(r.LDataSet.startsWith("sesion\r\n") || r.LDataSet.startsWith("Sesion\r\n")) << qPrintable(r.LDataSet);
    EXPECT_NE(r.LDataSet.split("\r\n").value(1), propia);
}

// The worker answers on a thread of its own: the status texts and the completion arrive on the
// window's thread, the data set is kept there, the statement ran on the worker's connection.
TEST_P(PreguntaAsistente, ElTrabajadorRespondeEnSuHilo)
{
    Filas(2);
    TModeloGuionado modelo;
    modelo.respuestas = {"SELECT COUNT(*) AS Filas FROM FILTRO WHERE NombreTabla = 'Prueba'", "Dos"};
    TTrabajadorPreguntaIA trabajador(modelo, conjuntos, Empresa().Params(), LimitesAsistente({}));
    QStringList estados;
    // Connected without a receiver object, the lambda runs on whichever thread emits the signal.
    // The check therefore fails if the worker emits from its own thread.
    QObject::connect(&trabajador, &TTrabajadorPreguntaIA::Estado, [&](const QString& t) {
        EXPECT_EQ(QThread::currentThread(), qApp->thread());
        estados << t;
    });
    TRespuestaIA respuesta;
    QEventLoop bucle;
    QObject::connect(&trabajador, &TTrabajadorPreguntaIA::Terminada, [&](const TPeticionIA&, const TRespuestaIA& r) {
        EXPECT_EQ(QThread::currentThread(), qApp->thread());
        // The worker must already be free when it reports the end, so that a handler can start the
        // next question from here.
        EXPECT_FALSE(trabajador.Ocupado());
        respuesta = r;
        bucle.quit();
    });
    // Ends the wait if the completion never comes. The answer then stays empty and the checks
    // below fail, where the test would otherwise hang.
    QTimer::singleShot(20000, &bucle, &QEventLoop::quit);
    ASSERT_TRUE(trabajador.Iniciar(PrepararPeticion("¿Cuántas?", 1, "Origen:General", {}, conjuntos)));
    EXPECT_TRUE(trabajador.Ocupado());
    // A second request is refused while the first runs, and leaves no trace: further down there is
    // one data set and one run of status texts.
    EXPECT_FALSE(trabajador.Iniciar(PrepararPeticion("Otra", 2, "Origen:General", {}, conjuntos)));
    bucle.exec();
    EXPECT_EQ(respuesta.Respuesta, "Dos");
    EXPECT_EQ(respuesta.DataSetInfo, "Id dataset: @1");
    ASSERT_EQ(conjuntos.Lista().size(), 1);
    EXPECT_EQ(conjuntos.Lista()[0].DataSetText.split("\r\n").value(1), "2");
    EXPECT_EQ(estados, QStringList({"Construyendo sentencia Transact-SQL...", "Extrayendo datos...",
                                    "Conformando una respuesta..."}));
    // No fixed tick is supplied on this path, so only the start of the marker can be compared.
    EXPECT_TRUE(respuesta.SqlInfoMarker.startsWith("[[SQLTOGGLE|ai-sql-"));
}

// The general flow through the real API client against the loopback fake of the service.
class PreguntaAsistenteServicio : public PreguntaAsistente
{
protected:
    // One service is started for the whole suite and shared by its tests, each of which loads its
    // own script.
    static void SetUpTestSuite() { s_servicio = std::make_unique<TServicioOpenAIPrueba>(); }
    static void TearDownTestSuite() { s_servicio.reset(); }
    void SetUp() override
    {
        PreguntaAsistente::SetUp();
        // A skip or a failed assertion in the base SetUp only returns from that function, so it
        // has to be checked here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(s_servicio->Listo()) << "the fake service did not start";
        s_servicio->ApuntarCliente(cache.Path());
    }
    void TearDown() override
    {
        // Googletest calls TearDown even after a skipped SetUp, so this also runs when the client
        // was never pointed at the service. Undone in the reverse order of SetUp.
        TServicioOpenAIPrueba::SoltarCliente();
        PreguntaAsistente::TearDown();
    }
    // Builds one scripted reply: the HTTP status and a body with the text nested as output,
    // message content and output_text piece. Each reply reports 11 input and 22 output tokens.
    static QJsonObject Respuesta(const QString& Id, const QString& Texto)
    {
        const QJsonObject pieza{{"type", "output_text"}, {"text", Texto}};
        const QJsonObject mensaje{{"type", "message"}, {"content", QJsonArray{pieza}}};
        const QJsonObject cuerpo{{"id", Id},
                                 {"usage", QJsonObject{{"input_tokens", 11}, {"output_tokens", 22}}},
                                 {"output", QJsonArray{mensaje}}};
        return QJsonObject{{"status", 200}, {"body", cuerpo}};
    }

    TTempFolder cache;
    static inline std::unique_ptr<TServicioOpenAIPrueba> s_servicio;
};

TEST_P(PreguntaAsistenteServicio, FlujoGeneral)
{
    Filas(2);
    // The replies are served in order to successive posts. The first wraps its SELECT in prose and
    // a code fence, so the flow works only if the statement is taken out of them.
    const QJsonObject guion{{"POST /v1/responses",
                             QJsonArray{Respuesta("resp_1", "Esta es:\n```sql\nSELECT COUNT(*) AS Filas FROM FILTRO\nWHERE NombreTabla = 'Prueba'\n```"),
                                        Respuesta("resp_2", "Hay **2** filas.")}}};
    s_servicio->Guion(guion);
    TOpenAIClient cliente("sk-prueba", "gpt-prueba");
    TClienteOpenAIIA modelo(cliente);
    const TRespuestaIA r = Preguntar("¿Cuántas filas?", "Origen:General", modelo);
    ASSERT_TRUE(r.ErrorMessage.isEmpty()) << qPrintable(r.ErrorMessage);
    EXPECT_EQ(r.Respuesta, "Hay **2** filas.");
    EXPECT_EQ(r.LDataSet.split("\r\n").value(1), "2");
    EXPECT_EQ(r.DataSetInfo, "Id dataset: @1");
    EXPECT_EQ(estado.FLastResponseId, "resp_2");
    // 11 from each of the two replies, not the 22 output tokens of a single one.
    EXPECT_EQ(estado.FTokenUsage[0].InputTokens, 22);
    const QJsonArray peticiones = s_servicio->Peticiones();
    ASSERT_EQ(peticiones.size(), 2);
    const QJsonObject segunda = peticiones[1].toObject().value("json").toObject();
    // The second post must name the first reply's id, which is what links the data to the question
    // already asked.
    EXPECT_EQ(segunda.value("previous_response_id").toString(), "resp_1");
    EXPECT_TRUE(QJsonDocument(segunda).toJson().contains("es el siguiente dataset"));
}

INSTANTIATE_FOR_ENGINES(PreguntaAsistente);
// The derived fixture is a suite of its own: instantiating the base does not run its tests.
INSTANTIATE_FOR_ENGINES(PreguntaAsistenteServicio);

} // namespace
