#pragma once
// The conversation's API client as the question flows ask it.

#include "platform/net/OpenAIClient.h"
#include "tools/assistant/PreguntaIA.h"

class TClienteOpenAIIA : public IClienteIA
{
public:
    explicit TClienteOpenAIIA(TOpenAIClient& Cliente) : m_cliente(Cliente) {}
    QString AskAI(const QString& Pregunta, QString& ConversationId, const QString& Opciones) override
    {
        return m_cliente.AskAI(Pregunta, ConversationId, Opciones);
    }
    qint64 LastInputTokens() const override { return m_cliente.LastInputTokens(); }
    qint64 LastOutputTokens() const override { return m_cliente.LastOutputTokens(); }

private:
    TOpenAIClient& m_cliente;
};
