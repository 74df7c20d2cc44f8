#pragma once
// Every message the program shows passes through one sink, so that tests and batch runs answer
// them without a screen. Kinds: "I" information, "A" warning, "E" error (the program ends after
// it), "C" confirmation (answer "SI" or "NO"), "P" prompt (answer is the typed text).

#include <QString>
#include <QStringList>
#include <functional>

class TMessageSink {
public:
    virtual ~TMessageSink() = default;
    // Shows one message and returns the answer. `defaultAnswer` is the pre-selected button of a
    // confirmation ("SI"/"NO") or the pre-filled text of a prompt; `masked` hides a prompt's text.
    virtual QString Show(const QString& kind, const QString& text, const QString& defaultAnswer,
                         bool masked) = 0;
};

// Sink for tests and runs without a screen: records every message and answers from a script.
// Confirmations and prompts with no scripted answer get their default.
class THeadlessMessageSink : public TMessageSink {
public:
    struct Entry {
        QString kind;
        QString text;
    };
    QString Show(const QString& kind, const QString& text, const QString& defaultAnswer,
                 bool masked) override;
    void Script(const QStringList& answers) { m_answers = answers; }
    const QList<Entry>& Shown() const { return m_shown; }
    void Clear() { m_shown.clear(); }

private:
    QStringList m_answers;
    QList<Entry> m_shown;
};

// The program-wide message state: the sink in use, the silent grade of batch processes, the
// text collected while silent, the collecting mode of multiple deletion, and what happens
// after an "E" message.
class TMensajeria {
public:
    static TMensajeria& Instance();

    void SetSink(TMessageSink* sink) { m_sink = sink; }
    TMessageSink* Sink() const { return m_sink; }

    // "Silenciosa" while a batch process runs silent; anything else shows messages.
    QString GradoSilencioProceso;
    // Texts of "I", "A" and "E" messages held back while silent, each after CR LF.
    QString MensajeProceso;

    bool EsSilencioso() const { return GradoSilencioProceso == QLatin1String("Silenciosa"); }
    // Sets the silent grade of the running process and empties MensajeProceso. `opciones` is
    // accepted for the callers' sake and not used.
    void SetGradoSilencioProceso(const QString& grado, const QString& opciones = {});

    // Collecting mode ("ON" .. "OFF"): "I", "A" and "E" messages are appended to
    // `ListaMensajes` instead of being shown (an "E" collected does not end the program).
    // Every switch, on or off, empties the list: the caller reads it before switching off.
    void InicializarListaMensajes(const QString& onOff);
    bool Recopilando() const { return m_recopilando; }
    QString ListaMensajes;

    // Shows (or collects) a message and returns the answer. An "E" message calls the
    // termination hook afterwards. A text carrying the "TRADUCIR:" marker is first put into
    // Spanish (TraducirTextoLibreria).
    QString Mostrar(const QString& kind, const QString& text, const QString& defaultAnswer = {},
                    bool masked = false);
    // Shows an information, warning or error ("I", "A", "E"), or, while the process is silent,
    // appends it to MensajeProceso after CR LF.
    void Informar(const QString& kind, const QString& text);

    // What an "E" message does after it has been shown: by default it queues the end of the
    // application, which closes once control returns to the event loop; tests replace it to
    // observe the request.
    void SetTerminationHook(std::function<void()> hook) { m_terminar = std::move(hook); }
    void SolicitarTerminacion();

private:
    TMensajeria();
    TMessageSink* m_sink = nullptr;
    bool m_recopilando = false;
    std::function<void()> m_terminar;
};

// Texts the exception translator leaves in English come marked "TRADUCIR: ": the first ten
// characters are dropped and the known library texts are put into Spanish. Other texts are
// returned unchanged.
QString TraducirTextoLibreria(const QString& texto);
