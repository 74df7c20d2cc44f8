// The serial line's message assembler over any bytes a device may send, with any framing: the
// first three bytes choose the start and end bytes and the trailing count. Every message given
// begins with the start byte, holds the end byte followed by exactly the trailing count of
// bytes, and came in that order from the input; a crash is a finding.
#include "platform/devices/TEnsambladorMensajes.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    TEnsambladorMensajes ens;
    ens.MessageStartChar = char(data[0]);
    ens.MessageEndChar = char(data[1]);
    ens.MessageAppendCount = data[2] % 8;
    const QByteArray entrada(reinterpret_cast<const char*>(data + 3), qsizetype(size - 3));
    qsizetype desde = 0;
    for (qsizetype i = 0; i < entrada.size(); ++i) {
        if (!ens.Alimentar(entrada[i]))
            continue;
        const QByteArray& m = ens.Mensaje();
        const qsizetype fin = m.size() - 1 - ens.MessageAppendCount;
        if (m.isEmpty() || m[0] != ens.MessageStartChar || fin < 1 || m[fin] != ens.MessageEndChar)
            std::abort();
        // The message is the input's bytes that end at this one.
        if (i + 1 - m.size() < desde || entrada.mid(i + 1 - m.size(), m.size()) != m)
            std::abort();
        desde = i + 1;
    }
    return 0;
}
