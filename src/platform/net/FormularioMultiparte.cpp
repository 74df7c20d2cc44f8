#include "platform/net/FormularioMultiparte.h"

#include <QRandomGenerator>

namespace
{

// A quoted parameter of Content-Disposition: quotes and line breaks percent-encoded, as RFC 7578
// lets a form do, so a file name can never end the header or add one.
QByteArray Entrecomillado(const QByteArray& valor)
{
    QByteArray r;
    for (const char c : valor) {
        if (c == '"')
            r += "%22";
        else if (c == '\r')
            r += "%0D";
        else if (c == '\n')
            r += "%0A";
        else
            r += c;
    }
    return '"' + r + '"';
}

} // namespace

TFormularioMultiparte::TFormularioMultiparte()
{
    ElegirLimite();
}

void TFormularioMultiparte::ElegirLimite() const
{
    m_limite = "----TarveloFormulario" +
               QByteArray::number(QRandomGenerator::global()->generate64(), 16);
}

void TFormularioMultiparte::AgregarCampo(const QByteArray& nombre, const QString& valor)
{
    m_partes << TParte{"Content-Disposition: form-data; name=" + Entrecomillado(nombre) + "\r\n",
                       valor.toUtf8()};
}

void TFormularioMultiparte::AgregarArchivo(const QByteArray& nombre, const QString& nombreArchivo,
                                           const QByteArray& tipo, const QByteArray& datos)
{
    m_partes << TParte{"Content-Disposition: form-data; name=" + Entrecomillado(nombre) +
                           "; filename=" + Entrecomillado(nombreArchivo.toUtf8()) +
                           "\r\nContent-Type: " + tipo + "\r\n",
                       datos};
}

QByteArray TFormularioMultiparte::ContentType() const
{
    return "multipart/form-data; boundary=" + m_limite;
}

QByteArray TFormularioMultiparte::Cuerpo() const
{
    // The boundary must not occur in any part; a clash is astronomically rare, but costs
    // nothing to rule out.
    for (bool choca = true; choca;) {
        choca = false;
        for (const TParte& p : m_partes)
            choca = choca || p.Datos.contains(m_limite);
        if (choca)
            ElegirLimite();
    }
    QByteArray r;
    for (const TParte& p : m_partes)
        r += "--" + m_limite + "\r\n" + p.Cabeceras + "\r\n" + p.Datos + "\r\n";
    r += "--" + m_limite + "--\r\n";
    return r;
}
