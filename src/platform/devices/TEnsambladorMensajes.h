#pragma once
// Assembles framed messages from the bytes a serial line delivers, one byte at a time: a start
// byte opens a message (and restarts one already open), the end byte closes its body, and a
// fixed number of trailing bytes (a check byte, for instance) still belongs to it, whatever
// their value. Bytes outside a message are dropped. It keeps no line of its own: bytes in,
// messages out.

#include <QByteArray>

class TEnsambladorMensajes
{
public:
    enum eMsgState { msNone, msStarted, msEnded, msDone };

    char MessageStartChar = 2;
    char MessageEndChar = 3;
    int MessageAppendCount = 0;

    // Feeds one byte; true when it completed a message, which Mensaje() then holds.
    bool Alimentar(char Byte);
    // The message being assembled, or the last one completed until the next start byte.
    const QByteArray& Mensaje() const { return m_mensaje; }
    eMsgState Estado() const { return m_estado; }
    void Reiniciar();

private:
    eMsgState m_estado = msNone;
    int m_restantes = 0;
    QByteArray m_mensaje;
};
