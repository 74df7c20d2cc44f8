#include "platform/devices/TEnsambladorMensajes.h"

bool TEnsambladorMensajes::Alimentar(char Byte)
{
    // The order of the tests matters: trailing bytes are taken before a start or end byte is
    // looked for, so a check byte equal to either stays in the message.
    if (m_estado == msEnded) {
        m_mensaje.append(Byte);
        if (--m_restantes > 0)
            return false;
        m_estado = msDone;
        return true;
    }
    if (Byte == MessageStartChar) {
        m_estado = msStarted;
        m_mensaje = QByteArray(1, Byte);
        return false;
    }
    if (Byte == MessageEndChar) {
        if (m_estado != msStarted)
            return false;
        m_mensaje.append(Byte);
        if (MessageAppendCount <= 0) {
            m_estado = msDone;
            return true;
        }
        m_estado = msEnded;
        m_restantes = MessageAppendCount;
        return false;
    }
    if (m_estado == msStarted)
        m_mensaje.append(Byte);
    return false;
}

void TEnsambladorMensajes::Reiniciar()
{
    m_estado = msNone;
    m_restantes = 0;
    m_mensaje.clear();
}
