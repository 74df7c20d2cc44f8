#pragma once
// One question to the assistant, from what the send button captures to what the completion
// shows. ExecuteRequest runs on the question's worker thread: it asks the model through the
// conversation's client and, in the general flow, runs the generated statement through the
// statement step, which reads the company database on a read-only connection of its own. The
// window only captures the request and shows the result.

#include <QList>
#include <QString>

#include <functional>

class TConjuntosDatosIA;

// The model, as the flows ask it: the conversation's client.
class IClienteIA
{
public:
    virtual ~IClienteIA() = default;
    // ConversationId chains to the previous answer and receives the new response id. Raises
    // on a failed request.
    virtual QString AskAI(const QString& Pregunta, QString& ConversationId, const QString& Opciones) = 0;
    virtual qint64 LastInputTokens() const = 0;
    virtual qint64 LastOutputTokens() const = 0;
};

// What the statement step answers: the result as the model reads it (empty: no rows), or the
// failure (the text begins "Error").
struct TResultadoSentenciaIA
{
    QString Texto;
    bool Error = false;
};

// What the send handler captures for the worker.
struct TPeticionIA
{
    QString Prompt;
    QString OriginalPrompt;
    QString LQuestionMarkdown;
    QString ExecuteParams;
    QString LPreviousResponseId;
    int LTokenUsageIndex = -1;
};

// What the worker hands to the completion.
struct TRespuestaIA
{
    QString Respuesta;
    QString RespuestaSQL;
    QString LDataSet;
    QString DataSetInfo;
    QString SqlInfoMarker;
    QString LResponseId;
    QString ErrorMessage;
    qint64 LInputTokens = 0;
    qint64 LOutputTokens = 0;
};

struct TServiciosPeticionIA
{
    // Runs a generated statement (on the worker, read-only).
    std::function<TResultadoSentenciaIA(const QString& Sentencia)> EjecutarSentencia;
    // Keeps a data set and answers its id ("@n").
    std::function<QString(const QString& Descripcion, const QString& Texto)> GuardarDataSet;
    // A status text for the window's bar (handed to the main thread).
    std::function<void(const QString&)> Estado;
    // The tick count the statement's marker is named by.
    std::function<qint64()> Ticks;
};

// The request for a typed question: its flow (a named data set makes it a data-set question),
// its heading and, for a data-set question, the text with the data sets it names.
TPeticionIA PrepararPeticion(const QString& Pregunta, int NumeroPregunta, const QString& Params,
                             const QString& PreviousResponseId, const TConjuntosDatosIA& Conjuntos);

// The status shown while a request of that flow starts.
QString EstadoInicial(const QString& ExecuteParams);

// The worker's procedure: the four flows. Every error is caught into ErrorMessage; the tokens
// of the requests already made stay counted.
TRespuestaIA ExecuteRequest(const TPeticionIA& Peticion, IClienteIA& Cliente, const TServiciosPeticionIA& Servicios);

// What one question cost, in sending order.
struct TTokenUsage
{
    int ConversationId = 0;
    QString Question;
    qint64 InputTokens = 0;
    qint64 OutputTokens = 0;
};

// What the window keeps of its conversation between questions.
struct TEstadoConversacionIA
{
    QString TheConversation;
    QString FLastResponseId;
    QString Answer;
    QList<TTokenUsage> FTokenUsage;
};

enum class TFinPeticionIA
{
    Error,   // ErrorMessage to show; the conversation and the chain as they were
    Cerrar,  // a statement request: Answer holds the formatted statement, the window closes
    Mostrar, // the exchange appended to the conversation, to be drawn
};

// The completion's effect on the conversation (main thread): the question's tokens recorded,
// then the error, the statement for the console, or the exchange appended.
TFinPeticionIA FinishRequest(const TPeticionIA& Peticion, const TRespuestaIA& Respuesta, TEstadoConversacionIA& Estado);
