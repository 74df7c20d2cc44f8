#include "platform/base/MessageSink.h"

#include <QCoreApplication>

QString THeadlessMessageSink::Show(const QString& kind, const QString& text,
                                   const QString& defaultAnswer, bool)
{
    m_shown.append({kind, text});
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
            QCoreApplication::exit(1);
    };
}

TMensajeria& TMensajeria::Instance()
{
    static TMensajeria instance;
    static THeadlessMessageSink headless;
    if (!instance.m_sink)
        instance.m_sink = &headless;
    return instance;
}

void TMensajeria::InicializarListaMensajes(const QString& onOff)
{
    m_recopilando = onOff.compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0;
    if (m_recopilando)
        ListaMensajes.clear();
}

QString TMensajeria::Mostrar(const QString& kind, const QString& text, const QString& defaultAnswer,
                             bool masked)
{
    const bool informativo = kind == QLatin1String("I") || kind == QLatin1String("A")
                             || kind == QLatin1String("E");
    if (informativo && m_recopilando) {
        ListaMensajes += text + QStringLiteral("\r\n");
        return {};
    }
    const QString answer = m_sink->Show(kind, text, defaultAnswer, masked);
    if (kind == QLatin1String("E"))
        SolicitarTerminacion();
    return answer;
}

void TMensajeria::SolicitarTerminacion()
{
    if (m_terminar)
        m_terminar();
}
