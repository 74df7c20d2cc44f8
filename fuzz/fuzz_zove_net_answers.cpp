// Answers of the Zove Net platform of any content, as its client reads them: the first two bytes
// are the HTTP status, the rest the body. A failure always has its text; an answer read is an
// object, and a list made of it has one line per document, each with exactly its fields (no
// separator or line break left inside a value). A failed list leaves nothing. A crash (or a
// sanitizer report) is a finding.
#include "platform/net/TClienteZoveNet.h"

#include <QJsonArray>

#include <cstdlib>

namespace
{
void Comprobar(bool ok, const QString& lista, const QString& error, const QJsonObject& respuesta, int campos)
{
    if (!ok) {
        if (!lista.isEmpty() || error.isEmpty())
            std::abort();
        return;
    }
    const qsizetype documentos = respuesta.value(QLatin1String("documents")).toArray().size();
    const QStringList lineas = lista.isEmpty() ? QStringList() : lista.split(QStringLiteral("\r\n"));
    if (lineas.size() != documentos)
        std::abort();
    for (const QString& l : lineas)
        if (l.split(QLatin1Char('|')).size() != campos || l.contains(QLatin1Char('\r')) ||
            l.contains(QLatin1Char('\n')))
            std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int estado = data[0] * 256 + data[1];
    const QByteArray cuerpo(reinterpret_cast<const char*>(data) + 2, qsizetype(size - 2));
    QJsonObject respuesta;
    QString error;
    if (!TClienteZoveNet::LeerRespuesta(estado, cuerpo, respuesta, error)) {
        if (error.isEmpty() || (estado == 200 && !respuesta.isEmpty()))
            std::abort();
        return 0;
    }
    if (estado != 200)
        std::abort();
    QString lista, errorLista;
    Comprobar(TClienteZoveNet::LineasRecibidos(respuesta, lista, errorLista), lista, errorLista, respuesta, 8);
    lista.clear();
    errorLista.clear();
    Comprobar(TClienteZoveNet::LineasEnviados(respuesta, lista, errorLista), lista, errorLista, respuesta, 12);
    return 0;
}
