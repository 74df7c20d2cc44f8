/*
 * Decides what becomes of each program message. Informar holds text back while a batch process is
 * silent and otherwise passes it to Mostrar, which translates it and then either collects it in
 * ListaMensajes or hands it to the current sink. The state sits in one shared TMensajeria, so a
 * grade or collecting switch set by one caller governs later messages until it is changed. Mostrar
 * does not look at the silent grade: a direct call reaches the sink even in a silent process.
 */
#include "platform/base/MessageSink.h"

#include <QCoreApplication>

QString THeadlessMessageSink::Show(const QString& kind, const QString& text,
                                   const QString& defaultAnswer, bool)
{
    m_shown.append({kind, text});
    // Only questions use up the script: with the script {"SI"}, an "I" followed by a "C" returns
    // empty text, then "SI".
    if (kind != QLatin1String("C") && kind != QLatin1String("P"))
        return {};
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    return defaultAnswer;
}

TMensajeria::TMensajeria()
{
    m_terminar = [] {
        if (QCoreApplication::instance())
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [] { QCoreApplication::exit(1); },
                Qt::QueuedConnection);
    };
}

TMensajeria& TMensajeria::Instance()
{
    static TMensajeria instance;
    static THeadlessMessageSink headless;
    // Tested on every call, so after SetSink(nullptr) the next Instance() brings the headless sink
    // back. Mostrar uses m_sink without a test and relies on this.
    if (!instance.m_sink)
        instance.m_sink = &headless;
    return instance;
}

void TMensajeria::InicializarListaMensajes(const QString& onOff)
{
    m_recopilando = onOff == QLatin1String("ON");
    ListaMensajes.clear();
}

void TMensajeria::SetGradoSilencioProceso(const QString& grado, const QString&)
{
    GradoSilencioProceso = grado;
    MensajeProceso.clear();
}

QString TMensajeria::Mostrar(const QString& kind, const QString& rawText,
                             const QString& defaultAnswer, bool masked)
{
    const QString text = TraducirTextoLibreria(rawText);
    const bool informativo =
        kind == QLatin1String("I") || kind == QLatin1String("A") || kind == QLatin1String("E");
    // "C" and "P" go to the sink even while collecting, because the caller needs their answer.
    if (informativo && m_recopilando) {
        ListaMensajes += text + QStringLiteral("\r\n");
        return {};
    }
    const QString answer = m_sink->Show(kind, text, defaultAnswer, masked);
    if (kind == QLatin1String("E"))
        SolicitarTerminacion();
    return answer;
}

void TMensajeria::Informar(const QString& kind, const QString& text)
{
    // Text held back here is kept untranslated, and an "E" does not request termination, since
    // Mostrar is not reached.
    if (EsSilencioso()) {
        MensajeProceso += QStringLiteral("\r\n") + text;
        return;
    }
    Mostrar(kind, text, QStringLiteral("NO"));
}

void TMensajeria::SolicitarTerminacion()
{
    if (m_terminar)
        m_terminar();
}

QString TraducirTextoLibreria(const QString& texto)
{
    if (!texto.contains(QLatin1String("TRADUCIR:")))
        return texto;
    QString t = texto.mid(10);
    const auto cambiar = [&t](const char* de, const QString& a) {
        t.replace(QLatin1String(de), a);
    };
    if (t.contains(QLatin1String("Index is out of date")))
        cambiar("Index is out of date", QStringLiteral("El índice no está actualizado."));
    if (t.contains(QLatin1String("At beginning of table")))
        cambiar("At beginning of table", QStringLiteral("Al principio de la tabla."));
    // "TRADUCIR: Field X not found" becomes "El campo X no está definido.": only the fixed words
    // change and the field name stays.
    if (t.contains(QLatin1String("Field")) && t.contains(QLatin1String("not found"))) {
        cambiar("Field", QStringLiteral("El campo"));
        cambiar("not found", QStringLiteral("no está definido."));
    }
    if (t.contains(QLatin1String("Field")) &&
        t.contains(QLatin1String("is not of the expected type"))) {
        cambiar("Field", QStringLiteral("El campo"));
        cambiar("is not of the expected type", QStringLiteral("no es del tipo adecuado."));
    }
    if (t.contains(QLatin1String(
            "An error occurred while attempting to initialize the Borland Database Engine")))
        t = QStringLiteral("Se ha producido un error al inicializar el .");
    if (t.contains(QLatin1String("Some internal limit")))
        t = QStringLiteral("¡Se ha producido un error de límite interno!. Cierre alguna "
                           "aplicación e inténtelo de nuevo.");
    return t;
}
