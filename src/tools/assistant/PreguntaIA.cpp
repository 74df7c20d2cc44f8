/*
 * Takes one question through three stages that share no state except what they are handed.
 * PrepararPeticion fixes the text and the flow, ExecuteRequest asks the model and fills a
 * TRespuestaIA, and FinishRequest applies that answer to the conversation's state. The flow is
 * decided by looking for the "Origen:" marks inside ExecuteParams, so the same string steers all
 * three stages. Because ExecuteRequest gets no reference to the conversation state, a failed
 * question cannot leave it half changed.
 */
#include "tools/assistant/PreguntaIA.h"

#include "platform/base/SaltoLinea.h"
#include "tools/assistant/ConversacionIA.h"
#include "tools/assistant/SentenciasIA.h"

#include <exception>

namespace
{

const QString kDataSets = QStringLiteral("Origen:DataSets");
const QString kSentencia = QStringLiteral("Origen:GetTransactSQL");
const QString kGeneral = QStringLiteral("Origen:General");

// Each call to the model goes through here, so that the chain and the costs stay right.
// r.LResponseId is passed by reference: it goes in as the previous id and comes back as the new
// one, so a second call in the same flow continues from the first. Tokens are added, not assigned:
// calls of 100 and 250 input tokens leave 350.
QString Preguntar(IClienteIA& Cliente, const QString& Texto, const QString& Opciones, TRespuestaIA& r)
{
    const QString respuesta = Cliente.AskAI(Texto, r.LResponseId, Opciones);
    r.LInputTokens += Cliente.LastInputTokens();
    r.LOutputTokens += Cliente.LastOutputTokens();
    return respuesta;
}

// The general flow's statement step: run, mark and keep the result.
void PasoSentencia(const TPeticionIA& p, const TServiciosPeticionIA& s, TRespuestaIA& r)
{
    // Estado, Ticks and GuardarDataSet are optional and tested before use, while EjecutarSentencia
    // has to be set.
    if (s.Estado)
        s.Estado(QStringLiteral("Extrayendo datos..."));
    const TResultadoSentenciaIA resultado = s.EjecutarSentencia(r.RespuestaSQL);
    r.LDataSet = resultado.Texto;
    // The marker is made before the result is looked at, so an answer about a failure or about no
    // rows still carries the statement that led to it.
    r.SqlInfoMarker = MarcaSentencia(r.RespuestaSQL, s.Ticks ? s.Ticks() : 0);
    if (!r.LDataSet.isEmpty() && !resultado.Error && s.GuardarDataSet)
        r.DataSetInfo = QStringLiteral("Id dataset: ") + s.GuardarDataSet(p.OriginalPrompt, r.LDataSet);
}

void FlujoSentencia(const TPeticionIA& p, IClienteIA& c, const TServiciosPeticionIA& s, TRespuestaIA& r)
{
    if (s.Estado)
        s.Estado(QStringLiteral("Construyendo sentencia Transact-SQL..."));
    // The full-access text begins with the text in kSentencia, so a request of either kind passes
    // the kSentencia tests and only this line tells them apart.
    const QString opciones = p.ExecuteParams.contains(QLatin1String("Origen:GetTransactSQL(FullAccess)"))
                                 ? QStringLiteral("GetTransactSQL(FullAccess)")
                                 : QStringLiteral("GetTransactSQL");
    r.RespuestaSQL = Preguntar(c, p.Prompt, opciones, r);
    // The statement ends on one line without outer blanks: "SELECT *", a line break and "FROM t"
    // become "SELECT * FROM t". The "Error:" test below relies on this, since leading white space
    // would hide the prefix.
    r.RespuestaSQL = CleanSql(NormalizeLineBreaks(r.RespuestaSQL).replace(kCRLF, QStringLiteral(" ")));
    // A reply beginning "Error:" is the model's explanation and not a statement, so it becomes the
    // answer and is not run.
    if (r.RespuestaSQL.startsWith(QLatin1String("Error:"))) {
        r.Respuesta = r.RespuestaSQL;
        return;
    }
    if (r.RespuestaSQL.isEmpty())
        return;
    // Without the general mark the statement itself is the answer: nothing is run and the model is
    // not asked again.
    if (!p.ExecuteParams.contains(kGeneral)) {
        r.Respuesta = r.RespuestaSQL;
        return;
    }
    PasoSentencia(p, s, r);
    // No rows and a failed statement are answered with fixed texts. Only a usable data set costs a
    // second call to the model.
    if (r.LDataSet.isEmpty()) {
        r.Respuesta = QStringLiteral("No existen datos para su consulta. Pruebe a reformular la pregunta.");
    } else if (r.LDataSet.startsWith(QLatin1String("Error"))) {
        r.Respuesta = QStringLiteral("Se ha producido un error al extraer los datos: ") + r.LDataSet;
    } else {
        if (s.Estado)
            s.Estado(QStringLiteral("Conformando una respuesta..."));
        // The question is quoted between apostrophes in the next prompt, so its own are doubled:
        // "d'or" becomes "d''or". The copy is needed because replace changes the string it is
        // called on.
        const QString pregunta = QString(p.OriginalPrompt).replace(QLatin1Char('\''), QStringLiteral("''"));
        r.Respuesta = Preguntar(c,
                                QStringLiteral("El resultado de la pregunta: '") + pregunta +
                                    QStringLiteral("' es el siguiente dataset: ") + r.LDataSet +
                                    QStringLiteral(". Muestra este resultado en el formato más adecuado posible."),
                                {}, r);
    }
}

} // namespace

TPeticionIA PrepararPeticion(const QString& Pregunta, int NumeroPregunta, const QString& Params,
                             const QString& PreviousResponseId, const TConjuntosDatosIA& Conjuntos)
{
    TPeticionIA p;
    p.Prompt = p.OriginalPrompt = Pregunta;
    p.LQuestionMarkdown = CabeceraPregunta(NumeroPregunta, Pregunta);
    p.ExecuteParams = OrigenPregunta(Params, Pregunta);
    p.LPreviousResponseId = PreviousResponseId;
    // Only Prompt is rewritten. OriginalPrompt keeps the question as typed.
    if (p.ExecuteParams.contains(kDataSets)) {
        const QString conjuntos = Conjuntos.ResolveDataSets(Pregunta);
        p.Prompt = QStringLiteral("En base a los conjuntos de datos que te proporciono a continuación, responde a "
                                  "esta pregunta: ") +
                   Pregunta + QStringLiteral(". Estos son los conjuntos de datos: ") +
                   (conjuntos.isEmpty() ? QStringLiteral("No se han encontrado datasets para los identificadores indicados.")
                                        : conjuntos);
    }
    return p;
}

QString EstadoInicial(const QString& ExecuteParams)
{
    return ExecuteParams.contains(kSentencia) || ExecuteParams.contains(kGeneral)
               ? QStringLiteral("Construyendo expresión Transact-SQL...")
               : QStringLiteral("Pensando...");
}

TRespuestaIA ExecuteRequest(const TPeticionIA& Peticion, IClienteIA& Cliente, const TServiciosPeticionIA& Servicios)
{
    // Declared outside the try block, so that tokens counted by a first call survive when a later
    // step raises.
    TRespuestaIA r;
    r.LResponseId = Peticion.LPreviousResponseId;
    try {
        if (Peticion.ExecuteParams.contains(kDataSets))
            r.Respuesta = Preguntar(Cliente, Peticion.Prompt, {}, r);
        else if (Peticion.ExecuteParams.contains(kSentencia) || Peticion.ExecuteParams.contains(kGeneral))
            FlujoSentencia(Peticion, Cliente, Servicios, r);
        else
            r.Respuesta = Preguntar(Cliente, Peticion.Prompt, {}, r);
    } catch (const std::exception& e) {
        // FinishRequest recognises a failure by a non-empty ErrorMessage, so an exception without
        // text must still get one.
        r.ErrorMessage = QString::fromUtf8(e.what());
        if (r.ErrorMessage.isEmpty())
            r.ErrorMessage = QStringLiteral("Error desconocido.");
    }
    return r;
}

TFinPeticionIA FinishRequest(const TPeticionIA& Peticion, const TRespuestaIA& Respuesta, TEstadoConversacionIA& Estado)
{
    // The default index of -1, or one past the end of the list, records nothing. This comes before
    // the error test because a failed request may already have used tokens.
    if (Peticion.LTokenUsageIndex >= 0 && Peticion.LTokenUsageIndex < Estado.FTokenUsage.size()) {
        TTokenUsage& fila = Estado.FTokenUsage[Peticion.LTokenUsageIndex];
        fila.InputTokens = Respuesta.LInputTokens;
        fila.OutputTokens = Respuesta.LOutputTokens;
    }
    if (!Respuesta.ErrorMessage.isEmpty())
        return TFinPeticionIA::Error;
    // The chain moves on only after a success. After an error the next question continues from the
    // last good answer.
    Estado.FLastResponseId = Respuesta.LResponseId;
    if (Peticion.ExecuteParams.contains(kSentencia)) {
        Estado.Answer = FormatSql(Respuesta.Respuesta);
        return TFinPeticionIA::Cerrar;
    }
    Estado.TheConversation =
        AnadirIntercambio(Estado.TheConversation, Peticion.LQuestionMarkdown,
                          BloqueRespuesta(Respuesta.Respuesta, Respuesta.DataSetInfo, Respuesta.SqlInfoMarker));
    return TFinPeticionIA::Mostrar;
}
